#!/usr/bin/env python3
"""Computes the sample diagrams with koy in a scratch folder, then converts every plot file of
the eight runs with plotdxf and reads the drawings back with ezdxf (check_with_ezdxf.py).

    check_sample_runs.py KOY PLOTDXF EXAMPLES_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))


def main():
    koy, plotdxf, examples = (os.path.abspath(a) for a in sys.argv[1:4])
    with tempfile.TemporaryDirectory(prefix="koy-samples-") as work:
        for name in os.listdir(examples):
            shutil.copy(os.path.join(examples, name), work)
        run = subprocess.run([koy, "/B"], cwd=work, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            print(f"koy /B ended with status {run.returncode}: {run.stderr}")
            sys.exit(1)
        plots = sorted(os.path.join(work, n) for n in os.listdir(work)
                       if n.endswith(".plt") or n.endswith(".p1"))
        if len(plots) != 9:
            print(f"expected the plot files of the eight runs (nine files), found {len(plots)}")
            sys.exit(1)
        check = subprocess.run([sys.executable, os.path.join(here, "check_with_ezdxf.py"),
                                plotdxf] + plots)
        sys.exit(check.returncode)


if __name__ == "__main__":
    main()
