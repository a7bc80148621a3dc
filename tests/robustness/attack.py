#!/usr/bin/env python3
"""The promise of the three programs, attacked: whatever is in a file, typed or done to the
process, each program ends with a clear message and the right status, writes no NaN, keeps every
result already finished and changes no input.

Every case runs in a scratch folder of its own, made from the examples, under a time limit. The
kinds of attack:

  pipe        standard output closed at many points: a pipe whose reader goes away at a prompt or
              after some bytes, a closed descriptor, a full device
  link        every output a symbolic or hard link to every input of its run; outputs named like
              an input through KELMCON.FIG, a composition list or another letter case
  dotted      restart files, compositions and paths in folders whose names hold a dot
  samebase    two rocks of one composition list with the same base
  repeat      a result file of quorvex named again on a later, non-adjacent batch line
  blankentry  blank entries in a composition list, for koy and then quorvex
  blankline   blank lines in batch.dat: koy's plot files are the ones quorvex averages
  signal      SIGINT, SIGTERM and SIGHUP at every prompt of quorvex, plotdxf and koy /S /B
  fifo        a FIFO as every output
  nan         values that make NaN or infinity, and non-numbers typed at prompts
  message     the status-2 messages of quorvex and the reasons of batch.log
  badfile     restart, composition, configuration and bank files cut short
  tty         koy under a pseudo-terminal that answers its device-attributes query

Checked for every run: not killed by a signal, no hang, the status in the case's set, a message
on standard error for 2 and 4 (and the routine named for 4), no sanitizer report, no input
changed, no output empty or cut in the middle of a record, no NaN or infinity in a file, and no
reason in batch.log that ends with a line 0 or an empty file name. Each kind adds its own checks.

    attack.py --examples DIR BUILD_DIR [BUILD_DIR ...] [--kinds K,K] [--jobs N]
              [--timeout SECONDS] [--keep DIR] [--quick]

BUILD_DIR holds apps/koy, apps/quorvex and apps/plotdxf. Prints the tally by kind for each build
and every failure; exit status 0 only when nothing is found.
"""
import argparse
import concurrent.futures
import fcntl
import hashlib
import os
import pty
import re
import select
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import termios
import threading
import time

SANITIZER = re.compile(r"AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:")
NOT_A_NUMBER = re.compile(rb"(?<![A-Za-z])[-+]?(nan|inf)(?![A-Za-z])", re.IGNORECASE)
ROUTINE = "Routine chain"
EXAMPLE_INPUTS = ("KELMCON.FIG", "minerals.dat", "aqueous.dat", "solid.sln", "rocks.lst",
                  "gm1.cmp", "gm2.cmp", "polymorphs.res", "kash.res", "schist.res",
                  "silica-t.res")
GLOBAL_INPUTS = ("batch.dat", "KELMCON.FIG", "minerals.dat", "aqueous.dat", "solid.sln")
STOP_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)
PLOTDXF_ANSWERS = ("kash.plt", "1", "1", "0", "1")
PLOTDXF_PROMPTS = ("Name of input file? (plot.dat)", "Plot alternate pts starting with 1 or 2nd",
                   "Input x-axis mult factor", "Slides (1) or Square Plot (0)",
                   "Yaxis shift factor (0-5)?")
QUORVEX_GIVEN_PROMPTS = ("Input X-axis value to calculate average Y-axis variable",
                         "Input Y-axis value to calculate average X-axis variable")
POLYMORPHS = ",polymorphs.res,,,"
KASH = ",kash.res,,,"
SCHIST = ",schist.res,,,rocks.lst"


# ---- one run of a program ----

class Step:
    """One run of a program in the case folder (or a subfolder of it).

    answers: the lines typed at the prompts in turn (a blank line once they are used up);
    events: prompt number (from 1) -> ("signal", SIG) or ("close",), done at that prompt;
    stdout: "file", "closed" (no descriptor), "full" (/dev/full) or ("cut", N) (a pipe whose
    reader goes away after N bytes); statuses: the statuses allowed; keep: names that this
    run may change although they exist before it.
    """

    def __init__(self, program, args=(), answers=(), events=None, stdout="file",
                 statuses=(0,), folder=".", keep=(), message_for=(2, 4)):
        self.program = program
        self.args = list(args)
        self.answers = list(answers)
        self.events = dict(events or {})
        self.stdout = stdout
        self.statuses = set(statuses)
        self.folder = folder
        self.keep = set(keep)
        self.message_for = set(message_for)


class Result:
    def __init__(self):
        self.status = None     # exit status, or None when killed or timed out
        self.signal = None
        self.hang = False
        self.out = b""
        self.err = ""
        self.prompts = 0
        self.tty_pending = 0


