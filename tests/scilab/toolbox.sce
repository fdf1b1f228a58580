// The toolbox as a user meets it: the loader (twice is harmless), the
// worked example, errors catchable with try/catch and execstr with the
// library's text and number, no output and the previous value kept after a
// failure, a bare call setting ans, and the packing of a system into a
// fuzzy-system block's parameters.
exec(getenv("OVRIN_SCILAB_LOADER"), -1);
exec(getenv("OVRIN_SCILAB_LOADER"), -1);
failures = 0;
examples = getenv("OVRIN_SOURCE_DIR") + "/examples/";

x = linspace(0, 10, 5)';
if or(trimf(x, [0 5 10]) <> [0; 0.5; 1; 0.5; 0]) then
    mprintf("FAIL trimf in the worked example\n");
    failures = failures + 1;
end
fls = fls_read(examples + "tipper.json");
y = evalfls([3 7; 8 2], fls);
[y101, firing] = evalfls([3 7; 8 2], fls, 101);
if or(size(y) <> [2 1]) | or(size(firing) <> [2 4]) | or(abs(y - y101) > 1) then
    mprintf("FAIL evalfls in the worked example\n");
    failures = failures + 1;
end

caught = "";
try
    trimf(x, [2 1 0]);
catch
    [caught, number] = lasterror();
end
if caught <> "Invalid parameters, trimf need [a,b,c] with a<b<c." | number <> 999 then
    mprintf("FAIL try/catch got %d ""%s""\n", number, caught);
    failures = failures + 1;
end
previous = 7;
if execstr("previous = complement(0.5, ""nothing"")", "errcatch") <> 9999 | previous <> 7 then
    mprintf("FAIL a failed call keeps the previous value, with error 9999 for a direct message\n");
    failures = failures + 1;
end
trimf(1.5, [1 2 3]);
if ans <> 0.5 then
    mprintf("FAIL a bare call sets ans\n");
    failures = failures + 1;
end

[ipar, rpar] = fls_block_parameters(fls);
[codes, params, weights, rules, ranges, ante, cons] = flsencode(fls);
if or(ipar <> [1; 2; 1; 4; rules(:); codes(:)]) | or(rpar <> [ranges(:); ante(:); cons(:); weights(:); params(:)]) then
    mprintf("FAIL fls_block_parameters packs the encoded system as the block reads it\n");
    failures = failures + 1;
end
if execstr("fls_block_parameters(list())", "errcatch") <> 999 | lasterror() <> "Incorrect fls internal structure." then
    mprintf("FAIL fls_block_parameters reports the library''s message\n");
    failures = failures + 1;
end

if failures > 0 then
    exit(1);
end
mprintf("toolbox checked\n");
