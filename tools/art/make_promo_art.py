#!/usr/bin/env python3
"""Makes the cross-promotion art: flipbook banners of a few made-up games of our own (8 cells of
128 x 128 in a 512 x 256 picture, read left to right from the top row), the promotion list that
the reference back end serves for local play and tests, and the default promotion the game ships.
Reproducible (no randomness). Run from the repository root with /usr/bin/python3."""
import json
import math
import os
import struct
import zlib

import numpy as np

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CELL, COLS, ROWS = 128, 4, 2


def write_png(path, rgba):
    h, w, _ = rgba.shape
    raw = b"".join(b"\x00" + np.clip(rgba[y], 0, 255).astype(np.uint8).tobytes() for y in range(h))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)
    return png


def hex_rgb(h):
    return np.array([int(h[i:i + 2], 16) for i in (1, 3, 5)], np.float32)


YY, XX = np.mgrid[0:CELL, 0:CELL].astype(np.float32)


def rounded_card(top, bottom):
    """A card with rounded corners and a vertical gradient."""
    t = (YY / (CELL - 1))[..., None]
    rgb = hex_rgb(top) * (1 - t) + hex_rgb(bottom) * t
    r = 22.0
    dx = np.maximum(np.maximum(r - XX, XX - (CELL - 1 - r)), 0)
    dy = np.maximum(np.maximum(r - YY, YY - (CELL - 1 - r)), 0)
    alpha = np.clip(r + 0.5 - np.hypot(dx, dy), 0, 1) * 255
    return np.dstack([rgb, alpha])


def paint(img, mask, colour, alpha=1.0):
    m = (np.clip(mask, 0, 1) * alpha)[..., None]
    img[..., :3] = img[..., :3] * (1 - m) + hex_rgb(colour) * m
    return img


def disc(cx, cy, r):
    return np.clip(r + 0.5 - np.hypot(XX - cx, YY - cy), 0, 1)


def box(x0, y0, x1, y1):
    return np.clip(np.minimum(np.minimum(XX - x0, x1 - XX), np.minimum(YY - y0, y1 - YY)) + 0.5, 0, 1)


def pebble_post(f):
    # A pebble with a letter bounces along the path.
    img = rounded_card("#8FD3C8", "#3E8E8A")
    img = paint(img, box(0, 96, 127, 127), "#F3E3B5")
    t = f / 8.0
    x = 20 + 88 * t
    y = 84 - 52 * abs(math.sin(math.pi * t * 2))
    img = paint(img, disc(x, 96, 14) * 0.35, "#2F5F5C")  # its shadow
    img = paint(img, disc(x, y, 18), "#B9B4AA")
    img = paint(img, box(x - 11, y - 7, x + 11, y + 7), "#FFFFFF")
    return paint(img, box(x - 11, y - 1, x + 11, y + 1), "#E2574C")


def lantern_drift(f):
    # A paper lantern rises over the night water, its glow breathing.
    img = rounded_card("#283A6B", "#101A38")
    img = paint(img, box(0, 100, 127, 127), "#1B2E5A")
    for sx, sy in ((20, 18), (96, 30), (60, 12), (108, 64), (16, 70)):
        img = paint(img, disc(sx, sy, 1.6), "#FFF6C8", 0.5 + 0.5 * math.sin(f + sx))
    y = 86 - 6 * f
    glow = 0.35 + 0.25 * math.sin(f * math.pi / 4)
    img = paint(img, disc(64, y, 34), "#FFB347", glow)
    img = paint(img, box(50, y - 16, 78, y + 16), "#F47B3C")
    img = paint(img, box(50, y - 4, 78, y + 4), "#FFD27A")
    return paint(img, box(58, y + 16, 70, y + 20), "#7A3B1E")


def moss_mortar(f):
    # Stones are stacked into a little tower, moss creeping up with each one.
    img = rounded_card("#F2E2C4", "#D9B98C")
    img = paint(img, box(0, 108, 127, 127), "#7FA65A")
    for i in range(f + 1):
        y1 = 106 - 12 * i
        w = 30 - 2 * (i % 3)
        img = paint(img, box(64 - w, y1 - 10, 64 + w, y1), "#9C8F84" if i % 2 else "#B3A79B")
        img = paint(img, box(64 - w, y1 - 3, 64 - w + 8 + 3 * i, y1), "#5E8C3A")
    return img


def ink_isle(f):
    # A quill draws an island's outline, a sun rising behind it.
    img = rounded_card("#FFE9B0", "#F7B267")
    img = paint(img, disc(64, 80 - 3 * f, 26), "#FF8C42", 0.8)
    img = paint(img, box(0, 92, 127, 127), "#4D9DE0")
    reach = 14 + 12 * f
    img = paint(img, box(14, 84, min(14 + reach, 114), 92), "#3A2745")
    qx = min(14 + reach, 114)
    return paint(img, box(qx - 2, 52, qx + 2, 86), "#FFFFFF")


def sheet(cell):
    rows = []
    for r in range(ROWS):
        rows.append(np.concatenate([cell(r * COLS + c) for c in range(COLS)], axis=1))
    return np.concatenate(rows, axis=0)


GAMES = [
    ("pebble_post", "Pebble Post", "com.quillfen.pebblepost", "cp-pebble-1", pebble_post),
    ("lantern_drift", "Lantern Drift", "com.quillfen.lanterndrift", "cp-lantern-1", lantern_drift),
    ("moss_mortar", "Moss & Mortar", "com.quillfen.mossandmortar", "cp-moss-1", moss_mortar),
]


def main():
    out = os.path.join(ROOT, "content", "crosspromo")
    listing = []
    for key, name, bundle, campaign, cell in GAMES:
        write_png(os.path.join(out, "banners", key + ".png"), sheet(cell))
        listing.append({"imageLink": "{base}promo/%s.png" % key, "clickedLink": "{base}promo/click/" + campaign,
                        "name": name, "impressionLink": "{base}promo/impression/" + campaign, "campaignId": campaign,
                        "bundleId": bundle, "appId": bundle, "resolution": "%dx%d" % (CELL, CELL)})
    with open(os.path.join(out, "crosspromo.json"), "w", encoding="utf-8") as f:
        json.dump(listing, f, indent=1)
        f.write("\n")
    packaged = os.path.join(ROOT, "assets", "StreamingAssets")
    png = write_png(os.path.join(out, "banners", "ink_isle.png"), sheet(ink_isle))
    with open(os.path.join(packaged, "cp_def_img.bin"), "wb") as f:
        f.write(png)
    default = {"imageLink": "", "clickedLink": "", "name": "Ink & Isle", "impressionLink": "", "campaignId": "",
               "bundleId": "com.quillfen.inkandisle", "appId": "com.quillfen.inkandisle",
               "resolution": "%dx%d" % (CELL, CELL)}
    with open(os.path.join(packaged, "cp_def.bin"), "w", encoding="utf-8") as f:
        json.dump(default, f)
    print("wrote", out, "and the default promotion in", packaged)


if __name__ == "__main__":
    main()