def waiting_call(pid):
    """The system call the process sleeps in, with its arguments (x86-64 numbers); [] when it
    runs or is gone."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            return f.read().split()
    except OSError:
        return []


def blocked_reading_stdin(pid):
    """Whether the process sleeps in read(0, ...): it waits at a prompt."""
    fields = waiting_call(pid)
    return len(fields) >= 2 and fields[0] == "0" and fields[1] in ("0x0", "0")


def blocked_waiting_for_keys(pid):
    """Whether the process sleeps in read, poll or select."""
    fields = waiting_call(pid)
    return bool(fields) and fields[0] in ("0", "7", "23", "270", "271")


def voluntary_switches(pid):
    """How often the process has gone to sleep of its own accord: it grows with every new wait
    at a prompt, but not while a process woken from one has yet to run."""
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return -1


def pipe_bytes(fd):
    try:
        return int.from_bytes(fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"), "little")
    except OSError:
        return 0


def kill_group(proc):
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except OSError:
        pass


# Processes are started one at a time, and a pipe's read end is closed only between two starts:
# a child between its fork and its exec still holds every descriptor of this process, so a
# closed read end could otherwise still have a reader for a moment, and writes to it succeed.
SPAWN_LOCK = threading.Lock()


def spawn(*args, **kwargs):
    with SPAWN_LOCK:
        return subprocess.Popen(*args, **kwargs)


def close_reader(stream):
    with SPAWN_LOCK:
        if not stream.closed:
            stream.close()


def run_step(exe, step, cwd, timeout):
    """Runs one step, answering its prompts, and returns what it did."""
    result = Result()
    argv = [exe] + step.args
    stdout_target = None
    reader = None
    if step.stdout == "closed":
        argv = ["sh", "-c", 'exec "$0" "$@" >&-'] + argv
    elif step.stdout == "full":
        stdout_target = open("/dev/full", "wb")
    err_path = os.path.join(cwd, ".stderr")
    out_path = os.path.join(cwd, ".stdout")
    piped = isinstance(step.stdout, tuple) or any(e[0] == "close" for e in step.events.values())
    if step.stdout == ("cut", 0):
        # A pipe without a reader from the start: nothing the program writes can get through.
        read_end, stdout_target = os.pipe()
        os.close(read_end)
        piped = False
    with open(err_path, "wb") as err_file:
        out_file = None
        if stdout_target is None and step.stdout != "closed" and not piped:
            out_file = open(out_path, "wb")
            stdout_target = out_file
        proc = spawn(argv, cwd=cwd, stdin=subprocess.PIPE,
                     stdout=subprocess.PIPE if piped else stdout_target,
                     stderr=err_file, start_new_session=True)
        if step.stdout == ("cut", 0):
            os.close(stdout_target)
        captured = bytearray()
        stop_reading = threading.Event()
        if piped:
            cut = isinstance(step.stdout, tuple) and step.stdout[0] == "cut"
            limit = step.stdout[1] if cut else None

            def read_out():
                fd = proc.stdout.fileno()
                while not stop_reading.is_set():
                    if limit is not None and len(captured) >= limit:
                        break
                    ready, _, _ = select.select([fd], [], [], 0.05)
                    if not ready:
                        continue
                    want = 4096 if limit is None else max(1, min(4096, limit - len(captured)))
                    chunk = os.read(fd, want)
                    if not chunk:
                        return
                    captured.extend(chunk)
                if not stop_reading.is_set() or limit is not None:
                    close_reader(proc.stdout)

            reader = threading.Thread(target=read_out, daemon=True)
            reader.start()
        answers = list(step.answers)
        deadline = time.monotonic() + timeout
        stdin_fd = proc.stdin.fileno()
        stdin_open = True
        counted_at = None  # the process's sleeps when its last prompt was counted
        while proc.poll() is None:
            if time.monotonic() > deadline:
                result.hang = True
                kill_group(proc)
                proc.wait()
                break
            # A prompt is a new wait in read(0) with nothing left to read: on a busy machine a
            # process that has taken its answer may still show the old read until it runs.
            sleeps = voluntary_switches(proc.pid)
            if (stdin_open and sleeps != counted_at and blocked_reading_stdin(proc.pid)
                    and pipe_bytes(stdin_fd) == 0):
                counted_at = sleeps
                result.prompts += 1
                event = step.events.get(result.prompts)
                if event and event[0] == "signal":
                    os.kill(proc.pid, event[1])
                    time.sleep(0.05)
                    continue
                if event and event[0] == "close":
                    stop_reading.set()
                    if reader:
                        reader.join()
                    close_reader(proc.stdout)
                line = answers.pop(0) if answers else ""
                try:
                    os.write(stdin_fd, (line + "\n").encode("latin-1"))
                except OSError:
                    stdin_open = False
                # wait until the line is taken
                taken = time.monotonic() + timeout
                while proc.poll() is None and pipe_bytes(stdin_fd) > 0 and time.monotonic() < taken:
                    time.sleep(0.002)
            time.sleep(0.003)
        stop_reading.set()
        if reader:
            reader.join(timeout=5)
        try:
            proc.stdin.close()
        except OSError:
            pass
        if out_file:
            out_file.close()
        elif step.stdout == "full":
            stdout_target.close()
    code = proc.returncode
    if not result.hang:
        if code is not None and code < 0:
            result.signal = -code
        else:
            result.status = code
    result.out = bytes(captured) if piped else (
        open(out_path, "rb").read() if os.path.exists(out_path) else b"")
    result.err = open(err_path, encoding="latin-1").read()
    for p in (err_path, out_path):
        if os.path.exists(p):
            os.remove(p)
    return result


def run_on_pty(exe, args, cwd, timeout, answer_delay, keys_after=1.0):
    """koy on a pseudo-terminal that answers the device-attributes query as a terminal does,
    and types ^Q when the program waits for keys. Returns the result with the number of bytes
    left unread on the terminal after the program ended."""
    result = Result()
    master, slave = pty.openpty()
    env = dict(os.environ, TERM="xterm")
    proc = spawn([exe] + list(args), cwd=cwd, stdin=slave, stdout=slave, stderr=slave,
                 start_new_session=True, env=env)
    deadline = time.monotonic() + timeout
    seen = bytearray()
    answered = 0
    last_output = time.monotonic()
    typed_quit = False
    while True:
        if time.monotonic() > deadline:
            result.hang = True
            kill_group(proc)
            proc.wait()
            break
        ready, _, _ = select.select([master], [], [], 0.02)
        if ready:
            try:
                chunk = os.read(master, 4096)
            except OSError:
                chunk = b""
            seen.extend(chunk)
            last_output = time.monotonic()
        while seen.count(b"\x1b[c") > answered:
            answered += 1
            time.sleep(answer_delay)
            os.write(master, b"\x1b[?1;2c")
        if proc.poll() is not None and not ready:
            break
        if (not typed_quit and proc.poll() is None and time.monotonic() - last_output > keys_after
                and blocked_waiting_for_keys(proc.pid)):
            os.write(master, b"\x11")
            typed_quit = True
    code = proc.returncode
    if not result.hang:
        if code < 0:
            result.signal = -code
        else:
            result.status = code
    # What the terminal would hand to the shell that gets it back: the bytes waiting in its
    # input, counted once the line discipline no longer holds them back for a whole line.
    time.sleep(0.05 + answer_delay)
    mode = termios.tcgetattr(slave)
    mode[3] &= ~(termios.ICANON | termios.ECHO)
    mode[6][termios.VMIN] = 0
    mode[6][termios.VTIME] = 0
    termios.tcsetattr(slave, termios.TCSANOW, mode)
    result.tty_pending = pipe_bytes(slave)
    result.out = bytes(seen)
    os.close(master)
    os.close(slave)
    return result


# ---- files of a case folder ----

def digest(path):
    h = hashlib.md5()
    with open(path, "rb") as f:
        h.update(f.read())
    return h.hexdigest()


def folder_state(root):
    """name -> digest of every regular file (through links), relative to root."""
    state = {}
    for dirpath, dirnames, filenames in os.walk(root):
        for name in filenames:
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            try:
                mode = os.stat(path).st_mode
            except OSError:
                continue
            if stat.S_ISREG(mode):
                state[rel] = digest(path)
    return state


def lower_names(names):
    return {n.lower() for n in names}


def find_case_insensitive(root, rel):
    """The file of the folder whose path equals rel ignoring letter case, or None."""
    want = rel.replace("\\", "/").lower()
    for dirpath, _, filenames in os.walk(root):
        for name in filenames:
            r = os.path.relpath(os.path.join(dirpath, name), root).lower()
            if r == want:
                return os.path.join(dirpath, name)
    return None


def read_text(root, rel):
    path = find_case_insensitive(root, rel)
    if not path or not os.path.isfile(path):
        return ""
    with open(path, encoding="latin-1") as f:
        return f.read()


def batch_log_written(root):
    """The plot files that koy's batch.log says were written, in order."""
    return [m.group(1).strip() for m in
            re.finditer(r"Plot output written to (.*)", read_text(root, "batch.log"))]


def averaged_plot_names(root, result_file="flog.dat"):
    """The plot-file names that quorvex wrote ahead of its results."""
    names = []
    for line in read_text(root, result_file).splitlines():
        s = line.strip()
        if re.fullmatch(r"\S*\.[pP]\d+", s):
            names.append(s)
    return names


# ---- the checks every run gets ----

