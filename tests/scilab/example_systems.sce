// The example systems read from their files in Scilab: evalfls gives the
// embedded host's outputs and firing strengths bit for bit, and a system
// written back out (JSON; FIS, FLL and FCL where the system has such a
// form) reads back to the same outputs.
ieee(2);
exec(getenv("OVRIN_SCILAB_LOADER"), -1);
exec(getenv("OVRIN_SCILAB_EXPECTED"), -1);
exec(getenv("OVRIN_SCILAB_TESTS") + "/comparisons.sci", -1);

if size(ovrin_examples) == 0 then
    mprintf("no example systems\n");
    exit(1);
end
failures = 0;
for i = 1:size(ovrin_examples)
    e = ovrin_examples(i);
    [path, grid, outputs, firing] = (e(1), e(2), e(3), e(4));
    fls = fls_read(path);
    [y, f] = evalfls(grid, fls);
    if ~same_bits(y, outputs) | ~same_bits(f, firing) then
        mprintf("FAIL %s: evalfls differs from the embedded host\n", path);
        failures = failures + 1;
    end

    copy = TMPDIR + "/example_copy.json";
    fls_write(fls, copy);
    if ~same_bits(evalfls(grid, fls_read(copy)), outputs) then
        mprintf("FAIL %s: differs once written to JSON and read back\n", path);
        failures = failures + 1;
    end

    for format = ["fis", "fll", "fcl"]
        copy = TMPDIR + "/example_copy." + format;
        if execstr("fls_write(fls, copy)", "errcatch") == 0 then
            back = evalfls(grid, fls_read(copy));
            if or(abs(back - outputs) > 1e-12 * max(1, abs(outputs))) then
                mprintf("FAIL %s: differs once written to %s and read back\n", path, format);
                failures = failures + 1;
            end
        else
            mprintf("%s has no %s form: %s\n", path, format, lasterror());
        end
    end
end
mprintf("%d example systems checked\n", size(ovrin_examples));
if failures > 0 then
    exit(1);
end
