// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// A system built with the helpers, evaluated against hand-derived values,
// and the helpers' and fls_check's refusals naming what is wrong.
fan = fls_new("fan");
fan = fls_add_var(fan, "input", "temperature", [0 40]);
fan = fls_add_mf(fan, "input", 1, "cool", "trapmf", [-1 0 15 25]);
fan = fls_add_mf(fan, "input", 1, "hot", "trapmf", [15 25 40 41]);
fan = fls_add_var(fan, "output", "speed", [0 100]);
fan = fls_add_mf(fan, "output", 1, "slow", "trimf", [-50 0 50]);
fan = fls_add_mf(fan, "output", 1, "fast", "trimf", [50 100 150]);
fan = fls_add_rule(fan, [1 1 1 1; 2 2 1 1]);
assert_checkequal(fls_check(fan), %t);
// At 10 only "slow" fires, fully: over the 1001 points 0, 0.1, ... its
// cut set is 1 - x/50 up to 50, whose centroid is 4166.65 / 250.5. At 20
// both fire at 0.5 and the two sets mirror each other about 50.
y = evalfls([10; 20; 30], fan);
assert_checkalmostequal(y(1), 4166.65 / 250.5, 1e-12);
assert_checkalmostequal(y(2), 50, 1e-12);
assert_checkalmostequal(y(3), 100 - 4166.65 / 250.5, 1e-12);

// A batch where one sample fires nothing: evalfls fails it whole, fls_eval
// keeps the others.
cold = [10; 60; 30];
fan.input(1).range = [0 60];
assert_checkerror("evalfls(cold, fan)", "Total area is cero.");
[y, unfired] = fls_eval(cold, fan, 1001, -1);
assert_checkalmostequal(y([1 3]), [4166.65 / 250.5; 100 - 4166.65 / 250.5], 1e-12);
assert_checkequal(y(2), -1);
assert_checkequal(unfired, 2);

assert_checkerror("fls_add_mf(fan, ""input"", 1, ""warm"", ""trimf"", [30 20 10])", ..
                  "fls_add_mf: input 1 ""temperature"", term ""warm"": Invalid parameters, trimf need [a,b,c] with a<b<c.");
assert_checkerror("fls_add_rule(fan, [3 1 1 1])", "fls_add_rule: rule 3: input 1 ""temperature"" has 2 terms, not 3.");
assert_checkerror("fls_add_var(fan, ""input"", ""humidity"", [1 0])", ..
                  "fls_add_var: input ""humidity"": the range [1 0] must have its lower bound below its upper bound.");
fan.rule(2, 1) = 1.7;
[ok, fault] = fls_check(fan);
assert_checkequal(ok, %f);
assert_checkequal(fault, "rule 2: the entry 1.7 for input 1 ""temperature"" is not a whole term number");
