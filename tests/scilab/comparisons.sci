// Bit-for-bit comparison of two real matrices: same size, NaN where NaN,
// equal elsewhere, with the sign of zero (needs ieee(2)).
function same = same_bits(a, b)
    same = %f;
    if type(a) <> 1 | type(b) <> 1 then
        return;
    end
    if ~isreal(a) | ~isreal(b) | or(size(a) <> size(b)) then
        return;
    end
    na = isnan(a);
    nb = isnan(b);
    if or(na <> nb) then
        return;
    end
    same = and(a(~na) == b(~nb)) & and(1 ./ a(~na) == 1 ./ b(~nb));
endfunction
