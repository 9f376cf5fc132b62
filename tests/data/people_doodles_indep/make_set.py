"""Writes the independent people-like drawing set: each label is a few hand-described
strokes (lines, polylines, ellipses, arcs) in a unit box (y up), varied per drawing the way
people vary a phone sketch: proportions, a missing detail, stroke order and direction,
overshoots and gaps at joints, a wobbly pen, size, position and a few degrees of tilt.

    python3 make_set.py            writes NNN_label.points and labels.tsv here
    python3 make_set.py --sheet P  also writes contact sheets P_0.png, P_1.png, ...
"""
import json
import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
PER_LABEL = 8
SEED = 20261224


class Pen:
    """Collects strokes in the unit box; every stroke is a (n, 2) array."""

    def __init__(self, r):
        self.r = r
        self.strokes = []

    def u(self, a, b):
        return float(self.r.uniform(a, b))

    def maybe(self, p):
        return self.r.random() < p

    def _end_slip(self, pts):
        # overshoot or stop short at both ends of an open stroke
        out = [pts]
        for end in (0, -1):
            d = pts[end] - pts[end + (1 if end == 0 else -1)]
            n = np.linalg.norm(d)
            if n < 1e-6:
                continue
            k = self.u(-0.06, 0.09)
            tip = pts[end] + d / n * k
            if k < 0 and len(pts) > 3:
                continue
            if end == 0:
                out.insert(0, tip[None, :])
            else:
                out.append(tip[None, :])
        return np.vstack(out)

    def add(self, pts, slip=True):
        pts = np.asarray(pts, float)
        if slip and len(pts) >= 2:
            pts = self._end_slip(pts)
        if self.maybe(0.3):
            pts = pts[::-1]
        self.strokes.append(pts)

    def line(self, a, b):
        self.add([a, b])

    def poly(self, pts, closed=False):
        pts = [tuple(p) for p in pts]
        if closed:
            pts = pts + [pts[0]]
        self.add(pts)

    def ellipse(self, cx, cy, rx, ry, turn=None):
        a0 = self.u(0, 2 * math.pi)
        sweep = 2 * math.pi + self.u(-0.35, 0.45)
        n = max(16, int(40 * max(rx, ry)) + 12)
        t = a0 + np.linspace(0, sweep, n)
        # people's circles are a little lopsided
        rr = 1 + 0.06 * np.sin(t * 2 + self.u(0, 6))
        pts = np.c_[cx + rx * rr * np.cos(t), cy + ry * rr * np.sin(t)]
        if turn:
            pts = rot(pts - [cx, cy], turn) + [cx, cy]
        self.add(pts, slip=False)

    def arc(self, cx, cy, rx, ry, a0, a1):
        n = max(8, int(abs(a1 - a0) * 10 * max(rx, ry)) + 8)
        t = np.linspace(math.radians(a0), math.radians(a1), n)
        self.add(np.c_[cx + rx * np.cos(t), cy + ry * np.sin(t)])

    def rect(self, x0, y0, x1, y1):
        c = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
        s = int(self.r.integers(4))
        c = c[s:] + c[:s]
        if self.maybe(0.25):  # two L strokes
            self.poly([c[0], c[1], c[2]])
            self.poly([c[2], c[3], c[0]])
        else:
            self.poly(c, closed=True)

    def zigzag(self, x0, x1, y, h, n):
        xs = np.linspace(x0, x1, 2 * n + 1)
        self.poly([(x, y + (h if i % 2 else 0)) for i, x in enumerate(xs)])


def rot(pts, deg):
    a = math.radians(deg)
    m = np.array([[math.cos(a), -math.sin(a)], [math.sin(a), math.cos(a)]])
    return pts @ m.T


def resample(pts, step):
    seg = np.linalg.norm(np.diff(pts, axis=0), axis=1)
    total = seg.sum()
    if total < 1e-9:
        return pts[:1]
    s = np.r_[0, np.cumsum(seg)]
    t = np.linspace(0, total, max(2, int(total / step) + 1))
    return np.c_[np.interp(t, s, pts[:, 0]), np.interp(t, s, pts[:, 1])]


def wobble(r, pts, amp):
    n = len(pts)
    if n < 3:
        return pts
    noise = r.normal(0, 1, (n + 8, 2))
    k = np.ones(9) / 9
    smooth = np.c_[np.convolve(noise[:, 0], k, 'valid'), np.convolve(noise[:, 1], k, 'valid')][:n]
    return pts + smooth * amp * 2.2 + r.normal(0, amp * 0.15, (n, 2))


# --- the labels: each draws one sketch in roughly [-1, 1]^2 -------------------------------

def house(p):
    w, h, rh = p.u(0.6, 0.9), p.u(0.5, 0.8), p.u(0.35, 0.65)
    b = -0.8
    p.rect(-w, b, w, b + h * 1.4)
    top = b + h * 1.4
    ov = p.u(-0.05, 0.15)
    p.poly([(-w - ov, top), (p.u(-0.1, 0.1), top + rh * 1.3), (w + ov, top)])
    if p.maybe(0.8):
        dx = p.u(-0.3, 0.3)
        p.poly([(dx - 0.15, b), (dx - 0.15, b + 0.5), (dx + 0.15, b + 0.5), (dx + 0.15, b)])
    if p.maybe(0.4):
        p.rect(w - 0.45, top - 0.45, w - 0.15, top - 0.15)


def heart(p):
    w, d = p.u(0.8, 1.0), p.u(-1.0, -0.7)
    t = np.linspace(0, 2 * math.pi, 60) + (0 if p.maybe(0.5) else 0.0)
    x = 16 * np.sin(t) ** 3
    y = 13 * np.cos(t) - 5 * np.cos(2 * t) - 2 * np.cos(3 * t) - np.cos(4 * t)
    pts = np.c_[x / 16 * w, (y + 5) / 17 * (-d)]
    if p.maybe(0.5):  # two halves from the top dip
        p.add(pts[:31])
        p.add(pts[30:])
    else:
        p.add(np.vstack([pts, pts[1:4]]), slip=False)


def lightning(p):
    w = p.u(0.5, 0.8)
    p.poly([(0.3 * w, 1), (-0.5 * w, p.u(-0.05, 0.15)), (0.4 * w, p.u(0.0, 0.2)), (-0.3 * w, -1)])


