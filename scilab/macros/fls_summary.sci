// text = fls_summary(fls)
// A summary of a system, one line per string: its name and type, its methods, each variable with its range
// and terms, and its rules as text, numbered.
function text = fls_summary(fls)
    if argn(2) <> 1 then
        error(msprintf("%s: Wrong number of input arguments: %d expected.", "fls_summary", 1));
    end
    ovrin_variables("fls_summary", fls, "input", 1);
    kinds = ["m", "Mamdani"; "ts", "Takagi-Sugeno"];
    kind = fls.type;
    k = find(kinds(:, 1) == fls.type);
    if k <> [] then
        kind = kinds(k, 2);
    end
    text = msprintf("%s: %s system of %d inputs, %d outputs and %d rules", fls.name, kind, ..
                    size(fls.input), size(fls.output), size(fls.rule, 1));
    methods = "and " + fls.TNorm + ", or " + fls.SNorm + ", not " + fls.Comp;
    if fls.type == "m" then
        methods = methods + ", implication " + fls.ImpMethod + ", aggregation " + fls.AggMethod;
    end
    text = [text; "  " + methods + ", defuzzification " + fls.defuzzMethod];
    for side = ["input", "output"]
        vars = fls(side);
        for i = 1:size(vars)
            v = vars(i);
            terms = emptystr(1, size(v.mf));
            for j = 1:size(v.mf)
                terms(j) = msprintf("%s %s [%s]", v.mf(j).name, v.mf(j).type, strcat(string(v.mf(j).par), " "));
            end
            text = [text; msprintf("  %s %d %s [%s]: %s", side, i, v.name, strcat(string(v.range), " "), ..
                                   strcat(terms, ", "))];
        end
    end
    if size(fls.rule, 1) > 0 then
        text = [text; "  " + string(1:size(fls.rule, 1))' + ". " + fls_rule_text(fls)];
    end
endfunction
