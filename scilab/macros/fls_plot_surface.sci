// fls_plot_surface(fls [, n [, output]])
// Plots the output surface of a two-input system over the input ranges in
// the current figure (n points per input, 31 by default).
function fls_plot_surface(fls, n, output)
    if argn(2) < 1 | argn(2) > 3 then
        error(msprintf("%s: Wrong number of input arguments: %d to %d expected.", "fls_plot_surface", 1, 3));
    end
    if argn(2) < 2 then
        n = 31;
    end
    if argn(2) < 3 then
        output = 1;
    end
    [x1, x2, z] = fls_surface(fls, n, output);
    ovrin_check_graphics("fls_plot_surface");
    plot3d(x1, x2, z);
    xtitle(fls.name, fls.input(1).name, fls.input(2).name, fls.output(output).name);
endfunction