def cloud(p):
    w, h = p.u(0.8, 1.0), p.u(0.35, 0.55)
    n = int(p.r.integers(3, 5))
    pts = [(-w, 0)]
    xs = np.linspace(-w, w, n + 1)
    for i in range(n):
        cx, rx = (xs[i] + xs[i + 1]) / 2, (xs[i + 1] - xs[i]) / 2
        ry = h * p.u(0.8, 1.4)
        t = np.linspace(math.pi, 0, 12)
        pts += list(zip(cx + rx * np.cos(t), ry * np.sin(t)))
    t = np.linspace(0, -math.pi, 14)
    pts += list(zip(w * np.cos(t), h * 0.6 * np.sin(t)))
    p.add(np.array(pts), slip=False)


def star(p):
    r1, r2 = p.u(0.9, 1.0), p.u(0.35, 0.5)
    a0 = 90 + p.u(-8, 8)
    if p.maybe(0.6):  # five lines without lifting the pen
        pts = [(r1 * math.cos(math.radians(a0 + 144 * i)), r1 * math.sin(math.radians(a0 + 144 * i))) for i in range(6)]
    else:
        pts = [((r1 if i % 2 == 0 else r2) * math.cos(math.radians(a0 + 36 * i)),
                (r1 if i % 2 == 0 else r2) * math.sin(math.radians(a0 + 36 * i))) for i in range(11)]
    p.poly(pts)


def sun(p):
    r = p.u(0.35, 0.5)
    p.ellipse(0, 0, r, r)
    n = int(p.r.integers(6, 11))
    a0 = p.u(0, 360)
    for i in range(n):
        a = math.radians(a0 + 360 * i / n + p.u(-8, 8))
        l = p.u(0.25, 0.45)
        p.line((math.cos(a) * (r + 0.12), math.sin(a) * (r + 0.12)), (math.cos(a) * (r + 0.12 + l), math.sin(a) * (r + 0.12 + l)))


def moon(p):
    r = p.u(0.8, 1.0)
    a = math.radians(p.u(45, 60))
    p.arc(0, 0, r, r, math.degrees(a), 360 - math.degrees(a))
    # the inner curve back from the lower tip to the upper one
    x0, y0 = r * math.cos(a), r * math.sin(a)
    depth = r * p.u(0.7, 1.0)
    s = np.linspace(0, 1, 16)
    p.add(np.c_[x0 - depth * np.sin(math.pi * s), -y0 + 2 * y0 * s])


def envelope(p):
    w, h = p.u(0.85, 1.0), p.u(0.55, 0.7)
    p.rect(-w, -h, w, h)
    p.poly([(-w, h), (p.u(-0.05, 0.05), p.u(-0.2, 0.1)), (w, h)])


def key(p):
    r = p.u(0.25, 0.38)
    cx = -0.65
    p.ellipse(cx, 0, r, r)
    p.line((cx + r, 0), (0.95, 0))
    n = int(p.r.integers(1, 3))
    for i in range(n):
        x = 0.85 - i * 0.25
        p.line((x, 0), (x, -p.u(0.2, 0.3)))


def lock(p):
    w, h = p.u(0.55, 0.75), p.u(0.5, 0.65)
    p.rect(-w, -0.9, w, -0.9 + h * 1.6)
    top = -0.9 + h * 1.6
    sw = w * p.u(0.55, 0.75)
    p.arc(0, top, sw, p.u(0.45, 0.65), 0, 180)
    if p.maybe(0.7):
        p.ellipse(0, -0.9 + h * 0.8, 0.08, 0.08)


def eye(p):
    w, h = 1.0, p.u(0.35, 0.55)
    p.add(np.array([(x, h * (1 - x * x)) for x in np.linspace(-w, w, 20)]))
    p.add(np.array([(x, -h * (1 - x * x)) for x in np.linspace(-w, w, 20)]))
    r = h * p.u(0.55, 0.8)
    p.ellipse(p.u(-0.1, 0.1), 0, r, r)
    if p.maybe(0.6):
        p.ellipse(0, 0, r * 0.3, r * 0.3)


def flag(p):
    p.line((-0.7, -1), (-0.7, 1))
    w, h = p.u(0.9, 1.4), p.u(0.5, 0.7)
    if p.maybe(0.5):
        p.poly([(-0.7, 1), (-0.7 + w, 1 - p.u(0, 0.1)), (-0.7 + w, 1 - h), (-0.7, 1 - h)])
    else:
        t = np.linspace(0, 1, 16)
        top = np.c_[-0.7 + w * t, 1 + 0.08 * np.sin(t * 2 * math.pi)]
        bot = np.c_[-0.7 + w * t[::-1], 1 - h + 0.08 * np.sin(t[::-1] * 2 * math.pi)]
        p.add(np.vstack([top, bot]))


def umbrella(p):
    w = p.u(0.9, 1.0)
    h = p.u(0.5, 0.75)
    p.arc(0, 0, w, h, 180, 0) if p.maybe(0.5) else p.arc(0, 0, w, h, 0, 180)
    n = int(p.r.integers(2, 4))
    xs = np.linspace(-w, w, n + 1)
    pts = []
    for i in range(n):
        t = np.linspace(math.pi, 0, 8)
        cx, rx = (xs[i] + xs[i + 1]) / 2, (xs[i + 1] - xs[i]) / 2
        pts += list(zip(cx + rx * np.cos(t), 0.12 * np.sin(t)))
    p.add(np.array(pts))
    p.add(np.array([(0, h), (0, -0.8)] + [(-0.15 - 0.15 * math.cos(a), -0.8 - 0.15 * math.sin(a)) for a in np.linspace(0, math.pi, 6)]))


def tree(p):
    tw = p.u(0.12, 0.22)
    if p.maybe(0.5):  # round crown on a trunk
        p.poly([(-tw, -1), (-tw, -0.2)])
        p.poly([(tw, -1), (tw, -0.2)])
        p.ellipse(0, 0.35, p.u(0.55, 0.8), p.u(0.5, 0.65))
    else:  # pine
        p.rect(-tw, -1, tw, -0.65)
        p.poly([(-0.8, -0.65), (0, 1), (0.8, -0.65)], closed=True)


def cup(p):
    w = p.u(0.5, 0.7)
    p.poly([(-w, 0.7), (-w * p.u(0.8, 1.0), -0.8), (w * p.u(0.8, 1.0), -0.8), (w, 0.7)])
    if p.maybe(0.5):
        p.line((-w, 0.7), (w, 0.7))
    p.arc(w, 0.0, p.u(0.25, 0.35), 0.3, 90, -90)


def light_bulb(p):
    r = p.u(0.55, 0.7)
    n = 26
    t = np.linspace(math.radians(-55), math.radians(235), n)
    cy = 0.3
    pts = np.c_[r * np.cos(t), cy + r * np.sin(t)]
    bw = r * 0.5
    pts = np.vstack([[[-bw, -0.45]], pts[::-1][::-1] * 0 + pts, [[bw, -0.45]]]) if False else np.vstack([[[bw, -0.45]], pts, [[-bw, -0.45]]])
    p.add(pts)
    p.rect(-bw, -0.85, bw, -0.45)
    if p.maybe(0.5):
        p.line((-bw, -0.65), (bw, -0.65))


