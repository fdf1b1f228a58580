// The entries of one side of a rule from its clauses "variable is [not]
// term" over vars (kind "input" or "output"): "" and the row, or what is
// wrong, naming the variable or the term.
function [fault, entries] = ovrin_rule_side(vars, kind, clauses)
    fault = "";
    entries = zeros(1, size(vars));
    names = emptystr(1, size(vars));
    for j = 1:size(vars)
        names(j) = vars(j).name;
    end
    for clause = stripblanks(clauses(:))'
        [s, e, m, tokens] = regexp(clause, "/^(\S+)\s+is\s+(not\s+)?(\S+)$/");
        if size(tokens, "*") <> 3 then
            fault = msprintf("""%s"" is not ""variable is [not] term""", clause);
            return;
        end
        j = find(names == tokens(1));
        if j == [] then
            fault = msprintf("no %s variable ""%s"" (%s)", kind, tokens(1), strcat(names, ", "));
            return;
        end
        v = vars(j(1));
        terms = emptystr(1, size(v.mf));
        for k = 1:size(v.mf)
            terms(k) = v.mf(k).name;
        end
        k = find(terms == tokens(3));
        if k == [] then
            fault = msprintf("%s ""%s"" has no term ""%s"" (%s)", kind, v.name, tokens(3), strcat(terms, ", "));
            return;
        end
        entries(j(1)) = k(1);
        if stripblanks(tokens(2)) == "not" then
            entries(j(1)) = -k(1);
        end
    end
endfunction
