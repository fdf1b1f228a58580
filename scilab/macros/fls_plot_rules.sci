// fls_plot_rules(fls, sample [, output])
// The rule viewer of a Mamdani system for one sample, in the current
// figure: one row per rule, one column per input and a last column for the
// output (number `output`, 1 by default). An input cell shows the rule's
// term and the sample's value; the output cell the rule's consequent and
// its implied set (filled). A negated term is drawn as its complement under
// the system's complement class, as the rule grades it. The last row shows
// the aggregated set and the crisp output.
function fls_plot_rules(fls, sample, output)
    if argn(2) < 2 | argn(2) > 3 then
        error(msprintf("%s: Wrong number of input arguments: %d to %d expected.", "fls_plot_rules", 2, 3));
    end
    if argn(2) < 3 then
        output = 1;
    end
    ovrin_variable("fls_plot_rules", fls, "output", output, 3);
    if fls.type <> "m" then
        error(msprintf("%s: a rule viewer needs a Mamdani system.", "fls_plot_rules"));
    end
    steps = fls_inference(sample, fls, 201);
    ovrin_check_graphics("fls_plot_rules");
    nin = size(fls.input);
    nrules = size(fls.rule, 1);
    columns = nin + 1;
    for r = 1:nrules
        for i = 1:nin
            subplot(nrules + 1, columns, (r - 1) * columns + i);
            v = fls.input(i);
            term = fls.rule(r, i);
            x = linspace(v.range(1), v.range(2), 201)';
            if term <> 0 then
                plot2d(x, ovrin_term_grades(fls, v, term, x), style = 2, ..
                       rect = [v.range(1), 0, v.range(2), 1.05]);
            else
                plot2d(x, zeros(x), style = 0, rect = [v.range(1), 0, v.range(2), 1.05]);
            end
            plot2d([sample(i); sample(i)], [0; 1.05], style = 5);
            if r == 1 then
                xtitle(v.name);
            end
        end
        subplot(nrules + 1, columns, r * columns);
        points = steps.points(output);
        implied = steps.implied(output);
        v = fls.output(output);
        term = fls.rule(r, nin + output);
        if term <> 0 then
            xfpoly([points; points($); points(1)], [implied(:, r); 0; 0]);
            e = gce();
            e.background = color("lightblue");
            plot2d(points, ovrin_term_grades(fls, v, term, points), style = 2, ..
                   rect = [v.range(1), 0, v.range(2), 1.05]);
        end
        xtitle(msprintf("rule %d: %.3g", r, steps.firing(r)));
    end
    subplot(nrules + 1, columns, (nrules + 1) * columns);
    points = steps.points(output);
    xfpoly([points; points($); points(1)], [steps.aggregated(output); 0; 0]);
    e = gce();
    e.background = color("lightblue");
    plot2d([steps.y(output); steps.y(output)], [0; 1.05], style = 5, ..
           rect = [fls.output(output).range(1), 0, fls.output(output).range(2), 1.05]);
    xtitle(msprintf("%s = %.4g", fls.output(output).name, steps.y(output)));
endfunction
