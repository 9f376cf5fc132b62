"""Builds the rendered training and test sets from the extracted icon drawings.

    python3 build_dataset.py <data-dir> [--rounds R] [--per-label N] [--test-sets a,b,c]

Writes <data-dir>/dataset/train_<r>.npz (one file per round, each a fresh
augmentation of every training drawing) and test.npz (drawings of the
held-out icon sets only). Images are the model input bitmaps (rows from the
top, 1 = ink) packed 8 pixels a byte; `y` is the class index, `src` the
index of the drawing in drawings.json.
"""
import argparse
import json
import math
import os
import subprocess
import tempfile
import time
from multiprocessing import Pool

import numpy as np

import augment
import render_ref

TEST_SETS_DEFAULT = ('iconoir', 'mynaui', 'solar')
GAME_RENDERER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'build', 'tools',
                             'classifier', 'doodle_render_game')


def render_with_game(drawings, binary=GAME_RENDERER):
    """The game's own canvas code (doodle_render_game): list of strokes -> uint8 [n, 64, 64]."""
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, 'in.jsonl'), os.path.join(tmp, 'out.u8')
        with open(src, 'w') as f:
            for strokes in drawings:
                f.write(json.dumps({'style': 1, 'data': [
                    {'points': [{'x': float(x), 'y': float(y)} for x, y in s], 'colorIndex': 0}
                    for s in strokes]}) + '\n')
        env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
        subprocess.run([binary, src, dst], check=True, env=env, capture_output=True)
        return np.fromfile(dst, np.uint8).reshape(len(drawings), 64, 64)


def _work(job):
    strokes, seed, count, renderer = job
    rng = np.random.default_rng(seed)
    out = np.empty((count, 64 * 64 // 8), np.uint8)
    worlds = [augment.augment(strokes, rng) for _ in range(count)]
    if renderer == 'game':
        reds = render_with_game(worlds)
    else:       # the CPU copy; the ink's red value varies like pen colours do
        reds = [render_ref.render(w, ink_red=int(rng.integers(0, 200))) for w in worlds]
    for i, red in enumerate(reds):
        out[i] = np.packbits((render_ref.model_input(red) == 0).reshape(-1))
    return out


def load_drawings(data_dir):
    man = json.load(open(os.path.join(data_dir, 'icons', 'manifest.json')))
    drawings = []
    for ci, slug in enumerate(man['slugs']):
        entry = json.load(open(os.path.join(data_dir, 'icons', slug + '.json')))
        for d in entry['drawings']:
            drawings.append({'cls': ci, 'set': d['set'], 'name': d['name'], 'strokes': d['strokes']})
    return man, drawings


def plan(drawings, n_classes, per_label, test_sets, test_per_drawing, test_cap):
    """Samples per drawing: training labels get about per_label samples each,
    spread over their drawings; held-out drawings a fixed small number."""
    train_jobs, test_jobs = [], []
    for c in range(n_classes):
        tr = [i for i, d in enumerate(drawings) if d['cls'] == c and d['set'] not in test_sets]
        te = [i for i, d in enumerate(drawings) if d['cls'] == c and d['set'] in test_sets]
        if tr:
            k = math.ceil(per_label / len(tr))
            train_jobs += [(i, k) for i in tr]
        if te:
            k = max(1, min(test_per_drawing, test_cap // len(te)))
            test_jobs += [(i, k) for i in te]
    return train_jobs, test_jobs


def run(jobs, drawings, seed_base, pool, renderer='ref'):
    args = [(drawings[i]['strokes'], seed_base * 1_000_003 + i, k, renderer) for i, k in jobs]
    chunks = pool.map(_work, args, chunksize=4)
    x = np.concatenate(chunks)
    y = np.concatenate([np.full(k, drawings[i]['cls'], np.int16) for i, k in jobs])
    src = np.concatenate([np.full(k, i, np.int32) for i, k in jobs])
    return x, y, src


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('data_dir')
    ap.add_argument('--rounds', type=int, default=3)
    ap.add_argument('--first-round', type=int, default=0, help='add rounds to an existing data set')
    ap.add_argument('--per-label', type=int, default=1200)
    ap.add_argument('--test-sets', default=','.join(TEST_SETS_DEFAULT))
    ap.add_argument('--test-per-drawing', type=int, default=40)
    ap.add_argument('--test-cap', type=int, default=400)
    ap.add_argument('--workers', type=int, default=max(1, (os.cpu_count() or 2) - 1))
    ap.add_argument('--renderer', choices=('ref', 'game'), default='ref',
                    help="ref: render_ref.py; game: the game's canvas code (build the doodle_render_game target)")
    a = ap.parse_args()
    test_sets = set(s for s in a.test_sets.split(',') if s)
    man, drawings = load_drawings(a.data_dir)
    out = os.path.join(a.data_dir, 'dataset')
    os.makedirs(out, exist_ok=True)
    json.dump({'labels': man['labels'], 'test_sets': sorted(test_sets),
               'drawings': [{k: d[k] for k in ('cls', 'set', 'name')} for d in drawings]},
              open(os.path.join(out, 'drawings.json'), 'w'))
    train_jobs, test_jobs = plan(drawings, len(man['labels']), a.per_label, test_sets,
                                 a.test_per_drawing, a.test_cap)
    with Pool(a.workers) as pool:
        t0 = time.time()
        if a.first_round == 0:
            x, y, src = run(test_jobs, drawings, 7, pool, a.renderer)
            np.savez(os.path.join(out, 'test.npz'), x=x, y=y, src=src)
            print(f'test: {len(y)} samples from {len(test_jobs)} drawings ({time.time() - t0:.0f} s)', flush=True)
        for r in range(a.first_round, a.rounds):
            t0 = time.time()
            x, y, src = run(train_jobs, drawings, 100 + r, pool, a.renderer)
            part = os.path.join(out, f'.partial_train_{r}.npz')
            np.savez(part, x=x, y=y, src=src)
            os.replace(part, os.path.join(out, f'train_{r}.npz'))   # a trainer may be polling
            print(f'train round {r}: {len(y)} samples from {len(train_jobs)} drawings '
                  f'({time.time() - t0:.0f} s)', flush=True)


if __name__ == '__main__':
    main()
