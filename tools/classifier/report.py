"""Writes the shipped label list, the attribution of the icon sets and the
model report from the data set manifest and the training metrics.

    python3 report.py <data-dir> <train-dir> <model.tflite> <repo-root>
"""
import json
import os
import sys
from collections import Counter


def main():
    data, train_dir, model_path, root = sys.argv[1:5]
    man = json.load(open(os.path.join(data, 'icons', 'manifest.json')))
    met = json.load(open(os.path.join(train_dir, 'metrics.json')))
    meta = json.load(open(os.path.join(data, 'dataset', 'drawings.json')))
    labels = man['labels']
    assert labels == met['labels'], 'metrics and manifest disagree on the labels'
    res = os.path.join(root, 'assets', 'Resources', 'models')
    docs = os.path.join(root, 'assets', 'models')
    os.makedirs(res, exist_ok=True)
    os.makedirs(docs, exist_ok=True)
    with open(os.path.join(res, 'labels.txt'), 'w') as f:
        f.write('\n'.join(labels) + '\n')

    sets = sorted(man['sets'], key=lambda s: s['prefix'])
    lines = ['# Doodle training data: sources', '',
             'The classifier `models/model_middle` was trained on drawings derived from these',
             'icon sets (npm packages `@iconify-json/<set>`), converted to strokes and distorted',
             'to look hand-drawn. No icon files ship with the game; only the trained weights.', '',
             '| Set | Package version | Licence | Author | Drawings used |', '|---|---|---|---|---|']
    for s in sets:
        if s['prefix'] == 'handmade':
            continue
        author = s['author'] + (f" ({s['url']})" if s.get('url') else '')
        lines.append(f"| {s['name']} (`{s['prefix']}`) | {s['version']} | {s['licence']} | {author} | {s['used']} |")
    cc = [s for s in sets if s['licence'] == 'CC-BY-4.0']
    lines += ['', '## Creative Commons Attribution 4.0 sets', '',
              'These sets are used under CC BY 4.0 (https://creativecommons.org/licenses/by/4.0/);',
              'the icons were modified (converted to strokes, randomly distorted, rasterised)',
              'and only a model trained on them is distributed:', '']
    for s in cc:
        lines.append(f"- {s['name']} by {s['author']}" + (f", {s['url']}" if s.get('url') else ''))
    hm = [s for s in sets if s['prefix'] == 'handmade']
    if hm:
        lines += ['', f"Also {hm[0]['used']} simple drawings made for this project "
                  '(tools/classifier/icons/handmade.js).']
    with open(os.path.join(docs, 'ATTRIBUTION.md'), 'w') as f:
        f.write('\n'.join(lines) + '\n')

    drawings = meta['drawings']
    test_sets = set(met['test_sets'])
    per_set = Counter(d['set'] for d in drawings)
    per_label_train = Counter(d['cls'] for d in drawings if d['set'] not in test_sets)
    per_label_test = Counter(d['cls'] for d in drawings if d['set'] in test_sets)
    size = os.path.getsize(model_path)
    hist = met['history']
    rep = ['# Doodle classifier report', '',
           f"Model: `assets/Resources/models/model_middle.tflite`, {size} bytes, "
           f"{met['params']} parameters, float32, input [1, 64, 64, 1] (-1 white, 0 ink), "
           f"output [1, {len(labels)}] softmax scores in the order of `labels.txt`.", '',
           f"Training: {len(hist)} epochs of about {met['train_samples_per_epoch'][0]} rendered samples "
           f"each (a fresh augmentation per round), {met['train_seconds'] / 60:.1f} min on "
           f"{'up to ' if met.get('init') else ''}{met['threads']} threads" + (
               f". Epochs 1 to {len(met.get('init_history', []))} are the model given to `train.py --init` "
               f"(trained on an earlier build of the data set from the same icon sets, before a few mislabeled "
               f"icons were excluded; their held-out figures were measured on that build's test set); the "
               f"remaining epochs fine-tune it on the current data" if met.get('init') else '') + '.', '',
           '## Held-out test', '',
           f"Whole icon sets held out from training: {', '.join(sorted(test_sets))}. "
           f"{met['test_samples']} rendered test samples from "
           f"{sum(per_label_test.values())} held-out drawings covering {len(met['per_label'])} labels.", '',
           f"- top-1 accuracy: {met['top1'] * 100:.1f} %",
           f"- top-3 accuracy: {met['top3'] * 100:.1f} %", ''] + [
               f"- {g}: {v['n']} samples, top-1 {v['top1'] * 100:.1f} %, top-3 {v['top3'] * 100:.1f} %"
               for g, v in sorted(met.get('per_set', {}).items())] + ['',
           ]
    game = os.path.join(train_dir, 'metrics_game.json')
    if os.path.exists(game):
        g = json.load(open(game))
        rep += ["The same held-out drawings, augmented anew and rendered through the game's own canvas "
                f"code (`build_dataset.py --renderer game`), {g['test_samples']} samples:", '',
                f"- top-1 accuracy: {g['top1'] * 100:.1f} %", f"- top-3 accuracy: {g['top3'] * 100:.1f} %", '']
    rep += ['Per epoch (held-out top-1 / top-3, reference renderer):', '']
    for i, h in enumerate(hist):
        rep.append(f"- epoch {i + 1}: loss {h['loss']:.3f}, {h['top1'] * 100:.1f} % / "
                   f"{h['top3'] * 100:.1f} %, {h['seconds']:.0f} s")
    worst = sorted(met['per_label'].items(), key=lambda kv: (kv[1]['top1'], kv[1]['top3']))[:10]
    rep += ['', '### Worst ten labels on the held-out sets', '', '| Label | Test samples | Top-1 | Top-3 |',
            '|---|---|---|---|']
    for lab, v in worst:
        rep.append(f"| {lab} | {v['n']} | {v['top1'] * 100:.1f} % | {v['top3'] * 100:.1f} % |")
    rep += ['', '## Data', '', f"{len(drawings)} drawings from {len(per_set)} sources.", '',
            '| Set | Drawings |', '|---|---|']
    for s, n in sorted(per_set.items(), key=lambda kv: -kv[1]):
        rep.append(f"| {s}{' (held out)' if s in test_sets else ''} | {n} |")
    rep += ['', '| Label | Training drawings | Held-out drawings |', '|---|---|---|']
    for c, lab in enumerate(labels):
        rep.append(f"| {lab} | {per_label_train.get(c, 0)} | {per_label_test.get(c, 0)} |")
    with open(os.path.join(docs, 'REPORT.md'), 'w') as f:
        f.write('\n'.join(rep) + '\n')
    print(f"top1 {met['top1']:.4f} top3 {met['top3']:.4f} size {size}")


if __name__ == '__main__':
    main()
