// "" for a sound system, or its first fault (see fls_check).
function fault = ovrin_system_fault(fls)
    fault = "";
    if typeof(fls) <> "fls" then
        fault = "a fuzzy system (typed list ""fls"") expected";
        return;
    end
    methods = list("type", "type", "SNorm", "snorm", "TNorm", "tnorm", "Comp", "complement", ..
                   "defuzzMethod", "defuzz");
    if fls.type == "m" then
        methods = lstcat(methods, list("ImpMethod", "implication", "AggMethod", "aggregation"));
    end
    for k = 1:2:size(methods)
        field = methods(k);
        names = ovrin_names(methods(k + 1));
        value = fls(field);
        if type(value) <> 10 | size(value, "*") <> 1 | ~or(value == names) then
            fault = msprintf("the field %s must be one of %s", field, strcat(names, ", "));
            return;
        end
    end
    // A class's parameter field may be absent where the class takes none.
    norms = ["SNorm", "snorm([0.5 0.5], fls.SNorm, par)"; ..
             "TNorm", "tnorm([0.5 0.5], fls.TNorm, par)"; ..
             "Comp", "complement(0.5, fls.Comp, par)"];
    for k = 1:size(norms, 1)
        par = [];
        if or(fls(1) == norms(k, 1) + "Par") then
            par = fls(norms(k, 1) + "Par");
        end
        problem = ovrin_probe(norms(k, 2));
        if problem <> "" then
            fault = msprintf("%s ""%s"" with parameter [%s]: %s", norms(k, 1), fls(norms(k, 1)), ..
                             strcat(string(par), " "), problem);
            return;
        end
    end
    for kind = ["input", "output"]
        vars = fls(kind);
        for i = 1:size(vars)
            v = vars(i);
            fault = ovrin_range_fault(v.range);
            if fault <> "" then
                fault = msprintf("%s %d ""%s"": %s", kind, i, v.name, fault);
                return;
            end
            for j = 1:size(v.mf)
                m = v.mf(j);
                fault = ovrin_mf_fault(fls, kind, i, m.type, m.par);
                if fault <> "" then
                    fault = msprintf("%s %d ""%s"", term %d ""%s"": %s", kind, i, v.name, j, m.name, fault);
                    return;
                end
            end
        end
    end
    width = size(fls.input) + size(fls.output) + 2;
    if type(fls.rule) <> 1 | ~isreal(fls.rule) | (~isempty(fls.rule) & size(fls.rule, 2) <> width) then
        fault = msprintf("the rule matrix must be real with %d columns (inputs, outputs, connective, weight)", width);
        return;
    end
    fault = ovrin_rule_fault(fls, fls.rule, 1);
    if fault <> "" then
        return;
    end
    problem = ovrin_probe("[c, p, w, r, o, a, q] = flsencode(fls)");
    if problem <> "" then
        fault = "the library refuses the system: " + problem;
    end
endfunction
