// "" for sound rule rows of a system, or the first fault, naming the rule
// (numbered from `first`) and the variable: a term number that is not whole
// or beyond the variable's terms, a connective other than 1 (AND) or 0
// (OR), a weight that is not finite.
function fault = ovrin_rule_fault(fls, rules, first)
    fault = "";
    nin = size(fls.input);
    vars = list();
    for k = 1:nin
        vars($ + 1) = list("input", k, fls.input(k));
    end
    for k = 1:size(fls.output)
        vars($ + 1) = list("output", k, fls.output(k));
    end
    for r = 1:size(rules, 1)
        rule = first + r - 1;
        for j = 1:size(vars)
            e = rules(r, j);
            item = vars(j);
            kind = item(1);
            k = item(2);
            v = item(3);
            if isnan(e) | e <> round(e) then
                fault = msprintf("rule %d: the entry %s for %s %d ""%s"" is not a whole term number", ..
                                 rule, string(e), kind, k, v.name);
                return;
            end
            if abs(e) > size(v.mf) then
                fault = msprintf("rule %d: %s %d ""%s"" has %d terms, not %d", ..
                                 rule, kind, k, v.name, size(v.mf), abs(e));
                return;
            end
        end
        connective = rules(r, $ - 1);
        if connective <> 0 & connective <> 1 then
            fault = msprintf("rule %d: the connective %s must be 1 (AND) or 0 (OR)", rule, string(connective));
            return;
        end
        if isnan(rules(r, $)) | isinf(rules(r, $)) then
            fault = msprintf("rule %d: the weight %s must be finite", rule, string(rules(r, $)));
            return;
        end
    end
endfunction
