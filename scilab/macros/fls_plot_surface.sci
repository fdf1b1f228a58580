// fls_plot_surface(fls [, n [, output [, pair [, held]]]])
// Plots the output surface over two inputs (see fls_surface) in the
// current figure (n points per input, 31 by default).
function fls_plot_surface(fls, n, output, pair, held)
    if argn(2) < 1 | argn(2) > 5 then
        error(msprintf("%s: Wrong number of input arguments: %d to %d expected.", "fls_plot_surface", 1, 5));
    end
    if argn(2) < 2 then
        n = 31;
    end
    if argn(2) < 3 then
        output = 1;
    end
    if argn(2) < 4 then
        pair = [1 2];
    end
    if argn(2) < 5 then
        [x1, x2, z] = fls_surface(fls, n, output, pair);
    else
        [x1, x2, z] = fls_surface(fls, n, output, pair, held);
    end
    ovrin_check_graphics("fls_plot_surface");
    plot3d(x1, x2, z);
    xtitle(fls.name, fls.input(pair(1)).name, fls.input(pair(2)).name, fls.output(output).name);
endfunction
