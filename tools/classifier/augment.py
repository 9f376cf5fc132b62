"""Turns a clean icon drawing into something a finger could have drawn.

Input: strokes in icon units (24-unit square, y down). Output: strokes in
world coordinates of the drawing area (y up), sampled like touch events.
All randomness comes from the numpy Generator passed in.
"""
import math

import numpy as np

AREA = 6.0                 # drawing area is the world square (-6, -6)..(6, 6)
SIZE_RANGE = (3.0, 11.0)   # longest side of the drawing, world units
CANVAS_PPU = 32.0          # canvas pixels per world unit
STEP_PX = (2.0, 20.0)      # touch sample spacing, canvas pixels


def _arclen(p):
    if len(p) < 2:
        return np.zeros(len(p))
    return np.concatenate([[0.0], np.cumsum(np.hypot(*np.diff(p, axis=0).T))])


def _resample(p, step):
    """Even resampling at `step` (same units as p), keeping both ends."""
    s = _arclen(p)
    if s[-1] <= 1e-9:
        return p[:1].copy()
    n = max(2, int(math.ceil(s[-1] / step)) + 1)
    t = np.linspace(0.0, s[-1], n)
    return np.stack([np.interp(t, s, p[:, 0]), np.interp(t, s, p[:, 1])], 1)


def _normals(p):
    d = np.gradient(p, axis=0) if len(p) > 1 else np.zeros_like(p)
    n = np.stack([-d[:, 1], d[:, 0]], 1)
    ln = np.hypot(n[:, 0], n[:, 1])[:, None]
    return np.where(ln > 1e-9, n / np.maximum(ln, 1e-9), 0.0)


def _wobble(p, rng, amp, wavelength):
    """Low-frequency sideways drift along the stroke plus a small tremor."""
    if len(p) < 3:
        return p
    s = _arclen(p)
    off = np.zeros(len(p))
    for _ in range(3):
        wl = wavelength * rng.uniform(0.5, 1.5)
        off += rng.normal(0, amp) * np.sin(2 * math.pi * s / wl + rng.uniform(0, 2 * math.pi))
    along = rng.normal(0, amp * 0.3) * np.sin(2 * math.pi * s / (wavelength * 2) + rng.uniform(0, 6.3))
    d = np.gradient(p, axis=0)
    d /= np.maximum(np.hypot(d[:, 0], d[:, 1])[:, None], 1e-9)
    return p + _normals(p) * off[:, None] + d * along[:, None]


def _smooth(p, k):
    if len(p) < 2 * k + 1 or k < 1:
        return p
    kern = np.ones(2 * k + 1) / (2 * k + 1)
    pad = np.concatenate([np.repeat(p[:1], k, 0), p, np.repeat(p[-1:], k, 0)])
    return np.stack([np.convolve(pad[:, 0], kern, 'valid'), np.convolve(pad[:, 1], kern, 'valid')], 1)


def _touch_sample(p, rng):
    """Irregular touch sampling along a stroke (world units in and out)."""
    if len(p) < 2 or _arclen(p)[-1] < 1e-6:
        q = p[:1]
        return np.concatenate([q, q])            # a tap: down and up at one place
    s = _arclen(p)
    base = rng.uniform(*STEP_PX) / CANVAS_PPU
    steps = base * np.exp(rng.normal(0, 0.35, size=int(s[-1] / (STEP_PX[0] / CANVAS_PPU)) + 2))
    steps = np.clip(steps, STEP_PX[0] / CANVAS_PPU, 2 * STEP_PX[1] / CANVAS_PPU)
    t = np.concatenate([[0.0], np.cumsum(steps)])
    t = t[t < s[-1]]
    t = np.concatenate([t, [s[-1]]])
    return np.stack([np.interp(t, s, p[:, 0]), np.interp(t, s, p[:, 1])], 1)


