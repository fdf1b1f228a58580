// The Scilab-side helpers: a system built step by step equals the same
// system read from its file; the curves and the surface the plots draw are
// the library's own values; wrong calls are refused with a clear message.
ieee(2);
exec(getenv("OVRIN_SCILAB_LOADER"), -1);
global failures;
failures = 0;
function check(ok, what)
    global failures;
    if ~ok then
        mprintf("FAIL %s\n", what);
        failures = failures + 1;
    end
endfunction
function firing = evalfls_firing(samples, fls)
    [y, firing] = evalfls(samples, fls);
endfunction
function check_error(call, text)
    ierr = execstr(call, "errcatch");
    message = lasterror();
    check(ierr <> 0 & strindex(message, text) <> [], call + " raised """ + message + """");
endfunction

// The tipper, built with the helpers: variables added before and after a
// rule, so that the rule matrix grows with them.
fls = fls_new("tipper");
fls = fls_add_var(fls, "input", "service", [0 10]);
fls = fls_add_var(fls, "output", "tip", [0 30]);
fls = fls_add_mf(fls, "input", 1, "poor", "trapmf", [-1 0 2 5]);
fls = fls_add_mf(fls, "input", 1, "good", "trimf", [2 5 8]);
fls = fls_add_mf(fls, "input", 1, "excellent", "trapmf", [5 8 10 11]);
fls = fls_add_mf(fls, "output", 1, "cheap", "trimf", [0 5 10]);
fls = fls_add_mf(fls, "output", 1, "average", "trimf", [10 15 20]);
fls = fls_add_mf(fls, "output", 1, "generous", "trimf", [20 25 30]);
fls = fls_add_rule(fls, [2 2 1 1]);
fls = fls_add_var(fls, "input", "food", [0 10]);
check(and(fls.rule == [2 0 2 1 1]), "a new input gets a 0 column in the rules");
fls = fls_add_mf(fls, "input", 2, "rancid", "trapmf", [-1 0 1 4]);
fls = fls_add_mf(fls, "input", 2, "delicious", "trapmf", [6 9 10 11]);
fls = fls_add_rule(fls, [1 1 1 0 1]);
fls = fls_add_rule(fls, [3 2 3 0 1; -1 -1 2 1 1]);
fls.rule = fls.rule([2 1 3 4], :);
fls.SNormPar = 0; fls.TNormPar = 0; fls.CompPar = 0;
tipper = fls_read(getenv("OVRIN_SOURCE_DIR") + "/examples/tipper.json");
check(isequal(fls, tipper), "the tipper built step by step equals examples/tipper.json");
samples = [0 0; 3 7; 8 2; 10 10; 5 5];
check(and(evalfls(samples, fls) == evalfls(samples, tipper)), "both tippers evaluate alike");

// A Takagi-Sugeno system.
ts = fls_new("ts", "ts");
ts = fls_add_var(ts, "input", "x", [0 1]);
ts = fls_add_var(ts, "output", "y", [0 1]);
ts = fls_add_mf(ts, "input", 1, "all", "trapmf", [-1 0 1 2]);
ts = fls_add_mf(ts, "output", 1, "four", "constant", 4);
ts = fls_add_rule(ts, [1 1 1 1]);
check(and(evalfls([0; 0.5; 1], ts) == 4), "a one-rule Takagi-Sugeno system gives its constant");

// What the plots draw.
[x, mu, names] = fls_mf_curves(tipper, "input", 1, 11);
check(and(x == linspace(0, 10, 11)'), "curve points span the range");
check(and(mu(:, 2) == trimf(x, [2 5 8])) & and(mu(:, 3) == trapmf(x, [5 8 10 11])), "curves are the grades of trimf and trapmf");
check(and(names == ["poor", "good", "excellent"]), "curve names");
[x1, x2, z] = fls_surface(tipper, 5);
check(and(size(z) == [5 5]), "surface size");
check(z(2, 4) == evalfls([x1(2), x2(4)], tipper), "surface point (2, 4) is evalfls at [x1(2), x2(4)]");

// Refusals, at once and naming the item: argument shapes, then the faults
// a system can hold (each case: the call, then words its message holds).
refusals = [
    "fls_add_var(tipper, ""middle"", ""x"", [0 1])", """input"" or ""output"" expected"
    "fls_add_var(tipper, ""input"", ""x"", [0 1 2])", "input ""x"": the range must be a real vector of 2 elements"
    "fls_add_var(tipper, ""input"", ""x"", [1 0])", "input ""x"": the range [1 0] must have its lower bound below"
    "fls_add_var(tipper, ""output"", ""y"", [0 %nan])", "output ""y"": the range [0 Nan] must be finite"
    "fls_add_mf(tipper, ""output"", 2, ""m"", ""trimf"", [0 1 2])", "an output number from 1 to 1 expected"
    "fls_add_mf(tipper, ""input"", 1, ""m"", ""triangle"", [0 1 2])", "input 1 ""service"", term ""m"": unknown membership type ""triangle"" (trimf, trapmf"
    "fls_add_mf(tipper, ""input"", 1, ""m"", ""trimf"", [0 1])", "term ""m"": trimf need 3 parameters in a row vector."
    "fls_add_mf(tipper, ""input"", 1, ""m"", ""trimf"", [2 1 0])", "term ""m"": Invalid parameters, trimf need [a,b,c] with a<b<c."
    "fls_add_mf(tipper, ""input"", 1, ""m"", ""trimf"", [0; 1; 2])", "term ""m"": the parameters must be a real row vector"
    "fls_add_mf(tipper, ""input"", 2, ""m"", ""linear"", [1 2 3])", "input 2 ""food"", term ""m"": linear is a Takagi-Sugeno output function"
    "fls_add_mf(ts, ""output"", 1, ""m"", ""trimf"", [0 1 2])", "a Takagi-Sugeno output takes constant or linear, not trimf"
    "fls_add_mf(ts, ""output"", 1, ""m"", ""linear"", [1 2 3])", "output 1 ""y"", term ""m"": incorrect number of parameters."
    "fls_add_rule(tipper, [1 1 1])", "5 columns expected"
    "fls_add_rule(tipper, [4 1 1 1 1])", "fls_add_rule: rule 5: input 1 ""service"" has 3 terms, not 4."
    "fls_add_rule(tipper, [1 -3 1 1 1])", "rule 5: input 2 ""food"" has 2 terms, not 3."
    "fls_add_rule(tipper, [1 1 4 1 1])", "rule 5: output 1 ""tip"" has 3 terms, not 4."
    "fls_add_rule(tipper, [1 1 1 1 1; 1.7 1 1 1 1])", "rule 6: the entry 1.7 for input 1 ""service"" is not a whole term number"
    "fls_add_rule(tipper, [1 1 1 0.5 1])", "rule 5: the connective 0.5 must be 1 (AND) or 0 (OR)"
    "fls_add_rule(tipper, [1 1 1 1 %inf])", "rule 5: the weight Inf must be finite"
    "fls_add_rule(list(), [1 1 1])", "A fuzzy system (typed list ""fls"") expected"
    "fls_new(""x"", ""fuzzy"")", """m"" (""mamdani"") or ""ts"" (""sugeno"") expected"
    "fls_mf_curves(ts, ""output"", 1)", "is an output function (constant) and has no curve"
    "fls_surface(ts)", "the system has 1 inputs; a surface needs 2"
];
for k = 1:size(refusals, 1)
    check_error(refusals(k, 1), refusals(k, 2));
end
check(fls_new("x", "sugeno").type == "ts" & fls_new("x", "mamdani").type == "m", "fls_new takes mamdani and sugeno");

// fls_check: the first fault of a whole system, naming it; a sound system
// passes (its one-output form raises the fault).
[ok, fault] = fls_check(tipper);
check(ok & fault == "", "the tipper is sound");
faults = list( ..
    list("b.type = ""fuzzy""", "the field type must be one of m, ts"), ..
    list("b.defuzzMethod = ""centroid""", "the field defuzzMethod must be one of centroide"), ..
    list("b.TNorm = ""yager""; b.TNormPar = -1", "TNorm ""yager"" with parameter [-1]: yagger t-norm class need parameter>0."), ..
    list("b.input(2).range = [10 0]", "input 2 ""food"": the range [10 0] must have its lower bound below"), ..
    list("b.output(1).mf(2).par = [20 15 10]", "output 1 ""tip"", term 2 ""average"": Invalid parameters, trimf need"), ..
    list("b.input(1).mf(3).type = ""trapezoid""", "input 1 ""service"", term 3 ""excellent"": unknown membership type"), ..
    list("b.rule(3, 2) = 1.7", "rule 3: the entry 1.7 for input 2 ""food"" is not a whole term number"), ..
    list("b.rule(2, 3) = -4", "rule 2: output 1 ""tip"" has 3 terms, not 4"), ..
    list("b.rule = b.rule(:, 1:4)", "the rule matrix must be real with 5 columns"));