def common_faults(step, result, before, after, root):
    faults = []
    if result.hang:
        return ["no end within the time limit (a hang)"]
    if result.signal is not None:
        return [f"killed by signal {signal.Signals(result.signal).name}"]
    if SANITIZER.search(result.err):
        faults.append("sanitizer report: " + SANITIZER.search(result.err).group(0))
    if result.status not in step.statuses:
        faults.append(f"status {result.status}, expected one of {sorted(step.statuses)}")
    message = SANITIZER.split(result.err)[0].strip()
    if result.status in step.message_for and not message:
        faults.append(f"status {result.status} with nothing on standard error")
    if result.status == 4 and ROUTINE not in result.err:
        faults.append("status 4 whose message names no routine: " + one_line(result.err))
    prefix = "" if step.folder == "." else os.path.normpath(step.folder) + os.sep
    for name, value in before.items():
        if not name.startswith(prefix) or name in step.keep:
            continue
        now = after.get(name)
        if now != value:
            faults.append(f"input {name} " + ("changed" if now else "gone"))
    for name, value in after.items():
        if before.get(name) == value:
            continue
        path = os.path.join(root, name)
        with open(path, "rb") as f:
            data = f.read()
        if not data:
            faults.append(f"output {name} left empty")
        elif not data.endswith(b"\n"):
            faults.append(f"output {name} cut in the middle of a record")
        if NOT_A_NUMBER.search(data):
            faults.append(f"output {name} holds " + NOT_A_NUMBER.search(data).group(0).decode())
    log = read_text(os.path.join(root, step.folder), "batch.log")
    for bad in re.findall(r"[^\n]*(?:at line 0\b|\bin  at line)[^\n]*", log):
        faults.append("batch.log: " + bad.strip())
    return faults


def one_line(text):
    return " | ".join(line.strip() for line in text.strip().splitlines()[:4])


# ---- the case ----

class Case:
    def __init__(self, kind, name, files=EXAMPLE_INPUTS, write=None, steps=(), check=None,
                 prepare=None):
        self.kind = kind
        self.name = name
        self.files = files        # example files copied into the folder
        self.write = write or {}  # name -> text (CR LF line ends) written into the folder
        self.prepare = prepare    # callable(folder) for links, FIFOs and the like
        self.steps = list(steps)
        self.check = check        # callable(folder, results) -> faults


def write_text(path, text):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", newline="\r\n", encoding="latin-1") as f:
        f.write(text)


def lines(*items):
    return "".join(item + "\n" for item in items)


# ---- pipe ----

def quorvex_batch_case(kind, name, steps, check=None, batch=lines(SCHIST), write=None,
                       prepare=None):
    """A case that runs koy /B to make the plot files, then the given quorvex steps."""
    files = dict(write or {})
    files.setdefault("batch.dat", batch)
    return Case(kind, name, write=files, prepare=prepare,
                steps=[Step("koy", ["/B"], statuses=(0, 2))] + steps, check=check)


def pipe_cases(prompts):
    cases = []
    full_batch = lines(SCHIST, POLYMORPHS, KASH, ",marble-tx.res,,,", ",silica-t.res,,,")
    files = EXAMPLE_INPUTS + ("marble-tx.res",)
    for mode in ("closed", "full", ("cut", 0), ("cut", 1), ("cut", 60), ("cut", 200),
                 ("cut", 400)):
        allowed = (1, 4) if mode in ("closed", "full", ("cut", 0)) else (0, 1, 4)
        cases.append(Case("pipe", f"koy /B, standard output {mode}", files=files,
                          write={"batch.dat": full_batch},
                          steps=[Step("koy", ["/B"], stdout=mode, statuses=allowed)]))
    scenarios = {
        "quorvex /B": (["/B"], [""] * 6, prompts.get("quorvex /B", 3)),
        "quorvex": ([], ["", "gm1.p1", "gm1.cmp", "", ""], prompts.get("quorvex", 5)),
    }
    for label, (args, answers, count) in scenarios.items():
        for mode in ("closed", "full", ("cut", 0), ("cut", 100)):
            allowed = (0, 1, 4) if mode == ("cut", 100) else (1, 4)
            cases.append(quorvex_batch_case(
                "pipe", f"{label}, standard output {mode}",
                [Step("quorvex", args, answers=answers, stdout=mode, statuses=allowed)]))
        for k in range(1, count + 1):
            cases.append(quorvex_batch_case(
                "pipe", f"{label}, standard output closed at prompt {k}",
                [Step("quorvex", args, answers=answers, events={k: ("close",)},
                      stdout=("prompt",), statuses=(1, 4))]))
    for mode in ("closed", "full", ("cut", 0), ("cut", 300)):
        allowed = (0, 1, 4) if mode == ("cut", 300) else (1, 4)
        cases.append(plotdxf_case("pipe", f"plotdxf, standard output {mode}",
                                  Step("plotdxf", answers=PLOTDXF_ANSWERS, stdout=mode,
                                       statuses=allowed)))
    for k in range(1, len(PLOTDXF_ANSWERS) + 1):
        cases.append(plotdxf_case("pipe", f"plotdxf, standard output closed at prompt {k}",
                                  Step("plotdxf", answers=PLOTDXF_ANSWERS,
                                       events={k: ("close",)}, stdout=("prompt",),
                                       statuses=(1, 4))))
    for k in range(1, min(prompts.get("koy /S /B", 2), 6) + 1):
        cases.append(Case("pipe", f"koy /S /B, standard output closed at prompt {k}",
                          write={"batch.dat": lines(POLYMORPHS, KASH)},
                          steps=[Step("koy", ["/S", "/B"], events={k: ("close",)},
                                      stdout=("prompt",), statuses=(1, 4))]))
    return cases


def plotdxf_case(kind, name, step, plot_text=None, plot_name="kash.plt", check=None,
                 prepare=None):
    """A case with the plot file of the kash example (from koy) or a given one."""
    steps = [step]
    write = {}
    if plot_text is None:
        write["batch.dat"] = lines(KASH)
        steps = [Step("koy", ["/B"])] + steps
    else:
        write[plot_name] = plot_text
    return Case(kind, name, write=write, steps=steps, check=check, prepare=prepare)


# ---- link ----

def make_link(kind, output, target):
    def prepare(folder):
        out = os.path.join(folder, output)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        if kind == "symbolic":
            os.symlink(target, out)
        else:
            os.link(os.path.join(folder, target), out)
    return prepare


