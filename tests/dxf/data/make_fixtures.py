#!/usr/bin/env python3
"""Writes the plot-file fixtures of the converter's tests.

kash.plt, marble-tx.plt and leaching.plt stand in for the plot files of those example runs: each
curve runs between the two ends listed in tests/data/expected-curves.tsv (bowed a little, so that
it is not a straight line), with its two reaction-side labels placed beside it as the calculation
program places them. boiling.plt is a P-T diagram whose first curve is followed by the water
boiling curve. features.plt is small and made by hand: both header layouts, every marker, a
curve that leaves and re-enters the frame, a one-point piece, implied decimals.

Run from this folder; the outputs are checked in.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CURVES = os.path.join(HERE, "..", "..", "data", "expected-curves.tsv")


def f(value, width, decimals):
    return f"{value:{width}.{decimals}f}"


def limits_record(xmin, xmax, ymin, ymax, xlen=20.0, ylen=20.0):
    return "".join(f(v, 10, 3) for v in (xmin, xmax, ymin, ymax, xlen, ylen)) + "  0  0"


def text_label(text, xmin, xmax, ymin, ymax, line=1):
    x = xmax - (xmax - xmin) / 3
    y = ymax - (ymax - ymin) * line / 30
    return ["    1", f(x, 10, 3) + f(y, 10, 3) + f(0.2, 10, 3) + f(0.0, 10, 3) + " " * 5
            + text[:40].ljust(40)]


def point_records(points, layout):
    records = []
    for start in range(0, len(points), 7):
        line = ""
        for x, y, pen in points[start:start + 7]:
            if layout == "loga":
                line += f(x, 10, 5) + f(y, 10, 5)
            elif layout == "small":
                line += f(x, 10, 5) + f(y, 10, 2)
            else:
                line += " " + f(x, 9, 4) + f(y, 10, 2)
            line += f"{pen:2d}"
        records.append(line)
    return records


def layout_for(points, loga):
    if loga:
        return "loga"
    return "small" if points[0][0] < 1000 and points[-1][0] < 1000 else "wide"


def curve_labels(points, reaction, box, plot_len=(20.0, 20.0)):
    """Two label records beside the middle of a one-piece curve, after the placement rules of
    the calculation program (the side that goes first is not decided here)."""
    xmin, xmax, ymin, ymax = box
    sx = (xmax - xmin) / plot_len[0]
    sy = (ymax - ymin) / plot_len[1]
    left, right = (s.strip() + " " for s in reaction.split("="))
    a, b = 0, len(points) - 1
    k = len(points) // 2
    i1, i2 = (a, b) if b - a <= 4 else (k - 1, k)
    dx = points[i1][0] - points[i2][0]
    dy = points[i1][1] - points[i2][1]
    sign = lambda v: 1.0 if v >= 0 else -1.0
    s = sign(dx) * sign(dy) * abs(dy) / math.hypot(dx, dy)
    ang = math.degrees(math.asin(s))
    pdx, pdy = dx / sx, dy / sy
    cs = abs(pdx) / math.hypot(pdx, pdy)
    sn = sign(pdx) * sign(pdy) * abs(pdy) / math.hypot(pdx, pdy)
    length = math.hypot((points[-1][0] - points[0][0]) / sx, (points[-1][1] - points[0][1]) / sy)
    h = min(max(length / max(len(left), len(right)), 0.0125 * plot_len[1]), 0.35)
    hoff = 0.015 * plot_len[1]
    records = []
    for n, side in enumerate((left, right)):
        w = h * 0.85714287 * 0.5 * (len(side) + 1)
        ax = (points[i2][0] - xmin) / sx - w * cs
        ay = (points[i2][1] - ymin) / sy - w * sn
        if n == 0:
            ax, ay = ax - hoff * sn, ay + hoff * cs
        else:
            ax, ay = ax + (hoff + h) * sn, ay - (hoff + h) * cs
        records.append(f(ax * sx + xmin, 10, 3) + f(ay * sy + ymin, 10, 3) + f(h, 10, 7)
                       + f(ang, 10, 4) + " " * 5 + side)
    return records


def curve_block(points, reaction, box, loga=False):
    labels = curve_labels(points, reaction, box)
    return ([f"{len(labels):5d}{len(points):5d}    0    0    0    0"]
            + point_records(points, layout_for(points, loga)) + labels)


def bowed(x1, y1, x2, y2, n=12, bow=0.015):
    """n points from one end to the other, the middle raised by a fraction of the y span."""
    points = []
    for i in range(n):
        t = i / (n - 1)
        lift = bow * math.sin(math.pi * t) * abs(y2 - y1)
        points.append((x1 + (x2 - x1) * t, y1 + (y2 - y1) * t + lift, 3 if i == 0 else 2))
    return points


def standin(run, titles, box, independent, loga=False):
    xmin, xmax, ymin, ymax = box
    records = [titles[0], titles[1], limits_record(*box)]
    records += text_label(f"{independent} IR - sample bank", *box)
    records += text_label("minerals.dat        -solid.sln", *box)
    with open(CURVES, encoding="utf-8") as table:
        for line in table:
            fields = line.rstrip("\n").split("\t")
            if fields[0] != run:
                continue
            x1, y1, x2, y2 = map(float, fields[2:6])
            points = bowed(x1, y1, x2, y2)
            # keep the bow inside the frame, as a traced curve is
            points = [(min(max(x, xmin), xmax), min(max(y, ymin), ymax), p) for x, y, p in points]
            records += curve_block(points, fields[1], box, loga)
    return records


def psat(t_c):
    """An Antoine-type saturation pressure of water, bar; good enough for a picture."""
    return 10 ** (5.11564 - 1687.537 / (t_c + 230.17)) if t_c < 374 else 221.0


def boiling():
    box = (0.0, 800.0, 0.0, 5000.0)
    records = ["Temperature (C)".ljust(27), "Pressure (bar)".ljust(27), limits_record(*box)]
    records += text_label("2 IR - sample bank", *box)
    first = bowed(600.0, 0.0, 700.0, 5000.0, n=9)
    records += curve_block(first, "Ms + Qz = Sa + Sil + H2O", box)
    points, t = [], 70.0
    for _ in range(100):
        t += 2
        if t > 800 or t > 374:
            break
        points.append((t, psat(t), 2))
        if abs(t % 10) < 1e-9:
            t += 10
            if t > 374:
                break
            points.append((t, psat(t), 3))
    points[0] = (points[0][0], points[0][1], 3)
    records.append(f"{0:5d}{len(points):5d}    0    0    0    0")
    records += point_records(points, "loga")
    # A boiling curve with no point in the frame reads 0 points and one empty record.
    records += ["    0    0    0    0    0    0", ""]
    return records


def features():
    """Both header layouts, every marker, clipping, a one-point piece and implied decimals.
    Frame 0..100 by 0..50; the tests convert it with the multiplier 2 as well."""
    box = (0.0, 100.0, 0.0, 50.0)
    records = ["Distance (m)", "  Height (m)", limits_record(*box)]
    records += text_label("hand-made", *box)
    # two-three header: NLAB 1, NPTS 8, NSKIP 2, ISYM 13 (nested triangles), then two unused
    pts = [(10.0 + 10 * i, 5.0 + 5 * i, 3 if i == 0 else 2) for i in range(8)]
    records.append("    1    8 2 13    0    0")
    records += point_records(pts, "small")
    records.append(f(50.0, 10, 3) + f(30.0, 10, 3) + f(0.5, 10, 7) + f(26.5651, 10, 4)
                   + " " * 5 + "rising line ")
    # one block per marker code, five-column header, NSKIP 1
    for n, code in enumerate((1, 2, 3, 4, 5, 6, 7, 8, 14, 15, 16, 17, 18, 9)):
        x = 5.0 + 6.5 * n
        records.append(f"{0:5d}{2:5d}{1:5d}{code:5d}    0    0")
        records += point_records([(x, 45.0, 3), (x, 42.0, 2)], "small")
    # a curve that leaves the frame on the right and comes back: only the part before the
    # exit is drawn, its last point moved onto the frame
    out_and_back = [(80.0, 10.0, 3), (90.0, 12.0, 2), (110.0, 14.0, 2), (120.0, 16.0, 2),
                    (95.0, 18.0, 2)]
    records.append(f"{0:5d}{len(out_and_back):5d}    0    0    0    0")
    records += point_records(out_and_back, "small")
    # a curve that starts below the frame; pen codes 2, 3, 2, 2: a one-point piece, left out
    starts_below = [(20.0, -10.0, 2), (30.0, 10.0, 3), (40.0, 12.0, 2), (50.0, 14.0, 2)]
    records.append(f"{0:5d}{len(starts_below):5d}    0    0    0    0")
    records += point_records(starts_below, "small")
    # implied decimals: no decimal point means three of them (60000 is 60.000)
    records.append("    0    2    0    0    0    0")
    records.append("     60000     20000 3     70000     25000 2")
    # a block of one point at the origin without a marker draws nothing
    records.append("    0    1    0    0    0    0")
    records += point_records([(0.0, 0.0, 3)], "small")
    # a curve that leaves through the top: its last point slides along it onto the frame
    through_top = [(60.0, 40.0, 3), (70.0, 48.0, 2), (75.0, 60.0, 2), (80.0, 70.0, 2)]
    records.append(f"{0:5d}{len(through_top):5d}    0    0    0    0")
    records += point_records(through_top, "small")
    return records


def write(name, records):
    with open(os.path.join(HERE, name), "w", encoding="ascii", newline="") as out:
        out.write("".join(r + "\r\n" for r in records))


def main():
    write("kash.plt", standin("kash", ["Temperature (C)".ljust(27), "Pressure (bar)".ljust(27)],
                              (250.0, 850.0, 500.0, 10000.0), 8))
    write("marble-tx.plt",
          standin("marble-tx", ["Mole fraction CO2 2000 bar".ljust(27),
                                "Temperature (C)".ljust(27)], (0.001, 0.999, 350.0, 800.0), 8))
    write("leaching.plt",
          standin("leaching", [" Log a(SIO2_AQ) : 1000 bar", " Log a(K+/H+) : 250 C"],
                  (-4.0, -1.0, 0.0, 8.0), 4, loga=True))
    write("boiling.plt", boiling())
    write("features.plt", features())


if __name__ == "__main__":
    main()
