// What the four operator blocks share: the "set" dialog (a name and a
// parameter row, checked by a probe call of the matching host function)
// and the "define" model of a type-0 routine of the toolbox; the block's
// label shows the class or type and its parameters.
//   kind: "mf", "complement", "tnorm" or "snorm"
function [x, y, typ] = ovrin_operator_block(kind, job, arg1)
    x = [];
    y = [];
    typ = [];
    // The names, their codes and which read a parameter: the library's table.
    [names, codes, parametrised] = ovrin_names(kind);
    listed = strcat(names, ", ");
    select kind
    case "mf" then
        gui = "OVRIN_MF";
        label = "membership";
        title = "Membership function block";
        labels = ["Membership type (" + strcat([names(1:3), "...", names($-1:$)], ", ") + ")"; ..
                  "Parameters"];
        probe = "mfeval(0, name, par)";
        unknown = "Unknow Member Function Type.";
        routine = "ovrin_block_mf";
        defaults = ["trimf"; "[0 0.5 1]"];
        sizes = list(-1, -1);
    case "complement" then
        gui = "OVRIN_COMPLEMENT";
        label = "complement";
        title = "Complement block";
        labels = ["Complement class (" + listed + ")"; ..
                  "Parameter ([] for " + strcat(names(~parametrised), ", ") + ")"];
        probe = "complement(0.5, name, par)";
        unknown = "Unknow complement class.";
        routine = "ovrin_block_complement";
        defaults = ["one"; "[]"];
        sizes = list(-1, -1);
    case "tnorm" then
        gui = "OVRIN_TNORM";
        label = "t-norm";
        title = "T-norm block";
        labels = ["T-norm class (" + listed + ")"; ..
                  "Parameter (" + strcat(names(parametrised), ", ") + ")"];
        probe = "tnorm([0.5 0.5], name, par)";
        unknown = "Unknow t-norm class.";
        routine = "ovrin_block_tnorm";
        defaults = ["min"; "[]"];
        sizes = list(-1, 1);
    case "snorm" then
        gui = "OVRIN_SNORM";
        label = "s-norm";
        title = "S-norm block";
        labels = ["S-norm class (" + listed + ")"; ..
                  "Parameter (" + strcat(names(parametrised), ", ") + ")"];
        probe = "snorm([0.5 0.5], name, par)";
        unknown = "Unknow s-norm class.";
        routine = "ovrin_block_snorm";
        defaults = ["max"; "[]"];
        sizes = list(-1, 1);
    end

    select job
    case "set" then
        x = arg1;
        graphics = arg1.graphics;
        exprs = graphics.exprs;
        model = arg1.model;
        while %t do
            [ok, name, par, exprs] = scicos_getvalue(title, labels, list("str", 1, "vec", -1), exprs);
            if ~ok then
                break;
            end
            code = ovrin_code_of(name, names, codes);
            problem = unknown;
            if code <> [] then
                par = matrix(par, 1, -1);
                problem = ovrin_probe(probe);
            end
            if problem <> "" then
                message(problem);
            else
                model.ipar = code;
                model.rpar = par(:);
                graphics.exprs = exprs;
                graphics.style = ovrin_block_style(label, exprs(1) + " " + exprs(2));
                x.graphics = graphics;
                x.model = model;
                break;
            end
        end
    case "define" then
        model = scicos_model();
        model.sim = list(routine, 0);
        model.in = sizes(1);
        model.intyp = 1;
        model.out = sizes(2);
        model.outtyp = 1;
        model.ipar = ovrin_code_of(defaults(1), names, codes);
        model.rpar = evstr(defaults(2));
        model.rpar = model.rpar(:);
        model.blocktype = "c";
        model.dep_ut = [%t %f];
        x = standard_define([3 2], model, defaults, []);
        // standard_define names the caller as the block's interface function.
        x.gui = gui;
        x.graphics.style = ovrin_block_style(label, defaults(1) + " " + defaults(2));
    end
endfunction
