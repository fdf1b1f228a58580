// Builds the diagram of the demo "A fuzzy controller in a loop" and saves
// it as the .zcos file named by the environment variable OVRIN_ZCOS (the
// build does this once; the demo imports the file).
// The loop: a unit step reference r, the error e = r - y, a Mamdani
// controller u = fls(e) (the OVRIN_FLS block, its system built in the
// diagram's context), the plant 1/(s + 1), y sampled into the workspace
// variable loop_output every 0.1 s.
loadXcosLibs();
loadScicos();
scs_m = scicos_diagram();
scs_m.props.title = "fuzzy_controller";
scs_m.props.tf = 10;
scs_m.props.context = [
    "controller = fls_new(""proportional"");"
    "controller = fls_add_var(controller, ""input"", ""error"", [-1 1]);"
    "controller = fls_add_mf(controller, ""input"", 1, ""negative"", ""trapmf"", [-2 -1 -0.5 0]);"
    "controller = fls_add_mf(controller, ""input"", 1, ""zero"", ""trimf"", [-0.5 0 0.5]);"
    "controller = fls_add_mf(controller, ""input"", 1, ""positive"", ""trapmf"", [0 0.5 1 2]);"
    "controller = fls_add_var(controller, ""output"", ""command"", [-4 4]);"
    "controller = fls_add_mf(controller, ""output"", 1, ""decrease"", ""trimf"", [-8 -4 0]);"
    "controller = fls_add_mf(controller, ""output"", 1, ""hold"", ""trimf"", [-1 1 3]);"
    "controller = fls_add_mf(controller, ""output"", 1, ""increase"", ""trimf"", [0 4 8]);"
    "controller = fls_add_rule(controller, [1 1 1 1; 2 2 1 1; 3 3 1 1]);"];
reference = CONST_m("define");
reference.graphics.exprs = "1";
reference.graphics.sz = [40 40];
reference.graphics.orig = [0 0];
difference = SUMMATION("define");
difference.graphics.exprs = ["1"; "[1; -1]"; "0"];
difference.graphics.orig = [80 0];
fuzzy = OVRIN_FLS("define");
fuzzy.graphics.exprs = ["controller"; "1001"; "1"; "0"];
fuzzy.graphics.orig = [160 0];
plant = CLR("define");
plant.graphics.exprs = ["1"; "1 + s"];
plant.graphics.orig = [260 0];
split = SPLIT_f("define");
split.graphics.orig = [340 0];
sink = TOWS_c("define");
sink.graphics.exprs = ["101"; "loop_output"; "0"];
sink.graphics.orig = [400 0];
clock = SampleCLK("define");
clock.graphics.exprs = ["0.1"; "0"];
clock.graphics.orig = [400 80];
scs_m.objs(1) = reference;
scs_m.objs(2) = difference;
scs_m.objs(3) = fuzzy;
scs_m.objs(4) = plant;
scs_m.objs(5) = split;
scs_m.objs(6) = sink;
scs_m.objs(7) = clock;
// from / to: [block, port, 0 output or 1 input]
links = [1 1 2 1; 2 1 3 1; 3 1 4 1; 4 1 5 1; 5 1 6 1; 5 2 2 2];
for k = 1:size(links, 1)
    scs_m.objs($ + 1) = scicos_link(xx = [0; 0], yy = [0; 0], ct = [1 1], ..
                                    from = [links(k, 1:2) 0], to = [links(k, 3:4) 1]);
end
scs_m.objs($ + 1) = scicos_link(xx = [0; 0], yy = [0; 0], ct = [5 -1], from = [7 1 0], to = [6 1 1]);
if getenv("OVRIN_ZCOS", "") <> "" then
    xcosDiagramToScilab(getenv("OVRIN_ZCOS"), scs_m);
end
