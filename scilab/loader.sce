// Loads the ovrin fuzzy-logic toolbox: exec this file from anywhere,
//   exec("<toolbox folder>/loader.sce", -1);
// or, once installed with atomsInstall, atomsLoad("ovrin").
exec(get_absolute_file_path("loader.sce") + "etc/ovrin.start", -1);
