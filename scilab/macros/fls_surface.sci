// [x1, x2, z] = fls_surface(fls [, n [, output [, pair [, held]]]])
// The output surface over two inputs, pair ([1 2] by default), the others
// held at held(k) (one value per input, those of the pair unused; by
// default the middle of each range): x1 and x2 are n points (31 by
// default) over the ranges of the pair's inputs, and z(i, j) is output number
// `output` (1 by default) at the sample [x1(i), x2(j)], NaN where no rule
// concluding on it fires.
function [x1, x2, z] = fls_surface(fls, n, output, pair, held)
    if argn(2) < 1 | argn(2) > 5 then
        error(msprintf("%s: Wrong number of input arguments: %d to %d expected.", "fls_surface", 1, 5));
    end
    if argn(2) < 2 then
        n = 31;
    end
    if argn(2) < 3 then
        output = 1;
    end
    inputs = ovrin_variables("fls_surface", fls, "input", 1);
    nin = size(inputs);
    if nin < 2 then
        error(msprintf("%s: the system has %d inputs; a surface needs 2.", "fls_surface", nin));
    end
    if argn(2) < 4 then
        pair = [1 2];
    end
    if type(pair) <> 1 | size(pair, "*") <> 2 | or(pair <> round(pair)) | or(pair < 1) | or(pair > nin) | pair(1) == pair(2) then
        error(msprintf("%s: Wrong value for input argument #%d: two different input numbers from 1 to %d expected.", ..
                       "fls_surface", 4, nin));
    end
    if argn(2) < 5 then
        held = zeros(1, nin);
        for k = 1:nin
            held(k) = mean(inputs(k).range);
        end
    end
    if type(held) <> 1 | ~isreal(held) | size(held, "*") <> nin then
        error(msprintf("%s: Wrong size for input argument #%d: %d values (one per input) expected.", ..
                       "fls_surface", 5, nin));
    end
    if type(n) <> 1 | size(n, "*") <> 1 | n < 2 | n <> round(n) then
        error(msprintf("%s: Wrong value for input argument #%d: An integer >= 2 expected.", "fls_surface", 2));
    end
    ovrin_variable("fls_surface", fls, "output", output, 3);
    x1 = linspace(inputs(pair(1)).range(1), inputs(pair(1)).range(2), n)';
    x2 = linspace(inputs(pair(2)).range(1), inputs(pair(2)).range(2), n)';
    [g1, g2] = ndgrid(x1, x2);
    samples = ones(n * n, 1) * matrix(held, 1, -1);
    samples(:, pair(1)) = g1(:);
    samples(:, pair(2)) = g2(:);
    // Points where no rule fires are NaN (a gap in the plot), not a failure.
    y = fls_eval(samples, fls);
    z = matrix(y(:, output), n, n);
endfunction
