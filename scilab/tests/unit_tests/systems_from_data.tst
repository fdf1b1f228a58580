// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// Systems from data: clustering against values worked out by hand, the two
// calls from samples to a trained system, and the refusals naming what is
// wrong.

// One c-means step from a given partition, exponent 2, on samples along
// the line y = 2x (every squared distance 5 times that along x): the
// centres sum u^2 x / sum u^2 lie at x = 0.25 / 1.25 = 0.2 and
// 3.25 / 1.25 = 2.6; that partition's objective is
// 5 (0.2^2 + 0.25 * 0.8^2 + 0.25 * 1.6^2 + 0.4^2) = 5; the sample at x = 1
// (0.8 and 1.6 from the centres along x) gets 1 / (1 + 0.5^2) = 0.8, the
// one at 0 (0.2 and 2.6) 1 / (1 + 1/169).
x = [0 0; 1 2; 3 6];
U0 = [1 0.5 0; 0 0.5 1];
[c, U, objective] = fls_fcm(x, 2, "partition", U0, "iterations", 1);
assert_checkalmostequal(c, [0.2 0.4; 2.6 5.2], 1e-14);
assert_checkalmostequal(objective, 5, 1e-14);
assert_checkalmostequal(U(:, 1:2), [169/170 0.8; 1/170 0.2], 1e-14);
// The indices of that partition: PC = 2.5 / 3, PE = 2 (0.5 ln 2) / 3, and
// Xie-Beni its objective over 3 times the squared centre distance 5 * 2.4^2.
[pc, pe, xb] = fls_cluster_validity(x, c, U0);
assert_checkalmostequal([pc pe xb], [2.5 / 3, log(2) / 3, 1 / (3 * 2.4^2)], 1e-14);

// Two groups mirrored about 5 have mirrored centres; in one dimension the
// Gustafson-Kessel norm is the Euclidean one, so both methods agree.
mirrored = [-1; 1; 9; 11];
c_fcm = fls_fcm(mirrored, 2, "improvement", 0, "iterations", 200);
c_gk = fls_fcm(mirrored, 2, "improvement", 0, "iterations", 200, "method", "gk");
assert_checkalmostequal(sum(c_fcm), 10, 1e-12);
assert_checkalmostequal(gsort(c_gk), gsort(c_fcm), 1e-9);

// Subtractive clustering, radius 0.5 of the range 10: the densest sample
// (0.1) first; 10, a third as dense but two radii away, second; nothing is
// left above the reject ratio. Each spread is 0.5 * 10 / sqrt(8).
[centres, spreads] = fls_subclust([0; 0.1; 0.2; 10], 0.5);
assert_checkequal(centres, [0.1; 10]);
assert_checkalmostequal(spreads, 5 / sqrt(8), 1e-14);

// The two calls: terms on a 3 x 3 grid, trained on a smooth function of
// two inputs with validation data. The epoch of least validation error is
// kept, and evalfls on the system returned gives the errors training
// reported for it.
function samples = sampled(points)
    [x1, x2] = ndgrid(points, points);
    samples = [x1(:), x2(:), sin(2 * x1(:)) .* x2(:)];
endfunction
function e = rmse(fls, samples)
    e = sqrt(mean((evalfls(samples(:, 1:$-1), fls) - samples(:, $)).^2));