def rocket(p):
    w = p.u(0.28, 0.4)
    p.poly([(-w, -0.6), (-w, 0.45), (0, 1), (w, 0.45), (w, -0.6)], closed=True)
    if p.maybe(0.8):
        p.poly([(-w, -0.2), (-w - 0.3, -0.8), (-w, -0.6)])
        p.poly([(w, -0.2), (w + 0.3, -0.8), (w, -0.6)])
    if p.maybe(0.6):
        p.ellipse(0, 0.2, 0.13, 0.13)
    if p.maybe(0.5):
        p.zigzag(-w * 0.7, w * 0.7, -0.7, -0.3, 2)


def fish(p):
    w, h = p.u(0.6, 0.8), p.u(0.3, 0.45)
    t = np.linspace(0, 2 * math.pi, 40)
    body = np.c_[w * np.cos(t) + 0.1, h * np.sin(t)]
    p.add(body, slip=False)
    tx = 0.1 - w
    p.poly([(tx + 0.05, 0), (tx - 0.4, h), (tx - 0.4, -h)], closed=True)
    if p.maybe(0.7):
        p.ellipse(0.1 + w * 0.55, h * 0.3, 0.05, 0.05)


def car(p):
    w = 1.0
    y0 = -0.3
    p.poly([(-w, y0), (-w, 0.15), (-0.5, 0.2), (-0.3, 0.6), (0.35, 0.6), (0.55, 0.2), (w, 0.15), (w, y0)], closed=True)
    r = p.u(0.18, 0.26)
    p.ellipse(-0.55, y0 - 0.05, r, r)
    p.ellipse(0.55, y0 - 0.05, r, r)
    if p.maybe(0.4):
        p.line((0.0, 0.6), (0.0, 0.2))


def flower(p):
    cy = 0.35
    r = p.u(0.13, 0.2)
    p.ellipse(0, cy, r, r)
    n = int(p.r.integers(5, 8))
    pts = []
    for i in range(n * 10 + 1):
        a = 2 * math.pi * i / (n * 10)
        rr = r + 0.28 * abs(math.sin(n * a / 2))
        pts.append((rr * math.cos(a), cy + rr * math.sin(a)))
    p.add(np.array(pts), slip=False)
    p.line((0, cy - r - 0.28), (p.u(-0.1, 0.1), -1))
    if p.maybe(0.6):
        p.poly([(0, -0.5), (0.3, -0.3), (0.35, -0.15), (0.05, -0.4)])


def hourglass(p):
    w = p.u(0.5, 0.7)
    p.line((-w - 0.1, 1), (w + 0.1, 1))
    p.line((-w - 0.1, -1), (w + 0.1, -1))
    p.poly([(-w, 1), (-0.06, 0), (-w, -1)])
    p.poly([(w, 1), (0.06, 0), (w, -1)])


def anchor(p):
    p.ellipse(0, 0.8, 0.15, 0.15)
    p.line((0, 0.65), (0, -0.9))
    p.line((-0.4, 0.35), (0.4, 0.35))
    p.arc(0, -0.3, p.u(0.55, 0.7), 0.6, 190, 350)


def crown(p):
    w = p.u(0.8, 1.0)
    n = int(p.r.integers(3, 5))
    pts = [(-w, -0.5), (-w, 0.5)]
    xs = np.linspace(-w, w, n * 2 + 1)
    for i, x in enumerate(xs[1:], 1):
        pts.append((x, 0.5 if i % 2 == 0 else p.u(-0.1, 0.1)))
    pts.append((w, -0.5))
    p.poly(pts, closed=True)


def glasses(p):
    r = p.u(0.3, 0.4)
    d = p.u(0.45, 0.55)
    if p.maybe(0.5):
        p.ellipse(-d, 0, r, r * p.u(0.8, 1))
        p.ellipse(d, 0, r, r * p.u(0.8, 1))
    else:
        p.rect(-d - r, -r * 0.7, -d + r, r * 0.7)
        p.rect(d - r, -r * 0.7, d + r, r * 0.7)
    p.arc(0, 0, d - r, 0.1, 180, 0)
    if p.maybe(0.6):
        p.line((-d - r, 0.1), (-1.0, 0.25))
        p.line((d + r, 0.1), (1.0, 0.25))


def hamburger(p):
    w = p.u(0.8, 1.0)
    p.arc(0, 0.2, w, p.u(0.5, 0.7), 0, 180)
    p.line((-w, 0.2), (w, 0.2))
    p.add(np.c_[np.linspace(-w, w, 20), 0.03 + 0.07 * np.sin(np.linspace(0, 6 * math.pi, 20))])
    if p.maybe(0.7):
        p.rect(-w, -0.35, w, -0.12)
    p.poly([(-w, -0.4), (-w * 0.9, -0.7), (w * 0.9, -0.7), (w, -0.4)], closed=True)


def television(p):
    w, h = 1.0, p.u(0.6, 0.75)
    p.rect(-w, -h, w, h)
    if p.maybe(0.6):
        p.rect(-w + 0.15, -h + 0.15, w - 0.4, h - 0.15)
    p.poly([(-0.35, h + 0.45), (0, h), (0.35, h + 0.45)])
    if p.maybe(0.5):
        p.line((-0.5, -h - 0.2), (-0.4, -h))
        p.line((0.5, -h - 0.2), (0.4, -h))


def boat(p):
    w = 1.0
    p.poly([(-w, -0.1), (-0.6, -0.6), (0.6, -0.6), (w, -0.1)], closed=True)
    if p.maybe(0.5):
        p.rect(-0.35, -0.1, 0.3, 0.35)
        p.rect(-0.2, 0.35, 0.0, 0.65)


def ice_cream(p):
    r = p.u(0.4, 0.55)
    p.poly([(-r, 0.1), (0, -1), (r, 0.1)])
    p.arc(0, 0.1, r, r * p.u(0.9, 1.3), 0, 180)
    if p.maybe(0.4):
        p.line((-r, 0.1), (r, 0.1))
    if p.maybe(0.5):
        p.line((-r * 0.5, -0.15), (r * 0.3, -0.55))


def pizza(p):
    p.poly([(-0.8, 0.6), (0.05, -1), (0.8, 0.6)])
    p.arc(0, -0.3, 1.2, 1.1, 135, 45) if p.maybe(0.3) else p.arc(0, 0.25, 0.85, 0.3, 180, 0)
    for _ in range(int(p.r.integers(2, 4))):
        x, y = p.u(-0.3, 0.3), p.u(-0.2, 0.4)
        p.ellipse(x * (1 - (0.6 - y) / 2), y, 0.08, 0.08)


