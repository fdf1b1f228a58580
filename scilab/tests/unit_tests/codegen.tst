// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// fls_codegen: the C it writes, compiled with gcc, gives evalfls's bits on
// samples inside and outside the ranges, and its failures where evalfls
// fails; refused systems, options and files leave nothing behind.
if unix_g("command -v gcc") == [] then
    mprintf("gcc not found: the generated code is not compiled\n");
    return;
end

// Reads "ok x... y..." or "fail x..." lines and checks each against the
// entry: the outputs' bits (NaN for NaN: the text carries no sign or
// payload), or a nonzero return that leaves them untouched.
driver = [
    "#include <stdio.h>"
    "#include <stdlib.h>"
    "#include <string.h>"
    "int ENTRY(const double *inputs, double *outputs);"
    "int main(int argc, char **argv) {"
    "  FILE *f = argc == 2 ? fopen(argv[1], ""r"") : 0;"
    "  int nin, nout, n = 0, bad = 0;"
    "  char word[64];"
    "  if (!f || fscanf(f, ""%d %d"", &nin, &nout) != 2) return 2;"
    "  while (fscanf(f, ""%63s"", word) == 1) {"
    "    double x[16], y[16], expected[16];"
    "    int fails = strcmp(word, ""fail"") == 0, k;"
    "    for (k = 0; k < nin; ++k) { if (fscanf(f, ""%63s"", word) != 1) return 2; x[k] = strtod(word, 0); }"
    "    for (k = 0; k < nout; ++k) {"
    "      expected[k] = -12345.678;"
    "      if (!fails) { if (fscanf(f, ""%63s"", word) != 1) return 2; expected[k] = strtod(word, 0); }"
    "      y[k] = -12345.678;"
    "    }"
    "    if ((ENTRY(x, y) != 0) != fails) ++bad;"
    "    for (k = 0; k < nout; ++k)"
    "      if (memcmp(&y[k], &expected[k], sizeof(double)) != 0 && !(y[k] != y[k] && expected[k] != expected[k])) ++bad;"
    "    ++n;"
    "  }"
    "  printf(""%d samples, %d different\n"", n, bad);"
    "  return 0;"
    "}"];
mputl(driver, TMPDIR + "/codegen_driver.c");

// Generates `fls` with `options`, compiles it and runs it on `samples`
// (one per row) against evalfls, sample by sample.
function check_generated(fls, name, samples, resolution, options)
    c = TMPDIR + "/" + name + ".c";
    if resolution == [] then
        fls_codegen(fls, c, "function", name, options(:));
    else
        fls_codegen(fls, c, resolution, "function", name, options(:));
    end
    nout = size(fls.output);
    lines = msprintf("%d %d", size(samples, 2), nout);
    for i = 1:size(samples, 1)
        x = samples(i, :);
        try
            if resolution == [] then
                y = evalfls(x, fls);
            else
                y = evalfls(x, fls, resolution);
            end
            lines($ + 1) = "ok " + strcat(msprintf("%.17g\n", [x y]'), " ");
        catch
            lines($ + 1) = "fail " + strcat(msprintf("%.17g\n", x'), " ");
        end
    end
    mputl(lines, TMPDIR + "/" + name + ".samples");
    program = TMPDIR + "/" + name;
    [out, status] = unix_g("gcc -std=c99 -Wall -Wextra -pedantic -Werror -ffp-contract=off -O2 " + ..
                           "-I" + TMPDIR + " -DENTRY=" + name + " " + TMPDIR + "/codegen_driver.c " + c + ..
                           " -lm -o " + program + " 2>&1");
    assert_checkequal([name; out; string(status)], [name; string(0)]);
    assert_checkequal(unix_g(program + " " + TMPDIR + "/" + name + ".samples"), ..
                      msprintf("%d samples, 0 different", size(samples, 1)));
endfunction

tipper = fls_read(ovrin_example("tipper.json"));
grid = [-2:1.5:12]' * [1 1];
grid = [grid; grid(:, 1), grid($:-1:1, 2); %inf 5; 5 -%inf];
check_generated(tipper, "tipper_graded", grid, [], list());
check_generated(tipper, "tipper_tables", grid, 101, list("sets", "tables", "header", TMPDIR + "/tipper_tables.h"));
check_generated(fls_read(ovrin_example("sugeno.json")), "sugeno", grid, [], list());
// A sample that fires nothing: evalfls fails it, the code returns nonzero.
fan = fls_new("fan");
fan = fls_add_var(fan, "input", "temperature", [0 60]);
fan = fls_add_mf(fan, "input", 1, "cool", "trapmf", [-1 0 15 25]);
fan = fls_add_mf(fan, "input", 1, "hot", "trapmf", [15 25 40 41]);
fan = fls_add_var(fan, "output", "speed", [0 100]);
fan = fls_add_mf(fan, "output", 1, "slow", "trimf", [-50 0 50]);
fan = fls_add_mf(fan, "output", 1, "fast", "trimf", [50 100 150]);
fan = fls_add_rule(fan, [1 1 1 1; 2 2 1 1]);
check_generated(fan, "fan", [10; 60; 30; -5], 5, list("sets", "tables"));

// The header declares the entry; the source includes it by its name.
source = mgetl(TMPDIR + "/tipper_tables.c");
assert_checktrue(or(source == "#include ""tipper_tables.h"""));
assert_checktrue(or(mgetl(TMPDIR + "/tipper_tables.h") == "int tipper_tables(const double *inputs, double *outputs);"));

// Refusals: a system evalfls refuses, with evalfls's message; the options;
// a file that cannot be written. None of them touches the files.
kept = TMPDIR + "/kept.c";
mputl("previous", kept);
bad = tipper;
bad.rule(1, 1) = 9;
refused = list(..
    list(bad, kept), ..
    list(tipper, kept, 0), ..
    list(tipper, kept, [3 4]), ..
    list(tipper, kept, "colour", "red"), ..
    list(tipper, kept, "sets", "cached"), ..
    list(tipper, kept, "function", "2tip"), ..
    list(tipper, kept, "header"), ..
    list(tipper, kept, "header", kept), ..
    list(tipper, kept, "header", TMPDIR + "/no/such/folder/kept.h"), ..
    list(tipper, TMPDIR));
expected = [
    "Invalid index in rule."
    "The third parameter must be a vector with integers."
    "The third parameter must have the same size of the number of outputs."
    "fls_codegen: Wrong value for input argument #3: ""header"", ""function"" or ""sets"" expected."
    "fls_codegen: Wrong value for input argument #4: ""graded"" or ""tables"" expected."
    "fls_codegen: Wrong value for input argument #4: a C identifier expected, not ""2tip""."
    "fls_codegen: Wrong number of input arguments: the option ""header"" has no value."
    "fls_codegen: the header and the source must be different files, not both """ + kept + """."
    "fls_codegen: " + TMPDIR + "/no/such/folder/kept.h: cannot be written: No such file or directory."
    "fls_codegen: " + TMPDIR + ": cannot be written: is a folder."];
for k = 1:size(refused)
    args = refused(k);
    try
        fls_codegen(args(:));
        message = "no error";
    catch
        message = lasterror();
    end
    assert_checkequal(message, expected(k));
end
assert_checkequal(execstr("evalfls([1 2], bad)", "errcatch"), 999);
assert_checkequal(lasterror(), expected(1));
assert_checkequal(mgetl(kept), "previous");
assert_checkequal(listfiles(TMPDIR + "/.kept*"), []);
