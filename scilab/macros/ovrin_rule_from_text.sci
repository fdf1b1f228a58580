// The rule row of a rule written as text, "if service is poor or food is
// not rancid then tip is cheap [(weight 0.5)]": the conditions joined by
// "and" or by "or" (not both), the conclusions by "and". "" and the row, or
// what is wrong with the text (naming the variable or term) and [].
function [fault, row] = ovrin_rule_from_text(fls, text)
    fault = "";
    row = [];
    nin = size(fls.input);
    nout = size(fls.output);
    rule = stripblanks(text);
    weight = 1;
    [s, e, m, tokens] = regexp(rule, "/^(.*)\(weight\s+([^)]+)\)$/");
    if size(tokens, "*") == 2 then
        rule = stripblanks(tokens(1));
        weight = strtod(tokens(2));
    end
    [s, e, m, tokens] = regexp(rule, "/^if\s+(.+)\s+then\s+(.+)$/");
    if size(tokens, "*") <> 2 | isnan(weight) then
        fault = msprintf("""%s"" is not of the form ""if ... then ..."" [(weight w)]", text);
        return;
    end
    conditions = tokens(1);
    connective = 1;
    parts = strsplit(conditions, " and ");
    if strindex(conditions, " or ") <> [] then
        if size(parts, "*") > 1 then
            fault = msprintf("""%s"" mixes ""and"" and ""or""", conditions);
            return;
        end
        connective = 0;
        parts = strsplit(conditions, " or ");
    end
    [fault, antecedents] = ovrin_rule_side(fls.input, "input", parts);
    if fault <> "" then
        return;
    end
    [fault, consequents] = ovrin_rule_side(fls.output, "output", strsplit(tokens(2), " and "));
    if fault <> "" then
        return;
    end
    row = [antecedents, consequents, connective, weight];
endfunction
