#!/usr/bin/env python3
"""Outputs that cannot be written, in a koy batch run of three sample lines: a folder in place of
the second line's plot file, and the second line's listing on a full device. Each must end with
a message and a fault status, leave the first line's results whole and every input unchanged.

    output_faults.py KOY EXAMPLES_DIR
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

INPUTS = ("minerals.dat", "aqueous.dat", "solid.sln", "KELMCON.FIG", "polymorphs.res",
          "kash.res", "silica-t.res")
FIRST_LINE_RESULTS = ("polymorphs.plt", "polymorphs.sum", "polymorphs.lrs")


def digest(path):
    with open(path, "rb") as f:
        return hashlib.md5(f.read()).hexdigest()


def batch_folder(examples, work):
    for name in INPUTS:
        shutil.copy(os.path.join(examples, name), work)
    with open(os.path.join(work, "batch.dat"), "w", newline="\r\n") as f:
        f.write(",polymorphs.res,,,\n,kash.res,,,\n,silica-t.res,,,\n")


def main():
    koy, examples = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failures = []
    with tempfile.TemporaryDirectory(prefix="koy-clean-") as clean:
        batch_folder(examples, clean)
        subprocess.run([koy, "/B"], cwd=clean, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        expected = {n: digest(os.path.join(clean, n)) for n in FIRST_LINE_RESULTS}

        cases = [("a folder in place of the plot file", "kash.plt", None)]
        if os.path.exists("/dev/full"):
            cases.append(("the listing on a full device", "kash.sum", "/dev/full"))
        for label, victim, device in cases:
            with tempfile.TemporaryDirectory(prefix="koy-fault-") as work:
                batch_folder(examples, work)
                inputs = {n: digest(os.path.join(work, n)) for n in INPUTS + ("batch.dat",)}
                target = os.path.join(work, victim)
                if device:
                    os.symlink(device, target)
                else:
                    os.mkdir(target)
                run = subprocess.run([koy, "/B"], cwd=work, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     text=True, timeout=600)
                log_path = os.path.join(work, "batch.log")
                log = open(log_path, encoding="latin-1").read() if os.path.exists(log_path) else ""
                if run.returncode not in (2, 4):
                    failures.append(f"{label}: status {run.returncode}")
                if victim not in run.stderr + log:
                    failures.append(f"{label}: no message names {victim}: {run.stderr}{log}")
                for name, value in expected.items():
                    if digest(os.path.join(work, name)) != value:
                        failures.append(f"{label}: {name} of the first line differs")
                for name, value in inputs.items():
                    if digest(os.path.join(work, name)) != value:
                        failures.append(f"{label}: input {name} changed")
                if not os.path.exists(os.path.join(work, "silica-t.plt")):
                    failures.append(f"{label}: the line after the fault was not run")
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
