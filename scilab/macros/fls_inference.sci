// steps = fls_inference(sample, fls [, resolution])
// One sample's inference step by step (Mamdani and Takagi-Sugeno):
//   steps.firing      1 x nrules, the firing strength of each rule
//   steps.y           1 x nout, the outputs (evalfls's own values)
// and for a Mamdani system, per output o (lists indexed by o):
//   steps.points(o)   resolution x 1, the points of the output range
//   steps.implied(o)  resolution x nrules, each rule's implied set (zeros
//                     for a rule that does not conclude on o)
//   steps.aggregated(o) resolution x 1, the aggregated set defuzzified
// The sets follow the system's implication (min: cut, prod: scaled),
// aggregation (max, sum, probor) and complement.
function steps = fls_inference(sample, fls, resolution)
    if argn(2) < 2 | argn(2) > 3 then
        error(msprintf("%s: Wrong number of input arguments: %d to %d expected.", "fls_inference", 2, 3));
    end
    if argn(2) < 3 then
        resolution = 1001;
    end
    if type(sample) <> 1 | size(sample, 1) <> 1 then
        error(msprintf("%s: Wrong size for input argument #%d: one sample (a row) expected.", "fls_inference", 1));
    end
    [y, unfired, firing] = fls_eval(sample, fls, resolution);
    steps = struct("firing", firing, "y", y, "points", list(), "implied", list(), "aggregated", list());
    if fls.type <> "m" then
        return;
    end
    nin = size(fls.input);
    nrules = size(fls.rule, 1);
    for o = 1:size(fls.output)
        v = fls.output(o);
        n = resolution(min(o, size(resolution, "*")));
        points = v.range(1) + (0:n - 1)' * ((v.range(2) - v.range(1)) / max(n - 1, 1));
        implied = zeros(n, nrules);
        aggregated = zeros(n, 1);
        for r = 1:nrules
            term = fls.rule(r, nin + o);
            if term <> 0 then
                mu = ovrin_term_grades(fls, v, term, points);
                if fls.ImpMethod == "prod" then
                    implied(:, r) = firing(r) * mu;
                else
                    implied(:, r) = min(firing(r), mu);
                end
                select fls.AggMethod
                case "sum" then
                    aggregated = aggregated + implied(:, r);
                case "probor" then
                    aggregated = aggregated + implied(:, r) - aggregated .* implied(:, r);
                else
                    aggregated = max(aggregated, implied(:, r));
                end
            end
        end
        steps.points(o) = points;
        steps.implied(o) = implied;
        steps.aggregated(o) = aggregated;
    end
endfunction
