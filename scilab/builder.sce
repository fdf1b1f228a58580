// Builds the toolbox from its sources, as Scilab's toolbox builders do:
//   exec("<source tree>/scilab/builder.sce", -1);
// drives the project's CMake build into <source tree>/build. The toolbox
// folder is then <source tree>/build/scilab: exec its loader.sce, or pack
// it (target ovrin_scilab_archive) for atomsInstall.
function ovrin_builder()
    source = pathconvert(get_absolute_file_path("builder.sce") + "..", %f);
    build = source + "/build";
    steps = ["cmake -S """ + source + """ -B """ + build + """ -DCMAKE_BUILD_TYPE=Release"; ..
             "cmake --build """ + build + """ --target ovrin_scilab ovrin_scilab_macros ovrin_scilab_tree"];
    for step = steps'
        [output, status] = unix_g(step);
        if status <> 0 then
            error(msprintf("builder.sce: ""%s"" failed:\n%s", step, strcat(output, ascii(10))));
        end
    end
    mprintf("ovrin toolbox built in %s/scilab; exec its loader.sce to load it.\n", build);
endfunction
ovrin_builder();
clear ovrin_builder;
