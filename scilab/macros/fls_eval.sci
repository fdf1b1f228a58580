// [y, unfired, firing] = fls_eval(samples, fls [, resolution [, value]])
// Evaluates a system like evalfls, but keeps the batch when some samples
// activate no rule: where no rule concluding on an output fires (evalfls
// fails the whole call with "Total area is cero." for a Mamdani system, and
// gives NaN for a Takagi-Sugeno one), that output of that sample is `value`
// (NaN by default) and every other value is evalfls's own. unfired: the rows
// (a column of sample numbers) where that happened; firing: the firing
// strength of every rule for every sample, as evalfls gives it.
function [y, unfired, firing] = fls_eval(samples, fls, resolution, value)
    if argn(2) < 2 | argn(2) > 4 then
        error(msprintf("%s: Wrong number of input arguments: %d to %d expected.", "fls_eval", 2, 4));
    end
    if argn(2) < 3 then
        resolution = 1001;
    end
    if argn(2) < 4 then
        value = %nan;
    end
    if type(value) <> 1 | ~isreal(value) | size(value, "*") <> 1 then
        error(msprintf("%s: Wrong type for input argument #%d: A real scalar expected.", "fls_eval", 4));
    end
    mamdani = typeof(fls) == "fls" & fls.type == "m";
    // The firing strengths never fail on an empty output: under "mom" an
    // output set of grade 0 has a value.
    probe = fls;
    if mamdani then
        probe.defuzzMethod = "mom";
    end
    [y, firing] = evalfls(samples, probe, resolution);
    nin = size(fls.input);
    nout = size(fls.output);
    dead = %f(ones(size(samples, 1), nout));
    for o = 1:nout
        concluding = find(fls.rule(:, nin + o) <> 0);
        strength = firing(:, concluding);
        if ~mamdani then
            strength = strength .* (ones(size(samples, 1), 1) * fls.rule(concluding, $)');
        end
        dead(:, o) = and(strength == 0, 2);
    end
    if mamdani then
        if ~or(dead) then
            y = evalfls(samples, fls, resolution);
        else
            // Each output on its own, over the samples where it is alive.
            for o = 1:nout
                live = find(~dead(:, o));
                if live <> [] then
                    single = fls;
                    single.output = list(fls.output(o));
                    single.rule = fls.rule(:, [1:nin, nin + o, nin + nout + 1, nin + nout + 2]);
                    y(live, o) = evalfls(samples(live, :), single, resolution(min(o, size(resolution, "*"))));
                end
            end
        end
    end
    y(dead) = value;
    unfired = find(or(dead, "c"))';
endfunction
