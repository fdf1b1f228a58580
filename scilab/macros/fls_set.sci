// fls = fls_set(fls, field, value)
// fls = fls_set(fls, kind, k, field, value)
// fls = fls_set(fls, kind, k, "mf", j, field, value)
// The system with one field changed: of the system, of its input or output
// number k, or of term j of that variable. Names users bring ("sugeno",
// "centroid", "prod", "probor") are taken in the toolbox's spelling, and the
// changed system is checked at once: a fault is an error naming it, and the
// system is returned unchanged.
function fls = fls_set(fls, varargin)
    if size(varargin) < 2 then
        error(msprintf("%s: Wrong number of input arguments: at least %d expected.", "fls_set", 3));
    end
    value = varargin($);
    path = list();
    for k = 1:size(varargin) - 1
        path($ + 1) = varargin(k);
    end
    [holder, field] = ovrin_field_path("fls_set", fls, path, 1);
    changed = fls;
    value = ovrin_spelling(field, value);
    if size(path) == 1 then
        changed(field) = value;
    else
        kind = path(1);
        vars = changed(kind);
        v = vars(path(2));
        if size(path) == 3 then
            v(field) = value;
        else
            m = v.mf(path(4));
            m(field) = value;
            v.mf(path(4)) = m;
        end
        vars(path(2)) = v;
        changed(kind) = vars;
    end
    [ok, fault] = fls_check(changed);
    if ~ok then
        ovrin_refuse("fls_set", "", fault);
    end
    fls = changed;
endfunction
