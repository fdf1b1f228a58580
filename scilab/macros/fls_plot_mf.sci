// fls_plot_mf(fls, kind, index [, n])
// Plots the membership functions of input or output variable number index
// over its range in the current figure, one curve per function, with their
// names as the legend.
function fls_plot_mf(fls, kind, index, n)
    if argn(2) < 3 | argn(2) > 4 then
        error(msprintf("%s: Wrong number of input arguments: %d to %d expected.", "fls_plot_mf", 3, 4));
    end
    if argn(2) < 4 then
        n = 201;
    end
    [x, mu, names] = fls_mf_curves(fls, kind, index, n);
    ovrin_check_graphics("fls_plot_mf");
    v = fls(kind)(index);
    plot2d(x, mu, style = 1:size(mu, 2), rect = [x(1), 0, x($), 1.05]);
    // Below the axes: inside, the legend would hide the curves at the top.
    legend(names, "lower_caption");
    xtitle(msprintf("%s %d: %s", kind, index, v.name), v.name, "grade");
endfunction
