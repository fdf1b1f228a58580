// fls = fls_remove_var(fls, kind, index)
// Removes input or output variable number index and its column of the
// rules; rules left with no condition (an input removed) or no conclusion
// (an output removed) are removed too.
function fls = fls_remove_var(fls, kind, index)
    if argn(2) <> 3 then
        error(msprintf("%s: Wrong number of input arguments: %d expected.", "fls_remove_var", 3));
    end
    ovrin_variable("fls_remove_var", fls, kind, index, 3);
    nin = size(fls.input);
    column = index;
    if kind == "output" then
        column = nin + index;
    end
    vars = fls(kind);
    vars(index) = null();
    fls(kind) = vars;
    if ~isempty(fls.rule) then
        r = fls.rule;
        r(:, column) = [];
        side = 1:nin - 1;
        if kind == "output" then
            side = nin + 1:nin + size(fls.output);
        end
        if side <> [] then
            r(and(r(:, side) == 0, "c"), :) = [];
        end
        fls.rule = r;
    end
endfunction