def snowflake(p):
    n = 3 if p.maybe(0.8) else 4
    a0 = p.u(0, 30)
    for i in range(n):
        a = math.radians(a0 + 180 * i / n)
        c, s = math.cos(a), math.sin(a)
        p.line((-c, -s), (c, s))
        if p.maybe(0.5):
            for e in (1, -1):
                bx, by = e * 0.65 * c, e * 0.65 * s
                for q in (35, -35):
                    b = a + math.radians(q) + (0 if e > 0 else math.pi)
                    p.line((bx, by), (bx + 0.25 * math.cos(b), by + 0.25 * math.sin(b)))


def apple(p):
    r = p.u(0.7, 0.85)
    t = np.linspace(math.radians(95), math.radians(95 + 355), 44)
    rr = 1 - 0.18 * np.exp(-((t % (2 * math.pi) - math.pi / 2) ** 2) / 0.08) - 0.08 * np.exp(-((t % (2 * math.pi) - 1.5 * math.pi) ** 2) / 0.1)
    p.add(np.c_[r * rr * np.cos(t), r * rr * np.sin(t) - 0.1], slip=False)
    p.line((0, r * 0.7), (p.u(0.05, 0.15), r + 0.3))
    if p.maybe(0.6):
        p.poly([(0.05, r + 0.1), (0.3, r + 0.3), (0.45, r + 0.2), (0.1, r + 0.05)])


def dice(p):
    s = p.u(0.7, 0.85)
    p.rect(-s, -s, s, s)
    n = int(p.r.integers(1, 7))
    spots = {1: [(0, 0)], 2: [(-1, 1), (1, -1)], 3: [(-1, 1), (0, 0), (1, -1)], 4: [(-1, 1), (1, 1), (-1, -1), (1, -1)],
             5: [(-1, 1), (1, 1), (0, 0), (-1, -1), (1, -1)], 6: [(-1, 1), (1, 1), (-1, 0), (1, 0), (-1, -1), (1, -1)]}[n]
    for x, y in spots:
        p.ellipse(x * s * 0.5, y * s * 0.5, 0.08, 0.08)


def bed(p):
    p.line((-1, 0.6), (-1, -0.6))
    p.line((-1, -0.2), (1, -0.2))
    p.line((1, 0.2), (1, -0.6))
    p.line((-1, 0.15), (1, 0.15))
    if p.maybe(0.6):
        p.rect(-0.9, 0.15, -0.5, 0.4)


def chair(p):
    s = p.u(0.5, 0.7)
    p.poly([(-0.4, 1), (-0.4, -1)])
    p.line((-0.4, 0), (0.45, 0))
    p.line((0.45, 0), (0.45, -1))
    if p.maybe(0.5):
        p.line((-0.4, 1), (-0.2 + s * 0, 1))


def door(p):
    w = p.u(0.45, 0.6)
    p.poly([(-w, -1), (-w, 1), (w, 1), (w, -1)])
    p.ellipse(w * 0.6, 0, 0.07, 0.07)
    if p.maybe(0.3):
        p.line((-w - 0.2, -1), (w + 0.2, -1))


def hat(p):
    w = p.u(0.35, 0.5)
    h = p.u(0.5, 0.9)
    p.poly([(-w, -0.3), (-w * 0.95, -0.3 + h), (w * 0.95, -0.3 + h), (w, -0.3)])
    p.add(np.array([(x, -0.3 - 0.15 * (1 - x * x)) for x in np.linspace(-1, 1, 18)]))
    if p.maybe(0.5):
        p.line((-w, -0.1), (w, -0.1))


def shirt(p):
    p.poly([(-0.25, 0.8), (-0.9, 0.5), (-1, 0.1), (-0.6, 0.05), (-0.55, -0.9), (0.55, -0.9), (0.6, 0.05), (1, 0.1), (0.9, 0.5), (0.25, 0.8)])
    p.arc(0, 0.8, 0.25, 0.2, 180, 360)


def basketball(p):
    r = p.u(0.8, 1.0)
    p.ellipse(0, 0, r, r)
    p.line((-r, 0), (r, 0))
    p.line((0, -r), (0, r))
    if p.maybe(0.7):
        p.arc(-r * 1.15, 0, r * 0.6, r * 0.8, -50, 50)
        p.arc(r * 1.15, 0, r * 0.6, r * 0.8, 130, 230)


def bone(p):
    l = p.u(0.55, 0.7)
    w = p.u(0.1, 0.16)
    r = p.u(0.14, 0.19)
    p.line((-l, w), (l, w))
    p.line((-l, -w), (l, -w))
    for s in (-1, 1):
        p.ellipse(s * (l + r * 0.6), w + r * 0.7, r, r)
        p.ellipse(s * (l + r * 0.6), -w - r * 0.7, r, r)


def egg(p):
    t = np.linspace(0, 2 * math.pi, 40) + p.u(0, 6)
    w, h = p.u(0.5, 0.65), p.u(0.8, 0.95)
    p.add(np.c_[w * np.cos(t) * (1 - 0.18 * np.sin(t)), h * np.sin(t)], slip=False)


def tooth(p):
    w = p.u(0.6, 0.75)
    pts = [(-0.15, -0.5), (-0.3, -1.0), (-w, 0.1)]
    arcs = [(-w, 0.3), (-w * 0.8, 0.75), (-0.35, 0.85), (0, 0.65), (0.35, 0.85), (w * 0.8, 0.75), (w, 0.3), (w, 0.1), (0.3, -1.0), (0.15, -0.5), (0, -0.45)]
    p.add(np.array(pts + arcs))


def wine_glass(p):
    w = p.u(0.45, 0.6)
    p.add(np.array([(w * math.cos(a), 0.55 + 0.5 * math.sin(a)) for a in np.linspace(0, -math.pi, 16)] + [(-w, 1.0)]))
    p.line((w, 0.55), (w, 1.0))
    if p.maybe(0.4):
        p.line((-w, 1.0), (w, 1.0))
    p.line((0, 0.05), (0, -0.85))
    p.line((-0.4, -0.9), (0.4, -0.9))


def cheese(p):
    p.poly([(-1, -0.5), (1, -0.5), (1, 0.25), (-1, -0.05)], closed=True)
    if p.maybe(0.7):
        p.poly([(-1, -0.05), (0.5, 0.6), (1, 0.25)])
    for _ in range(int(p.r.integers(1, 4))):
        p.ellipse(p.u(-0.6, 0.6), p.u(-0.35, -0.05), 0.1, 0.08)


