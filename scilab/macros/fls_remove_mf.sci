// fls = fls_remove_mf(fls, kind, index, term)
// Removes term number `term` of input or output variable number index. The
// rules that use it are removed; in the others the terms after it are
// renumbered (a term k > term becomes k - 1, its sign kept).
function fls = fls_remove_mf(fls, kind, index, term)
    if argn(2) <> 4 then
        error(msprintf("%s: Wrong number of input arguments: %d expected.", "fls_remove_mf", 4));
    end
    v = ovrin_variable("fls_remove_mf", fls, kind, index, 3);
    if type(term) <> 1 | size(term, "*") <> 1 | term <> round(term) | term < 1 | term > size(v.mf) then
        error(msprintf("%s: Wrong value for input argument #%d: a term number from 1 to %d of %s %d ""%s"" expected.", ..
                       "fls_remove_mf", 4, size(v.mf), kind, index, v.name));
    end
    v.mf(term) = null();
    vars = fls(kind);
    vars(index) = v;
    fls(kind) = vars;
    if ~isempty(fls.rule) then
        column = index;
        if kind == "output" then
            column = size(fls.input) + index;
        end
        r = fls.rule;
        r(abs(r(:, column)) == term, :) = [];
        later = abs(r(:, column)) > term;
        r(later, column) = r(later, column) - sign(r(later, column));
        fls.rule = r;
    end
endfunction
