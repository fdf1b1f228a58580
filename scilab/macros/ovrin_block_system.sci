// The system an OVRIN_FLS dialog names: a file read with fls_read, or else
// a Scilab expression (a workspace or diagram-context variable), checked
// with fls_check. problem is "" or what is wrong.
function [fls, problem] = ovrin_block_system(source)
    fls = [];
    problem = "";
    if isfile(source) then
        if execstr("fls = fls_read(source)", "errcatch") <> 0 then
            problem = lasterror();
        end
    elseif execstr("fls = " + source, "errcatch") <> 0 then
        problem = msprintf("System: ""%s"" is neither a file nor a variable holding a fuzzy system.", source);
    end
    if problem == "" then
        [ok, fault] = fls_check(fls);
        if ~ok then
            problem = "System: " + fault;
            if part(problem, length(problem)) <> "." then
                problem = problem + ".";
            end
        end
    end
endfunction
