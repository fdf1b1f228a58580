// The cost of one call from Scilab, for a tipper-size system: evalfls
// (which reads the whole typed list on every call) against fls_eval_packed
// (the system packed once), one sample per call in a Scilab loop.
//   exec("<toolbox folder>/tests/benchmarks/call_cost.sce", -1);
// Measured on the development machine: evalfls 50-90 us; fls_eval_packed
// 6-9 us for the tipper at 1001 points per output, 2.7 us for a
// Takagi-Sugeno system of the same size.
calls = 2000;
for file = ["tipper.json", "sugeno.json"]
    system = fls_read(ovrin_example(file));
    [ipar, rpar] = fls_block_parameters(system);
    sample = [3 7];
    tic();
    for k = 1:calls
        y = evalfls(sample, system);
    end
    direct = toc() / calls * 1e6;
    tic();
    for k = 1:calls
        y = fls_eval_packed(sample, ipar, rpar);
    end
    packed = toc() / calls * 1e6;
    tic();
    for k = 1:calls
        y = abs(sample);
    end
    loop = toc() / calls * 1e6;
    mprintf("%s: evalfls %.1f us, fls_eval_packed %.1f us per call (the loop itself %.2f us)\n", ..
            file, direct, packed, loop);
end
