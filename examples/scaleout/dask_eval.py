#!/usr/bin/env python3
"""Evaluates a fuzzy system on many sample files with Dask distributed.

    dask_eval.py SYSTEM PART... [-o OUTPUT] [--workers N | --scheduler ADDRESS]
                 [--ovrin PATH] [-- EVAL OPTIONS...]

Every PART is one task: `ovrin eval SYSTEM PART [EVAL OPTIONS] -o PART.rows`,
run on a worker. The rows of the parts are then written to OUTPUT (standard
output by default) in the order the parts were given, so the result is
that of one `ovrin eval` on the parts joined end to end. With --header only
the first part's output keeps its line of names.

Without --scheduler a LocalCluster of N worker processes (default 2) runs
on this machine. With --scheduler the tasks go to an existing cluster: its
workers must find the ovrin command, SYSTEM and the parts at the same paths
(a shared folder), and be able to write beside the parts.

A part that fails stops the run after the rows before the failing line are
written: its message (naming the part and the line) goes to standard error
and the exit status is 1.
"""

import os
import shutil
import subprocess
import sys
import tempfile


def evaluate_part(ovrin, system, part, rows_path, options):
    """Runs ovrin eval on one part; returns the file holding its rows."""
    done = subprocess.run([ovrin, "eval", system, part, *options, "-o", rows_path],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise RuntimeError(done.stderr.strip() or f"ovrin eval {part}: exit status {done.returncode}")
    return rows_path


def copy_rows(rows_path, out):
    if os.path.exists(rows_path):
        with open(rows_path, "rb") as rows:
            shutil.copyfileobj(rows, out)
        os.remove(rows_path)


def parse_arguments(argv):
    usage = __doc__.split("\n\n")[1]
    if "--" in argv:
        at = argv.index("--")
        argv, eval_options = argv[:at], argv[at + 1:]
    else:
        eval_options = []
    settings = {"output": "-", "workers": 2, "scheduler": None, "ovrin": "ovrin"}
    positional = []
    flags = {"-o": "output", "--output": "output", "--workers": "workers",
             "--scheduler": "scheduler", "--ovrin": "ovrin"}
    k = 0
    while k < len(argv):
        a = argv[k]
        if a in ("-h", "--help"):
            print(__doc__.strip())
            sys.exit(0)
        if a in flags:
            if k + 1 >= len(argv):
                sys.exit(f"dask_eval: option {a} needs a value\nusage:{usage}")
            settings[flags[a]] = argv[k + 1]
            k += 2
            continue
        if a.startswith("-") and a != "-":
            sys.exit(f"dask_eval: unknown option {a}\nusage:{usage}")
        positional.append(a)
        k += 1
    if len(positional) < 2:
        sys.exit(f"dask_eval: give a system file and at least one part\nusage:{usage}")
    try:
        settings["workers"] = int(settings["workers"])
        if settings["workers"] < 1:
            raise ValueError
    except ValueError:
        sys.exit(f"dask_eval: --workers takes a whole number from 1, not {settings['workers']!r}")
    return positional[0], positional[1:], eval_options, settings


def main(argv):
    system, parts, eval_options, settings = parse_arguments(argv)
    # Imported here so that --help works without Dask.
    from dask.distributed import Client, LocalCluster

    ovrin = settings["ovrin"]
    if os.sep in ovrin:
        ovrin = os.path.abspath(ovrin)
    system = os.path.abspath(system)
    parts = [os.path.abspath(p) for p in parts]
    later_options = [o for o in eval_options if o != "--header"]

    scratch = tempfile.mkdtemp(prefix="ovrin-dask-")
    rows_paths = [p + f".{os.getpid()}.rows" for p in parts]
    cluster = None
    try:
        if settings["scheduler"]:
            client = Client(settings["scheduler"])
        else:
            cluster = LocalCluster(n_workers=settings["workers"], threads_per_worker=1,
                                   processes=True, host="127.0.0.1", dashboard_address=None,
                                   local_directory=scratch)
            client = Client(cluster)
        with client:
            futures = client.map(evaluate_part, [ovrin] * len(parts), [system] * len(parts),
                                 parts, rows_paths,
                                 [eval_options] + [later_options] * (len(parts) - 1),
                                 pure=False)
            out = sys.stdout.buffer if settings["output"] == "-" else open(settings["output"], "wb")
            try:
                for future, rows_path in zip(futures, rows_paths):
                    try:
                        future.result()
                    except RuntimeError as failure:
                        # As with one ovrin eval: the rows before the
                        # failing line are written, then the message.
                        client.cancel(futures)
                        copy_rows(rows_path, out)
                        print(failure, file=sys.stderr)
                        return 1
                    copy_rows(rows_path, out)
            finally:
                if out is not sys.stdout.buffer:
                    out.close()
                else:
                    out.flush()
    finally:
        if cluster is not None:
            cluster.close()
        shutil.rmtree(scratch, ignore_errors=True)
        # Rows of parts not copied (after a failure) are not left behind.
        for rows_path in rows_paths:
            if os.path.exists(rows_path):
                os.remove(rows_path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
