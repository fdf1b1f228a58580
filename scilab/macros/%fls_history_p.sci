// Shows a training history (the second result of fls_anfis) as what it
// holds rather than as the entries of a typed list.
function %fls_history_p(history)
    epochs = size(history.training, "*");
    best = history.best_epoch;
    mprintf("  training history of %d epochs; epoch %d kept\n", epochs, best);
    mprintf("  training RMSE:   %.6g at epoch 1, %.6g at epoch %d\n", history.training(1), history.training(best), best);
    if history.validation <> [] then
        mprintf("  validation RMSE: %.6g at epoch 1, %.6g at epoch %d\n", history.validation(1), history.validation(best), best);
    end
    mprintf("  fields: training, validation, step (per epoch), best_epoch\n");
endfunction
