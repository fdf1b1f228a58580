// fls = fls_add_var(fls, kind, name, range)
// Adds an input or output variable (kind "input" or "output") with no
// membership functions yet. range: [lower, upper] of its universe. Rules
// already present get a 0 (not tested / not set) for the new variable.
function fls = fls_add_var(fls, kind, name, range)
    if argn(2) <> 4 then
        error(msprintf("%s: Wrong number of input arguments: %d expected.", "fls_add_var", 4));
    end
    vars = ovrin_variables("fls_add_var", fls, kind, 2);
    ovrin_check_string("fls_add_var", name, 3);
    fault = ovrin_range_fault(range);
    if fault <> "" then
        ovrin_refuse("fls_add_var", msprintf("%s ""%s""", kind, name), fault);
    end
    nin = size(fls.input);
    vars($ + 1) = tlist(["var", "name", "range", "mf"], name, matrix(range, 1, 2), list());
    fls(kind) = vars;
    if ~isempty(fls.rule) then
        // The new variable's column: after the inputs, or after the outputs.
        at = nin + 1;
        if kind == "output" then
            at = nin + size(fls.output);
        end
        r = fls.rule;
        fls.rule = [r(:, 1:at - 1), zeros(size(r, 1), 1), r(:, at:$)];
    end
endfunction
