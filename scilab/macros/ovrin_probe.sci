// Runs `call` and returns "" or the message it raised: the blocks check
// their parameters with the toolbox's own functions, whose messages then
// reach the user in the dialog.
function problem = ovrin_probe(call)
    problem = "";
    if execstr(call, "errcatch") <> 0 then
        problem = lasterror();
    end
endfunction
