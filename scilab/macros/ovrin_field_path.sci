// The typed list a field path of fls_get / fls_set names, and the field:
// (field), (kind, k, field) or (kind, k, "mf", j, field), checking each
// step (the path's arguments start at position 2 + offset of `fname`).
function [holder, field] = ovrin_field_path(fname, fls, path, offset)
    n = size(path);
    if n <> 1 & n <> 3 & n <> 5 then
        error(msprintf("%s: a field, kind and number and field, or kind, number, ""mf"", number and field expected.", fname));
    end
    holder = fls;
    if n >= 3 then
        ovrin_check_string(fname, path(1), 2);
        if path(1) <> "input" & path(1) <> "output" then
            error(msprintf("%s: Wrong value for input argument #%d: ""input"" or ""output"" expected.", fname, 2));
        end
        holder = ovrin_variable(fname, fls, path(1), path(2), 3);
    end
    if n == 5 then
        if path(3) <> "mf" then
            error(msprintf("%s: Wrong value for input argument #%d: ""mf"" expected.", fname, 4));
        end
        j = path(4);
        if type(j) <> 1 | size(j, "*") <> 1 | j <> round(j) | j < 1 | j > size(holder.mf) then
            error(msprintf("%s: Wrong value for input argument #%d: a term number from 1 to %d expected.", ..
                           fname, 5, size(holder.mf)));
        end
        holder = holder.mf(j);
    end
    field = path(n);
    ovrin_check_string(fname, field, n + 1);
endfunction
