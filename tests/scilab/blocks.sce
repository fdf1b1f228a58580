// The toolbox's blocks in the block-diagram simulator, headless: a constant
// source, the block, a sink into the workspace, a sample clock. Each block
// gives the toolbox functions' own values; the fuzzy-system block gives
// evalfls's outputs bit for bit; failures reach the user in the library's
// words. (No Scilab function is defined here: with one defined before
// scicos_simulate, Scilab 6.1.1 may crash at exit.)
ieee(2);
exec(getenv("OVRIN_SCILAB_LOADER"), -1);
loadXcosLibs();
loadScicos();
examples = getenv("OVRIN_SOURCE_DIR") + "/examples/";

scs_m = scicos_diagram();
scs_m.props.tf = 2;
src = CONST_m("define");
snk = TOWS_c("define");
snk.graphics.exprs = ["16"; "A"; "0"];
clk = SampleCLK("define");
clk.graphics.exprs = ["1"; "0"];
scs_m.objs(1) = src;
scs_m.objs(2) = OVRIN_MF("define");
scs_m.objs(3) = snk;
scs_m.objs(4) = clk;
scs_m.objs(5) = scicos_link(xx = [0; 0], yy = [0; 0], ct = [1 1], from = [1 1 0], to = [2 1 1]);
scs_m.objs(6) = scicos_link(xx = [0; 0], yy = [0; 0], ct = [1 1], from = [2 1 0], to = [3 1 1]);
scs_m.objs(7) = scicos_link(xx = [0; 0], yy = [0; 0], ct = [5 -1], from = [4 1 0], to = [3 1 1]);
failures = 0;

// Operator blocks: interface, dialog values, input, the expected output.
u = [0.7; 0.2; 0.9; 0.45];
cases = list( ..
    list("OVRIN_MF", ["trimf"; "[0 1 2]"], [0.5; 1; 3], "[0.5; 1; 0]"), ..
    list("OVRIN_MF", ["gbellmf"; "[1 2 2]"], u, "gbellmf(u, [1 2 2])"), ..
    list("OVRIN_MF", ["linear"; "[2 1]"], u, "linear(u, [2 1])"), ..
    list("OVRIN_COMPLEMENT", ["one"; "[]"], u, "1 - u"), ..
    list("OVRIN_COMPLEMENT", ["sugeno"; "1"], u, "complement(u, ""sugeno"", 1)"), ..
    list("OVRIN_TNORM", ["min"; "[]"], [0.7; 0.2; 0.9], "0.2"), ..
    list("OVRIN_TNORM", ["yager"; "2"], u, "tnorm(u'', ""yager"", 2)"), ..
    list("OVRIN_TNORM", ["eprod"; "[]"], 0.6, "0.6"), ..
    list("OVRIN_SNORM", ["max"; "[]"], [0.7; 0.2; 0.9], "0.9"), ..
    list("OVRIN_SNORM", ["dubois"; "0.5"], u, "snorm(u'', ""dubois"", 0.5)"));
