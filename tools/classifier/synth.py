"""Doodle synthesiser: a small parametric sketch program per label, drawing the
object the ways people draw it with a finger (silhouette only, silhouette with
its telling details, the child's version), from lines, arcs, circles,
polylines, zigzags and scribble fills.

    draw(label_key, rng) -> list of (N, 2) strokes, y up, roughly in [-1, 1]

The strokes are clean but already vary in proportions, details, stroke order
and direction; augment.augment_doodle adds the hand (wobble, overshoot, gaps,
rotation, placement). Label keys are the first name of a vocabulary line.
"""
import math

import numpy as np

TAU = 2 * math.pi


class Sketch:
    """Collects strokes; every primitive varies a little by itself."""

    def __init__(self, rng):
        self.r = rng
        self.strokes = []

    # randomness
    def u(self, a, b):
        return float(self.r.uniform(min(a, b), max(a, b)))

    def n(self, x, s):
        return float(x + self.r.normal(0, s))

    def chance(self, p):
        return bool(self.r.random() < p)

    def pick(self, k):
        return int(self.r.integers(k))

    def ri(self, a, b):
        return int(self.r.integers(a, b + 1))

    # primitives
    def add(self, pts):
        p = np.asarray(pts, np.float64)
        if len(p) >= 1:
            self.strokes.append(p)
        return p

    def line(self, *pts):
        return self.add(pts)

    def poly(self, pts, closed=False, pieces=False):
        """A polyline; closed ones return to the start point. With pieces, a
        person may lift the finger at some corners."""
        pts = [tuple(p) for p in pts]
        if closed:
            k = self.pick(len(pts))
            pts = pts[k:] + pts[:k]
            pts = pts + [pts[0]]
        if self.chance(0.5):
            pts = pts[::-1]
        if pieces and len(pts) > 2 and self.chance(0.4):
            cut = sorted(set(self.r.integers(1, len(pts) - 1, size=self.ri(1, 2)).tolist()))
            start = 0
            for c in cut + [len(pts) - 1]:
                self.add(pts[start:c + 1])
                start = c
            return
        self.add(pts)

    def curve(self, pts, closed=False, n=24):
        """Catmull-Rom curve through pts."""
        p = np.asarray(pts, np.float64)
        if closed:
            p = np.concatenate([p[-1:], p, p[:2]])
        else:
            p = np.concatenate([2 * p[:1] - p[1:2], p, 2 * p[-1:] - p[-2:-1]])
        out = []
        for i in range(1, len(p) - 2):
            p0, p1, p2, p3 = p[i - 1], p[i], p[i + 1], p[i + 2]
            for t in np.linspace(0, 1, n, endpoint=False):
                t2, t3 = t * t, t * t * t
                out.append(0.5 * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2
                                  + (-p0 + 3 * p1 - 3 * p2 + p3) * t3))
        out.append(p[-2])
        out = np.array(out)
        if self.chance(0.5):
            out = out[::-1]
        return self.add(out)

    def ell_pts(self, cx, cy, rx, ry, a0=0.0, a1=360.0, rot=0.0, n=None):
        n = n or max(8, int(abs(a1 - a0) / 8))
        t = np.radians(np.linspace(a0, a1, n))
        x, y = rx * np.cos(t), ry * np.sin(t)
        c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        return np.stack([cx + c * x - s * y, cy + s * x + c * y], 1)

    def ellipse(self, cx, cy, rx, ry, rot=0.0):
        """A closed loop as a finger draws it: any start, either way round,
        ending a little short or past the start."""
        a0 = self.u(0, 360)
        sweep = self.u(340, 390) * (1 if self.chance(0.5) else -1)
        return self.add(self.ell_pts(cx, cy, rx, ry, a0, a0 + sweep, rot))

    def circle(self, cx, cy, r):
        return self.ellipse(cx, cy, r * self.u(0.93, 1.07), r * self.u(0.93, 1.07), self.u(0, 180))

    def arc(self, cx, cy, rx, ry, a0, a1, rot=0.0):
        p = self.ell_pts(cx, cy, rx, ry, a0, a1, rot)
        if self.chance(0.5):
            p = p[::-1]
        return self.add(p)

    def rect(self, x0, y0, x1, y1, round_=0.0):
        if round_ > 0:
            r = min(round_, abs(x1 - x0) / 2, abs(y1 - y0) / 2)
            pts = []
            for cx, cy, a in ((x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180), (x1 - r, y0 + r, 270)):
                pts += self.ell_pts(cx, cy, r, r, a, a + 90, n=6).tolist()
            self.poly(pts, closed=True)
        else:
            self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], closed=True, pieces=True)

    def zigzag(self, p0, p1, k, amp):
        p0, p1 = np.asarray(p0, float), np.asarray(p1, float)
        d = p1 - p0
        nrm = np.array([-d[1], d[0]]) / max(np.hypot(*d), 1e-9)
        pts = [p0 + d * (i / (2 * k)) + nrm * amp * (1 if i % 2 else -1) * (0 < i < 2 * k) for i in range(2 * k + 1)]
        return self.add(pts)

    def wave(self, p0, p1, k, amp):
        p0, p1 = np.asarray(p0, float), np.asarray(p1, float)
        d = p1 - p0
        nrm = np.array([-d[1], d[0]]) / max(np.hypot(*d), 1e-9)
        t = np.linspace(0, 1, 12 * k)
        return self.add(p0 + np.outer(t, d) + np.outer(amp * np.sin(t * k * TAU), nrm))

    def scribble(self, inside, box, k=None, ang=None):
        """Back-and-forth fill of the region inside(x, y) within box (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = box
        k = k or self.ri(4, 9)
        ang = math.radians(self.u(20, 70) if ang is None else ang)
        c, s = math.cos(ang), math.sin(ang)
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        R = math.hypot(x1 - x0, y1 - y0) / 2
        pts = []
        for i in range(k):
            off = -R + (i + 0.5) * 2 * R / k
            seg = []
            for t in np.linspace(-R, R, 40):
                x, y = cx + c * t - s * off, cy + s * t + c * off
                if inside(x, y):
                    seg.append((x, y))
            if len(seg) >= 2:
                if i % 2:
                    seg = seg[::-1]
                pts += [seg[0], seg[-1]]
        if len(pts) >= 2:
            self.add(pts)

    def fill_ellipse(self, cx, cy, rx, ry):
        self.scribble(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 0.85,
                      (cx - rx, cy - ry, cx + rx, cy + ry), k=max(3, int(6 * max(rx, ry) + 2)))

    def dot(self, x, y, r=0.03):
        return self.add(self.ell_pts(x, y, r, r, 0, 360, n=8))

    def turn(self, i0, deg):
        """Rotates the strokes from index i0 on about the origin."""
        c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
        R = np.array([[c, -s], [s, c]])
        self.strokes[i0:] = [p @ R.T for p in self.strokes[i0:]]

    def star_pts(self, cx, cy, r1, r2, k=5, rot=90.0):
        pts = []
        for i in range(2 * k):
            r = r1 if i % 2 == 0 else r2
            a = math.radians(rot + i * 180.0 / k)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return pts


# --- the labels -----------------------------------------------------------

def house(s):
    w, h = s.u(0.6, 0.95), s.u(0.5, 0.9)
    roof = s.u(0.35, 0.8)
    b = -0.8
    if s.chance(0.5):
        s.rect(-w, b, w, b + h)
        s.poly([(-w - s.u(0, 0.15), b + h), (s.n(0, 0.1), b + h + roof), (w + s.u(0, 0.15), b + h)])
    else:
        s.poly([(-w, b + h), (-w, b), (w, b), (w, b + h), (s.n(0, 0.1), b + h + roof)], closed=True)
    if s.chance(0.8):
        dw = s.u(0.12, 0.25)
        dx = s.u(-w + dw + 0.05, w - dw - 0.05) if s.chance(0.5) else 0
        s.poly([(dx - dw, b), (dx - dw, b + h * s.u(0.4, 0.65)), (dx + dw, b + h * s.u(0.4, 0.65)), (dx + dw, b)])
    for _ in range(s.pick(3)):
        x = s.u(-w + 0.25, w - 0.25)
        y = b + h * s.u(0.55, 0.75)
        q = s.u(0.08, 0.15)
        s.rect(x - q, y - q, x + q, y + q)
    if s.chance(0.25):
        cx = w * s.u(0.3, 0.6)
        s.poly([(cx, b + h + roof * 0.4), (cx, b + h + roof * 0.85), (cx + 0.18, b + h + roof * 0.85), (cx + 0.18, b + h + roof * 0.2)])


def heart(s):
    w, top, bot = s.u(0.7, 1.0), s.u(0.4, 0.7), s.u(-0.8, -1.0)
    dip = s.u(0.1, 0.35)
    pts = [(0, bot), (-w * 0.7, bot * 0.1 + 0.05), (-w, top * 0.7), (-w * 0.6, top), (-w * 0.2, top * 0.9), (0, top - dip),
           (w * 0.2, top * 0.9), (w * 0.6, top), (w, top * 0.7), (w * 0.7, bot * 0.1 + 0.05), (0, bot)]
    if s.chance(0.7):
        s.curve(pts)
    else:
        s.curve(pts[:6])
        s.curve(pts[5:])


def lightning(s):
    w = s.u(0.35, 0.6)
    j = s.u(-0.15, 0.15)
    if s.chance(0.6):
        s.poly([(w * 0.6, 1), (-w, j - 0.05), (w * 0.4, j + 0.05), (-w * 0.6, -1)])
    else:
        s.poly([(w * 0.3, 1), (-w * 0.8, j), (-0.05, j), (-w * 0.5, -1), (w * 0.9, j + 0.15), (0.1, j + 0.15), (w * 0.8, 1)],
               closed=True)


def cloud(s):
    if s.chance(0.2):       # the cartoon cloud: a small, a big and a small puff on a rounded base
        w = s.u(0.8, 1.0)
        b = s.u(-0.4, -0.2)
        r1, r2, r3 = s.u(0.28, 0.38), s.u(0.42, 0.55), s.u(0.25, 0.36)
        pts = s.ell_pts(-w + r1, b + r1 * 0.6, r1, r1, 270, 100, n=14).tolist()
        pts += s.ell_pts(-0.05, b + r2 * 0.9, r2, r2, 160, 20, n=16).tolist()
        pts += s.ell_pts(w - r3, b + r3 * 0.6, r3, r3, 80, -90, n=14).tolist()
        s.poly(pts, closed=True)
        return
    if s.chance(0.45):      # bumps all the way round
        k = s.ri(6, 10)
        w, h = s.u(0.85, 1.0), s.u(0.4, 0.6)
        a0 = s.u(0, 360)
        pts = []
        for i in range(k * 6 + 1):
            t = math.radians(a0 + 360 * i / (k * 6))
            bump = 1 + 0.18 * abs(math.sin(math.pi * i / 6))
            pts.append((w * bump * math.cos(t), h * bump * math.sin(t)))
        s.add(pts[:-s.ri(1, 4)] if s.chance(0.3) else pts)
        if s.chance(0.2):   # rain
            for i in range(s.ri(2, 4)):
                x = s.u(-0.6, 0.6)
                s.line((x, -h - 0.2), (x - 0.08, -h - 0.45))
        return
    k = s.ri(3, 5)
    w = s.u(0.8, 1.0)
    b = s.u(-0.45, -0.25)
    pts = [(w, b)]
    xs = np.linspace(w, -w, k + 1)
    for i in range(k):
        cx = (xs[i] + xs[i + 1]) / 2
        r = abs(xs[i] - xs[i + 1]) / 2 * s.u(0.9, 1.3)
        hump = s.ell_pts(cx, b + r * s.u(0.4, 1.2) + (0.2 if 0 < i < k - 1 else 0), r, r, 0 if i == 0 else 10, 170 if i == k - 1 else 180, n=10)
        pts += hump.tolist()
    pts.append((-w, b))
    if s.chance(0.5):       # a rounded base
        pts += s.ell_pts(0, b, w, s.u(0.08, 0.2), 180, 360, n=12).tolist()
        s.poly(pts)
    else:
        s.poly(pts + [(w, b)] if s.chance(0.85) else pts)


def star(s):
    r1, r2 = s.u(0.85, 1.0), s.u(0.35, 0.5)
    rot = s.n(90, 5)
    if s.chance(0.6):
        s.poly(s.star_pts(0, 0, r1, r2, 5, rot), closed=True)
    else:   # the one-stroke pentagram
        pts = [s.star_pts(0, 0, r1, r1, 5, rot)[2 * (i * 2 % 5)] for i in range(5)]
        s.poly(pts, closed=True)


def telephone(s):
    v = s.pick(2)
    if v == 0:   # old desk phone
        s.poly([(-0.8, -0.7), (-0.6, 0.1), (0.6, 0.1), (0.8, -0.7)], closed=True)
        s.curve([(-0.95, 0.3), (-0.8, 0.55), (0, 0.6), (0.8, 0.55), (0.95, 0.3)])
        s.poly([(-0.95, 0.3), (-0.6, 0.2)]) if s.chance(0.5) else None
        if s.chance(0.7):
            s.circle(0, -0.3, s.u(0.18, 0.28))
    else:        # handset
        s.curve([(-0.7, 0.8), (-0.9, 0.5), (-0.6, -0.2), (0.1, -0.8), (0.5, -0.9), (0.8, -0.7), (0.55, -0.4),
                 (0.3, -0.5), (-0.25, 0.05), (-0.35, 0.4), (-0.45, 0.55), (-0.7, 0.8)])
        if s.chance(0.4):
            for k in range(s.ri(1, 3)):
                s.arc(0.1, 0.1, 0.5 + 0.2 * k, 0.5 + 0.2 * k, 0, 90)


def camera(s):
    w, h = s.u(0.85, 1.0), s.u(0.5, 0.7)
    s.rect(-w, -h, w, h * 0.7, s.u(0, 0.15))
    if s.chance(0.8):
        s.poly([(-0.35, h * 0.7), (-0.25, h * 0.7 + 0.22), (0.25, h * 0.7 + 0.22), (0.35, h * 0.7)])
    r = s.u(0.3, 0.42)
    s.circle(0, -0.1, r)
    if s.chance(0.6):
        s.circle(0, -0.1, r * 0.5)
    if s.chance(0.4):
        s.rect(w - 0.3, h * 0.35, w - 0.12, h * 0.55)


def gift(s):
    w, h = s.u(0.7, 0.9), s.u(0.55, 0.8)
    s.rect(-w, -0.9, w, -0.9 + h * 1.4)
    top = -0.9 + h * 1.4
    if s.chance(0.6):
        s.rect(-w - 0.08, top, w + 0.08, top + 0.25)
        top += 0.25
    s.line((s.n(0, 0.03), -0.9), (s.n(0, 0.03), top))
    if s.chance(0.5):
        s.line((-w, -0.9 + h * 0.7), (w, -0.9 + h * 0.7))
    b = s.u(0.3, 0.45)
    s.curve([(0, top), (-b, top + b * 0.9), (-b * 1.1, top + b * 0.3), (0, top)])
    s.curve([(0, top), (b, top + b * 0.9), (b * 1.1, top + b * 0.3), (0, top)])


def microphone(s):
    r = s.u(0.3, 0.42)
    if s.chance(0.5):   # ball on a handle
        s.circle(0, 0.55, r)
        s.poly([(-r * 0.6, 0.55 - r * 0.85), (-0.1, -0.9), (0.1, -0.9), (r * 0.6, 0.55 - r * 0.85)])
        if s.chance(0.5):
            s.line((-r * 0.8, 0.55), (r * 0.8, 0.55))
    else:               # studio mic on a stand
        s.rect(-r, -0.1, r, 0.95, r)
        s.arc(0, 0.25, r + 0.2, r + 0.35, 180, 360)
        s.line((0, 0.25 - r - 0.35), (0, -0.8))
        s.line((-0.35, -0.8), (0.35, -0.8))
        if s.chance(0.5):
            for y in (0.4, 0.6):
                s.line((-r * 0.6, y), (r * 0.6, y))


def sun(s):
    r = s.u(0.35, 0.55)
    s.circle(0, 0, r)
    v = s.pick(4)
    k = s.ri(6, 12)
    a0 = s.u(0, 360)
    if v <= 1:          # straight or zigzag rays
        for i in range(k):
            a = math.radians(a0 + i * 360 / k)
            r0, r1 = r * s.u(1.15, 1.35), r * s.u(1.6, 2.1)
            if v == 1:
                s.zigzag((r0 * math.cos(a), r0 * math.sin(a)), (r1 * math.cos(a), r1 * math.sin(a)), 2, 0.05)
            else:
                s.line((r0 * math.cos(a), r0 * math.sin(a)), (r1 * math.cos(a), r1 * math.sin(a)))
    elif v == 2:        # a ring of points around it in one stroke
        r0, r1 = r * s.u(1.15, 1.3), r * s.u(1.6, 2.0)
        pts = []
        for i in range(2 * k + 1):
            a = math.radians(a0 + i * 180 / k)
            rr = r1 if i % 2 else r0
            pts.append((rr * math.cos(a), rr * math.sin(a)))
        s.add(pts)
    else:               # triangles for rays
        for i in range(min(k, 9)):
            a = math.radians(a0 + i * 360 / min(k, 9))
            b = math.radians(180 / min(k, 9) * 0.6)
            r0, r1 = r * 1.15, r * s.u(1.7, 2.1)
            s.poly([(r0 * math.cos(a - b), r0 * math.sin(a - b)), (r1 * math.cos(a), r1 * math.sin(a)),
                    (r0 * math.cos(a + b), r0 * math.sin(a + b))])
    if s.chance(0.25):
        s.dot(-r * 0.35, r * 0.2); s.dot(r * 0.35, r * 0.2)
        s.arc(0, -r * 0.05, r * 0.45, r * 0.4, 200, 340)


def bell(s):
    w = s.u(0.7, 0.9)
    top = 0.75
    v = s.pick(3)
    if v == 0:
        s.curve([(-w, -0.55), (-w * 0.75, -0.35), (-w * 0.6, 0.3), (0, top), (w * 0.6, 0.3), (w * 0.75, -0.35), (w, -0.55)])
        s.line((-w - 0.05, -0.55), (w + 0.05, -0.55))
    elif v == 1:    # the body and a rim that curves
        s.curve([(-w, -0.5), (-w * 0.7, -0.3), (-w * 0.6, 0.35), (0, top), (w * 0.6, 0.35), (w * 0.7, -0.3), (w, -0.5)])
        s.curve([(-w, -0.5), (0, -0.62), (w, -0.5)]) if s.chance(0.5) else s.ellipse(0, -0.52, w, 0.12)
    else:           # straight sides flaring out at the bottom, one loop
        s.poly([(-w * 0.45, top - 0.1), (-w * 0.55, -0.2), (-w, -0.55), (w, -0.55), (w * 0.55, -0.2), (w * 0.45, top - 0.1)],
               closed=True)
    if s.chance(0.85):  # the clapper
        s.arc(0, -0.62, 0.14, 0.14, 180, 360) if s.chance(0.5) else s.circle(0, -0.68, 0.12)
    if s.chance(0.55):  # the loop on top
        s.circle(0, top + 0.1, 0.09) if s.chance(0.5) else s.arc(0, top, 0.15, 0.2, 0, 180)
    if s.chance(0.3):   # ringing
        for sx in (-1, 1):
            s.arc(sx * (w + 0.15), 0, 0.12, 0.3, -60 if sx > 0 else 120, 60 if sx > 0 else 240)


def envelope(s):
    w, h = s.u(0.8, 1.0), s.u(0.5, 0.7)
    s.rect(-w, -h, w, h)
    y = s.u(-0.2, 0.15)
    s.poly([(-w, h), (0, y), (w, h)])
    if s.chance(0.3):
        s.line((-w, -h), (-w * 0.3, y * 0.5))
        s.line((w, -h), (w * 0.3, y * 0.5))


def _crescent(s, d, r2, rot):
    x = (1 - r2 * r2 + d * d) / (2 * d)
    y = math.sqrt(max(1 - x * x, 0.05))
    th = math.degrees(math.atan2(y, x))
    ph = math.degrees(math.atan2(y, x - d))
    outer = s.ell_pts(0, 0, 1, 1, th, 360 - th, rot)
    inner = s.ell_pts(d, 0, r2, r2, 360 - ph, ph, rot)
    c, sn = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    inner = inner - np.array([d, 0]) + np.array([d * c, d * sn])
    return outer, inner


def moon(s):
    v = 4 if s.chance(0.1) else s.pick(4)
    rot = s.n(0, 25) if s.chance(0.75) else s.u(-70, 70)
    if v <= 1:      # the crescent in one loop, plump or thin, its tips pointed
        outer, inner = _crescent(s, s.u(0.35, 0.7) if v == 0 else s.u(0.6, 0.85), s.u(0.8, 1.0), rot)
        s.add(np.concatenate([outer, inner, outer[:1]]))
    elif v == 2:    # the two arcs on their own
        outer, inner = _crescent(s, s.u(0.4, 0.75), s.u(0.85, 1.0), rot)
        s.add(outer if s.chance(0.5) else outer[::-1])
        s.add(inner if s.chance(0.5) else inner[::-1])
    elif v == 3:    # a crescent with a face looking into its hollow
        outer, inner = _crescent(s, s.u(0.4, 0.6), s.u(0.8, 0.95), 0)
        s.add(np.concatenate([outer, inner, outer[:1]]))
        s.dot(-0.45, 0.25, 0.05)
        s.arc(-0.45, -0.05, 0.15, 0.12, 200, 340) if s.chance(0.6) else s.line((-0.6, -0.2), (-0.4, -0.25))
        s.turn(0, rot)
    else:           # the full moon with its craters
        s.circle(0, 0, 1.0)
        for _ in range(s.ri(2, 4)):
            a, dd = s.u(0, TAU), s.u(0.15, 0.6)
            s.circle(dd * math.cos(a), dd * math.sin(a), s.u(0.1, 0.22))
    if s.chance(0.3):   # stars beside it
        for _ in range(s.ri(1, 2)):
            x, y = s.u(0.6, 0.95), s.u(-0.8, 0.8)
            s.poly(s.star_pts(x, y, 0.16, 0.07, 5), closed=True) if s.chance(0.6) else s.dot(x, y, 0.05)


def book(s):
    if s.chance(0.5):   # open book
        d = s.u(0.05, 0.2)
        s.poly([(0, -0.6), (-0.5, -0.45), (-1, -0.6), (-1, 0.6), (-0.5, 0.75), (0, 0.6)])
        s.poly([(0, -0.6), (0.5, -0.45), (1, -0.6), (1, 0.6), (0.5, 0.75), (0, 0.6)])
        s.line((0, 0.6), (0, -0.6 - d * 0))
        for k in range(s.pick(3)):
            y = 0.35 - k * 0.25
            s.line((-0.8, y), (-0.2, y + 0.08)); s.line((0.2, y + 0.08), (0.8, y))
    else:               # closed book, cover and pages
        w, h = s.u(0.55, 0.75), s.u(0.8, 1.0)
        s.rect(-w, -h, w, h)
        s.line((-w + 0.15, -h), (-w + 0.15, h))
        if s.chance(0.6):
            s.rect(-w + 0.35, h * 0.3, w - 0.15, h * 0.6)


def key(s):
    i0 = len(s.strokes)
    r = s.u(0.25, 0.42)
    cx = -0.62
    hv = s.pick(3)
    if hv == 0:
        s.circle(cx, 0, r)
    elif hv == 1:       # an oval or a bulb of a head
        s.ellipse(cx, 0, r * s.u(0.8, 1.0), r * s.u(1.1, 1.4))
    else:               # a rounded square head
        s.rect(cx - r, -r, cx + r, r, r * s.u(0.2, 0.5))
    if s.chance(0.5):   # the hole for the ring
        s.circle(cx - r * 0.2, 0, r * s.u(0.25, 0.4))
    L = s.u(0.85, 1.0)
    x0 = cx + r
    tv = s.pick(4)
    if tv == 0:         # a shaft and teeth as ticks
        s.line((x0, 0), (L, 0)) if s.chance(0.6) else s.poly([(x0, 0.07), (L, 0.07), (L, -0.07), (x0, -0.07)])
        for k in range(s.ri(1, 3)):
            x = L - 0.1 - k * 0.22
            s.poly([(x, 0), (x, -s.u(0.15, 0.28)), (x - 0.1, -s.u(0.15, 0.28)), (x - 0.1, 0)]) if s.chance(0.5) \
                else s.line((x, 0), (x, -s.u(0.18, 0.3)))
    elif tv == 1:       # the outline of a shaft with notched teeth along its lower edge
        t = 0.08
        n = s.ri(2, 4)
        pts = [(x0, t), (L, t), (L, -t)]
        xs = np.linspace(L, x0 + 0.2, 2 * n + 1)
        for i in range(2 * n):
            dep = -t - (s.u(0.12, 0.25) if i % 2 == 0 else 0.0)
            pts += [(xs[i], dep), (xs[i + 1], dep)]
        pts += [(x0, -t)]
        s.poly(pts)
    elif tv == 2:       # a shaft with a sawtooth edge
        s.line((x0, 0.05), (L, 0.05))
        n = s.ri(3, 5)
        xs = np.linspace(L, x0 + 0.15, n * 2 + 1)
        s.add([(L, 0.05)] + [(x, -0.05 - (0.2 if i % 2 else 0.0)) for i, x in enumerate(xs)] + [(x0, -0.05)])
    else:               # the old key: a long thin shaft, the bit a small flag at its end
        s.line((x0, 0), (L, 0))
        bw = s.u(0.15, 0.25)
        s.poly([(L, 0), (L, -s.u(0.25, 0.35)), (L - bw, -s.u(0.25, 0.35)), (L - bw, 0)])
        if s.chance(0.5):
            s.line((L - bw / 2, 0), (L - bw / 2, -0.2))
    s.turn(i0, s.n(0, 15) if s.chance(0.6) else s.u(-60, 60))


def lock(s):
    w, h = s.u(0.6, 0.8), s.u(0.5, 0.7)
    s.rect(-w, -0.9, w, -0.9 + h * 1.3, s.u(0, 0.1))
    top = -0.9 + h * 1.3
    sw = w * s.u(0.55, 0.75)
    s.poly(np.concatenate([[(-sw, top)], s.ell_pts(0, top + 0.15, sw, s.u(0.45, 0.65), 180, 0), [(sw, top)]]))
    if s.chance(0.8):
        y = -0.9 + h * 0.65
        s.circle(0, y, 0.1)
        s.line((0, y - 0.1), (0, y - 0.3))


def shield(s):
    w = s.u(0.7, 0.9)
    t = s.u(0.75, 0.95)
    dip = s.u(0, 0.15)
    s.curve([(-w, t), (0, t - dip), (w, t), (w * 0.9, 0), (w * 0.5, -0.6), (0, -1), (-w * 0.5, -0.6), (-w * 0.9, 0), (-w, t)])
    v = s.pick(3)
    if v == 1:
        s.line((0, t - dip), (0, -1)); s.line((-w * 0.9, 0.2), (w * 0.9, 0.2))
    elif v == 2:
        s.curve([(-w * 0.6, t - 0.25), (w * 0.55, t - 0.25), (w * 0.5, -0.2), (0, -0.65), (-w * 0.5, -0.2), (-w * 0.6, t - 0.25)])


def alarm(s):
    r = s.u(0.6, 0.75)
    s.circle(0, -0.05, r)
    a = s.u(60, 120)
    s.line((0, -0.05), (0.0 + r * 0.55 * math.cos(math.radians(a)), -0.05 + r * 0.55 * math.sin(math.radians(a))))
    b = s.u(-30, 30)
    s.line((0, -0.05), (r * 0.7 * math.cos(math.radians(b)), -0.05 + r * 0.7 * math.sin(math.radians(b))))
    if s.chance(0.75):
        for sg in (-1, 1):
            s.arc(sg * r * 0.75, r * 0.85, 0.28, 0.22, 0 if sg > 0 else 180, 180 if sg > 0 else 360, sg * -35)
    if s.chance(0.6):
        s.line((-r * 0.6, -0.05 - r * 0.8), (-r * 0.8, -0.05 - r * 1.1))
        s.line((r * 0.6, -0.05 - r * 0.8), (r * 0.8, -0.05 - r * 1.1))
    if s.chance(0.3):
        for k in range(4):
            a = k * 90
            c, sn = math.cos(math.radians(a)), math.sin(math.radians(a))
            s.line((c * r * 0.8, -0.05 + sn * r * 0.8), (c * r * 0.92, -0.05 + sn * r * 0.92))


def scissors(s):
    r = s.u(0.2, 0.3)
    sp = s.u(0.3, 0.5)
    s.circle(-0.7, sp, r); s.circle(-0.7, -sp, r)
    tip = s.u(0.85, 1.0)
    op = s.u(0.05, 0.35)
    s.poly([(-0.7 + r * 0.8, sp - r * 0.5), (tip, -op)])
    s.poly([(-0.7 + r * 0.8, -sp + r * 0.5), (tip, op)])
    if s.chance(0.4):
        s.dot(0.05, 0)


def eye(s):
    w, h = s.u(0.85, 1.0), s.u(0.4, 0.6)
    s.curve([(-w, 0), (0, h), (w, 0)])
    s.curve([(-w, 0), (0, -h), (w, 0)])
    r = h * s.u(0.6, 0.85)
    s.circle(0, 0, r)
    if s.chance(0.7):
        s.fill_ellipse(0, 0, r * 0.45, r * 0.45)
    if s.chance(0.3):
        for x in (-0.5, -0.2, 0.15, 0.5):
            s.line((x, h * 0.85), (x * 1.2, h * 1.3))


def flag(s):
    x0 = s.u(-0.8, -0.6)
    top = 0.95
    if s.chance(0.3):
        s.poly([(x0 - 0.05, -1), (x0 - 0.05, top), (x0 + 0.05, top), (x0 + 0.05, -1)])
    else:
        s.line((x0, -1), (x0, top))
    w, h = s.u(1.1, 1.6), s.u(0.55, 0.9)
    v = s.pick(4)
    if v == 0:
        s.poly([(x0, top), (x0 + w, top), (x0 + w, top - h), (x0, top - h)])
    elif v == 1:        # waving in the wind
        s.curve([(x0, top), (x0 + w * 0.3, top + 0.1), (x0 + w * 0.6, top - 0.07), (x0 + w, top + 0.03)])
        s.line((x0 + w, top + 0.03), (x0 + w, top + 0.03 - h))
        s.curve([(x0 + w, top + 0.03 - h), (x0 + w * 0.6, top - 0.07 - h), (x0 + w * 0.3, top + 0.1 - h), (x0, top - h)])
    elif v == 2:        # a pennant
        s.poly([(x0, top), (x0 + w, top - h / 2), (x0, top - h)])
    else:               # a swallow-tailed banner
        s.poly([(x0, top), (x0 + w, top), (x0 + w * 0.7, top - h / 2), (x0 + w, top - h), (x0, top - h)])
    if v != 2 and s.chance(0.45):   # what is on the cloth
        d = s.pick(3)
        if d == 0:
            for k in range(1, s.ri(2, 3) + 1):
                y = top - h * k / 3.2
                s.line((x0, y), (x0 + w * 0.85, y))
        elif d == 1:
            s.poly(s.star_pts(x0 + w * 0.4, top - h / 2, h * 0.3, h * 0.13, 5), closed=True)
        else:
            s.circle(x0 + w * 0.4, top - h / 2, h * 0.25)
    if s.chance(0.3):       # the knob on top of the pole
        s.circle(x0, top + 0.07, 0.07)
    if s.chance(0.3):       # standing on the ground or a hill
        s.line((x0 - 0.4, -1), (x0 + 0.4, -1)) if s.chance(0.5) else s.arc(x0, -1.15, 0.6, 0.2, 20, 160)


def map_(s):
    k = s.ri(3, 4)
    w = 1.9 / k
    xs = [-0.95 + i * w for i in range(k + 1)]
    top = [0.7 + (0.12 if i % 2 else 0) for i in range(k + 1)]
    s.poly([(x, t) for x, t in zip(xs, top)] + [(x, t - 1.4) for x, t in zip(xs[::-1], top[::-1])], closed=True)
    for i in range(1, k):
        s.line((xs[i], top[i]), (xs[i], top[i] - 1.4))
    if s.chance(0.5):
        s.poly([(-0.7, -0.3), (-0.3, 0.0), (0.1, -0.3), (0.5, 0.2)])
        s.line((0.4, 0.25), (0.6, 0.05)); s.line((0.4, 0.05), (0.6, 0.25))


def suitcase(s):
    w, h = s.u(0.85, 1.0), s.u(0.5, 0.7)
    s.rect(-w, -h, w, h * 0.8, s.u(0, 0.12))
    hw = s.u(0.25, 0.35)
    s.poly([(-hw, h * 0.8), (-hw, h * 0.8 + 0.25), (hw, h * 0.8 + 0.25), (hw, h * 0.8)])
    if s.chance(0.6):
        s.line((-w * 0.5, -h), (-w * 0.5, h * 0.8)); s.line((w * 0.5, -h), (w * 0.5, h * 0.8))


def cake_candles(s, x0, x1, top):
    n = s.ri(1, 5)
    for i in range(n):
        x = x0 + (x1 - x0) * (i + 0.5) / n + s.n(0, 0.02)
        y = top + s.n(0, 0.02)
        hh = s.u(0.2, 0.35)
        s.line((x, y), (x, y + hh)) if s.chance(0.5) else s.rect(x - 0.04, y, x + 0.04, y + hh)
        fy = y + hh + 0.03
        s.curve([(x, fy), (x - 0.07, fy + 0.1), (x, fy + 0.24), (x + 0.07, fy + 0.1), (x, fy)])


def cake(s):
    v = s.pick(20)
    if v < 3:           # a slice seen from the side: the tip on one side, the layers level
        w, h = s.u(0.6, 0.85), s.u(0.7, 1.0)
        tip = s.u(0.08, 0.25)
        b = -0.5
        s.poly([(-w, b), (w, b), (w, b + h), (-w, b + tip)], closed=True) if s.chance(0.5) else \
            s.poly([(-w, b + tip), (w, b + h), (w, b), (-w, b), (-w, b + tip)])
        for f in (0.35, 0.65)[:s.ri(1, 2)]:
            y = b + f * h
            x = -w + 2 * w * max(0.0, (y - b - tip) / (h - tip))
            s.line((x, y), (w, y)) if s.chance(0.5) else s.wave((x, y), (w, y), s.ri(2, 4), 0.03)
        if s.chance(0.6):
            s.circle(w * 0.5, b + h * 0.8 + 0.15, 0.12)
        return
    if v < 8:           # a tall cake on a plate, candles with flames
        w = s.u(0.6, 0.85)
        b, h = -0.85, s.u(0.6, 0.95)
        s.rect(-w, b, w, b + h, s.u(0, 0.06))
        if s.chance(0.7):   # icing drips at the top
            k = s.ri(3, 6)
            xs = np.linspace(-w, w, k + 1)
            pts = []
            for i in range(k):
                pts += [(xs[i], b + h - 0.05), ((xs[i] + xs[i + 1]) / 2, b + h - s.u(0.15, 0.3))]
            pts.append((w, b + h - 0.05))
            s.curve(pts)
        if s.chance(0.5):
            s.line((-w * 1.3, b), (w * 1.3, b))
        cake_candles(s, -w * 0.8, w * 0.8, b + h)
        return
    if s.chance(0.35):      # a round cake seen from the side: top ellipse, sides, candles
        w = s.u(0.7, 0.95)
        b, h = -0.85, s.u(0.5, 0.85)
        e = w * s.u(0.2, 0.32)
        s.ellipse(0, b + h, w, e)
        s.line((-w, b + h), (-w, b)); s.line((w, b + h), (w, b))
        s.arc(0, b, w, e, 180, 360)
        if s.chance(0.5):
            s.wave((-w, b + h * 0.55), (w, b + h * 0.55), s.ri(3, 5), 0.06)
        if s.chance(0.3):   # the plate
            s.ellipse(0, b - 0.02, w * 1.25, e * 1.3)
        n = s.ri(1, 5)
        for i in range(n):
            x = (i - (n - 1) / 2) * min(0.3, 1.5 * w / n)
            y = b + h + s.n(0, 0.03)
            s.line((x, y), (x, y + 0.3)) if s.chance(0.5) else s.rect(x - 0.04, y, x + 0.04, y + 0.3)
            s.curve([(x, y + 0.34), (x - 0.06, y + 0.44), (x, y + 0.56), (x + 0.06, y + 0.44), (x, y + 0.34)])
        return
    w = s.u(0.75, 0.95)
    layers = s.ri(1, 2)
    b = -0.9
    h = s.u(0.35, 0.55)
    for k in range(layers):
        ww = w * (1 - 0.25 * k)
        s.rect(-ww, b, ww, b + h)
        if s.chance(0.5):
            s.wave((-ww, b + h * 0.6), (ww, b + h * 0.6), 4, 0.06)
        b += h
    cake_candles(s, -ww * 0.8, ww * 0.8, b)    # on the top layer


def light(s):
    r = s.u(0.5, 0.65)
    cy = 0.3
    s.curve([(-0.25, -0.45), (-0.3, -0.1), (-r, cy), (-r * 0.7, cy + r * 0.75), (0, cy + r), (r * 0.7, cy + r * 0.75),
             (r, cy), (0.3, -0.1), (0.25, -0.45)])
    s.rect(-0.25, -0.8, 0.25, -0.45)
    if s.chance(0.6):
        s.line((-0.25, -0.57), (0.25, -0.57)); s.line((-0.25, -0.69), (0.25, -0.69))
    if s.chance(0.5):
        s.poly([(-0.1, -0.4), (-0.1, 0.1), (0, 0.25), (0.1, 0.1), (0.1, -0.4)]) if s.chance(0.5) else \
            s.zigzag((-0.15, 0.1), (0.15, 0.1), 2, 0.08)
    if s.chance(0.3):
        for a in (30, 90, 150):
            c, sn = math.cos(math.radians(a)), math.sin(math.radians(a))
            s.line((c * (r + 0.15), cy + sn * (r + 0.15)), (c * (r + 0.4), cy + sn * (r + 0.4)))


def compass(s):
    r = s.u(0.8, 0.95)
    s.circle(0, 0, r)
    a = s.n(45, 20) if s.chance(0.5) else s.n(90, 10)
    c, sn = math.cos(math.radians(a)), math.sin(math.radians(a))
    L, W = r * 0.75, r * 0.2
    s.poly([(c * L, sn * L), (-sn * W, c * W), (-c * L, -sn * L), (sn * W, -c * W)], closed=True)
    if s.chance(0.4):
        s.line((-sn * W, c * W), (sn * W, -c * W))
    if s.chance(0.4):
        for k in range(4):
            aa = math.radians(k * 90)
            s.line((math.cos(aa) * r * 0.85, math.sin(aa) * r * 0.85), (math.cos(aa) * r, math.sin(aa) * r))


def laptop(s):
    w, h = s.u(0.65, 0.8), s.u(0.55, 0.75)
    s.rect(-w, -0.3, w, -0.3 + h * 1.3)
    if s.chance(0.6):
        s.rect(-w + 0.12, -0.18, w - 0.12, -0.3 + h * 1.3 - 0.12)
    s.poly([(-w, -0.3), (-w - 0.25, -0.7), (w + 0.25, -0.7), (w, -0.3)])
    if s.chance(0.4):
        s.line((-0.2, -0.55), (0.2, -0.55))


def cup(s):
    v = s.pick(3)
    b = -0.8
    if v == 0:      # a cup narrowing to its foot
        w, h = s.u(0.5, 0.7), s.u(0.7, 1.0)
        s.poly([(-w, b + h * 1.5), (-w * s.u(0.8, 1.0), b), (w * s.u(0.8, 1.0), b), (w, b + h * 1.5)])
        if s.chance(0.5):
            s.ellipse(0, b + h * 1.5, w, 0.1)
        else:
            s.line((-w, b + h * 1.5), (w, b + h * 1.5))
        s.arc(w, b + h * 0.8, s.u(0.25, 0.35), h * 0.35, -90, 90)
        steam_y = b + h * 1.6
    elif v == 1:    # a mug: straight sides, a D for a handle
        w, h = s.u(0.45, 0.6), s.u(1.1, 1.4)
        s.rect(-w, b, w, b + h, s.u(0, 0.12)) if s.chance(0.5) else s.poly([(-w, b + h), (-w, b), (w, b), (w, b + h)])
        if s.chance(0.5):
            s.arc(w, b + h * 0.5, s.u(0.25, 0.35), h * 0.3, -90, 90)
        else:
            s.poly([(w, b + h * 0.75), (w + 0.3, b + h * 0.75), (w + 0.3, b + h * 0.25), (w, b + h * 0.25)])
        if s.chance(0.2):
            s.line((-w, b + h * 0.5), (w, b + h * 0.5))
        steam_y = b + h + 0.1
    else:           # a teacup on its saucer
        w, h = s.u(0.6, 0.75), s.u(0.55, 0.7)
        top = b + 0.15 + h
        s.add(np.concatenate([s.ell_pts(0, top, w, h, 180, 360, n=20), [(-w, top)]]))
        s.ellipse(0, top, w, 0.1) if s.chance(0.4) else None
        s.arc(w * 0.9, top - h * 0.35, 0.22, 0.2, -80, 100)
        if s.chance(0.7):
            s.ellipse(0, b + 0.1, w * 1.35, 0.12)
        steam_y = top + 0.1
    if s.chance(0.4):   # steam
        for x in (-0.15, 0.15):
            s.curve([(x, steam_y), (x + 0.08, steam_y + 0.2), (x - 0.05, steam_y + 0.4), (x + 0.05, steam_y + 0.6)])


def rocket(s):
    w = s.u(0.28, 0.4)
    s.curve([(-w, -0.55), (-w, 0.2), (-w * 0.6, 0.65), (0, 1), (w * 0.6, 0.65), (w, 0.2), (w, -0.55)])
    s.line((-w, -0.55), (w, -0.55))
    s.poly([(-w, -0.1), (-w - 0.3, -0.65), (-w, -0.55)])
    s.poly([(w, -0.1), (w + 0.3, -0.65), (w, -0.55)])
    if s.chance(0.7):
        s.circle(0, 0.25, w * 0.45)
    if s.chance(0.6):
        s.poly([(-w * 0.6, -0.55), (-w * 0.3, -0.95), (0, -0.7), (w * 0.3, -0.95), (w * 0.6, -0.55)])


def smartphone(s):
    w, h = s.u(0.45, 0.6), s.u(0.85, 1.0)
    s.rect(-w, -h, w, h, s.u(0.05, 0.2))
    if s.chance(0.6):
        s.rect(-w + 0.1, -h + 0.25, w - 0.1, h - 0.2)
    if s.chance(0.7):
        s.circle(0, -h + 0.12, 0.06)
    if s.chance(0.4):
        s.line((-0.1, h - 0.1), (0.1, h - 0.1))


def headphones(s):
    r = s.u(0.7, 0.85)
    s.arc(0, -0.05, r, r * s.u(0.9, 1.1), 0 - 5, 180 + 5)
    if s.chance(0.4):
        s.arc(0, -0.05, r - 0.12, (r - 0.12) * 1.0, 10, 170)
    for sg in (-1, 1):
        x = sg * r
        if s.chance(0.5):
            s.rect(x - 0.17, -0.75, x + 0.17, -0.05, 0.08)
        else:
            s.ellipse(x, -0.4, 0.2, 0.35)


def pencil(s):
    i0 = len(s.strokes)
    L = s.u(0.75, 0.95)                 # half the body's length
    w = L * s.u(0.14, 0.26)             # half its width
    tip = s.u(0.22, 0.4)
    v = s.pick(3)
    if v == 0:      # the outline in one go
        s.poly([(-L, w), (L, w), (L + tip, 0), (L, -w), (-L, -w)], closed=True)
    elif v == 1:    # body, then the tip as its own stroke
        s.rect(-L, -w, L, w, round_=w * 0.6 if s.chance(0.3) else 0)
        s.poly([(L, w), (L + tip, 0), (L, -w)])
    else:           # two long sides, a rounded eraser end, the tip
        s.line((-L, w), (L, w)); s.line((-L, -w), (L, -w))
        s.arc(-L, 0, w * s.u(0.6, 1.0), w, 90, 270)
        s.poly([(L, w), (L + tip, 0), (L, -w)])
    if s.chance(0.6):       # the lead
        lead = tip * s.u(0.3, 0.45)
        if s.chance(0.5):
            s.line((L + tip - lead, w * lead / tip), (L + tip - lead, -w * lead / tip))
        else:
            s.scribble(lambda x, y: x > L + tip - lead and abs(y) < (L + tip - x) * w / tip,
                       (L + tip - lead, -w, L + tip, w), k=3)
    if s.chance(0.6):       # the eraser band
        e = -L + s.u(0.18, 0.35)
        s.line((e, w), (e, -w))
        if s.chance(0.4):
            s.line((e + 0.07, w), (e + 0.07, -w))
    if s.chance(0.3):       # the ferrule's stripes along the body
        s.line((-L + 0.4, w * 0.35), (L, w * 0.35))
    # lying flat, slanted, upright: any angle
    s.turn(i0, s.u(0, 360) if s.chance(0.6) else s.n(-45, 20) + (180 if s.chance(0.5) else 0))


def tree(s):
    v = s.pick(5)
    tw = s.u(0.1, 0.22)
    tb = -1
    th = s.u(0.45, 0.8)
    ty = tb + th
    if v == 4:      # fir: triangles on a short trunk
        th = s.u(0.2, 0.35)
        ty = tb + th
        s.rect(-tw * 0.8, tb, tw * 0.8, ty) if s.chance(0.6) else \
            (s.line((-tw * 0.8, tb), (-tw * 0.8, ty)), s.line((tw * 0.8, tb), (tw * 0.8, ty)))
        tiers = s.ri(1, 3)
        top = 1.0
        ww = s.u(0.55, 0.8)
        if tiers == 1 or s.chance(0.3):
            if s.chance(0.5):
                s.poly([(-ww, ty), (0, top), (ww, ty)], closed=True)
            else:           # zigzag sides
                k = s.ri(2, 4)
                left = [(-ww * (k - i) / k, ty + (top - ty) * i / k) for i in range(k)]
                pts = []
                for i, (x, y) in enumerate(left):
                    pts += [(x, y), (x * 0.45, y + 0.02)] if i else [(x, y)]
                pts = pts + [(0, top)] + [(-x, y) for x, y in pts[::-1]]
                s.poly(pts, closed=True)
        else:
            h = (top - ty) / (tiers * 0.8 + 0.2)
            for k in range(tiers):
                y = ty + k * h * 0.8
                wk = ww * (1 - 0.22 * k)
                s.poly([(-wk, y), (0, y + h * 1.1), (wk, y)], closed=True)
        return
    if v in (0, 1):     # trunk lines open into the crown
        s.line((-tw, tb), (-tw, ty)); s.line((tw, tb), (tw, ty))
        if s.chance(0.4):
            s.line((-tw * 1.6, tb), (tw * 1.6, tb)) if s.chance(0.5) else s.line((-0.7, tb), (0.7, tb))
    else:               # a trunk, closed or open, under a closed crown
        if s.chance(0.5):
            s.rect(-tw, tb, tw, ty + 0.1)
        else:
            s.line((-tw, tb), (-tw * 0.8, ty + 0.1)); s.line((tw, tb), (tw * 0.8, ty + 0.1))
    cw, ch = s.u(0.6, 0.9), s.u(0.5, 0.75)
    cy = ty + ch * s.u(0.75, 0.9)
    if v in (0, 2):     # a bumpy cloud crown
        k = s.ri(5, 9)
        a0 = -90 + s.u(-10, 10)
        pts = []
        for i in range(k * 6 + 1):
            t = math.radians(a0 + 360 * i / (k * 6))
            bump = 1 + 0.14 * abs(math.sin(math.pi * i / 6))
            pts.append((cw * bump * math.cos(t), cy + ch * bump * math.sin(t)))
        if v == 0:      # open at the trunk
            cut = max(1, int(k * 6 * math.degrees(math.asin(min(0.9, tw / cw))) / 360))
            pts = pts[cut:-cut]
            pts = [(-tw, ty)] + pts[::-1] + [(tw, ty)] if s.chance(0.5) else [(tw, ty)] + pts + [(-tw, ty)]
        s.add(pts)
    else:               # a round or oval crown
        if v == 1:
            s.curve([(-tw, ty), (-cw * 0.7, cy - ch * 0.85), (-cw, cy), (-cw * 0.6, cy + ch * 0.85), (0, cy + ch),
                     (cw * 0.6, cy + ch * 0.85), (cw, cy), (cw * 0.7, cy - ch * 0.85), (tw, ty)])
        else:
            s.ellipse(0, cy, cw, ch)
    if s.chance(0.3):   # scribbled leaves
        s.scribble(lambda x, y: (x / cw) ** 2 + ((y - cy) / ch) ** 2 <= 0.7, (-cw, cy - ch, cw, cy + ch))
    elif s.chance(0.35):    # apples or leaf marks
        for _ in range(s.ri(2, 5)):
            x, y = s.u(-cw * 0.6, cw * 0.6), cy + s.u(-ch * 0.5, ch * 0.5)
            s.circle(x, y, 0.06) if s.chance(0.5) else s.arc(x, y, 0.1, 0.07, 200, 340)
    if s.chance(0.3):   # a branch in the trunk
        s.line((0, ty - 0.1), (s.u(0.12, 0.3) * (1 if s.chance(0.5) else -1), ty + 0.25))


def skull(s):
    r = s.u(0.65, 0.8)
    s.curve([(-0.35, -0.7), (-0.4, -0.35), (-r, -0.1), (-r, 0.45), (0, 0.95), (r, 0.45), (r, -0.1), (0.4, -0.35), (0.35, -0.7), (-0.35, -0.7)])
    for x in (-0.3, 0.3):
        if s.chance(0.5):
            s.circle(x, 0.15, s.u(0.14, 0.2))
        else:
            s.fill_ellipse(x, 0.15, 0.16, 0.16)
    s.poly([(-0.07, -0.2), (0, -0.05), (0.07, -0.2)], closed=s.chance(0.5))
    for x in np.linspace(-0.2, 0.2, s.ri(2, 4)):
        s.line((x, -0.45), (x, -0.7))


def wrench(s):
    L = s.u(0.7, 0.85)
    w = s.u(0.1, 0.15)
    s.poly([(-L, -L + w), (L * 0.55, L * 0.55 + w)]); s.poly([(-L + w, -L), (L * 0.55 + w, L * 0.55)])
    s.arc(-L, -L, w * 1.3, w * 1.3, 45 + 90, 45 + 270)
    c = L * 0.7
    pts = s.ell_pts(c, c, 0.32, 0.32, 225 + 40, 225 + 320 - 40)
    s.add(np.concatenate([pts, [(c + 0.05, c + 0.05)], [pts[0]]]) if s.chance(0.5) else pts)


def diamond(s):
    w, t, m = s.u(0.8, 1.0), s.u(0.4, 0.6), s.u(0.05, 0.25)
    tw = w * s.u(0.45, 0.65)
    s.poly([(-tw, t), (tw, t), (w, m), (0, -1), (-w, m)], closed=True)
    if s.chance(0.75):
        s.line((-w, m), (w, m))
        if s.chance(0.6):
            s.poly([(-tw, t), (-w * 0.3, m), (0, -1), (w * 0.3, m), (tw, t)])


def hand(s):
    pw = s.u(0.45, 0.6)
    b = -1
    pts = [(-pw, b), (-pw, 0)]
    tops = [s.u(0.55, 0.7), s.u(0.8, 0.95), s.u(0.7, 0.9), s.u(0.45, 0.6)]
    fw = 2 * pw / 4
    for i, t in enumerate(tops):
        x0 = -pw + i * fw
        pts += [(x0, t - 0.1), (x0 + fw * 0.15, t), (x0 + fw * 0.85, t), (x0 + fw, t - 0.1), (x0 + fw, 0.05) if i < 3 else (x0 + fw, 0)]
    pts += [(pw, -0.25), (pw + 0.45, 0.15), (pw + 0.55, 0.05), (pw + 0.1, -0.6), (pw, b)]
    if s.chance(0.5):
        s.poly(pts)
    else:
        s.curve(pts, n=4)


def leaf(s):
    i0 = len(s.strokes)
    w = s.u(0.3, 0.55)
    tipx, basex = 0.95, -0.75
    v = s.pick(3)
    if v == 0:      # almond: two arcs meeting at both ends
        s.curve([(basex, 0), (-0.3, w), (0.45, w * 0.75), (tipx, 0)])
        s.curve([(basex, 0), (-0.3, -w), (0.45, -w * 0.75), (tipx, 0)])
    elif v == 1:    # one closed loop, pointed tip, round base
        s.curve([(tipx, 0), (0.3, w * 0.95), (-0.45, w * 0.85), (basex, 0), (-0.45, -w * 0.85), (0.3, -w * 0.95), (tipx, 0)])
    else:           # a lopsided almond
        b = s.u(0.7, 1.2)
        s.curve([(tipx, 0), (0.2, w * b), (-0.5, w * 0.6 * b), (basex, 0), (-0.3, -w * 0.7), (0.4, -w * 0.6), (tipx, 0)])
    stem = s.u(0.12, 0.35)
    bend = s.n(0, 0.06)
    rib_end = tipx - s.u(0.05, 0.3)
    if s.chance(0.85):      # midrib, usually running on into the stem
        if s.chance(0.7):
            s.curve([(basex - stem, bend), (basex, 0), (0.1, w * 0.06), (rib_end, 0)])
        else:
            s.line((basex, 0), (rib_end, 0))
            s.line((basex, 0), (basex - stem, bend))
    else:
        s.line((basex, 0), (basex - stem, bend))
    if s.chance(0.75):      # veins: slanted pairs towards the tip
        k = s.ri(2, 5)
        for i in range(k):
            x = basex + 0.25 + i * (rib_end - basex - 0.35) / max(k - 1, 1)
            reach = w * s.u(0.5, 0.75) * (1 - abs(x) * 0.4)
            sl = s.u(0.15, 0.3)
            s.line((x, 0), (x + sl, reach))
            if s.chance(0.9):
                s.line((x, 0), (x + sl, -reach))
    s.turn(i0, s.n(45, 35) if s.chance(0.6) else s.u(0, 360))


def paintbrush(s):
    s.poly([(-0.9, -0.9), (0.2, 0.2)]); s.poly([(-0.8, -1.0), (0.3, 0.1)])
    s.poly([(0.2, 0.2), (0.3, 0.35), (0.45, 0.25), (0.3, 0.1)])
    s.curve([(0.3, 0.35), (0.55, 0.75), (0.95, 0.95), (0.75, 0.55), (0.45, 0.25)])
    if s.chance(0.4):
        s.line((0.25, 0.15), (0.1, 0.3))


def trophy(s):
    w = s.u(0.5, 0.7)
    s.curve([(-w, 0.9), (-w * 0.9, 0.2), (0, -0.15), (w * 0.9, 0.2), (w, 0.9)])
    s.line((-w, 0.9), (w, 0.9))
    if s.chance(0.8):
        s.arc(-w - 0.05, 0.55, 0.25, 0.25, 90, 270); s.arc(w + 0.05, 0.55, 0.25, 0.25, -90, 90)
    s.poly([(-0.08, -0.15), (-0.08, -0.55)]); s.poly([(0.08, -0.15), (0.08, -0.55)])
    s.rect(-0.4, -0.9, 0.4, -0.55)
    if s.chance(0.3):
        s.poly(s.star_pts(0, 0.45, 0.2, 0.09), closed=True)


def umbrella(s):
    w = s.u(0.85, 1.0)
    k = s.ri(3, 5)
    top = s.ell_pts(0, 0.05, w, s.u(0.65, 0.85), 180, 0)
    xs = np.linspace(w, -w, k + 1)
    bot = []
    for i in range(k):
        bot += s.ell_pts((xs[i] + xs[i + 1]) / 2, 0.05, abs(xs[i] - xs[i + 1]) / 2, 0.12, 0, 180, n=8).tolist()
    s.add(np.concatenate([top, bot]))
    s.line((0, 0.05), (0, -0.75))
    s.arc(-0.15, -0.75, 0.15, 0.15, 180, 360)
    if s.chance(0.3):
        s.line((0, 0.05 + 0.75), (0, 0.95))


def airplane(s):
    if s.chance(0.6):   # top view
        s.poly([(0, 1), (0.1, 0.8), (0.1, 0.25), (0.9, -0.1), (0.9, -0.25), (0.1, -0.05), (0.08, -0.6), (0.35, -0.8), (0.35, -0.92),
                (0, -0.82), (-0.35, -0.92), (-0.35, -0.8), (-0.08, -0.6), (-0.1, -0.05), (-0.9, -0.25), (-0.9, -0.1), (-0.1, 0.25), (-0.1, 0.8)],
               closed=True)
    else:               # side view
        s.curve([(-0.95, 0.1), (-0.9, 0.45), (-0.7, 0.1), (0.6, 0.1), (0.95, -0.05), (0.6, -0.2), (-0.9, -0.15), (-0.95, 0.1)])
        s.poly([(-0.1, 0.0), (0.2, -0.65), (0.35, -0.65), (0.25, -0.05)])
        s.poly([(-0.1, 0.1), (0.15, 0.5), (0.3, 0.5), (0.25, 0.1)])
        if s.chance(0.5):
            for x in (0.0, 0.2, 0.4):
                s.dot(x, 0.0)


def car(s):
    b = -0.35
    v = s.pick(3)
    w = s.u(0.9, 1.0)
    r = s.u(0.18, 0.25)
    if v == 0:      # a saloon in one outline
        h = s.u(0.3, 0.45)
        roof = s.u(0.3, 0.45)
        rw = s.u(0.35, 0.5)
        s.poly([(-w, b), (-w, b + h), (-rw - 0.2, b + h), (-rw, b + h + roof), (rw, b + h + roof), (rw + 0.25, b + h), (w, b + h * 0.8), (w, b)], closed=True)
        if s.chance(0.6):
            s.line((0, b + h), (0, b + h + roof))
            if s.chance(0.5):
                s.poly([(-rw + 0.05, b + h + 0.05), (-rw + 0.1, b + h + roof - 0.07), (-0.07, b + h + roof - 0.07), (-0.07, b + h + 0.05)], closed=True)
    elif v == 1:    # the child's car: a long box, a smaller box on top
        h = s.u(0.35, 0.5)
        s.rect(-w, b, w, b + h, s.u(0, 0.1))
        cw = s.u(0.4, 0.55)
        cx = s.u(-0.15, 0.1)
        s.poly([(cx - cw - 0.1, b + h), (cx - cw, b + h + s.u(0.35, 0.45)), (cx + cw, b + h + s.u(0.35, 0.45)), (cx + cw + 0.1, b + h)])
        if s.chance(0.6):
            s.line((cx, b + h), (cx, b + h + 0.38))
    else:           # a rounded body with a bonnet and a boot
        s.curve([(-w, b), (-w, b + 0.3), (-0.5, b + 0.4), (-0.3, b + 0.75), (0.3, b + 0.75), (0.5, b + 0.4), (w, b + 0.3), (w, b)])
        s.line((-w, b), (w, b)) if s.chance(0.5) else None
        if s.chance(0.6):
            s.arc(0, b + 0.4, 0.35, 0.25, 0, 180)
    for x in (-w * 0.55, w * 0.55):
        s.circle(x, b, r)
        if s.chance(0.3):
            s.circle(x, b, r * 0.4)
    if s.chance(0.3):   # a headlight
        s.dot(w - 0.08, b + 0.2, 0.05)


def flower_leaves(s, lo=-0.85, hi=-0.35):
    for sg in ((-1, 1) if s.chance(0.5) else ((1,) if s.chance(0.5) else (-1,))):
        y0 = s.u(lo, hi)
        L = s.u(0.3, 0.45)
        s.curve([(0, y0), (sg * L * 0.5, y0 + 0.15), (sg * L, y0 + 0.3), (sg * L * 0.45, y0 + 0.05), (0, y0)])


def flower(s):
    if s.chance(0.15):      # a rose: a spiral in a cup, a stem with leaves
        r = s.u(0.3, 0.42)
        cy = s.u(0.45, 0.6)
        turns = s.u(1.5, 2.5)
        tt = np.linspace(0, turns * TAU, 50)
        rr = r * 0.75 * tt / (turns * TAU)
        a0 = s.u(0, TAU)
        s.add(np.stack([rr * np.cos(tt + a0), cy + rr * np.sin(tt + a0)], 1))
        s.curve([(-r, cy + r * 0.3), (-r * 0.9, cy - r * 0.6), (0, cy - r), (r * 0.9, cy - r * 0.6), (r, cy + r * 0.3)])
        s.curve([(0, cy - r), (s.n(0, 0.06), -0.3), (0, -1)])
        flower_leaves(s)
        return
    if s.chance(0.25):      # a tulip: a cup of three points on a stem with leaves
        w = s.u(0.3, 0.45)
        b, t = s.u(0.05, 0.25), s.u(0.8, 1.0)
        m = s.u(0.15, 0.3)
        s.curve([(-w, t), (-w * 0.95, b + 0.15), (0, b), (w * 0.95, b + 0.15), (w, t)])
        s.poly([(-w, t), (-w * 0.4, t - m), (0, t), (w * 0.4, t - m), (w, t)])
        s.curve([(0, b), (s.n(0, 0.06), -0.3), (0, -1)])
        flower_leaves(s, -0.85, -0.5)
        return
    r = s.u(0.18, 0.28)
    cy = s.u(0.2, 0.4)
    s.circle(0, cy, r)
    k = s.ri(5, 8)
    pr = s.u(0.25, 0.4)
    a0 = s.u(0, 360)
    one = s.chance(0.4)
    pts = []
    for i in range(k):
        a = math.radians(a0 + i * 360 / k)
        c, sn = math.cos(a), math.sin(a)
        d = r + pr * 0.8
        if one:
            pts += s.ell_pts(c * d, cy + sn * d, pr, pr * 0.65, -100, 100, math.degrees(a), n=10).tolist()
        else:
            s.ellipse(c * d, cy + sn * d, pr, pr * 0.6, math.degrees(a))
    if one:
        s.add(pts + pts[:1])
    s.curve([(0, cy - r), (s.n(0, 0.08), -0.3), (0, -1)])
    if s.chance(0.8):
        flower_leaves(s, -0.75, -0.35)


def hourglass(s):
    w = s.u(0.5, 0.7)
    s.line((-w - 0.1, 1), (w + 0.1, 1)); s.line((-w - 0.1, -1), (w + 0.1, -1))
    n = s.u(0.05, 0.12)
    s.poly([(-w, 1), (-n, 0), (-w, -1)]); s.poly([(w, 1), (n, 0), (w, -1)])
    if s.chance(0.5):
        s.poly([(-w * 0.6, -1), (0, -0.6), (w * 0.6, -1)])


def truck(s):
    b = -0.4
    s.rect(-1, b, 0.3, 0.6)
    s.poly([(0.3, 0.25), (0.7, 0.25), (0.95, -0.05), (0.95, b), (0.3, b)])
    if s.chance(0.6):
        s.poly([(0.4, 0.15), (0.65, 0.15), (0.82, -0.05), (0.4, -0.05)], closed=True)
    for x in (-0.65, 0.6):
        s.circle(x, b, s.u(0.17, 0.22))
    if s.chance(0.3):
        s.circle(-0.25, b, 0.19)


def anchor(s):
    s.circle(0, 0.8, s.u(0.12, 0.18))
    s.line((0, 0.65), (0, -0.9))
    if s.chance(0.8):
        s.line((-0.35, 0.4), (0.35, 0.4))
    w = s.u(0.65, 0.8)
    s.arc(0, -0.25, w, 0.65, 180, 360)
    if s.chance(0.6):
        s.poly([(-w - 0.15, -0.1), (-w, -0.3), (-w + 0.18, -0.15)])
        s.poly([(w - 0.18, -0.15), (w, -0.3), (w + 0.15, -0.1)])


def crown(s):
    w = s.u(0.85, 1.0)
    k = s.ri(3, 5)
    b, h = -0.5, s.u(0.4, 0.6)
    pts = [(-w, b + h)]
    for i in range(k):
        x0 = -w + i * 2 * w / k
        pts += [(x0 + w / k, b + h + s.u(0.4, 0.6)), (x0 + 2 * w / k, b + h if i < k - 1 else b + h)]
    pts[-1] = (w, b + h)
    if s.chance(0.5):
        pts = pts[:1] + [(pts[i][0], pts[i][1] - (0.25 if i % 2 == 0 else 0)) for i in range(1, len(pts) - 1)] + pts[-1:]
    s.poly(pts + [(w, b), (-w, b)], closed=True)
    if s.chance(0.5):       # balls on the points
        for i in range(k):
            x = -w + (i + 0.5) * 2 * w / k
            s.circle(x, b + h + 0.58, s.u(0.05, 0.09))
    if s.chance(0.6):       # the band
        s.line((-w, b + h * 0.45), (w, b + h * 0.45))
        if s.chance(0.6):   # jewels on it
            for i in range(s.ri(1, 3)):
                x = (i - 1) * w * 0.6
                s.circle(x, b + h * 0.22, s.u(0.05, 0.09)) if s.chance(0.6) else \
                    s.poly([(x, b + h * 0.05), (x - 0.08, b + h * 0.22), (x, b + h * 0.4), (x + 0.08, b + h * 0.22)], closed=True)


def fork(s):
    s.rect(-0.08, -1, 0.08, 0.05, 0.05) if s.chance(0.5) else s.line((0, -1), (0, 0.05))
    w = s.u(0.25, 0.35)
    s.curve([(-w, 0.95), (-w, 0.35), (0, 0.05), (w, 0.35), (w, 0.95)])
    for x in np.linspace(-w, w, s.ri(3, 4))[1:-1]:
        s.line((x, 0.95), (x, 0.35))


def glasses(s):
    r = s.u(0.3, 0.4)
    d = s.u(0.45, 0.55)
    if s.chance(0.6):
        s.circle(-d, 0, r); s.circle(d, 0, r)
    else:
        s.rect(-d - r, -r * 0.8, -d + r, r * 0.8, 0.1); s.rect(d - r, -r * 0.8, d + r, r * 0.8, 0.1)
    s.arc(0, 0.05, d - r, 0.1, 20, 160)
    if s.chance(0.7):
        s.line((-d - r, 0.1), (-d - r - 0.2, 0.25)); s.line((d + r, 0.1), (d + r + 0.2, 0.25))


def hamburger(s):
    w = s.u(0.85, 1.0)
    s.add(np.concatenate([s.ell_pts(0, 0.2, w, s.u(0.55, 0.7), 180, 0), [(-w, 0.2)]]))
    if s.chance(0.7):
        s.wave((-w, 0.05), (w, 0.05), 5, 0.06)
    if s.chance(0.6):
        s.rect(-w, -0.25, w, -0.05, 0.08)
    s.rect(-w, -0.6, w, -0.3, 0.15)
    if s.chance(0.4):
        for x, y in ((-0.3, 0.5), (0, 0.6), (0.3, 0.5)):
            s.line((x - 0.05, y), (x + 0.05, y + 0.03))


def television(s):
    w, h = s.u(0.85, 1.0), s.u(0.55, 0.7)
    s.rect(-w, -h, w, h, s.u(0, 0.1))
    if s.chance(0.6):
        s.rect(-w + 0.12, -h + 0.12, w - 0.35 if s.chance(0.5) else w - 0.12, h - 0.12)
    s.line((-0.1, h), (-0.4, h + 0.4)); s.line((0.1, h), (0.4, h + 0.4))
    if s.chance(0.5):
        s.line((-0.4, -h), (-0.5, -h - 0.2)); s.line((0.4, -h), (0.5, -h - 0.2))


def boat(s):
    w = s.u(0.85, 1.0)
    d = s.u(0.25, 0.4)
    s.poly([(-w, 0), (-w * 0.7, -d), (w * 0.7, -d), (w, 0)], closed=True)
    v = s.pick(3)
    if v == 0:
        s.rect(-0.35, 0, 0.35, 0.35); s.rect(-0.1, 0.35, 0.15, 0.65)
    elif v == 1:
        s.line((0, 0), (0, 0.8)); s.poly([(0, 0.8), (0.5, 0.35), (0, 0.3)])
    if s.chance(0.4):
        s.wave((-1, -d - 0.15), (1, -d - 0.15), 4, 0.05)


def bus(s):
    w, h = s.u(0.95, 1.0), s.u(0.5, 0.6)
    s.rect(-w, -h * 0.6, w, h, 0.1)
    k = s.ri(3, 5)
    for i in range(k):
        x0 = -w + 0.15 + i * (2 * w - 0.3) / k
        s.rect(x0, h * 0.25, x0 + (2 * w - 0.3) / k - 0.1, h - 0.12)
    for x in (-w * 0.55, w * 0.55):
        s.circle(x, -h * 0.6, 0.2)
    if s.chance(0.4):
        s.line((-w, 0), (w, 0))


def fish(s):
    w, h = s.u(0.55, 0.75), s.u(0.3, 0.5)
    cx = 0.2
    tail = s.u(0.3, 0.45)
    v = s.pick(4)
    if v == 0:
        s.curve([(cx - w, 0), (cx, h), (cx + w, 0), (cx, -h), (cx - w, 0)])
        s.poly([(cx - w, 0), (cx - w - tail, tail * 0.8), (cx - w - tail, -tail * 0.8)], closed=True)
    elif v == 1:    # the one-stroke fish with a crossed tail
        s.curve([(cx - w - tail, tail), (cx - w * 0.6, -h * 0.3), (cx, -h), (cx + w, 0), (cx, h), (cx - w * 0.6, h * 0.3), (cx - w - tail, -tail)])
    elif v == 2:    # a lens of two curves, a forked tail
        s.curve([(cx + w, 0), (cx, h), (cx - w, 0)])
        s.curve([(cx + w, 0), (cx, -h), (cx - w, 0)])
        s.poly([(cx - w, 0), (cx - w - tail, tail), (cx - w - tail * 0.6, 0), (cx - w - tail, -tail), (cx - w, 0)])
    else:           # a plump round fish with fins above and below
        h = w * s.u(0.75, 0.95)
        s.ellipse(cx, 0, w, h)
        s.poly([(cx - w, 0), (cx - w - tail, tail * 0.8), (cx - w - tail, -tail * 0.8)], closed=True)
        s.poly([(cx - w * 0.4, h * 0.9), (cx - w * 0.1, h + 0.25), (cx + w * 0.3, h * 0.95)])
        if s.chance(0.6):
            s.poly([(cx - w * 0.3, -h * 0.9), (cx - w * 0.1, -h - 0.18), (cx + w * 0.15, -h * 0.95)])
    s.dot(cx + w * 0.5, h * 0.2, 0.05) if s.chance(0.7) else s.circle(cx + w * 0.5, h * 0.2, 0.07)
    if s.chance(0.4):   # the gill
        s.arc(cx + w * 0.15, 0, 0.1, h * 0.6, 90, 270)
    if s.chance(0.25):  # scales
        for k in range(s.ri(2, 3)):
            s.arc(cx - w * 0.35 + k * 0.2, 0, 0.09, 0.12, 90, 270)
    if s.chance(0.25):  # bubbles in front of the mouth
        for k in range(s.ri(1, 3)):
            s.circle(cx + w + 0.15 + 0.05 * k, 0.2 + 0.25 * k, 0.06 + 0.02 * k)


def ice(s):
    w = s.u(0.4, 0.55)
    c = s.u(0.05, 0.2)
    s.poly([(-w, c), (0, -1), (w, c)])
    k = s.ri(1, 3)
    if k == 1 or s.chance(0.5):
        s.add(np.concatenate([s.ell_pts(0, c, w * 1.05, w * 1.1, 180, -0), [(-w * 1.05, c)]]) if s.chance(0.5)
              else s.ell_pts(0, c + w * 0.4, w, w * 0.95, -30, 210))
    else:
        for i in range(k):
            s.circle((i - (k - 1) / 2) * w * 0.5, c + w * 0.7 + (0.45 * w if i == 1 else 0), w * 0.6)
    if s.chance(0.4):
        s.line((-w * 0.5, c - 0.2), (w * 0.2, c - 0.6)); s.line((w * 0.5, c - 0.2), (-w * 0.2, c - 0.6))
    if s.chance(0.2):
        s.circle(0, c + w * 1.6, 0.1)


def bicycle(s):
    r = s.u(0.35, 0.45)
    d = s.u(0.55, 0.65)
    s.circle(-d, -0.3, r); s.circle(d, -0.3, r)
    pts = [(-d, -0.3), (-0.1, -0.3), (0.35, 0.25), (-0.25, 0.25), (-d, -0.3)]
    s.poly(pts)
    s.line((-0.1, -0.3), (-0.3, 0.45))
    s.line((-0.45, 0.45), (-0.15, 0.45))
    s.line((d, -0.3), (0.3, 0.45)); s.line((0.2, 0.5), (0.45, 0.45))


def facebook(s):
    if s.chance(0.6):
        s.rect(-0.85, -0.85, 0.85, 0.85, s.u(0.1, 0.3))
    k = 0.55 if s.chance(0.6) else 0.85
    s.add(np.concatenate([[(0.05, -0.85 if k == 0.85 else -0.55)], [(0.05, 0.3)], s.ell_pts(0.35, 0.3, 0.3, 0.3, 180, 60)]))
    s.line((-0.2, 0.1), (0.4, 0.1))


def twitter(s):
    s.curve([(-0.9, -0.4), (-0.4, -0.55), (0.2, -0.4), (0.55, 0.0), (0.65, 0.5), (0.9, 0.65), (0.7, 0.65), (0.5, 0.75),
             (0.25, 0.6), (0.2, 0.35), (-0.3, 0.45), (-0.65, 0.75), (-0.6, 0.4), (-0.75, 0.3), (-0.5, 0.0), (-0.6, -0.1), (-0.2, -0.25), (-0.9, -0.4)],
            n=6)


def magnet(s):
    w = s.u(0.65, 0.8)
    t = s.u(0.25, 0.35)
    outer = s.ell_pts(0, 0.1, w, w * 0.9, 180, 360)
    inner = s.ell_pts(0, 0.1, w - t, (w - t) * 0.9, 360, 180)
    s.add(np.concatenate([[(-w, 0.95)], outer, [(w, 0.95), (w - t, 0.95)], inner, [(-w + t, 0.95), (-w, 0.95)]]))
    if s.chance(0.7):
        s.line((-w, 0.6), (-w + t, 0.6)); s.line((w, 0.6), (w - t, 0.6))


def pizza(s):
    if s.chance(0.6):   # a slice
        s.poly([(0, -1), (-0.7, 0.7), (0.7, 0.7)], closed=True)
        s.arc(0, 0.55, 0.8, 0.3, 10, 170) if s.chance(0.6) else s.line((-0.75, 0.85), (0.75, 0.85))
        for _ in range(s.ri(2, 4)):
            s.circle(s.u(-0.3, 0.3), s.u(-0.1, 0.5), 0.09)
    else:               # the whole pizza cut in slices
        s.circle(0, 0, 0.95)
        if s.chance(0.5):
            s.circle(0, 0, 0.8)
        k = s.ri(2, 4)
        a0 = s.u(0, 180)
        for i in range(k):
            a = math.radians(a0 + i * 180 / k)
            s.line((0.9 * math.cos(a), 0.9 * math.sin(a)), (-0.9 * math.cos(a), -0.9 * math.sin(a)))
        for _ in range(s.ri(0, 4)):
            s.circle(s.u(-0.5, 0.5), s.u(-0.5, 0.5), 0.08)


def snowflake(s):
    k = 3 if s.chance(0.8) else 4
    a0 = s.u(0, 60)
    for i in range(k):
        a = math.radians(a0 + i * 180 / k)
        c, sn = math.cos(a), math.sin(a)
        s.line((c, sn), (-c, -sn))
        if s.chance(0.7):
            for e in (1, -1):
                for f in (0.6,):
                    px, py = e * c * f, e * sn * f
                    for g in (1, -1):
                        b = a + g * math.radians(40) + (0 if e > 0 else math.pi)
                        s.line((px, py), (px + 0.3 * math.cos(b), py + 0.3 * math.sin(b)))


def apple(s):
    w = s.u(0.75, 0.9)
    s.curve([(0, 0.55), (-0.35, 0.7), (-w, 0.4), (-w, -0.3), (-0.35, -0.85), (0, -0.7), (0.35, -0.85), (w, -0.3), (w, 0.4), (0.35, 0.7), (0, 0.55)])
    s.curve([(0, 0.55), (0.03, 0.75), (0.12, 0.95)])
    if s.chance(0.6):
        s.curve([(0.05, 0.75), (0.3, 0.95), (0.55, 0.9), (0.3, 0.7), (0.05, 0.75)])


def cookie(s):
    s.curve([(0.9, 0), (0.6, 0.65), (0, 0.9), (-0.65, 0.6), (-0.9, 0), (-0.6, -0.65), (0, -0.9), (0.65, -0.6), (0.9, 0)]) if s.chance(0.5) \
        else s.circle(0, 0, 0.9)
    for _ in range(s.ri(3, 7)):
        a, r = s.u(0, TAU), s.u(0.1, 0.6)
        if s.chance(0.5):
            s.fill_ellipse(r * math.cos(a), r * math.sin(a), 0.08, 0.08)
        else:
            s.circle(r * math.cos(a), r * math.sin(a), 0.07)
    if s.chance(0.2):
        s.arc(0.9, 0.6, 0.3, 0.3, 160, 290)


def dice(s):
    if s.chance(0.6):
        s.rect(-0.8, -0.8, 0.8, 0.8, s.u(0, 0.2))
        n = s.ri(1, 6)
        spots = {1: [(0, 0)], 2: [(-0.4, 0.4), (0.4, -0.4)], 3: [(-0.4, 0.4), (0, 0), (0.4, -0.4)],
                 4: [(-0.4, 0.4), (0.4, 0.4), (-0.4, -0.4), (0.4, -0.4)],
                 5: [(-0.4, 0.4), (0.4, 0.4), (0, 0), (-0.4, -0.4), (0.4, -0.4)],
                 6: [(-0.4, 0.45), (0.4, 0.45), (-0.4, 0), (0.4, 0), (-0.4, -0.45), (0.4, -0.45)]}[n]
        for x, y in spots:
            s.fill_ellipse(x, y, 0.1, 0.1) if s.chance(0.5) else s.circle(x, y, 0.09)
    else:   # cube in perspective
        s.rect(-0.8, -0.9, 0.4, 0.3)
        s.poly([(-0.8, 0.3), (-0.4, 0.8), (0.8, 0.8), (0.4, 0.3)])
        s.poly([(0.8, 0.8), (0.8, -0.4), (0.4, -0.9)])
        for x, y in ((-0.2, -0.3), (-0.5, 0.0), (0.1, -0.6)):
            s.fill_ellipse(x, y, 0.08, 0.08)
        s.fill_ellipse(0.2, 0.55, 0.12, 0.06)


def bed(s):
    s.line((-1, -0.6), (-1, 0.6))
    s.line((-1, -0.1), (1, -0.1))
    s.line((-1, 0.1), (1, 0.1)) if s.chance(0.3) else None
    s.line((1, -0.6), (1, 0.15))
    s.line((-1, -0.4), (1, -0.4)) if s.chance(0.5) else None
    s.rect(-0.9, -0.1, -0.45, 0.2, 0.1)
    if s.chance(0.6):
        s.curve([(-0.4, -0.1), (-0.3, 0.25), (0.6, 0.3), (1.0, 0.15)])


def bread(s):
    w = s.u(0.85, 1.0)
    if s.chance(0.6):   # loaf from the side
        s.add(np.concatenate([s.ell_pts(0, -0.1, w, s.u(0.6, 0.8), 180, 0), [(w, -0.5), (-w, -0.5), (-w, -0.1)]]))
        for x in (-0.4, 0, 0.4):
            s.line((x - 0.1, 0.05), (x + 0.15, 0.35))
    else:               # a slice
        s.curve([(-0.65, -0.8), (-0.65, 0.3), (-0.85, 0.55), (-0.5, 0.9), (0, 0.8), (0.5, 0.9), (0.85, 0.55), (0.65, 0.3), (0.65, -0.8), (-0.65, -0.8)], n=8)
        if s.chance(0.5):
            s.curve([(-0.5, -0.65), (-0.5, 0.25), (-0.65, 0.5), (0, 0.65), (0.65, 0.5), (0.5, 0.25), (0.5, -0.65), (-0.5, -0.65)], n=8)


def cat(s):
    v = s.pick(3)
    r = s.u(0.55, 0.75)
    if v == 2:      # sitting body with a tail, head on top
        hr = s.u(0.28, 0.36)
        hy = 0.55
        ear = s.u(0.18, 0.28)
        s.poly([(-hr * 0.9, hy + hr * 0.4), (-hr * 0.7, hy + hr + ear), (-hr * 0.2, hy + hr * 0.9),
                (hr * 0.2, hy + hr * 0.9), (hr * 0.7, hy + hr + ear), (hr * 0.9, hy + hr * 0.4)])
        s.arc(0, hy, hr, hr * 0.9, 20, -200)
        bw = s.u(0.4, 0.55)
        s.curve([(-hr * 0.6, hy - hr * 0.8), (-bw, -0.2), (-bw * 0.9, -0.85), (0, -0.95), (bw * 0.9, -0.85), (bw, -0.2), (hr * 0.6, hy - hr * 0.8)])
        sg = 1 if s.chance(0.5) else -1
        s.curve([(sg * bw * 0.9, -0.8), (sg * (bw + 0.35), -0.7), (sg * (bw + 0.4), -0.2), (sg * (bw + 0.25), 0.1)])
        for x in (-0.11, 0.11):
            s.dot(x, hy + 0.05, 0.035)
        for sg2 in (-1, 1):
            if s.chance(0.8):
                s.line((sg2 * 0.1, hy - 0.08), (sg2 * 0.45, hy - 0.02))
                s.line((sg2 * 0.1, hy - 0.12), (sg2 * 0.45, hy - 0.16))
        return
    cy = 0.0
    ear = s.u(0.3, 0.5)
    if v == 0:      # head with the ears in one outline
        pts = [(-r * 0.9, cy + r * 0.35), (-r * 0.7, cy + r * 0.8 + ear), (-r * 0.25, cy + r * 0.8)] + \
              [(r * 0.25, cy + r * 0.8), (r * 0.7, cy + r * 0.8 + ear), (r * 0.9, cy + r * 0.35)] + \
              s.ell_pts(0, cy, r, r * 0.85, 20, -200).tolist()[1:-1]
        s.poly(pts, closed=True)
    else:           # a round head, then two pointed ears on top
        s.ellipse(0, cy, r, r * s.u(0.8, 0.95))
        for sg in (-1, 1):
            s.poly([(sg * r * 0.85, cy + r * 0.45), (sg * r * 0.75, cy + r * 0.75 + ear), (sg * r * 0.25, cy + r * 0.8)])
    ey = cy + r * 0.2
    for x in (-r * 0.35, r * 0.35):
        r_ = s.r.random()
        if r_ < 0.4:
            s.dot(x, ey, 0.05)
        elif r_ < 0.75:
            s.circle(x, ey, 0.08)
        else:       # slit eyes
            s.line((x, ey + 0.1), (x, ey - 0.1))
    ny = cy - r * 0.1
    if s.chance(0.7):
        s.poly([(-0.06, ny), (0.06, ny), (0, ny - 0.08)], closed=True)
    else:
        s.dot(0, ny, 0.035)
    for sg in (-1, 1):      # whiskers out past the face
        k = s.ri(2, 3)
        for i in range(k):
            if s.chance(0.9):
                s.line((sg * r * 0.25, ny - 0.05 - 0.03 * i), (sg * (r + s.u(0.1, 0.3)), ny + 0.12 - 0.12 * i))
    if s.chance(0.6):       # the w mouth
        s.poly([(-0.16, ny - 0.1), (-0.08, ny - 0.18), (0, ny - 0.08), (0.08, ny - 0.18), (0.16, ny - 0.1)])


def chair(s):
    s.line((-0.5, 1), (-0.5, -1))
    s.line((-0.5, -0.05), (0.5, -0.05))
    s.line((0.5, -0.05), (0.5, -1))
    if s.chance(0.5):
        s.line((-0.5, 1), (0.3, 1)); s.line((0.3, 1), (0.3, -0.05))
    if s.chance(0.5):
        s.line((-0.55, -0.2), (0.55, -0.2))
    if s.chance(0.4):
        for y in (0.35, 0.65):
            s.line((-0.5, y), (0.0, y))


def door(s):
    w, h = s.u(0.5, 0.65), s.u(0.9, 1.0)
    if s.chance(0.3):
        s.poly([(-w, -h), (-w, h * 0.6)] + s.ell_pts(0, h * 0.6, w, h * 0.4, 180, 0).tolist() + [(w, -h)])
    else:
        s.rect(-w, -h, w, h)
    s.circle(w * 0.6, 0, 0.06) if s.chance(0.5) else s.fill_ellipse(w * 0.6, 0, 0.07, 0.07)
    if s.chance(0.4):
        s.rect(-w + 0.15, h * 0.15, w - 0.15, h * 0.75); s.rect(-w + 0.15, -h * 0.75, w - 0.15, -h * 0.15)
    if s.chance(0.3):
        s.line((-w - 0.3, -h), (w + 0.3, -h))


def first(s):
    w, h = s.u(0.85, 1.0), s.u(0.55, 0.7)
    s.rect(-w, -h, w, h * 0.8, s.u(0, 0.12))
    if s.chance(0.6):
        s.poly([(-0.3, h * 0.8), (-0.3, h * 0.8 + 0.2), (0.3, h * 0.8 + 0.2), (0.3, h * 0.8)])
    a, b = 0.1, 0.32
    cy = -h * 0.1
    s.poly([(-a, cy + b), (a, cy + b), (a, cy + a), (b, cy + a), (b, cy - a), (a, cy - a), (a, cy - b), (-a, cy - b), (-a, cy - a),
            (-b, cy - a), (-b, cy + a), (-a, cy + a)], closed=True) if s.chance(0.6) else \
        (s.line((0, cy - b), (0, cy + b)), s.line((-b, cy), (b, cy)))


def hat(s):
    v = s.pick(3)
    if v == 0:   # top hat
        w = s.u(0.4, 0.55)
        s.poly([(-w, -0.4), (-w, 0.8), (w, 0.8), (w, -0.4)], closed=s.chance(0.3))
        s.ellipse(0, -0.45, 0.95, s.u(0.1, 0.2)) if s.chance(0.5) else s.line((-0.95, -0.45), (0.95, -0.45))
        if s.chance(0.6):
            s.line((-w, -0.15), (w, -0.15))
    elif v == 1:   # cap / bowler: dome and brim
        s.add(np.concatenate([s.ell_pts(0, -0.2, 0.6, s.u(0.6, 0.8), 180, 0), [(-0.6, -0.2)]]))
        s.curve([(-0.95, -0.15), (-0.5, -0.35), (0.5, -0.35), (0.95, -0.15)]) if s.chance(0.5) else s.ellipse(0, -0.25, 0.95, 0.15)
        if s.chance(0.4):
            s.wave((-0.6, -0.05), (0.6, -0.05), 3, 0.03)
    else:   # cowboy / sun hat
        s.curve([(-1, 0), (-0.6, -0.25), (0, -0.2), (0.6, -0.25), (1, 0)])
        s.curve([(-0.5, -0.18), (-0.45, 0.4), (-0.2, 0.5), (0, 0.4), (0.2, 0.5), (0.45, 0.4), (0.5, -0.18)])
        if s.chance(0.5):
            s.line((-0.48, 0.0), (0.48, 0.0))


def robot(s):
    s.rect(-0.45, 0.15, 0.45, 0.75)
    for x in (-0.2, 0.2):
        s.rect(x - 0.07, 0.45, x + 0.07, 0.59) if s.chance(0.5) else s.circle(x, 0.52, 0.08)
    s.line((-0.18, 0.28), (0.18, 0.28))
    s.line((0, 0.75), (0, 0.92)); s.circle(0, 0.97, 0.05)
    s.rect(-0.55, -0.65, 0.55, 0.12)
    if s.chance(0.8):
        s.line((-0.55, -0.1), (-0.9, -0.35)); s.line((0.55, -0.1), (0.9, -0.35))
        s.line((-0.3, -0.65), (-0.3, -1)); s.line((0.3, -0.65), (0.3, -1))
    if s.chance(0.4):
        s.rect(-0.25, -0.4, 0.25, -0.1)


def shirt(s):
    w = s.u(0.45, 0.55)
    s.poly([(-w, -1), (-w, 0.25), (-0.75, 0.05), (-1, 0.45), (-0.45, 0.85), (-0.18, 0.85), (0, 0.65), (0.18, 0.85), (0.45, 0.85),
            (1, 0.45), (0.75, 0.05), (w, 0.25), (w, -1)], closed=True, pieces=True)
    if s.chance(0.4):
        for y in (0.3, 0.0, -0.3):
            s.dot(0, y, 0.04)


def basketball(s):
    r = s.u(0.85, 1.0)
    s.circle(0, 0, r)
    rot = s.u(-20, 20)
    c, sn = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    s.line((-r * c, -r * sn), (r * c, r * sn)); s.line((r * sn, -r * c), (-r * sn, r * c))
    if s.chance(0.8):
        s.arc(-r * 1.1, 0, r * 0.6, r * 0.8, -60, 60, rot); s.arc(r * 1.1, 0, r * 0.6, r * 0.8, 120, 240, rot)


def bone(s):
    i0 = len(s.strokes)
    L = s.u(0.5, 0.7)
    w = s.u(0.1, 0.17)
    rr = s.u(0.16, 0.24)
    off = w + rr * s.u(0.55, 0.9)
    v = s.pick(4)
    # the knobs, each round its outside (clockwise, y up)
    cr, cl = L + rr * 0.6, -L - rr * 0.6
    right = np.concatenate([s.ell_pts(cr, off, rr, rr, 200, -20, n=10), s.ell_pts(cr, -off, rr, rr, 20, -200, n=10)])
    left = np.concatenate([s.ell_pts(cl, -off, rr, rr, 20, -200, n=10), s.ell_pts(cl, off, rr, rr, 200, -20, n=10)])
    if v == 0:      # the outline in one go
        s.add(np.concatenate([[(-L, w)], [(L, w)], right, [(L, -w), (-L, -w)], left, [(-L, w)]]))
    elif v == 1:    # four overlapping knobs as circles, then the bar's two sides
        k_off = rr * s.u(0.6, 0.8)
        w = min(w, k_off * 0.8)
        for sx in (-1, 1):
            for sy in (-1, 1):
                s.circle(sx * (L + rr * 0.3), sy * k_off, rr)
        s.line((-L, w), (L, w)); s.line((-L, -w), (L, -w))
    elif v == 3:    # the cartoon bone: one smooth outline, a thin waist, two round lobes at each end
        e = L + rr * 0.9
        s.curve([(0, w), (L * 0.6, w), (e - rr * 0.3, off + rr * 0.9), (e + rr * 0.7, off + rr * 0.2),
                 (e + rr * 0.2, 0), (e + rr * 0.7, -off - rr * 0.2), (e - rr * 0.3, -off - rr * 0.9), (L * 0.6, -w),
                 (-L * 0.6, -w), (-e + rr * 0.3, -off - rr * 0.9), (-e - rr * 0.7, -off - rr * 0.2), (-e - rr * 0.2, 0),
                 (-e - rr * 0.7, off + rr * 0.2), (-e + rr * 0.3, off + rr * 0.9), (-L * 0.6, w), (0, w)], n=8)
    else:           # each end a double bump of its own, then the bar's two sides
        s.add(np.concatenate([[(L, w)], right, [(L, -w)]]))
        s.add(np.concatenate([[(-L, -w)], left, [(-L, w)]]))
        s.line((-L, w), (L, w)); s.line((-L, -w), (L, -w))
    s.turn(i0, s.n(0, 25) if s.chance(0.55) else s.u(0, 360))


def egg(s):
    w = s.u(0.55, 0.75)
    top = s.u(0.85, 1.0)
    pt = s.u(0.78, 0.98)    # how narrow the top is
    pts = [(0, -0.9), (w, -0.55), (w * pt, 0.35), (0, top), (-w * pt, 0.35), (-w, -0.55), (0, -0.9)]
    k = s.pick(len(pts) - 1)
    pts = pts[k:-1] + pts[:k + 1]
    s.curve(pts)
    r = s.r.random()
    if r < 0.2:     # a crack
        s.zigzag((-w * 0.95, s.n(0, 0.1)), (w * 0.95, s.n(0, 0.1)), s.ri(3, 5), 0.08)
    elif r < 0.3:   # spots
        for _ in range(s.ri(2, 4)):
            s.circle(s.u(-w * 0.5, w * 0.5), s.u(-0.5, 0.4), s.u(0.05, 0.1))
    elif r < 0.4:   # a shine
        s.arc(0, -0.1, w * 0.7, 0.7, 120, 160)
    s.turn(0, s.n(0, 15))


def soccer(s):
    r = s.u(0.85, 1.0)
    s.circle(0, 0, r)
    a0 = s.u(0, 72)
    pr = r * s.u(0.25, 0.35)
    pent = [(pr * math.cos(math.radians(a0 + i * 72)), pr * math.sin(math.radians(a0 + i * 72))) for i in range(5)]
    v = s.pick(3)
    if v == 0:      # the middle pentagon with lines out to the edge
        if s.chance(0.6):
            s.add(pent + pent[:1])
            s.fill_ellipse(0, 0, pr * 0.6, pr * 0.6) if s.chance(0.4) else None
        else:
            s.scribble(lambda x, y: x * x + y * y < pr * pr, (-pr, -pr, pr, pr), k=4)
            s.add(pent + pent[:1])
        for (x, y) in pent:
            s.line((x, y), (x * r / pr * 0.97, y * r / pr * 0.97))
        return
    # the middle pentagon, filled or not, and pentagon patches cut off by the edge,
    # the seams of the white hexagons between them
    fill = s.chance(0.6)
    s.add(pent + pent[:1])
    if fill:
        s.scribble(lambda x, y: x * x + y * y < (pr * 0.8) ** 2, (-pr, -pr, pr, pr), k=4)
    k_rim = 5 if v == 1 else s.ri(3, 5)
    for i in range(k_rim):
        a = math.radians(a0 + 36 + i * 72)
        d = r * s.u(0.82, 0.92)
        cx, cy = d * math.cos(a), d * math.sin(a)
        q = r * s.u(0.2, 0.26)
        pts = []
        for j in range(5):
            b = a + math.radians(180 + j * 72)
            x, y = cx + q * math.cos(b), cy + q * math.sin(b)
            m = math.hypot(x, y)
            pts.append((x, y) if m < r else (x * r / m, y * r / m))
        s.add(pts + pts[:1]) if s.chance(0.7) else s.add(pts[:4])
        if fill and s.chance(0.45):
            s.scribble(lambda x, y, cx=cx, cy=cy, q=q: (x - cx) ** 2 + (y - cy) ** 2 < (q * 0.75) ** 2 and x * x + y * y < r * r * 0.9,
                       (cx - q, cy - q, cx + q, cy + q), k=3)
    if v == 2:      # seams from the middle pentagon's corners
        for (x, y) in pent:
            if s.chance(0.7):
                s.line((x, y), (x * 2.1, y * 2.1))


def tooth(s):
    s.curve([(-0.7, 0.5), (-0.45, 0.85), (0, 0.7), (0.45, 0.85), (0.7, 0.5), (0.55, -0.1), (0.45, -0.85), (0.25, -0.85), (0.1, -0.3),
             (-0.1, -0.3), (-0.25, -0.85), (-0.45, -0.85), (-0.55, -0.1), (-0.7, 0.5)], n=10)


def train(s):
    v = s.pick(3)
    if v == 0:      # the engine with its cab
        s.rect(-1, -0.4, 0.15, 0.15)
        s.rect(0.15, -0.4, 0.95, 0.65)
        if s.chance(0.7):
            s.rect(0.3, 0.25, 0.8, 0.55)
        s.poly([(-0.7, 0.15), (-0.7, 0.55), (-0.45, 0.55), (-0.45, 0.15)])
        for x in (-0.75, -0.25, 0.55):
            s.circle(x, -0.5, s.u(0.14, 0.2))
        if s.chance(0.5):
            s.circle(-0.55, 0.8, 0.12); s.circle(-0.3, 0.95, 0.15)
        if s.chance(0.3):
            s.line((-1, -0.75), (1, -0.75))
    elif v == 1:    # a steam engine: boiler, cab, a funnel with smoke, the cow-catcher
        b = -0.35
        s.rect(-0.75, b, 0.35, b + s.u(0.4, 0.5))
        s.rect(0.35, b, 0.95, b + s.u(0.8, 1.0))
        s.poly([(-0.55, b + 0.45), (-0.62, b + 0.85), (-0.3, b + 0.85), (-0.37, b + 0.45)])
        s.poly([(-0.75, b), (-1.0, b), (-0.75, b + 0.3)])
        for x in (-0.5, -0.05, 0.6):
            s.circle(x, b - 0.12, s.u(0.13, 0.2))
        if s.chance(0.6):
            s.curve([(-0.45, b + 0.95), (-0.2, b + 1.15), (0.1, b + 1.05), (0.4, b + 1.25)])
        if s.chance(0.35):
            s.line((-1, b - 0.35), (1, b - 0.35))
    else:           # an engine and a carriage, coupled, each on two wheels
        b = -0.3
        g = s.u(0.08, 0.14)
        s.rect(-1, b, -0.05 - g / 2, b + s.u(0.5, 0.7))
        s.rect(0.05 + g / 2, b, 1, b + s.u(0.5, 0.65))
        s.line((-0.05 - g / 2, b + 0.12), (0.05 + g / 2, b + 0.12))
        s.poly([(-0.8, b + 0.6), (-0.85, b + 0.95), (-0.55, b + 0.95), (-0.6, b + 0.6)])
        for x in (-0.8, -0.3, 0.3, 0.8):
            s.circle(x, b - 0.1, s.u(0.1, 0.15))
        for x in (0.25, 0.6):
            if s.chance(0.7):
                s.rect(x, b + 0.25, x + 0.22, b + 0.45)


def wine(s):
    w = s.u(0.4, 0.55)
    top = 0.95
    s.add(np.concatenate([[(-w, top)], s.ell_pts(0, top - 0.15, w, 0.65, 180, 360), [(w, top)]]))
    if s.chance(0.4):
        s.line((-w, top), (w, top))
    s.line((0, top - 0.8), (0, -0.8))
    s.line((-0.35, -0.85), (0.35, -0.85)) if s.chance(0.6) else s.ellipse(0, -0.85, 0.35, 0.07)
    if s.chance(0.5):
        s.line((-w * 0.85, top - 0.3), (w * 0.85, top - 0.3))


def backpack(s):
    w = s.u(0.6, 0.75)
    s.poly([(-w, -0.95), (-w, 0.4)] + s.ell_pts(0, 0.4, w, 0.45, 180, 0).tolist() + [(w, -0.95)], closed=True)
    s.rect(-w * 0.7, -0.85, w * 0.7, -0.2, 0.08)
    if s.chance(0.6):
        s.line((-w * 0.7, -0.45), (w * 0.7, -0.45))
    s.arc(0, 0.85, 0.2, 0.15, 0, 180)
    s.chance(0.5)   # a draw left from a removed detail: keeps the seeds of the trained data set


def cheese(s):
    s.poly([(-0.95, -0.5), (-0.95, 0.05), (0.95, 0.55), (0.95, -0.5)], closed=True)
    s.line((-0.95, 0.05), (0.95, 0.05)) if s.chance(0.6) else None
    for _ in range(s.ri(2, 4)):
        s.circle(s.u(-0.5, 0.6), s.u(-0.35, -0.1), s.u(0.08, 0.13))
    if s.chance(0.4):
        s.ellipse(0.4, 0.25, 0.1, 0.05)


def ghost(s):
    w = s.u(0.55, 0.7)
    k = s.ri(3, 4)
    xs = np.linspace(w, -w, k + 1)
    bottom = []
    for i in range(k):
        bottom += s.ell_pts((xs[i] + xs[i + 1]) / 2, -0.8, abs(xs[i] - xs[i + 1]) / 2, 0.15, 0, -180, n=8).tolist()
    if s.chance(0.5):
        bottom = [(x, -0.8 + (0.15 if j % 2 else 0)) for j, x in enumerate(np.linspace(w, -w, 2 * k + 1))]
    pts = [(-w, -0.8), (-w, 0.3)] + s.ell_pts(0, 0.3, w, 0.65, 180, 0).tolist() + [(w, -0.8)] + bottom
    s.add(pts)
    for x in (-0.2, 0.2):
        s.fill_ellipse(x, 0.35, 0.08, 0.12) if s.chance(0.5) else s.ellipse(x, 0.35, 0.08, 0.12)
    if s.chance(0.5):
        s.ellipse(0, 0.0, 0.12, 0.15)


def hammer(s):
    s.rect(-0.08, -1, 0.08, 0.45) if s.chance(0.5) else (s.line((-0.06, -1), (-0.06, 0.45)), s.line((0.06, -1), (0.06, 0.45)))
    s.poly([(-0.7, 0.45), (-0.7, 0.85), (0.45, 0.85), (0.45, 0.45)], closed=True)
    if s.chance(0.5):
        s.poly([(0.45, 0.8), (0.85, 0.95), (0.7, 0.65), (0.45, 0.5)])


def mountain(s):
    if s.chance(0.6):
        p1, p2 = s.u(0.4, 0.9), s.u(0.2, 0.6)
        s.poly([(-1, -0.6), (-0.35, p1), (0.1, 0.0), (0.5, p2), (1, -0.6)])
        if s.chance(0.5):
            s.line((-1, -0.6), (1, -0.6))
        if s.chance(0.6):
            s.poly([(-0.35 - 0.2, p1 - 0.3), (-0.4, p1 - 0.2), (-0.3, p1 - 0.3), (-0.15, p1 - 0.3)])
    else:
        s.poly([(-1, -0.7), (0, 0.8), (1, -0.7)], closed=s.chance(0.5))
        s.poly([(-0.3, 0.35), (-0.1, 0.2), (0.1, 0.35), (0.3, 0.35)])


def rainbow(s):
    k = s.ri(3, 5)
    for i in range(k):
        r = 1 - i * 0.13
        s.arc(0, -0.5, r, r * s.u(0.9, 1.05), 0, 180)
    if s.chance(0.4):
        s.ellipse(-0.8, -0.55, 0.3, 0.15); s.ellipse(0.8, -0.55, 0.3, 0.15)


def tent(s):
    w = s.u(0.85, 1.0)
    h = s.u(0.7, 0.9)
    s.poly([(-w, -0.7), (0, h), (w, -0.7)], closed=s.chance(0.5))
    if s.chance(0.5):
        s.line((-w - 0.1, -0.7), (w + 0.1, -0.7))
    d = s.u(0.25, 0.4)
    s.poly([(-d, -0.7), (0, h * 0.3 - 0.2), (d, -0.7)])
    if s.chance(0.4):
        s.line((0, h), (0.1, h + 0.2)); s.line((0, h), (-0.1, h + 0.2))


def carrot(s):
    w = s.u(0.25, 0.35)
    s.poly([(-w, 0.45), (0, -1), (w, 0.45)], closed=True)
    for a in (-30, 0, 30):
        c = math.radians(a + 90)
        s.line((0, 0.45), (0.5 * math.cos(c), 0.45 + 0.5 * math.sin(c)))
    for k in range(s.ri(0, 3)):
        y = 0.1 - k * 0.3
        s.line((-w * (1 - (0.45 - y) / 1.45) * 0.9, y), (-0.02, y - 0.05))


def dog_face(s):
    r = s.u(0.55, 0.65)
    s.ellipse(0, 0.1, r, r * 1.05)
    for sg in (-1, 1):
        s.curve([(sg * r * 0.6, 0.1 + r * 0.8), (sg * (r + 0.25), 0.1 + r * 0.6), (sg * (r + 0.3), -0.25), (sg * (r + 0.05), -0.3), (sg * r * 0.9, 0.25)])
    for x in (-0.22, 0.22):
        s.dot(x, 0.25, 0.06)
    s.fill_ellipse(0, -0.05, 0.12, 0.08)
    s.line((0, -0.13), (0, -0.25))
    s.arc(-0.1, -0.25, 0.1, 0.08, 180, 360); s.arc(0.1, -0.25, 0.1, 0.08, 180, 360)
    if s.chance(0.3):
        s.ellipse(0.05, -0.45, 0.08, 0.12)


def dog_side(s):
    """A dog from the side on four legs, its head at the front end: a long snout,
    a floppy or pricked ear, a tail up or wagging behind."""
    i0 = len(s.strokes)
    bw, bh = s.u(0.5, 0.7), s.u(0.2, 0.3)     # half the body
    by = s.u(-0.1, 0.05)
    leg = s.u(0.35, 0.55)
    hx, hy = bw + s.u(0.05, 0.2), by + bh + s.u(0.2, 0.35)    # the head's centre
    hr = s.u(0.2, 0.27)
    sn = s.u(0.22, 0.35)     # how far the snout reaches out
    v = s.pick(3)
    if v == 0:      # the body as an oval, the head a circle with the snout on it
        s.ellipse(0, by, bw, bh, s.n(0, 4))
        s.ellipse(hx, hy, hr, hr * s.u(0.85, 1.0))
        s.poly([(hx + hr * 0.6, hy + hr * 0.35), (hx + hr + sn, hy + hr * 0.1), (hx + hr + sn, hy - hr * 0.45),
                (hx + hr * 0.5, hy - hr * 0.7)])
    elif v == 1:    # the back, the neck, the head and the snout in one outline, the belly a second line
        s.add(np.array([(-bw, by + bh * 0.2), (-bw * 0.6, by + bh), (bw * 0.7, by + bh), (hx - hr * 0.8, hy),
                        (hx - hr * 0.3, hy + hr), (hx + hr * 0.5, hy + hr * 0.8), (hx + hr + sn, hy + hr * 0.1),
                        (hx + hr + sn, hy - hr * 0.4), (hx + hr * 0.3, hy - hr * 0.6), (bw, by - bh * 0.1),
                        (bw * 0.8, by - bh)]))
        s.curve([(bw * 0.8, by - bh), (0, by - bh * 1.1), (-bw * 0.8, by - bh), (-bw, by + bh * 0.2)])
    else:           # a rounded box of a body, the head a box with a box of a snout
        s.rect(-bw, by - bh, bw, by + bh, bh * s.u(0.3, 0.8))
        s.rect(hx - hr, hy - hr, hx + hr, hy + hr, hr * s.u(0.2, 0.6))
        s.rect(hx + hr, hy - hr * 0.7, hx + hr + sn * 0.8, hy + hr * 0.1)
    if s.chance(0.75):      # the nose at the tip of the snout
        s.dot(hx + hr + sn * (0.8 if v == 2 else 1.0), hy + hr * 0.05, 0.04)
    if s.chance(0.8):       # the eye
        s.dot(hx + hr * 0.2, hy + hr * 0.35, 0.035)
    if s.chance(0.7):       # a floppy ear hanging down, or a pricked one
        s.curve([(hx - hr * 0.1, hy + hr * 0.9), (hx - hr * 0.75, hy + hr * 0.4), (hx - hr * 0.8, hy - hr * 0.5),
                 (hx - hr * 0.35, hy - hr * 0.3), (hx - hr * 0.1, hy + hr * 0.8)])
    else:
        s.poly([(hx - hr * 0.5, hy + hr * 0.8), (hx - hr * 0.6, hy + hr * 1.8), (hx, hy + hr * 0.95)])
    # four legs, as lines or thin loops
    xs = [-bw * 0.75, -bw * 0.45, bw * 0.45, bw * 0.75] if s.chance(0.6) else [-bw * 0.7, -bw * 0.5, bw * 0.5, bw * 0.7]
    thin = s.chance(0.5)
    for x in xs:
        x = s.n(x, 0.03)
        top = by - bh * 0.7
        if thin:
            s.line((x, top), (x + s.n(0, 0.05), top - leg))
        else:
            s.poly([(x - 0.05, top), (x - 0.05, top - leg), (x + 0.08, top - leg), (x + 0.05, top)])
    ty = by + bh * 0.5
    t = s.pick(3)
    if t == 0:      # the tail curled up
        s.curve([(-bw, ty), (-bw - 0.2, ty + 0.15), (-bw - 0.22, ty + 0.4), (-bw - 0.1, ty + 0.45)])
    elif t == 1:    # straight up and out
        s.line((-bw, ty), (-bw - s.u(0.15, 0.3), ty + s.u(0.25, 0.45)))
    else:           # wagging: a tail with motion lines beside it
        s.line((-bw, ty), (-bw - 0.25, ty + 0.35))
        for k in range(2):
            s.arc(-bw, ty, 0.45 + 0.1 * k, 0.45 + 0.1 * k, 115, 140)
    if s.chance(0.3):       # a collar
        s.line((hx - hr * 0.9, hy - hr * 0.7), (hx - hr * 0.2, hy - hr * 1.1))
    if s.chance(0.2):       # the tongue out
        s.ellipse(hx + hr + sn * 0.6, hy - hr * 0.65, 0.05, 0.08)
    # centred, facing either way
    cx = (hx + hr + sn - bw - 0.25) / 2
    s.strokes[i0:] = [p - np.array([cx, 0.0]) for p in s.strokes[i0:]]
    if s.chance(0.5):
        s.strokes[i0:] = [p * np.array([-1.0, 1.0]) for p in s.strokes[i0:]]
    s.turn(i0, s.n(0, 6))


def dog(s):
    # most people draw the whole dog from the side; some only its face
    dog_side(s) if s.chance(0.7) else dog_face(s)


def balloon(s):
    rx = s.u(0.4, 0.55)
    ry = rx * s.u(1.1, 1.35)
    cy = 1.0 - ry
    bot = cy - ry
    if s.chance(0.5):   # egg-like: narrower at the knot
        s.curve([(0, bot), (-rx * 0.7, cy - ry * 0.55), (-rx, cy + ry * 0.1), (-rx * 0.65, cy + ry * 0.8), (0, cy + ry),
                 (rx * 0.65, cy + ry * 0.8), (rx, cy + ry * 0.1), (rx * 0.7, cy - ry * 0.55), (0, bot)])
    else:
        s.ellipse(0, cy, rx, ry, s.n(0, 5))
    kn = s.u(0.06, 0.12)
    if s.chance(0.95):  # the knot
        s.poly([(0, bot), (-kn, bot - kn * 1.2), (kn, bot - kn * 1.2)], closed=True)
        bot -= kn * 1.2
    end = -1.0
    v = s.pick(10)
    if v == 0:          # a straight string, seldom
        s.line((0, bot), (s.n(0, 0.1), end))
    elif v < 4:         # a loop in the string
        y = (bot + end) / 2
        s.curve([(0, bot), (0.05, y + 0.15), (0.18, y), (0.05, y - 0.12), (-0.08, y), (0.03, y + 0.05), (0.05, y - 0.2), (-0.05, end)])
    else:               # a wavy string
        s.wave((0, bot), (s.n(0, 0.12), end), s.ri(2, 4), s.u(0.05, 0.12))
    if s.chance(0.35):  # a shine
        s.arc(0, cy, rx * 0.65, ry * 0.65, 110, 160)


def banana(s):
    i0 = len(s.strokes)
    R = s.u(0.95, 1.15)
    span = s.u(65, 95)          # half the angle the banana covers
    th = s.u(0.22, 0.38)        # thickness in the middle
    cy = R - 0.35
    t = np.radians(np.linspace(-90 - span, -90 + span, 30))
    prof = np.sin(np.linspace(0, math.pi, 30)) ** 0.7
    outer = np.stack([R * np.cos(t), cy + R * np.sin(t)], 1)
    r_in = R - th * prof - 0.02
    inner = np.stack([r_in * np.cos(t), cy + r_in * np.sin(t)], 1)[::-1]
    if s.chance(0.6):
        s.add(np.concatenate([outer, inner, outer[:1]]))
    else:
        s.add(outer)
        s.add(inner)
    a = t[-1]
    end = outer[-1]
    d = np.array([-math.sin(a), math.cos(a)])
    if s.chance(0.8):       # the stem
        stem = s.u(0.12, 0.22)
        q = end + d * stem
        if s.chance(0.5):
            s.line(tuple(end - d * 0.02), tuple(q))
        else:
            n_ = np.array([math.cos(a), math.sin(a)]) * 0.05
            s.poly([tuple(end + n_), tuple(q + n_), tuple(q - n_), tuple(end - n_)])
    if s.chance(0.4):       # the ridge along the middle
        r_m = R - th * 0.45
        tm = t[4:-4]
        s.add(np.stack([r_m * np.cos(tm), cy + r_m * np.sin(tm)], 1))
    if s.chance(0.3):       # the dark tip
        s.dot(*outer[0], 0.04)
    ang = s.n(0, 30) if s.chance(0.7) else s.u(0, 360)
    s.turn(i0, ang)


def bird(s):
    if s.chance(0.4):   # the flying 'm'
        w = s.u(0.8, 1.0)
        s.curve([(-w, 0.2), (-w * 0.5, 0.45), (0, 0)]) ; s.curve([(0, 0), (w * 0.5, 0.45), (w, 0.2)])
        return
    s.ellipse(0, -0.1, 0.7, 0.45)
    s.circle(0.6, 0.4, 0.25)
    s.poly([(0.83, 0.45), (1.05, 0.35), (0.82, 0.3)])
    s.dot(0.63, 0.45, 0.04)
    s.curve([(-0.3, 0.0), (0.0, 0.25), (0.25, -0.05), (-0.1, -0.15), (-0.3, 0.0)]) if s.chance(0.6) else None
    s.poly([(-0.65, 0.0), (-1.0, 0.2), (-0.95, -0.15), (-0.68, -0.15)])
    s.line((-0.1, -0.55), (-0.15, -0.85)); s.line((0.15, -0.55), (0.1, -0.85))


def bottle(s):
    w = s.u(0.35, 0.45)
    nw = s.u(0.1, 0.15)
    s.poly([(-nw, 1), (-nw, 0.55), (-w, 0.2), (-w, -1), (w, -1), (w, 0.2), (nw, 0.55), (nw, 1)], closed=s.chance(0.6))
    if s.chance(0.6):
        s.rect(-w, -0.6, w, -0.1)
    if s.chance(0.3):
        s.line((-nw - 0.03, 0.85), (nw + 0.03, 0.85))


def broom(s):
    s.line((0.5, 1), (-0.05, -0.2)) if s.chance(0.5) else (s.line((0.45, 1), (-0.1, -0.2)), s.line((0.55, 1), (0.0, -0.25)))
    s.poly([(-0.2, -0.15), (0.1, -0.3), (0.0, -1), (-0.85, -0.6)], closed=True)
    for k in range(s.ri(2, 4)):
        t = (k + 1) / (5)
        s.line((-0.2 + 0.3 * t, -0.15 - 0.15 * t), (-0.85 + 0.85 * t, -0.6 - 0.4 * t))
    if s.chance(0.4):
        s.line((-0.2, -0.25), (0.1, -0.4))


def cherry(s):
    r = s.u(0.25, 0.32)
    a, b = (-0.35, -0.5), (0.35, -0.6)
    s.circle(*a, r); s.circle(*b, r)
    top = (s.n(0.15, 0.1), 0.8)
    s.curve([(a[0], a[1] + r), (-0.15, 0.2), top]); s.curve([(b[0], b[1] + r), (0.3, 0.1), top])
    if s.chance(0.6):
        s.curve([top, (0.4, 0.95), (0.7, 0.85), (0.4, 0.7), top])


def mushroom(s):
    w = s.u(0.85, 1.0)
    s.add(np.concatenate([s.ell_pts(0, 0, w, s.u(0.6, 0.85), 180, 0), [(-w, 0)]]) if s.chance(0.5) else
          np.concatenate([s.ell_pts(0, 0, w, 0.75, 190, -10), [(w * 0.6, -0.1), (-w * 0.6, -0.1), (-w, -0.12)]]))
    sw = s.u(0.22, 0.32)
    s.poly([(-sw, 0), (-sw * 1.1, -0.9), (sw * 1.1, -0.9), (sw, 0)])
    for _ in range(s.ri(0, 4)):
        s.circle(s.u(-0.5, 0.5), s.u(0.2, 0.5), 0.09)


def sailboat(s):
    s.poly([(-0.9, -0.4), (-0.6, -0.8), (0.6, -0.8), (0.9, -0.4)], closed=True)
    s.line((0, -0.4), (0, 1))
    s.poly([(0, 0.95), (0.65, -0.25), (0, -0.25)]) if s.chance(0.7) else s.poly([(0, 0.95), (0.6, -0.25), (0, -0.25)], closed=True)
    if s.chance(0.6):
        s.poly([(0, 0.8), (-0.55, -0.25), (0, -0.25)])
    if s.chance(0.3):
        s.wave((-1, -0.95), (1, -0.95), 4, 0.05)


def cactus(s):
    w = s.u(0.16, 0.22)
    s.poly([(-w, -0.9), (-w, 0.8)] + s.ell_pts(0, 0.8, w, w, 180, 0, n=6).tolist() + [(w, -0.9)])
    ly, ry = s.u(-0.2, 0.1), s.u(-0.1, 0.25)
    s.poly([(-w, ly), (-0.55, ly), (-0.55, ly + 0.5)] + s.ell_pts(-0.55 + 0.1, ly + 0.5, 0.1, 0.1, 180, 0, n=5).tolist()
           + [(-0.35, ly + 0.5), (-0.35, ly + 0.2), (-w, ly + 0.2)])
    s.poly([(w, ry), (0.55, ry), (0.55, ry + 0.45)] + s.ell_pts(0.55 - 0.1, ry + 0.45, 0.1, 0.1, 0, 180, n=5).tolist()
           + [(0.35, ry + 0.45), (0.35, ry + 0.2), (w, ry + 0.2)])
    if s.chance(0.5):
        s.rect(-0.45, -1, 0.45, -0.7) if s.chance(0.5) else s.line((-0.8, -0.9), (0.8, -0.9))


def castle(s):
    w = s.u(0.8, 0.95)
    top = s.u(0.25, 0.45)
    k = s.ri(3, 5)
    pts = [(-w, -0.9), (-w, top)]
    xs = np.linspace(-w, w, 2 * k)
    for i in range(len(xs) - 1):
        y = top + (0.22 if i % 2 == 0 else 0)
        pts += [(xs[i], y), (xs[i + 1], y)]
    pts += [(w, top), (w, -0.9)]
    s.poly(pts, closed=True, pieces=True)
    s.poly([(-0.2, -0.9), (-0.2, -0.45)] + s.ell_pts(0, -0.45, 0.2, 0.2, 180, 0, n=6).tolist() + [(0.2, -0.9)])
    if s.chance(0.5):
        s.line((0, top + 0.22), (0, top + 0.6)); s.poly([(0, top + 0.6), (0.3, top + 0.5), (0, top + 0.4)])
    if s.chance(0.4):
        s.rect(-w + 0.2, 0, -w + 0.35, 0.2); s.rect(w - 0.35, 0, w - 0.2, 0.2)


def donut(s):
    v = s.pick(3)
    r = s.u(0.85, 1.0)
    ry = r * (s.u(0.55, 0.7) if v == 2 else 1.0)
    if v == 2:      # seen from the side a little
        s.ellipse(0, 0, r, ry)
        s.ellipse(0, ry * 0.1, r * 0.32, ry * 0.22)
    else:
        s.circle(0, 0, r)
        s.circle(0, 0, r * s.u(0.3, 0.4))
    if v >= 1 or s.chance(0.3):     # the edge of the icing, wavy
        k = s.ri(6, 10)
        t = np.linspace(0, TAU, 80)
        rr = 0.78 + 0.06 * np.sin(k * t + s.u(0, TAU))
        s.add(np.stack([r * rr * np.cos(t), ry * rr * np.sin(t)], 1))
    if s.chance(0.6):   # sprinkles
        for _ in range(s.ri(4, 8)):
            a, d = s.u(0, TAU), s.u(0.5, 0.7)
            x, y = r * d * math.cos(a), ry * d * math.sin(a)
            b = s.u(0, TAU)
            s.line((x, y), (x + 0.1 * math.cos(b), y + 0.1 * math.sin(b)))


def teapot(s):
    s.ellipse(0, -0.2, 0.65, 0.5)
    s.arc(0, 0.28, 0.2, 0.14, 0, 180)
    if s.chance(0.5):
        s.circle(0, 0.48, 0.06)
    s.curve([(0.55, -0.25), (0.85, -0.1), (0.95, 0.2), (1.05, 0.3)])
    if s.chance(0.6):
        s.curve([(0.6, -0.45), (0.8, -0.3), (0.9, -0.05)])
    s.arc(-0.65, -0.2, 0.3, 0.3, 90, 270)
    if s.chance(0.5):
        s.line((-0.5, -0.72), (0.5, -0.72))


def bee(s):
    w, h = s.u(0.6, 0.75), s.u(0.4, 0.5)
    s.ellipse(0, -0.15, w, h)
    for x in (-0.2, 0.15):
        s.line((x, -0.15 - h * 0.95), (x, -0.15 + h * 0.95))
    s.ellipse(-0.25, 0.55, 0.3, 0.35, 20); s.ellipse(0.25, 0.55, 0.3, 0.35, -20)
    s.line((w, -0.15), (w + 0.2, -0.2))
    if s.chance(0.5):
        s.circle(-w - 0.15, -0.05, 0.2)
        s.line((-w - 0.2, 0.15), (-w - 0.35, 0.45)); s.line((-w - 0.05, 0.15), (-w, 0.45))


def butterfly(s):
    for sg in (-1, 1):
        if s.chance(0.5):
            s.ellipse(sg * 0.5, 0.35, 0.45, 0.45); s.ellipse(sg * 0.4, -0.45, 0.35, 0.3)
        else:
            s.curve([(0, 0.1), (sg * 0.4, 0.9), (sg * 0.95, 0.7), (sg * 0.6, 0.05), (sg * 0.85, -0.6), (sg * 0.3, -0.8), (0, -0.1)])
    s.ellipse(0, 0, 0.08, 0.6)
    s.curve([(0, 0.6), (-0.15, 0.9), (-0.3, 1.0)]); s.curve([(0, 0.6), (0.15, 0.9), (0.3, 1.0)])


def grapes(s):
    r = s.u(0.15, 0.2)
    rows = [3, 2, 1] if s.chance(0.5) else [4, 3, 2, 1]
    y = 0.45
    for n in rows:
        for i in range(n):
            s.circle((i - (n - 1) / 2) * 2 * r * 0.95, y, r)
        y -= 2 * r * 0.85
    s.curve([(0, 0.45 + r), (0.05, 0.75), (0.15, 0.95)])
    if s.chance(0.6):
        s.curve([(0.05, 0.75), (0.35, 0.95), (0.6, 0.85), (0.35, 0.65), (0.05, 0.75)])


def guitar(s):
    s.curve([(0, 0.2), (-0.35, 0.15), (-0.3, -0.2), (-0.5, -0.5), (-0.35, -0.9), (0, -1.0), (0.35, -0.9), (0.5, -0.5), (0.3, -0.2), (0.35, 0.15), (0, 0.2)])
    s.circle(0, -0.35, 0.12)
    s.line((-0.07, 0.2), (-0.07, 0.8)); s.line((0.07, 0.2), (0.07, 0.8))
    s.rect(-0.12, 0.8, 0.12, 1.0)
    if s.chance(0.5):
        s.line((-0.2, -0.7), (0.2, -0.7))


def lemon(s):
    i0 = len(s.strokes)
    w, h = s.u(0.75, 0.95), s.u(0.45, 0.65)
    tip = s.u(0.08, 0.2)
    v = s.pick(3)
    if v == 0:
        s.curve([(-w - 0.1, 0), (-w * 0.6, h), (w * 0.6, h), (w + 0.1, 0), (w * 0.6, -h), (-w * 0.6, -h), (-w - 0.1, 0)])
    elif v == 1:    # an oval with a little nub at each end
        up = s.ell_pts(0, 0, w, h, 168, 12, n=20)
        lo = s.ell_pts(0, 0, w, h, -12, -168, n=20)
        s.add(np.concatenate([[(-w - tip, 0)], up, [(w + tip, 0)], lo, [(-w - tip, 0)]]))
    else:           # two curves meeting in the pointed tips
        s.curve([(-w - tip, 0), (-w * 0.5, h), (w * 0.5, h), (w + tip, 0)])
        s.curve([(-w - tip, 0), (-w * 0.5, -h * s.u(0.85, 1.0)), (w * 0.5, -h * s.u(0.85, 1.0)), (w + tip, 0)])
    if s.chance(0.4):   # a leaf at one tip
        s.curve([(w * 0.2, h * 0.95), (w * 0.5, h * 1.5), (w * 0.9, h * 1.4), (w * 0.5, h * 1.0)])
    if s.chance(0.3):   # the pores of the peel
        for _ in range(s.ri(3, 5)):
            s.dot(s.u(-w * 0.6, w * 0.6), s.u(-h * 0.6, h * 0.6), 0.03)
    if s.chance(0.25):  # the shine
        s.arc(-w * 0.3, h * 0.2, w * 0.4, h * 0.45, 110, 160)
    s.turn(i0, s.n(0, 20))


def rabbit(s):
    s.circle(0, -0.2, s.u(0.4, 0.5))
    for sg in (-1, 1):
        s.ellipse(sg * 0.18, 0.55, 0.12, s.u(0.35, 0.45), sg * -10)
    if s.chance(0.6):
        s.dot(-0.15, -0.1, 0.04); s.dot(0.15, -0.1, 0.04)
        s.poly([(-0.05, -0.25), (0.05, -0.25), (0, -0.31)], closed=True)
    if s.chance(0.4):
        for sg in (-1, 1):
            s.line((sg * 0.1, -0.3), (sg * 0.55, -0.25)); s.line((sg * 0.1, -0.33), (sg * 0.55, -0.4))


def sword(s):
    i0 = len(s.strokes)
    w = s.u(0.1, 0.14)
    s.poly([(-w, -0.4), (-w, 0.8), (0, 1), (w, 0.8), (w, -0.4)])
    s.line((-0.38, -0.4), (0.38, -0.4)) if s.chance(0.4) else s.rect(-0.38, -0.48, 0.38, -0.38)
    s.line((-0.05, -0.48), (-0.05, -0.9)); s.line((0.05, -0.48), (0.05, -0.9))
    if s.chance(0.5):
        s.circle(0, -0.97, 0.07)
    # upright, slanted or lying: people draw swords at any angle
    s.turn(i0, s.n(0, 20) if s.chance(0.5) else s.n(45, 20) * (1 if s.chance(0.5) else -1) if s.chance(0.7) else s.u(0, 360))


def bridge(s):
    v = s.pick(4)
    if v == 0:      # a deck on one arch
        s.line((-1, 0.1), (1, 0.1))
        s.line((-1, 0), (1, 0)) if s.chance(0.5) else None
        s.arc(0, -0.6, 0.6, 0.55, 0, 180)
        s.line((-1, 0.1), (-1, -0.6)); s.line((1, 0.1), (1, -0.6))
    elif v == 1:    # hung from cables
        s.line((-1, 0.1), (1, 0.1))
        s.line((-1, 0), (1, 0)) if s.chance(0.5) else None
        s.curve([(-1, 0.8), (-0.5, 0.25), (0, 0.15), (0.5, 0.25), (1, 0.8)])
        for x in (-0.6, -0.3, 0, 0.3, 0.6):
            s.line((x, 0.1), (x, 0.15 + 0.7 * x * x))
        s.line((-1, 0.9), (-1, -0.6)); s.line((1, 0.9), (1, -0.6))
    elif v == 2:    # a deck on a row of arches, drawn as one outline underneath
        k = s.ri(2, 4)
        s.line((-1, 0.2), (1, 0.2))
        pts = [(-1, 0.2), (-1, -0.6)]
        xs = np.linspace(-1, 1, k + 1)
        pw = s.u(0.06, 0.12)
        for i in range(k):
            a, b = xs[i] + (pw if i else 0), xs[i + 1] - (pw if i < k - 1 else 0)
            pts += [(a, -0.6), (a, -0.25)] if i else [(a, -0.25)]
            pts += s.ell_pts((a + b) / 2, -0.25, (b - a) / 2, s.u(0.2, 0.3), 180, 0, n=10).tolist()
            pts += [(b, -0.6)]
        pts += [(1, 0.2)]
        s.add(pts)
    else:           # a humped footbridge with a railing
        s.arc(0, -0.5, 1.0, s.u(0.45, 0.6), 0, 180)
        top = s.u(0.3, 0.45)
        s.curve([(-1, -0.5 + top), (-0.5, -0.05 + top), (0, 0.05 + top), (0.5, -0.05 + top), (1, -0.5 + top)])
        for x in (-0.6, -0.2, 0.2, 0.6):
            y = -0.5 + 0.5 * math.sqrt(max(1 - x * x, 0))
            s.line((x, y), (x, y + top * 0.9))
    if s.chance(0.45):  # the water underneath
        s.wave((-1, -0.75), (1, -0.75), s.ri(3, 5), 0.05)


def ladder(s):
    w = s.u(0.3, 0.45)
    s.line((-w, -1), (-w, 1)); s.line((w, -1), (w, 1))
    k = s.ri(3, 6)
    for i in range(k):
        y = -1 + (i + 0.8) * 2 / (k + 0.6)
        s.line((-w, y), (w, y))


def snowman(s):
    k = s.ri(2, 3)
    rs = [0.5, 0.35, 0.25][:k][::-1]
    rs = [r * s.u(0.9, 1.1) for r in rs]
    y = -1
    cs = []
    for r in rs[::-1]:
        y += r
        cs.append((y, r))
        y += r * 0.9
    for y0, r in cs:
        s.circle(0, y0, r)
    hy, hr = cs[-1]
    if s.chance(0.7):
        s.dot(-hr * 0.35, hy + hr * 0.2, 0.04); s.dot(hr * 0.35, hy + hr * 0.2, 0.04)
    if s.chance(0.5):
        s.poly([(0, hy), (0.3, hy - 0.05), (0, hy - 0.08)])
    if s.chance(0.5):
        s.line((-cs[-2][1] * 0.9, cs[-2][0] + 0.05), (-cs[-2][1] - 0.5, cs[-2][0] + 0.35))
        s.line((cs[-2][1] * 0.9, cs[-2][0] + 0.05), (cs[-2][1] + 0.5, cs[-2][0] + 0.35))
    if s.chance(0.3):
        s.rect(-hr * 0.6, hy + hr * 0.85, hr * 0.6, hy + hr * 1.6); s.line((-hr, hy + hr * 0.85), (hr, hy + hr * 0.85))
    if s.chance(0.4):
        for yy in (0.15, -0.05, -0.25):
            s.dot(0, cs[-2][0] + yy * cs[-2][1] * 2.5, 0.035)


def axe(s):
    s.line((-0.05, -1), (0.1, 0.9)) if s.chance(0.5) else s.rect(-0.08, -1, 0.08, 0.9)
    s.poly([(0.05, 0.75), (0.6, 0.95), (0.75, 0.5), (0.6, 0.1), (0.05, 0.35)], closed=True) if s.chance(0.5) else \
        s.add(np.concatenate([[(0.05, 0.75)], s.ell_pts(0.35, 0.5, 0.45, 0.5, 60, -60), [(0.05, 0.3)]]))


def lollipop(s):
    """A round sweet on a long straight stick: the stick is what tells it from a
    donut, a balloon's string is wavy and a flower's stem has leaves."""
    i0 = len(s.strokes)
    r = s.u(0.35, 0.6)
    cy = 1.0 - r
    v = s.pick(6)
    if v == 3:          # only the spiral, no outline round it
        turns = s.u(2.2, 3.5)
        t = np.linspace(0, turns * TAU, 80)
        rr = r * (0.08 + 0.92 * t / (turns * TAU))
        a0 = s.u(0, TAU)
        sp = np.stack([rr * np.cos(t + a0), cy + rr * np.sin(t + a0)], 1)
        s.add(sp if s.chance(0.5) else sp[::-1])
    else:
        s.circle(0, cy, r)
    if v == 0:          # the spiral
        turns = s.u(2, 3.2)
        t = np.linspace(0, turns * TAU, 70)
        rr = r * 0.88 * (1 - t / (turns * TAU))
        a0 = s.u(0, TAU)
        s.add(np.stack([rr * np.cos(t + a0), cy + rr * np.sin(t + a0)], 1)[::-1])
    elif v == 1:        # swirl arcs
        for k in range(s.ri(2, 4)):
            a = s.u(0, 360)
            s.arc(r * 0.25 * math.cos(math.radians(a)), cy + r * 0.25 * math.sin(math.radians(a)), r * 0.6, r * 0.6, a, a + 140)
    elif v == 2:        # stripes across
        for k in range(s.ri(2, 4)):
            y = cy - r * 0.6 + k * r * 0.5
            x = math.sqrt(max(r * r - (y - cy) ** 2, 0.01)) * 0.95
            s.curve([(-x, y - 0.05), (0, y + 0.08), (x, y - 0.05)])
    elif v == 4:        # rings inside rings
        for k in range(s.ri(1, 2)):
            s.circle(s.n(0, 0.02), cy + s.n(0, 0.02), r * (0.6 - 0.3 * k))
    elif v == 5:        # a pinwheel: curved spokes from the middle
        n = s.ri(3, 6)
        a0 = s.u(0, 360)
        for k in range(n):
            a = math.radians(a0 + k * 360 / n)
            s.curve([(0, cy), (r * 0.5 * math.cos(a + 0.5), cy + r * 0.5 * math.sin(a + 0.5)),
                     (r * 0.95 * math.cos(a + 1.2), cy + r * 0.95 * math.sin(a + 1.2))], n=8)
    sw = s.u(0.03, 0.07)
    end = s.u(-1.0, -0.6)
    # a straight, stiff stick, from the sweet's bottom or from its middle
    top = cy - r if s.chance(0.8) else cy - r * 0.2
    s.line((0, top), (s.n(0, 0.03), end)) if s.chance(0.5) else s.rect(-sw, end, sw, top)
    if s.chance(0.2):   # a bow on the stick
        y = cy - r - 0.12
        s.poly([(0, y), (-0.22, y + 0.1), (-0.22, y - 0.1)], closed=True)
        s.poly([(0, y), (0.22, y + 0.1), (0.22, y - 0.1)], closed=True)
    elif s.chance(0.15):    # a shine on the sweet
        s.arc(0, cy, r * 0.7, r * 0.7, 110, 150)
    if s.chance(0.5):   # held at a slant
        s.turn(i0, s.n(0, 25))


def shoe(s):
    v = s.pick(4)
    if v == 0:      # a plain shoe
        s.poly([(-0.9, 0.6), (-0.9, -0.5), (0.95, -0.5), (0.95, -0.2), (0.6, 0.0), (0.0, 0.1), (-0.4, 0.6)], closed=True)
        if s.chance(0.6):
            s.line((-0.9, -0.35), (0.95, -0.35))
        if s.chance(0.6):
            for x in (-0.2, 0.0, 0.2):
                s.line((x - 0.1, 0.25 - x * 0.5), (x + 0.1, 0.35 - x * 0.5))
    elif v == 1:    # a sneaker: round toe, a thick sole, laces crossed
        s.curve([(-0.9, -0.45), (-0.95, 0.1), (-0.8, 0.45), (-0.35, 0.45), (-0.1, 0.15), (0.5, 0.0), (0.95, -0.2), (0.95, -0.45), (-0.9, -0.45)])
        s.line((-0.95, -0.3), (0.97, -0.3)) if s.chance(0.7) else None
        for k in range(s.ri(2, 3)):
            x = -0.2 + 0.18 * k
            y = 0.25 - 0.09 * k
            s.line((x - 0.08, y - 0.08), (x + 0.08, y + 0.08)); s.line((x - 0.08, y + 0.08), (x + 0.08, y - 0.08))
    elif v == 2:    # a boot
        top = s.u(0.8, 1.0)
        s.poly([(-0.55, top), (-0.55, -0.6), (0.9, -0.6), (0.9, -0.3), (0.55, -0.15), (0.05, -0.1), (0.0, top)], closed=True)
        if s.chance(0.6):
            s.line((-0.55, -0.45), (0.9, -0.45))
        if s.chance(0.4):
            s.line((-0.55, top - 0.15), (0.0, top - 0.15))
    else:           # a high heel
        s.curve([(-0.8, 0.4), (-0.5, 0.35), (0.1, -0.2), (0.7, -0.5), (0.95, -0.55), (0.9, -0.65), (0.2, -0.62)])
        s.curve([(-0.8, 0.4), (-0.9, 0.25), (-0.85, 0.05), (-0.7, -0.05), (0.2, -0.62)])
        s.poly([(-0.8, 0.0), (-0.78, -0.65), (-0.7, -0.65), (-0.65, -0.05)])


def sock(s):
    s.poly([(-0.4, 1), (-0.4, -0.3)] + s.ell_pts(0.05, -0.55, 0.45, 0.4, 180, 270).tolist() + [(0.6, -0.95)]
           + s.ell_pts(0.6, -0.6, 0.35, 0.35, 270, 450).tolist() + [(0.25, -0.25), (0.25, 1)], closed=True)
    if s.chance(0.7):
        s.line((-0.4, 0.75), (0.25, 0.75))
    if s.chance(0.4):
        s.line((-0.4, 0.1), (0.25, 0.1))


def watermelon(s):
    if s.chance(0.6):   # a slice
        s.add(np.concatenate([s.ell_pts(0, 0.3, 1, 1.0, 180, 360), [(-1, 0.3)]]))
        s.arc(0, 0.3, 0.82, 0.82, 190, 350)
        for _ in range(s.ri(3, 6)):
            s.fill_ellipse(s.u(-0.5, 0.5), s.u(-0.3, 0.15), 0.05, 0.08)
    else:
        s.ellipse(0, 0, 0.95, 0.65)
        for x in (-0.5, 0, 0.5):
            s.curve([(x, 0.6 - abs(x) * 0.3), (x + 0.1, 0), (x, -0.6 + abs(x) * 0.3)])


def bucket(s):
    w = s.u(0.65, 0.8)
    s.poly([(-w, 0.5), (-w * 0.75, -0.9), (w * 0.75, -0.9), (w, 0.5)])
    s.ellipse(0, 0.5, w, 0.15) if s.chance(0.6) else s.line((-w, 0.5), (w, 0.5))
    s.arc(0, 0.5, w, 0.5, 0, 180)


def drum(s):
    w = s.u(0.75, 0.9)
    s.ellipse(0, 0.35, w, 0.22)
    s.line((-w, 0.35), (-w, -0.6)); s.line((w, 0.35), (w, -0.6))
    s.arc(0, -0.6, w, 0.22, 180, 360)
    if s.chance(0.6):
        s.poly([(-w, 0.1), (-w * 0.5, -0.6), (0, 0.1), (w * 0.5, -0.6), (w, 0.1)])
    if s.chance(0.6):
        s.line((-0.3, 0.45), (-0.8, 1.0)); s.line((0.3, 0.45), (0.8, 1.0))


def kite(s):
    s.poly([(0, 1), (0.55, 0.35), (0, -0.4), (-0.55, 0.35)], closed=True)
    if s.chance(0.7):
        s.line((0, 1), (0, -0.4)); s.line((-0.55, 0.35), (0.55, 0.35))
    s.curve([(0, -0.4), (0.2, -0.6), (-0.1, -0.8), (0.1, -1)])
    if s.chance(0.6):
        for y in (-0.6, -0.8):
            s.poly([(-0.1, y + 0.07), (0.1, y - 0.07), (0.1, y + 0.07), (-0.1, y - 0.07)], closed=True)


def pear(s):
    s.curve([(0, 0.7), (-0.25, 0.55), (-0.3, 0.15), (-0.65, -0.3), (-0.5, -0.85), (0, -0.95), (0.5, -0.85), (0.65, -0.3), (0.3, 0.15), (0.25, 0.55), (0, 0.7)])
    s.line((0, 0.7), (0.08, 0.95))
    if s.chance(0.5):
        s.curve([(0.05, 0.85), (0.3, 1.0), (0.5, 0.9), (0.3, 0.78), (0.05, 0.85)])


def pig(s):
    if s.chance(0.35):      # the whole pig: round body, snout, short legs, curly tail
        bw, bh = s.u(0.7, 0.85), s.u(0.45, 0.6)
        s.ellipse(0, 0, bw, bh)
        hx = bw * 0.85 * (1 if s.chance(0.5) else -1)
        sg = 1 if hx > 0 else -1
        s.ellipse(hx + sg * 0.12, 0.1, 0.14, 0.12)
        s.dot(hx + sg * 0.08, 0.1, 0.025); s.dot(hx + sg * 0.16, 0.1, 0.025)
        s.dot(hx - sg * 0.12, 0.28, 0.035)
        s.poly([(hx - sg * 0.25, bh * 0.85), (hx - sg * 0.15, bh * 1.2), (hx - sg * 0.02, bh * 0.9)])
        for x in (-0.5, -0.2, 0.2, 0.5):
            if s.chance(0.9):
                s.line((x * bw, -bh * 0.9), (x * bw, -bh - 0.25))
        t = np.linspace(0, 1.6 * TAU, 30)
        cx = -hx * 1.05 - sg * 0.12
        s.add(np.stack([cx - sg * 0.08 * t / TAU - sg * 0.06 * np.cos(t), 0.15 + 0.06 * np.sin(t)], 1))
        return
    r = s.u(0.65, 0.8)
    s.circle(0, 0, r)
    sw, sh = s.u(0.25, 0.35), s.u(0.16, 0.24)
    s.ellipse(0, -0.15, sw, sh)
    s.dot(-sw * 0.35, -0.15, 0.04); s.dot(sw * 0.35, -0.15, 0.04)
    s.dot(-0.25, 0.25, 0.05); s.dot(0.25, 0.25, 0.05)
    fold = s.chance(0.5)
    for sg in (-1, 1):      # small ears, pointed or folded over
        if fold:
            s.curve([(sg * r * 0.35, r * 0.92), (sg * r * 0.75, r * 1.1), (sg * r * 0.8, r * 0.7), (sg * r * 0.7, r * 0.6)])
        else:
            s.poly([(sg * r * 0.4, r * 0.9), (sg * r * 0.75, r * 1.12), (sg * r * 0.8, r * 0.62)])
    if s.chance(0.3):
        s.arc(0, -0.42, 0.2, 0.1, 200, 340)


def spider(s):
    s.circle(0, -0.1, s.u(0.25, 0.35))
    s.circle(0, 0.35, 0.15) if s.chance(0.6) else None
    for sg in (-1, 1):
        for k in range(4):
            a = math.radians(-50 + k * 30)
            x0, y0 = sg * 0.25, -0.1 + 0.1 * math.sin(a)
            kx, ky = sg * (0.6 + 0.05 * k), 0.1 + 0.5 * math.sin(a)
            s.poly([(x0, y0), (kx, ky), (sg * (0.75 + 0.1 * k), -0.2 + 0.6 * math.sin(a))])
    if s.chance(0.4):
        s.line((0, 0.5), (0, 1))


def strawberry(s):
    s.curve([(-0.7, 0.4), (-0.65, -0.1), (-0.3, -0.7), (0, -0.95), (0.3, -0.7), (0.65, -0.1), (0.7, 0.4), (0, 0.45), (-0.7, 0.4)])
    s.zigzag((-0.65, 0.45), (0.65, 0.45), 3, 0.15)
    s.line((0, 0.55), (0.05, 0.85)) if s.chance(0.6) else None
    for _ in range(s.ri(4, 8)):
        x, y = s.u(-0.4, 0.4), s.u(-0.55, 0.2)
        s.line((x, y), (x + 0.02, y - 0.06))


def candle(s):
    w = s.u(0.2, 0.3)
    s.rect(-w, -0.9, w, 0.4)
    s.line((0, 0.4), (0, 0.55))
    s.curve([(0, 0.5), (-0.14, 0.7), (0, 1), (0.14, 0.7), (0, 0.5)])
    if s.chance(0.5):
        s.curve([(-w, 0.3), (-w * 0.5, 0.2), (-w * 0.2, 0.05), (0, 0.3)])
    if s.chance(0.3):
        s.ellipse(0, -0.9, 0.6, 0.1)


def owl(s):
    s.ellipse(0, 0, 0.6, 0.85)
    for x in (-0.25, 0.25):
        s.circle(x, 0.35, 0.2)
        s.dot(x, 0.35, 0.05)
    s.poly([(-0.07, 0.15), (0.07, 0.15), (0, 0.0)], closed=True)
    s.poly([(-0.5, 0.6), (-0.4, 0.95), (-0.2, 0.7)]) if s.chance(0.7) else None
    s.poly([(0.5, 0.6), (0.4, 0.95), (0.2, 0.7)]) if s.chance(0.7) else None
    if s.chance(0.5):
        s.arc(-0.55, -0.2, 0.2, 0.45, -80, 80); s.arc(0.55, -0.2, 0.2, 0.45, 100, 260)
    if s.chance(0.4):
        for x in (-0.2, 0, 0.2):
            s.arc(x, -0.3, 0.08, 0.06, 180, 360)


def snail(s):
    t = np.linspace(0, 2.5 * TAU, 80)
    rr = 0.6 * t / t[-1]
    s.add(np.stack([0.1 + rr * np.cos(t), 0.05 + rr * np.sin(t)], 1))
    s.poly([(-0.5, -0.55), (1, -0.55), (0.9, -0.4), (0.7, 0.0), (0.72, 0.35)]) if s.chance(0.5) else \
        s.curve([(-0.7, -0.5), (0.8, -0.55), (0.95, -0.3), (0.85, 0.1), (0.75, 0.3)])
    s.line((0.75, 0.2), (0.7, 0.6)); s.line((0.85, 0.2), (1.0, 0.55))
    s.dot(0.7, 0.62, 0.04); s.dot(1.0, 0.57, 0.04)


def toothbrush(s):
    s.rect(-1, -0.08, 0.4, 0.08, 0.06) if s.chance(0.5) else s.poly([(-1, 0), (0.4, 0.05)])
    s.line((0.4, 0.08), (0.95, 0.1))
    for x in np.linspace(0.45, 0.9, s.ri(4, 7)):
        s.line((x, 0.1), (x, 0.35))
    if s.chance(0.5):
        s.line((0.42, 0.35), (0.95, 0.35))


def turtle(s):
    v = s.pick(3)
    if v == 0:      # from the side, square feet
        s.add(np.concatenate([s.ell_pts(0, -0.2, 0.7, 0.6, 180, 0), [(-0.7, -0.2)]]))
        if s.chance(0.7):
            s.poly([(-0.3, -0.2), (-0.2, 0.15), (0.2, 0.15), (0.3, -0.2)])
            s.line((-0.2, 0.15), (-0.35, 0.3)); s.line((0.2, 0.15), (0.35, 0.3))
        s.circle(0.9, -0.05, 0.2)
        s.dot(0.95, 0.0, 0.03)
        s.rect(-0.5, -0.45, -0.3, -0.2); s.rect(0.3, -0.45, 0.5, -0.2)
        s.poly([(-0.7, -0.15), (-0.9, -0.25), (-0.7, -0.3)])
    elif v == 1:    # from the side, a patterned dome, head on a neck, bumps for legs
        hh = s.u(0.45, 0.65)
        s.add(np.concatenate([s.ell_pts(0, -0.2, 0.75, hh, 180, 0), [(-0.75, -0.2)]]))
        if s.chance(0.5):
            s.poly([(-0.3, -0.2), (-0.2, hh * 0.6 - 0.2), (0.2, hh * 0.6 - 0.2), (0.3, -0.2)])
        else:
            s.arc(0, -0.2, 0.35, hh * 0.6, 0, 180)
        s.curve([(0.72, -0.3), (0.85, -0.1), (1.0, 0.0)])
        s.ellipse(1.05, 0.05, 0.2, 0.15)
        s.arc(-0.4, -0.22, 0.14, 0.18, 180, 360); s.arc(0.4, -0.22, 0.14, 0.18, 180, 360)
        if s.chance(0.5):
            s.poly([(-0.75, -0.2), (-0.95, -0.3), (-0.72, -0.3)])
    else:           # from above: a shell with a plate, four legs, the head
        s.ellipse(0, 0, 0.6, 0.75)
        if s.chance(0.6):
            s.poly([(0, 0.3), (0.26, 0.15), (0.26, -0.15), (0, -0.3), (-0.26, -0.15), (-0.26, 0.15)], closed=True)
        for sx in (-1, 1):
            for sy in (-1, 1):
                s.ellipse(sx * 0.58, sy * 0.5, 0.16, 0.12, sx * sy * 35)
        s.circle(0, 0.95, 0.2)
        if s.chance(0.5):
            s.poly([(-0.08, -0.74), (0, -0.95), (0.08, -0.74)])


LABELS = {
    'house': house, 'heart': heart, 'lightning': lightning, 'cloud': cloud, 'star': star, 'telephone': telephone,
    'camera': camera, 'gift': gift, 'microphone': microphone, 'sun': sun, 'bell': bell, 'envelope': envelope,
    'moon': moon, 'book': book, 'key': key, 'lock': lock, 'shield': shield, 'alarm clock': alarm,
    'scissors': scissors, 'eye': eye, 'flag': flag, 'map': map_, 'suitcase': suitcase, 'cake': cake,
    'light bulb': light, 'compass': compass, 'laptop': laptop, 'cup': cup, 'rocket': rocket,
    'smartphone': smartphone, 'headphones': headphones, 'pencil': pencil, 'tree': tree, 'skull': skull,
    'wrench': wrench, 'diamond': diamond, 'hand': hand, 'leaf': leaf, 'paintbrush': paintbrush, 'trophy': trophy,
    'umbrella': umbrella, 'airplane': airplane, 'car': car, 'flower': flower, 'hourglass': hourglass,
    'truck': truck, 'anchor': anchor, 'crown': crown, 'fork': fork, 'glasses': glasses, 'hamburger': hamburger,
    'television': television, 'boat': boat, 'bus': bus, 'fish': fish, 'ice cream': ice, 'bicycle': bicycle,
    'facebook': facebook, 'magnet': magnet, 'pizza': pizza, 'snowflake': snowflake, 'apple': apple,
    'cookie': cookie, 'dice': dice, 'bed': bed, 'bread': bread, 'cat': cat, 'chair': chair, 'door': door,
    'first aid kit': first, 'hat': hat, 'robot': robot, 'shirt': shirt, 'basketball': basketball, 'bone': bone,
    'egg': egg, 'soccer ball': soccer, 'tooth': tooth, 'train': train, 'wine glass': wine, 'backpack': backpack,
    'cheese': cheese, 'ghost': ghost, 'hammer': hammer, 'mountain': mountain, 'rainbow': rainbow, 'tent': tent,
    'twitter': twitter, 'carrot': carrot, 'dog': dog, 'balloon': balloon, 'banana': banana, 'bird': bird,
    'bottle': bottle, 'broom': broom, 'cherry': cherry, 'mushroom': mushroom, 'sailboat': sailboat,
    'cactus': cactus, 'castle': castle, 'donut': donut, 'teapot': teapot, 'bee': bee, 'butterfly': butterfly,
    'grapes': grapes, 'guitar': guitar, 'lemon': lemon, 'rabbit': rabbit, 'sword': sword, 'bridge': bridge,
    'ladder': ladder, 'snowman': snowman, 'axe': axe, 'lollipop': lollipop, 'shoe': shoe, 'sock': sock,
    'watermelon': watermelon, 'bucket': bucket, 'drum': drum, 'kite': kite, 'pear': pear, 'pig': pig,
    'spider': spider, 'strawberry': strawberry, 'candle': candle, 'owl': owl, 'snail': snail,
    'toothbrush': toothbrush, 'turtle': turtle,
}


def label_key(line):
    """The first name of a vocabulary line."""
    return line.split(',')[0].strip().lower()


def draw(key, rng, max_strokes=10):
    """Clean strokes of one doodle of `key` (y up), in a random drawing order."""
    s = Sketch(rng)
    LABELS[key](s)
    strokes = [p for p in s.strokes if len(p)]
    order = rng.permutation(len(strokes)) if rng.random() < 0.3 else np.arange(len(strokes))
    strokes = [strokes[i] for i in order]
    if len(strokes) > max_strokes:     # people stop at about ten strokes: keep the longest
        lens = [float(np.hypot(*np.diff(p, axis=0).T).sum()) if len(p) > 1 else 0.0 for p in strokes]
        keep = sorted(np.argsort(lens)[::-1][:max_strokes])
        strokes = [strokes[i] for i in keep]
    return strokes
