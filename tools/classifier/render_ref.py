"""CPU reference of the game's recognition image: strokes in world coordinates
in, the 64 x 64 red channel that the classifier is fed out.

The steps follow the drawing screen: every stroke is stamped into a 768 px
square canvas covering world half-height 12 with a round brush (stamps at
most `max_brush_distance` apart along each segment, the first point of a
stroke stamped once), the world bounds of the points go through the main
camera to screen pixels, `generate_rect` gives the square crop, the crop is
read from the canvas (white outside it) and reduced to 64 x 64 with bilinear
filtering sampled at pixel centres, and the red channel is kept.

Any other renderer with the same signature as `render` (strokes -> uint8
[64, 64], row 0 at the bottom) can replace this one in build_dataset.py.
"""
import math
from dataclasses import dataclass

import numpy as np


@dataclass(frozen=True)
class CanvasParams:
    screen_w: int = 1080
    screen_h: int = 1920
    ortho_size: float = 12.0          # main camera and canvas half-height, world units
    canvas_px: int = 768
    brush_diameter: float = 0.5       # world units (brush size 1)
    brush_segments: int = 24          # the brush mesh is a regular polygon (0: a true circle)
    max_brush_distance: float = 0.5   # brush units
    edge_px: float = 0.0              # extra rim of a stamp that is not pure white (anti-aliasing)
    out_px: int = 64


DEFAULT = CanvasParams()


def segment_stamps(last, pos, max_dist):
    """Stamp centres of one Draw(last, pos) call (brush units)."""
    lx, ly = last
    px, py = pos
    d = math.hypot(px - lx, py - ly)
    if d <= max_dist:
        return [(px, py)]
    n = math.ceil(d / max_dist)
    return [(lx + (px - lx) * i / n, ly + (py - ly) * i / n) for i in range(1, n + 1)]


def stroke_stamps(strokes, max_dist):
    """All stamp centres, world units, in drawing order: the first point of a
    stroke is a dot, every later point a segment from the previous one."""
    out = []
    for s in strokes:
        if len(s) == 0:
            continue
        last = (float(s[0][0]), float(s[0][1]))
        out.extend(segment_stamps(last, last, max_dist))
        for q in s[1:]:
            p = (float(q[0]), float(q[1]))
            out.extend(segment_stamps(last, p, max_dist))
            last = p
    return np.asarray(out, dtype=np.float64).reshape(-1, 2)


def update_bounds(strokes):
    """minVector / maxVector as the drawing controller keeps them: (0, 0)
    means unset, so a bound that is exactly (0, 0) restarts from the next point."""
    mn = (0.0, 0.0)
    mx = (0.0, 0.0)
    for s in strokes:
        for q in s:
            x, y = float(q[0]), float(q[1])
            mn = (x, y) if mn == (0.0, 0.0) else (min(mn[0], x), min(mn[1], y))
            mx = (x, y) if mx == (0.0, 0.0) else (max(mx[0], x), max(mx[1], y))
    return mn, mx


def world_to_screen(p, prm=DEFAULT):
    ppu = prm.screen_h / (2.0 * prm.ortho_size)
    return (p[0] * ppu + prm.screen_w / 2.0, p[1] * ppu + prm.screen_h / 2.0)


def generate_rect(min_v, max_v, screen_w, screen_h):
    """Square crop (x, y, w, h) in canvas pixels for screen-space bounds."""
    a = 768.0 / screen_h
    mx, my = min_v[0] * a, min_v[1] * a
    Mx, My = max_v[0] * a, max_v[1] * a
    W = math.ceil(Mx - mx + 40)
    H = math.ceil(My - my + 20)
    x0 = mx + a * (screen_h - screen_w) * 0.5 - 10
    y0 = my - 10
    if W < H:
        return (max(x0 + W / 2 - H / 2, 0), y0, H, H)
    if W > H:
        return (x0, max(y0 + H / 2 - W / 2, 0), W, W)
    return (x0, y0, W, W)