for i = 1:size(cases)
    c = cases(i);
    src.graphics.exprs = sci2exp(c(3));
    scs_m.objs(1) = src;
    execstr("blk = " + c(1) + "(""define"");");
    blk.graphics.exprs = c(2);
    scs_m.objs(2) = blk;
    clear A;
    scicos_simulate(scs_m, list(), "nw");
    expected = evstr(c(4));
    if ~isdef("A") | size(A.values, 2) <> size(expected, "*") then
        mprintf("FAIL %s %s: no output\n", c(1), c(2)(1));
        failures = failures + 1;
    elseif or(A.values <> ones(size(A.values, 1), 1) * expected') then
        mprintf("FAIL %s %s: %s instead of %s\n", c(1), c(2)(1), sci2exp(A.values(1, :)), sci2exp(expected'));
        failures = failures + 1;
    end
end

// The fuzzy-system block against evalfls, sample by sample.
samples = list([0 0; 3 7; 8 2; 10 10; 2.5 9], [0 0; 2 8; 7.5 1; 10 10; 5 5]);
systems = ["tipper.json", "sugeno.json"];
for i = 1:size(systems, "*")
    fls = fls_read(examples + systems(i));
    blk = OVRIN_FLS("define");
    blk.graphics.exprs = examples + systems(i);
    scs_m.objs(2) = blk;
    s = samples(i);
    expected = evalfls(s, fls);
    for k = 1:size(s, 1)
        src.graphics.exprs = sci2exp(s(k, :)');
        scs_m.objs(1) = src;
        clear A;
        scicos_simulate(scs_m, list(), "nw");
        if ~isdef("A") | or(A.values(1, :) <> expected(k, :)) then
            mprintf("FAIL fuzzy-system block on %s, sample %d\n", systems(i), k);
            failures = failures + 1;
        end
    end
end

// Failures. The operator blocks go on and warn once per simulation; a
// dialog value the toolbox refuses is reported and the block keeps its
// previous one; the fuzzy-system block stops the simulation with the
// library's message.
diary(TMPDIR + "/blocks.txt");
src.graphics.exprs = "[0; 0]";
scs_m.objs(1) = src;
blk = OVRIN_TNORM("define");
blk.graphics.exprs = ["dubois"; "0"];
scs_m.objs(2) = blk;
scicos_simulate(scs_m, list(), "nw");
scicos_simulate(scs_m, list(), "nw");
blk = OVRIN_COMPLEMENT("define");
blk.graphics.exprs = ["yager"; "[2 3]"];
scs_m.objs(2) = blk;
src.graphics.exprs = "[0.25; 0.5]";
scs_m.objs(1) = src;
clear A;
scicos_simulate(scs_m, list(), "nw");
diary(TMPDIR + "/blocks.txt", "close");
shown = mgetl(TMPDIR + "/blocks.txt");
if size(grep(shown, "Warning: t-norm block: UNKNOW VALUE IN DUBOIS TNORM CLASS DUE INPUT AND PARAMETER"), "*") <> 2 then
    mprintf("FAIL the t-norm block warns once per simulation:\n%s\n", strcat(shown, ascii(10)));
    failures = failures + 1;
end
if grep(shown, "yagger complement class need 1 parameter.") == [] | or(A.values(1, :) <> [0.75 0.5]) then
    mprintf("FAIL a refused complement dialog is reported and the block keeps ""one""\n");
    failures = failures + 1;
end

// The dialog's options: the system from a workspace variable, the
// resolution, and what a sample where no rule fires does (the tipper's
// three classic rules fire nothing at [11 5]): stop with the library's
// message, or hold a value.
classic = fls_read(examples + "tipper.json");
classic.rule(4, :) = [];
// Dialog answers, input, then the expected output or the expected message.
configurations = list( ..
    list("", "[1]", "Please choose a fls structure from a file."), ..
    list(["classic"; "1001"; "0"; "0"], "[3; 7]", evalfls([3 7], classic)), ..
    list(["classic"; "101"; "0"; "0"], "[3; 7]", evalfls([3 7], classic, 101)), ..
    list(["classic"; "1001"; "0"; "0"], "[11; 5]", "Total area is cero."), ..
    list(["classic"; "1001"; "1"; "-1"], "[11; 5]", -1), ..
    list(["classic"; "1001"; "1"; "-1"], "[8; 2]", evalfls([8 2], classic)));
for i = 1:size(configurations)
    c = configurations(i);
    blk = OVRIN_FLS("define");
    blk.graphics.exprs = c(1);
    scs_m.objs(2) = blk;
    src.graphics.exprs = c(2);
    scs_m.objs(1) = src;
    clear A;
    ierr = execstr("scicos_simulate(scs_m, list(), ""nw"")", "errcatch");
    message = strcat(lasterror(), " ");
    if type(c(3)) == 10 then
        if ierr == 0 | strindex(message, c(3)) == [] then
            mprintf("FAIL fuzzy-system block %s on %s: %d ""%s""\n", c(1)(1), c(2), ierr, message);
            failures = failures + 1;
        end
    elseif ierr <> 0 | ~isdef("A") | or(A.values(1, :) <> c(3)) then
        mprintf("FAIL fuzzy-system block %s on %s: %d ""%s""\n", strcat(c(1), " "), c(2), ierr, message);
        failures = failures + 1;
    end
end

// The dialog's reading of a system: a variable, a file, faults named.
[fls, problem] = ovrin_block_system("classic");
[fls2, problem2] = ovrin_block_system(examples + "tipper.json");
unsound = classic;
unsound.TNorm = "yager";
[fls3, problem3] = ovrin_block_system("unsound");
[fls4, problem4] = ovrin_block_system("no_such_thing");
if problem <> "" | ~isequal(fls, classic) | problem2 <> "" | fls2.name <> "tipper" | ..
   problem3 <> "System: TNorm ""yager"" with parameter [0]: yagger t-norm class need parameter>0." | ..
   problem4 <> "System: ""no_such_thing"" is neither a file nor a variable holding a fuzzy system." then
    mprintf("FAIL the fuzzy-system dialog reads: %s | %s | %s | %s\n", problem, problem2, problem3, problem4);
    failures = failures + 1;
end

if failures > 0 then
    exit(1);
end
mprintf("blocks checked\n");
