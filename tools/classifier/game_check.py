"""Compares the reference renderer with the game: augmented held-out drawings
are written as .points files, replayed through the game's own drawing
controller and recognition canvas (`marrowick --classify`), and also rendered
by render_ref.py and scored by the PyTorch model.

    python3 game_check.py <data-dir> <marrowick-binary> [count]

Prints how often the two pipelines pick the same label, their scores, and the
accuracy of each.
"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
import torch

import augment
import render_ref
from train import DoodleNet


def points_json(strokes):
    return json.dumps({'style': 1, 'data': [
        {'points': [{'x': float(x), 'y': float(y)} for x, y in s], 'colorIndex': 0} for s in strokes]})


def main():
    data, binary = sys.argv[1:3]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    meta = json.load(open(os.path.join(data, 'dataset', 'drawings.json')))
    ck = torch.load(os.path.join(data, 'train', 'model.pt'))
    labels = ck['labels']
    net = DoodleNet(len(labels), tuple(ck['channels']))
    net.load_state_dict(ck['model'])
    net.eval()
    held = [i for i, d in enumerate(meta['drawings']) if d['set'] in set(meta['test_sets'])]
    rng = np.random.default_rng(5)
    pick = rng.choice(held, size=min(count, len(held)), replace=len(held) < count)
    slug = {i: l.split(',')[0].strip().replace(' ', '_') for i, l in enumerate(labels)}
    cache = {}
    with tempfile.TemporaryDirectory() as tmp:
        files, truth, ref_label, ref_score = [], [], [], []
        for k, i in enumerate(pick):
            d = meta['drawings'][i]
            if i not in cache:
                entry = json.load(open(os.path.join(data, 'icons', slug[d['cls']] + '.json')))
                cache[i] = next(e['strokes'] for e in entry['drawings'] if e['set'] == d['set'] and e['name'] == d['name'])
            strokes = augment.augment(cache[i], rng)
            path = os.path.join(tmp, f'{k:04d}.points')
            with open(path, 'w') as f:
                f.write(points_json(strokes))
            files.append(path)
            truth.append(d['cls'])
            x = torch.from_numpy(render_ref.model_input(render_ref.render(strokes)))[None, None]
            with torch.no_grad():
                p = torch.softmax(net(x), 1)[0].numpy()
            ref_label.append(int(p.argmax()))
            ref_score.append(float(p.max()))
        env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
        out = subprocess.run([binary, '--classify'] + files, capture_output=True, text=True, env=env)
        game = {}
        for line in out.stdout.splitlines():
            parts = line.split('\t')
            if len(parts) == 3 and parts[0] in files:
                game[parts[0]] = (parts[1], parts[2])
    index = {l: i for i, l in enumerate(labels)}
    same, diffs, g_ok, r_ok, n = 0, [], 0, 0, 0
    for f, t, rl, rs in zip(files, truth, ref_label, ref_score):
        if f not in game or game[f][0] not in index:
            continue
        n += 1
        gl, gs = index[game[f][0]], float(game[f][1])
        same += gl == rl
        if gl == rl:
            diffs.append(abs(gs - rs))
        g_ok += gl == t
        r_ok += rl == t
    if n == 0:
        sys.exit('the game classified nothing:\n' + out.stdout[-2000:] + out.stderr[-2000:])
    print(f'{n} drawings: same label {same / n * 100:.1f} %, median |score diff| '
          f'{np.median(diffs) if diffs else float("nan"):.2e}; top-1 game {g_ok / n * 100:.1f} %, '
          f'reference {r_ok / n * 100:.1f} %')


if __name__ == '__main__':
    main()
