// fls_plot_history(history)
// Plots the error history of fls_anfis in the current figure: the training
// RMSE of every epoch, the validation RMSE when there was validation data,
// and a mark at the epoch whose system fls_anfis returned.
function fls_plot_history(history)
    if argn(2) <> 1 then
        error(msprintf("%s: Wrong number of input arguments: %d expected.", "fls_plot_history", 1));
    end
    if typeof(history) <> "fls_history" then
        error(msprintf("%s: Wrong type for input argument #%d (history): the history fls_anfis returns expected.", ..
                       "fls_plot_history", 1));
    end
    ovrin_check_graphics("fls_plot_history");
    curves = history.training;
    names = "training";
    if history.validation <> [] then
        curves = [curves, history.validation];
        names = [names, "validation"];
    end
    epochs = (1:size(curves, 1))';
    plot2d(epochs, curves, style = 1:size(curves, 2));
    plot2d(history.best_epoch, curves(history.best_epoch, $), style = -9);
    legend([names, msprintf("kept: epoch %d", history.best_epoch)], "lower_caption");
    xtitle("Error per epoch", "epoch", "RMSE");
endfunction
