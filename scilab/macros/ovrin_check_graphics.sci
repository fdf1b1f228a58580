// Raises a clear error where Scilab cannot draw (scilab-cli has no graphics).
function ovrin_check_graphics(fname)
    if getscilabmode() == "NWNI" then
        error(msprintf("%s: Scilab''s graphics are not available in this mode (scilab-cli); use scilab or scilab -nw.", fname));
    end
endfunction