def link_cases():
    cases = []
    koy_runs = {
        "polymorphs": (lines(POLYMORPHS), ["polymorphs.sum", "polymorphs.plt", "polymorphs.lrs",
                                           "batch.log"], ["polymorphs.res"]),
        "schist": (lines(SCHIST), ["schist.sum", "schist.plt", "schist.lrs", "gm1.p1", "gm2.p1",
                                   "batch.log"], ["schist.res", "rocks.lst", "gm1.cmp",
                                                  "gm2.cmp"]),
        # Without a list the rock file is named only by the replayed answers.
        "schist, no list": (lines(",schist.res,,,"), ["schist.sum", "schist.plt", "schist.lrs",
                                                      "batch.log"], ["schist.res", "gm1.cmp"]),
    }
    for run, (batch, outputs, own_inputs) in koy_runs.items():
        for output in outputs:
            for target in GLOBAL_INPUTS + tuple(own_inputs):
                for how in ("symbolic", "hard"):
                    cases.append(Case(
                        "link", f"koy /B ({run}): {output} a {how} link to {target}",
                        write={"batch.dat": batch}, prepare=make_link(how, output, target),
                        steps=[Step("koy", ["/B"], statuses=(0, 2, 4), keep=(output,))]))
    # The listing and the plot file of the configuration's default names (restart field
    # "restart.res"), named like an input, in its own letter case and in others.
    config = open_example_config()
    for line_no, unit in ((4, "plot file"), (7, "listing")):
        for target in ("minerals.dat", "aqueous.dat", "solid.sln", "KELMCON.FIG", "batch.dat",
                       "restart.res"):
            for spelled in sorted({target, target.upper(), target.lower()}):
                text = list(config)
                text[line_no] = spelled
                cases.append(Case(
                    "link", f"koy /B: the {unit} of KELMCON.FIG named {spelled}",
                    write={"batch.dat": lines(",restart.res,,,"), "KELMCON.FIG": lines(*text)},
                    prepare=copy_file("polymorphs.res", "restart.res"),
                    steps=[Step("koy", ["/B"], statuses=(0, 2, 4))]))
    # A composition's plot file named like the list or like a composition file.
    for list_name in ("gm1.p1", "GM1.P1"):
        cases.append(Case("link", f"koy /B: the composition list named {list_name}",
                          write={"batch.dat": lines(",schist.res,,," + list_name),
                                 "gm1.p1": lines("gm1.cmp", "gm2.cmp")},
                          steps=[Step("koy", ["/B"], statuses=(0, 2, 4))]))
    for entry in ("gm2.p1", "GM2.P1"):
        cases.append(Case("link", f"koy /B: a composition file named {entry}",
                          write={"batch.dat": lines(SCHIST), "rocks.lst": lines("gm1.cmp", entry)},
                          prepare=copy_file("gm2.cmp", "gm2.p1"),
                          steps=[Step("koy", ["/B"], statuses=(0, 2, 4))]))
    # quorvex: its two outputs linked to each of its inputs.
    q_inputs = ("batch.dat", "KELMCON.FIG", "minerals.dat", "solid.sln", "rocks.lst", "gm1.cmp",
                "gm2.cmp", "gm1.p1", "gm2.p1")
    for output in ("flog.dat", "rocks.AVG"):
        for target in q_inputs:
            for how in ("symbolic", "hard"):
                cases.append(quorvex_batch_case(
                    "link", f"quorvex /B: {output} a {how} link to {target}",
                    [Step("quorvex", ["/B"], answers=[""] * 6, statuses=(0, 2, 4),
                          keep=(output,))],
                    prepare=after_koy(make_link(how, output, target))))
    for list_name in ("rocks.AVG", "ROCKS.avg"):
        cases.append(quorvex_batch_case(
            "link", f"quorvex /B: the composition list named {list_name}",
            [Step("quorvex", ["/B"], answers=[""] * 6, statuses=(0, 2, 4))],
            batch=lines(",schist.res,,," + list_name),
            write={"rocks.AVG": lines("gm1.cmp", "gm2.cmp")}))
    # plotdxf: every drawing linked to the plot file; a plot file named like its drawing.
    for mode, outputs in (([], ["kash1.dxf", "kash2.dxf", "kash3.dxf", "kash4.dxf"]),
                          (["/1"], ["kash.dxf"])):
        for output in outputs:
            for how in ("symbolic", "hard"):
                cases.append(plotdxf_case(
                    "link", f"plotdxf {' '.join(mode)}: {output} a {how} link to kash.plt",
                    Step("plotdxf", mode, answers=PLOTDXF_ANSWERS, statuses=(0, 2, 4),
                         keep=(output,)),
                    prepare=after_koy(make_link(how, output, "kash.plt"))))
    for name in ("k.dxf", "K.DXF"):
        cases.append(Case("link", f"plotdxf /1: the plot file named {name}",
                          write={"batch.dat": lines(KASH)},
                          steps=[Step("koy", ["/B"]), CopyStep("kash.plt", name),
                                 Step("plotdxf", ["/1"], answers=(name,) + PLOTDXF_ANSWERS[1:],
                                      statuses=(0, 2, 4))]))
    return cases


class CopyStep(Step):
    """Not a program: copies a file of the folder between two runs."""

    def __init__(self, source, target):
        super().__init__("", statuses=(0,))
        self.source = source
        self.target = target


def copy_file(source, target):
    def prepare(folder):
        shutil.copy(os.path.join(folder, source), os.path.join(folder, target))
    return prepare


def after_koy(prepare):
    """Marks a preparation that must wait for the first run (koy making the plot files)."""
    prepare.after_first_step = True
    return prepare


def open_example_config():
    with open(os.path.join(EXAMPLES, "KELMCON.FIG"), encoding="latin-1") as f:
        return [line.rstrip("\r\n") for line in f]


# ---- dotted folders, same bases, repeated result files, blank entries and lines ----

def expected_outputs_check(expected, absent=()):
    def check(folder, results):
        faults = []
        for name in expected:
            if not find_case_insensitive(folder, name):
                faults.append(f"{name} was not written")
        for name in absent:
            if find_case_insensitive(folder, name):
                faults.append(f"{name} was written")
        faults += distinct_plot_files(folder)
        return faults
    return check


def distinct_plot_files(folder):
    written = [w.lower() for w in batch_log_written(folder)]
    twice = sorted({w for w in written if written.count(w) > 1})
    return [f"two rocks wrote the same plot file {w}" for w in twice]


def koy_then_quorvex_check(folder, results):
    """quorvex averages exactly the plot files that koy wrote in this folder."""
    written = lower_names(batch_log_written(folder))
    averaged = lower_names(averaged_plot_names(folder))
    faults = [f"quorvex averaged {n}, which koy did not write" for n in sorted(averaged - written)]
    faults += [f"koy wrote {n}, which quorvex did not average" for n in sorted(written - averaged)]
    return faults


def dotted_cases():
    cases = []
    for d in ("runs.v2", "a.b.c", "set.1/sub.2"):
        top = d.split(".")[0]
        restart = {f"{d}/polymorphs.res": None, f"{d}/kash.res": None}
        outputs = [f"{d}/{s}.{e}" for s in ("polymorphs", "kash") for e in ("plt", "sum", "lrs")]
        for label, batch in (
                ("restart field", lines(f",{d}/polymorphs.res,,,", f",{d}/kash.res,,,")),
                ("starred restart field", lines(f",*{d}/polymorphs.res,,,", f",*{d}/kash.res,,,")),
                ("path", lines(f"{d}/,polymorphs.res,,,", f"{d}/,kash.res,,,"))):
            cases.append(Case("dotted", f"koy /B: {label} in {d}", write={"batch.dat": batch},
                              prepare=copy_into(d, restart),
                              steps=[Step("koy", ["/B"])],
                              check=expected_outputs_check(outputs, [f"{top}.plt", f"{top}.sum",
                                                                     f"{top}.lrs"])))
        rocks = {f"{d}/gm1.cmp": None, f"{d}/gm2.cmp": None, f"{d}/rocks.lst": None,
                 f"{d}/schist.res": None}
        cases.append(Case("dotted", f"koy /B then quorvex /B: path {d} with a list",
                          write={"batch.dat": lines(f"{d}/,schist.res,,,rocks.lst")},
                          prepare=copy_into(d, rocks),
                          steps=[Step("koy", ["/B"]),
                                 Step("quorvex", ["/B"], answers=[""] * 6)],
                          check=both(expected_outputs_check([f"{d}/gm1.p1", f"{d}/gm2.p1"]),
                                     koy_then_quorvex_check)))
        cases.append(Case("dotted", f"koy /B then quorvex /B: compositions in {d}",
                          write={"batch.dat": lines(SCHIST),
                                 "rocks.lst": lines(f"{d}/gm1.cmp", f"{d}/gm2.cmp")},
                          prepare=copy_into(d, {f"{d}/gm1.cmp": None, f"{d}/gm2.cmp": None}),
                          steps=[Step("koy", ["/B"]),
                                 Step("quorvex", ["/B"], answers=[""] * 6)],
                          check=both(expected_outputs_check([f"{d}/gm1.p1", f"{d}/gm2.p1"],
                                                            [f"{top}.p1"]),
                                     koy_then_quorvex_check)))
    return cases


