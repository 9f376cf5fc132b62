"""Builds the rendered training and test sets from the extracted icon drawings
and the doodle synthesiser.

    python3 build_dataset.py <data-dir> [--rounds R] [--mix I,S,D] [--test-sets a,b,c]

Writes <data-dir>/dataset/train_<r>.npz (one file per round, each a fresh
augmentation of every training drawing: icons as they are, icons simplified
the way a person would redraw them, and synthesised doodles; `kind` 0, 1, 2),
test.npz (drawings of the held-out icon sets only) and test_synth.npz
(synthesised doodles with their own seeds, a check of the synthesiser's
share). Images are the model input bitmaps (rows from the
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
import synth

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


KIND_ICON, KIND_SIMPLE, KIND_SYNTH = 0, 1, 2

# Labels whose meaning has a side: brand marks are always drawn facing one way
# (a mirrored one is another shape, or the bird). Every other label is drawn
# facing either way, so half of its samples are mirrored.
NO_MIRROR = ('facebook', 'twitter')


def mirrors(label):
    return synth.label_key(label) not in NO_MIRROR


def _drawing(kind, data, rng, flip=False):
    """One finger-drawn world drawing from an icon (as it is or simplified) or the
    synthesiser; flip mirrors it left to right (the area is symmetric about x = 0)."""
    w = _drawing_as_is(kind, data, rng)
    return [p * np.array([-1.0, 1.0], np.float32) for p in w] if flip else w


def _drawing_as_is(kind, data, rng):
    if kind == KIND_SYNTH:
        return augment.augment_doodle(synth.draw(data, rng), rng)
    if kind == KIND_SIMPLE:
        return augment.augment(augment.simplify(data, rng), rng, strength=float(rng.uniform(0.7, 1.3)))
    return augment.augment(data, rng)


def _worlds(batch):
    worlds = []
    for kind, data, seed, count, _, mirror in batch:
        rng = np.random.default_rng(seed)
        flips = np.random.default_rng([seed, 1]).random(count) < 0.5 if mirror else np.zeros(count, bool)
        worlds += [_drawing(kind, data, rng, bool(f)) for f in flips]
    return worlds


def _work(batch):
    """A batch of jobs (kind, data, seed, count, renderer, mirror), drawn in one renderer
    call (the game's renderer costs a process start per call). With mirror, each
    sample is mirrored with probability 1/2 (its own generator: the drawings
    themselves stay those of the seed)."""
    worlds, renderer = _worlds(batch), batch[0][4]
    if renderer == 'game':
        reds = render_with_game(worlds)
    else:       # the CPU copy; the ink's red value varies like pen colours do
        rng = np.random.default_rng(batch[0][2])
        reds = [render_ref.render(w, ink_red=int(rng.integers(0, 200))) for w in worlds]
    out = np.empty((len(worlds), 64 * 64 // 8), np.uint8)
    for i, red in enumerate(reds):
        out[i] = np.packbits((render_ref.model_input(red) == 0).reshape(-1))
    return out


def _batches(args, size=256):
    out, cur, n = [], [], 0
    for a in args:
        cur.append(a)
        n += a[3]
        if n >= size:
            out.append(cur)
            cur, n = [], 0
    if cur:
        out.append(cur)
    return out


def load_drawings(data_dir):
    man = json.load(open(os.path.join(data_dir, 'icons', 'manifest.json')))
    drawings = []
    for ci, slug in enumerate(man['slugs']):
        entry = json.load(open(os.path.join(data_dir, 'icons', slug + '.json')))
        for d in entry['drawings']:
            drawings.append({'cls': ci, 'set': d['set'], 'name': d['name'], 'strokes': d['strokes']})
    return man, drawings


def plan(drawings, labels, mix, test_sets, test_per_drawing, test_cap):
    """Jobs (kind, drawing index or label key, class, count). Training labels
    get mix = (icons, simplified icons, synthesised) samples each, spread over
    their training drawings; a label without training icons gets all of them
    from the synthesiser. Held-out icon drawings get a fixed small number."""
    n_icon, n_simple, n_synth = mix
    train_jobs, test_jobs = [], []
    for c, label in enumerate(labels):
        tr = [i for i, d in enumerate(drawings) if d['cls'] == c and d['set'] not in test_sets]
        te = [i for i, d in enumerate(drawings) if d['cls'] == c and d['set'] in test_sets]
        synth_n = n_synth
        if tr:
            train_jobs += [(KIND_ICON, i, c, math.ceil(n_icon / len(tr))) for i in tr]
            train_jobs += [(KIND_SIMPLE, i, c, math.ceil(n_simple / len(tr))) for i in tr]
        else:
            synth_n += n_icon + n_simple
        key = synth.label_key(label)
        for j in range(math.ceil(synth_n / 50)):       # jobs of 50 for the worker pool
            train_jobs.append((KIND_SYNTH, key, c, min(50, synth_n - 50 * j)))
        if te:
            k = max(1, min(test_per_drawing, test_cap // len(te)))
            test_jobs += [(KIND_ICON, i, c, k) for i in te]
    return train_jobs, test_jobs


def synth_check_jobs(labels, per_label):
    return [(KIND_SYNTH, synth.label_key(l), c, per_label) for c, l in enumerate(labels)]


def run(jobs, drawings, seed_base, pool, renderer='ref', mirror=None):
    """mirror: per class, whether its training samples are mirrored half of the time
    (None: never, as for the held-out test sets)."""
    args = [(kind, key if kind == KIND_SYNTH else drawings[key]['strokes'],
             seed_base * 1_000_003 + n * 7919 + kind, k, renderer, bool(mirror and mirror[c]))
            for n, (kind, key, c, k) in enumerate(jobs)]
    chunks = pool.map(_work, _batches(args), chunksize=1)
    x = np.concatenate(chunks)
    y = np.concatenate([np.full(k, c, np.int16) for kind, key, c, k in jobs])
    src = np.concatenate([np.full(k, key if kind != KIND_SYNTH else -1, np.int32) for kind, key, c, k in jobs])
    kinds = np.concatenate([np.full(k, kind, np.int8) for kind, key, c, k in jobs])
    return x, y, src, kinds


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('data_dir')
    ap.add_argument('--rounds', type=int, default=3)
    ap.add_argument('--first-round', type=int, default=0, help='add rounds to an existing data set')
    ap.add_argument('--mix', default='500,300,700',
                    help='training samples per label and round: icons, simplified icons, synthesised doodles')
    ap.add_argument('--synth-check', type=int, default=30, help='synthesised check samples per label')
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
    json.dump({'labels': man['labels'], 'test_sets': sorted(test_sets), 'mix': a.mix,
               'drawings': [{k: d[k] for k in ('cls', 'set', 'name')} for d in drawings]},
              open(os.path.join(out, 'drawings.json'), 'w'))
    mix = tuple(int(v) for v in a.mix.split(','))
    train_jobs, test_jobs = plan(drawings, man['labels'], mix, test_sets, a.test_per_drawing, a.test_cap)
    with Pool(a.workers) as pool:
        t0 = time.time()
        if a.first_round == 0:
            x, y, src, kinds = run(test_jobs, drawings, 7, pool, a.renderer)
            np.savez(os.path.join(out, 'test.npz'), x=x, y=y, src=src)
            print(f'test: {len(y)} samples from {len(test_jobs)} drawings ({time.time() - t0:.0f} s)', flush=True)
            x, y, src, kinds = run(synth_check_jobs(man['labels'], a.synth_check), drawings, 9, pool, a.renderer)
            np.savez(os.path.join(out, 'test_synth.npz'), x=x, y=y, src=src)
        for r in range(a.first_round, a.rounds):
            t0 = time.time()
            x, y, src, kinds = run(train_jobs, drawings, 100 + r, pool, a.renderer,
                                   [mirrors(l) for l in man['labels']])
            part = os.path.join(out, f'.partial_train_{r}.npz')
            np.savez(part, x=x, y=y, src=src, kind=kinds)
            os.replace(part, os.path.join(out, f'train_{r}.npz'))   # a trainer may be polling
            print(f'train round {r}: {len(y)} samples ({np.bincount(kinds, minlength=3).tolist()} '
                  f'icons/simplified/synthesised) from {len(train_jobs)} jobs '
                  f'({time.time() - t0:.0f} s)', flush=True)


if __name__ == '__main__':
    main()