def bilinear_taps(side, out_px):
    """Source texel pairs and weights along one axis for a side -> out_px
    reduction sampled at pixel centres with edge clamping."""
    scale = side / out_px
    src = (np.arange(out_px) + 0.5) * scale - 0.5
    src = np.clip(src, 0.0, side - 1)
    i0 = np.floor(src).astype(np.int64)
    i1 = np.minimum(i0 + 1, side - 1)
    f = src - i0
    return i0, i1, f


def render(strokes, prm=DEFAULT, ink_red=0):
    """strokes: list of (N, 2) world points. Returns uint8 [64, 64] red channel,
    row 0 = bottom row of the image (the texture's own order)."""
    out = prm.out_px
    white = np.full((out, out), 255, np.uint8)
    mn, mx = update_bounds(strokes)
    if mn == (0.0, 0.0) or mx == (0.0, 0.0):
        return white
    rx, ry, side, _ = generate_rect(world_to_screen(mn, prm), world_to_screen(mx, prm),
                                    prm.screen_w, prm.screen_h)
    side = int(side)
    ox, oy = int(rx), int(ry)     # read origin, truncated like an integer pixel rectangle
    stamps = stroke_stamps(strokes, prm.max_brush_distance)
    cpu = prm.canvas_px / (2.0 * prm.ortho_size)
    centres = stamps * cpu + prm.canvas_px / 2.0                     # canvas px
    radius = prm.brush_diameter * cpu / 2.0 + prm.edge_px

    xi0, xi1, fx = bilinear_taps(side, out)
    yi0, yi1, fy = bilinear_taps(side, out)
    ux = np.unique(np.concatenate([xi0, xi1]))
    uy = np.unique(np.concatenate([yi0, yi1]))
    tx = ox + ux + 0.5                                               # texel centres, canvas px
    ty = oy + uy + 0.5
    ink = np.zeros((len(uy), len(ux)), bool)
    r2 = radius * radius
    n_seg = prm.brush_segments
    r_in2 = (radius * math.cos(math.pi / n_seg)) ** 2 if n_seg >= 3 else r2
    for k in range(0, len(centres), 256):
        c = centres[k:k + 256]
        ddx = tx[None, :] - c[:, 0:1]
        ddy = ty[None, :] - c[:, 1:2]
        dx2, dy2 = ddx ** 2, ddy ** 2
        keep = (dx2 <= r2).any(1) & (dy2 <= r2).any(1)
        if not keep.any():
            continue
        d2 = dy2[keep][:, :, None] + dx2[keep][:, None, :]
        ink |= (d2 <= r_in2).any(0)
        if r_in2 < r2:
            # between the polygon's inner and outer radius: inside when the point's
            # distance along the normal of its edge is within the apothem
            s_, i_, j_ = np.nonzero((d2 > r_in2) & (d2 <= r2))
            if len(s_):
                px = ddx[keep][s_, j_]
                py = ddy[keep][s_, i_]
                step = 2 * math.pi / n_seg
                phi = np.mod(np.arctan2(py, px), step) - step / 2
                inside = np.hypot(px, py) * np.cos(phi) <= math.sqrt(r_in2)
                ink[i_[inside], j_[inside]] = True
    inside_x = (ox + ux >= 0) & (ox + ux < prm.canvas_px)
    inside_y = (oy + uy >= 0) & (oy + uy < prm.canvas_px)
    ink &= inside_y[:, None] & inside_x[None, :]
    red = np.where(ink, float(ink_red), 255.0)
    # map texel indices to rows/cols of the small table
    cx0 = np.searchsorted(ux, xi0); cx1 = np.searchsorted(ux, xi1)
    cy0 = np.searchsorted(uy, yi0); cy1 = np.searchsorted(uy, yi1)
    top = red[cy0][:, cx0] * (1 - fx)[None, :] + red[cy0][:, cx1] * fx[None, :]
    bot = red[cy1][:, cx0] * (1 - fx)[None, :] + red[cy1][:, cx1] * fx[None, :]
    val = top * (1 - fy)[:, None] + bot * fy[:, None]
    return np.clip(np.floor(val + 0.5), 0, 255).astype(np.uint8)


def model_input(red):
    """Texture rows (bottom first) -> model input rows (top first): -1 where
    the pixel is pure white, 0 elsewhere."""
    img = np.asarray(red)[::-1]
    return np.where(img == 255, -1.0, 0.0).astype(np.float32)