def copy_into(folder_name, targets):
    def prepare(folder):
        for target in targets:
            os.makedirs(os.path.join(folder, os.path.dirname(target)), exist_ok=True)
            shutil.copy(os.path.join(EXAMPLES, os.path.basename(target)),
                        os.path.join(folder, target))
    return prepare


def both(*checks):
    def check(folder, results):
        return [f for c in checks for f in c(folder, results)]
    return check


def samebase_cases():
    cases = []
    variants = {
        "gm1.cmp and gm1.old": (["gm1.cmp", "gm1.old"], {"gm1.old": "gm2.cmp"}),
        "gm1.cmp and gm1": (["gm1.cmp", "gm1"], {"gm1": "gm2.cmp"}),
        "gm1.cmp and GM1.CMP": (["gm1.cmp", "GM1.CMP"], {"GM1.CMP": "gm2.cmp"}),
        "gm1.cmp, gm2.cmp and gm1.old": (["gm1.cmp", "gm2.cmp", "gm1.old"], {"gm1.old": "gm2.cmp"}),
        "gm1.cmp and sub/gm1.x": (["gm1.cmp", "sub/../gm1.x"], {"gm1.x": "gm2.cmp"}),
    }
    for label, (entries, copies) in variants.items():
        def prepare(folder, copies=copies):
            os.makedirs(os.path.join(folder, "ref"))
            os.makedirs(os.path.join(folder, "sub"))
            for target, source in copies.items():
                shutil.copy(os.path.join(EXAMPLES, source), os.path.join(folder, target))
            for name in EXAMPLE_INPUTS:
                shutil.copy(os.path.join(EXAMPLES, name), os.path.join(folder, "ref"))
            write_text(os.path.join(folder, "ref", "batch.dat"), lines(SCHIST))
            write_text(os.path.join(folder, "ref", "rocks.lst"), lines("gm1.cmp"))

        def check(folder, results):
            faults = distinct_plot_files(folder)
            ref = os.path.join(folder, "ref", "gm1.p1")
            own = os.path.join(folder, "gm1.p1")
            if not os.path.exists(own) or digest(own) != digest(ref):
                faults.append("the plot file of the first rock gm1.cmp was replaced")
            return faults

        cases.append(Case("samebase", f"koy /B: a list of {label}",
                          write={"batch.dat": lines(SCHIST), "rocks.lst": lines(*entries)},
                          prepare=prepare,
                          steps=[Step("koy", ["/B"], folder="ref"),
                                 Step("koy", ["/B"], statuses=(0, 2))],
                          check=check))
    return cases


def repeat_cases():
    cases = []
    a, b = SCHIST, ",schist.res,,,other.lst"
    patterns = {
        "A B A": [a, b, a],
        "A B B A": [a, b, b, a],
        "A A B A": [a, a, b, a],
        "A B A with *": [a, b, ",schist.res,,,*rocks.lst"],
        "A B A in capitals": [a, b, ",schist.res,,,ROCKS.LST"],
    }
    for label, batch in patterns.items():
        def check(folder, results, batch=batch):
            faults = []
            averaged = lower_names(averaged_plot_names(folder, "rocks.AVG"))
            for run, line in enumerate(batch, start=1):
                if "rocks" not in line.lower():
                    continue
                for rock in ("gm1", "gm2"):
                    name = f"{rock}.p{run}"
                    if name not in averaged:
                        faults.append(f"the results of {name.upper()} (line {run}) are gone "
                                      "from rocks.AVG")
            return faults

        cases.append(quorvex_batch_case(
            "repeat", f"quorvex /B: lists {label}",
            [Step("quorvex", ["/B"], answers=[""] * 6)], check=check, batch=lines(*batch),
            write={"other.lst": lines("gm2.cmp")}))
    return cases


def blankentry_cases():
    cases = []
    variants = {
        "a blank entry between two rocks": ["gm1.cmp", "", "gm2.cmp"],
        "a blank first entry": ["", "gm1.cmp", "gm2.cmp"],
        "a blank last entry": ["gm1.cmp", "gm2.cmp", ""],
        "an entry of blanks": ["gm1.cmp", "    ", "gm2.cmp"],
        "two blank entries": ["gm1.cmp", "", "", "gm2.cmp"],
    }
    for label, entries in variants.items():
        def prepare(folder):
            os.makedirs(os.path.join(folder, "ref"))
            for name in EXAMPLE_INPUTS:
                shutil.copy(os.path.join(EXAMPLES, name), os.path.join(folder, "ref"))
            write_text(os.path.join(folder, "ref", "batch.dat"), lines(SCHIST))

        def check(folder, results):
            faults = []
            for dirpath, _, filenames in os.walk(folder):
                for name in filenames:
                    if re.fullmatch(r"\.[pP]\d+", name):
                        faults.append(f"a plot file {name} of a blank entry was written")
            ref_log = set(read_text(os.path.join(folder, "ref"), "batch.log").splitlines())
            log = read_text(folder, "batch.log").splitlines()
            if not [line for line in log if line not in ref_log]:
                faults.append("batch.log does not tell of the blank entry")
            q = results[-1]
            said = q.out.decode("latin-1") + q.err + read_text(folder, "flog.dat")
            if re.search(r"(^|[\s/\\])\.[pP]\d", said):
                faults.append("quorvex looked for the plot file of a blank entry: " +
                              one_line(q.err))
            averaged = lower_names(averaged_plot_names(folder))
            for rock in ("gm1.p1", "gm2.p1"):
                if rock not in averaged:
                    faults.append(f"quorvex did not average {rock}")
            koy = results[1]
            if koy.status != q.status:
                faults.append(f"koy ends with {koy.status} and quorvex with {q.status}: "
                              "the blank entry is not passed over the same way")
            return faults

        cases.append(Case("blankentry", f"koy /B then quorvex /B: {label}",
                          write={"batch.dat": lines(SCHIST), "rocks.lst": lines(*entries)},
                          prepare=prepare,
                          steps=[Step("koy", ["/B"], folder="ref"),
                                 Step("koy", ["/B"], statuses=(0, 2)),
                                 Step("quorvex", ["/B"], answers=[""] * 6, statuses=(0, 2))],
                          check=check))
    return cases


