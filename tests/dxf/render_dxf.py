#!/usr/bin/env python3
"""Renders drawing files to one PNG, for looking at what the converter made.

    render_dxf.py OUT.png FILE.dxf [FILE.dxf ...]

The files are drawn on top of each other, so the four files of the default mode show as one
drawing. Needs ezdxf and matplotlib.
"""
import sys

import ezdxf
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402


def main():
    out, names = sys.argv[1], sys.argv[2:]
    fig = plt.figure(figsize=(10, 10), dpi=110)
    ax = fig.add_axes([0, 0, 1, 1])
    for name in names:
        doc = ezdxf.readfile(name)
        Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(
            doc.modelspace(), finalize=False)
    ax.set_aspect("equal")
    ax.autoscale()
    fig.savefig(out)


if __name__ == "__main__":
    main()
