// The name lists written at build time (ovrin_names) against the library
// itself: every listed name, put into a system, encodes to the code the list
// gives it, the listed parameters are the ones the host functions require,
// and every listed host function is registered.
exec(getenv("OVRIN_SCILAB_LOADER"), -1);
failures = 0;
examples = getenv("OVRIN_SOURCE_DIR") + "/examples/";
systems = list(fls_read(examples + "tipper.json"), fls_read(examples + "sugeno.json"));

// The system field of each family, in the order of flsencode's first output.
families = ["type", "snorm", "tnorm", "complement", "implication", "aggregation", "defuzz"];
fields = ["type", "SNorm", "TNorm", "Comp", "ImpMethod", "AggMethod", "defuzzMethod"];
for f = 1:size(families, "*")
    [names, codes] = ovrin_names(families(f));
    for k = 1:size(names, "*")
        encoded = [];
        // The Mamdani system first; a Takagi-Sugeno name needs the other.
        for s = 1:2
            fls = systems(s);
            fls(fields(f)) = names(k);
            if execstr("[encoded, p, w, r, o, a, c] = flsencode(fls);", "errcatch") == 0 then
                break;
            end
        end
        if encoded == [] | encoded(f) <> codes(k) then
            mprintf("FAIL %s ""%s"" does not encode to code %d\n", families(f), names(k), codes(k));
            failures = failures + 1;
        end
    end
end

// A shape on rule 1's first antecedent: its code is the rule's type code.
[names, codes] = ovrin_names("shape");
for k = 1:size(names, "*")
    fls = systems(1);
    rules = [];
    for n = 1:4
        fls.input(1).mf(1).type = names(k);
        fls.input(1).mf(1).par = 1:n;
        if execstr("[e, p, w, rules, o, a, c] = flsencode(fls);", "errcatch") == 0 then
            break;
        end
    end
    if rules == [] | rules(1, 1) <> codes(k) then
        mprintf("FAIL shape ""%s"" does not encode to code %d\n", names(k), codes(k));
        failures = failures + 1;
    end
end

// The classes that read a parameter refuse a call without one.
for family = ["complement", "tnorm", "snorm"]
    [names, codes, parametrised] = ovrin_names(family);
    for k = 1:size(names, "*")
        call = family + "([0.5 0.5], """ + names(k) + """, [])";
        if (execstr(call, "errcatch") <> 0) <> parametrised(k) then
            mprintf("FAIL %s ""%s"" is listed as parametrised %s\n", family, names(k), string(parametrised(k)));
            failures = failures + 1;
        end
    end
end

names = ovrin_names("function");
for k = 1:size(names, "*")
    if exists(names(k)) <> 1 | type(evstr(names(k))) == 13 then
        mprintf("FAIL host function %s is not registered\n", names(k));
        failures = failures + 1;
    end
end
[shapes, shape_codes] = ovrin_names("shape");
[outputs, output_codes] = ovrin_names("output function");
[all_types, all_codes] = ovrin_names("mf");
if size(names, "*") <> 20 | or(all_types <> [shapes, outputs]) | or(all_codes <> [shape_codes, output_codes]) then
    mprintf("FAIL the host function count or the membership type families\n");
    failures = failures + 1;
end

if failures > 0 then
    exit(1);
end
mprintf("name lists checked\n");
