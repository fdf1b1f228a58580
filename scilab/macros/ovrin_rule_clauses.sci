// The clauses "variable is [not] term" of one side of a rule row, for the
// variables vars (a system's inputs or outputs); 0 entries are left out.
function clauses = ovrin_rule_clauses(vars, entries)
    clauses = [];
    for j = 1:size(entries, "*")
        e = entries(j);
        if e <> 0 then
            v = vars(j);
            negation = "";
            if e < 0 then
                negation = "not ";
            end
            clauses = [clauses, v.name + " is " + negation + v.mf(abs(e)).name];
        end
    end
endfunction
