// The system an OVRIN_FLS dialog names: a file read with fls_read, or else
// a variable of the diagram's context, or else a Scilab expression (a
// workspace variable), checked
// with fls_check. problem is "" or what is wrong.
function [fls, problem] = ovrin_block_system(source)
    fls = [];
    problem = "";
    // In a simulation the diagram's context comes first.
    in_context = %f;
    if isdef("%scicos_context") then
        in_context = isstruct(%scicos_context) & isfield(%scicos_context, source);
    end
    if in_context then
        fls = %scicos_context(source);
    elseif isfile(source) then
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