def ghost(p):
    w = p.u(0.6, 0.75)
    pts = [(w * math.cos(a), 0.2 + w * math.sin(a)) for a in np.linspace(0, math.pi, 16)]
    pts += [(-w, -0.9)]
    n = int(p.r.integers(3, 5))
    xs = np.linspace(-w, w, n * 2 + 1)
    pts += [(x, -0.9 + (0.2 if i % 2 else 0)) for i, x in enumerate(xs[1:], 1)]
    pts += [(w, 0.2)]
    p.add(np.array(pts))
    p.ellipse(-0.22, 0.3, 0.09, 0.12)
    p.ellipse(0.22, 0.3, 0.09, 0.12)


def hammer(p):
    p.rect(-0.12, -1, 0.12, 0.4)
    p.rect(-0.7, 0.4, 0.7, 0.85)


def mountain(p):
    pts = [(-1, -0.7), (-0.3, 0.7), (0.05, 0.1), (0.45, 0.5), (1, -0.7)] if p.maybe(0.6) else [(-1, -0.7), (0, 0.8), (1, -0.7)]
    p.poly(pts)
    if p.maybe(0.5):
        p.line((-1.05, -0.7), (1.05, -0.7))
    if p.maybe(0.5):
        p.zigzag(-0.55, -0.05, 0.25, 0.15, 2) if len(pts) == 5 else p.zigzag(-0.35, 0.35, 0.25, 0.15, 2)


def rainbow(p):
    n = int(p.r.integers(3, 5))
    for i in range(n):
        r = 1.0 - i * 0.18
        p.arc(0, -0.4, r, r * 0.95, 180, 0)
    if p.maybe(0.4):
        p.ellipse(-0.9, -0.5, 0.25, 0.15)


def tent(p):
    p.poly([(-1, -0.7), (0, 0.8), (1, -0.7)], closed=p.maybe(0.5))
    p.poly([(-0.3, -0.7), (0, 0.0), (0.3, -0.7)])
    if p.maybe(0.4):
        p.line((0, 0.8), (0.1, 1.0))


def carrot(p):
    p.poly([(-0.3, 0.5), (0.05, -1), (0.3, 0.5)], closed=True)
    for dx in (-0.15, 0.0, 0.15):
        if p.maybe(0.85):
            p.line((dx * 0.5, 0.5), (dx * 2, 0.95 + p.u(-0.05, 0.05)))
    if p.maybe(0.5):
        p.line((-0.15, 0.0), (0.05, 0.0))


def balloon(p):
    w, h = p.u(0.45, 0.6), p.u(0.55, 0.7)
    p.ellipse(0, 0.35, w, h)
    y = 0.35 - h
    p.add(np.array([(0.1 * math.sin(s * 9), y - s * 1.2) for s in np.linspace(0, 1, 14)]))
    if p.maybe(0.5):
        p.poly([(-0.08, y - 0.08), (0, y), (0.08, y - 0.08)], closed=True)


def banana(p):
    t = np.linspace(math.radians(200), math.radians(340), 18)
    outer = np.c_[1.0 * np.cos(t), 0.5 + 1.0 * np.sin(t)]
    inner = np.c_[0.95 * np.cos(t[::-1]), 0.5 + 0.65 * np.sin(t[::-1])]
    p.add(np.vstack([outer, inner, outer[:1]]))
    if p.maybe(0.6):
        p.line((outer[-1][0], outer[-1][1]), (outer[-1][0] + 0.15, outer[-1][1] + 0.1))


def bottle(p):
    w, nw = p.u(0.35, 0.45), p.u(0.1, 0.15)
    p.poly([(-nw, 1), (-nw, 0.5), (-w, 0.15), (-w, -1), (w, -1), (w, 0.15), (nw, 0.5), (nw, 1)])
    if p.maybe(0.5):
        p.line((-nw, 1), (nw, 1))
    if p.maybe(0.4):
        p.rect(-w, -0.6, w, -0.1)


def cherry(p):
    r = p.u(0.25, 0.32)
    p.ellipse(-0.4, -0.55, r, r)
    p.ellipse(0.35, -0.6, r, r)
    p.poly([(-0.4, -0.55 + r), (0.05, 0.6), (0.35, -0.6 + r)])
    if p.maybe(0.5):
        p.poly([(0.05, 0.6), (0.35, 0.8), (0.5, 0.65), (0.1, 0.55)])


def mushroom(p):
    w = p.u(0.8, 1.0)
    p.add(np.array([(w * math.cos(a), 0 + p.u(0.6, 0.7) * math.sin(a)) for a in np.linspace(0, math.pi, 18)] + [(w, 0)]))
    s = p.u(0.2, 0.3)
    p.poly([(-s, 0), (-s, -0.9), (s, -0.9), (s, 0)])
    if p.maybe(0.5):
        p.ellipse(-0.35, 0.3, 0.09, 0.09)
        p.ellipse(0.3, 0.35, 0.09, 0.09)


def sailboat(p):
    p.poly([(-1, -0.4), (-0.7, -0.8), (0.7, -0.8), (1, -0.4)], closed=True)
    p.line((0, -0.4), (0, 1))
    p.poly([(0, 0.95), (0.7, -0.3), (0, -0.3)])
    if p.maybe(0.5):
        p.poly([(0, 0.7), (-0.5, -0.3), (0, -0.3)])


def cactus(p):
    w = p.u(0.2, 0.28)
    p.add(np.array([(-w, -1), (-w, 0.7)] + [(w * math.cos(a), 0.7 + w * math.sin(a)) for a in np.linspace(math.pi, 0, 8)] + [(w, -1)]))
    p.poly([(-w, 0.0), (-0.6, 0.0), (-0.6, 0.5)])
    p.poly([(w, -0.25), (0.6, -0.25), (0.6, 0.25)])
    if p.maybe(0.4):
        p.line((-0.8, -1), (0.8, -1))


def donut(p):
    r = p.u(0.8, 1.0)
    p.ellipse(0, 0, r, r * p.u(0.85, 1.0))
    p.ellipse(0, 0, r * 0.35, r * 0.32)
    if p.maybe(0.4):
        for _ in range(4):
            a = p.u(0, 6.28)
            x, y = 0.65 * r * math.cos(a), 0.65 * r * math.sin(a)
            p.line((x, y), (x + 0.08, y + 0.05))


