// The toolbox's own tests (tests/unit_tests/*.tst of the toolbox folder),
// run by Scilab's test_run as a Scilab user runs them.
toolbox = fileparts(getenv("OVRIN_SCILAB_LOADER"), "path");
if ~test_run(toolbox, [], ["no_check_error_output", "show_error"]) then
    exit(1);
end
