// Unloads the ovrin fuzzy-logic toolbox loaded by loader.sce.
exec(get_absolute_file_path("unloader.sce") + "etc/ovrin.quit", -1);