def grapes(p):
    rows = [3, 2, 1] if p.maybe(0.6) else [4, 3, 2, 1]
    r = 0.2
    y = 0.45
    for n in rows:
        for i in range(n):
            p.ellipse((i - (n - 1) / 2) * 2 * r * 0.95 + p.u(-0.03, 0.03), y, r, r)
        y -= 2 * r * 0.85
    p.line((0, 0.65), (0.1, 1.0))


def ladder(p):
    w = p.u(0.35, 0.5)
    p.line((-w, -1), (-w, 1))
    p.line((w, -1), (w, 1))
    n = int(p.r.integers(3, 6))
    for y in np.linspace(-0.75, 0.75, n):
        p.line((-w, y), (w, y))


def snowman(p):
    r1, r2 = p.u(0.45, 0.55), p.u(0.3, 0.38)
    p.ellipse(0, -1 + r1, r1, r1)
    p.ellipse(0, -1 + 2 * r1 + r2 * 0.9, r2, r2)
    top = -1 + 2 * r1 + r2 * 1.8
    if p.maybe(0.4):
        p.ellipse(0, top + 0.18, 0.2, 0.2)
    if p.maybe(0.5):
        p.line((-r1 * 0.8, -1 + r1 * 1.5), (-r1 - 0.4, -1 + r1 * 1.5 + 0.3))
        p.line((r1 * 0.8, -1 + r1 * 1.5), (r1 + 0.4, -1 + r1 * 1.5 + 0.3))


def lollipop(p):
    r = p.u(0.45, 0.55)
    p.ellipse(0, 0.45, r, r)
    p.line((0, 0.45 - r), (0, -1))
    if p.maybe(0.6):
        t = np.linspace(0, 4 * math.pi, 40)
        p.add(np.c_[r * 0.8 * t / t[-1] * np.cos(t), 0.45 + r * 0.8 * t / t[-1] * np.sin(t)])


def sock(p):
    w = p.u(0.25, 0.35)
    p.add(np.array([(-w, 1), (-w, -0.3)] + [(-w + 0.35 + 0.35 * math.cos(a), -0.3 + 0.35 * math.sin(a) * 1.3) for a in np.linspace(math.pi, 1.5 * math.pi, 6)]
                   + [(0.7, -0.75), (0.8, -0.5), (0.6, -0.3), (w, 0.0), (w, 1)]))
    if p.maybe(0.5):
        p.line((-w, 0.75), (w, 0.75))


def kite(p):
    p.poly([(0, 1), (0.5, 0.3), (0, -0.5), (-0.5, 0.3)], closed=True)
    if p.maybe(0.6):
        p.line((0, 1), (0, -0.5))
        p.line((-0.5, 0.3), (0.5, 0.3))
    p.add(np.array([(0.15 * math.sin(s * 12), -0.5 - s * 0.5) for s in np.linspace(0, 1, 14)]))


def candle(p):
    w = p.u(0.22, 0.3)
    p.rect(-w, -1, w, 0.4)
    p.line((0, 0.4), (0, 0.55))
    p.add(np.array([(0, 0.55)] + [(0.13 * math.sin(a), 0.55 + 0.25 * (1 - math.cos(a)) * 0.9) for a in np.linspace(0, 2 * math.pi, 14)]))


def snail(p):
    t = np.linspace(0, 5 * math.pi, 50)
    rr = 0.6 * (1 - t / t[-1] * 0.9)
    p.add(np.c_[0.1 + rr * np.cos(t), 0.1 + rr * np.sin(t)])
    p.add(np.array([(-0.9, -0.5), (0.9, -0.5), (0.95, -0.3), (0.7, -0.3)]))
    p.line((0.8, -0.3), (0.85, 0.2))
    if p.maybe(0.6):
        p.line((0.9, -0.3), (1.05, 0.15))


def spider(p):
    r = p.u(0.25, 0.35)
    p.ellipse(0, 0, r, r * 1.1)
    if p.maybe(0.4):
        p.ellipse(0, r * 1.1 + 0.12, 0.14, 0.12)
    for s in (-1, 1):
        for k, a in enumerate((35, 10, -15, -40)):
            a = math.radians(a)
            kx, ky = s * (r + 0.35) * math.cos(a), (r + 0.35) * math.sin(a) + 0.2
            p.poly([(s * r * 0.8 * math.cos(a), r * 0.8 * math.sin(a)), (kx, ky), (kx + s * 0.3, ky - 0.45)])


def bucket(p):
    p.poly([(-0.75, 0.5), (-0.55, -0.9), (0.55, -0.9), (0.75, 0.5)])
    p.ellipse(0, 0.5, 0.75, 0.15) if p.maybe(0.5) else p.line((-0.75, 0.5), (0.75, 0.5))
    p.arc(0, 0.5, 0.72, 0.55, 0, 180)


def sword(p):
    p.poly([(-0.1, -0.35), (-0.1, 0.8), (0, 1), (0.1, 0.8), (0.1, -0.35)])
    p.line((-0.4, -0.35), (0.4, -0.35))
    p.line((0, -0.35), (0, -0.9))
    if p.maybe(0.5):
        p.ellipse(0, -0.95, 0.06, 0.06)


def axe(p):
    p.line((p.u(-0.15, 0.0), -1), (0.1, 0.95))
    # the head: narrow at the handle, a curved cutting edge away from it
    e = p.u(0.6, 0.8)
    edge = [(e + 0.12 * math.cos(a), 0.55 + 0.42 * math.sin(a)) for a in np.linspace(math.pi / 2, -math.pi / 2, 9)]
    p.add(np.array([(0.07, 0.7)] + edge + [(0.05, 0.42)]))
    if p.maybe(0.4):
        p.poly([(0.08, 0.7), (-0.25, 0.62), (0.05, 0.45)])


def smartphone(p):
    w, h = p.u(0.45, 0.55), p.u(0.85, 1.0)
    p.rect(-w, -h, w, h)
    if p.maybe(0.6):
        p.ellipse(0, -h + 0.13, 0.06, 0.06)
    if p.maybe(0.5):
        p.rect(-w + 0.08, -h + 0.28, w - 0.08, h - 0.15)
    else:
        p.line((-0.1, h - 0.1), (0.1, h - 0.1))


def pencil(p):
    w = 0.18
    p.poly([(-1, w), (0.55, w), (1, 0), (0.55, -w), (-1, -w)], closed=p.maybe(0.6))
    p.line((0.55, w), (0.55, -w))
    if p.maybe(0.5):
        p.line((-0.75, w), (-0.75, -w))


def scissors(p):
    r = p.u(0.2, 0.26)
    p.ellipse(-0.7, 0.35, r, r)
    p.ellipse(-0.7, -0.35, r, r)
    p.line((-0.7 + r, 0.3), (1.0, -0.35))
    p.line((-0.7 + r, -0.3), (1.0, 0.35))


