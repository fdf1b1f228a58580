// The value of a system's parameter field (SNormPar, TNormPar, CompPar), or
// [] when the system has none: it is absent where the class takes none.
function par = ovrin_parameter_of(fls, field)
    par = [];
    if or(fls(1) == field) then
        par = fls(field);
    end
endfunction
