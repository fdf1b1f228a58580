// Builds the help jar (jar/scilab_en_US_help.jar) from the DocBook pages of
// en_US/. Needs Scilab with Java (scilab or scilab -nw, not scilab-cli).
tbx_build_help("ovrin fuzzy logic", get_absolute_file_path("builder_help.sce") + "en_US");
