// path = ovrin_example(name)
// The absolute path of an example system shipped in the toolbox's examples
// folder (tipper.json, tipper.fis, sugeno.json).
function path = ovrin_example(name)
    if argn(2) <> 1 then
        error(msprintf("%s: Wrong number of input arguments: %d expected.", "ovrin_example", 1));
    end
    ovrin_check_string("ovrin_example", name, 1);
    where = string(ovrinlib);
    folder = fullpath(where(1) + "/../examples");
    path = folder + "/" + name;
    if ~isfile(path) then
        error(msprintf("%s: no example system ""%s"" in %s.", "ovrin_example", name, folder));
    end
endfunction
