// The grades at `x` of term `term` of variable `v` as a rule of `fls` uses
// it: the term's membership function, complemented under the system's
// complement class when `term` is negative.
function mu = ovrin_term_grades(fls, v, term, x)
    m = v.mf(abs(term));
    mu = mfeval(x, m.type, m.par);
    if term < 0 then
        mu = complement(mu, fls.Comp, ovrin_parameter_of(fls, "CompPar"));
    end
endfunction
