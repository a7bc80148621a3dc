#!/usr/bin/env python3
"""Reads a koy plot file and prints where each curve crosses a given X value.

    curve_at.py PLOTFILE X

Between two points of a curve the crossing is interpolated on a straight line.
"""
import sys


def curves(name):
    """The curves of a plot file: their points (x, y) and their two label texts."""
    lines = open(name).read().splitlines()
    i, found = 3, []
    while i < len(lines):
        try:
            nlab, npts = int(lines[i][0:5]), int(lines[i][5:10] or 0)
        except ValueError:
            i += 1
            continue
        i += 1
        if npts == 0:  # a text label, or a boiling curve without points
            i += 1 if nlab == 1 else nlab
            continue
        points = []
        while len(points) < npts:
            record = lines[i]
            i += 1
            for k in range(0, len(record), 22):  # 22 columns per point
                field = record[k:k + 22]
                if field.strip():
                    points.append((float(field[0:10]), float(field[10:20])))
        found.append((points, [t[45:].strip() for t in lines[i:i + nlab]]))
        i += nlab
    return found


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    name, x = sys.argv[1], float(sys.argv[2])
    for points, labels in curves(name):
        for (x1, y1), (x2, y2) in zip(points, points[1:]):
            if x1 != x2 and (x1 - x) * (x2 - x) <= 0:
                y = y1 + (y2 - y1) * (x - x1) / (x2 - x1)
                print(f"{' = '.join(labels[:2])}: {y:.1f} at {x:g}")


if __name__ == "__main__":
    main()
