// Variable number `index` of kind "input" or "output", checking the index
// (argument `position` of `fname`).
function v = ovrin_variable(fname, fls, kind, index, position)
    vars = ovrin_variables(fname, fls, kind, position - 1);
    if type(index) <> 1 | size(index, "*") <> 1 | index <> round(index) | index < 1 | index > size(vars) then
        error(msprintf("%s: Wrong value for input argument #%d: an %s number from 1 to %d expected.", ..
                       fname, position, kind, size(vars)));
    end
    v = vars(index);
endfunction