for k = 1:size(faults)
    b = tipper;
    execstr(faults(k)(1));
    [ok, fault] = fls_check(b);
    check(~ok & strindex(fault, faults(k)(2)) <> [], faults(k)(1) + ": fls_check said """ + fault + """");
end
check_error("fls_check(b)", "fls_check: the rule matrix must be real with 5 columns");

// fls_eval keeps a batch evalfls refuses whole: the tipper's three classic
// rules fire nothing at [11 5] (service and food outside every term), so
// that sample gets the chosen value and the others evalfls's own.
classic = tipper;
classic.rule(4, :) = [];
batch = [3 7; 8 2; 11 5; 10 10];
check_error("evalfls(batch, classic)", "Total area is cero.");
[y, unfired, firing] = fls_eval(batch, classic);
alive = [1 2 4];
check(and(y(alive) == evalfls(batch(alive, :), classic)) & isnan(y(3)) & unfired == 3, "fls_eval: NaN where nothing fires");
check(and(firing(alive, :) == evalfls_firing(batch(alive, :), classic)) & and(firing(3, :) == 0), "fls_eval: the firing strengths");
[y, unfired] = fls_eval(batch, classic, 101, -1);
check(y(3) == -1 & and(y(alive) == evalfls(batch(alive, :), classic, 101)), "fls_eval: the chosen value and resolution");
[y, unfired] = fls_eval(batch, tipper);
check(and(y == evalfls(batch, tipper)) & unfired == [], "fls_eval: a batch where every sample fires is evalfls''s");
// Two outputs, the second concluded by rule 1 only, which fires nothing at
// [5 5]: that output is NaN there, the first keeps its value.
two = classic;
two = fls_add_var(two, "output", "bonus", [0 10]);
two = fls_add_mf(two, "output", 2, "some", "trimf", [0 5 10]);
two.rule(1, 4) = 1;
[y, unfired] = fls_eval([3 7; 5 5], two);
check(y(1, 1) == evalfls([3 7], classic) & ~isnan(y(1, 2)) & isnan(y(2, 2)) & y(2, 1) == evalfls([5 5], classic) & unfired == 2, ..
      "fls_eval: an output with no active rule at a sample, the other output kept");
// Takagi-Sugeno: evalfls gives NaN where nothing fires; fls_eval the value.
gap = fls_new("gap", "ts");
gap = fls_add_var(gap, "input", "x", [0 10]);
gap = fls_add_var(gap, "output", "y", [0 10]);
gap = fls_add_mf(gap, "input", 1, "low", "trimf", [0 2 4]);
gap = fls_add_mf(gap, "output", 1, "three", "constant", 3);
gap = fls_add_rule(gap, [1 1 1 1]);
[y, unfired] = fls_eval([2; 8], gap, 1001, 0);
check(and(y == [3; 0]) & unfired == 2, "fls_eval on a Takagi-Sugeno system");

// The workflow of rules as text, a summary, removals that renumber, a
// surface over two inputs of three.
texts = fls_rule_text(tipper);
check(texts(1) == "if service is poor or food is rancid then tip is cheap" & ..
      texts(4) == "if service is not poor and food is not rancid then tip is average", "rules as text");
again = tipper;
again.rule = [];
again = fls_add_rule(again, texts);
check(and(again.rule == tipper.rule), "rules read back from their text");
weighted = fls_add_rule(tipper, "if food is delicious then tip is generous (weight 0.5)");
check(and(weighted.rule($, :) == [0 2 3 1 0.5]) & fls_rule_text(weighted, 5) == "if food is delicious then tip is generous (weight 0.5)", ..
      "a rule with a weight, in text");
text_refusals = [
    "fls_add_rule(tipper, ""if service is awful then tip is cheap"")", "rule 5: input ""service"" has no term ""awful"" (poor, good, excellent)."
    "fls_add_rule(tipper, ""if mood is poor then tip is cheap"")", "rule 5: no input variable ""mood"" (service, food)."
    "fls_add_rule(tipper, ""if service is poor and food is rancid or food is delicious then tip is cheap"")", "mixes ""and"" and ""or"""
    "fls_add_rule(tipper, ""service is poor"")", "is not of the form ""if ... then ..."""
];
for k = 1:size(text_refusals, 1)
    check_error(text_refusals(k, 1), text_refusals(k, 2));
