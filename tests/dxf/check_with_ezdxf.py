#!/usr/bin/env python3
"""Converts plot files with plotdxf and reads the drawings back with ezdxf, an independent
reader: every file must load and pass its audit, and the curve vertices, markers and labels
must map back to the points and labels of the plot file.

    check_with_ezdxf.py PLOTDXF (PLOT_FILE | FOLDER)...

A folder stands for the *.plt files in it. Exits 77 (skipped) when ezdxf is not installed.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import ezdxf
except ImportError:
    print("ezdxf is not installed: skipped")
    sys.exit(77)


# ---- the plot file, read on its own -------------------------------------------------------

def real(field):
    field = field.strip()
    if not field:
        return 0.0
    return float(field) if "." in field else int(field) / 1000.0


def integer(field):
    field = field.strip()
    return int(field) if field else 0


def columns(line, first, width):
    return line[first:first + width]


def read_plot(path):
    with open(path, encoding="ascii", newline="") as handle:
        lines = [l.rstrip("\r\n") for l in handle.read().rstrip("\x1a").splitlines()]
    limits = [real(columns(lines[2], 10 * i, 10)) for i in range(6)]
    blocks, i = [], 3
    while i < len(lines):
        head = lines[i]
        i += 1
        widths = (5, 5, 5, 5) if not columns(head, 10, 2).strip() else (5, 5, 2, 3)
        fields, at = [], 0
        for w in widths:
            fields.append(integer(columns(head, at, w)))
            at += w
        nlab, npts, nskip, isym = fields
        points = []
        while len(points) < max(npts, 0):
            rec = lines[i]
            i += 1
            for j in range(min(7, npts - len(points))):
                p = rec[22 * j:22 * j + 22]
                points.append([real(p[0:10]), real(p[10:20]), integer(p[20:22])])
        labels = []
        for _ in range(max(nlab, 0)):
            rec = lines[i]
            i += 1
            labels.append((real(rec[0:10]), real(rec[10:20]), rec[45:].rstrip()))
        blocks.append({"npts": npts, "nskip": max(nskip, 1), "isym": isym, "points": points,
                       "labels": labels})
    return {"titles": lines[0:2], "limits": limits, "blocks": blocks}


# ---- what the drawing should hold ---------------------------------------------------------

def clip(points, box):
    """The frame clipping of the converter: the curve up to its first exit, which is moved
    onto the frame."""
    xmin, xmax, ymin, ymax = box
    inside = lambda p: xmin <= p[0] <= xmax and ymin <= p[1] <= ymax

    def axout(k, n):
        dx = 1e-4 if abs(points[n][0] - points[k][0]) < 1e-5 else 0.0
        m = (points[n][1] - points[k][1]) / (points[n][0] - points[k][0] + dx)
        b = points[n][1] - m * points[n][0]
        x, y = points[k][0], points[k][1]
        if x < xmin:
            x, y = xmin, m * xmin + b
        if x > xmax:
            x, y = xmax, m * xmax + b
        y = min(max(y, ymin), ymax)
        if abs(m) >= 1e-4:
            x = (y - b) / m
        points[k][0], points[k][1] = x, y

    first, end = 0, len(points)
    for k in range(len(points)):
        if inside(points[k]):
            continue
        if k + 1 < len(points) and inside(points[k + 1]):
            axout(k, k + 1)
        elif first == k:
            first = k + 1
        else:
            end = k + 1
            axout(k, k - 1)
            break
    return points[first:end] if end > first else []


def expected_curves(block, xmult, box):
    points = [[x * xmult, y, pen] for x, y, pen in block["points"]]
    if block["npts"] <= 0 or (len(points) == 1 and points[0][:2] == [0, 0]
                              and block["isym"] == 0):
        return [], []
    points = clip(points, box)
    starts = [0] + [k for k in range(1, len(points)) if points[k][2] == 3]
    pieces = []
    for j, start in enumerate(starts):
        end = starts[j + 1] if j + 1 < len(starts) else len(points)
        if j + 1 < len(starts) and end == start + 1:
            continue
        pieces.append([(p[0], p[1]) for p in points[start:end]])
    return pieces, points


OUTLINES = {3: 1, 4: 1, 5: 1, 6: 1, 7: 1, 8: 1, 13: 10, 14: 10, 15: 10, 16: 10, 17: 10, 18: 10}


# ---- the check ----------------------------------------------------------------------------

class Check:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def expect(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print("FAILED:", what)
        return ok


def entities(doc):
    return list(doc.modelspace())


def convert(plotdxf, plot_path, mode, xmult, work):
    shutil.copy(plot_path, work)
    name = os.path.basename(plot_path)
    answers = f"{name}\n\n{xmult}\n0\n1\n"
    args = [plotdxf] + ([f"/{mode}"] if mode else [])
    result = subprocess.run(args, input=answers, text=True, cwd=work, capture_output=True,
                            timeout=60)
    return result, os.path.splitext(name)[0]


def check_run(check, plotdxf, plot_path, mode, xmult):
    label = f"{os.path.basename(plot_path)} mode {mode} multiplier {xmult or 1}"
    plot = read_plot(plot_path)
    with tempfile.TemporaryDirectory() as work:
        result, base = convert(plotdxf, plot_path, mode, xmult, work)
        if not check.expect(result.returncode == 0,
                            f"{label}: plotdxf exit {result.returncode}: {result.stderr}"):
            return
        names = ([f"{base}{k}.dxf" for k in (3, 4, 1, 2)] if mode == 0
                 else [f"{base}.dxf" if mode == 1 else f"{base}3.dxf"])
        docs = {}
        for n in names:
            doc = ezdxf.readfile(os.path.join(work, n))
            auditor = doc.audit()
            check.expect(not auditor.has_errors,
                         f"{label}: {n}: audit errors {[e.message for e in auditor.errors]}")
            docs[n] = doc
        frame_doc = docs[names[0]]
        curve_doc = docs[names[2]] if mode == 0 else frame_doc
        label_doc = docs[names[3]] if mode == 0 else frame_doc
        check_drawing(check, label, plot, float(xmult or 1), frame_doc, curve_doc, label_doc,
                      mode == 0)


def check_drawing(check, label, plot, xmult, frame_doc, curve_doc, label_doc, split):
    xmin, xmax, ymin, ymax = plot["limits"][:4]
    frame = next(e for e in entities(frame_doc) if e.dxftype() == "POLYLINE")
    corners = [tuple(v.dxf.location)[:2] for v in frame.vertices]
    width, height = corners[2][0] - corners[0][0], corners[2][1] - corners[0][1]
    # The frame maps back to the limits: its width is the x range times the multiplier, and
    # its height is the y range over the scale of a nearly square plot.
    scale = (ymax - ymin) / ((xmax - xmin) * xmult) * 0.8999999761581421
    check.expect(abs(width - (xmax - xmin) * xmult) < 1e-3, f"{label}: frame width {width}")
    check.expect(abs(height - (ymax - ymin) / scale) < 1e-3,
                 f"{label}: frame height {height} for width {width}")
    tol_x, tol_y = 6e-5, 6e-5

    to_drawing = lambda x, y: (x - xmin * xmult, y / scale - ymin / scale)
    box = (xmin * xmult, xmax * xmult, ymin, ymax)
    curves = [e for e in entities(curve_doc)
              if e.dxftype() == "POLYLINE" and abs(e.dxf.default_start_width - 0.1) < 1e-9]
    outlines = [e for e in entities(curve_doc)
                if e.dxftype() == "POLYLINE" and abs(e.dxf.default_start_width) < 1e-12]
    want_pieces, want_outlines = [], 0
    for block in plot["blocks"]:
        pieces, kept = expected_curves(block, xmult, box)
        want_pieces += pieces
        marked = range(0, len(kept), block["nskip"]) if block["isym"] else []
        want_outlines += OUTLINES.get(block["isym"], 0) * len(list(marked))
    if not check.expect(len(curves) == len(want_pieces),
                        f"{label}: {len(curves)} curve polylines, want {len(want_pieces)}"):
        return
    mismatches = 0
    for got, want in zip(curves, want_pieces):
        vertices = [tuple(v.dxf.location)[:2] for v in got.vertices]
        if len(vertices) != len(want):
            mismatches += 1
            continue
        for (gx, gy), (wx, wy) in zip(vertices, want):
            dx, dy = to_drawing(wx, wy)
            if abs(gx - dx) > tol_x + 1e-9 * abs(dx) or abs(gy - dy) > tol_y + 1e-9 * abs(dy):
                mismatches += 1
    check.expect(mismatches == 0, f"{label}: {mismatches} curve vertices do not map back")
    # frame outline in one file, markers
    want_outlines += 0 if split else 1
    check.expect(len(outlines) == want_outlines,
                 f"{label}: {len(outlines)} outlines, want {want_outlines}")

    texts = [e for e in entities(label_doc) if e.dxftype() == "TEXT"]
    want_labels = [l for b in plot["blocks"] for l in b["labels"]]
    texts = texts[len(texts) - len(want_labels):] if len(texts) >= len(want_labels) else []
    if not check.expect(len(texts) == len(want_labels), f"{label}: label texts missing"):
        return
    bad = 0
    for text, (x, y, content) in zip(texts, want_labels):
        gx, gy = tuple(text.dxf.insert)[:2]
        dx, dy = to_drawing(x * xmult, y)
        if text.dxf.text.rstrip() != content or abs(gx - dx) > 1e-4 or abs(gy - dy) > 1e-4:
            bad += 1
    check.expect(bad == 0, f"{label}: {bad} labels do not map back")


def main():
    plotdxf = os.path.abspath(sys.argv[1])
    plots = []
    for arg in sys.argv[2:]:
        if os.path.isdir(arg):
            plots += sorted(os.path.join(arg, n) for n in os.listdir(arg) if n.endswith(".plt"))
        else:
            plots.append(arg)
    check = Check()
    for plot in plots:
        multipliers = ["", "2"] if "features" in plot or "marble" in plot else [""]
        for mode in (0, 1, 2):
            for xmult in multipliers:
                check_run(check, plotdxf, plot, mode, xmult)
    print(f"{check.passed} passed, {check.failed} failed")
    sys.exit(1 if check.failed or not plots else 0)


if __name__ == "__main__":
    main()
