// [ok, fault] = fls_check(fls)
// Checks a whole system at once and reports its first fault, naming the
// field, variable, term or rule: the system's type and method names, every
// variable's range, every membership function (type, place, parameters),
// the rule matrix (width, term numbers, connectives, weights), the norms'
// parameters, and last the library's own reading of the system (flsencode).
// ok is %t and fault "" for a sound system. Called with one output, a fault
// is raised as an error.
function [ok, fault] = fls_check(fls)
    if argn(2) <> 1 then
        error(msprintf("%s: Wrong number of input arguments: %d expected.", "fls_check", 1));
    end
    fault = ovrin_system_fault(fls);
    ok = fault == "";
    if ~ok & argn(1) < 2 then
        ovrin_refuse("fls_check", "", fault);
    end
endfunction
