"""Scores .tflite models (through TensorFlow Lite itself, tflite_check.js) on the
held-out icon samples (dataset/test.npz, game renders) and on each people-like
test set as drawn and mirrored left to right (the game's canvas code draws each
drawing after every stroke: top-1, top-3 and the weakest label of the finished
drawings, strokes to the first right top answer), so the shipped model and a new
one are judged on the same images.

    python3 compare_models.py <data-dir> <out.json> <name>=<model.tflite>...
"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np

import build_dataset
import people_eval
import render_ref
from train import unpack


def scores(model, x):
    with tempfile.TemporaryDirectory() as tmp:
        xin, xout = os.path.join(tmp, 'in.f32'), os.path.join(tmp, 'out.f32')
        x.astype(np.float32).tofile(xin)
        here = os.path.dirname(os.path.abspath(__file__))
        subprocess.run(['node', os.path.join(here, 'tflite_check.js'), model, xin, xout], check=True,
                       capture_output=True)
        return np.fromfile(xout, np.float32).reshape(len(x), -1)


def topk(s, y):
    t3 = np.argsort(-s, 1)[:, :3]
    return float((t3[:, 0] == y).mean()), float((t3 == y[:, None]).any(1).mean())


SETS = (('people', 'people_doodles'), ('indep', 'people_doodles_indep'), ('third', 'people_doodles_third'))


def prefix_images(items):
    """The game's images of every drawing after each of its strokes, and which drawing and stroke each is."""
    prefixes, owner = [], []
    for n, (_, _, strokes) in enumerate(items):
        for k in range(1, len(strokes) + 1):
            prefixes.append(strokes[:k])
            owner.append((n, k, k == len(strokes)))
    reds = build_dataset.render_with_game(prefixes)
    return np.stack([render_ref.model_input(r) for r in reds])[:, None], owner


def set_figures(s, owner, items, index):
    """Top-1, top-3 and the weakest label from the finished drawings, and strokes to the first right
    top answer (median) with the share never right on top, guessing after every stroke."""
    y = np.array([index[l] for _, l, _ in items])
    first, final = {}, {}
    for (n, k, last), row in zip(owner, s):
        if n not in first and int(row.argmax()) == y[n]:
            first[n] = k
        if last:
            final[n] = row
    fin = np.stack([final[n] for n in range(len(items))])
    t1, t3 = topk(fin, y)
    right = np.argmax(fin, 1) == y
    per = {}
    for (_, label, _), ok in zip(items, right):
        e = per.setdefault(label, [0, 0])
        e[0] += 1
        e[1] += int(ok)
    low = min(per.items(), key=lambda kv: (kv[1][1] / kv[1][0], kv[0]))
    return {'top1': t1, 'top3': t3, 'drawings': len(items), 'worst_label': low[0], 'worst_top1': low[1][1] / low[1][0],
            'strokes_to_first_right_median': float(np.median(list(first.values()))) if first else None,
            'never_right_share': 1 - len(first) / len(items)}


def main():
    data, out = sys.argv[1:3]
    models = dict(a.split('=', 1) for a in sys.argv[3:])
    meta = json.load(open(os.path.join(data, 'dataset', 'drawings.json')))
    labels = meta['labels']
    test = np.load(os.path.join(data, 'dataset', 'test.npz'))
    icons_x, icons_y = unpack(test['x']).numpy(), test['y'].astype(np.int64)
    index = {people_eval.first_name(l): i for i, l in enumerate(labels)}
    people = {}     # result key prefix -> (images after each stroke, their owners, the drawings)
    with tempfile.TemporaryDirectory() as tmp:
        for key, folder in SETS:
            path = os.path.join(people_eval.ROOT, 'tests', 'data', folder)
            if not os.path.isfile(os.path.join(path, 'labels.tsv')):
                continue
            items = people_eval.load_set(path)
            os.makedirs(os.path.join(tmp, key))
            for k, its in ((key, items), (key + '_mirrored', people_eval.mirrored_set(items, os.path.join(tmp, key)))):
                people[k] = prefix_images(its) + (its,)
    res = {}
    for name, path in models.items():
        i1, i3 = topk(scores(path, icons_x), icons_y)
        res[name] = {'model': os.path.basename(path), 'bytes': os.path.getsize(path), 'icons_top1': i1, 'icons_top3': i3,
                     'icons_samples': int(len(icons_y))}
        for key, (px, owner, items) in people.items():
            f = set_figures(scores(path, px), owner, items, index)
            res[name].update({f'{key}_{k}': v for k, v in f.items()})
        print(name, json.dumps(res[name]))
    json.dump(res, open(out, 'w'), indent=1)


if __name__ == '__main__':
    main()
