// The tipper, built step by step with the toolbox's helpers: how much to
// tip (0 to 30 %) from the service and the food (0 to 10 each), its
// membership functions, its surface, and a few evaluations.
tipper = fls_new("tipper");
tipper = fls_add_var(tipper, "input", "service", [0 10]);
tipper = fls_add_mf(tipper, "input", 1, "poor", "trapmf", [-1 0 2 5]);
tipper = fls_add_mf(tipper, "input", 1, "good", "trimf", [2 5 8]);
tipper = fls_add_mf(tipper, "input", 1, "excellent", "trapmf", [5 8 10 11]);
tipper = fls_add_var(tipper, "input", "food", [0 10]);
tipper = fls_add_mf(tipper, "input", 2, "rancid", "trapmf", [-1 0 1 4]);
tipper = fls_add_mf(tipper, "input", 2, "delicious", "trapmf", [6 9 10 11]);
tipper = fls_add_var(tipper, "output", "tip", [0 30]);
tipper = fls_add_mf(tipper, "output", 1, "cheap", "trimf", [0 5 10]);
tipper = fls_add_mf(tipper, "output", 1, "average", "trimf", [10 15 20]);
tipper = fls_add_mf(tipper, "output", 1, "generous", "trimf", [20 25 30]);
// if service is poor or food is rancid then tip is cheap
// if service is good then tip is average
// if service is excellent or food is delicious then tip is generous
tipper = fls_add_rule(tipper, [1 1 1 0 1; 2 0 2 1 1; 3 2 3 0 1]);
fls_check(tipper);
meals = [3 7; 8 2; 5 5; 10 10; 11 5];
[tips, unfired] = fls_eval(meals, tipper);
for k = 1:size(meals, 1)
    mprintf("service %4.1f, food %4.1f: tip %s\n", meals(k, 1), meals(k, 2), string(tips(k)));
end
mprintf("no rule fires at sample(s) %s: evalfls would refuse the whole batch.\n", strcat(string(unfired), ", "));

demo_figure = scf();
demo_figure.figure_name = "The tipper";
demo_figure.figure_size = [900 700];
subplot(2, 2, 1);
fls_plot_mf(tipper, "input", 1);
subplot(2, 2, 2);
fls_plot_mf(tipper, "input", 2);
subplot(2, 2, 3);
fls_plot_mf(tipper, "output", 1);
subplot(2, 2, 4);
fls_plot_surface(tipper, 21);
