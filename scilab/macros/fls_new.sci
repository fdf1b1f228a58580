// fls = fls_new(name [, type])
// A new fuzzy system with no variables and no rules, as the typed list that
// evalfls, flsencode and fls_write take. type "m" (Mamdani, the default) or
// "ts" (Takagi-Sugeno; "mamdani" and "sugeno" are taken too). The operators start as max / min / one, Mamdani
// implication min and aggregation max, defuzzification "centroide" for a
// Mamdani system and "waver" for a Takagi-Sugeno one; change any of them
// by assigning the field (fls.TNorm = "aprod").
function fls = fls_new(name, fls_type)
    if argn(2) < 1 | argn(2) > 2 then
        error(msprintf("%s: Wrong number of input arguments: %d to %d expected.", "fls_new", 1, 2));
    end
    if argn(2) < 2 then
        fls_type = "m";
    end
    ovrin_check_string("fls_new", name, 1);
    ovrin_check_string("fls_new", fls_type, 2);
    fls_type = ovrin_spelling("type", fls_type);
    if fls_type <> "m" & fls_type <> "ts" then
        error(msprintf("%s: Wrong value for input argument #%d: ""m"" (""mamdani"") or ""ts"" (""sugeno"") expected.", "fls_new", 2));
    end
    defuzz = "centroide";
    if fls_type == "ts" then
        defuzz = "waver";
    end
    fls = tlist(["fls", "name", "type", "SNorm", "SNormPar", "TNorm", "TNormPar", ..
                 "Comp", "CompPar", "ImpMethod", "AggMethod", "defuzzMethod", ..
                 "input", "output", "rule"], ..
                name, fls_type, "max", 0, "min", 0, "one", 0, "min", "max", defuzz, ..
                list(), list(), []);
endfunction