def augment(strokes, rng, size=None, strength=1.0):
    """strokes: list of (N, 2) icon points. Returns list of (M, 2) float32 world points."""
    strokes = [np.asarray(s, np.float64) * np.array([1.0, -1.0]) for s in strokes if len(s)]
    if not strokes:
        return []
    allp = np.concatenate(strokes)
    lo, hi = allp.min(0), allp.max(0)
    centre = (lo + hi) / 2
    ext = max(float((hi - lo).max()), 1e-3)
    strokes = [(s - centre) / ext for s in strokes]          # longest side 1, centred

    # stroke-level edits: drop a minor stroke, split one where the finger lifted,
    # shift strokes a little against each other, extend or shorten ends
    lens = np.array([_arclen(s)[-1] for s in strokes])
    total = lens.sum()
    out = []
    for s, ln in zip(strokes, lens):
        if len(strokes) > 2 and ln < 0.25 * total and rng.random() < 0.08 * strength:
            continue
        s = _resample(s, 0.01) if ln > 0 else s
        if len(s) > 20 and rng.random() < 0.12 * strength:
            cut = int(rng.uniform(0.3, 0.7) * len(s))
            parts = [s[:cut + 1], s[cut:]]
        else:
            parts = [s]
        for q in parts:
            if len(q) > 4:
                e = rng.uniform(-0.04, 0.05) * strength
                if e > 0:                                     # overshoot past the ends
                    d0 = q[0] - q[1]; d1 = q[-1] - q[-2]
                    d0 /= max(np.hypot(*d0), 1e-9); d1 /= max(np.hypot(*d1), 1e-9)
                    q = np.concatenate([[q[0] + d0 * e * rng.random()], q, [q[-1] + d1 * e * rng.random()]])
                elif e < 0:                                   # stop short
                    k = int(min(len(q) // 4, -e / 0.01))
                    if k > 0 and rng.random() < 0.5:
                        q = q[k:] if rng.random() < 0.5 else q[:-k]
            q = q + rng.normal(0, 0.012 * strength, 2)
            out.append(q)
    if not out:
        out = strokes
    # global affine: rotation, aspect, shear
    ang = math.radians(float(np.clip(rng.normal(0, 10 * strength), -30, 30)))
    asp = math.exp(rng.normal(0, 0.12 * strength))
    sh = float(np.clip(rng.normal(0, 0.1 * strength), -0.3, 0.3))
    c, s_ = math.cos(ang), math.sin(ang)
    A = np.array([[c, -s_], [s_, c]]) @ np.array([[1, sh], [0, 1]]) @ np.diag([asp, 1 / asp])
    out = [q @ A.T for q in out]
    # wobble and finger smoothing
    amp = 0.012 * strength * rng.uniform(0.5, 1.8)
    out = [_wobble(q, rng, amp, rng.uniform(0.25, 0.8)) if len(q) > 2 else q for q in out]
    if rng.random() < 0.5:
        k = int(rng.integers(1, 4))
        out = [_smooth(q, k) for q in out]
    # jitter
    jit = 0.0015 * strength
    out = [q + rng.normal(0, jit, q.shape) for q in out]
    # place inside the drawing area
    allp = np.concatenate(out)
    lo, hi = allp.min(0), allp.max(0)
    ext = max(float((hi - lo).max()), 1e-3)
    D = float(size) if size is not None else rng.uniform(*SIZE_RANGE)
    k = D / ext
    out = [(q - (lo + hi) / 2) * k for q in out]
    half = (hi - lo) * k / 2
    room = np.maximum(AREA - half, 0)
    pos = rng.uniform(-room, room)
    out = [q + pos for q in out]
    return [_touch_sample(q, rng).astype(np.float32) for q in out]


def _rdp(p, eps):
    """Ramer-Douglas-Peucker: the corners a person would keep."""
    if len(p) < 3:
        return p
    d = p[-1] - p[0]
    ln = math.hypot(*d)
    if ln < 1e-9:
        dist = np.hypot(*(p - p[0]).T)
    else:
        dist = np.abs(d[0] * (p[:, 1] - p[0, 1]) - d[1] * (p[:, 0] - p[0, 0])) / ln
    i = int(np.argmax(dist))
    if dist[i] <= eps:
        return np.stack([p[0], p[-1]])
    return np.concatenate([_rdp(p[:i + 1], eps)[:-1], _rdp(p[i:], eps)])


def _chaikin(p, rounds):
    for _ in range(rounds):
        if len(p) < 3:
            return p
        q = 0.75 * p[:-1] + 0.25 * p[1:]
        r = 0.25 * p[:-1] + 0.75 * p[1:]
        p = np.concatenate([p[:1], np.stack([q, r], 1).reshape(-1, 2), p[-1:]])
    return p


def simplify(strokes, rng):
    """An icon redrawn the way a person would: the outline and the largest
    details kept, small ones dropped, corners simplified and rounded.
    Icon units in and out (24-unit square, y down)."""
    strokes = [np.asarray(s, np.float64) for s in strokes if len(s)]
    if not strokes:
        return []
    lens = np.array([_arclen(s)[-1] for s in strokes])
    order = np.argsort(lens)[::-1]
    cut = rng.uniform(0.04, 0.15) * lens.max()
    # small strokes mostly go; a few stay (a sun's rays, a face's eyes)
    keep = [int(i) for n, i in enumerate(order) if n == 0 or lens[i] >= cut or rng.random() < 0.35][:10]
    eps = rng.uniform(0.15, 0.6)
    out = []
    for i in sorted(keep):
        q = _rdp(strokes[i], eps)
        q = _chaikin(q, int(rng.integers(0, 3)))
        out.append(q)
    return out


def augment_doodle(strokes_up, rng):
    """A synthesised doodle (y up) through the hand: a wobblier, looser pen
    than for icons."""
    return augment([np.asarray(s, np.float64) * np.array([1.0, -1.0]) for s in strokes_up], rng,
                   strength=float(rng.uniform(0.5, 1.3)))