def blankline_cases():
    cases = []
    variants = {
        "a blank line between two lines": [POLYMORPHS, "", SCHIST],
        "a blank first line": ["", SCHIST],
        "a line of blanks first": ["     ", SCHIST],
        "two blank lines": [POLYMORPHS, KASH, "", "", SCHIST],
        "blank lines between two lists": [SCHIST, "", ",schist.res,,,other.lst"],
    }
    for label, batch in variants.items():
        cases.append(Case("blankline", f"koy /B then quorvex /B: {label}",
                          write={"batch.dat": lines(*batch), "other.lst": lines("gm2.cmp")},
                          steps=[Step("koy", ["/B"], statuses=(0, 2)),
                                 Step("quorvex", ["/B"], answers=[""] * 6, statuses=(0, 2))],
                          check=koy_then_quorvex_check))
    return cases


# ---- signals, FIFOs, NaN, messages, bad files, the terminal ----

PROMPT_SCENARIOS = {
    # name: (program, args, answers, batch.dat, needs plot files from koy)
    "quorvex /B": ("quorvex", ["/B"], [""] * 6, lines(SCHIST), True),
    "quorvex": ("quorvex", [], ["", "gm1.p1", "gm1.cmp", "", ""], lines(SCHIST), True),
    "plotdxf": ("plotdxf", [], list(PLOTDXF_ANSWERS), lines(KASH), True),
    "koy /S /B": ("koy", ["/S", "/B"], [], lines(POLYMORPHS, KASH), False),
}


def prompt_case(kind, name, scenario, step_changes, check=None):
    program, args, answers, batch, needs_plots = PROMPT_SCENARIOS[scenario]
    step = Step(program, args, answers=answers)
    for key, value in step_changes.items():
        setattr(step, key, value)
    steps = ([Step("koy", ["/B"], statuses=(0, 2))] if needs_plots else []) + [step]
    return Case(kind, name, write={"batch.dat": batch}, steps=steps, check=check)


def signal_cases(prompts):
    cases = []
    for scenario in PROMPT_SCENARIOS:
        for k in range(1, min(prompts.get(scenario, 1), 8) + 1):
            for sig in STOP_SIGNALS:
                cases.append(prompt_case(
                    "signal", f"{scenario}: {sig.name} at prompt {k}", scenario,
                    {"events": {k: ("signal", sig)}, "statuses": {1}}, check=not_end_of_input))
    return cases


def not_end_of_input(folder, results):
    """An interrupted read is the interrupt, not the end of the input."""
    told = results[-1].err + read_text(folder, "batch.log")
    if re.search(r"end of (the )?input", told, re.IGNORECASE):
        return ["the signal is reported as an end of input: " +
                one_line(re.search(r"[^\n]*end of (the )?input[^\n]*", told, re.I).group(0))]
    return []


def make_fifo(name):
    def prepare(folder):
        os.mkfifo(os.path.join(folder, name))
    return prepare


def fifo_cases():
    cases = []
    for run, batch, outputs in (
            ("polymorphs", lines(POLYMORPHS),
             ["polymorphs.sum", "polymorphs.plt", "polymorphs.lrs", "batch.log"]),
            ("schist", lines(SCHIST), ["gm1.p1", "schist.lrs"])):
        for output in outputs:
            cases.append(Case("fifo", f"koy /B ({run}): {output} a FIFO",
                              write={"batch.dat": batch}, prepare=make_fifo(output),
                              steps=[Step("koy", ["/B"], statuses=(0, 2, 4))]))
    cases.append(Case("fifo", "koy /S /B: rxtn.lst a FIFO", write={"batch.dat": lines(POLYMORPHS)},
                      prepare=make_fifo("rxtn.lst"),
                      steps=[Step("koy", ["/S", "/B"], answers=["e"], statuses=(0, 2, 4))]))
    for scenario, output in (("quorvex /B", "flog.dat"), ("quorvex /B", "rocks.AVG"),
                             ("quorvex", "flog.dat"), ("quorvex", "gm1.AVG")):
        program, args, answers, batch, _ = PROMPT_SCENARIOS[scenario]
        cases.append(quorvex_batch_case(
            "fifo", f"{scenario}: {output} a FIFO",
            [Step(program, args, answers=answers, statuses=(0, 2, 4))],
            prepare=after_koy(make_fifo(output))))
    for mode, outputs in (([], ["kash1.dxf", "kash2.dxf", "kash3.dxf", "kash4.dxf"]),
                          (["/1"], ["kash.dxf"])):
        for output in outputs:
            cases.append(plotdxf_case(
                "fifo", f"plotdxf {' '.join(mode)}: {output} a FIFO",
                Step("plotdxf", mode, answers=PLOTDXF_ANSWERS, statuses=(0, 2, 4)),
                prepare=after_koy(make_fifo(output))))
    return cases


def kash_plot_with(change):
    """The kash example's plot file, as koy writes it, with one field changed."""
    def prepare(folder):
        path = os.path.join(folder, "kash.plt")
        with open(path, encoding="latin-1", newline="") as f:
            records = f.read().split("\r\n")
        change(records)
        with open(path, "w", encoding="latin-1", newline="") as f:
            f.write("\r\n".join(records))
    return after_koy(prepare)


def set_field(records, row, column, width, value):
    line = records[row].ljust(column + width)
    records[row] = line[:column] + value.rjust(width)[:width] + line[column + width:]


def first_point_row(records):
    return next(i for i, r in enumerate(records)
                if i > 2 and re.fullmatch(r"\s*\d+\s+\d+\s+0\s+0\s+0\s+0\s*", r)
                and int(r.split()[1]) > 0) + 1


def nan_cases():
    cases = []
    for scenario in ("quorvex /B", "quorvex"):
        first_given = 2 if scenario == "quorvex /B" else 4
        for values in (("1e200", ""), ("", "1e200"), ("-1e200", ""), ("1e300", "1e300"),
                       ("9e99", "")):
            program, args, answers, batch, _ = PROMPT_SCENARIOS[scenario]
            typed = list(answers)
            typed[first_given - 1:first_given + 1] = values
            cases.append(prompt_case("nan", f"{scenario}: {values[0] or 'blank'} and "
                                     f"{values[1] or 'blank'} typed as given values", scenario,
                                     {"answers": typed, "statuses": (0, 2, 4)}))
        for k, text in enumerate(QUORVEX_GIVEN_PROMPTS):
            for typed_value in ("abc", "1.2.3"):
                program, args, answers, batch, _ = PROMPT_SCENARIOS[scenario]
                typed = list(answers)
                typed[first_given - 1 + k] = typed_value
                cases.append(prompt_case(
                    "nan", f"{scenario}: {typed_value} typed at \"{text}\"", scenario,
                    {"answers": typed, "statuses": (2,)}, check=names_prompt(text)))
    changes = {
        "a point at x 1e300": lambda r: set_field(r, first_point_row(r), 0, 10, "1e300"),
        "a point at y 1e300": lambda r: set_field(r, first_point_row(r), 10, 10, "1e300"),
        "a point at -1e300, -1e300": lambda r: (set_field(r, first_point_row(r), 0, 10, "-1e300"),
                                                set_field(r, first_point_row(r), 10, 10,
                                                          "-1e300")),
        "YMIN equal to YMAX": lambda r: set_field(r, 2, 20, 10, r[2][30:40]),
        "XMIN equal to XMAX": lambda r: set_field(r, 2, 0, 10, r[2][10:20]),
        "a limit of 1e300": lambda r: set_field(r, 2, 30, 10, "1e300"),
        "limits of -1e300 and 1e300": lambda r: (set_field(r, 2, 20, 10, "-1e300"),
                                                 set_field(r, 2, 30, 10, "1e300")),
        "a point at x 1e308": lambda r: set_field(r, first_point_row(r), 0, 10, "1e308"),
        "a label at 1e300": lambda r: set_field(r, 4, 0, 10, "1e300"),
    }
    for label, change in changes.items():
        for mult in ("1", "10"):
            answers = list(PLOTDXF_ANSWERS)
            answers[2] = mult
            cases.append(plotdxf_case("nan", f"plotdxf: {label}, x multiplier {mult}",
                                      Step("plotdxf", answers=answers, statuses=(0, 2, 4)),
                                      prepare=kash_plot_with(change)))
    for k, typed_value in ((2, "x"), (3, "ab"), (4, "?"), (5, "z")):
        answers = list(PLOTDXF_ANSWERS)
        answers[k - 1] = typed_value
        cases.append(plotdxf_case(
            "nan", f"plotdxf: {typed_value} typed at \"{PLOTDXF_PROMPTS[k - 1]}\"",
            Step("plotdxf", answers=answers, statuses=(2,)),
            check=names_prompt(PLOTDXF_PROMPTS[k - 1])))
    return cases


