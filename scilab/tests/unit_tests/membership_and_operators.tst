// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// Membership grades, operators and defuzzification against values worked
// out by hand.
x = [0 2.5 5 7.5 10];
assert_checkequal(trimf(x, [0 5 10]), [0 0.5 1 0.5 0]);
assert_checkequal(trapmf(x, [0 5 7.5 10]), [0 0.5 1 1 0]);
assert_checkalmostequal(gaussmf([4 5 6], [5 2]), [exp(-0.25) 1 exp(-0.25)]);
assert_checkalmostequal(gaussmf([4 5 6], [1.5 5]), exp(-([4 5 6] - 1.5).^2 / 25));
assert_checkalmostequal(gbellmf([0 5 7], [5 2 4]), [1 / (1 + 2.5^4) 1 0.5]);
assert_checkequal(smf([0 5 10], [0 10]), [0 0.5 1]);
assert_checkequal(linear([1 2; 3 4], [1 0.5 10]), [12; 15]);
assert_checkequal(complement([0 0.25 1], "one"), [1 0.75 0]);
assert_checkalmostequal(complement(0.5, "sugeno", 1), 1 / 3);
assert_checkequal(tnorm([0.5 0.8; 1 0.3], "min"), [0.5; 0.3]);
assert_checkalmostequal(snorm([0.5 0.8], "asum"), 0.9);
p = (0:10)';
assert_checkalmostequal(defuzzm(p, trimf(p, [0 2 10]), "centroide"), 4);
assert_checkequal(defuzzm(p, trimf(p, [0 2 10]), "mom"), 2);
// The library's refusals are ordinary errors, with its own words.
assert_checkerror("trimf(x, [2 1 0])", "Invalid parameters, trimf need [a,b,c] with a<b<c.");
assert_checkerror("defuzzm(p, 0 * p, ""centroide"")", "Total area is cero.");