endfunction
training = sampled(linspace(-1, 1, 9)');
check = sampled(linspace(-0.9, 0.9, 6)');
initial = fls_genfis(training, "mfs", 3);
[trained, history] = fls_anfis(initial, training, "epochs", 15, "validation", check);
assert_checkequal(size(trained.rule, 1), 9);
assert_checkequal(size(history.training), [15 1]);
best = history.best_epoch;
assert_checkequal(history.validation(best), min(history.validation));
assert_checkalmostequal(rmse(trained, training), history.training(best), 1e-13);
assert_checkalmostequal(rmse(trained, check), history.validation(best), 1e-13);
assert_checktrue(history.validation(best) < 0.02);
// The result is an ordinary system: written and read back, it evaluates the same.
fls_write(trained, TMPDIR + "/trained.json");
assert_checkequal(evalfls(check(:, 1:2), fls_read(TMPDIR + "/trained.json")), evalfls(check(:, 1:2), trained));

// Every method gives a system the library takes, with the rules its
// clusters or grid call for.
subtractive_rules = size(fls_subclust(training, 0.5), 1);
generated = list(list("fls_genfis(training, ""method"", ""subclust"", ""radii"", 0.5)", subtractive_rules, "linear"), ..
                 list("fls_genfis(training, ""method"", ""fcm"", ""clusters"", 4)", 4, "linear"), ..
                 list("fls_genfis(training, ""mfs"", [2 3], ""shape"", ""trimf"", ""output"", ""constant"")", 6, "constant"));
for k = 1:size(generated)
    fls = evstr(generated(k)(1));
    assert_checkequal([fls_check(fls), size(fls.rule, 1) == generated(k)(2)], [%t %t]);
    assert_checkequal(fls.output(1).mf(1).type, generated(k)(3));
end

// Refusals name the argument or option at fault; the learning code's own
// checks keep their words.
refusals = [
    "fls_fcm(""x"", 2)", "fls_fcm: Wrong type for input argument #1 (data): A real matrix expected."
    "fls_fcm(x, 0)", "fls_fcm: Wrong value for input argument #2 (clusters): A whole number from 1 to 2147483647 expected."
    "fls_fcm(x, 2, ""exponent"", [2 3])", "fls_fcm: Wrong size for input argument #4 (""exponent""): A real scalar expected."
    "fls_fcm(x, 2, ""Exponent"", 1)", "fls_fcm: the exponent must be a finite number above 1."
    "fls_fcm(x, 2, ""seed"")", "fls_fcm: Wrong number of input arguments: the option ""seed"" has no value."
    "fls_fcm(x, 2, ""seeds"", 1)", "fls_fcm: Wrong value for input argument #3 (option name): ""exponent"", ""iterations"", ""improvement"", ""partition"", ""seed"" or ""method"" expected."
    "fls_fcm(x, 2, ""method"", ""kmeans"")", "fls_fcm: Wrong value for input argument #4 (""method""): ""fcm"" or ""gk"" expected."
    "fls_fcm(x, 2, ""partition"", U0'')", "fls_fcm: the initial partition must be clusters x samples (2 x 3)."
    "fls_fcm([0; %nan; 1], 2)", "fls_fcm: the data: row 2, column 1 is not finite."
    "fls_cluster_validity(x, c, U0'')", "fls_cluster_validity: Wrong size for input argument #3 (U): A 2 x 3 matrix (clusters x samples) expected."
    "fls_subclust(x, [])", "fls_subclust: Wrong size for input argument #2 (radii): A real vector expected."
    "fls_subclust(x, 0.5, ""accept"", 0.1)", "fls_subclust: the ratios must satisfy 0 <= reject ratio <= accept ratio <= 1."
    "fls_genfis(training(:, 1))", "fls_genfis: Wrong size for input argument #1 (data): A matrix of input columns and the target column expected."
    "fls_genfis(training, ""mfs"", 2.5)", "fls_genfis: Wrong value for input argument #3 (""mfs""): A whole number from 1 to 2147483647 expected."
    "fls_genfis(training, ""shape"", ""sigmf"")", "fls_genfis: Wrong value for input argument #3 (""shape""): ""trimf"", ""trapmf"", ""gaussmf"", ""gauss2mf"" or ""gbellmf"" expected."
    "fls_genfis(training, ""method"", ""fcm"")", "fls_genfis: the method ""fcm"" needs the option ""clusters""."
    "fls_genfis(training, ""clusters"", 3)", "fls_genfis: the option ""clusters"" is for the method ""fcm"", not ""grid""."
    "fls_anfis(""initial"", training)", "fls_anfis: Wrong type for input argument #1 (fls): A fuzzy system (typed list) expected."
    "fls_anfis(initial, training, ""epochs"", 0)", "fls_anfis: Wrong value for input argument #4 (""epochs""): A whole number from 1 to 16777216 expected."
    "fls_anfis(initial, training, ""validation"", check(:, 1:2))", "fls_anfis: Wrong size for input argument #4 (""validation""): A matrix of 3 columns, as data expected."
    "fls_anfis(fls_read(ovrin_example(""tipper.json"")), training)", "fls_anfis: the system cannot be trained: it is not a Takagi-Sugeno system."
    "fls_plot_history(trained)", "fls_plot_history: Wrong type for input argument #1 (history): the history fls_anfis returns expected."
    "fls_plot_history(history)", "fls_plot_history: Scilab''s graphics are not available in this mode (scilab-cli); use scilab or scilab -nw."
];
for k = 1:size(refusals, 1)
    assert_checkerror(refusals(k, 1), refusals(k, 2));
end
