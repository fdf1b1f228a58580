// The plots, drawn headless and exported to PNG (OVRIN_SCILAB_PLOTS), each
// checked not blank: the membership functions of a variable, the surface,
// the rule viewer of one sample, and a training's error history and terms
// before and after it.
exec(getenv("OVRIN_SCILAB_LOADER"), -1);
fls = fls_read(ovrin_example("tipper.json"));
x = linspace(-1, 1, 9)';
[x1, x2] = ndgrid(x, x);
samples = [x1(:), x2(:), sin(2 * x1(:)) .* x2(:)];
initial = fls_genfis(samples, "mfs", 3);
[trained, history] = fls_anfis(initial, samples, "epochs", 5, "validation", samples(1:2:$, :));
plots = getenv("OVRIN_SCILAB_PLOTS");
mkdir(plots);
drawings = ["membership", "fls_plot_mf(fls, ""input"", 1)"; ..
            "surface", "fls_plot_surface(fls, 21)"; ..
            "rules", "fls_plot_rules(fls, [3 7])"; ..
            "history", "fls_plot_history(history)"; ..
            "training", "fls_plot_mf_change(initial, trained, 1)"];
pictures = plots + "/" + drawings(:, 1) + ".png";
for k = 1:size(drawings, 1)
    f = scf();
    f.figure_size = [800 600];
    if execstr(drawings(k, 2), "errcatch") <> 0 then
        mprintf("FAIL %s: %s\n", drawings(k, 2), lasterror());
        exit(1);
    end
    deletefile(pictures(k));
    xs2png(f, pictures(k));
    delete(f);
end
[output, status] = unix_g("""" + getenv("OVRIN_PNG_CHECK") + """ """ + strcat(pictures, """ """) + """");
mprintf("%s\n", output);
if status <> 0 then
    mprintf("FAIL a plot is blank\n");
    exit(1);
end
mprintf("plots drawn\n");
exit(0);
