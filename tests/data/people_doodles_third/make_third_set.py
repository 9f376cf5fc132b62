#!/usr/bin/env python3
"""Quick finger drawings of each label, coded from descriptions.txt.

Each label is a small function that draws the object the way descriptions.txt says, in its own
units (y up), with random choices of variant, proportion and detail. The drawing is then placed
at a random size, position, slant and facing, given a hand's wobble, and sampled like a finger
(a point every 0.15-0.3 world units, in drawing order).

    python3 make_third_set.py [--seed N] [--per-label K] [--out DIR]
"""
import argparse
import json
import math
import os
import random

TAU = 2 * math.pi
AREA = 5.9  # every point stays inside (-AREA, -AREA)..(AREA, AREA)
DRAWERS = {}
NO_MIRROR = {"facebook"}  # a letter reads wrong when flipped


def draws(name):
    def reg(fn):
        DRAWERS[name] = fn
        return fn
    return reg


# ---- paths (dense point lists in the drawing's own units) ----

def seg(a, b, bend=0.0):
    ax, ay = a
    bx, by = b
    L = math.hypot(bx - ax, by - ay)
    mx, my = (ax + bx) / 2 - (by - ay) * bend, (ay + by) / 2 + (bx - ax) * bend
    n = max(3, int(L / 0.01))
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        out.append((u * u * ax + 2 * u * t * mx + t * t * bx, u * u * ay + 2 * u * t * my + t * t * by))
    return out


def poly(pts):
    out = []
    for a, b in zip(pts, pts[1:]):
        s = seg(a, b)
        out.extend(s if not out else s[1:])
    return out


def arc(cx, cy, rx, ry, a0, a1):
    n = max(8, int(abs(a1 - a0) * max(rx, ry) / 0.01))
    return [(cx + rx * math.cos(a0 + (a1 - a0) * i / n), cy + ry * math.sin(a0 + (a1 - a0) * i / n))
            for i in range(n + 1)]


def curve(pts):
    """Catmull-Rom through pts."""
    if len(pts) < 3:
        return poly(pts)
    ext = [pts[0]] + list(pts) + [pts[-1]]
    out = []
    for i in range(1, len(ext) - 2):
        p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
        L = math.hypot(p2[0] - p1[0], p2[1] - p1[1])
        n = max(3, int(L / 0.01))
        for k in range(0 if i == 1 else 1, n + 1):
            t = k / n
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[c]) + (-p0[c] + p2[c]) * t + (2 * p0[c] - 5 * p1[c] + 4 * p2[c] - p3[c]) * t2
                                    + (-p0[c] + 3 * p1[c] - 3 * p2[c] + p3[c]) * t3) for c in (0, 1)))
    return out


def move(pts, dx, dy):
    return [(x + dx, y + dy) for x, y in pts]


def turn(pts, ang, cx=0.0, cy=0.0):
    c, s = math.cos(ang), math.sin(ang)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


def flipx(pts, cx=0.0):
    return [(2 * cx - x, y) for x, y in pts]


def rev(pts):
    return list(reversed(pts))


class Sketch:
    """One drawing under way: random choices and the strokes so far."""

    def __init__(self, rng, mirrored):
        self.r = rng
        self.mirrored = mirrored
        self.strokes = []

    def u(self, a, b):
        return self.r.uniform(a, b)

    def ri(self, a, b):
        return self.r.randint(a, b)

    def p(self, prob):
        return self.r.random() < prob

    def j(self, s=0.03):
        return self.r.uniform(-s, s)

    def add(self, *parts):
        pts = []
        for part in parts:
            pts.extend(part)
        if len(pts) >= 2:
            self.strokes.append(pts)

    def loop(self, cx, cy, rx, ry, start=None, ccw=None):
        """A hand-drawn ellipse: random start, a gap or an overlap at the end, a little drift."""
        a0 = self.u(0, TAU) if start is None else start
        if ccw is None:
            ccw = self.p(0.7)
        span = (TAU + self.u(-0.35, 0.4)) * (1 if ccw else -1)
        drift = self.u(-0.07, 0.07)
        n = max(16, int(TAU * max(rx, ry) / 0.01))
        out = []
        for i in range(n + 1):
            t = i / n
            a = a0 + span * t
            k = 1 + drift * t
            out.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
        return out

    def closed(self, corners):
        """A polygon in one stroke, ending near (not on) its first corner."""
        x0, y0 = corners[0]
        x1, y1 = corners[1]
        t = self.u(-0.12, 0.15)  # < 0: a gap short of the start, > 0: overshoot along the first side
        end = (x0 + (x1 - x0) * max(t, 0) + self.j(0.03), y0 + (y1 - y0) * max(t, 0) + self.j(0.03))
        if t < 0:
            xl, yl = corners[-1]
            end = (x0 + (xl - x0) * -t, y0 + (yl - y0) * -t)
        return poly(list(corners) + [end])

    def rect(self, x0, y0, x1, y1):
        return self.closed([(x0, y1), (x0, y0), (x1, y0), (x1, y1)] if self.p(0.6)
                           else [(x0, y1), (x1, y1), (x1, y0), (x0, y0)])

    def blob(self, cx, cy, rx, ry, bumps=0, amp=0.0, n=10):
        """A closed smooth shape through n wobbly points of an ellipse."""
        a0 = self.u(0, TAU)
        pts = []
        for i in range(n):
            a = a0 + TAU * i / n
            k = 1 + self.j(0.06) + (amp * math.cos(bumps * a) if bumps else 0)
            pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
        pts.append((pts[0][0] + self.j(0.04), pts[0][1] + self.j(0.04)))
        return curve(pts)

    def dot(self, x, y, r=0.03):
        return arc(x, y, r, r, self.u(0, TAU), self.u(0, TAU) + TAU * 0.9)

    def dash(self, x, y, L, ang):
        dx, dy = math.cos(ang) * L / 2, math.sin(ang) * L / 2
        return seg((x - dx, y - dy), (x + dx, y + dy))

    def zig(self, x0, x1, y, h, n):
        return poly([(x0 + (x1 - x0) * i / n, y + (h if i % 2 else 0)) for i in range(n + 1)])

    def wave(self, x0, x1, y, h, n):
        return curve([(x0 + (x1 - x0) * i / (2 * n), y + (h if i % 2 else -h) * (1 if i else 0))
                      for i in range(2 * n + 1)])

    def spiral(self, cx, cy, r, turns, a0=None):
        a0 = self.u(0, TAU) if a0 is None else a0
        n = int(turns * 60)
        return [(cx + r * (i / n) * math.cos(a0 + TAU * turns * i / n),
                 cy + r * (i / n) * math.sin(a0 + TAU * turns * i / n)) for i in range(1, n + 1)]


# ---- the labels ----

@draws("house")
def house(d):
    w, h = d.u(0.8, 1.2), d.u(0.6, 1.0)
    rh = d.u(0.35, 0.7)
    peak = (w / 2 + d.j(0.08), h + rh)
    ov = d.u(0, 0.12)
    if d.p(0.3):
        d.add(d.closed([(0, h), (0, 0), (w, 0), (w, h), peak]))
    else:
        d.add(d.rect(0, 0, w, h))
        d.add(poly([(-ov, h + d.j()), peak, (w + ov, h + d.j())]))
    if d.p(0.8):
        dx = d.u(0.3, 0.55) * w
        dw, dh = d.u(0.18, 0.28) * w, d.u(0.4, 0.65) * h
        d.add(poly([(dx, 0), (dx, dh), (dx + dw, dh), (dx + dw, 0)]))
    if d.p(0.6):
        s = d.u(0.15, 0.22) * w
        wx = d.u(0.08, 0.15) * w if d.p(0.5) else w * 0.72
        d.add(d.rect(wx, h * 0.55, wx + s, h * 0.55 + s))
    if d.p(0.3):
        cx = w * d.u(0.68, 0.78)
        base = h + rh * (1 - (cx - w / 2) / (w / 2)) * 0.9
        d.add(poly([(cx, base), (cx, h + rh * 0.95), (cx + 0.12, h + rh * 0.95), (cx + 0.12, base - 0.1)]))


@draws("heart")
def heart(d):
    w, dip, lobe = d.u(0.9, 1.2), d.u(0.1, 0.25), d.u(0.3, 0.45)
    bot = (d.j(0.05), -d.u(0.9, 1.3))
    right = [(0, 0), (w * 0.22, lobe), (w * 0.55, lobe * 1.05), (w * 0.78, lobe * 0.4), (w * 0.6, -0.3), bot]
    left = [(-x + d.j(0.03), y + d.j(0.03)) for x, y in right]
    if d.p(0.35):
        d.add(curve(right))
        d.add(curve(left))
    else:
        d.add(curve(right + list(reversed(left))[1:] + [(0.03, -0.02)]))
    d.strokes = [move(s, 0, -dip) for s in d.strokes]


@draws("lightning")
def lightning(d):
    a = d.u(0.2, 0.4)
    if d.p(0.65):
        pts = [(0.3, 1.0), (-0.35, 0.05), (0.05 + d.j(), 0.05), (-0.35, -1.0),
               (0.5, 0.2 + d.j()), (0.1, 0.2), (0.7 + d.j(), 1.0)]
        d.add(d.closed(pts))
    else:
        d.add(poly([(0.4, 1.0), (-0.3, 0.2), (0.2, 0.1 + d.j()), (-0.4, -1.0)]))
    if d.p(0.2):
        d.add(poly([(0.6, 0.8), (0.8 + a, 1.0)]))


@draws("cloud")
def cloud(d):
    n = d.ri(3, 5)
    w = d.u(1.6, 2.4)
    pts = [(0, 0)]
    x = 0
    out = []
    for i in range(n):
        r = w / n / 2 * d.u(0.9, 1.3)
        cy = r * d.u(0.3, 0.8) * (1.3 if 0 < i < n - 1 else 1)
        out.extend(arc(x + r, cy, r, r * d.u(0.9, 1.2), math.pi * 1.05, -0.05))
        x += 2 * r * d.u(0.85, 1.0)
    bottom = poly([(x, 0), (0, d.j(0.05))]) if d.p(0.6) else d.wave(x, 0, 0, 0.06, d.ri(2, 3))
    d.add(out, bottom if d.p(0.85) else [])


@draws("star")
def star(d):
    a0 = math.pi / 2 + d.j(0.12)
    outer = [(math.cos(a0 + TAU * i / 5) * d.u(0.9, 1.1), math.sin(a0 + TAU * i / 5) * d.u(0.9, 1.1)) for i in range(5)]
    if d.p(0.5):
        order = [outer[(2 * i) % 5] for i in range(5)]
        d.add(d.closed(order))
    else:
        ri = d.u(0.35, 0.5)
        pts = []
        for i in range(5):
            pts.append(outer[i])
            a = a0 + TAU * (i + 0.5) / 5
            pts.append((ri * math.cos(a), ri * math.sin(a)))
        d.add(d.closed(pts))


@draws("telephone")
def telephone(d):
    w, h = d.u(1.2, 1.6), d.u(0.6, 0.9)
    if d.p(0.8):
        d.add(d.closed([(0.15, h), (0, 0), (w, 0), (w - 0.15, h)]))
        d.add(d.loop(w / 2, h * 0.45, h * 0.28, h * 0.28))
        if d.p(0.5):
            d.add(d.loop(w / 2, h * 0.45, h * 0.1, h * 0.1))
    top = h + d.u(0.1, 0.2)
    hs = curve([(-0.1, top + 0.1), (0.1, top + 0.35), (w / 2, top + 0.45), (w - 0.1, top + 0.35), (w + 0.1, top + 0.1),
                (w - 0.15, top - 0.05), (w - 0.3, top + 0.15), (w / 2, top + 0.2), (0.3, top + 0.15), (0.15, top - 0.05),
                (-0.1, top + 0.08)])
    d.add(hs)
    if d.p(0.3):
        d.add(curve([(-0.05, top), (-0.3, h * 0.5), (-0.1, 0.2), (0, 0.1)]))


@draws("camera")
def camera(d):
    w, h = d.u(1.4, 2.0), d.u(0.9, 1.2)
    d.add(d.rect(0, 0, w, h))
    r = h * d.u(0.28, 0.38)
    d.add(d.loop(w / 2 + d.j(0.05), h * 0.47, r, r))
    if d.p(0.5):
        d.add(d.loop(w / 2, h * 0.47, r * 0.5, r * 0.5))
    bx = d.u(0.15, 0.3) * w if d.p(0.5) else w * 0.65
    d.add(poly([(bx, h), (bx + 0.05, h + 0.15), (bx + 0.3, h + 0.15), (bx + 0.35, h)]))
    if d.p(0.4):
        d.add(d.rect(w * 0.78, h * 0.72, w * 0.9, h * 0.85))


@draws("gift")
def gift(d):
    w, h = d.u(1.0, 1.4), d.u(0.9, 1.3)
    d.add(d.rect(0, 0, w, h))
    if d.p(0.4):
        d.add(poly([(-0.08, h), (-0.08, h + 0.25), (w + 0.08, h + 0.25), (w + 0.08, h)]))
        top = h + 0.25
    else:
        top = h
    cx = w / 2 + d.j(0.05)
    d.add(seg((cx, 0), (cx, top)))
    if d.p(0.7):
        d.add(seg((0, h * 0.5 + d.j()), (w, h * 0.5 + d.j())))
    s = d.u(0.25, 0.4)
    d.add(curve([(cx, top), (cx - s, top + s * 0.8), (cx - s * 1.2, top + s * 0.2), (cx, top)]),
          curve([(cx, top), (cx + s, top + s * 0.8), (cx + s * 1.2, top + s * 0.2), (cx + 0.02, top)]))


@draws("microphone")
def microphone(d):
    r = d.u(0.35, 0.5)
    ry = r * d.u(1.0, 1.35)
    d.add(d.loop(0, 0, r, ry, start=-math.pi / 2))
    L = d.u(0.9, 1.4)
    hw = r * d.u(0.25, 0.4)
    d.add(poly([(-hw, -ry), (-hw * 0.7, -ry - L), (hw * 0.7, -ry - L), (hw, -ry)]))
    if d.p(0.4):
        d.add(seg((-r * 0.8, 0), (r * 0.8, 0)))
        d.add(seg((0, ry * 0.9), (0, -ry * 0.9)))
    if d.p(0.3):
        d.add(arc(0, -ry * 0.3, r * 1.4, r * 1.4, math.pi * 1.05, math.pi * 1.95))
        d.add(seg((0, -ry * 0.3 - r * 1.4), (0, -ry - L - 0.3)), seg((-0.4, -ry - L - 0.3), (0.4, -ry - L - 0.3)))


@draws("sun")
def sun(d):
    r = d.u(0.5, 0.7)
    d.add(d.loop(0, 0, r, r))
    n = d.ri(7, 12)
    a0 = d.u(0, TAU)
    L = d.u(0.25, 0.5)
    for i in range(n):
        a = a0 + TAU * i / n + d.j(0.08)
        g = r * d.u(1.12, 1.3)
        d.add(seg((g * math.cos(a), g * math.sin(a)), ((g + L) * math.cos(a), (g + L) * math.sin(a))))
    if d.p(0.3):
        d.add(d.dot(-r * 0.35, r * 0.25))
        d.add(d.dot(r * 0.35, r * 0.25))
        d.add(arc(0, 0, r * 0.5, r * 0.45, math.pi * 1.2, math.pi * 1.8))


@draws("bell")
def bell(d):
    w, h = d.u(0.8, 1.1), d.u(1.0, 1.4)
    fl = d.u(0.1, 0.3)
    right = [(0, h), (w * 0.35, h * 0.92), (w * 0.45, h * 0.5), (w * 0.55, h * 0.15), (w * 0.5 + fl, 0)]
    left = [(-x, y) for x, y in reversed(right)]
    d.add(curve(left + right[1:]))
    d.add(seg((-w * 0.5 - fl - 0.05, d.j()), (w * 0.5 + fl + 0.05, d.j())))
    d.add(d.loop(d.j(0.05), -0.12, 0.1, 0.1))
    if d.p(0.5):
        d.add(d.loop(0, h + 0.08, 0.09, 0.08))


@draws("envelope")
def envelope(d):
    w, h = d.u(1.5, 2.0), d.u(0.9, 1.2)
    d.add(d.rect(0, 0, w, h))
    my = h * d.u(0.3, 0.5)
    d.add(poly([(0, h), (w / 2 + d.j(0.05), my), (w, h)]))
    if d.p(0.35):
        d.add(seg((0, 0), (w * 0.4, my + 0.1)))
        d.add(seg((w, 0), (w * 0.6, my + 0.1)))