end
summary = fls_summary(tipper);
check(summary(1) == "tipper: Mamdani system of 2 inputs, 1 outputs and 4 rules" & summary($) == "  4. " + texts(4), "the summary");
// Removing "poor" removes rules 1 and 4 and renumbers "good" and "excellent".
less = fls_remove_mf(tipper, "input", 1, 1);
check(and(less.rule == [1 0 2 1 1; 2 2 3 0 1]) & size(less.input(1).mf) == 2, "a term removed, the rules renumbered");
nofood = fls_remove_var(tipper, "input", 2);
check(and(nofood.rule == [1 1 0 1; 2 2 1 1; 3 3 0 1; -1 2 1 1]) & size(nofood.input) == 1, "an input removed with its column");
check(and(fls_remove_rule(tipper, [1 3]).rule == tipper.rule([2 4], :)), "rules removed");
check_error("fls_remove_mf(tipper, ""input"", 2, 3)", "a term number from 1 to 2 of input 2 ""food"" expected");
three = fls_add_var(tipper, "input", "ambience", [0 1]);
three = fls_add_mf(three, "input", 3, "any", "trapmf", [-1 0 1 2]);
[a1, a2, z3] = fls_surface(three, 4, 1, [3 2], [7 0 0]);
check(and(a1 == linspace(0, 1, 4)') & z3(2, 3) == evalfls([7, a2(3), a1(2)], three), "a surface over inputs 3 and 2, input 1 held at 7");
check_error("fls_surface(three, 4, 1, [2 2])", "two different input numbers from 1 to 3 expected");

// One sample's inference step by step: the aggregated set, defuzzified,
// is evalfls's output under each implication and aggregation.
for methods = list(["min", "max"], ["prod", "probor"], ["min", "sum"])
    variant = tipper;
    variant.ImpMethod = methods(1);
    variant.AggMethod = methods(2);
    for sample = list([3 7], [8 2])
        steps = fls_inference(sample, variant, 101);
        check(abs(defuzzm(steps.points(1), steps.aggregated(1), "centroide") - evalfls(sample, variant, 101)) < 1e-12 & ..
              and(steps.firing == evalfls_firing(sample, variant)), "fls_inference under " + strcat(methods, "/"));
    end
end

// A system packed once evaluates as evalfls, bit for bit, with its messages.
for file = ["tipper.json", "sugeno.json"]
    packed_system = fls_read(getenv("OVRIN_SOURCE_DIR") + "/examples/" + file);
    [ipar, rpar] = fls_block_parameters(packed_system);
    grid_samples = [0 0; 3 7; 8 2; 10 10; 2.5 9; 5 5; 7.3 1.1];
    check(and(fls_eval_packed(grid_samples, ipar, rpar) == evalfls(grid_samples, packed_system)) & ..
          and(fls_eval_packed(grid_samples, ipar, rpar, 101) == evalfls(grid_samples, packed_system, 101)), ..
          "fls_eval_packed on " + file);
end
[ipar, rpar] = fls_block_parameters(classic);
packed_refusals = [
    "fls_eval_packed([3 7 1], ipar, rpar)", "Invalid size of input."
    "fls_eval_packed([3 7], ipar, rpar, [1 2])", "The third parameter must have the same size of the number of outputs."
    "fls_eval_packed([3 7], ipar, rpar, 0)", "The third parameter must be a vector with integers."
    "fls_eval_packed([3 7], ipar(1:5), rpar)", "Please choose a fls structure from a file."
    "fls_eval_packed([11 5], ipar, rpar)", "Total area is cero."
    "fls_eval_packed(""x"", ipar, rpar)", "Wrong type for input argument #1: A real matrix expected."
];
for k = 1:size(packed_refusals, 1)
    check_error(packed_refusals(k, 1), packed_refusals(k, 2));
end

// scilab-cli cannot draw: the plots say so once their data is ready (where
// graphics exist, they draw and a PNG is written).
if getscilabmode() == "NWNI" then
    check_error("fls_plot_mf(tipper, ""input"", 2)", "graphics are not available");
    check_error("fls_plot_surface(tipper)", "graphics are not available");
else
    fls_plot_mf(tipper, "input", 2);
    fls_plot_surface(tipper);
    xs2png(gcf(), TMPDIR + "/surface.png");
    check(isfile(TMPDIR + "/surface.png"), "xs2png wrote the surface");
end

// Fields read and set by path; a set that breaks the system is refused and
// changes nothing; the spellings users bring are taken.
g = fls_read(ovrin_example("tipper.json"));
check(fls_get(g, "input", 1, "range") == [0 10], "fls_get reads a range");
check(fls_get(g, "input", 2, "mf", 1, "type") == "trapmf", "fls_get reads the type of a term");
g2 = fls_set(g, "output", 1, "range", [0 40]);
check(fls_get(g2, "output", 1, "range") == [0 40], "fls_set sets a range");
check(fls_get(g, "output", 1, "range") == [0 30], "fls_set leaves its argument");
g3 = fls_set(g, "defuzzMethod", "centroid");
check(fls_get(g3, "defuzzMethod") == "centroide", "fls_set takes ""centroid""");
check_error("fls_set(g, ""input"", 1, ""range"", [10 0])", "fls_set: input 1");
check_error("fls_set(g, ""input"", 1, ""mf"", 9, ""par"", [1 2 3])", "a term number from 1 to");
check_error("fls_get(g, ""nosuchfield"")", "no field ""nosuchfield""");

if failures > 0 then
    exit(1);
end
mprintf("helpers checked\n");
