"""Preview sheet of augmented, rendered samples: python3 preview.py <data-dir> <slug> <out.png> [n]"""
import json
import os
import sys
import zlib
import struct

import numpy as np

import augment
import render_ref


def write_png(path, img):
    h, w = img.shape
    raw = b''.join(b'\x00' + img[y].tobytes() for y in range(h))
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 0, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))


def main():
    data, slug, out = sys.argv[1:4]
    n = int(sys.argv[4]) if len(sys.argv) > 4 else 8
    entry = json.load(open(os.path.join(data, 'icons', slug + '.json')))
    rng = np.random.default_rng(1)
    rows = []
    for d in entry['drawings'][:n]:
        row = []
        for _ in range(10):
            img = render_ref.model_input(render_ref.render(augment.augment(d['strokes'], rng)))
            tile = np.where(img < 0, 255, 0).astype(np.uint8)
            row.append(np.pad(tile, 1, constant_values=128))
        rows.append(np.concatenate(row, 1))
    write_png(out, np.kron(np.concatenate(rows, 0), np.ones((2, 2), np.uint8)))


if __name__ == '__main__':
    main()