def bicycle(p):
    r = p.u(0.35, 0.45)
    p.ellipse(-0.6, -0.3, r, r)
    p.ellipse(0.6, -0.3, r, r)
    p.poly([(-0.6, -0.3), (-0.1, 0.3), (0.45, 0.3), (0.0, -0.3), (-0.6, -0.3)])
    p.line((0.45, 0.3), (0.6, -0.3))
    if p.maybe(0.7):
        p.line((-0.1, 0.3), (-0.2, 0.45))
        p.line((0.45, 0.3), (0.4, 0.55))


def alarm_clock(p):
    r = p.u(0.65, 0.8)
    p.ellipse(0, -0.1, r, r)
    p.line((0, -0.1), (0, -0.1 + r * 0.6))
    p.line((0, -0.1), (r * 0.45, -0.1))
    if p.maybe(0.7):
        p.arc(-r * 0.7, r * 0.7, 0.25, 0.2, 20, 200)
        p.arc(r * 0.7, r * 0.7, 0.25, 0.2, -20, 160)
    if p.maybe(0.4):
        p.line((-r * 0.6, -0.1 - r * 0.8), (-r * 0.8, -0.1 - r - 0.15))
        p.line((r * 0.6, -0.1 - r * 0.8), (r * 0.8, -0.1 - r - 0.15))


def butterfly(p):
    p.add(np.array([(0, 0.5), (0, -0.6)]))
    for s in (-1, 1):
        p.add(np.array([(0, 0.1), (s * 0.6, 0.8), (s * 1.0, 0.6), (s * 0.8, 0.1), (0, 0.05), (s * 0.7, -0.2), (s * 0.6, -0.6), (s * 0.2, -0.5), (0, -0.1)]))
    if p.maybe(0.6):
        p.line((0, 0.5), (-0.25, 0.85))
        p.line((0, 0.5), (0.25, 0.85))


def diamond(p):
    w = p.u(0.85, 1.0)
    p.poly([(-w, 0.35), (-0.5, 0.8), (0.5, 0.8), (w, 0.35), (0, -0.9)], closed=True)
    p.line((-w, 0.35), (w, 0.35))
    if p.maybe(0.6):
        p.poly([(-0.35, 0.35), (0, -0.9), (0.35, 0.35)])


def book(p):
    p.poly([(0, -0.6), (-1, -0.45), (-1, 0.75), (0, 0.6), (1, 0.75), (1, -0.45), (0, -0.6)])
    p.line((0, 0.6), (0, -0.6))
    if p.maybe(0.5):
        for y in (0.3, 0.05):
            p.line((-0.8, y + 0.05), (-0.2, y))


def leaf(p):
    t = np.linspace(0, 1, 16)
    w = p.u(0.35, 0.5)
    up = np.c_[-0.8 + 1.6 * t, -0.8 + 1.6 * t + w * np.sin(t * math.pi)]
    down = np.c_[0.8 - 1.6 * t, 0.8 - 1.6 * t - w * np.sin(t * math.pi)]
    p.add(np.vstack([up, down]), slip=False)
    p.line((-1.0, -1.0), (0.6, 0.6))


def camera(p):
    p.rect(-1, -0.6, 1, 0.5)
    p.poly([(-0.35, 0.5), (-0.25, 0.75), (0.25, 0.75), (0.35, 0.5)])
    r = p.u(0.3, 0.4)
    p.ellipse(0, -0.05, r, r)
    if p.maybe(0.5):
        p.ellipse(0, -0.05, r * 0.45, r * 0.45)


def cake(p):
    p.rect(-0.8, -0.8, 0.8, 0.2)
    if p.maybe(0.6):
        p.add(np.c_[np.linspace(-0.8, 0.8, 16), -0.2 + 0.1 * np.sin(np.linspace(0, 5 * math.pi, 16))])
    n = int(p.r.integers(1, 4))
    for x in np.linspace(-0.4, 0.4, n) if n > 1 else [0]:
        p.line((x, 0.2), (x, 0.6))
        if p.maybe(0.6):
            p.ellipse(x, 0.72, 0.05, 0.09)


def train(p):
    p.rect(-1, -0.4, 0.3, 0.2)
    p.rect(0.3, -0.4, 1.0, 0.6)
    p.rect(-0.75, 0.2, -0.5, 0.55)
    for x in (-0.7, -0.1, 0.6):
        p.ellipse(x, -0.5, 0.17, 0.17)


def bus(p):
    p.rect(-1, -0.4, 1, 0.5)
    for i in range(int(p.r.integers(2, 5))):
        x = -0.85 + i * 0.42
        p.rect(x, 0.05, x + 0.3, 0.35)
    p.ellipse(-0.55, -0.45, 0.16, 0.16)
    p.ellipse(0.55, -0.45, 0.16, 0.16)


def airplane(p):
    p.poly([(-1, 0.05), (0.85, 0.12), (1, 0.0), (0.85, -0.12), (-1, -0.05)], closed=p.maybe(0.5))
    p.poly([(0.2, 0.08), (-0.2, 0.8), (-0.35, 0.8), (-0.15, 0.08)])
    p.poly([(0.2, -0.08), (-0.2, -0.8), (-0.35, -0.8), (-0.15, -0.08)])
    p.poly([(-0.8, 0.05), (-1, 0.35), (-1.05, 0.05)])


def heart_balloon_placeholder(p):
    pass


def strawberry(p):
    pts = [(-0.7, 0.5), (-0.6, -0.2), (0, -1), (0.6, -0.2), (0.7, 0.5)]
    p.add(np.array(pts + [(0.35, 0.6), (-0.35, 0.6), (-0.7, 0.5)]))
    p.zigzag(-0.5, 0.5, 0.55, 0.25, 3)
    for _ in range(int(p.r.integers(2, 6))):
        x, y = p.u(-0.35, 0.35), p.u(-0.5, 0.3)
        p.line((x, y), (x + 0.03, y - 0.06))


def pear(p):
    pts = []
    for a in np.linspace(math.radians(80), math.radians(80 + 360), 44):
        y = math.sin(a)
        wid = 0.35 + 0.3 * (1 - y) / 2 + 0.2 * max(0, -y)
        pts.append((wid * math.cos(a), -0.1 + 0.8 * y))
    p.add(np.array(pts), slip=False)
    p.line((0, 0.65), (0.1, 0.95))


def turtle(p):
    p.arc(0, -0.3, 0.75, 0.75, 0, 180)
    p.line((-0.85, -0.3), (0.85, -0.3))
    p.ellipse(1.0, -0.1, 0.2, 0.17)
    for x in (-0.5, 0.45):
        p.poly([(x - 0.12, -0.3), (x - 0.12, -0.55), (x + 0.12, -0.55), (x + 0.12, -0.3)])
    if p.maybe(0.5):
        p.line((-0.75, -0.25), (-0.95, -0.4))


