// Run with OVRIN_SCILAB_WORK_AREA_WORDS=600: calls whose arguments or
// results do not fit the work area are refused with a clear message, and
// the next call starts afresh.
exec(getenv("OVRIN_SCILAB_LOADER"), -1);
failures = 0;
calls = list(["y = trimf(ones(1000, 1), [0 1 2])", "Not enough room in the toolbox work area for input argument #1."], ..
             ["y = trimf(ones(400, 1), [0 1 2])", "Not enough room in the toolbox work area for a 400 x 1 result."], ..
             ["y = trimf(ones(100, 1), [0 1 2])", ""]);
for i = 1:size(calls)
    clear y;
    ierr = execstr(calls(i)(1), "errcatch");
    expected = calls(i)(2);
    if expected <> "" & (ierr <> 999 | lasterror() <> "trimf: " + expected | isdef("y")) then
        mprintf("FAIL %s: %d ""%s""\n", calls(i)(1), ierr, lasterror());
        failures = failures + 1;
    elseif expected == "" & (ierr <> 0 | or(y <> 1)) then
        mprintf("FAIL %s after refusals\n", calls(i)(1));
        failures = failures + 1;
    end
end
if failures > 0 then
    exit(1);
end
mprintf("work area checked\n");
