// The list of variables of kind "input" or "output" of a system, checking
// the kind (argument `position` of `fname`).
function vars = ovrin_variables(fname, fls, kind, position)
    if typeof(fls) <> "fls" then
        error(msprintf("%s: Wrong type for input argument #%d: A fuzzy system (typed list ""fls"") expected.", fname, 1));
    end
    ovrin_check_string(fname, kind, position);
    if kind <> "input" & kind <> "output" then
        error(msprintf("%s: Wrong value for input argument #%d: ""input"" or ""output"" expected.", fname, position));
    end
    vars = fls(kind);
endfunction
