// Raises "fname: what: fault." (one final period, whether or not the fault,
// often a library message, ends with one).
function ovrin_refuse(fname, what, fault)
    if part(fault, length(fault)) <> "." then
        fault = fault + ".";
    end
    if what <> "" then
        what = what + ": ";
    end
    error(fname + ": " + what + fault);
endfunction