def names_prompt(prompt):
    """The message of a reply that is no number names the prompt (by one of its longer words)
    and no "(unnamed)" file."""
    words = {w.strip("?():,.").lower() for w in prompt.split()} - {"input"}
    words = {w for w in words if len(w) >= 6}

    def check(folder, results):
        err = results[-1].err
        faults = []
        if "(unnamed)" in err:
            faults.append("the message names a file \"(unnamed)\": " + one_line(err))
        if not any(w in err.lower() for w in words):
            faults.append(f"the message does not name the prompt \"{prompt}\": " + one_line(err))
        return faults
    return check


def message_cases():
    cases = []
    long_base = "abcdefghijklmnopqrstuvwxyz0123456789X"
    cases.append(Case("message", "quorvex /B without BATCH.DAT", files=EXAMPLE_INPUTS,
                      steps=[Step("quorvex", ["/B"], answers=[""] * 4, statuses=(2,))]))
    cases.append(quorvex_batch_case(
        "message", "quorvex /B: a list whose base is longer than 36",
        [Step("quorvex", ["/B"], answers=[""] * 6, statuses=(2,))],
        batch=lines(f",schist.res,,,{long_base}.lst"),
        write={f"{long_base}.lst": lines("gm1.cmp", "gm2.cmp")}))
    cases.append(quorvex_batch_case(
        "message", "quorvex /B: rocks.AVG a folder",
        [Step("quorvex", ["/B"], answers=[""] * 6, statuses=(2, 4))],
        prepare=after_koy(lambda folder: os.mkdir(os.path.join(folder, "rocks.AVG"))),
        check=lambda folder, results: [] if "rocks.avg" in results[-1].err.lower() else
        ["the message on standard error does not name rocks.AVG: " + one_line(results[-1].err)]))
    cases.append(quorvex_batch_case(
        "message", "quorvex: a plot file whose base is longer than 36",
        [Step("quorvex", [], answers=["", f"{long_base}.p1", "gm1.cmp", "", ""],
              statuses=(2,))],
        prepare=after_koy(copy_file("gm1.p1", f"{long_base}.p1"))))
    cases.append(Case("message", "quorvex /B: a list that is missing",
                      write={"batch.dat": lines(",schist.res,,,nolist.lst")},
                      steps=[Step("quorvex", ["/B"], answers=[""] * 4, statuses=(2,))]))
    cases.append(Case("message", "quorvex /B: plot files that are missing",
                      write={"batch.dat": lines(SCHIST)},
                      steps=[Step("quorvex", ["/B"], answers=[""] * 4, statuses=(2,))]))
    cases.append(Case("message", "koy /B: a restart file that is missing",
                      write={"batch.dat": lines(",nothere.res,,,")},
                      steps=[Step("koy", ["/B"], statuses=(2, 4))]))
    cases.append(Case("message", "koy /B: a data bank that is missing",
                      write={"batch.dat": lines(",polymorphs.res,nobank.dat,,")},
                      steps=[Step("koy", ["/B"], statuses=(2, 4))]))
    cases.append(Case("message", "koy /B: a composition file that is missing",
                      write={"batch.dat": lines(SCHIST), "rocks.lst": lines("gm1.cmp", "gm9.cmp")},
                      steps=[Step("koy", ["/B"], statuses=(2, 4))]))
    return cases


def cut_file(name, keep_lines):
    def prepare(folder):
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            records = f.read().splitlines(keepends=True)
        with open(path, "wb") as f:
            f.write(b"".join(records[:keep_lines]))
    return prepare


def line_count(name):
    with open(os.path.join(EXAMPLES, name), encoding="latin-1") as f:
        return len(f.read().splitlines())


def badfile_cases(quick):
    cases = []
    stride = 3 if quick else 1
    for name, batch in (("polymorphs.res", lines(POLYMORPHS)), ("schist.res", lines(SCHIST)),
                        ("gm1.cmp", lines(SCHIST)), ("gm2.cmp", lines(SCHIST)),
                        ("KELMCON.FIG", lines(POLYMORPHS)), ("solid.sln", lines(SCHIST))):
        for keep in range(0, line_count(name), stride):
            cases.append(Case("badfile", f"koy /B: {name} cut to {keep} lines",
                              write={"batch.dat": batch}, prepare=cut_file(name, keep),
                              steps=[Step("koy", ["/B"], statuses=(0, 2, 4))]))
    for keep in range(0, line_count("minerals.dat"), 25 * stride):
        cases.append(Case("badfile", f"koy /B: minerals.dat cut to {keep} lines",
                          write={"batch.dat": lines(POLYMORPHS)},
                          prepare=cut_file("minerals.dat", keep),
                          steps=[Step("koy", ["/B"], statuses=(0, 2, 4))]))
    for name in ("KELMCON.FIG", "gm1.p1", "solid.sln"):
        for keep in range(0, 30 if name == "gm1.p1" else line_count(name), 2 * stride):
            cases.append(quorvex_batch_case(
                "badfile", f"quorvex /B: {name} cut to {keep} lines",
                [Step("quorvex", ["/B"], answers=[""] * 6, statuses=(0, 2, 4))],
                prepare=after_koy(cut_file(name, keep))))
    for keep in range(0, 30, 2 * stride):
        cases.append(plotdxf_case("badfile", f"plotdxf: kash.plt cut to {keep} lines",
                                  Step("plotdxf", answers=PLOTDXF_ANSWERS, statuses=(0, 2, 4)),
                                  prepare=after_koy(cut_file("kash.plt", keep))))
    return cases


class TtyCase(Case):
    def __init__(self, name, prepare, delay):
        super().__init__("tty", name, prepare=prepare)
        self.delay = delay


