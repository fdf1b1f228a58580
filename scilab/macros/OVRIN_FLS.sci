// Simulator block: a whole fuzzy system, evaluated on its input vector (one
// sample of the system's inputs) at every step; one output per system
// output. Dialog: the system file (.json, .fis, .fll or .fcl), read with
// fls_read and packed into the block's integer and real parameters by
// fls_block_parameters. With no file the block is not configured and the
// simulation stops with "Please choose a fls structure from a file.".
function [x, y, typ] = OVRIN_FLS(job, arg1, arg2)
    x = [];
    y = [];
    typ = [];
    select job
    case "set" then
        x = arg1;
        graphics = arg1.graphics;
        exprs = graphics.exprs;
        model = arg1.model;
        while %t do
            [ok, path, exprs] = scicos_getvalue("Fuzzy system block", ..
                                                "System file (.json or .fis; empty for none)", ..
                                                list("str", 1), exprs);
            if ~ok then
                break;
            end
            if path == "" then
                model.ipar = 0;
                model.rpar = [];
                graphics.exprs = exprs;
                x.graphics = graphics;
                x.model = model;
                break;
            end
            if execstr("fls = fls_read(path); [ipar, rpar] = fls_block_parameters(fls);", "errcatch") <> 0 then
                message(lasterror());
            else
                [model, graphics, ok] = check_io(model, graphics, size(fls.input), size(fls.output), [], []);
                if ok then
                    model.ipar = ipar;
                    model.rpar = rpar;
                    graphics.exprs = exprs;
                    x.graphics = graphics;
                    x.model = model;
                    break;
                end
            end
        end
    case "define" then
        model = scicos_model();
        model.sim = list("ovrin_block_fls", 0);
        model.in = 1;
        model.intyp = 1;
        model.out = 1;
        model.outtyp = 1;
        model.ipar = 0;
        model.rpar = [];
        model.blocktype = "c";
        model.dep_ut = [%t %f];
        x = standard_define([3 2], model, "", []);
    end
endfunction
