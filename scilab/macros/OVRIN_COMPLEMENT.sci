// Simulator block: the complement of every element of its input vector, at
// every step.
// Dialog: the name and the parameter row; see ovrin_operator_block.
function [x, y, typ] = OVRIN_COMPLEMENT(job, arg1, arg2)
    if argn(2) < 2 then
        arg1 = [];
    end
    [x, y, typ] = ovrin_operator_block("complement", job, arg1);
endfunction
