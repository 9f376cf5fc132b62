"""Contact sheets of the doodle synthesiser: one row per label, as the model sees them.

    python3 synth_sheet.py <out-prefix> [per-row] [labels-per-sheet] [--simplified <data-dir>]

Writes <out-prefix>_<k>.png and prints which labels each sheet holds.
"""
import json
import os
import sys

import numpy as np

import augment
import render_ref
import synth
from preview import write_png


def tile(strokes):
    img = render_ref.model_input(render_ref.render(strokes))
    return np.pad(np.where(img < 0, 255, 0).astype(np.uint8), 1, constant_values=128)


def main():
    args = sys.argv[1:]
    simplified = None
    if '--simplified' in args:
        i = args.index('--simplified')
        simplified = args[i + 1]
        del args[i:i + 2]
    prefix = args[0]
    per_row = int(args[1]) if len(args) > 1 else 12
    per_sheet = int(args[2]) if len(args) > 2 else 22
    vocab = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content', 'vocabulary.txt')
    lines = [l.strip() for l in open(vocab, encoding='utf-8') if l.strip()]
    keys = [synth.label_key(l) for l in lines]
    rng = np.random.default_rng(3)
    for k0 in range(0, len(keys), per_sheet):
        rows = []
        for key in keys[k0:k0 + per_sheet]:
            if simplified:
                slug = key.replace(' ', '_')
                path = os.path.join(simplified, 'icons', slug + '.json')
                icons = json.load(open(path))['drawings'] if os.path.exists(path) else []
                row = [tile(augment.augment(augment.simplify(icons[i % len(icons)]['strokes'], rng), rng, strength=float(rng.uniform(0.7, 1.3))))
                       for i in range(per_row)] if icons else [np.full((66, 66), 128, np.uint8)] * per_row
            else:
                row = [tile(augment.augment_doodle(synth.draw(key, rng), rng)) for _ in range(per_row)]
            rows.append(np.concatenate(row, 1))
        out = f'{prefix}_{k0 // per_sheet + 1}.png'
        write_png(out, np.concatenate(rows, 0))
        print(out, ', '.join(keys[k0:k0 + per_sheet]))


if __name__ == '__main__':
    main()
