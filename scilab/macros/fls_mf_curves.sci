// [x, mu, names] = fls_mf_curves(fls, kind, index [, n])
// The membership functions of input or output variable number index,
// sampled at n points (201 by default) over its range: x is the n x 1
// column of points, mu(:, k) the grades of membership function k, names its
// names. Output functions ("constant", "linear") have no curve.
function [x, mu, names] = fls_mf_curves(fls, kind, index, n)
    if argn(2) < 3 | argn(2) > 4 then
        error(msprintf("%s: Wrong number of input arguments: %d to %d expected.", "fls_mf_curves", 3, 4));
    end
    if argn(2) < 4 then
        n = 201;
    end
    v = ovrin_variable("fls_mf_curves", fls, kind, index, 3);
    if type(n) <> 1 | size(n, "*") <> 1 | n < 2 | n <> round(n) then
        error(msprintf("%s: Wrong value for input argument #%d: An integer >= 2 expected.", "fls_mf_curves", 4));
    end
    x = linspace(v.range(1), v.range(2), n)';
    mu = zeros(n, size(v.mf));
    names = emptystr(1, size(v.mf));
    for k = 1:size(v.mf)
        m = v.mf(k);
        if or(m.type == ovrin_names("output function")) then
            error(msprintf("%s: membership function %d of %s %d is an output function (%s) and has no curve.", ..
                           "fls_mf_curves", k, kind, index, m.type));
        end
        mu(:, k) = mfeval(x, m.type, m.par);
        names(k) = m.name;
    end
endfunction
