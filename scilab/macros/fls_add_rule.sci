// fls = fls_add_rule(fls, rules)
// Appends rules: strings of text ("if service is poor or food is rancid
// then tip is cheap", see fls_rule_text), or a matrix, one rule per row: the membership function number per input
// (0 not tested, negative "not"), per output (0 none, negative complemented),
// the connective (1 AND, 0 OR) and the weight. A row without its weight
// (one column fewer) gets weight 1. Term numbers beyond a variable's terms,
// fractional entries and other connectives are refused, naming the rule.
function fls = fls_add_rule(fls, rules)
    if argn(2) <> 2 then
        error(msprintf("%s: Wrong number of input arguments: %d expected.", "fls_add_rule", 2));
    end
    vars = ovrin_variables("fls_add_rule", fls, "input", 1);
    width = size(fls.input) + size(fls.output) + 2;
    if type(rules) == 10 then
        // Rules as text, one per string.
        texts = rules(:);
        rules = [];
        for k = 1:size(texts, "*")
            [fault, row] = ovrin_rule_from_text(fls, texts(k));
            if fault <> "" then
                ovrin_refuse("fls_add_rule", msprintf("rule %d", size(fls.rule, 1) + k), fault);
            end
            rules = [rules; row];
        end
    end
    if type(rules) <> 1 | ~isreal(rules) then
        error(msprintf("%s: Wrong type for input argument #%d: A real matrix expected.", "fls_add_rule", 2));
    end
    if ~isempty(rules) & size(rules, 2) == width - 1 then
        rules = [rules, ones(size(rules, 1), 1)];
    end
    if ~isempty(rules) & size(rules, 2) <> width then
        error(msprintf("%s: Wrong size for input argument #%d: %d columns expected (inputs, outputs, connective, weight).", ..
                       "fls_add_rule", 2, width));
    end
    fault = ovrin_rule_fault(fls, rules, size(fls.rule, 1) + 1);
    if fault <> "" then
        ovrin_refuse("fls_add_rule", "", fault);
    end
    fls.rule = [fls.rule; rules];
endfunction
