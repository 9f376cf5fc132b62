#!/usr/bin/env python3
"""Makes the demo scene's pictures (reproducible: no randomness)."""
import math
import os
import struct
import sys
import zlib

import numpy as np


def write_png(path, rgba):
    h, w, _ = rgba.shape
    raw = b"".join(b"\x00" + rgba[y].astype(np.uint8).tobytes() for y in range(h))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def star(size=128):
    yy, xx = np.mgrid[0:size, 0:size].astype(np.float32)
    cx = cy = (size - 1) / 2
    ang = np.arctan2(yy - cy, xx - cx)
    r = np.hypot(xx - cx, yy - cy) / (size / 2)
    # A five-pointed star: the radius limit swings between inner and outer.
    limit = 0.45 + 0.5 * (0.5 + 0.5 * np.cos(5 * (ang + math.pi / 2)))
    inside = r < limit
    img = np.zeros((size, size, 4), np.float32)
    img[..., 0] = 255
    img[..., 1] = 200 - 80 * r
    img[..., 2] = 40
    img[..., 3] = np.where(inside, 255, 0)
    return img


def rounded_rect(w, h, radius, color, border=None):
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    dx = np.maximum(np.maximum(radius - xx, xx - (w - 1 - radius)), 0)
    dy = np.maximum(np.maximum(radius - yy, yy - (h - 1 - radius)), 0)
    d = np.hypot(dx, dy)
    alpha = np.clip(radius - d + 0.5, 0, 1) * 255
    img = np.zeros((h, w, 4), np.float32)
    img[..., :3] = color
    if border is not None:
        edge = (d > radius - 6) | (xx < 6) | (xx > w - 7) | (yy < 6) | (yy > h - 7)
        img[edge, :3] = border
    img[..., 3] = alpha
    return img


def main(out):
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "star.png"), star())
    write_png(os.path.join(out, "panel.png"), rounded_rect(256, 160, 32, (250, 244, 228), (90, 70, 50)))
    write_png(os.path.join(out, "button.png"), rounded_rect(256, 96, 40, (80, 170, 90)))
    write_png(os.path.join(out, "tile.png"), rounded_rect(160, 160, 24, (120, 150, 230), (40, 60, 140)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../content/art/demo"))