@draws("moon")
def moon(d):
    a = d.u(0.75, 1.2)  # angle of the tips
    c, sn = math.cos(a), math.sin(a)
    xi = -1 + d.u(0.3, 0.6)  # inner edge on the axis: the crescent's thickness
    cx = (xi * xi - 1) / (2 * (xi - c))
    R = cx - xi
    b = math.atan2(sn, c - cx)
    outer = arc(0, 0, 1, 1, a, TAU - a)
    inner = arc(cx, 0, R, R, TAU - b, b)
    d.add(outer, inner[1:] if d.p(0.8) else inner[1:-len(inner) // 12])
    if d.p(0.25):
        for _ in range(d.ri(1, 2)):
            x, y = d.u(0.7, 1.3), d.u(-0.3, 0.9)
            s = 0.12
            d.add(seg((x - s, y), (x + s, y)))
            d.add(seg((x, y - s), (x, y + s)))


@draws("book")
def book(d):
    if d.p(0.6):
        w, h = d.u(0.8, 1.1), d.u(0.9, 1.2)
        c = d.u(0.08, 0.18)
        d.add(curve([(0, h - c), (-w * 0.5, h + c * 0.6), (-w, h)]), poly([(-w, h), (-w, 0)]),
              curve([(-w, 0), (-w * 0.5, c * 0.5), (0, -c)]))
        d.add(curve([(0, h - c), (w * 0.5, h + c * 0.6), (w, h)]), poly([(w, h), (w, 0)]),
              curve([(w, 0), (w * 0.5, c * 0.5), (0, -c)]))
        d.add(seg((0, h - c), (0, -c)))
        for side in (-1, 1):
            for k in range(d.ri(0, 4)):
                y = h * (0.75 - 0.15 * k)
                d.add(seg((side * w * 0.15, y), (side * w * d.u(0.6, 0.85), y + c * 0.2)))
    else:
        w, h = d.u(0.9, 1.2), d.u(1.2, 1.5)
        d.add(d.rect(0, 0, w, h))
        sp = d.u(0.12, 0.2)
        d.add(seg((sp, h), (sp, 0)))
        if d.p(0.5):
            d.add(d.rect(w * 0.35, h * 0.6, w * 0.85, h * 0.8))


@draws("key")
def key(d):
    r = d.u(0.3, 0.45)
    L = d.u(1.5, 2.2)
    hw = d.u(0.06, 0.11)
    if d.p(0.5):
        d.add(d.loop(0, 0, r, r * d.u(0.85, 1.1)))
        d.add(poly([(r, hw), (r + L, hw), (r + L, -hw - 0.3), (r + L - 0.15, -hw - 0.3), (r + L - 0.15, -hw),
                    (r + L - 0.35, -hw), (r + L - 0.35, -hw - 0.22), (r + L - 0.5, -hw - 0.22), (r + L - 0.5, -hw),
                    (r, -hw)]))
    else:
        d.add(d.loop(0, 0, r, r))
        d.add(seg((r, 0), (r + L, 0)))
        for k in range(d.ri(2, 3)):
            x = r + L - 0.05 - k * d.u(0.18, 0.25)
            d.add(seg((x, 0), (x, -d.u(0.2, 0.3))))
    if d.p(0.4):
        d.add(d.loop(-r * 0.1, 0, r * 0.35, r * 0.35))
    ang = d.u(-0.5, 0.5)
    d.strokes = [turn(s, ang) for s in d.strokes]


@draws("lock")
def lock(d):
    w, h = d.u(1.0, 1.3), d.u(0.8, 1.1)
    d.add(d.rect(0, 0, w, h))
    sw = w * d.u(0.55, 0.7)
    sh = d.u(0.5, 0.8)
    x0 = (w - sw) / 2
    d.add(seg((x0, h), (x0, h + sh * 0.4)), arc(w / 2, h + sh * 0.4, sw / 2, sh * 0.6, math.pi, 0)[1:],
          seg((x0 + sw, h + sh * 0.4), (x0 + sw, h))[1:])
    d.add(d.dot(w / 2, h * 0.55, 0.07))
    if d.p(0.7):
        d.add(seg((w / 2, h * 0.48), (w / 2, h * 0.25)))


@draws("shield")
def shield(d):
    w, h = d.u(0.9, 1.2), d.u(1.1, 1.5)
    dip = d.u(0, 0.15)
    pts = [(-w, h), (-w * 0.95, h * 0.4), (-w * 0.6, h * -0.2), (0, -h * 0.6), (w * 0.6, -h * 0.2),
           (w * 0.95, h * 0.4), (w, h), (0, h - dip), (-w + 0.03, h + d.j())]
    d.add(curve(pts[:7]), curve(pts[6:]))
    if d.p(0.5):
        d.add(seg((0, h - dip), (0, -h * 0.55)))
        d.add(seg((-w * 0.95, h * 0.45), (w * 0.95, h * 0.45)))
    elif d.p(0.4):
        d.add(curve([(-w * 0.7, h * 0.85), (-w * 0.65, h * 0.3), (0, -h * 0.3), (w * 0.65, h * 0.3), (w * 0.7, h * 0.85)]))


@draws("alarm clock")
def alarm_clock(d):
    r = d.u(0.7, 0.9)
    d.add(d.loop(0, 0, r, r * d.u(0.95, 1.05)))
    a = d.u(0.2, 1.2)
    d.add(seg((0, 0), (0.1, r * 0.6)), seg((0.1, r * 0.6), (0, 0))[1:],
          seg((0, 0), (r * 0.45 * math.cos(a), r * 0.45 * math.sin(a) - 0.2)))
    for side in (-1, 1):
        cx, cy = side * r * 0.7, r * 0.85
        d.add(arc(cx, cy, r * 0.35, r * 0.3, math.pi * (0.05 if side > 0 else -0.45), math.pi * (1.45 if side > 0 else 0.95)))
        if d.p(0.8):
            d.add(seg((side * r * 0.55, -r * 0.85), (side * r * 0.8, -r * 1.15)))
    if d.p(0.3):
        for k in range(4):
            aa = math.pi / 2 * k
            d.add(d.dot(r * 0.78 * math.cos(aa), r * 0.78 * math.sin(aa), 0.04))
    if d.p(0.3):
        d.add(seg((-r * 0.3, r * 1.2), (r * 0.3, r * 1.2)))


@draws("scissors")
def scissors(d):
    r = d.u(0.28, 0.4)
    gap = d.u(0.35, 0.5)
    L = d.u(1.4, 2.0)
    op = d.u(0.1, 0.5)  # how open the blades are
    for side in (-1, 1):
        cx, cy = -0.5 - r, side * gap
        d.add(d.loop(cx, cy, r * 1.15, r))
        d.add(curve([(cx + r * 1.1, cy - side * r * 0.2), (0, 0), (L * 0.55, -side * op * 0.5), (L, -side * op * 0.45)]))
    if d.p(0.5):
        d.add(d.dot(0, 0, 0.05))
    ang = d.u(-0.6, 0.6)
    d.strokes = [turn(s, ang) for s in d.strokes]


@draws("eye")
def eye(d):
    w, h = d.u(1.2, 1.6), d.u(0.45, 0.7)
    d.add(curve([(-w, 0), (-w * 0.4, h * 0.9), (w * 0.4, h * 0.9), (w, 0)]),
          curve([(w, 0), (w * 0.4, -h * 0.85), (-w * 0.4, -h * 0.85), (-w - 0.03, 0.03)])[1:])
    r = h * d.u(0.6, 0.8)
    ox = d.j(0.15)
    d.add(d.loop(ox, -h * 0.05, r, r))
    d.add(d.spiral(ox, -h * 0.05, r * 0.4, 2.5))
    if d.p(0.35):
        for k in range(d.ri(3, 6)):
            t = 0.2 + 0.6 * k / 5
            x = -w * 0.7 + 1.4 * w * t
            y = h * 0.9 * (1 - (x / w) ** 2) * 0.95
            d.add(seg((x, y), (x * 1.15, y + 0.2)))


@draws("flag")
def flag(d):
    H = d.u(1.8, 2.4)
    w, h = d.u(0.9, 1.4), d.u(0.6, 0.9)
    d.add(seg((0, 0), (0, H)))
    if d.p(0.5):
        d.add(d.closed([(0, H), (w, H + d.j(0.05)), (w + d.j(0.05), H - h), (0, H - h)]))
    else:
        a = d.u(0.06, 0.14)
        top = curve([(0, H), (w * 0.33, H + a), (w * 0.66, H - a), (w, H)])
        bot = curve([(w, H - h), (w * 0.66, H - h - a), (w * 0.33, H - h + a), (0, H - h)])
        d.add(top, seg((w, H), (w, H - h))[1:], bot[1:])
    if d.p(0.3):
        d.add(d.loop(0, H + 0.08, 0.07, 0.07))


@draws("map")
def map_(d):
    w, h = d.u(1.6, 2.2), d.u(1.0, 1.4)
    n = 3 if d.p(0.6) else 4
    xs = [w * i / n for i in range(n + 1)]
    dz = d.u(0.06, 0.15)
    top = [(x, h + (dz if i % 2 else 0)) for i, x in enumerate(xs)]
    bot = [(x, (dz if i % 2 else 0)) for i, x in enumerate(xs)]
    d.add(d.closed(top + list(reversed(bot))))
    for i in range(1, n):
        d.add(seg(top[i], bot[i]))
    if d.p(0.7):
        path = curve([(w * 0.12, h * 0.2), (w * 0.35, h * 0.45), (w * 0.55, h * 0.3), (w * 0.78, h * 0.7)])
        step = max(1, len(path) // 8)
        for k in range(0, len(path) - step, 2 * step):
            d.add(path[k:k + step])
        x, y = w * 0.8, h * 0.72
        d.add(seg((x - 0.1, y - 0.1), (x + 0.1, y + 0.1)))
        d.add(seg((x - 0.1, y + 0.1), (x + 0.1, y - 0.1)))


@draws("suitcase")
def suitcase(d):
    w, h = d.u(1.5, 2.0), d.u(1.0, 1.3)
    d.add(d.rect(0, 0, w, h))
    hw = w * d.u(0.15, 0.25)
    hh = d.u(0.2, 0.35)
    if d.p(0.5):
        d.add(arc(w / 2, h, hw, hh, math.pi, 0), arc(w / 2, h, hw * 0.6, hh * 0.55, 0, math.pi)[1:])
    else:
        d.add(poly([(w / 2 - hw, h), (w / 2 - hw * 0.9, h + hh), (w / 2 + hw * 0.9, h + hh), (w / 2 + hw, h)]))
        if d.p(0.5):
            d.add(seg((w / 2 - hw * 0.6, h + hh * 0.5), (w / 2 + hw * 0.6, h + hh * 0.5)))
    if d.p(0.5):
        for x in (w * 0.25, w * 0.75):
            d.add(seg((x, h), (x, 0)))
    elif d.p(0.4):
        d.add(seg((0, h * 0.6), (w, h * 0.6)))


@draws("cake")
def cake(d):
    w, h = d.u(1.4, 1.9), d.u(0.7, 1.0)
    d.add(d.rect(0, 0, w, h))
    if d.p(0.7):
        d.add(d.wave(0, w, h * 0.75, h * 0.1, d.ri(3, 5)))
    if d.p(0.4):
        d.add(poly([(w * 0.1, h), (w * 0.1, h + 0.5), (w * 0.9, h + 0.5), (w * 0.9, h)]))
        top = h + 0.5
        d.add(d.wave(w * 0.1, w * 0.9, top - 0.15, 0.06, 3))
    else:
        top = h
    n = d.ri(1, 5)
    for i in range(n):
        x = w * (i + 1) / (n + 1)
        ch = d.u(0.3, 0.45)
        d.add(poly([(x - 0.05, top), (x - 0.05, top + ch), (x + 0.05, top + ch), (x + 0.05, top)]))
        if d.p(0.85):
            d.add(curve([(x, top + ch + 0.05), (x - 0.08, top + ch + 0.15), (x, top + ch + 0.32), (x + 0.08, top + ch + 0.15), (x, top + ch + 0.05)]))


@draws("light bulb")
def light_bulb(d):
    r = d.u(0.6, 0.8)
    nw = r * d.u(0.35, 0.5)
    a = math.asin(min(0.95, nw / r))
    body = arc(0, 0, r, r * d.u(0.95, 1.1), -math.pi / 2 + a + 0.3, 1.5 * math.pi - a - 0.3)
    neck = -r * d.u(1.05, 1.3)
    d.add(seg((nw, neck), body[0])[:-1], body, seg(body[-1], (-nw, neck))[1:])
    for k in range(d.ri(2, 3)):
        y = neck - 0.12 * k
        d.add(seg((-nw, y), (nw, y - 0.03)))
    d.add(arc(0, neck - 0.12 * 2.5, nw * 0.6, 0.12, math.pi, TAU))
    if d.p(0.4):
        d.add(poly([(-nw * 0.5, neck), (-nw * 0.5, -r * 0.2), (-nw * 0.2, 0), (0, -r * 0.2), (nw * 0.2, 0), (nw * 0.5, -r * 0.2), (nw * 0.5, neck)]))
    if d.p(0.3):
        for k in range(5):
            aa = math.pi * (0.15 + 0.175 * k)
            d.add(seg((r * 1.25 * math.cos(aa), r * 1.25 * math.sin(aa)), (r * 1.6 * math.cos(aa), r * 1.6 * math.sin(aa))))


@draws("compass")
def compass(d):
    r = d.u(0.8, 1.0)
    d.add(d.loop(0, 0, r, r))
    if d.p(0.4):
        d.add(d.loop(0, 0, r * 0.85, r * 0.85))
    a = d.u(-0.4, 0.4) + math.pi / 2
    L, wd = r * 0.7, r * 0.15
    tip = (L * math.cos(a), L * math.sin(a))
    tail = (-tip[0], -tip[1])
    side = (wd * math.cos(a - math.pi / 2), wd * math.sin(a - math.pi / 2))
    d.add(d.closed([tip, side, tail, (-side[0], -side[1])]))
    if d.p(0.5) and not d.mirrored:
        x, y = 0, r * 1.15
        d.add(poly([(x - 0.1, y), (x - 0.1, y + 0.25), (x + 0.1, y), (x + 0.1, y + 0.25)]))
    elif d.p(0.6):
        for k in range(4):
            aa = math.pi / 2 * k
            d.add(seg((r * 0.85 * math.cos(aa), r * 0.85 * math.sin(aa)), (r * math.cos(aa), r * math.sin(aa))))


@draws("laptop")
def laptop(d):
    w, h = d.u(1.4, 1.8), d.u(0.9, 1.2)
    d.add(d.rect(0, 0, w, h))
    if d.p(0.6):
        d.add(d.rect(0.1, 0.1, w - 0.1, h - 0.1))
    e = d.u(0.15, 0.35)
    kd = d.u(0.35, 0.55)
    d.add(d.closed([(0, 0), (-e, -kd), (w + e, -kd), (w, 0)]))
    if d.p(0.4):
        for k in range(1, 3):
            y = -kd * k / 3
            d.add(seg((-e * k / 3 + 0.1, y), (w + e * k / 3 - 0.1, y)))
    elif d.p(0.4):
        d.add(d.rect(w * 0.38, -kd * 0.85, w * 0.62, -kd * 0.6))


@draws("cup")
def cup(d):
    w, h = d.u(0.8, 1.1), d.u(0.9, 1.3)
    tp = d.u(0, 0.12)
    b = d.u(0.05, 0.2)
    body = curve([(-tp, h), (0, h * 0.3), (b, 0), (w - b, 0), (w, h * 0.3), (w + tp, h)])
    d.add(body)
    if d.p(0.5):
        d.add(d.loop(w / 2, h, w / 2 + tp, 0.12))
    else:
        d.add(seg((w + tp, h), (-tp, h)))
    hs = d.u(0.25, 0.4)
    d.add(curve([(w + tp * 0.7, h * 0.8), (w + hs, h * 0.75), (w + hs * 1.1, h * 0.5), (w + hs * 0.8, h * 0.3), (w, h * 0.25)]))
    if d.p(0.4):
        for k in range(d.ri(1, 3)):
            x = w * (0.25 + 0.25 * k)
            d.add(curve([(x, h + 0.2), (x + 0.1, h + 0.35), (x - 0.05, h + 0.5), (x + 0.08, h + 0.7)]))


@draws("rocket")
def rocket(d):
    w, h = d.u(0.45, 0.65), d.u(1.5, 2.2)
    nose = d.u(0.5, 0.8)
    d.add(seg((0, 0), (0, h)), curve([(0, h), (w * 0.15, h + nose * 0.6), (w / 2, h + nose)])[1:],
          curve([(w / 2, h + nose), (w * 0.85, h + nose * 0.6), (w, h)])[1:], seg((w, h), (w, 0))[1:],
          seg((w, 0), (0, 0))[1:] if d.p(0.7) else [])
    f = d.u(0.3, 0.5)
    d.add(poly([(0, h * 0.35), (-f, -0.1), (0, 0.05)]))
    d.add(poly([(w, h * 0.35), (w + f, -0.1), (w, 0.05)]))
    if d.p(0.8):
        d.add(d.loop(w / 2, h * 0.68, w * 0.28, w * 0.28))
    if d.p(0.75):
        d.add(poly([(w * 0.15, 0), (w * 0.3, -0.45), (w * 0.5, -0.2), (w * 0.7, -0.5), (w * 0.85, 0)]))


@draws("smartphone")
def smartphone(d):
    w, h = d.u(0.75, 0.95), d.u(1.7, 2.1)
    c = 0.12
    d.add(d.closed([(c, h), (0, h - c), (0, c), (c, 0), (w - c, 0), (w, c), (w, h - c), (w - c, h)]))
    d.add(d.rect(0.1, h * 0.15, w - 0.1, h * 0.87))
    if d.p(0.6):
        d.add(d.loop(w / 2, h * 0.07, 0.06, 0.06))
    if d.p(0.5):
        d.add(seg((w * 0.4, h * 0.93), (w * 0.6, h * 0.93)))


@draws("headphones")
def headphones(d):
    r = d.u(0.8, 1.1)
    band = arc(0, 0, r, r * d.u(0.9, 1.2), math.pi, 0)
    d.add(band)
    cw, ch = d.u(0.2, 0.3), d.u(0.35, 0.5)
    for side in (-1, 1):
        cx = side * r
        if d.p(0.6):
            d.add(d.loop(cx, -ch * 0.6, cw, ch))
        else:
            d.add(d.rect(cx - cw, -ch * 1.5, cx + cw, ch * 0.2))
    if d.p(0.3):
        d.add(arc(0, 0, r * 0.85, r * 0.85, math.pi * 0.9, math.pi * 0.1))


@draws("pencil")
def pencil(d):
    L, w = d.u(2.0, 2.6), d.u(0.3, 0.42)
    tip = d.u(0.4, 0.6)
    d.add(d.closed([(0, 0), (L, 0), (L, w), (0, w)]))
    d.add(poly([(L, 0), (L + tip, w / 2), (L, w)]))
    if d.p(0.6):
        d.add(d.loop(L + tip * 0.8, w / 2, tip * 0.12, tip * 0.12))
    if d.p(0.7):
        d.add(seg((0.25, 0), (0.25, w)))
    if d.p(0.5):
        d.add(arc(0, w / 2, 0.15, w / 2, math.pi / 2, 1.5 * math.pi))
    ang = d.u(-0.9, 0.9)
    d.strokes = [turn(s, ang) for s in d.strokes]


@draws("tree")
def tree(d):
    if d.p(0.7):
        tw, th = d.u(0.18, 0.3), d.u(0.6, 1.0)
        d.add(seg((-tw, 0), (-tw, th)))
        d.add(seg((tw, 0), (tw, th)))
        r = d.u(0.7, 1.0)
        d.add(d.blob(0, th + r * 0.85, r, r * d.u(0.8, 1.1), bumps=d.ri(5, 8), amp=d.u(0.03, 0.1), n=16))
        if d.p(0.3):
            d.add(seg((-tw - 0.4, 0), (tw + 0.5, 0)))
    else:
        th = d.u(0.3, 0.5)
        d.add(d.rect(-0.15, 0, 0.15, th))
        n = d.ri(2, 3)
        y = th
        for k in range(n):
            wd = 0.9 * (1 - 0.22 * k)
            hh = d.u(0.6, 0.8)
            d.add(poly([(-wd, y), (0, y + hh), (wd, y), (-wd + 0.05, y + d.j())]))
            y += hh * 0.55


@draws("skull")
def skull(d):
    r = d.u(0.8, 1.0)
    jw = r * d.u(0.5, 0.65)
    jb = -r * d.u(0.9, 1.2)
    head = arc(0, 0, r, r * d.u(0.9, 1.05), -0.5, math.pi + 0.5)
    lx, ly = head[-1]
    d.add(head, poly([(lx, ly), (-jw, -r * 0.6), (-jw, jb), (jw, jb), (jw, -r * 0.6), head[0]])[1:])
    er = r * d.u(0.22, 0.3)
    for side in (-1, 1):
        d.add(d.loop(side * r * 0.4, 0, er, er * d.u(0.8, 1.2)))
    d.add(poly([(0, -r * 0.25), (-0.1, -r * 0.45), (0.1, -r * 0.45), (0, -r * 0.25)]))
    if d.p(0.8):
        for k in range(d.ri(2, 4)):
            x = -jw + 2 * jw * (k + 1) / 5
            d.add(seg((x, -r * 0.65), (x, jb)))


@draws("wrench")
def wrench(d):
    L, w = d.u(1.6, 2.2), d.u(0.14, 0.22)
    r = d.u(0.42, 0.55)
    d.add(seg((0, w), (L, w)))
    d.add(seg((0, -w), (L, -w)))

    def head(cx, facing):
        o = d.u(0.3, 0.45)  # half the jaw opening, as an angle
        jaw = arc(cx, 0, r, r, o, TAU - o)
        if facing < 0:
            jaw = flipx(jaw, cx)
        n = r * 0.3
        d.add(jaw, poly([jaw[-1], (cx + facing * r * 0.15, -n), (cx + facing * r * 0.15, n), jaw[0]])[1:])
    head(L + r * 0.8, 1)
    if d.p(0.5):
        head(-r * 0.8, -1)
    elif d.p(0.6):
        d.add(d.loop(-r * 0.5, 0, r * 0.7, r * 0.7))
        d.add(d.loop(-r * 0.5, 0, r * 0.3, r * 0.3))
    else:
        d.add(arc(0, 0, w, w, math.pi / 2, 1.5 * math.pi))
    ang = d.u(0.3, 1.0) * (1 if d.p(0.5) else -1)
    d.strokes = [turn(s, ang) for s in d.strokes]


@draws("diamond")
def diamond(d):
    w, t, h = d.u(1.0, 1.3), d.u(0.55, 0.8), d.u(1.2, 1.6)
    sh = d.u(0.3, 0.45)
    pts = [(-t, sh), (t, sh), (w, 0), (0, -h), (-w, 0)]
    d.add(d.closed(pts))
    if d.p(0.8):
        d.add(seg((-w, 0), (w, 0)))
    if d.p(0.6):
        d.add(poly([(-t * 0.4, sh), (-w * 0.3, 0), (0, -h)]))
        d.add(poly([(t * 0.4, sh), (w * 0.3, 0), (0, -h)]))


@draws("hand")
def hand(d):
    fw = d.u(0.2, 0.26)
    lens = [d.u(0.7, 0.9), d.u(0.9, 1.1), d.u(0.8, 1.0), d.u(0.55, 0.75)]
    spread = d.u(0.05, 0.2)
    pts = [(-0.6, -1.2), (-0.65, -0.2)]
    # thumb out on the left
    pts += [(-1.1, 0.25), (-1.1, 0.42), (-0.95, 0.4), (-0.55, 0.1)]
    x = -0.55
    for i, L in enumerate(lens):
        a = (i - 1.5) * spread
        bx = x + fw * i * 2 + fw
        top = (bx + L * math.sin(a), 0.25 + L * math.cos(a))
        pts += [(bx - fw * 0.9, 0.25), (top[0] - fw * 0.9, top[1]), (top[0], top[1] + fw * 0.8),
                (top[0] + fw * 0.9, top[1]), (bx + fw * 0.9, 0.25)]
    pts += [(x + fw * 8 + 0.05, -0.3), (0.5, -1.2)]
    d.add(curve(pts))
    if d.p(0.3):
        d.add(seg((-0.6, -1.2), (0.5, -1.2)))


@draws("leaf")
def leaf(d):
    L, w = d.u(1.6, 2.2), d.u(0.4, 0.7)
    b = d.u(0.3, 0.6)
    d.add(curve([(0, 0), (L * b, w), (L, 0.02)]), curve([(L, 0.02), (L * b, -w), (0.02, -0.02)])[1:])
    d.add(seg((-0.3, -0.05), (L * 0.9, 0), bend=0.03))
    if d.p(0.6):
        for k in range(d.ri(2, 4)):
            x = L * (0.25 + 0.18 * k)
            for side in (1, -1):
                d.add(seg((x, 0), (x + 0.25, side * w * 0.55)))
    ang = d.u(-1.0, 1.0)
    d.strokes = [turn(s, ang) for s in d.strokes]


@draws("paintbrush")
def paintbrush(d):
    L, w = d.u(1.6, 2.2), d.u(0.09, 0.14)
    d.add(d.closed([(0, -w), (L, -w * 1.5), (L, w * 1.5), (0, w)]))
    fl = d.u(0.25, 0.35)
    d.add(d.rect(L, -w * 2, L + fl, w * 2))
    bl = d.u(0.5, 0.8)
    d.add(curve([(L + fl, w * 2), (L + fl + bl * 0.5, w * 2.8), (L + fl + bl, 0), (L + fl + bl * 0.5, -w * 2.8), (L + fl, -w * 2)]))
    if d.p(0.3):
        d.add(seg((L + fl + bl * 0.2, 0), (L + fl + bl * 0.75, 0)))
    ang = d.u(0.4, 1.2) * (1 if d.p(0.5) else -1)
    d.strokes = [turn(s, ang) for s in d.strokes]


@draws("trophy")
def trophy(d):
    w, h = d.u(0.8, 1.1), d.u(0.8, 1.1)
    d.add(seg((-w, h), (w, h)))
    d.add(curve([(-w, h), (-w * 0.9, h * 0.3), (-w * 0.25, -0.05), (0, -0.1)]), curve([(0, -0.1), (w * 0.25, -0.05), (w * 0.9, h * 0.3), (w, h)])[1:])
    for side in (-1, 1):
        d.add(curve([(side * w * 0.97, h * 0.85), (side * w * 1.45, h * 0.85), (side * w * 1.35, h * 0.35), (side * w * 0.8, h * 0.25)]))
    sh = d.u(0.35, 0.55)
    d.add(seg((-0.1, -0.1), (-0.1, -0.1 - sh)))
    d.add(seg((0.1, -0.1), (0.1, -0.1 - sh)))
    bw = w * d.u(0.6, 0.85)
    d.add(d.rect(-bw, -0.1 - sh - d.u(0.2, 0.35), bw, -0.1 - sh))
    if d.p(0.3):
        d.add(star_path(d, 0, h * 0.5, 0.2))


def star_path(d, cx, cy, r):
    a0 = math.pi / 2
    pts = [(cx + r * math.cos(a0 + TAU * (2 * i % 5) / 5), cy + r * math.sin(a0 + TAU * (2 * i % 5) / 5)) for i in range(5)]
    return d.closed(pts)


@draws("umbrella")
def umbrella(d):
    r = d.u(1.0, 1.3)
    hgt = r * d.u(0.55, 0.85)
    dome = arc(0, 0, r, hgt, math.pi, 0)
    n = d.ri(3, 5)
    scal = []
    for i in range(n):
        x1 = r - 2 * r * i / n
        x0 = r - 2 * r * (i + 1) / n
        scal += arc((x0 + x1) / 2, 0, (x1 - x0) / 2, d.u(0.1, 0.2), 0, math.pi)[1:]
    d.add(dome, scal if d.p(0.8) else seg((r, 0), (-r, 0)))
    sh = d.u(1.0, 1.4)
    d.add(seg((0, hgt), (0, hgt + 0.12)))
    d.add(seg((0, 0), (0, -sh)), arc(0.15, -sh, 0.15, 0.15, math.pi, TAU)[1:])
    if d.p(0.4):
        for i in range(1, n):
            x = r - 2 * r * i / n
            d.add(curve([(0, hgt), (x * 0.6, hgt * 0.6), (x, 0)]))


@draws("airplane")
def airplane(d):
    L, w = d.u(2.2, 2.8), d.u(0.22, 0.32)
    if d.p(0.5):  # side view
        d.add(curve([(0, w), (L * 0.9, w), (L + 0.2, 0), (L * 0.9, -w), (0, -w)]), poly([(0, -w), (-0.2, w * 2.5), (0.3, w)])[1:] if d.p(0.7) else [])
        d.add(poly([(L * 0.55, 0), (L * 0.35, -w * 4), (L * 0.25, -w * 4), (L * 0.35, 0)]))
        d.add(poly([(0.1, w), (-0.1, w * 3), (0.3, w * 3), (0.6, w)]))
        if d.p(0.5):
            for k in range(d.ri(3, 5)):
                d.add(d.dot(L * (0.45 + 0.09 * k), w * 0.3, 0.06))
    else:  # from above
        d.add(d.blob(L / 2, 0, L / 2, w, n=12))
        sw = d.u(1.0, 1.4)
        for side in (1, -1):
            d.add(poly([(L * 0.62, side * w), (L * 0.4, side * sw), (L * 0.3, side * sw), (L * 0.4, side * w)]))
            d.add(poly([(L * 0.12, side * w), (0.0, side * w * 2.5), (-0.1, side * w * 2.5), (0.02, side * w * 0.6)]))


@draws("car")
def car(d):
    L, h = d.u(2.2, 2.8), d.u(0.45, 0.65)
    cab0, cab1 = L * d.u(0.2, 0.3), L * d.u(0.65, 0.75)
    ch = d.u(0.4, 0.6)
    r = d.u(0.25, 0.35)
    w0, w1 = L * 0.22, L * 0.78
    body = [(0, 0.1), (0, h), (cab0, h), (cab0 + 0.2, h + ch), (cab1 - 0.1, h + ch), (cab1 + 0.15, h), (L, h * 0.9), (L, 0.1),
            (w1 + r * 1.1, 0.1)]
    d.add(poly(body), arc(w1, 0.1, r * 1.1, r * 1.1, 0, math.pi)[1:], seg((w1 - r * 1.1, 0.1), (w0 + r * 1.1, 0.1))[1:],
          arc(w0, 0.1, r * 1.1, r * 1.1, 0, math.pi)[1:], seg((w0 - r * 1.1, 0.1), (0, 0.1))[1:])
    for x in (w0, w1):
        d.add(d.loop(x, 0.05, r, r))
    if d.p(0.75):
        d.add(d.closed([(cab0 + 0.25, h + 0.05), (cab0 + 0.3, h + ch - 0.1), ((cab0 + cab1) / 2, h + ch - 0.1), ((cab0 + cab1) / 2, h + 0.05)]))
        if d.p(0.6):
            d.add(d.closed([((cab0 + cab1) / 2 + 0.1, h + 0.05), ((cab0 + cab1) / 2 + 0.1, h + ch - 0.1), (cab1 - 0.12, h + ch - 0.1), (cab1 + 0.05, h + 0.05)]))
    if d.p(0.3):
        d.add(d.loop(L - 0.12, h * 0.65, 0.07, 0.07))


@draws("flower")
def flower(d):
    r = d.u(0.2, 0.3)
    cy = d.u(1.2, 1.6)
    d.add(d.loop(0, cy, r, r))
    n = d.ri(5, 7)
    pl = d.u(0.35, 0.55)
    a0 = d.u(0, TAU)
    pts = []
    for i in range(n):
        a = a0 + TAU * i / n
        b = a + TAU / n
        pts += arc(0, cy, r * 1.05, r * 1.05, a, a)  # start on the centre
        mid = (a + b) / 2
        pts += curve([(r * math.cos(a), cy + r * math.sin(a)), ((r + pl) * math.cos(mid - 0.25), cy + (r + pl) * math.sin(mid - 0.25)),
                      ((r + pl * 1.1) * math.cos(mid), cy + (r + pl * 1.1) * math.sin(mid)),
                      ((r + pl) * math.cos(mid + 0.25), cy + (r + pl) * math.sin(mid + 0.25)), (r * math.cos(b), cy + r * math.sin(b))])
    if d.p(0.6):
        d.add(pts)
    else:
        step = len(pts) // n
        for i in range(n):
            d.add(pts[i * step:(i + 1) * step])
    d.add(seg((0, cy - r), (d.j(0.1), 0), bend=d.j(0.08)))
    for k in range(d.ri(0, 2)):
        side = 1 if k == 0 else -1
        y = cy * d.u(0.3, 0.55)
        d.add(curve([(0, y), (side * 0.3, y + 0.25), (side * 0.5, y + 0.2), (side * 0.3, y + 0.02), (0, y)]))


@draws("hourglass")
def hourglass(d):
    w, h = d.u(0.6, 0.85), d.u(1.0, 1.3)
    nk = d.u(0.04, 0.1)
    d.add(d.closed([(-w, h), (w, h), (nk, 0), (w, -h), (-w, -h), (-nk, 0)]))
    if d.p(0.6):
        d.add(seg((-w - 0.15, h + 0.1), (w + 0.15, h + 0.1)))
        d.add(seg((-w - 0.15, -h - 0.1), (w + 0.15, -h - 0.1)))
    if d.p(0.5):
        d.add(seg((-w * 0.55, -h * 0.55), (w * 0.55, -h * 0.55)))
        d.add(seg((-w * 0.4, h * 0.45), (w * 0.4, h * 0.45)))

@draws("truck")
def truck(d):
    bl, bh = d.u(1.6, 2.1), d.u(0.9, 1.2)
    cl, chh = d.u(0.6, 0.8), bh * d.u(0.6, 0.8)
    g = 0.25
    d.add(d.rect(0, g, bl, g + bh))
    d.add(poly([(bl, g + chh), (bl + cl * 0.6, g + chh), (bl + cl, g + chh * 0.5), (bl + cl, g), (bl, g)]))
    if d.p(0.7):
        d.add(d.closed([(bl + 0.1, g + chh - 0.1), (bl + cl * 0.55, g + chh - 0.1), (bl + cl * 0.8, g + chh * 0.55), (bl + 0.1, g + chh * 0.55)]))
    r = d.u(0.22, 0.3)
    xs = [bl * 0.2, bl + cl * 0.55] + ([bl * 0.45] if d.p(0.4) else [])
    for x in xs:
        d.add(d.loop(x, g, r, r))


@draws("anchor")
def anchor(d):
    H = d.u(1.8, 2.4)
    rr = d.u(0.15, 0.22)
    d.add(d.loop(0, H + rr, rr, rr, start=-math.pi / 2))
    d.add(seg((0, H), (0, 0)))
    cw = d.u(0.4, 0.6)
    d.add(seg((-cw, H * 0.78), (cw, H * 0.78)))
    R = d.u(0.8, 1.1)
    arm = arc(0, R * 0.75, R, R * 0.85, math.pi * 1.1, math.pi * 1.9)
    d.add(arm)
    for (x, y), s in ((arm[0], -1), (arm[-1], 1)):
        d.add(poly([(x - s * 0.05 - 0.15 * s, y - 0.1), (x, y + 0.05), (x + s * 0.05 + 0.12 * s, y - 0.15)]))


@draws("crown")
def crown(d):
    w, h = d.u(1.6, 2.1), d.u(0.6, 0.9)
    n = d.ri(3, 5)
    sp = d.u(0.5, 0.8)
    pts = [(0, 0), (-0.05, h)]
    for i in range(n):
        x0 = w * i / n
        pts += [(x0 + w / n / 2, h + sp * d.u(0.85, 1.1)), (x0 + w / n, h * d.u(0.95, 1.05) if i < n - 1 else h)]
    pts[-1] = (w + 0.05, h)
    pts += [(w, 0)]
    d.add(d.closed(pts))
    if d.p(0.4):
        for i in range(n):
            d.add(d.loop(w * i / n + w / n / 2, h + sp + 0.1, 0.07, 0.07))
    if d.p(0.4):
        d.add(seg((0, h * 0.35), (w, h * 0.35)))
    if d.p(0.3):
        for i in range(n):
            d.add(d.dot(w * (i + 0.5) / n, h * 0.6, 0.06))


@draws("fork")
def fork(d):
    L, w = d.u(1.6, 2.0), d.u(0.08, 0.13)
    hw = d.u(0.3, 0.4)
    n = 4 if d.p(0.6) else 3
    pl = d.u(0.6, 0.9)
    base = L + 0.35
    if d.p(0.6):
        pts = [(-w, 0), (-w, L), (-hw, base)]
        for i in range(n):
            x0 = -hw + 2 * hw * i / n
            x1 = -hw + 2 * hw * (i + 1) / n
            pts += [(x0, base + pl), (x0 + 0.05, base + pl)]
            if i < n - 1:
                pts += [(x0 + (x1 - x0) * 0.55, base + 0.15)]
        pts += [(hw, base + pl), (hw + 0.03, base + pl - 0.05), (hw, base), (w, L), (w, 0), (-w + 0.02, -0.02)]
        d.add(poly(pts))
    else:
        d.add(seg((0, 0), (0, base)))
        d.add(arc(0, base, hw, 0.25, math.pi, TAU))
        for i in range(n):
            x = -hw + 2 * hw * i / (n - 1)
            d.add(seg((x, base), (x, base + pl)))
    ang = d.u(-0.5, 0.5)
    d.strokes = [turn(s, ang) for s in d.strokes]


@draws("glasses")
def glasses(d):
    r = d.u(0.45, 0.6)
    gap = d.u(0.2, 0.4)
    sq = d.p(0.35)
    for side in (-1, 1):
        cx = side * (gap / 2 + r)
        if sq:
            d.add(d.rect(cx - r, -r * 0.75, cx + r, r * 0.75))
        else:
            d.add(d.loop(cx, 0, r, r * d.u(0.8, 1.0)))
    d.add(arc(0, 0, gap / 2, r * 0.3, math.pi, 0) if d.p(0.6) else seg((-gap / 2, 0.1), (gap / 2, 0.1)))
    if d.p(0.8):
        e = gap / 2 + 2 * r
        al = d.u(0.5, 0.8)
        d.add(poly([(-e, r * 0.2), (-e - al, r * 0.35), (-e - al - 0.1, r * 0.1)]))
        d.add(poly([(e, r * 0.2), (e + al, r * 0.35), (e + al + 0.1, r * 0.1)]))


@draws("hamburger")
def hamburger(d):
    w = d.u(1.0, 1.3)
    th = d.u(0.6, 0.8)
    d.add(arc(0, 0.6, w, th, math.pi + 0.05, -0.05), seg((w, 0.57), (-w, 0.57))[1:])
    d.add(d.wave(-w * 1.05, w * 1.05, 0.45, 0.07, d.ri(4, 6)))
    d.add(d.rect(-w * 1.02, 0.05, w * 1.02, 0.35))
    d.add(curve([(-w, -0.05), (-w * 0.95, -0.35), (0, -0.4), (w * 0.95, -0.35), (w, -0.05), (-w, -0.05)]))
    if d.p(0.5):
        for k in range(d.ri(3, 6)):
            d.add(d.dash(d.u(-0.6, 0.6) * w, 0.6 + d.u(0.2, 0.5) * th, 0.1, d.u(0, math.pi)))
    if d.p(0.3):
        d.add(d.zig(-w, w, 0.0, -0.12, 7))


@draws("television")
def television(d):
    w, h = d.u(1.6, 2.1), d.u(1.1, 1.5)
    d.add(d.rect(0, 0, w, h))
    sw = w * (0.72 if d.p(0.5) else 0.88)
    d.add(d.rect(0.12, 0.12, sw, h - 0.12))
    if sw < 0.8 * w:
        d.add(d.loop((sw + w) / 2, h * 0.7, 0.09, 0.09))
        d.add(d.loop((sw + w) / 2, h * 0.4, 0.09, 0.09))
    if d.p(0.8):
        d.add(poly([(w * 0.3, h + d.u(0.5, 0.8)), (w / 2, h), (w * 0.72, h + d.u(0.5, 0.8))]))
    if d.p(0.5):
        d.add(seg((w * 0.15, 0), (w * 0.08, -0.25)))
        d.add(seg((w * 0.85, 0), (w * 0.92, -0.25)))


@draws("boat")
def boat(d):
    L, h = d.u(2.0, 2.6), d.u(0.5, 0.7)
    sl = d.u(0.2, 0.5)
    d.add(d.closed([(0, h), (L, h), (L - sl, 0), (sl * 0.8, 0)]) if d.p(0.6)
          else curve([(0, h), (L * 0.2, 0.05), (L * 0.8, 0.05), (L, h), (0.03, h)]))
    v = d.r.random()
    if v < 0.45:
        d.add(d.rect(L * 0.3, h, L * 0.65, h + d.u(0.35, 0.5)))
        if d.p(0.5):
            d.add(d.rect(L * 0.45, h + 0.45, L * 0.55, h + 0.75))
    elif v < 0.8:
        mh = d.u(0.8, 1.2)
        d.add(seg((L * 0.5, h), (L * 0.5, h + mh)))
        d.add(d.closed([(L * 0.5, h + mh), (L * 0.5 + 0.4, h + mh - 0.15), (L * 0.5, h + mh - 0.3)]))
    if d.p(0.5):
        d.add(d.wave(-0.3, L + 0.3, -0.1, 0.07, d.ri(3, 5)))
    if d.p(0.3):
        for k in range(d.ri(2, 3)):
            d.add(d.loop(L * (0.25 + 0.2 * k), h * 0.55, 0.07, 0.07))


@draws("bus")
def bus(d):
    L, h = d.u(2.4, 3.0), d.u(1.0, 1.3)
    g = 0.2
    d.add(d.closed([(0.1, g + h), (0, g + h - 0.1), (0, g), (L, g), (L, g + h - 0.1), (L - 0.1, g + h)]))
    n = d.ri(3, 5)
    ww = (L * 0.8) / n
    for i in range(n):
        x = 0.15 + i * ww
        d.add(d.rect(x, g + h * 0.5, x + ww * 0.75, g + h * 0.85))
    if d.p(0.6):
        d.add(d.rect(L - 0.4, g + 0.1, L - 0.12, g + h * 0.85))
    r = d.u(0.2, 0.28)
    for x in (L * 0.2, L * 0.78):
        d.add(d.loop(x, g, r, r))


@draws("fish")
def fish(d):
    L, h = d.u(1.4, 1.9), d.u(0.5, 0.75)
    body = arc(0, 0, L / 2, h, math.pi * 0.12, TAU - math.pi * 0.12) if d.p(0.5) else None
    tl = d.u(0.4, 0.6)
    tx = -L / 2
    if body is None:
        body = curve([(tx + 0.1, 0.1), (-L * 0.2, h), (L * 0.25, h * 0.8), (L / 2, 0), (L * 0.25, -h * 0.8), (-L * 0.2, -h), (tx + 0.1, -0.1)])
        tail = poly([(tx + 0.1, -0.1), (tx - tl, -h * 0.7), (tx - tl * 0.9, h * 0.7), (tx + 0.1, 0.1)])
        d.add(body, tail[1:])
    else:
        body = [(-x, y) for x, y in body]  # gap on the tail side
        d.add(body)
        a, b = body[0], body[-1]
        d.add(poly([a, (tx - tl, h * 0.7), (tx - tl * 0.95, -h * 0.7), b]))
    d.add(d.dot(L * 0.25, h * 0.2, 0.06))
    if d.p(0.5):
        d.add(curve([(-L * 0.1, h * 0.9), (0, h * 1.25), (L * 0.15, h * 0.85)]))
    if d.p(0.4):
        d.add(arc(L * 0.08, 0, 0.2, h * 0.6, math.pi * 0.6, math.pi * 1.4))
    if d.p(0.3):
        d.add(arc(L * 0.42, -h * 0.1, 0.12, 0.1, math.pi * 0.6, math.pi * 1.4))


@draws("ice cream")
def ice_cream(d):
    w, h = d.u(0.5, 0.7), d.u(1.2, 1.7)
    d.add(d.closed([(-w, 0), (0, -h), (w, 0)]) if d.p(0.5) else poly([(-w, 0), (0, -h), (w, 0)]))
    if d.p(0.7):
        for k in range(1, 3):
            d.add(seg((-w + 2 * w * k / 3, 0), (-w * 0.3 + w * 0.6 * k / 3 - w * 0.3, -h * 0.6)))
            d.add(seg((w - 2 * w * k / 3, 0), (w * 0.3 - w * 0.6 * k / 3 + w * 0.3, -h * 0.6)))
    n = 1 if d.p(0.6) else 2
    r = w * d.u(0.95, 1.15)
    y = 0
    for i in range(n):
        d.add(arc(0, y + r * 0.6, r, r * 0.9, -0.3, math.pi + 0.3))
        y += r * 1.2
    if d.p(0.3):
        d.add(d.loop(0.05, y + r * 0.45, 0.1, 0.1))


@draws("bicycle")
def bicycle(d):
    r = d.u(0.5, 0.7)
    L = d.u(1.6, 2.0)
    d.add(d.loop(0, 0, r, r))
    d.add(d.loop(L, 0, r, r))
    px = L * d.u(0.4, 0.5)
    top = r * d.u(0.9, 1.2)
    sx, hx = px - 0.2, L - 0.2
    d.add(poly([(0, 0), (px, 0), (sx, top), (0, 0)]) if d.p(0.5) else poly([(0, 0), (sx, top), (px, 0), (0, 0)]))
    d.add(poly([(px, 0), (hx, top), (sx, top)]))
    d.add(seg((hx, top), (L, 0)))
    d.add(seg((sx - 0.2, top + 0.15), (sx + 0.2, top + 0.15)))
    d.add(poly([(hx, top), (hx + 0.05, top + 0.3), (hx - 0.15, top + 0.35)]))


@draws("facebook")
def facebook(d):
    s = d.u(1.7, 2.1)
    c = d.u(0.2, 0.35)
    d.add(d.closed([(c, s), (0, s - c), (0, c), (c, 0), (s - c, 0), (s, c), (s, s - c), (s - c, s)]))
    x = s * d.u(0.5, 0.6)
    d.add(seg((x, 0), (x, s * 0.6)), curve([(x, s * 0.6), (x + 0.05, s * 0.8), (x + 0.3, s * 0.85), (x + 0.45, s * 0.8)])[1:])
    d.add(seg((x - 0.3, s * 0.5), (x + 0.35, s * 0.5)))


@draws("magnet")
def magnet(d):
    R, t = d.u(0.8, 1.0), d.u(0.3, 0.4)
    arm = d.u(0.5, 0.9)
    outer = arc(0, 0, R, R, 0, -math.pi)
    inner = arc(0, 0, R - t, R - t, -math.pi, 0)
    d.add(seg((R, arm), (R, 0)), outer[1:], seg((-R, 0), (-R, arm))[1:], seg((-R, arm), (-R + t, arm))[1:],
          seg((-R + t, arm), (-R + t, 0))[1:], inner[1:], seg((R - t, 0), (R - t, arm))[1:], seg((R - t, arm), (R, arm))[1:])
    if d.p(0.7):
        d.add(seg((-R, arm * 0.55), (-R + t, arm * 0.55)))
        d.add(seg((R - t, arm * 0.55), (R, arm * 0.55)))
    d.strokes = [turn(s, math.pi) for s in d.strokes] if d.p(0.4) else d.strokes


@draws("pizza")
def pizza(d):
    if d.p(0.7):
        L, w = d.u(1.6, 2.1), d.u(0.6, 0.85)
        tip = (0, -L)
        d.add(poly([(-w, 0), tip, (w, 0)]), arc(0, 0, w, 0.2, 0, math.pi)[1:])
        if d.p(0.5):
            d.add(arc(0, -0.05, w * 0.9, 0.12, 0.1, math.pi - 0.1))
        for k in range(d.ri(2, 4)):
            t = d.u(0.2, 0.7)
            x = d.u(-0.6, 0.6) * w * (1 - t)
            d.add(d.loop(x, -L * t, 0.12, 0.12))
    else:
        r = d.u(1.0, 1.2)
        d.add(d.loop(0, 0, r, r))
        n = d.ri(3, 4)
        a0 = d.u(0, math.pi)
        for i in range(n):
            a = a0 + math.pi * i / n
            d.add(seg((r * math.cos(a), r * math.sin(a)), (-r * math.cos(a), -r * math.sin(a))))
        for k in range(d.ri(3, 6)):
            a, rr = d.u(0, TAU), d.u(0.3, 0.8) * r
            d.add(d.loop(rr * math.cos(a), rr * math.sin(a), 0.1, 0.1))


@draws("snowflake")
def snowflake(d):
    a0 = d.u(0, math.pi / 3) if d.p(0.3) else math.pi / 2
    R = 1.0
    for i in range(3):
        a = a0 + math.pi * i / 3
        d.add(seg((-R * math.cos(a), -R * math.sin(a)), (R * math.cos(a), R * math.sin(a))))
    if d.p(0.85):
        b = d.u(0.2, 0.3)
        for i in range(6):
            a = a0 + math.pi * i / 3
            x, y = R * 0.65 * math.cos(a), R * 0.65 * math.sin(a)
            for s in (-1, 1):
                d.add(seg((x, y), (x + b * math.cos(a + s * 0.8), y + b * math.sin(a + s * 0.8))))


@draws("apple")
def apple(d):
    r = d.u(0.8, 1.0)
    dip = d.u(0.1, 0.25)
    pts = [(0, r - dip), (r * 0.5, r * 1.0), (r * 1.0, r * 0.55), (r * 1.05, -r * 0.1), (r * 0.7, -r * 0.85), (r * 0.2, -r * 0.95), (0, -r * 0.85)]
    left = [(-x * d.u(0.95, 1.05), y) for x, y in reversed(pts[:-1])]
    d.add(curve(pts + left + [(0.04, r - dip + 0.02)]))
    d.add(seg((0, r - dip), (d.u(0.05, 0.2), r + d.u(0.25, 0.4)), bend=0.1))
    if d.p(0.75):
        sx, sy = 0.05, r + 0.15
        d.add(curve([(sx, sy), (sx + 0.25, sy + 0.25), (sx + 0.55, sy + 0.2), (sx + 0.3, sy), (sx, sy)]))


@draws("cookie")
def cookie(d):
    r = d.u(0.9, 1.1)
    if d.p(0.35):
        a = d.u(0, TAU)
        br = r * 0.3
        body = arc(0, 0, r, r, a + 0.35, a + TAU - 0.35)
        bite = []
        cx, cy = r * math.cos(a), r * math.sin(a)
        for k in range(3):
            t0 = -0.35 + 0.7 * k / 3
            t1 = -0.35 + 0.7 * (k + 1) / 3
            p0 = (r * math.cos(a + t0 + TAU), r * math.sin(a + t0 + TAU))
            p1 = (r * math.cos(a + t1), r * math.sin(a + t1))
            mx, my = (p0[0] + p1[0]) / 2 - cx * 0.2, (p0[1] + p1[1]) / 2 - cy * 0.2
            bite += curve([p0, (mx, my), p1])
        d.add(body, list(reversed(bite)))
    else:
        d.add(d.blob(0, 0, r, r, bumps=d.ri(7, 11), amp=0.03, n=20))
    for k in range(d.ri(4, 8)):
        a, rr = d.u(0, TAU), d.u(0.1, 0.7) * r
        d.add(d.dot(rr * math.cos(a), rr * math.sin(a), d.u(0.05, 0.09)))


@draws("dice")
def dice(d):
    s = d.u(1.2, 1.5)
    d.add(d.rect(0, 0, s, s))
    if d.p(0.6):
        o = s * d.u(0.3, 0.45)
        d.add(poly([(0, s), (o, s + o * 0.7), (s + o, s + o * 0.7), (s, s)]))
        d.add(poly([(s + o, s + o * 0.7), (s + o, o * 0.7), (s, 0)]))
        d.add(d.dot(s + o / 2, s * 0.5 + o * 0.35, 0.06))
        d.add(d.dot(s / 2 + o / 2, s + o * 0.35, 0.06))
    n = d.ri(1, 6)
    spots = {1: [(0.5, 0.5)], 2: [(0.25, 0.25), (0.75, 0.75)], 3: [(0.25, 0.25), (0.5, 0.5), (0.75, 0.75)],
             4: [(0.25, 0.25), (0.75, 0.75), (0.25, 0.75), (0.75, 0.25)],
             5: [(0.25, 0.25), (0.75, 0.75), (0.25, 0.75), (0.75, 0.25), (0.5, 0.5)],
             6: [(0.25, 0.2), (0.25, 0.5), (0.25, 0.8), (0.75, 0.2), (0.75, 0.5), (0.75, 0.8)]}[n]
    for x, y in spots:
        d.add(d.dot(x * s, y * s, 0.08))


@draws("bed")
def bed(d):
    L = d.u(2.2, 2.8)
    mh = d.u(0.3, 0.45)
    g = d.u(0.25, 0.4)
    hb = d.u(1.0, 1.4)
    d.add(seg((0, 0), (0, hb)), seg((0, hb), (0.15, hb))[1:], seg((0.15, hb), (0.15, 0))[1:])
    d.add(d.rect(0.15, g, L, g + mh))
    fb = g + mh + d.u(0.0, 0.3)
    d.add(seg((L, fb), (L, 0)))
    if d.p(0.75):
        d.add(d.blob(0.5, g + mh + 0.15, 0.3, 0.15, n=8))
    if d.p(0.5):
        d.add(curve([(0.9, g + mh), (1.0, g + mh + 0.2), (L * 0.6, g + mh + 0.25), (L - 0.1, g + mh + 0.15), (L, g + mh)]))


@draws("bread")
def bread(d):
    if d.p(0.55):
        w, h = d.u(0.8, 1.0), d.u(0.9, 1.2)
        top = curve([(w * 0.8, h * 0.6), (w * 1.05, h * 0.85), (w * 0.7, h * 1.1), (0, h * 1.12), (-w * 0.7, h * 1.1), (-w * 1.05, h * 0.85), (-w * 0.8, h * 0.6)])
        d.add(top, poly([(-w * 0.8, h * 0.6), (-w * 0.8, 0), (w * 0.8, 0), (w * 0.8, h * 0.6)])[1:])
        if d.p(0.4):
            d.add(d.loop(0, h * 0.5, w * 0.5, h * 0.4))
    else:
        L, h = d.u(2.0, 2.6), d.u(0.7, 0.9)
        d.add(curve([(0, 0.15), (0.05, h * 0.7), (L * 0.3, h), (L * 0.7, h), (L - 0.05, h * 0.7), (L, 0.15), (L * 0.9, 0), (L * 0.1, 0), (0.02, 0.12)]))
        for k in range(d.ri(2, 4)):
            x = L * (0.25 + 0.2 * k)
            d.add(seg((x, h * 0.55), (x + 0.25, h * 0.85)))


@draws("cat")
def cat(d):
    r = d.u(0.7, 0.85)
    ew = d.u(0.3, 0.45)
    eh = d.u(0.4, 0.6)
    a1, a2 = 0.35 * math.pi + d.j(0.05), 0.65 * math.pi + d.j(0.05)
    p = lambda a: (r * math.cos(a), r * math.sin(a))
    head = arc(0, 0, r, r * 0.92, a2 + 0.2, a1 - 0.2 + TAU)
    rtop = (r * 0.7 + d.j(), r + eh)
    ltop = (-r * 0.7 + d.j(), r + eh)
    d.add(head, poly([head[-1], rtop, p(a1 + 0.05), p(a2 - 0.05), ltop, head[0]])[1:])
    for s in (-1, 1):
        d.add(d.loop(s * r * 0.38, r * 0.15, 0.09, 0.12) if d.p(0.6) else d.dot(s * r * 0.38, r * 0.15, 0.06))
    d.add(poly([(-0.08, -r * 0.1), (0.08, -r * 0.1), (0, -r * 0.22), (-0.07, -r * 0.12)]))
    if d.p(0.7):
        d.add(arc(-0.12, -r * 0.25, 0.12, 0.1, 0, -math.pi))
        d.add(arc(0.12, -r * 0.25, 0.12, 0.1, -math.pi, 0))
    for s in (-1, 1):
        for k in range(d.ri(2, 3)):
            y = -r * 0.15 + 0.12 * (k - 1)
            d.add(seg((s * r * 0.25, y), (s * r * 1.3, y + 0.12 * (k - 1))))
    if d.p(0.4):
        bx = r * 1.6
        d.add(curve([(-r * 0.6, -r * 0.75), (-r * 0.9, -r * 2.0), (r * 0.9, -r * 2.1), (r * 0.6, -r * 0.78)]))
        d.add(curve([(r * 0.8, -r * 1.8), (bx, -r * 1.5), (bx, -r * 0.6), (bx - 0.2, -r * 0.4)]))


@draws("chair")
def chair(d):
    sw, sh = d.u(0.9, 1.2), d.u(0.8, 1.0)
    bh = d.u(0.9, 1.3)
    if d.p(0.5):  # side view
        d.add(seg((0, 0), (0, sh + bh)))
        d.add(seg((0, sh), (sw, sh)), seg((sw, sh), (sw, 0))[1:])
        if d.p(0.5):
            d.add(seg((0, sh + bh * 0.5), (0.0 + 0.05, sh + bh * 0.5)))
    else:  # front, a little from above
        d.add(d.rect(0, sh, sw, sh + bh))
        d.add(d.closed([(0, sh), (sw, sh), (sw + 0.25, sh - 0.3), (-0.25, sh - 0.3)]))
        for x in (-0.2, sw + 0.2):
            d.add(seg((x, sh - 0.3), (x, 0)))
        for x in (0.1, sw - 0.1):
            d.add(seg((x, sh - 0.3), (x, 0.25)))
        if d.p(0.5):
            for k in range(1, 3):
                d.add(seg((0, sh + bh * k / 3), (sw, sh + bh * k / 3)))


@draws("door")
def door(d):
    w, h = d.u(0.9, 1.2), d.u(1.9, 2.4)
    d.add(poly([(0, 0), (0, h), (w, h), (w, 0)]))
    kx = w * (0.8 if d.p(0.75) else 0.2)
    d.add(d.loop(kx, h * 0.48, 0.08, 0.08))
    v = d.r.random()
    if v < 0.35:
        d.add(d.rect(w * 0.18, h * 0.58, w * 0.82, h * 0.88))
        d.add(d.rect(w * 0.18, h * 0.1, w * 0.82, h * 0.4))
    elif v < 0.55:
        d.add(d.loop(w / 2, h * 0.75, w * 0.2, w * 0.2))
    if d.p(0.3):
        d.add(seg((-0.4, 0), (w + 0.4, 0)))


@draws("first aid kit")
def first_aid_kit(d):
    w, h = d.u(1.6, 2.0), d.u(1.1, 1.4)
    d.add(d.rect(0, 0, w, h))
    hw = w * d.u(0.15, 0.25)
    d.add(poly([(w / 2 - hw, h), (w / 2 - hw, h + 0.3), (w / 2 + hw, h + 0.3), (w / 2 + hw, h)]))
    a, b = h * d.u(0.15, 0.2), h * d.u(0.3, 0.38)
    cx, cy = w / 2, h / 2
    if d.p(0.6):
        d.add(d.closed([(cx - a, cy + b), (cx + a, cy + b), (cx + a, cy + a), (cx + b, cy + a), (cx + b, cy - a), (cx + a, cy - a),
                        (cx + a, cy - b), (cx - a, cy - b), (cx - a, cy - a), (cx - b, cy - a), (cx - b, cy + a), (cx - a, cy + a)]))
    else:
        d.add(seg((cx, cy - b), (cx, cy + b)))
        d.add(seg((cx - b, cy), (cx + b, cy)))

@draws("hat")
def hat(d):
    if d.p(0.6):
        w, h = d.u(0.6, 0.8), d.u(0.9, 1.3)
        bw = w + d.u(0.4, 0.7)
        d.add(poly([(-w, 0.1), (-w * 0.95, h), (w * 0.95, h), (w, 0.1)]))
        d.add(d.loop(0, 0.05, bw, 0.15) if d.p(0.4) else d.closed([(-bw, 0.1), (bw, 0.1), (bw, -0.1), (-bw, -0.1)]))
        if d.p(0.5):
            d.add(seg((-w, 0.35), (w, 0.35)))
    else:
        r = d.u(0.8, 1.0)
        d.add(arc(0, 0, r, r * d.u(0.7, 0.9), math.pi, 0), seg((r, 0), (-r, 0))[1:])
        bl = d.u(0.6, 0.9)
        d.add(curve([(r * 0.6, 0), (r + bl * 0.5, 0.05), (r + bl, -0.15), (r + bl * 0.4, -0.25), (r * 0.6, -0.1)]))
        if d.p(0.5):
            d.add(d.loop(0, r * 0.78, 0.08, 0.06))


@draws("robot")
def robot(d):
    hw, hh = d.u(0.45, 0.6), d.u(0.5, 0.7)
    bw, bh = d.u(0.6, 0.8), d.u(0.8, 1.1)
    d.add(d.rect(-hw, bh + 0.1, hw, bh + 0.1 + hh))
    top = bh + 0.1 + hh
    d.add(seg((0, top), (0, top + 0.3)))
    d.add(d.loop(0, top + 0.38, 0.08, 0.08))
    for s in (-1, 1):
        x = s * hw * 0.45
        d.add(d.rect(x - 0.1, bh + 0.1 + hh * 0.5, x + 0.1, bh + 0.1 + hh * 0.75) if d.p(0.5) else d.loop(x, bh + 0.1 + hh * 0.62, 0.1, 0.1))
    d.add(seg((-hw * 0.4, bh + 0.1 + hh * 0.22), (hw * 0.4, bh + 0.1 + hh * 0.22)))
    d.add(seg((-0.1, bh), (-0.1, bh + 0.1)) if d.p(0.3) else [])
    d.add(d.rect(-bw, 0, bw, bh))
    for s in (-1, 1):
        d.add(d.rect(s * bw, bh * 0.75, s * (bw + 0.35), bh * 0.15) if d.p(0.6) else poly([(s * bw, bh * 0.75), (s * (bw + 0.45), bh * 0.3), (s * (bw + 0.45), bh * 0.1)]))
        d.add(d.rect(s * bw * 0.3, 0, s * bw * 0.75, -0.6) if d.p(0.6) else seg((s * bw * 0.5, 0), (s * bw * 0.55, -0.6)))
    if d.p(0.4):
        for k in range(2):
            d.add(d.dot(0, bh * (0.4 + 0.25 * k), 0.07))


@draws("shirt")
def shirt(d):
    w, h = d.u(0.7, 0.9), d.u(1.3, 1.7)
    sl = d.u(0.45, 0.65)
    nk = d.u(0.2, 0.3)
    sh = h * 0.95
    pts = [(-nk, h), (-w - 0.05, sh), (-w - sl, sh - sl * 0.7), (-w - sl * 0.6, sh - sl * 1.2), (-w, sh - sl * 0.75),
           (-w, 0), (w, 0), (w, sh - sl * 0.75), (w + sl * 0.6, sh - sl * 1.2), (w + sl, sh - sl * 0.7), (w + 0.05, sh), (nk, h)]
    d.add(d.closed(pts))
    d.add(arc(0, h, nk, nk * d.u(0.6, 1.2), math.pi, TAU))
    if d.p(0.35):
        for k in range(3):
            d.add(d.dot(0, h * (0.65 - 0.2 * k), 0.05))


@draws("basketball")
def basketball(d):
    r = 1.0
    d.add(d.loop(0, 0, r, r))
    d.add(seg((0, r), (0, -r)))
    d.add(seg((-r, 0), (r, 0)))
    c = d.u(0.25, 0.45)
    d.add(curve([(-r * 0.7, r * 0.7), (-c, 0), (-r * 0.7, -r * 0.7)]))
    d.add(curve([(r * 0.7, r * 0.7), (c, 0), (r * 0.7, -r * 0.7)]))


@draws("bone")
def bone(d):
    L, w = d.u(1.6, 2.2), d.u(0.15, 0.25)
    k = d.u(0.25, 0.35)
    cr, cl, up = L + k * 0.5, -k * 0.5, w + k * 0.4
    pts = seg((0, w), (L, w))
    pts += arc(cr, up, k, k, 0.95 * math.pi, -0.4 * math.pi)[1:]
    pts += arc(cr, -up, k, k, 0.4 * math.pi, -0.95 * math.pi)[1:]
    pts += seg((L, -w), (0, -w))[1:]
    pts += arc(cl, -up, k, k, -0.05 * math.pi, -1.4 * math.pi)[1:]
    pts += arc(cl, up, k, k, -0.6 * math.pi, -1.9 * math.pi)[1:]
    d.add(pts)
    ang = d.u(-0.8, 0.8)
    d.strokes = [turn(s, ang) for s in d.strokes]


@draws("egg")
def egg(d):
    r = d.u(0.75, 0.9)
    if d.p(0.8):
        pts = []
        a0 = d.u(0, TAU)
        for i in range(25):
            a = a0 + TAU * i / 24 * (1 + d.u(-0.01, 0.03))
            sy = math.sin(a)
            pts.append((r * math.cos(a) * (1 - 0.18 * sy), r * 1.3 * sy))
        d.add(curve(pts))
        if d.p(0.3):
            d.add(d.zig(-r * 0.9, r * 0.9, 0.1, 0.25, 6))
    else:
        d.add(d.blob(0, 0, 1.2, 1.0, bumps=3, amp=0.12, n=14))
        d.add(d.loop(d.j(0.2), d.j(0.2), 0.4, 0.4))


@draws("soccer ball")
def soccer_ball(d):
    r = 1.0
    d.add(d.loop(0, 0, r, r))
    pr = d.u(0.28, 0.36)
    a0 = math.pi / 2 + d.j(0.3)
    pent = [(pr * math.cos(a0 + TAU * i / 5), pr * math.sin(a0 + TAU * i / 5)) for i in range(5)]
    d.add(d.closed(pent))
    for x, y in pent:
        k = r / math.hypot(x, y) * d.u(0.62, 0.75)
        d.add(seg((x, y), (x * k, y * k)))
    if d.p(0.6):
        for i in range(5):
            a = a0 + TAU * (i + 0.5) / 5
            d.add(d.dot(0.78 * math.cos(a), 0.78 * math.sin(a), 0.08))


@draws("tooth")
def tooth(d):
    w, h = d.u(0.8, 1.0), d.u(0.7, 0.9)
    rl = d.u(0.6, 0.9)
    dip = d.u(0.08, 0.2)
    pts = [(0, h - dip), (w * 0.5, h + 0.05), (w, h * 0.8), (w * 0.95, 0), (w * 0.7, -rl), (w * 0.5, -rl * 0.95), (w * 0.35, -0.1),
           (0, -0.05), (-w * 0.35, -0.1), (-w * 0.5, -rl * 0.95), (-w * 0.7, -rl), (-w * 0.95, 0), (-w, h * 0.8), (-w * 0.5, h + 0.05), (0.03, h - dip)]
    d.add(curve(pts))


@draws("train")
def train(d):
    L, h = d.u(2.0, 2.6), d.u(0.6, 0.8)
    g = 0.25
    cab = L * d.u(0.3, 0.38)
    ch = h * d.u(1.5, 1.9)
    d.add(d.closed([(0, g), (0, g + ch), (cab, g + ch), (cab, g + h), (L, g + h), (L, g)]))
    if d.p(0.7):
        d.add(d.rect(cab * 0.25, g + h + 0.05, cab * 0.75, g + ch - 0.15))
    cx = L * 0.8
    d.add(poly([(cx - 0.1, g + h), (cx - 0.18, g + h + 0.4), (cx + 0.18, g + h + 0.4), (cx + 0.1, g + h)]))
    if d.p(0.75):
        for k in range(d.ri(2, 3)):
            d.add(d.loop(cx + 0.05 - 0.3 * k, g + h + 0.65 + 0.25 * k, 0.15 + 0.04 * k, 0.12 + 0.03 * k))
    n = d.ri(2, 4)
    r = min(0.25, L / n / 2.6)
    for i in range(n):
        d.add(d.loop(L * (i + 0.5) / n, g, r, r))
    if d.p(0.4):
        d.add(poly([(L, g + 0.15), (L + 0.3, g), (L, g)]))
    if d.p(0.35):
        d.add(seg((0, g + 0.2), (-0.25, g + 0.2)))
        d.add(d.rect(-1.3, g, -0.25, g + h))
        d.add(d.loop(-1.0, g, 0.2, 0.2))
        d.add(d.loop(-0.5, g, 0.2, 0.2))


@draws("wine glass")
def wine_glass(d):
    w, bh = d.u(0.5, 0.7), d.u(0.8, 1.1)
    sh = d.u(0.8, 1.2)
    tul = d.u(0.0, 0.15)
    bowl = curve([(-w + tul, bh), (-w, bh * 0.5), (-w * 0.6, bh * 0.05), (0, 0), (w * 0.6, bh * 0.05), (w, bh * 0.5), (w - tul, bh)])
    d.add(bowl, seg((w - tul, bh), (-w + tul, bh))[1:] if d.p(0.6) else [])
    d.add(seg((0, 0), (0, -sh)))
    d.add(d.loop(0, -sh, w * d.u(0.7, 0.9), 0.12) if d.p(0.5) else seg((-w * 0.8, -sh), (w * 0.8, -sh)))
    if d.p(0.4):
        d.add(seg((-w * 0.95, bh * 0.55), (w * 0.95, bh * 0.55)))


@draws("backpack")
def backpack(d):
    w, h = d.u(1.1, 1.4), d.u(1.4, 1.8)
    c = 0.3
    d.add(d.closed([(c, h), (0, h - c), (0, 0), (w, 0), (w, h - c), (w - c, h)]))
    d.add(arc(w / 2, h, w * 0.2, d.u(0.2, 0.3), math.pi, 0))
    pw = w * d.u(0.6, 0.75)
    d.add(d.rect((w - pw) / 2, h * 0.1, (w + pw) / 2, h * 0.45))
    if d.p(0.5):
        d.add(seg(((w - pw) / 2, h * 0.38), ((w + pw) / 2, h * 0.38)))
    if d.p(0.6):
        for s in (0, 1):
            x = w + 0.15 if s else -0.15
            d.add(curve([(w - 0.1 if s else 0.1, h - 0.1), (x, h * 0.5), (w - 0.1 if s else 0.1, h * 0.1)]))


@draws("cheese")
def cheese(d):
    w, h = d.u(1.6, 2.0), d.u(0.6, 0.8)
    dep = d.u(0.4, 0.6)
    d.add(d.closed([(0, 0), (w, 0), (w, h), (0, h)]))
    d.add(poly([(0, h), (w * 0.55, h + dep), (w, h)]))
    for k in range(d.ri(2, 5)):
        d.add(d.loop(d.u(0.15, 0.85) * w, d.u(0.2, 0.8) * h, d.u(0.08, 0.15), d.u(0.08, 0.15)))


@draws("ghost")
def ghost(d):
    w, h = d.u(0.7, 0.9), d.u(1.2, 1.6)
    n = d.ri(3, 5)
    d.add(seg((w, 0), (w, h - w)), arc(0, h - w, w, w, 0, math.pi)[1:], seg((-w, h - w), (-w, 0))[1:],
          curve([(-w + w * i / n, -0.25 if i % 2 else 0) for i in range(2 * n + 1)])[1:] if d.p(0.6)
          else d.zig(-w, w, 0, -0.2, 2 * n)[1:])
    for s in (-1, 1):
        d.add(d.loop(s * w * 0.35, h - w * 0.8, 0.1, 0.15))
    if d.p(0.6):
        d.add(d.loop(0, h - w * 1.3, 0.12, 0.15))


@draws("hammer")
def hammer(d):
    L, w = d.u(1.6, 2.2), d.u(0.1, 0.16)
    d.add(d.closed([(-w, 0), (w, 0), (w, L), (-w, L)]))
    hl, hh = d.u(0.4, 0.55), d.u(0.22, 0.32)
    d.add(d.rect(-w - 0.1, L, w + hl, L + hh * 2))
    cl = d.u(0.5, 0.7)
    d.add(curve([(-w - 0.1, L + hh * 2), (-w - cl * 0.6, L + hh * 2.2), (-w - cl, L + hh * 1.4)]))
    d.add(curve([(-w - 0.1, L + hh * 0.6), (-w - cl * 0.6, L + hh * 1.0), (-w - cl * 0.9, L + hh * 1.2)]))
    ang = d.u(-0.8, 0.8)
    d.strokes = [turn(s, ang) for s in d.strokes]


@draws("mountain")
def mountain(d):
    n = d.ri(1, 3)
    pts = [(0, 0)]
    x = 0
    peaks = []
    for i in range(n):
        ph = d.u(1.2, 2.0) * (1.2 if i == n // 2 else 0.9)
        hw = d.u(0.8, 1.2)
        pts.append((x + hw, ph))
        peaks.append((x + hw, ph, hw))
        x += hw * 2 * d.u(0.7, 0.9)
        if i < n - 1:
            pts.append((x, ph * d.u(0.3, 0.5)))
    pts.append((x + 0.3, 0))
    d.add(poly(pts))
    for px, ph, hw in peaks:
        if d.p(0.7):
            k = d.u(0.28, 0.38)
            d.add(d.zig(px - hw * k, px + hw * k, ph * (1 - k), -0.12, 4))
    if d.p(0.3):
        d.add(seg((-0.2, 0), (x + 0.5, 0)))


@draws("rainbow")
def rainbow(d):
    n = d.ri(3, 5)
    r = d.u(1.0, 1.2)
    t = d.u(0.14, 0.2)
    for i in range(n):
        rr = r - i * t
        d.add(arc(0, 0, rr, rr * d.u(0.9, 1.05), math.pi + d.j(0.05), d.j(0.05)))
    if d.p(0.35):
        for s in (-1, 1):
            cx = s * (r - n * t / 2)
            d.add(d.blob(cx, 0, n * t * 0.9, n * t * 0.5, bumps=4, amp=0.12, n=14))


@draws("tent")
def tent(d):
    w, h = d.u(1.0, 1.4), d.u(1.4, 2.0)
    top = (d.j(0.05), h)
    d.add(d.closed([top, (w, 0), (-w, 0)]))
    dw = w * d.u(0.25, 0.4)
    d.add(poly([(-dw, 0), (0, h * d.u(0.5, 0.75)), (dw, 0)]))
    if d.p(0.4):
        d.add(seg(top, (0, h + 0.25)))
    if d.p(0.3):
        d.add(seg((w * 0.5, h * 0.5), (w + 0.4, 0)))
        d.add(seg((-w * 0.5, h * 0.5), (-w - 0.4, 0)))


@draws("twitter")
def twitter(d):
    r = d.u(0.6, 0.75)
    pts = [(r * 1.2, r * 0.8), (r * 0.6, r * 0.55), (0, r * 0.65), (-r * 0.6, r * 0.9), (-r * 0.4, r * 0.3), (-r * 1.1, r * 0.6),
           (-r * 0.8, -r * 0.1), (-r * 1.3, -r * 0.15), (-r * 0.5, -r * 0.7), (r * 0.3, -r * 0.6), (r * 0.9, 0), (r * 1.05, r * 0.5),
           (r * 1.35, r * 0.55), (r * 1.2, r * 0.8)]
    d.add(curve(pts))
    if d.p(0.4):
        d.add(d.dot(r * 0.8, r * 0.55, 0.05))


@draws("carrot")
def carrot(d):
    L, w = d.u(1.8, 2.4), d.u(0.3, 0.45)
    d.add(curve([(-w, 0), (-w * 0.6, -L * 0.5), (0, -L)]), curve([(0, -L), (w * 0.6, -L * 0.5), (w, 0)])[1:],
          arc(0, 0, w, 0.12, 0, math.pi)[1:])
    for k in range(d.ri(0, 4)):
        y = -L * (0.2 + 0.18 * k)
        s = 1 if k % 2 else -1
        ww = w * (1 + y / L)
        d.add(seg((s * ww * 0.9, y), (s * ww * 0.2, y - 0.05)))
    n = d.ri(2, 4)
    for i in range(n):
        a = math.pi / 2 + (i - (n - 1) / 2) * 0.35
        ll = d.u(0.5, 0.8)
        d.add(curve([(0, 0.1), (ll * 0.5 * math.cos(a) + 0.05, 0.1 + ll * 0.5 * math.sin(a)), (ll * math.cos(a), 0.1 + ll * math.sin(a))]))


@draws("dog")
def dog(d):
    L, h = d.u(1.4, 1.8), d.u(0.5, 0.7)
    lg = d.u(0.4, 0.6)
    d.add(d.blob(0, 0, L / 2, h / 2, n=10))
    for x in (-L * 0.35, -L * 0.2, L * 0.2, L * 0.35):
        d.add(seg((x, -h * 0.4), (x + d.j(0.05), -h * 0.4 - lg)))
    hx, hy = L / 2 + 0.15, h * 0.6
    hr = d.u(0.32, 0.42)
    d.add(d.loop(hx, hy, hr, hr * 0.9))
    d.add(poly([(hx + hr * 0.8, hy + 0.05), (hx + hr * 1.7, hy - 0.05), (hx + hr * 1.6, hy - hr * 0.5), (hx + hr * 0.7, hy - hr * 0.5)]))
    d.add(curve([(hx - hr * 0.5, hy + hr * 0.7), (hx - hr * 1.0, hy + hr * 0.2), (hx - hr * 0.9, hy - hr * 0.6), (hx - hr * 0.6, hy - hr * 0.3)]))
    d.add(d.dot(hx + hr * 0.2, hy + hr * 0.2, 0.05))
    d.add(d.dot(hx + hr * 1.65, hy - 0.05, 0.06))
    tl = d.u(0.4, 0.6)
    d.add(curve([(-L / 2, h * 0.1), (-L / 2 - tl * 0.5, h * 0.4), (-L / 2 - tl * 0.7, h * 0.9)]))


@draws("balloon")
def balloon(d):
    r = d.u(0.7, 0.9)
    ry = r * d.u(1.1, 1.35)
    d.add(d.loop(0, 0, r, ry, start=-math.pi / 2 + 0.05))
    d.add(d.closed([(0, -ry), (0.12, -ry - 0.15), (-0.12, -ry - 0.15)]))
    sl = d.u(1.2, 2.0)
    pts = [(0, -ry - 0.15)]
    for k in range(1, 6):
        pts.append(((0.15 if k % 2 else -0.15) * d.u(0.5, 1.3), -ry - 0.15 - sl * k / 5))
    d.add(curve(pts))


@draws("banana")
def banana(d):
    R = d.u(1.2, 1.5)
    t = d.u(0.5, 0.75)
    a0, a1 = math.pi * d.u(1.12, 1.22), math.pi * d.u(1.78, 1.88)
    outer = arc(0, 0, R, R, a0, a1)
    inner = curve([outer[-1], ((R - t * 0.8) * math.cos((a0 + a1) / 2 + 0.35), (R - t * 0.8) * math.sin((a0 + a1) / 2 + 0.35) + 0.05),
                   ((R - t) * math.cos((a0 + a1) / 2), (R - t) * math.sin((a0 + a1) / 2)),
                   ((R - t * 0.8) * math.cos((a0 + a1) / 2 - 0.35), (R - t * 0.8) * math.sin((a0 + a1) / 2 - 0.35) + 0.05), outer[0]])
    d.add(outer, inner[1:])
    sx, sy = outer[0]
    d.add(poly([(sx, sy), (sx - 0.15, sy + 0.2), (sx - 0.05, sy + 0.28)]))
    if d.p(0.4):
        d.add(arc(0, 0, R - t * 0.5, R - t * 0.5, a0 + 0.3, a1 - 0.3))
    ang = d.u(-0.6, 0.6)
    d.strokes = [turn(s, ang) for s in d.strokes]


@draws("bird")
def bird(d):
    r = d.u(0.55, 0.7)
    body = arc(0, 0, r * 1.2, r, 0.5, TAU - 0.3)
    hx, hy = r * 0.95, r * 0.65
    hr = r * 0.45
    d.add(d.loop(0, 0, r * 1.2, r) if d.p(0.5) else body)
    d.add(d.loop(hx, hy, hr, hr))
    d.add(poly([(hx + hr * 0.8, hy + 0.08), (hx + hr * 1.8, hy - 0.02), (hx + hr * 0.85, hy - 0.12)]))
    d.add(d.dot(hx + hr * 0.2, hy + hr * 0.25, 0.05))
    d.add(curve([(-r * 0.4, r * 0.3), (0, r * 0.15), (r * 0.4, -r * 0.1), (-r * 0.1, -r * 0.35), (-r * 0.5, -r * 0.05)]))
    d.add(poly([(-r * 1.15, r * 0.1), (-r * 1.8, r * 0.5), (-r * 1.75, -r * 0.05), (-r * 1.15, -r * 0.15)]))
    if d.p(0.8):
        for x in (-0.15, 0.15):
            d.add(poly([(x, -r * 0.98), (x, -r * 1.5), (x + 0.15, -r * 1.6)]))


@draws("bottle")
def bottle(d):
    w, h = d.u(0.45, 0.6), d.u(1.3, 1.7)
    nw, nl = w * d.u(0.3, 0.45), d.u(0.4, 0.7)
    sh = h * d.u(0.6, 0.75)
    right = [(nw, h + nl), (nw, h), (w, sh), (w, 0)]
    left = [(-x, y) for x, y in reversed(right)]
    d.add(curve(right[:1] + right[1:2]) + curve(right[1:3])[1:] + poly(right[2:])[1:],
          seg((w, 0), (-w, 0))[1:], poly(left[:2])[1:], curve(left[1:3])[1:], poly(left[2:])[1:])
    d.add(d.rect(-nw - 0.03, h + nl, nw + 0.03, h + nl + 0.2))
    if d.p(0.5):
        d.add(d.rect(-w * 0.85, sh * 0.25, w * 0.85, sh * 0.7))


@draws("broom")
def broom(d):
    L = d.u(1.8, 2.4)
    d.add(seg((0, 0), (0, L)))
    w, bh = d.u(0.5, 0.7), d.u(0.8, 1.1)
    d.add(d.closed([(-0.15, 0), (0.15, 0), (w, -bh), (-w, -bh)]))
    if d.p(0.7):
        d.add(seg((-0.22, -0.15), (0.22, -0.15)))
    for k in range(d.ri(3, 5)):
        x = -w * 0.6 + w * 1.2 * k / 4
        d.add(seg((x * 0.5, -0.25), (x, -bh)))
    ang = d.u(-0.5, 0.5)
    d.strokes = [turn(s, ang) for s in d.strokes]


@draws("cherry")
def cherry(d):
    r = d.u(0.35, 0.45)
    sp = d.u(0.5, 0.8)
    top = (d.j(0.1), d.u(1.4, 1.8))
    for s in (-1, 1):
        cx = s * sp
        d.add(d.loop(cx, 0, r, r * d.u(0.9, 1.05)))
        d.add(curve([(cx, r), (cx * 0.7 + top[0] * 0.3, r + (top[1] - r) * 0.6), top]))
    if d.p(0.6):
        tx, ty = top
        d.add(curve([(tx, ty), (tx + 0.3, ty + 0.25), (tx + 0.6, ty + 0.15), (tx + 0.3, ty - 0.05), (tx, ty)]))


@draws("mushroom")
def mushroom(d):
    r = d.u(1.0, 1.3)
    ch = r * d.u(0.6, 0.9)
    sw = r * d.u(0.25, 0.35)
    sl = d.u(0.7, 1.0)
    d.add(arc(0, 0, r, ch, 0, math.pi), curve([(-r, 0), (-r * 0.5, -0.12), (r * 0.5, -0.12), (r, 0)])[1:])
    d.add(curve([(-sw, -0.1), (-sw * 1.1, -sl * 0.6), (-sw * 1.2, -sl)]), seg((-sw * 1.2, -sl), (sw * 1.2, -sl))[1:],
          curve([(sw * 1.2, -sl), (sw * 1.1, -sl * 0.6), (sw, -0.1)])[1:])
    if d.p(0.75):
        for k in range(d.ri(2, 5)):
            a = d.u(0.3, math.pi - 0.3)
            rr = d.u(0.35, 0.75)
            d.add(d.loop(r * rr * math.cos(a), ch * rr * math.sin(a), 0.1, 0.09))


@draws("sailboat")
def sailboat(d):
    L, h = d.u(2.0, 2.4), d.u(0.4, 0.55)
    d.add(d.closed([(0, h), (L, h), (L * 0.82, 0), (L * 0.15, 0)]))
    mx = L * d.u(0.45, 0.55)
    mh = d.u(1.6, 2.0)
    d.add(seg((mx, h), (mx, h + mh)))
    d.add(poly([(mx, h + mh), (mx + L * 0.4, h + 0.15), (mx, h + 0.15)]))
    if d.p(0.5):
        d.add(poly([(mx, h + mh * 0.85), (mx - L * 0.3, h + 0.2), (mx, h + 0.2)]))
    if d.p(0.4):
        d.add(d.closed([(mx, h + mh), (mx + 0.3, h + mh - 0.1), (mx, h + mh - 0.2)]))
    if d.p(0.5):
        d.add(d.wave(-0.3, L + 0.3, -0.1, 0.07, d.ri(3, 5)))


@draws("cactus")
def cactus(d):
    w, h = d.u(0.3, 0.4), d.u(1.8, 2.3)
    d.add(seg((-w, 0), (-w, h - w)), arc(0, h - w, w, w, math.pi, 0)[1:], seg((w, h - w), (w, 0))[1:])
    for s in ((1, -1) if d.p(0.6) else ((1,) if d.p(0.5) else (-1,))):
        y0 = h * d.u(0.3, 0.5)
        ax = s * (w + d.u(0.4, 0.6))
        at = y0 + d.u(0.5, 0.8)
        aw = w * 0.7
        cap = arc(ax, at, aw, aw, 0, math.pi) if s > 0 else arc(ax, at, aw, aw, math.pi, 0)
        d.add(poly([(s * w, y0), (ax + s * aw, y0), (ax + s * aw, at)]), cap[1:],
              poly([(ax - s * aw, at), (ax - s * aw, y0 + aw * 2), (s * w, y0 + aw * 2)])[1:])
    if d.p(0.5):
        d.add(d.closed([(-w * 2, 0), (w * 2, 0), (w * 1.6, -0.6), (-w * 1.6, -0.6)]))
    else:
        d.add(seg((-w * 3, 0), (w * 3, 0)))
    if d.p(0.3):
        for k in range(d.ri(3, 6)):
            y = d.u(0.2, 0.9) * h
            d.add(d.dash(d.u(-0.6, 0.6) * w, y, 0.12, d.u(0, math.pi)))


@draws("castle")
def castle(d):
    w, h = d.u(1.6, 2.0), d.u(0.9, 1.2)
    tw, th = d.u(0.4, 0.55), h + d.u(0.5, 0.8)
    n = d.ri(2, 3)
    pts = [(tw, h)]
    seg_w = (w - 2 * tw) / (2 * n + 1)
    x = tw
    for i in range(n):
        x += seg_w
        pts += [(x, h), (x, h + 0.2), (x + seg_w, h + 0.2), (x + seg_w, h)]
        x += seg_w
    pts += [(w - tw, h)]
    d.add(poly(pts))
    for x0 in (0, w - tw):
        q = tw / 3
        d.add(poly([(x0, 0), (x0, th), (x0 + q * 0.0, th + 0.2), (x0 + q, th + 0.2), (x0 + q, th), (x0 + 2 * q, th), (x0 + 2 * q, th + 0.2),
                    (x0 + tw, th + 0.2), (x0 + tw, 0)]) if d.p(0.7) else d.closed([(x0, 0), (x0, th), (x0 + tw, th), (x0 + tw, 0)]))
        if d.p(0.3):
            d.add(poly([(x0 - 0.05, th + 0.2), (x0 + tw / 2, th + 0.8), (x0 + tw + 0.05, th + 0.2)]))
    d.add(seg((0, 0), (w, 0)))
    dw = d.u(0.25, 0.35)
    dh = h * d.u(0.45, 0.6)
    d.add(seg((w / 2 - dw, 0), (w / 2 - dw, dh - dw)), arc(w / 2, dh - dw, dw, dw, math.pi, 0)[1:], seg((w / 2 + dw, dh - dw), (w / 2 + dw, 0))[1:])
    if d.p(0.5):
        for x0 in (0, w - tw):
            d.add(d.rect(x0 + tw * 0.35, th * 0.6, x0 + tw * 0.65, th * 0.75))

@draws("donut")
def donut(d):
    r = d.u(0.9, 1.1)
    d.add(d.loop(0, 0, r, r * d.u(0.85, 1.0)))
    ri = r * d.u(0.3, 0.45)
    d.add(d.loop(d.j(0.05), d.j(0.05), ri, ri * d.u(0.85, 1.05)))
    if d.p(0.5):
        d.add(d.blob(0, 0, r * 0.8, r * 0.75, bumps=d.ri(5, 7), amp=0.07, n=16))
    if d.p(0.75):
        for k in range(d.ri(5, 10)):
            a = d.u(0, TAU)
            rr = d.u(ri * 1.3, r * 0.8)
            d.add(d.dash(rr * math.cos(a), rr * math.sin(a), 0.14, d.u(0, math.pi)))


@draws("teapot")
def teapot(d):
    w, h = d.u(0.8, 1.0), d.u(0.7, 0.9)
    d.add(d.blob(0, 0, w, h, n=12) if d.p(0.5) else arc(0, 0, w, h, -0.1, math.pi + 0.1) + seg((-w, -0.1), (w, -0.1)))
    lw = w * d.u(0.4, 0.55)
    d.add(arc(0, h * 0.92, lw, 0.2, 0, math.pi))
    d.add(d.loop(0, h * 0.92 + 0.28, 0.09, 0.08))
    d.add(curve([(w * 0.85, -h * 0.1), (w * 1.3, -h * 0.05), (w * 1.6, h * 0.6), (w * 1.7, h * 0.75)]),
          curve([(w * 1.7, h * 0.75), (w * 1.45, h * 0.5), (w * 1.2, h * 0.3), (w * 0.9, h * 0.35)])[1:])
    d.add(curve([(-w * 0.85, h * 0.5), (-w * 1.45, h * 0.5), (-w * 1.45, -h * 0.3), (-w * 0.85, -h * 0.35)]))
    if d.p(0.3):
        d.add(seg((-w * 0.6, -h * 0.95), (w * 0.6, -h * 0.95)))


@draws("bee")
def bee(d):
    L, h = d.u(0.9, 1.2), d.u(0.55, 0.7)
    d.add(d.loop(0, 0, L, h))
    for k in range(d.ri(2, 3)):
        x = -L * 0.35 + L * 0.35 * k
        d.add(seg((x, h * 0.95), (x + 0.05, -h * 0.95), bend=0.05))
    for s, wx in ((1, -0.15), (1, 0.3)):
        d.add(d.loop(wx * L, h + 0.35, 0.28, 0.4))
    d.add(poly([(-L, 0.08), (-L - 0.3, 0), (-L, -0.08)]))
    d.add(d.dot(L * 0.7, h * 0.2, 0.05))
    if d.p(0.7):
        for s in (0, 1):
            d.add(curve([(L * 0.8, h * 0.5), (L * (1.0 + 0.1 * s), h * (1.1 + 0.2 * s)), (L * (1.2 + 0.1 * s), h * (1.3 + 0.2 * s))]))


@draws("butterfly")
def butterfly(d):
    bl = d.u(1.0, 1.4)
    d.add(d.loop(0, 0, 0.1, bl / 2))
    uw, lw = d.u(0.9, 1.2), d.u(0.55, 0.8)
    for s in (-1, 1):
        up = curve([(s * 0.08, bl * 0.25), (s * uw * 0.5, bl * 0.75), (s * uw, bl * 0.6), (s * uw * 0.9, 0.05), (s * 0.1, 0.0)])
        lo = curve([(s * 0.1, 0.0), (s * lw, -0.1), (s * lw * 0.9, -bl * 0.5), (s * lw * 0.4, -bl * 0.55), (s * 0.08, -bl * 0.2)])
        if d.p(0.6):
            d.add(up, lo[1:])
        else:
            d.add(up)
            d.add(lo)
        if d.p(0.5):
            d.add(d.loop(s * uw * 0.55, bl * 0.35, 0.15, 0.15))
    for s in (-1, 1):
        d.add(curve([(0, bl / 2), (s * 0.15, bl * 0.75), (s * 0.35, bl * 0.9)]))


@draws("grapes")
def grapes(d):
    r = d.u(0.18, 0.24)
    rows = d.ri(3, 4)
    y = 0
    for i in range(rows):
        n = rows - i
        for k in range(n):
            x = (k - (n - 1) / 2) * 2 * r * 0.95 + d.j(0.04)
            d.add(d.loop(x, -y, r, r))
        y += 2 * r * 0.85
    top = r
    d.add(seg((0, top), (d.j(0.1), top + 0.4), bend=0.1))
    if d.p(0.7):
        d.add(curve([(0.02, top + 0.3), (0.35, top + 0.55), (0.7, top + 0.45), (0.35, top + 0.25), (0.02, top + 0.3)]))


@draws("guitar")
def guitar(d):
    r1, r2 = d.u(0.5, 0.6), d.u(0.38, 0.48)
    c2 = r1 + r2 * 0.9
    pts = arc(0, 0, r1, r1, math.pi / 2 + 0.8, math.pi / 2 + TAU - 0.8)
    pts += arc(0, c2, r2, r2, -math.pi / 2 + 0.9, -math.pi / 2 + TAU - 0.9)[1:]
    pts.append(pts[0])
    d.add(pts)
    d.add(d.loop(0, r1 * 0.25, r1 * 0.28, r1 * 0.28))
    nl = d.u(1.2, 1.6)
    nw = 0.09
    d.add(poly([(-nw, c2 + r2 * 0.4), (-nw, c2 + r2 + nl), (nw, c2 + r2 + nl), (nw, c2 + r2 * 0.4)]))
    d.add(d.rect(-0.15, c2 + r2 + nl, 0.15, c2 + r2 + nl + 0.35))
    if d.p(0.5):
        d.add(seg((-r1 * 0.3, -r1 * 0.35), (r1 * 0.3, -r1 * 0.35)))
    if d.p(0.4):
        for x in (-0.04, 0.04):
            d.add(seg((x, -r1 * 0.35), (x, c2 + r2 + nl)))
    ang = d.u(-0.7, 0.7)
    d.strokes = [turn(s, ang) for s in d.strokes]


@draws("lemon")
def lemon(d):
    L, h = d.u(1.1, 1.4), d.u(0.7, 0.9)
    nub = d.u(0.12, 0.25)
    pts = [(-L - nub, 0.0), (-L * 0.85, h * 0.5), (-L * 0.4, h * 0.95), (L * 0.4, h * 0.95), (L * 0.85, h * 0.5), (L + nub, 0.02),
           (L * 0.85, -h * 0.5), (L * 0.4, -h * 0.95), (-L * 0.4, -h * 0.95), (-L * 0.85, -h * 0.5), (-L - nub + 0.03, 0.03)]
    d.add(curve(pts))
    if d.p(0.4):
        x, y = L * 0.9, h * 0.45
        d.add(curve([(x, y), (x + 0.2, y + 0.35), (x + 0.5, y + 0.35), (x + 0.3, y + 0.05), (x, y)]))
    if d.p(0.3):
        d.add(arc(0, 0, L * 0.7, h * 0.7, math.pi * 0.6, math.pi * 0.85))
    ang = d.u(-0.5, 0.5)
    d.strokes = [turn(s, ang) for s in d.strokes]


@draws("rabbit")
def rabbit(d):
    hr = d.u(0.5, 0.6)
    el, ew = d.u(1.0, 1.4), d.u(0.15, 0.22)
    tilt = d.u(0.05, 0.3)
    d.add(d.loop(0, 0, hr, hr * 0.9))
    for s in (-1, 1):
        bx = s * hr * 0.4
        ear = turn(d.loop(bx, hr + el * 0.45, ew, el * 0.5), s * -tilt, bx, hr * 0.8)
        d.add(ear)
        if d.p(0.4):
            d.add(turn(seg((bx, hr + 0.15), (bx, hr + el * 0.75)), s * -tilt, bx, hr * 0.8))
    for s in (-1, 1):
        d.add(d.dot(s * hr * 0.35, hr * 0.15, 0.05))
    d.add(poly([(-0.06, -hr * 0.15), (0.06, -hr * 0.15), (0, -hr * 0.25), (-0.05, -hr * 0.16)]))
    for s in (-1, 1):
        d.add(seg((s * hr * 0.2, -hr * 0.25), (s * hr * 1.1, -hr * 0.15)))
    if d.p(0.5):
        br = d.u(0.6, 0.8)
        d.add(arc(0, -hr - br * 0.85, br, br, math.pi * 0.62, math.pi * 2.38))
        d.add(d.loop(br * 1.0, -hr - br * 1.3, 0.18, 0.18))


@draws("sword")
def sword(d):
    L, w = d.u(2.0, 2.6), d.u(0.13, 0.2)
    d.add(poly([(-w, 0), (-w, L), (0, L + 0.35), (w, L), (w, 0)]))
    if d.p(0.4):
        d.add(seg((0, 0.1), (0, L * 0.9)))
    gw = d.u(0.45, 0.65)
    d.add(d.rect(-gw, -0.12, gw, 0.0) if d.p(0.6) else seg((-gw, 0), (gw, 0)))
    gl = d.u(0.45, 0.6)
    d.add(seg((-0.07, -0.12), (-0.07, -gl)))
    d.add(seg((0.07, -0.12), (0.07, -gl)))
    d.add(d.loop(0, -gl - 0.1, 0.12, 0.1))
    ang = d.u(-0.8, 0.8)
    d.strokes = [turn(s, ang) for s in d.strokes]


@draws("bridge")
def bridge(d):
    L = d.u(2.6, 3.2)
    dk = d.u(0.8, 1.1)
    if d.p(0.6):
        d.add(seg((0, dk), (L, dk)))
        if d.p(0.6):
            d.add(seg((0, dk + 0.15), (L, dk + 0.15)))
        n = 1 if d.p(0.5) else 2
        sw = L / n
        for i in range(n):
            d.add(arc(sw * (i + 0.5), 0, sw / 2 * 0.9, dk * 0.8, math.pi, 0))
        for x in [sw * i for i in range(n + 1)]:
            d.add(seg((x, dk), (x, 0)))
        if d.p(0.7):
            for k in range(d.ri(3, 6)):
                x = L * (k + 0.5) / 6
                d.add(seg((x, dk + 0.15), (x, dk + 0.4)))
            d.add(seg((0, dk + 0.4), (L, dk + 0.4)))
    else:
        d.add(seg((-0.3, dk), (L + 0.3, dk)))
        t1, t2 = L * 0.25, L * 0.75
        th = dk + d.u(1.0, 1.3)
        for x in (t1, t2):
            d.add(seg((x, 0), (x, th)))
        d.add(curve([(-0.3, dk + 0.1), (t1 * 0.5, dk + 0.6), (t1, th)]))
        d.add(curve([(t1, th), (L / 2, dk + 0.15), (t2, th)]))
        d.add(curve([(t2, th), (t2 + t1 * 0.5, dk + 0.6), (L + 0.3, dk + 0.1)]))
        for k in range(1, 4):
            x = t1 + (t2 - t1) * k / 4
            yy = dk + 0.15 + (th - dk) * (2 * (x - L / 2) / (t2 - t1)) ** 2 * 0.9
            d.add(seg((x, dk), (x, yy)))
    if d.p(0.6):
        d.add(d.wave(-0.2, L + 0.2, -0.1, 0.07, d.ri(3, 5)))


@draws("ladder")
def ladder(d):
    h, w = d.u(2.2, 2.8), d.u(0.6, 0.9)
    sl = d.u(0, 0.15)
    d.add(seg((sl, h), (0, 0)))
    d.add(seg((w - sl, h), (w, 0)))
    n = d.ri(5, 8)
    for i in range(n):
        y = h * (i + 0.5) / n
        x0 = sl * y / h
        d.add(seg((x0, y), (w - x0, y + d.j(0.04))))


@draws("snowman")
def snowman(d):
    n = 3 if d.p(0.55) else 2
    rs = [d.u(0.65, 0.8), d.u(0.48, 0.58), d.u(0.35, 0.42)][:n] if n == 3 else [d.u(0.65, 0.8), d.u(0.42, 0.52)]
    y = 0
    cs = []
    for i, r in enumerate(rs):
        y += r if i == 0 else r * 0.9
        cs.append((y, r))
        d.add(d.loop(0, y, r, r * 0.95))
        y += r * 0.9
    hy, hr = cs[-1]
    for s in (-1, 1):
        d.add(d.dot(s * hr * 0.35, hy + hr * 0.25, 0.05))
    d.add(d.closed([(0, hy), (hr * 0.9, hy - 0.07), (0, hy - 0.14)]))
    by, br = cs[-2]
    for k in range(d.ri(2, 3)):
        d.add(d.dot(0, by + br * (0.4 - 0.4 * k), 0.06))
    if d.p(0.7):
        for s in (-1, 1):
            d.add(poly([(s * br * 0.9, by + br * 0.2), (s * (br + 0.6), by + br * 0.7), (s * (br + 0.75), by + br * 0.9)]))
    if d.p(0.5):
        top = hy + hr * 0.85
        d.add(seg((-hr * 0.9, top), (hr * 0.9, top)))
        d.add(d.closed([(-hr * 0.55, top), (-hr * 0.5, top + hr * 0.8), (hr * 0.5, top + hr * 0.8), (hr * 0.55, top)]))


@draws("axe")
def axe(d):
    L, w = d.u(1.8, 2.4), d.u(0.09, 0.13)
    d.add(d.closed([(-w, 0), (w, 0), (w, L), (-w, L)]))
    bw, bh = d.u(0.6, 0.9), d.u(0.7, 1.0)
    top = L * 0.95
    d.add(poly([(w, top), (w + bw * 0.5, top + bh * 0.2)]), curve([(w + bw * 0.5, top + bh * 0.2), (w + bw * 1.05, top + bh * 0.05),
                                                              (w + bw, top - bh * 0.5), (w + bw * 0.9, top - bh * 0.8)])[1:],
          poly([(w + bw * 0.9, top - bh * 0.8), (w + bw * 0.5, top - bh * 0.45), (w, top - bh * 0.4)])[1:])
    if d.p(0.3):
        d.add(poly([(-w, top - 0.05), (-w - 0.25, top - 0.1), (-w - 0.25, top - 0.3), (-w, top - 0.35)]))
    ang = d.u(-0.6, 0.6)
    d.strokes = [turn(s, ang) for s in d.strokes]


@draws("lollipop")
def lollipop(d):
    r = d.u(0.7, 0.9)
    sl = d.u(1.5, 2.2)
    d.add(d.loop(0, 0, r, r))
    if d.p(0.8):
        d.add(d.spiral(0, 0, r * 0.85, d.u(2.0, 3.0)))
    else:
        for k in range(3):
            a = k * math.pi / 3
            d.add(curve([(r * math.cos(a), r * math.sin(a)), (0.2 * math.cos(a + 1), 0.2 * math.sin(a + 1)),
                         (-r * math.cos(a), -r * math.sin(a))]))
    d.add(seg((0, -r), (d.j(0.1), -r - sl)))
    if d.p(0.3):
        d.add(poly([(0, -r * 1.05), (-0.3, -r - 0.3), (0.3, -r - 0.3), (0, -r * 1.05)]))


@draws("shoe")
def shoe(d):
    L, h = d.u(2.0, 2.6), d.u(0.6, 0.9)
    sole = d.u(0.1, 0.2)
    pts = [(0, h * 1.3), (0.05, 0), (L * 0.98, 0), (L, h * 0.3), (L * 0.75, h * 0.55), (L * 0.45, h * 0.85), (L * 0.3, h * 1.2), (0.05, h * 1.3)]
    d.add(curve([pts[0], (0.0, h * 0.6), pts[1]]), seg(pts[1], pts[2])[1:], curve(pts[2:])[1:])
    if d.p(0.7):
        d.add(seg((0.05, sole), (L * 0.98, sole)))
    if d.p(0.7):
        for k in range(d.ri(2, 4)):
            x = L * (0.4 + 0.08 * k)
            y = h * (0.95 - 0.12 * k)
            d.add(seg((x - 0.12, y - 0.12), (x + 0.12, y + 0.12)))
            d.add(seg((x - 0.12, y + 0.12), (x + 0.12, y - 0.12)))
    if d.p(0.3):
        d.add(curve([(L * 0.6, 0.05), (L * 0.75, h * 0.35), (L, h * 0.3)]))


@draws("sock")
def sock(d):
    w = d.u(0.5, 0.65)
    h = d.u(1.3, 1.7)
    fl = d.u(0.8, 1.1)
    pts = [(0, h), (0, w * 0.6), (w * 0.3, 0), (w + fl * 0.8, 0), (w + fl, w * 0.5), (w + fl * 0.8, w), (w, w * 1.1), (w, h)]
    d.add(curve(pts[:3]) + curve(pts[2:6])[1:] + curve(pts[5:7])[1:] + seg(pts[6], pts[7])[1:])
    d.add(seg((-0.03, h), (w + 0.03, h)) if d.p(0.5) else d.closed([(0, h), (w, h), (w, h - 0.25), (0, h - 0.25)]))
    if d.p(0.4):
        d.add(arc(w + fl * 0.8, w * 0.5, 0.2, w * 0.5, math.pi * 0.6, math.pi * 1.4))
    if d.p(0.3):
        d.add(arc(w * 0.15, w * 0.4, w * 0.3, w * 0.4, math.pi * 0.5, math.pi * 1.1))


@draws("watermelon")
def watermelon(d):
    r = d.u(1.2, 1.5)
    if d.p(0.7):
        d.add(seg((-r, 0), (r, 0)), arc(0, 0, r, r, 0, -math.pi)[1:])
        d.add(arc(0, 0, r * 0.82, r * 0.82, -0.1, -math.pi + 0.1))
        for k in range(d.ri(4, 8)):
            a = d.u(-math.pi + 0.4, -0.4)
            rr = d.u(0.25, 0.6) * r
            x, y = rr * math.cos(a), rr * math.sin(a)
            d.add(poly([(x, y + 0.08), (x - 0.05, y - 0.05), (x + 0.05, y - 0.05), (x, y + 0.08)]))
        if d.p(0.5):
            d.strokes = [turn(s, math.pi) for s in d.strokes]
    else:
        d.add(d.loop(0, 0, r, r * 0.7))
        for k in range(-2, 3):
            d.add(curve([(k * r * 0.3, r * 0.68 * math.sqrt(1 - (k * 0.3) ** 2)), (k * r * 0.38, 0), (k * r * 0.3, -r * 0.68 * math.sqrt(1 - (k * 0.3) ** 2))]))


@draws("bucket")
def bucket(d):
    tw, bw, h = d.u(0.8, 1.0), d.u(0.55, 0.75), d.u(1.0, 1.3)
    d.add(d.loop(0, h, tw, 0.2) if d.p(0.6) else seg((-tw, h), (tw, h)))
    d.add(poly([(-tw, h), (-bw, 0), (bw, 0), (tw, h)]) if d.p(0.5) else seg((-tw, h), (-bw, 0)) + arc(0, 0, bw, 0.15, math.pi, TAU)[1:]
          + seg((bw, 0), (tw, h))[1:])
    d.add(arc(0, h, tw * 0.95, d.u(0.5, 0.8), 0.1, math.pi - 0.1))
    if d.p(0.3):
        d.add(seg((-tw * 0.95, h * 0.8), (tw * 0.95, h * 0.8)))


@draws("drum")
def drum(d):
    w, h, e = d.u(0.9, 1.1), d.u(0.8, 1.1), d.u(0.2, 0.3)
    d.add(d.loop(0, h, w, e))
    d.add(seg((-w, h), (-w, 0)), arc(0, 0, w, e, math.pi, TAU)[1:], seg((w, 0), (w, h))[1:])
    if d.p(0.7):
        n = d.ri(3, 5)
        pts = []
        for i in range(2 * n + 1):
            t = -0.9 + 1.8 * i / (2 * n)
            x = w * t
            y = (h - e * math.sqrt(max(0, 1 - t * t))) if i % 2 == 0 else (-e * math.sqrt(max(0, 1 - t * t)))
            pts.append((x, y))
        d.add(poly(pts))
    if d.p(0.8):
        for s in (-1, 1):
            d.add(seg((s * w * 0.2, h + 0.05), (s * w * 1.1, h + 1.0)))
            d.add(d.loop(s * w * 1.15, h + 1.05, 0.08, 0.08))


@draws("kite")
def kite(d):
    w, t, b = d.u(0.7, 0.9), d.u(0.6, 0.9), d.u(1.1, 1.5)
    d.add(d.closed([(0, t), (w, 0), (0, -b), (-w, 0)]))
    d.add(seg((0, t), (0, -b)))
    d.add(seg((-w, 0), (w, 0)))
    tail = [(0, -b)]
    tl = d.u(1.5, 2.2)
    for k in range(1, 7):
        tail.append(((0.2 if k % 2 else -0.2) + k * 0.05, -b - tl * k / 6))
    d.add(curve(tail))
    for k in range(d.ri(0, 3)):
        x, y = curve(tail)[int(len(curve(tail)) * (k + 1) / 4)]
        d.add(poly([(x, y), (x - 0.15, y + 0.1), (x - 0.15, y - 0.1), (x + 0.15, y + 0.1), (x + 0.15, y - 0.1), (x, y)]))


@draws("pear")
def pear(d):
    br, tr = d.u(0.7, 0.85), d.u(0.4, 0.5)
    ty = br + tr * d.u(0.9, 1.3)
    pts = [(0, ty + tr), (tr * 0.9, ty + tr * 0.3), (tr * 0.9, ty - tr * 0.5), (br * 0.9, br * 0.6), (br, 0), (br * 0.6, -br * 0.85), (0, -br),
           (-br * 0.6, -br * 0.85), (-br, 0), (-br * 0.9, br * 0.6), (-tr * 0.9, ty - tr * 0.5), (-tr * 0.9, ty + tr * 0.3), (0.03, ty + tr + 0.02)]
    d.add(curve(pts))
    d.add(seg((0, ty + tr), (0.1, ty + tr + 0.35), bend=0.1))
    if d.p(0.6):
        x, y = 0.05, ty + tr + 0.2
        d.add(curve([(x, y), (x + 0.25, y + 0.25), (x + 0.5, y + 0.2), (x + 0.3, y), (x, y)]))


@draws("pig")
def pig(d):
    if d.p(0.45):  # just the face
        r = d.u(0.8, 1.0)
        d.add(d.loop(0, 0, r, r * 0.9))
        d.add(d.loop(0, -r * 0.2, r * 0.38, r * 0.26))
        for s in (-1, 1):
            d.add(d.dot(s * r * 0.13, -r * 0.2, 0.05))
            d.add(d.dot(s * r * 0.4, r * 0.3, 0.05))
            d.add(poly([(s * r * 0.35, r * 0.8), (s * r * 0.75, r * 1.15), (s * r * 0.78, r * 0.55)]))
        return
    L, h = d.u(1.1, 1.4), d.u(0.7, 0.9)
    d.add(d.loop(0, 0, L, h))
    hr = h * 0.7
    hx = L * 0.95
    d.add(d.loop(hx, h * 0.3, hr, hr * 0.95))
    d.add(d.loop(hx + hr * 0.95, h * 0.2, hr * 0.3, hr * 0.38))
    d.add(d.dot(hx + hr * 0.95, h * 0.3, 0.04))
    d.add(d.dot(hx + hr * 0.95, h * 0.1, 0.04))
    d.add(d.dot(hx + hr * 0.3, h * 0.5, 0.05))
    d.add(poly([(hx - hr * 0.3, h * 0.3 + hr * 0.85), (hx - hr * 0.1, h * 0.3 + hr * 1.4), (hx + hr * 0.3, h * 0.3 + hr * 0.9)]))
    for x in (-L * 0.6, -L * 0.3, L * 0.3, L * 0.55):
        d.add(d.closed([(x - 0.1, -h * 0.85), (x - 0.1, -h * 1.3), (x + 0.1, -h * 1.3), (x + 0.1, -h * 0.85)]) if d.p(0.3) else seg((x, -h * 0.9), (x, -h * 1.3)))
    d.add(d.spiral(-L - 0.2, h * 0.2, 0.2, 1.5))


@draws("spider")
def spider(d):
    r = d.u(0.45, 0.6)
    d.add(d.loop(0, 0, r, r * 0.9))
    if d.p(0.5):
        d.add(d.loop(0, r * 1.15, r * 0.45, r * 0.4))
    for s in (-1, 1):
        for k in range(4):
            a = math.radians(40 - k * 27)
            kx, ky = (r + 0.5) * math.cos(a), (r + 0.5) * math.sin(a) + 0.25
            fx, fy = (r + 0.95) * math.cos(a), (r + 0.95) * math.sin(a) - 0.35
            d.add(poly([(s * r * 0.9 * math.cos(a), r * 0.9 * math.sin(a)), (s * kx, ky), (s * fx, fy)]))
    if d.p(0.5):
        for s in (-1, 1):
            d.add(d.dot(s * r * 0.3, r * 0.25, 0.05))
    if d.p(0.35):
        d.add(seg((0, r * 0.9), (0, r + 1.6)))


@draws("strawberry")
def strawberry(d):
    w, h = d.u(0.8, 1.0), d.u(1.2, 1.5)
    pts = [(0, 0.05), (-w * 0.6, 0.12), (-w, -h * 0.12), (-w * 0.85, -h * 0.5), (-w * 0.4, -h * 0.88), (0, -h), (w * 0.4, -h * 0.88),
           (w * 0.85, -h * 0.5), (w, -h * 0.12), (w * 0.6, 0.12), (0.03, 0.06)]
    d.add(curve(pts))
    n = d.ri(3, 6)
    lp = []
    for i in range(n):  # the leafy top: small pointed leaves fanned out from the stem
        a = math.pi * (1.05 + 0.9 * (i + 0.5) / n) + d.j(0.1)
        L = d.u(0.3, 0.45) * w
        lp += [(0, 0.08), (L * 0.5 * math.cos(a - 0.3), 0.08 + L * 0.5 * math.sin(a - 0.3)), (L * math.cos(a), 0.08 + L * math.sin(a)),
               (L * 0.5 * math.cos(a + 0.3), 0.08 + L * 0.5 * math.sin(a + 0.3))]
    d.add(curve(lp + [(0, 0.08)]) if d.p(0.5) else poly(lp + [(0, 0.08)]))
    d.add(seg((0, 0.1), (0.05, 0.45)))
    for k in range(d.ri(5, 9)):
        y = -d.u(0.2, 0.85) * h
        x = d.u(-0.7, 0.7) * w * (1 + y / h * 0.7)
        d.add(d.dash(x, y, 0.08, math.pi / 2))


@draws("candle")
def candle(d):
    w, h = d.u(0.35, 0.5), d.u(1.4, 2.0)
    d.add(d.closed([(-w, h), (-w, 0), (w, 0), (w, h)]))
    d.add(seg((0, h), (0, h + 0.2)))
    fh = d.u(0.5, 0.7)
    d.add(curve([(0, h + 0.22), (-0.2, h + 0.35), (-0.1, h + 0.6), (0.02, h + 0.22 + fh), (0.1, h + 0.6), (0.2, h + 0.35), (0.02, h + 0.22)]))
    if d.p(0.4):
        d.add(curve([(-w, h - 0.05), (-w * 0.6, h - 0.35), (-w * 0.3, h - 0.1), (0, h - 0.3), (w * 0.4, h - 0.05), (w, h - 0.1)]))
    if d.p(0.3):
        d.add(d.loop(0, 0, w * 1.8, 0.18))


@draws("owl")
def owl(d):
    w, h = d.u(0.8, 1.0), d.u(1.1, 1.4)
    pts = [(-w * 0.9, h), (-w, h * 0.3), (-w * 0.85, -h * 0.6), (0, -h), (w * 0.85, -h * 0.6), (w, h * 0.3), (w * 0.9, h)]
    if d.p(0.7):
        d.add(curve(pts), poly([(w * 0.9, h), (w * 0.55, h * 0.75), (0, h * 0.82), (-w * 0.55, h * 0.75), (-w * 0.9, h)])[1:])
        d.add(seg((w * 0.9, h), (w * 0.8, h + 0.3)))
        d.add(seg((-w * 0.9, h), (-w * 0.8, h + 0.3)))
    else:
        d.add(d.loop(0, 0, w, h))
    er = w * d.u(0.3, 0.38)
    for s in (-1, 1):
        d.add(d.loop(s * w * 0.42, h * 0.45, er, er))
        d.add(d.dot(s * w * 0.42, h * 0.45, er * 0.3))
    d.add(d.closed([(-0.1, h * 0.25), (0.1, h * 0.25), (0, h * 0.05)]))
    if d.p(0.6):
        for s in (-1, 1):
            d.add(arc(s * w * 0.4, -h * 0.3, w * 0.35, h * 0.45, math.pi * (0.5 if s > 0 else 0.5), math.pi * (1.5 if s > 0 else -0.5)))
    if d.p(0.5):
        d.add(seg((-w * 1.2, -h * 1.05), (w * 1.2, -h * 1.05)))


@draws("snail")
def snail(d):
    r = d.u(0.7, 0.9)
    d.add(d.loop(0, r, r, r * 0.95, start=-math.pi / 2))
    d.add(d.spiral(0.05, r, r * 0.8, d.u(1.8, 2.6)))
    bl = d.u(0.6, 0.9)
    d.add(poly([(-r * 1.1, 0), (r + bl, 0)]), curve([(r + bl, 0), (r + bl + 0.1, 0.3), (r + bl - 0.1, 0.6), (r * 0.8, 0.5)])[1:])
    hx = r + bl - 0.05
    for k in range(2):
        d.add(seg((hx - 0.1 * k, 0.55), (hx + 0.15 - 0.2 * k, 1.1)))
        d.add(d.dot(hx + 0.15 - 0.2 * k, 1.15, 0.05))


@draws("toothbrush")
def toothbrush(d):
    L, w = d.u(2.0, 2.6), d.u(0.1, 0.15)
    hl = d.u(0.5, 0.7)
    d.add(d.closed([(0, -w), (L, -w), (L, w), (0, w)]))
    d.add(d.rect(L - hl, w, L, w + 0.1) if d.p(0.3) else [])
    n = d.ri(4, 7)
    for i in range(n):
        x = L - hl + hl * (i + 0.5) / n
        d.add(seg((x, w), (x, w + d.u(0.25, 0.35))))
    if d.p(0.4):
        d.add(seg((L - hl, w + 0.32), (L, w + 0.32)))
    ang = d.u(-0.5, 0.5)
    d.strokes = [turn(s, ang) for s in d.strokes]


@draws("turtle")
def turtle(d):
    w, h = d.u(1.0, 1.3), d.u(0.7, 0.95)
    d.add(arc(0, 0, w, h, 0, math.pi), seg((-w, 0), (w, 0))[1:])
    if d.p(0.8):
        d.add(d.closed([(-w * 0.35, h * 0.15), (-w * 0.45, h * 0.55), (0, h * 0.75), (w * 0.45, h * 0.55), (w * 0.35, h * 0.15)]))
        if d.p(0.5):
            for x, y, x2, y2 in ((-w * 0.45, h * 0.55, -w * 0.8, h * 0.55), (w * 0.45, h * 0.55, w * 0.8, h * 0.55),
                                 (0, h * 0.75, 0, h), (-w * 0.35, h * 0.15, -w * 0.55, 0), (w * 0.35, h * 0.15, w * 0.55, 0)):
                d.add(seg((x, y), (x2, y2)))
    hr = d.u(0.25, 0.32)
    d.add(curve([(w * 0.9, h * 0.15), (w + 0.15, h * 0.35), (w + hr * 1.8, h * 0.35), (w + hr * 2.0, h * 0.05), (w + hr, -0.05), (w * 0.95, 0)]))
    d.add(d.dot(w + hr * 1.5, h * 0.22, 0.04))
    for x in (-w * 0.6, w * 0.5):
        d.add(poly([(x - 0.15, 0), (x - 0.18, -0.3), (x + 0.15, -0.3), (x + 0.15, 0)]))
    d.add(poly([(-w, 0.1), (-w - 0.25, 0.0), (-w * 0.95, 0.02)]))

# ---- placing, wobble and finger sampling ----

def place(strokes, rng, mirrored):
    """Random size, proportion, slant, facing and position; y stays up."""
    xs = [x for s in strokes for x, _ in s]
    ys = [y for s in strokes for _, y in s]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    half = max(max(xs) - min(xs), max(ys) - min(ys)) / 2 or 1.0
    size = rng.uniform(2.6, 5.2)
    stretch = rng.uniform(0.85, 1.15)
    sx, sy = size / half * stretch, size / half / stretch
    if mirrored:
        sx = -sx
    ang = rng.uniform(-0.16, 0.16)
    c, s = math.cos(ang), math.sin(ang)
    out = []
    for st in strokes:
        out.append([((x - cx) * sx * c - (y - cy) * sy * s, (x - cx) * sx * s + (y - cy) * sy * c) for x, y in st])
    xs = [x for s in out for x, _ in s]
    ys = [y for s in out for _, y in s]
    room_x = max(0.0, AREA - 0.3 - (max(xs) - min(xs)) / 2)
    room_y = max(0.0, AREA - 0.3 - (max(ys) - min(ys)) / 2)
    dx = rng.uniform(-min(room_x, 1.6), min(room_x, 1.6)) - (max(xs) + min(xs)) / 2
    dy = rng.uniform(-min(room_y, 1.6), min(room_y, 1.6)) - (max(ys) + min(ys)) / 2
    return [move(st, dx, dy) for st in out]


def wobble(stroke, rng, amp):
    """Slow sideways drift of a hand plus a little tremor, along the stroke's length."""
    waves = [(rng.uniform(1.5, 5.0), rng.uniform(0, TAU), rng.uniform(0.3, 1.0) * amp) for _ in range(2)]
    waves_y = [(rng.uniform(1.5, 5.0), rng.uniform(0, TAU), rng.uniform(0.3, 1.0) * amp) for _ in range(2)]
    out = []
    s = 0.0
    prev = stroke[0]
    for x, y in stroke:
        s += math.hypot(x - prev[0], y - prev[1])
        prev = (x, y)
        ox = sum(a * math.sin(TAU * s / wl + ph) for wl, ph, a in waves)
        oy = sum(a * math.sin(TAU * s / wl + ph) for wl, ph, a in waves_y)
        out.append((x + ox, y + oy))
    return out


def finger(stroke, rng, step):
    """Points every `step` world units (give or take) along the stroke, first and last kept."""
    out = [stroke[0]]
    want = step * rng.uniform(0.8, 1.2)
    acc = 0.0
    for (x0, y0), (x1, y1) in zip(stroke, stroke[1:]):
        L = math.hypot(x1 - x0, y1 - y0)
        t = 0.0
        while acc + L * (1 - t) >= want:
            t += (want - acc) / L
            out.append((x0 + (x1 - x0) * t + rng.uniform(-0.015, 0.015), y0 + (y1 - y0) * t + rng.uniform(-0.015, 0.015)))
            acc = 0.0
            want = step * rng.uniform(0.8, 1.2)
        acc += L * (1 - t)
    last = stroke[-1]
    if math.hypot(last[0] - out[-1][0], last[1] - out[-1][1]) > step * 0.25 or len(out) < 2:
        out.append(last)
    return out


def make(label, rng):
    mirrored = label not in NO_MIRROR and rng.random() < 0.5
    d = Sketch(rng, mirrored)
    DRAWERS[label](d)
    strokes = place(d.strokes, rng, mirrored)
    amp = rng.uniform(0.03, 0.09)
    step = rng.uniform(0.15, 0.3)
    strokes = [finger(wobble(s, rng, amp), rng, step) for s in strokes]
    # the wobble may push an edge out: pull the whole drawing back in
    far = max(max(abs(x), abs(y)) for s in strokes for x, y in s)
    if far > AREA:
        k = (AREA - 0.05) / far
        strokes = [[(x * k, y * k) for x, y in s] for s in strokes]
    return strokes, mirrored


def to_json(strokes):
    return {"style": 1, "data": [{"points": [{"x": round(x, 3), "y": round(y, 3)} for x, y in s], "colorIndex": 0}
                                 for s in strokes]}


def label_lines(path):
    with open(path, encoding="utf-8") as f:
        return [ln.strip() for ln in f if ln.strip()]


def file_stem(label_line):
    return label_line.split(",")[0].strip().replace(" ", "_")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(os.path.join(here, "..", "..", ".."))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seed", type=int, default=3)
    ap.add_argument("--per-label", type=int, default=8)
    ap.add_argument("--out", default=here)
    ap.add_argument("--labels", default=os.path.join(root, "assets", "Resources", "models", "labels.txt"))
    args = ap.parse_args()
    rows = []
    for line in label_lines(args.labels):
        first = line.split(",")[0].strip()
        if first not in DRAWERS:
            print("no drawer for label: %s" % line)
            continue
        rng = random.Random("%d/%s" % (args.seed, first))
        for k in range(1, args.per_label + 1):
            strokes, _ = make(first, rng)
            name = "%s_%d.points" % (file_stem(line), k)
            with open(os.path.join(args.out, name), "w", encoding="utf-8") as f:
                json.dump(to_json(strokes), f, separators=(",", ":"))
                f.write("\n")
            rows.append((name, line))
    with open(os.path.join(args.out, "labels.tsv"), "w", encoding="utf-8") as f:
        for name, line in rows:
            f.write("%s\t%s\n" % (name, line))
    print("%d drawings of %d labels" % (len(rows), len({r[1] for r in rows})))


if __name__ == "__main__":
    main()
