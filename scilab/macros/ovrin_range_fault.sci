// "" for a sound variable range (two finite reals, lower < upper), or what
// is wrong with it.
function fault = ovrin_range_fault(range)
    fault = "";
    if type(range) <> 1 | ~isreal(range) | size(range, "*") <> 2 then
        fault = "the range must be a real vector of 2 elements";
    elseif or(isnan(range)) | or(isinf(range)) then
        fault = msprintf("the range [%s] must be finite", strcat(string(range), " "));
    elseif range(1) >= range(2) then
        fault = msprintf("the range [%s] must have its lower bound below its upper bound", ..
                         strcat(string(range), " "));
    end
endfunction
