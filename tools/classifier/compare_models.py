"""Scores .tflite models (through TensorFlow Lite itself, tflite_check.js) on the
held-out icon samples (dataset/test.npz, game renders) and on the people-like
test set (its finished drawings drawn by the game's canvas code), so the shipped
model and a new one are judged on the same images.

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


def main():
    data, out = sys.argv[1:3]
    models = dict(a.split('=', 1) for a in sys.argv[3:])
    meta = json.load(open(os.path.join(data, 'dataset', 'drawings.json')))
    labels = meta['labels']
    test = np.load(os.path.join(data, 'dataset', 'test.npz'))
    icons_x, icons_y = unpack(test['x']).numpy(), test['y'].astype(np.int64)
    index = {people_eval.first_name(l): i for i, l in enumerate(labels)}
    people = {}     # result key prefix -> (images, classes) of a people-like set's finished drawings
    for key, folder in (('people', 'people_doodles'), ('indep', 'people_doodles_indep')):
        path = os.path.join(people_eval.ROOT, 'tests', 'data', folder)
        if not os.path.isdir(path):
            continue
        items = people_eval.load_set(path)
        reds = build_dataset.render_with_game([s for _, _, s in items])
        people[key] = (np.stack([render_ref.model_input(r) for r in reds])[:, None],
                       np.array([index[l] for _, l, _ in items]))
    res = {}
    for name, path in models.items():
        i1, i3 = topk(scores(path, icons_x), icons_y)
        res[name] = {'model': os.path.basename(path), 'bytes': os.path.getsize(path), 'icons_top1': i1, 'icons_top3': i3,
                     'icons_samples': int(len(icons_y))}
        for key, (px, py) in people.items():
            p1, p3 = topk(scores(path, px), py)
            res[name].update({f'{key}_top1': p1, f'{key}_top3': p3, f'{key}_drawings': int(len(py))})
        print(name, json.dumps(res[name]))
    json.dump(res, open(out, 'w'), indent=1)


if __name__ == '__main__':
    main()
