// Simulator block: a whole fuzzy system, evaluated on its input vector (one
// sample of the system's inputs) at every step; one output per system
// output. Dialog:
//   System: a file (.json, .fis, .fll or .fcl), or a Scilab expression, typically the
//     name of a workspace or context variable holding a system; empty for
//     none (the simulation then stops with "Please choose a fls structure
//     from a file.");
//   Resolution: points per Mamdani output, one for all or one per output;
//   When no rule fires (or the library refuses a sample): 0 stop the
//     simulation with the library's message, 1 hold the value below.
// The system is checked with fls_check and packed with
// fls_block_parameters; the options follow it in ipar and rpar.
function [x, y, typ] = OVRIN_FLS(job, arg1, arg2)
    x = [];
    y = [];
    typ = [];
    select job
    case "set" then
        x = arg1;
        graphics = arg1.graphics;
        exprs = graphics.exprs;
        defaults = ovrin_fls_block_defaults();
        if size(exprs, "*") < size(defaults, "*") then
            exprs = [exprs(:); defaults(size(exprs, "*") + 1:$)];
        end
        model = arg1.model;
        labels = ["System: a file (.json, .fis) or a variable''s name; empty for none"; ..
                  "Resolution of the Mamdani outputs (one, or one per output)"; ..
                  "When no rule fires: 0 stop the simulation, 1 hold a value"; ..
                  "Value held"];
        while %t do
            [ok, source, resolution, policy, held, exprs] = scicos_getvalue("Fuzzy system block", ..
                labels, list("str", 1, "vec", -1, "vec", 1, "vec", 1), exprs);
            if ~ok then
                break;
            end
            if source == "" then
                model.ipar = 0;
                model.rpar = [];
                graphics.exprs = exprs;
                x.graphics = graphics;
                x.model = model;
                break;
            end
            [fls, problem] = ovrin_block_system(source);
            if problem == "" then
                nout = size(fls.output);
                resolution = round(resolution(:));
                if and(size(resolution, "*") <> [1 nout]) | or(resolution < 1) then
                    problem = msprintf("Resolution: %d whole numbers >= 1 (or one) expected.", nout);
                elseif and(policy <> [0 1]) then
                    problem = "When no rule fires: 0 (stop) or 1 (hold) expected.";
                end
            end
            if problem <> "" then
                message(problem);
            else
                [ipar, rpar] = fls_block_parameters(fls);
                [model, graphics, ok] = check_io(model, graphics, size(fls.input), nout, [], []);
                if ok then
                    model.ipar = [ipar; policy; size(resolution, "*"); resolution];
                    model.rpar = [rpar; held];
                    graphics.exprs = exprs;
                    graphics.style = ovrin_block_style("FLS", fls.name);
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
        x = standard_define([3 2], model, ovrin_fls_block_defaults(), []);
        x.graphics.style = ovrin_block_style("FLS", "no system");
    end
endfunction
