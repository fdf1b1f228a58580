// Every host function through the toolbox in Scilab, against the same calls
// on the embedded host (written out at build time): outputs equal bit for
// bit, the same message with the same error number (the hosts' own
// refusals included), and no output after a failure.
ieee(2);
exec(getenv("OVRIN_SCILAB_LOADER"), -1);
exec(getenv("OVRIN_SCILAB_EXPECTED"), -1);
exec(getenv("OVRIN_SCILAB_TESTS") + "/comparisons.sci", -1);

failures = 0;
for i = 1:size(ovrin_cases)
    c = ovrin_cases(i);
    call = c(1);
    names = "y" + string(1:c(2));
    clear(names);
    ierr = execstr("[" + strcat(names, ",") + "] = " + call, "errcatch");
    message = lasterror();
    problem = "";
    select c(3)
    case "ok" then
        if ierr <> 0 then
            problem = "failed with " + string(ierr) + ": " + message;
        else
            for j = 1:c(2)
                if ~same_bits(evstr(names(j)), c(4)(j)) then
                    problem = problem + " output " + string(j) + " differs;";
                end
            end
        end
    case "error" then
        if ierr <> c(4) | message <> c(5) then
            problem = "raised " + string(ierr) + " """ + message + """, expected " + ..
                      string(c(4)) + " """ + c(5) + """";
        end
    end
    if c(3) <> "ok" & exists("y1") then
        problem = problem + " an output was produced after a failure;";
    end
    if problem <> "" then
        mprintf("FAIL %s: %s\n", call, problem);
        failures = failures + 1;
    end
end

mprintf("%d of %d calls as on the embedded host\n", size(ovrin_cases) - failures, size(ovrin_cases));
if failures > 0 then
    exit(1);
end
