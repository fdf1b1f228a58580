// The toolbox's demos, as demo_gui lists them under "ovrin fuzzy logic".
subdemolist = ["The tipper, step by step", "tipper.dem.sce"; ..
               "A Takagi-Sugeno approximator", "sugeno_approximator.dem.sce"; ..
               "A system from data (fls_genfis, fls_anfis)", "system_from_data.dem.sce"; ..
               "A fuzzy controller in a loop (Xcos)", "fuzzy_controller.dem.sce"];
subdemolist(:, 2) = get_absolute_file_path("ovrin.dem.gateway.sce") + subdemolist(:, 2);
