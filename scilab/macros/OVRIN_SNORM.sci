// Simulator block: the s-norm of all the elements of its input vector (one
// output), at every step.
// Dialog: the name and the parameter row; see ovrin_operator_block.
function [x, y, typ] = OVRIN_SNORM(job, arg1, arg2)
    if argn(2) < 2 then
        arg1 = [];
    end
    [x, y, typ] = ovrin_operator_block("snorm", job, arg1);
endfunction
