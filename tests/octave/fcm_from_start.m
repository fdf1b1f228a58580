## [V, J, U0, seconds] = fcm_from_start (X, R, m, iterations, method)
##
## Runs the toolkit's own fcm (or, with method "gustafson_kessel", its
## gustafson_kessel with unit cluster volumes) on the samples X (one a row) from a start we
## choose, for `iterations` iterations (tolerance 0: fewer only when the
## centres stop moving exactly), so that another implementation can follow
## the same path:
##   - the toolkit draws its initial prototypes as min(X) + rand(c, p) .* range;
##     R (c x p, in [0, 1]) stands in for that draw, through a rand that
##     returns R while fcm runs;
##   - U0 is the partition the toolkit's first iteration computes from those
##     prototypes (its own membership routine, Euclidean in both methods):
##     started from U0, clustering that updates centres first computes the
##     toolkit's centres at every iteration.
## V holds the final centres (one a row), J the objective of every iteration
## it ran,
## seconds the time of the fcm call alone.
function [V, J, U0, seconds] = fcm_from_start (X, R, m, iterations, method = "fcm")
  global fcm_from_start_draw;
  fcm_from_start_draw = R;
  shadow = tempname ();
  mkdir (shadow);
  f = fopen (fullfile (shadow, "rand.m"), "w");
  fprintf (f, "function r = rand (varargin)\n  global fcm_from_start_draw;\n  r = fcm_from_start_draw;\nend\n");
  fclose (f);
  warning ("off", "Octave:shadowed-function");
  addpath (shadow);
  unwind_protect
    tic ();
    if (strcmp (method, "gustafson_kessel"))
      [V, ~, history] = gustafson_kessel (X, rows (R), ones (1, rows (R)), [m, iterations, 0, 0]);
    else
      [V, ~, history] = fcm (X, rows (R), [m, iterations, 0, 0]);
    endif
    seconds = toc ();
  unwind_protect_cleanup
    rmpath (shadow);
    confirm_recursive_rmdir (false, "local");
    rmdir (shadow, "s");
  end_unwind_protect
  ## fcm keeps its history in the first column of an iterations x iterations
  ## matrix, or as a row when the centres stopped moving before the last.
  if (isvector (history))
    J = history(:);
  else
    J = history(:, 1);
  endif

  V0 = R;
  for d = 1 : columns (X)
    V0(:, d) = (max (X(:, d)) - min (X(:, d))) * R(:, d) + min (X(:, d));
  endfor
  here = pwd ();
  cd (fullfile (fileparts (which ("fcm")), "private"));
  unwind_protect
    U0 = update_cluster_membership (V0, X, m, rows (R), rows (X), square_distance_matrix (X, V0));
  unwind_protect_cleanup
    cd (here);
  end_unwind_protect
endfunction
