// "" for a sound membership function of type mf_type with parameters par on
// variable number index of kind "input" or "output", or what is wrong with
// it: an unknown type, a type that does not belong there, parameters that
// are not a real row, or the library's own verdict on their count and
// order (a probe call of mfeval).
function fault = ovrin_mf_fault(fls, kind, index, mf_type, par)
    fault = "";
    if type(mf_type) <> 10 | size(mf_type, "*") <> 1 then
        fault = "the membership type must be a single string";
        return;
    end
    known = ovrin_names("mf");
    if ~or(mf_type == known) then
        fault = msprintf("unknown membership type ""%s"" (%s expected)", mf_type, strcat(known, ", "));
        return;
    end
    output_function = or(mf_type == ovrin_names("output function"));
    if kind == "input" & output_function then
        fault = msprintf("%s is a Takagi-Sugeno output function and cannot grade an input", mf_type);
    elseif kind == "output" & fls.type == "ts" & ~output_function then
        fault = msprintf("a Takagi-Sugeno output takes %s, not %s", ..
                         strcat(ovrin_names("output function"), " or "), mf_type);
    elseif type(par) <> 1 | ~isreal(par) | size(par, 1) <> 1 | isempty(par) then
        fault = "the parameters must be a real row vector";
    elseif or(isnan(par)) then
        fault = msprintf("the parameters [%s] hold a NaN", strcat(string(par), " "));
    else
        v = fls(kind)(index);
        point = v.range(1);
        if output_function then
            point = zeros(1, size(fls.input));
        end
        fault = ovrin_probe("mfeval(point, mf_type, par)");
    end
endfunction
