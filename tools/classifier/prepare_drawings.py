"""Writes the prepared drawings: for every label of the vocabulary one
made-up player's drawing (`content/drawings/prepared/<item key>.points`) that
the shipped model, run through the game (`marrowick --classify`), recognises
as that label.

    python3 prepare_drawings.py <marrowick-binary> [--candidates N] [--out DIR] [--keep] [--json FILE]

Candidates come from the doodle synthesiser with fixed seeds; of those the
game recognises as their own label, both as drawn and mirrored left to right
(labels that have a side, build_dataset.NO_MIRROR, only as drawn), the one
with the highest score (the lower of the two) is kept. With --keep, a
label's drawing the game still recognises so stays as it is.
Prints the labels with no recognised candidate (their best try is written
anyway) and exits 1 when there are any.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

import numpy as np

import augment
import synth
from build_dataset import mirrors

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')


def item_key(line):
    return line.split(',')[0].strip().lower().replace(' ', '_')


def points_json(strokes):
    return json.dumps({'style': 1, 'data': [
        {'points': [{'x': round(float(x), 3), 'y': round(float(y), 3)} for x, y in s], 'colorIndex': 0}
        for s in strokes]}, separators=(',', ':'))


def classify(binary, files):
    """file -> (label, score) through the game's own drawing path."""
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
    out = {}
    for i in range(0, len(files), 400):
        res = subprocess.run([binary, '--classify'] + files[i:i + 400], env=env, capture_output=True, text=True)
        for line in res.stdout.splitlines():
            parts = line.split('\t')
            if len(parts) == 3 and parts[1] != 'error':
                out[parts[0]] = (parts[1], float(parts[2]))
    return out


def mirror_file(src, dst):
    """The drawing mirrored left to right (the drawing area is symmetric about x = 0)."""
    d = json.load(open(src))
    for stroke in d['data']:
        for p in stroke['points']:
            p['x'] = -p['x']
    with open(dst, 'w') as f:
        f.write(json.dumps(d, separators=(',', ':')) + '\n')


def classify_both(binary, files, lines, tmp):
    """file -> (label, score) as drawn, and the same for its mirror image where its
    label (lines[file]) mirrors; a miss either way reads as the missed answer."""
    flipped = {}
    for n, f in enumerate(files):
        if mirrors(lines[f]):
            flipped[f] = os.path.join(tmp, f'mirrored_{n}.points')
            mirror_file(f, flipped[f])
    plain = classify(binary, files)
    back = classify(binary, list(flipped.values()))
    out = {}
    for f in files:
        a = plain.get(f, ('', -1.0))
        b = back.get(flipped[f], ('', -1.0)) if f in flipped else a
        out[f] = a if a[0] != lines[f] else (b[0], min(a[1], b[1]))
    return out


def candidate(key, seed):
    rng = np.random.default_rng(seed)
    strokes = synth.draw(key, rng)
    # a player's drawing: most of the drawing area, not far off the middle
    world = augment.augment([np.asarray(s, float) * np.array([1.0, -1.0]) for s in strokes], rng,
                            size=float(rng.uniform(7.0, 10.0)), strength=0.8)
    return world


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('binary')
    ap.add_argument('--candidates', type=int, default=12)
    ap.add_argument('--out', default=os.path.join(ROOT, 'content', 'drawings', 'prepared'))
    ap.add_argument('--json', default=None, help='also write the counts here (for the report)')
    ap.add_argument('--keep', action='store_true',
                    help='keep the drawings the game still recognises as their label; redraw only the others')
    a = ap.parse_args()
    lines = [l.strip() for l in open(os.path.join(ROOT, 'content', 'vocabulary.txt'), encoding='utf-8') if l.strip()]
    os.makedirs(a.out, exist_ok=True)
    kept = set()
    with tempfile.TemporaryDirectory() as tmp:
        if a.keep:
            old = {line: os.path.join(a.out, item_key(line) + '.points') for line in lines}
            present = {p: line for line, p in old.items() if os.path.exists(p)}
            answers = classify_both(a.binary, list(present), present, tmp)
            kept = {line for line, p in old.items() if answers.get(p, ('', 0))[0] == line}
        files, owner = [], {}
        for n, line in enumerate(lines):
            if line in kept:
                continue
            for c in range(a.candidates):
                path = os.path.join(tmp, f'{item_key(line)}_{c}.points')
                with open(path, 'w') as f:
                    f.write(points_json(candidate(synth.label_key(line), 1000 * n + c)) + '\n')
                files.append(path)
                owner[path] = line
        answers = classify_both(a.binary, files, owner, tmp)
        missing = []
        for line in lines:
            if line in kept:
                continue
            mine = [p for p in files if owner[p] == line]
            good = [p for p in mine if answers.get(p, ('', 0))[0] == line]
            # the surest recognised candidate; without one, the surest try
            best = max(good or mine, key=lambda p: answers.get(p, ('', -1.0))[1])
            with open(best) as f, open(os.path.join(a.out, item_key(line) + '.points'), 'w') as g:
                g.write(f.read())
            if not good:
                missing.append(f'{line} (best try: {answers.get(best, ("?", 0))[0]})')
    print(f'{len(lines) - len(missing)} of {len(lines)} labels recognised ({len(kept)} drawings kept as they were)')
    if a.json:
        json.dump({'labels': len(lines), 'recognised': len(lines) - len(missing), 'missing': missing,
                   'kept': len(kept)}, open(a.json, 'w'))
    for m in missing:
        print('not recognised:', m)
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
