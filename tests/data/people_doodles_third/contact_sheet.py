#!/usr/bin/env python3
"""Renders .points drawings into a grid PNG (no dependencies).

    python3 contact_sheet.py OUT.png FILE.points... [--cols N] [--cell PX]
"""
import json
import math
import struct
import sys
import zlib


def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    args = sys.argv[1:]
    cols, cell = 12, 150
    if "--cols" in args:
        i = args.index("--cols")
        cols = int(args[i + 1])
        del args[i:i + 2]
    if "--cell" in args:
        i = args.index("--cell")
        cell = int(args[i + 1])
        del args[i:i + 2]
    out, files = args[0], args[1:]
    nrows = (len(files) + cols - 1) // cols
    W, H = cols * cell, nrows * cell
    img = [bytearray(b"\xff" * W) for _ in range(H)]
    half = 6.5  # world units shown around the origin
    for n, path in enumerate(files):
        ox, oy = (n % cols) * cell, (n // cols) * cell
        for x in range(cell):  # cell border and the +-6 area mark
            img[oy][ox + x] = 160
        for y in range(cell):
            img[oy + y][ox] = 160
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)

        def px(p):
            return (ox + (p["x"] + half) / (2 * half) * cell, oy + (half - p["y"]) / (2 * half) * cell)
        for st in doc["data"]:
            pts = [px(p) for p in st["points"]]
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] or pts):
                L = max(1, int(math.hypot(x1 - x0, y1 - y0) * 2))
                for k in range(L + 1):
                    x, y = x0 + (x1 - x0) * k / L, y0 + (y1 - y0) * k / L
                    for ddx in (0, 1):
                        for ddy in (0, 1):
                            xi, yi = int(x) + ddx, int(y) + ddy
                            if ox < xi < ox + cell and oy < yi < oy + cell:
                                img[yi][xi] = 0
    write_png(out, W, H, img)


if __name__ == "__main__":
    main()
