// text = fls_rule_text(fls [, rules])
// The rules (all by default, or the rule numbers given) as readable text,
// one string per rule: "if service is poor or food is rancid then tip is
// cheap", with "is not" for a negative term number and the weight in
// parentheses when it is not 1.
function text = fls_rule_text(fls, rules)
    if argn(2) < 1 | argn(2) > 2 then
        error(msprintf("%s: Wrong number of input arguments: %d to %d expected.", "fls_rule_text", 1, 2));
    end
    ovrin_variables("fls_rule_text", fls, "input", 1);
    if argn(2) < 2 then
        rules = 1:size(fls.rule, 1);
    end
    if type(rules) <> 1 | or(rules <> round(rules)) | or(rules < 1) | or(rules > size(fls.rule, 1)) then
        error(msprintf("%s: Wrong value for input argument #%d: rule numbers from 1 to %d expected.", ..
                       "fls_rule_text", 2, size(fls.rule, 1)));
    end
    nin = size(fls.input);
    text = emptystr(size(rules, "*"), 1);
    for k = 1:size(rules, "*")
        row = fls.rule(rules(k), :);
        connective = " and ";
        if row($ - 1) == 0 then
            connective = " or ";
        end
        text(k) = "if " + strcat(ovrin_rule_clauses(fls.input, row(1:nin)), connective) + ..
                  " then " + strcat(ovrin_rule_clauses(fls.output, row(nin + 1:$ - 2)), " and ");
        if row($) <> 1 then
            text(k) = text(k) + " (weight " + string(row($)) + ")";
        end
    end
endfunction
