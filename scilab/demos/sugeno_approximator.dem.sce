// A first-order Takagi-Sugeno system that approximates sin over [0, 2 pi]:
// seven Gaussian terms, each concluding the tangent of sin at its centre;
// the weighted average blends the tangents into a smooth curve.
centres = linspace(0, 2 * %pi, 7);
width = (centres(2) - centres(1)) / 2;
approx = fls_new("sine", "sugeno");
approx = fls_add_var(approx, "input", "x", [0 2 * %pi]);
approx = fls_add_var(approx, "output", "y", [-1 1]);
for k = 1:size(centres, "*")
    c = centres(k);
    approx = fls_add_mf(approx, "input", 1, "near " + string(k), "gaussmf", [c width]);
    approx = fls_add_mf(approx, "output", 1, "tangent " + string(k), "linear", [cos(c), sin(c) - c * cos(c)]);
    approx = fls_add_rule(approx, [k k 1 1]);
end
x = linspace(0, 2 * %pi, 200)';
y = evalfls(x, approx);
mprintf("largest error against sin over [0, 2 pi]: %.4f\n", max(abs(y - sin(x))));

demo_figure = scf();
demo_figure.figure_name = "A Takagi-Sugeno approximator";
subplot(2, 1, 1);
plot(x, sin(x), "k--", x, y, "b-");
legend(["sin(x)", "Takagi-Sugeno system"], "in_upper_right");
xtitle("Seven rules, each a tangent of sin", "x", "y");
subplot(2, 1, 2);
[px, mu] = fls_mf_curves(approx, "input", 1);
plot(px, mu);
xtitle("Where each rule applies (gaussmf terms)", "x", "grade");
