// The palette: every block is added with its icon and style; Debian's
// Scilab 6.1.1 then refuses xcosPalAdd itself with a Java link error
// (getScilabVariable). Either outcome is accepted and shown; any other
// failure is one of ours.
exec(getenv("OVRIN_SCILAB_LOADER"), -1);
loadXcosLibs();
loadScicos();
problem = ovrin_palette();
mprintf("xcosPalAdd: %s\n", problem);
if problem <> "" & strindex(problem, "getScilabVariable") == [] then
    mprintf("FAIL the palette: %s\n", problem);
    exit(1);
end
exit(0);
