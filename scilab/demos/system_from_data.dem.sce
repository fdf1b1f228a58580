// A Takagi-Sugeno system from measurements, in two calls: samples of
// z = sin(2 x) y with a small disturbance, terms on a 3 x 3 grid
// (fls_genfis), then hybrid training checked on samples between the
// training ones (fls_anfis). The error history, the terms of x before and
// after training, and the trained surface.
demo_grid = linspace(-1, 1, 11)';
[demo_x, demo_y] = ndgrid(demo_grid, demo_grid);
demo_training = [demo_x(:), demo_y(:), sin(2 * demo_x(:)) .* demo_y(:) + 0.02 * sin(37 * demo_x(:) + 11 * demo_y(:))];
demo_grid = linspace(-0.9, 0.9, 10)';
[demo_x, demo_y] = ndgrid(demo_grid, demo_grid);
demo_check = [demo_x(:), demo_y(:), sin(2 * demo_x(:)) .* demo_y(:)];

demo_initial = fls_genfis(demo_training, "mfs", 3, "name", "from data");
[demo_trained, demo_history] = fls_anfis(demo_initial, demo_training, "epochs", 40, ..
                                         "validation", demo_check);
demo_best = demo_history.best_epoch;
mprintf("%d rules; epoch %d kept: training RMSE %.4f, checking RMSE %.4f (%.4f before training)\n", ..
        size(demo_trained.rule, 1), demo_best, demo_history.training(demo_best), ..
        demo_history.validation(demo_best), demo_history.validation(1));

demo_figure = scf();
demo_figure.figure_name = "A system from data";
demo_figure.figure_size = [900 700];
subplot(2, 2, 1);
fls_plot_history(demo_history);
subplot(2, 2, 2);
fls_plot_mf_change(demo_initial, demo_trained, 1);
subplot(2, 1, 2);
fls_plot_surface(demo_trained, 21);
