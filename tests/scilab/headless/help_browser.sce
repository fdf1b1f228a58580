// After loading, Scilab's help knows the toolbox: its chapter is
// registered, its jar maps every page (trimf and the MATLAB/Octave page
// among them) and `help trimf` opens the browser without an error.
exec(getenv("OVRIN_SCILAB_LOADER"), -1);
global %helps;
toolbox = fileparts(getenv("OVRIN_SCILAB_LOADER"), "path");
row = find(%helps(:, 2) == "ovrin");
if row == [] then
    mprintf("FAIL the help chapter is not registered\n");
    exit(1);
end
listing = unix_g("""" + getenv("OVRIN_CMAKE") + """ -E tar tf """ + toolbox + "/jar/scilab_en_US_help.jar""");
pages = basename(findfiles(toolbox + "/help/en_US", "*.xml"));
for page = pages'
    if grep(listing, "/" + page + ".html") == [] then
        mprintf("FAIL the help jar has no page %s\n", page);
        exit(1);
    end
end
help trimf
help ovrin_from_matlab
mprintf("help checked: %d pages\n", size(pages, "*"));
