// A fuzzy controller in a loop, in Xcos: a Mamdani controller (the
// OVRIN_FLS block, its system built in the diagram's context) drives the
// plant 1/(s + 1) to a unit step. The diagram is fuzzy_controller.zcos;
// open it with xcos(...) to see or change it.
loadXcosLibs();
loadScicos();
diagram_file = get_absolute_file_path("fuzzy_controller.dem.sce") + "fuzzy_controller.zcos";
if isfile(diagram_file) then
    importXcosDiagram(diagram_file);
else
    exec(get_absolute_file_path("fuzzy_controller.dem.sce") + "fuzzy_controller_diagram.sce", -1);
end
scicos_simulate(scs_m, list(), "nw");
mprintf("output after 1 s: %.4f, after 5 s: %.4f (reference 1)\n", ..
        loop_output.values(11), loop_output.values(51));
demo_figure = scf();
demo_figure.figure_name = "A fuzzy controller in a loop";
plot(loop_output.time, loop_output.values, "b-", loop_output.time, ones(loop_output.time), "k--");
legend(["plant output y", "reference r"], "in_lower_right");
xtitle("Unit step response under the fuzzy controller", "time (s)", "y");
gca().data_bounds = [0, 0; 10, 1.2];
