"""Scores a trained model on the people-like test set (tests/data/people_doodles):
top-1 through the game itself (`marrowick --classify`), top-3 and the
strokes needed before the right label first comes out on top (the game
guesses after every stroke) from the game's own 64 x 64 images
(doodle_render_game) and the PyTorch model.

    python3 people_eval.py <model.pt|model.tflite> <marrowick> <out.json> [--renderer BIN] [--set DIR] [--mirror]

With --mirror every drawing is also scored mirrored left to right. A .tflite model (its
labels.txt beside it or --labels) is run through TensorFlow Lite; top-1 is always the game's,
so the game must be built with the model scored.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
import torch

import build_dataset
import render_ref
from train import DoodleNet, unpack

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')


def first_name(label):
    return label.split(',')[0].strip().lower()


def load_set(folder):
    rows = [l.rstrip('\n').split('\t') for l in open(os.path.join(folder, 'labels.tsv'), encoding='utf-8') if l.strip()]
    out = []
    for name, label in rows:
        d = json.load(open(os.path.join(folder, name)))
        out.append((os.path.join(folder, name), first_name(label),     # a label may be a whole vocabulary line
                    [np.array([[p['x'], p['y']] for p in s['points']], np.float32) for s in d['data']]))
    return out


def game_answers(binary, files):
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
    res = subprocess.run([binary, '--classify'] + files, env=env, capture_output=True, text=True)
    return {p[0]: p[1] for p in (l.split('\t') for l in res.stdout.splitlines()) if len(p) == 3}


def mirror_file(src, dst):
    """The drawing mirrored left to right (the drawing area is symmetric about x = 0)."""
    d = json.load(open(src))
    for stroke in d['data']:
        for p in stroke['points']:
            p['x'] = -p['x']
    json.dump(d, open(dst, 'w'))


def mirrored_set(items, folder):
    out = []
    for path, label, strokes in items:
        dst = os.path.join(folder, os.path.basename(path))
        mirror_file(path, dst)
        out.append((dst, label, [s * np.array([-1.0, 1.0], np.float32) for s in strokes]))
    return out


def torch_predict(net):
    def predict(x):
        x = torch.from_numpy(x)
        with torch.no_grad():
            return torch.cat([torch.softmax(net(x[i:i + 512]), 1) for i in range(0, len(x), 512)]).numpy()
    return predict


def tflite_predict(path):
    """The class scores of an exported model through TensorFlow Lite itself (a shipped model
    keeps no PyTorch checkpoint)."""
    import compare_models
    return lambda x: compare_models.scores(path, x)


def load_model(path, labels_file=None):
    """(labels, predict) of a PyTorch checkpoint or of a .tflite file with its labels.txt."""
    if path.endswith('.tflite'):
        labels_file = labels_file or os.path.join(os.path.dirname(path), 'labels.txt')
        labels = [l.rstrip('\n') for l in open(labels_file, encoding='utf-8') if l.strip()]
        return labels, tflite_predict(path)
    ck = torch.load(path)
    net = DoodleNet(len(ck['labels']), tuple(ck['channels']))
    net.load_state_dict(ck['model'])
    net.eval()
    return ck['labels'], torch_predict(net)


def score(predict, labels, items, binary, renderer):
    """Top-1 through the game, top-3 and strokes to the first right answer from the model."""
    index = {first_name(l): i for i, l in enumerate(labels)}
    game = game_answers(binary, [p for p, _, _ in items])
    # every prefix of every drawing, as the game sees it after each stroke
    prefixes, owner = [], []
    for n, (_, _, strokes) in enumerate(items):
        for k in range(1, len(strokes) + 1):
            prefixes.append(strokes[:k])
            owner.append((n, k))
    reds = build_dataset.render_with_game(prefixes, renderer)
    probs = predict(np.stack([render_ref.model_input(r) for r in reds])[:, None].astype(np.float32))
    first_right = {}
    final = {}
    for (n, k), p in zip(owner, probs):
        want = index[items[n][1]]
        if n not in first_right and int(p.argmax()) == want:
            first_right[n] = k
        if k == len(items[n][2]):
            final[n] = p
    per, conf = {}, {}
    steps, never = [], 0
    agree = 0
    for n, (path, label, strokes) in enumerate(items):
        want = index[label]
        top3 = np.argsort(-final[n])[:3]
        got = game.get(path, 'error')
        right = first_name(got) == label
        agree += int(first_name(got) == first_name(labels[int(top3[0])]))
        e = per.setdefault(label, {'n': 0, 'top1': 0, 'top3': 0})
        e['n'] += 1
        e['top1'] += int(right)
        e['top3'] += int(want in top3)
        if not right:
            key = f'{label} -> {first_name(got)}'
            conf[key] = conf.get(key, 0) + 1
        if n in first_right:
            steps.append(first_right[n] / 1.0)
        else:
            never += 1
    total = len(items)
    res = {
        'drawings': total, 'labels': len(per),
        'top1': sum(v['top1'] for v in per.values()) / total,
        'top3': sum(v['top3'] for v in per.values()) / total,
        'per_label': {k: {'n': v['n'], 'top1': v['top1'] / v['n'], 'top3': v['top3'] / v['n']} for k, v in per.items()},
        'confusions': sorted(conf.items(), key=lambda kv: -kv[1]),
        'strokes_to_first_right_median': float(np.median(steps)) if steps else None,
        'strokes_median': float(np.median([len(s) for _, _, s in items])),
        'never_right_share': never / total,
        'game_and_torch_agree': agree / total,
    }
    return res


def summary(res):
    return (f"top-1 {res['top1'] * 100:.1f} % (game), top-3 {res['top3'] * 100:.1f} %, "
            f"first right after {res['strokes_to_first_right_median']} strokes (median; drawings have "
            f"{res['strokes_median']}), never {res['never_right_share'] * 100:.1f} %, game = torch "
            f"{res['game_and_torch_agree'] * 100:.1f} %")


def worst(res):
    w = sorted(res['per_label'].items(), key=lambda kv: kv[1]['top1'])[:8]
    return ', '.join(f"{k} {v['top1'] * 100:.0f} %" for k, v in w)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('model')
    ap.add_argument('binary')
    ap.add_argument('out')
    ap.add_argument('--renderer', default=build_dataset.GAME_RENDERER)
    ap.add_argument('--set', default=os.path.join(ROOT, 'tests', 'data', 'people_doodles'))
    ap.add_argument('--icons', default=None, help='data dir: also the held-out icon confusions (dataset/test.npz)')
    ap.add_argument('--mirror', action='store_true', help='also every drawing mirrored left to right (under "mirrored")')
    ap.add_argument('--labels', default=None, help='labels.txt of a .tflite model (default: the one beside it)')
    a = ap.parse_args()
    labels, predict = load_model(a.model, a.labels)
    items = load_set(a.set)
    res = score(predict, labels, items, a.binary, a.renderer)
    if a.mirror:
        with tempfile.TemporaryDirectory() as tmp:
            res['mirrored'] = score(predict, labels, mirrored_set(items, tmp), a.binary, a.renderer)
    if a.icons:
        test = np.load(os.path.join(a.icons, 'dataset', 'test.npz'))
        ty = test['y'].astype(np.int64)
        pred = np.concatenate([predict(unpack(test['x'][i:i + 4096]).numpy()).argmax(1)
                               for i in range(0, len(ty), 4096)])
        ic = {}
        for want, got in zip(ty, pred):
            if want != got:
                key = f'{first_name(labels[want])} -> {first_name(labels[got])}'
                ic[key] = ic.get(key, 0) + 1
        res['icon_confusions'] = sorted(ic.items(), key=lambda kv: -kv[1])
        res['icon_top1'] = float((pred == ty).mean())
    json.dump(res, open(a.out, 'w'), indent=1)
    print('people-like:', summary(res))
    print('worst:', worst(res))
    if a.mirror:
        print('mirrored:', summary(res['mirrored']))
        print('worst mirrored:', worst(res['mirrored']))


if __name__ == '__main__':
    sys.exit(main())
