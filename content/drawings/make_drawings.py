#!/usr/bin/env python3
"""Writes the prepared test drawings (<item>.points, the game's drawing file form):
strokes in world units inside (-6, -6)..(6, 6), sampled about every 0.4 units with a
little fixed hand wobble. Run from anywhere: python3 make_drawings.py"""
import json
import math
import os
import random

STEP = 0.4


def resample(path, step=STEP):
    out = [path[0]]
    for (x0, y0), (x1, y1) in zip(path, path[1:]):
        d = math.hypot(x1 - x0, y1 - y0)
        n = max(1, int(math.ceil(d / step)))
        for i in range(1, n + 1):
            out.append((x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n))
    return out


def arc(cx, cy, rx, ry, a0, a1, n=48):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def wobble(stroke, rng, amount=0.05):
    return [(x + rng.uniform(-amount, amount), y + rng.uniform(-amount, amount)) for x, y in stroke]


def apple():
    # Body: two lobes meeting in a dip at the top and a softer one at the bottom.
    body = arc(-1.25, 0, 2.6, 3.2, 80, 290) + arc(1.25, 0, 2.6, 3.2, 250, 460)
    stem = [(0, 2.9), (0.15, 3.8), (0.45, 4.6)]
    leaf = arc(1.35, 4.2, 0.9, 0.45, 190, 370) + arc(1.35, 4.2, 0.9, 0.45, 10, 190)
    return [body, stem, leaf]


def ladder():
    left = [(-2, -5), (-2, 5)]
    right = [(2, -5), (2, 5)]
    rungs = [[(-2, y), (2, y)] for y in (-3.5, -1.5, 0.5, 2.5, 4.5)]
    return [left, right] + rungs


def house():
    walls = [(-4, 1), (-4, -4.5), (4, -4.5), (4, 1)]
    roof = [(-5, 0.6), (0, 5), (5, 0.6)]
    door = [(-1, -4.5), (-1, -1), (1, -1), (1, -4.5)]
    return [walls, roof, door]


def write(name, strokes, seed):
    rng = random.Random(seed)
    data = []
    for s in strokes:
        pts = wobble(resample(s), rng)
        data.append({"points": [{"x": round(x, 3), "y": round(y, 3)} for x, y in pts], "colorIndex": 0})
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name + ".points")
    with open(path, "w") as f:
        json.dump({"style": 1, "data": data}, f, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    write("apple", apple(), 1)
    write("ladder", ladder(), 2)
    write("house", house(), 3)
