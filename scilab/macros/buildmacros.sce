// Compiles the toolbox's macros (this folder's .sci files) into the
// function library ovrinlib, with Scilab's own macro builder.
if ~genlib("ovrinlib", get_absolute_file_path("buildmacros.sce"), %t, %f) then
    error("buildmacros: the ovrin macros did not compile.");
end
