// Simulator block: the grade of every element of its input vector under a
// membership function, at every step.
// Dialog: the name and the parameter row; see ovrin_operator_block.
function [x, y, typ] = OVRIN_MF(job, arg1, arg2)
    if argn(2) < 2 then
        arg1 = [];
    end
    [x, y, typ] = ovrin_operator_block("mf", job, arg1);
endfunction
