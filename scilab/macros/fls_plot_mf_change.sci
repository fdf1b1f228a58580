// fls_plot_mf_change(before, after, index [, n])
// Plots the membership functions of input number index of two systems with
// the same terms, such as a system before and after fls_anfis: before as
// dashed curves, after as solid ones of the same colours, with the names as
// the legend.
function fls_plot_mf_change(before, after, index, n)
    if argn(2) < 3 | argn(2) > 4 then
        error(msprintf("%s: Wrong number of input arguments: %d to %d expected.", "fls_plot_mf_change", 3, 4));
    end
    if argn(2) < 4 then
        n = 201;
    end
    [x, mu_before] = fls_mf_curves(before, "input", index, n);
    [x_after, mu_after, names] = fls_mf_curves(after, "input", index, n);
    if size(mu_before, 2) <> size(mu_after, 2) | or(x <> x_after) then
        error(msprintf("%s: input %d has other terms or another range in the two systems.", ..
                       "fls_plot_mf_change", index));
    end
    ovrin_check_graphics("fls_plot_mf_change");
    k = size(mu_after, 2);
    plot2d(x, [mu_before, mu_after], style = [1:k, 1:k], rect = [x(1), 0, x($), 1.05]);
    // plot2d's curves, the last one first: the first k are the ones after.
    drawn = gce();
    curves = drawn.children;
    curves(k + 1:2 * k).line_style = 2;
    legend(curves(k:-1:1), names, "lower_caption");
    v = after.input(index);
    xtitle(msprintf("input %d: %s (dashed: before)", index, v.name), v.name, "grade");
endfunction
