// Arguments no host function can use, however deep or large, end in one
// catchable Scilab error and leave the session working.
exec(getenv("OVRIN_SCILAB_LOADER"), -1);
failures = 0;
deep = list();
for i = 1:12000
    deep = list(deep);
end
calls = list(["y = trimf(deep, [0 1 2])", "trimf: Wrong type for input argument #1: A real matrix expected."], ..
             ["y = mfeval([0.5], ""trimf"", deep)", "mfeval: Wrong type for input argument #3: A real matrix expected."], ..
             ["y = trimf([0.5], [0 1 2], deep)", "trimf: Wrong number of input argument(s): 2 expected."]);
for i = 1:size(calls)
    clear y;
    ierr = execstr(calls(i)(1), "errcatch");
    if ierr == 0 | lasterror() <> calls(i)(2) | isdef("y") then
        mprintf("FAIL %s: %d ""%s""\n", calls(i)(1), ierr, lasterror());
        failures = failures + 1;
    end
end
ierr = execstr("y = flsencode(deep)", "errcatch");
if ierr == 0 then
    mprintf("FAIL flsencode accepted a deep list\n");
    failures = failures + 1;
end
if trimf(0.5, [0 1 2]) <> 0.5 then
    mprintf("FAIL the session does not work after the refusals\n");
    failures = failures + 1;
end
if failures > 0 then
    exit(1);
end
mprintf("hostile arguments refused\n");
