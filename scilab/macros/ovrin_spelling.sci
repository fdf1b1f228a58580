// The toolbox's own name for a field's value that users bring from other
// fuzzy-logic tools and from FIS files ("sugeno" for the type "ts",
// "centroid" for "centroide", "prod" for the t-norm "aprod", "probor" for
// the s-norm "asum", ...); any other value is returned as it is.
function value = ovrin_spelling(field, value)
    if type(value) <> 10 | size(value, "*") <> 1 then
        return;
    end
    aliases = ["type", "mamdani", "m"; "type", "sugeno", "ts"; ..
               "TNorm", "prod", "aprod"; "SNorm", "probor", "asum"; ..
               "defuzzMethod", "centroid", "centroide"; "defuzzMethod", "wtaver", "waver"; ..
               "defuzzMethod", "wtsum", "wsum"];
    k = find(aliases(:, 1) == field & aliases(:, 2) == convstr(value));
    if k <> [] then
        value = aliases(k, 3);
    end
endfunction
