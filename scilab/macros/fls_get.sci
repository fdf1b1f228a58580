// value = fls_get(fls, field)
// value = fls_get(fls, kind, k, field)
// value = fls_get(fls, kind, k, "mf", j, field)
// A field of the system, of its input or output number k (kind "input" or
// "output"), or of term j of that variable.
function value = fls_get(fls, varargin)
    [holder, field] = ovrin_field_path("fls_get", fls, varargin, 0);
    if ~or(holder(1) == field) then
        error(msprintf("%s: there is no field ""%s"" here.", "fls_get", field));
    end
    value = holder(field);
endfunction
