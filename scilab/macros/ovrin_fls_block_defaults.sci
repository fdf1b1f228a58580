// The OVRIN_FLS dialog's answers for a new block: no system, 1001 points
// per output, stop when no rule fires, hold 0.
function exprs = ovrin_fls_block_defaults()
    exprs = [""; "1001"; "0"; "0"];
endfunction
