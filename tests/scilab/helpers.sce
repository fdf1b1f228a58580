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

// Refusals.
check_error("fls_add_var(tipper, ""middle"", ""x"", [0 1])", """input"" or ""output"" expected");
check_error("fls_add_var(tipper, ""input"", ""x"", [0 1 2])", "A real vector of 2 elements expected");
check_error("fls_add_mf(tipper, ""output"", 2, ""m"", ""trimf"", [0 1 2])", "an output number from 1 to 1 expected");
check_error("fls_add_rule(tipper, [1 1 1])", "5 columns expected");
check_error("fls_add_rule(list(), [1 1 1])", "A fuzzy system (typed list ""fls"") expected");
check_error("fls_new(""x"", ""sugeno"")", """m"" or ""ts"" expected");
check_error("fls_mf_curves(ts, ""output"", 1)", "is an output function (constant) and has no curve");
check_error("fls_surface(ts)", "the system has 1 inputs; a surface needs 2");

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

if failures > 0 then
    exit(1);
end
mprintf("helpers checked\n");
