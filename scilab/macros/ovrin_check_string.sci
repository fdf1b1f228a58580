// Raises the usual Scilab error unless value is a single string.
function ovrin_check_string(fname, value, position)
    if type(value) <> 10 | size(value, "*") <> 1 then
        error(msprintf("%s: Wrong type for input argument #%d: A single string expected.", fname, position));
    end
endfunction