def owl(p):
    p.ellipse(0, 0, 0.65, 0.85)
    p.ellipse(-0.25, 0.3, 0.17, 0.17)
    p.ellipse(0.25, 0.3, 0.17, 0.17)
    p.poly([(-0.08, 0.1), (0, -0.05), (0.08, 0.1)])
    if p.maybe(0.6):
        p.poly([(-0.45, 0.6), (-0.5, 0.95), (-0.25, 0.75)])
        p.poly([(0.45, 0.6), (0.5, 0.95), (0.25, 0.75)])


LABELS = {
    'house': house, 'heart': heart, 'lightning': lightning, 'cloud': cloud, 'star': star, 'sun': sun,
    'moon': moon, 'envelope': envelope, 'key': key, 'lock': lock, 'eye': eye, 'flag': flag,
    'umbrella': umbrella, 'tree': tree, 'cup': cup, 'light bulb': light_bulb, 'rocket': rocket,
    'fish': fish, 'car': car, 'flower': flower, 'hourglass': hourglass, 'anchor': anchor,
    'crown': crown, 'glasses': glasses, 'hamburger': hamburger, 'television': television,
    'boat': boat, 'ice cream': ice_cream, 'pizza': pizza, 'snowflake': snowflake, 'apple': apple,
    'dice': dice, 'bed': bed, 'chair': chair, 'door': door, 'hat': hat, 'shirt': shirt,
    'basketball': basketball, 'bone': bone, 'egg': egg, 'tooth': tooth, 'wine glass': wine_glass,
    'cheese': cheese, 'ghost': ghost, 'hammer': hammer, 'mountain': mountain, 'rainbow': rainbow,
    'tent': tent, 'carrot': carrot, 'balloon': balloon, 'banana': banana, 'bottle': bottle,
    'cherry': cherry, 'mushroom': mushroom, 'sailboat': sailboat, 'cactus': cactus, 'donut': donut,
    'grapes': grapes, 'ladder': ladder, 'snowman': snowman, 'lollipop': lollipop, 'sock': sock,
    'kite': kite, 'candle': candle, 'snail': snail, 'spider': spider, 'bucket': bucket,
    'sword': sword, 'axe': axe, 'smartphone': smartphone, 'pencil': pencil, 'scissors': scissors,
    'bicycle': bicycle, 'alarm clock': alarm_clock, 'butterfly': butterfly, 'diamond': diamond,
    'book': book, 'leaf': leaf, 'camera': camera, 'cake': cake, 'train': train, 'bus': bus,
    'airplane': airplane, 'strawberry': strawberry, 'pear': pear, 'turtle': turtle, 'owl': owl,
}


def drawing(r, fn):
    pen = Pen(r)
    fn(pen)
    strokes = pen.strokes
    # people often draw the outline first, but not always
    if r.random() < 0.3 and len(strokes) > 2:
        i, j = r.choice(len(strokes), 2, replace=False)
        strokes[i], strokes[j] = strokes[j], strokes[i]
    # uneven proportions, tilt, size, place
    sx = r.uniform(0.85, 1.15)
    sy = r.uniform(0.85, 1.15)
    tilt = r.uniform(-8, 8)
    size = r.uniform(2.8, 4.4)
    off = r.uniform(-0.9, 0.9, 2)
    amp = r.uniform(0.012, 0.03)
    placed = [rot(wobble(r, resample(s * [sx, sy], 0.05), amp), tilt) * size + off for s in strokes]
    # a drawing that runs off the area is pushed back in, not cut
    allp = np.vstack(placed)
    shift = np.clip(allp.min(axis=0), None, -5.8) * -1 - 5.8 + np.clip(allp.max(axis=0), 5.8, None) * -1 + 5.8
    out = []
    for s in placed:
        s = s + shift
        out.append({'points': [{'x': round(float(x), 3), 'y': round(float(y), 3)} for x, y in s], 'colorIndex': 0})
    return {'style': 1, 'data': out}


def main():
    vocab = [l.split(',')[0].strip().lower() for l in open(os.path.join(HERE, '..', '..', '..', 'content', 'vocabulary.txt'), encoding='utf-8') if l.strip()]
    missing = [k for k in LABELS if k not in vocab]
    if missing:
        sys.exit('not in the vocabulary: ' + ', '.join(missing))
    r = np.random.default_rng(SEED)
    rows, drawings = [], []
    for label, fn in LABELS.items():
        for i in range(PER_LABEL):
            name = f'{label.replace(" ", "_")}_{i}.points'
            d = drawing(r, fn)
            with open(os.path.join(HERE, name), 'w', encoding='utf-8') as f:
                json.dump(d, f, separators=(',', ':'))
            rows.append((name, label))
            drawings.append(d)
    with open(os.path.join(HERE, 'labels.tsv'), 'w', encoding='utf-8') as f:
        f.writelines(f'{n}\t{l}\n' for n, l in rows)
    if '--sheet' in sys.argv:  # pages of 22 labels: PREFIX_0.png, PREFIX_1.png, ...
        prefix, page = sys.argv[sys.argv.index('--sheet') + 1], 22 * PER_LABEL
        for k in range(0, len(rows), page):
            sheet(rows[k:k + page], drawings[k:k + page], f'{prefix}_{k // page}.png')


def sheet(rows, drawings, path):
    """A contact sheet as a grey PNG (numpy and zlib only), one row per label."""
    import struct
    import zlib
    cell, cols = 96, PER_LABEL
    nrows = (len(rows) + cols - 1) // cols
    img = np.full((cell * nrows, cell * cols), 255, np.uint8)
    for k, d in enumerate(drawings):
        ox, oy = (k % cols) * cell, (k // cols) * cell
        img[oy, ox:ox + cell] = 190
        img[oy:oy + cell, ox] = 190
        for s in d['data']:
            pts = np.array([(q['x'], q['y']) for q in s['points']])
            pts = resample(pts, 0.02) if len(pts) > 1 else pts
            x = np.clip((ox + (pts[:, 0] + 6.5) / 13 * cell).astype(int), 0, img.shape[1] - 1)
            y = np.clip((oy + (6.5 - pts[:, 1]) / 13 * cell).astype(int), 0, img.shape[0] - 1)
            img[y, x] = 0
    raw = b''.join(b'\x00' + img[r].tobytes() for r in range(img.shape[0]))

    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', img.shape[1], img.shape[0], 8, 0, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


if __name__ == '__main__':
    main()
