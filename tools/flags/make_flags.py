#!/usr/bin/python3
"""Draws the language flags (simplified designs) as 96 x 64 RGBA PNGs.

Usage: make_flags.py [out_dir]   (default: content/languages/flags)
Every shape is an implicit function over a 4x supersampled pixel grid, then
averaged down, so the output is byte-for-byte reproducible.
"""
import math
import pathlib
import struct
import sys
import zlib

import numpy as np

W, H, SS = 96, 64, 4

RED = (206, 17, 38)
WHITE = (255, 255, 255)
BLUE = (0, 56, 168)
NAVY = (1, 33, 105)
YELLOW = (255, 205, 0)
GOLD = (255, 206, 0)
BLACK = (0, 0, 0)
GREEN = (0, 102, 0)


def write_png(path, rgba):
    h, w, _ = rgba.shape
    raw = b"".join(b"\x00" + rgba[y].tobytes() for y in range(h))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


class Canvas:
    """Flag canvas in units where the flag is 0..1 wide and 0..H/W tall (y down)."""

    def __init__(self, background):
        n = np.arange(W * SS) + 0.5
        m = np.arange(H * SS) + 0.5
        self.x, self.y = np.meshgrid(n / (W * SS), m / (W * SS))
        self.img = np.empty((H * SS, W * SS, 3), np.float64)
        self.img[:] = background
        self.h = H / W

    def fill(self, mask, color):
        self.img[mask] = color

    def rect(self, x0, y0, x1, y1, color):
        self.fill((self.x >= x0) & (self.x < x1) & (self.y >= y0) & (self.y < y1), color)

    def circle(self, cx, cy, r, color):
        self.fill((self.x - cx) ** 2 + (self.y - cy) ** 2 <= r * r, color)

    def polygon_mask(self, pts):
        inside = np.zeros(self.x.shape, bool)
        n = len(pts)
        for i in range(n):
            (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % n]
            crosses = (ya > self.y) != (yb > self.y)
            with np.errstate(divide="ignore", invalid="ignore"):
                xi = xa + (self.y - ya) * (xb - xa) / (yb - ya)
            inside ^= crosses & (self.x < xi)
        return inside

    def star(self, cx, cy, r, color, rotation=0.0):
        pts = []
        for k in range(10):
            a = -math.pi / 2 + rotation + k * math.pi / 5
            rr = r if k % 2 == 0 else r * 0.382
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.fill(self.polygon_mask(pts), color)

    def band(self, x0, y0, x1, y1, half_width, color):
        """A straight bar of the given half width between two points."""
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        along = (self.x - x0) * ux + (self.y - y0) * uy
        across = -(self.x - x0) * uy + (self.y - y0) * ux
        self.fill((along >= 0) & (along <= length) & (np.abs(across) <= half_width), color)

    def rgba(self):
        small = self.img.reshape(H, SS, W, SS, 3).mean(axis=(1, 3))
        out = np.empty((H, W, 4), np.uint8)
        out[..., :3] = np.clip(np.rint(small), 0, 255).astype(np.uint8)
        out[..., 3] = 255
        return out


def horizontal(*colors, weights=None):
    def draw():
        c = Canvas(colors[0])
        ws = weights or [1] * len(colors)
        total, acc = sum(ws), 0
        for color, w in zip(colors, ws):
            c.rect(0, acc / total * c.h, 1, (acc + w) / total * c.h, color)
            acc += w
        return c
    return draw


def vertical(*colors):
    def draw():
        c = Canvas(colors[0])
        for i, color in enumerate(colors):
            c.rect(i / len(colors), 0, (i + 1) / len(colors), c.h, color)
        return c
    return draw


def flag_en():
    c = Canvas(NAVY)
    h = c.h
    for (a, b) in (((0, 0), (1, h)), ((0, h), (1, 0))):
        c.band(a[0], a[1], b[0], b[1], 0.065, WHITE)
    for (a, b) in (((0, 0), (1, h)), ((0, h), (1, 0))):
        c.band(a[0], a[1], b[0], b[1], 0.022, RED)
    c.rect(0, h / 2 - 0.11, 1, h / 2 + 0.11, WHITE)
    c.rect(0.5 - 0.11, 0, 0.5 + 0.11, h, WHITE)
    c.rect(0, h / 2 - 0.065, 1, h / 2 + 0.065, RED)
    c.rect(0.5 - 0.065, 0, 0.5 + 0.065, h, RED)
    return c


