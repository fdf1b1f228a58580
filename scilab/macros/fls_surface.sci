// [x1, x2, z] = fls_surface(fls [, n [, output]])
// The output surface of a two-input system: x1 and x2 are n points (31 by
// default) over the ranges of inputs 1 and 2, and z(i, j) is output number
// `output` (1 by default) at the sample [x1(i), x2(j)], NaN where no rule
// concluding on it fires.
function [x1, x2, z] = fls_surface(fls, n, output)
    if argn(2) < 1 | argn(2) > 3 then
        error(msprintf("%s: Wrong number of input arguments: %d to %d expected.", "fls_surface", 1, 3));
    end
    if argn(2) < 2 then
        n = 31;
    end
    if argn(2) < 3 then
        output = 1;
    end
    inputs = ovrin_variables("fls_surface", fls, "input", 1);
    if size(inputs) <> 2 then
        error(msprintf("%s: the system has %d inputs; a surface needs 2.", "fls_surface", size(inputs)));
    end
    if type(n) <> 1 | size(n, "*") <> 1 | n < 2 | n <> round(n) then
        error(msprintf("%s: Wrong value for input argument #%d: An integer >= 2 expected.", "fls_surface", 2));
    end
    ovrin_variable("fls_surface", fls, "output", output, 3);
    x1 = linspace(inputs(1).range(1), inputs(1).range(2), n)';
    x2 = linspace(inputs(2).range(1), inputs(2).range(2), n)';
    [g1, g2] = ndgrid(x1, x2);
    // Points where no rule fires are NaN (a gap in the plot), not a failure.
    y = fls_eval([g1(:), g2(:)], fls);
    z = matrix(y(:, output), n, n);
endfunction
