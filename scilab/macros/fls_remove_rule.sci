// fls = fls_remove_rule(fls, rules)
// Removes the rules of the given numbers; the others keep their order.
function fls = fls_remove_rule(fls, rules)
    if argn(2) <> 2 then
        error(msprintf("%s: Wrong number of input arguments: %d expected.", "fls_remove_rule", 2));
    end
    ovrin_variables("fls_remove_rule", fls, "input", 1);
    if type(rules) <> 1 | or(rules <> round(rules)) | or(rules < 1) | or(rules > size(fls.rule, 1)) then
        error(msprintf("%s: Wrong value for input argument #%d: rule numbers from 1 to %d expected.", ..
                       "fls_remove_rule", 2, size(fls.rule, 1)));
    end
    fls.rule(rules, :) = [];
endfunction