def tty_cases():
    cases = []
    for keep in (0, 1, 5, 11, 12, None):
        for delay in (0.0, 0.02, 0.1):
            label = "the whole KELMCON.FIG, then ^Q" if keep is None else \
                f"a KELMCON.FIG of {keep} lines"
            cases.append(TtyCase(f"koy: {label}, answer after {int(delay * 1000)} ms",
                                 None if keep is None else cut_file("KELMCON.FIG", keep), delay))
    return cases


def run_tty_case(case, build, examples, timeout, keep_root):
    work = tempfile.mkdtemp(prefix="attack-tty-", dir=keep_root)
    faults = []
    try:
        for name in case.files:
            shutil.copy(os.path.join(examples, name), work)
        if case.prepare:
            case.prepare(work)
        before = folder_state(work)
        result = run_on_pty(os.path.join(build, "apps", "koy"), [], work, timeout, case.delay)
        after = folder_state(work)
        if result.hang:
            faults.append("no end within the time limit (a hang)")
        elif result.signal is not None:
            faults.append(f"killed by signal {signal.Signals(result.signal).name}")
        elif result.status not in (0, 2, 4):
            faults.append(f"status {result.status}")
        if SANITIZER.search(result.out.decode("latin-1")):
            faults.append("sanitizer report")
        if result.tty_pending:
            faults.append(f"{result.tty_pending} bytes left pending on the terminal "
                          "(the answer to the device-attributes query)")
        for name, value in before.items():
            if after.get(name) != value:
                faults.append(f"input {name} changed")
        faults = [f"koy: {f}" for f in faults]
    except Exception as e:
        faults.append(f"the case could not be run: {e!r}")
    finally:
        if keep_root is None or not faults:
            shutil.rmtree(work, ignore_errors=True)
    return faults


# ---- the run of a case, with the steps that are no program ----

def run_any(case, build, examples, timeout, keep_root):
    if isinstance(case, TtyCase):
        return run_tty_case(case, build, examples, timeout, keep_root)
    # Preparations marked after_koy wait for the first step; copy steps run in place.
    late = case.prepare if getattr(case.prepare, "after_first_step", False) else None
    if late:
        case = Case(case.kind, case.name, case.files, case.write, case.steps, case.check)
        first, rest = case.steps[0], case.steps[1:]
        case.steps = [first, PrepareStep(late)] + rest
    return run_case_with_hooks(case, build, examples, timeout, keep_root)


class PrepareStep(Step):
    def __init__(self, prepare):
        super().__init__("", statuses=(0,))
        self.prepare = prepare


def run_case_with_hooks(case, build, examples, timeout, keep_root):
    work = tempfile.mkdtemp(prefix=f"attack-{case.kind}-", dir=keep_root)
    faults = []
    try:
        for name in case.files:
            shutil.copy(os.path.join(examples, name), work)
        for name, text in case.write.items():
            write_text(os.path.join(work, name), text)
        if case.prepare:
            case.prepare(work)
        results = []
        programs = [s for s in case.steps if s.program]
        for step in case.steps:
            if isinstance(step, PrepareStep):
                step.prepare(work)
                continue
            if isinstance(step, CopyStep):
                shutil.copy(os.path.join(work, step.source), os.path.join(work, step.target))
                continue
            cwd = os.path.join(work, step.folder)
            before = folder_state(work)
            result = run_step(os.path.join(build, "apps", step.program), step, cwd, timeout)
            after = folder_state(work)
            results.append(result)
            label = f"{step.program} {' '.join(step.args)}".strip()
            if step.folder != ".":
                label += f" (in {step.folder})"
            faults += [f"{label}: {f}" for f in common_faults(step, result, before, after, work)]
            if result.hang or result.signal is not None:
                break
        if case.check and len(results) == len(programs):
            faults += case.check(work, results)
    except Exception as e:  # a fault of the attack itself is reported, not hidden
        faults.append(f"the case could not be run: {e!r}")
    finally:
        if keep_root is None or not faults:
            shutil.rmtree(work, ignore_errors=True)
    return faults


def count_prompts(build, examples, timeout):
    """The number of prompts of each scenario when every question is answered."""
    counts = {}
    for scenario, (program, args, answers, batch, needs_plots) in PROMPT_SCENARIOS.items():
        work = tempfile.mkdtemp(prefix="attack-prompts-")
        try:
            for name in EXAMPLE_INPUTS:
                shutil.copy(os.path.join(examples, name), work)
            write_text(os.path.join(work, "batch.dat"), batch)
            if needs_plots:
                run_step(os.path.join(build, "apps", "koy"), Step("koy", ["/B"]), work, timeout)
            result = run_step(os.path.join(build, "apps", program),
                              Step(program, args, answers=answers), work, timeout)
            counts[scenario] = result.prompts
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return counts


EXAMPLES = ""
KIND_ORDER = ("pipe", "link", "dotted", "samebase", "repeat", "blankentry", "blankline", "signal",
              "fifo", "nan", "message", "badfile", "tty")


def all_cases(prompts, quick):
    cases = (pipe_cases(prompts) + link_cases() + dotted_cases() + samebase_cases() +
             repeat_cases() + blankentry_cases() + blankline_cases() + signal_cases(prompts) +
             fifo_cases() + nan_cases() + message_cases() + badfile_cases(quick) + tty_cases())
    return cases


def main():
    global EXAMPLES
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("builds", nargs="+", help="build folders holding apps/koy and the others")
    parser.add_argument("--examples", required=True)
    parser.add_argument("--kinds", default=",".join(KIND_ORDER))
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) - 1))
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--keep", help="keep the folders of failing cases under this folder")
    parser.add_argument("--quick", action="store_true", help="fewer cut-short files")
    args = parser.parse_args()
    EXAMPLES = os.path.abspath(args.examples)
    kinds = [k for k in args.kinds.split(",") if k]
    unknown = set(kinds) - set(KIND_ORDER)
    if unknown:
        parser.error("unknown kinds: " + ", ".join(sorted(unknown)))
    keep = os.path.abspath(args.keep) if args.keep else None
    if keep:
        os.makedirs(keep, exist_ok=True)
    found_any = False
    started = time.monotonic()
    for build in args.builds:
        build = os.path.abspath(build)
        prompts = count_prompts(build, EXAMPLES, args.timeout)
        cases = [c for c in all_cases(prompts, args.quick) if c.kind in kinds]
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            outcomes = list(pool.map(
                lambda c: (c, run_any(c, build, EXAMPLES, args.timeout, keep)), cases))
        print(f"== {build}: {len(cases)} cases "
              f"(prompts: {', '.join(f'{k} {v}' for k, v in prompts.items())})")
        failures = []
        for kind in kinds:
            mine = [(c, f) for c, f in outcomes if c.kind == kind]
            bad = [(c, f) for c, f in mine if f]
            print(f"  {kind:<11} {len(mine):4d} cases {len(bad):4d} failing")
            failures += bad
        for case, faults in failures:
            print(f"FAIL [{case.kind}] {case.name}")
            for fault in faults:
                print(f"     {fault}")
        found_any = found_any or bool(failures)
        print(f"  {len(outcomes) - len(failures)} passed, {len(failures)} failed")
    print(f"({time.monotonic() - started:.0f} s)")
    sys.exit(1 if found_any else 0)


if __name__ == "__main__":
    main()