def flag_vn():
    c = Canvas((218, 37, 29))
    c.star(0.5, c.h / 2, 0.21, (255, 221, 0))
    return c


def flag_pt():
    c = Canvas((255, 0, 0))
    c.rect(0, 0, 0.4, c.h, GREEN)
    cx, cy = 0.4, c.h / 2
    ring = (c.x - cx) ** 2 + (c.y - cy) ** 2
    c.fill((ring <= 0.17 ** 2) & (ring >= 0.12 ** 2), YELLOW)
    c.band(cx - 0.16, cy, cx + 0.16, cy, 0.012, YELLOW)
    c.rect(cx - 0.085, cy - 0.1, cx + 0.085, cy + 0.06, WHITE)
    shield = c.polygon_mask([(cx - 0.085, cy + 0.06), (cx + 0.085, cy + 0.06), (cx, cy + 0.13)])
    c.fill(shield, WHITE)
    c.rect(cx - 0.06, cy - 0.075, cx + 0.06, cy + 0.05, (0, 32, 160))
    c.fill(c.polygon_mask([(cx - 0.06, cy + 0.05), (cx + 0.06, cy + 0.05), (cx, cy + 0.1)]),
           (0, 32, 160))
    return c


def flag_jp():
    c = Canvas(WHITE)
    c.circle(0.5, c.h / 2, 0.2, (188, 0, 45))
    return c


def flag_zh():
    c = Canvas((238, 28, 37))
    u = c.h / 20  # grid unit of the canton
    yellow = (255, 255, 0)
    c.star(5 * u, 5 * u, 3 * u, yellow)
    for sx, sy in ((10, 2), (12, 4), (12, 7), (10, 9)):
        angle = math.atan2(5 - sy, 5 - sx) + math.pi / 2
        c.star(sx * u, sy * u, 1 * u, yellow, rotation=angle)
    return c


def flag_ko():
    c = Canvas(WHITE)
    cx, cy, r = 0.5, c.h / 2, 0.16
    a = math.atan2(2, 3)
    ca, sa = math.cos(a), math.sin(a)
    u = (c.x - cx) * ca + (c.y - cy) * sa
    v = -(c.x - cx) * sa + (c.y - cy) * ca
    disc = u * u + v * v <= r * r
    red, blue = (205, 46, 58), (0, 71, 160)
    upper = v < 0
    left = (u + r / 2) ** 2 + v * v <= (r / 2) ** 2
    right = (u - r / 2) ** 2 + v * v <= (r / 2) ** 2
    is_red = (upper | left) & ~right
    c.fill(disc & is_red, red)
    c.fill(disc & ~is_red, blue)

    # Trigrams: three bars each, solid (1) or broken (0), innermost bar first.
    trigrams = {(-1, -1): (1, 1, 1), (1, 1): (0, 0, 0), (1, -1): (0, 1, 0), (-1, 1): (1, 0, 1)}
    for (sx, sy), bars in trigrams.items():
        dx, dy = sx * 3, sy * 2
        n = math.hypot(dx, dy)
        ux, uy = dx / n, dy / n          # outward along the diagonal
        px, py = -uy, ux                 # along a bar
        for i, solid in enumerate(bars):
            d = 0.235 + i * 0.04
            bx, by = cx + ux * d, cy + uy * d
            half_len, gap = 0.075, 0.012
            segments = [(-half_len, half_len)] if solid else [(-half_len, -gap), (gap, half_len)]
            for s0, s1 in segments:
                c.band(bx + px * s0, by + py * s0, bx + px * s1, by + py * s1, 0.013, BLACK)
    return c


FLAGS = {
    "EN": flag_en,
    "VN": flag_vn,
    "FR": vertical((0, 35, 149), WHITE, (237, 41, 57)),
    "SP": horizontal((170, 21, 27), (241, 191, 0), (170, 21, 27), weights=(1, 2, 1)),
    "PT": flag_pt,
    "DE": horizontal(BLACK, (221, 0, 0), GOLD),
    "JP": flag_jp,
    "ZH": flag_zh,
    "KO": flag_ko,
    "RU": horizontal(WHITE, (0, 57, 166), (213, 43, 30)),
}


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "content/languages/flags"
    out.mkdir(parents=True, exist_ok=True)
    for code, draw in FLAGS.items():
        path = out / ("flag_%s.png" % code.lower())
        write_png(path, draw().rgba())
        print("wrote", path)


if __name__ == "__main__":
    main()
