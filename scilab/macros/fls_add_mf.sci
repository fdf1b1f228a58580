// fls = fls_add_mf(fls, kind, index, name, type, par)
// Adds a membership function to input or output variable number index:
// type one of the membership type names ("trimf", "gaussmf", ...; "constant"
// or "linear" for a Takagi-Sugeno output) and par its parameter row. Rules
// refer to it by its position in the variable's list. A wrong type, a
// type that does not belong there, or parameters whose count or order the
// type refuses are refused at once, naming the variable and the term.
function fls = fls_add_mf(fls, kind, index, name, mf_type, par)
    if argn(2) <> 6 then
        error(msprintf("%s: Wrong number of input arguments: %d expected.", "fls_add_mf", 6));
    end
    v = ovrin_variable("fls_add_mf", fls, kind, index, 3);
    ovrin_check_string("fls_add_mf", name, 4);
    ovrin_check_string("fls_add_mf", mf_type, 5);
    fault = ovrin_mf_fault(fls, kind, index, mf_type, par);
    if fault <> "" then
        ovrin_refuse("fls_add_mf", msprintf("%s %d ""%s"", term ""%s""", kind, index, v.name, name), fault);
    end
    mfs = v.mf;
    mfs($ + 1) = tlist(["mf", "name", "type", "par"], name, mf_type, par);
    v.mf = mfs;
    vars = fls(kind);
    vars(index) = v;
    fls(kind) = vars;
endfunction
