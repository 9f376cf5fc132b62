#!/usr/bin/python3
"""Writes the tileable pen pattern textures of the colour shop (32 x 32 RGBA PNG).

Each pattern is white marks on transparency, laid over the pen colour. Run with Debian's
python: /usr/bin/python3 content/shop/make_patterns.py
"""
import os
import struct
import zlib

import numpy as np

SIZE = 32
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "patterns")


def write_png(path, rgba):
    h, w, _ = rgba.shape
    raw = b"".join(b"\x00" + rgba[y].tobytes() for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def marks(alpha):
    """White pixels with the given coverage (0..1) as alpha."""
    a = np.clip(np.round(alpha * 255), 0, 255).astype(np.uint8)
    rgba = np.full((SIZE, SIZE, 4), 255, dtype=np.uint8)
    rgba[..., 3] = a
    return rgba


y, x = np.mgrid[0:SIZE, 0:SIZE].astype(np.float64) + 0.5
period = SIZE / 4.0  # four repeats per tile keeps every pattern seamless


def smooth_band(d, half_width):
    return np.clip(half_width + 0.5 - np.abs(d), 0.0, 1.0)


def stripes():
    # Diagonal stripes: distance to the nearest line x + y = k * period.
    u = np.mod(x + y, period) - period / 2
    return marks(0.6 * smooth_band(u, 1.5))


def dots():
    cx = np.mod(x, period) - period / 2
    cy = np.mod(y, period) - period / 2
    r = np.sqrt(cx * cx + cy * cy)
    return marks(0.7 * np.clip(2.2 + 0.5 - r, 0.0, 1.0))


def checks():
    cell = SIZE / 4
    on = (np.floor(x / cell) + np.floor(y / cell)) % 2 == 0
    return marks(np.where(on, 0.35, 0.0))


def waves():
    # A sine of whole periods across the tile wraps seamlessly in both directions.
    centre = SIZE / 8 + 2.0 * np.sin(2 * np.pi * x / SIZE * 2)
    d = np.mod(y - centre, period) - period / 2
    return marks(0.6 * smooth_band(d, 1.0))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in (("stripes", stripes), ("dots", dots), ("checks", checks), ("waves", waves)):
        write_png(os.path.join(OUT, name + ".png"), make())
        print("wrote", os.path.join(OUT, name + ".png"))


if __name__ == "__main__":
    main()
