#!/usr/bin/env python3
"""Random systems and frames from the sample bank, run through koy in batch and plotdxf.

Each case is a restart file in the layout koy writes: a random diagram type (all six), frame
(down to 1 bar and 25 C, X(CO2) from exactly 0 to exactly 1, pressures above 10 kbar), fluid
routines and element list; the phase list follows the bank as the program builds it (bank
order, every phase whose elements are all chosen, the aqueous species when E is chosen, then one
record for the species of each activity axis). Every case runs in its own folder, koy /B under a
time limit, then plotdxf on the plot file. A case fails on a hang, a crash or a signal, a
sanitizer report, a status other than 0, 2 or 4, NaN or infinity in any output, a status 4 whose
message names no routine, or a plot file that plotdxf cannot convert.

    random_systems.py KOY PLOTDXF EXAMPLES_DIR [--count N] [--seed S] [--timeout SECONDS]
                      [--keep DIR] [--max-phases N]

Exit status 0 when every case ended well, 1 otherwise (the failing cases are listed).
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

XCO2_DIAGRAMS = (2, 3)
MAX_PHASES = 18
ACTIVITY_DIAGRAMS = (4, 5, 6)
SANITIZER = re.compile(r"AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:")
NOT_A_NUMBER = re.compile(r"(?<![A-Za-z])[-+]?(nan|inf)(?![A-Za-z])", re.IGNORECASE)


def read_bank(path):
    """(name, set of elements) of every phase of a bank file, in file order."""
    phases = []
    formula = re.compile(r"([A-Z]+)\((-?[0-9.]+)\)")
    with open(path, encoding="latin-1") as bank:
        in_data = False
        for line in bank:
            if line.startswith("*"):
                in_data = not line.upper().startswith("*END")
                continue
            if not in_data or line.startswith((" ", "!")) or not line.strip():
                continue
            name = line[:17].strip()
            elements = {m.group(1) for m in formula.finditer(line[17:60])}
            if name and elements:
                phases.append((name, elements))
    return phases


def read_models(path):
    """(name, first option, end-member names) of every model of a solution-model file."""
    models = []
    with open(path, encoding="latin-1") as f:
        lines = [line.rstrip("\r\n") for line in f]
    k = 0
    while k < len(lines):
        head = lines[k].split()
        if (len(head) >= 3 and head[0].isalpha() and head[1].isdigit()
                and k + 1 < len(lines) and lines[k + 1].startswith("(")):
            count = int(head[1])
            name = lines[k][15:].strip()
            members = [lines[k + 2 + j].split()[0] for j in range(count)]
            option = lines[k + 2 + count][:8].strip()
            models.append((name, option, members))
            k += 2 + count
        k += 1
    return models


def bank_elements(minerals):
    return sorted({e for _, els in minerals for e in els} - {"E"})


def frame(rng, code):
    """Limits XMIN, XMAX, YMIN, YMAX for a file code of the diagram type."""
    def temperatures():
        low = rng.choice([25.0, 25.0, 100.0, 300.0, rng.uniform(25.0, 700.0)])
        return low, min(1200.0, low + rng.choice([50.0, 300.0, 700.0, 1000.0]))

    def pressures():
        low = rng.choice([1.0, 1.0, 500.0, 2000.0, rng.uniform(1.0, 12000.0)])
        return low, low + rng.choice([500.0, 5000.0, 10000.0, 20000.0])

    def x_co2():
        return rng.choice([(0.0, 1.0), (0.0, 1.0), (0.001, 0.999), (0.0, 0.3), (0.7, 1.0)])

    def log_a():
        low = rng.choice([-8.0, -4.0, -2.0])
        return low, low + rng.choice([2.0, 4.0, 8.0])

    if code == 1:
        return temperatures() + pressures()
    if code in XCO2_DIAGRAMS:
        return x_co2() + (temperatures() if code == 2 else pressures())
    if code == 4:
        return log_a() + temperatures()
    if code == 5:
        return log_a() + pressures()
    return log_a() + log_a()


def make_case(rng, minerals, aqueous, models, max_phases=MAX_PHASES):
    code = rng.randint(1, 6)
    if rng.random() < 0.7:
        # the elements of a few bank minerals, so that the system has reactions to trace
        picked = rng.sample(minerals, rng.randint(2, 4))
        elements = sorted(set().union(*(els for _, els in picked)) - {"E"})
    else:
        elements = rng.sample(bank_elements(minerals), rng.randint(2, 5))
    if code in ACTIVITY_DIAGRAMS and rng.random() < 0.5:
        elements += ["E"]
    if code in ACTIVITY_DIAGRAMS or rng.random() < 0.5:
        elements += [e for e in ("O", "H") if e not in elements]
    chosen = set(elements) | ({"H", "O", "C"} if code in XCO2_DIAGRAMS else set())
    phases = [name for name, els in minerals if els <= chosen]
    if "E" in chosen:
        phases += [name for name, els in aqueous if els <= chosen]

    xmin, xmax, ymin, ymax = frame(rng, code)
    if code in XCO2_DIAGRAMS:
        # the program takes the fluid at the middle of the X(CO2) axis
        x_h2o = rng.choice([0.5, 0.0, 1.0])
        x_co2 = (xmin + xmax) * 0.5
        routine_h2o, routine_co2 = 1.0 - x_co2, x_co2
    else:
        x_h2o = rng.choice([1.0, 1.0, 0.0, 0.5, 0.8])
        x_co2 = 1.0 - x_h2o
        routine_h2o, routine_co2 = x_h2o, x_co2

    lines = [f"{code} DIAGRAM TYPE: 1=PT 2=TX 3=PX 4=TA 5=PA 6=AA"]
    fixed_is_pressure = code in (2, 4, 6)
    if code != 1:
        fixed = rng.choice([1.0, 1000.0, 2000.0, 15000.0]) if fixed_is_pressure else \
            rng.choice([25.0, 400.0, 650.0, 900.0])
        lines.append(f"{fixed:10.3f}")
    if code == 6:
        lines.append(f"{rng.choice([25.0, 250.0, 500.0]):10.3f}")
    if code in ACTIVITY_DIAGRAMS:
        coupling = rng.choice([0, 0, 1, 2])
        a, b = (rng.choice([0.05, 0.1]), 0.0) if coupling == 2 else (0.0, 0.0)
        lines.append(f"{coupling} {a:10.5f}{b:10.5f}     ICRITC, dPdT, dPdT^2")
    lines.append("".join(f"{v:10.3f}" for v in (xmin, xmax, ymin, ymax, 20.0, 20.0)) + f"{0:6d}")
    lines.append(f"{x_h2o:12.3f}{x_co2:12.3f}")
    if routine_h2o > 0.0009:
        lines.append(f"{rng.randint(1, 3)}          WATER ROUTINE")
    if routine_co2 > 0.0009:
        lines.append(f"{rng.randint(1, 3)}          CO2 ROUTINE")
    if routine_h2o > 0 and routine_co2 > 0:
        lines.append(f"{rng.randint(1, 3)}          MIXING ROUTINE")
    lines.append(f"{rng.choice('YYN')}          ONLY STABL REACT Y/N")
    lines.append(" ".join(elements))

    solids = [p for p in phases if p not in ("WATER", "CARBON DIOXIDE", "OXYGEN GAS",
                                             "HYDROGEN GAS", "SULFUR GAS")]
    if not solids:
        return None
    titles = {1: ("Temperature (C)", "Pressure (bars)"), 2: ("X (CO2)", "Temperature (C)"),
              3: ("X (CO2)", "Pressure (bars)"), 4: (None, "Temperature (C)"),
              5: (None, "Pressure (bars)"), 6: (None, None)}[code]
    x_species = rng.choice(phases) if code in ACTIVITY_DIAGRAMS else None
    y_species = rng.choice([p for p in phases if p != x_species]) if code == 6 else None
    if code == 6 and y_species is None:
        return None
    lines.append(titles[0] or x_species)
    lines.append(titles[1] or y_species)

    kept = set()
    # A large system is no fault, but its reactions are too many to enumerate in a test: beyond
    # a budget of phases, the others are removed.
    budget = set(rng.sample(phases, min(len(phases), max_phases)))
    for name in phases:
        selection = rng.choices([0, 1, 2, 3, 4], weights=[70, 20, 2, 4, 4])[0]
        if name not in budget:
            selection = 1
        if name == "WATER" and x_h2o > 0 and code in ACTIVITY_DIAGRAMS:
            selection = 3
        if selection != 1:
            kept.add(name)
        activity = rng.choice([1.0, 1.0, 1.0, 0.5, -0.30103])
        lines.append(f"{selection}{activity:12.5E}".replace("E", "D") + f"     {name}")
    for species in (x_species, y_species):
        if species:
            lines.append(f"0{0.0:12.5E}".replace("E", "D") + f"     {species}")
            kept.add(species)  # its own record puts it in the system, and in its models
    in_use = [(name, option) for name, option, members in models if kept & set(members)]
    if in_use:
        # the models are not used, so no rock composition is read
        lines.append(f"{'rock.cmp':<40}     FILE OF MINERAL COMPS    ")
        lines += [f"N {option:<8} {name:<20}" for name, option in in_use]
    lines.append(rng.choice(["Y                         USE ABBREVIATIONS   ",
                             "N                         USE FULL NAMES      "]))
    return "\n".join(lines) + "\n"


def outputs_of(work):
    for name in os.listdir(work):
        path = os.path.join(work, name)
        if os.path.isfile(path) and not name.endswith((".dat", ".res", ".FIG", ".sln", ".cmp",
                                                        ".lst")):
            yield path


PHASE_RECORD = re.compile(r"^([0-4])[ -][0-9]\.[0-9]{5}D[-+][0-9]{2}     ", re.MULTILINE)


def phases_in_system(text):
    """How many phase records of a case are in its system (any selection but 1)."""
    return sum(1 for m in PHASE_RECORD.finditer(text) if m.group(1) != "1")


def run_case(koy, plotdxf, examples, text, timeout, keep, outcomes, slowest):
    """A list of the faults of one case (empty when it ended well); counts its outcome."""
    faults = []
    with tempfile.TemporaryDirectory(prefix="koy-random-") as work:
        for name in ("minerals.dat", "aqueous.dat", "solid.sln", "KELMCON.FIG"):
            shutil.copy(os.path.join(examples, name), work)
        with open(os.path.join(work, "case.res"), "w", newline="\r\n") as f:
            f.write(text)
        with open(os.path.join(work, "batch.dat"), "w", newline="\r\n") as f:
            f.write(",case.res,,,\n")
        inputs = {n: open(os.path.join(work, n), "rb").read() for n in os.listdir(work)}
        started = time.monotonic()
        try:
            run = subprocess.run([koy, "/B"], cwd=work, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                 timeout=timeout)
        except subprocess.TimeoutExpired:
            faults.append(f"koy did not end within {timeout} s")
            run = None
        elapsed = time.monotonic() - started
        if elapsed > slowest[0]:
            slowest[:] = [elapsed, phases_in_system(text)]
        if run is not None:
            err = run.stderr.decode("latin-1")
            log_path = os.path.join(work, "batch.log")
            log = open(log_path, encoding="latin-1").read() if os.path.exists(log_path) else ""
            plotted = os.path.exists(os.path.join(work, "case.plt"))
            key = f"status {run.returncode}" + (", plot file" if plotted else "")
            outcomes[key] = outcomes.get(key, 0) + 1
            if run.returncode not in (0, 2, 4):
                faults.append(f"koy status {run.returncode}")
            if SANITIZER.search(err):
                faults.append("sanitizer report: " + err[:2000])
            if run.returncode == 4 and "Routine chain" not in err + log:
                faults.append("status 4 without the routine: " + (err + log)[:500])
            if run.returncode in (2, 4) and not (err + log).strip():
                faults.append(f"status {run.returncode} without a message")
            for path in outputs_of(work):
                content = open(path, encoding="latin-1").read()
                if NOT_A_NUMBER.search(content):
                    faults.append(f"NaN or infinity in {os.path.basename(path)}")
            plot = os.path.join(work, "case.plt")
            if run.returncode == 0 and os.path.exists(plot) and os.path.getsize(plot) > 0:
                try:
                    conv = subprocess.run([plotdxf, "/1"], cwd=work,
                                          input=b"case.plt\n\n\n0\n1\n",
                                          capture_output=True, timeout=timeout)
                    if conv.returncode != 0:
                        faults.append(f"plotdxf status {conv.returncode}: "
                                      + conv.stderr.decode("latin-1")[:500])
                    if SANITIZER.search(conv.stderr.decode("latin-1")):
                        faults.append("sanitizer report in plotdxf")
                except subprocess.TimeoutExpired:
                    faults.append("plotdxf did not end")
            for name, data in inputs.items():
                if open(os.path.join(work, name), "rb").read() != data:
                    faults.append(f"input {name} changed")
        if faults and keep:
            dest = os.path.join(keep, os.path.basename(work))
            shutil.copytree(work, dest)
            faults.append(f"kept in {dest}")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("koy")
    parser.add_argument("plotdxf")
    parser.add_argument("examples")
    parser.add_argument("--count", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=120.0)
    parser.add_argument("--keep")
    parser.add_argument("--max-phases", type=int, default=MAX_PHASES)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    minerals = read_bank(os.path.join(args.examples, "minerals.dat"))
    aqueous = read_bank(os.path.join(args.examples, "aqueous.dat"))
    models = read_models(os.path.join(args.examples, "solid.sln"))
    failed = 0
    outcomes = {}
    slowest = [0.0, 0]
    made = 0
    while made < args.count:
        text = make_case(rng, minerals, aqueous, models, args.max_phases)
        if text is None:
            continue
        made += 1
        faults = run_case(os.path.abspath(args.koy), os.path.abspath(args.plotdxf),
                          os.path.abspath(args.examples), text, args.timeout, args.keep, outcomes,
                          slowest)
        if faults:
            failed += 1
            print(f"case {made}:\n{text}" + "\n".join("  " + f for f in faults), flush=True)
    for key in sorted(outcomes):
        print(f"  {key}: {outcomes[key]}")
    print(f"  slowest koy run: {slowest[0]:.1f} s, {slowest[1]} phases in the system")
    print(f"{made} cases, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
