// Every demo that demo_gui lists runs, and its figure is drawn: each is
// exported to PNG (OVRIN_SCILAB_PLOTS) and checked not blank by
// png_not_blank. The tipper demo draws fls_plot_mf and fls_plot_surface.
exec(getenv("OVRIN_SCILAB_LOADER"), -1);
global demolist;
row = find(demolist(:, 1) == "ovrin fuzzy logic");
if row == [] then
    mprintf("FAIL demo_gui does not list the toolbox''s demos\n");
    exit(1);
end
exec(demolist(row, 2), -1);
plots = getenv("OVRIN_SCILAB_PLOTS");
mkdir(plots);
// The demos run in this scope: the test's own names must not be theirs.
test_demos = subdemolist;
test_pictures = plots + "/" + basename(test_demos(:, 2)) + ".png";
for test_demo = 1:size(test_demos, 1)
    if execstr("exec(test_demos(test_demo, 2), -1)", "errcatch") <> 0 then
        mprintf("FAIL demo ""%s"": %s\n", test_demos(test_demo, 1), lasterror());
        exit(1);
    end
    deletefile(test_pictures(test_demo));
    xs2png(gcf(), test_pictures(test_demo));
    delete(gcf());
end
pictures = test_pictures';
[output, status] = unix_g("""" + getenv("OVRIN_PNG_CHECK") + """ """ + strcat(pictures, """ """) + """");
mprintf("%s\n", output);
if status <> 0 then
    mprintf("FAIL a demo drew a blank figure\n");
    exit(1);
end
mprintf("%d demos run and drawn\n", size(test_demos, 1));
// Scilab 6.1.1 may crash or hang while quitting after a simulation with
// graphics (not ours): the test passes on the line above, and ends here.
unix("kill -9 " + string(getpid()));
