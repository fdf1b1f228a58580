// Run with OVRIN_SCILAB_WORK_AREA_WORDS set to the work area of the
// expectations: calls whose arguments or results do not fit are refused
// with the embedded host's message, word for word, and the next call starts
// afresh.
exec(getenv("OVRIN_SCILAB_LOADER"), -1);
exec(getenv("OVRIN_SCILAB_EXPECTED"), -1);
exec(getenv("OVRIN_SCILAB_TESTS") + "/comparisons.sci", -1);
if getenv("OVRIN_SCILAB_WORK_AREA_WORDS") <> string(ovrin_work_area_words) then
    mprintf("FAIL the work area is not set to %d words\n", ovrin_work_area_words);
    exit(1);
end
failures = 0;
for i = 1:size(ovrin_work_area_cases)
    c = ovrin_work_area_cases(i);
    clear y1;
    ierr = execstr("y1 = " + c(1), "errcatch");
    message = lasterror();
    if c(3) == "ok" then
        if ierr <> 0 | ~same_bits(y1, c(4)(1)) then
            mprintf("FAIL %s: %d ""%s""\n", c(1), ierr, message);
            failures = failures + 1;
        end
    elseif ierr <> c(4) | message <> c(5) | exists("y1") then
        mprintf("FAIL %s: %d ""%s"", expected %d ""%s""\n", c(1), ierr, message, c(4), c(5));
        failures = failures + 1;
    end
end
if failures > 0 then
    exit(1);
end
mprintf("work area checked\n");
