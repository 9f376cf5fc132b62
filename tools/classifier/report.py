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
    opt = lambda name: json.load(open(os.path.join(train_dir, name))) if os.path.exists(os.path.join(train_dir, name)) else None
    ppl, verify, bench, prep = opt('people.json'), opt('verify.json'), opt('bench.json'), opt('prepared.json')
    indep, third, levels = opt('people_indep.json'), opt('people_third.json'), opt('levels.json')
    pct = lambda v: f'{v * 100:.1f} %'
    rep = ['# Doodle classifier report', '',
           f"Model: `assets/Resources/models/model_middle.tflite`, {size} bytes, "
           f"{met['params']} parameters (3x3 convolutions of {'/'.join(map(str, met['channels']))} channels, "
           f"each with a 2x2 max pool, fully connected 256), float32, input [1, 64, 64, 1] (-1 white, 0 ink), "
           f"output [1, {len(labels)}] softmax scores in the order of `labels.txt`.", '']
    mix = meta.get('mix')
    if mix:
        mix = 'per label and round {} icons, {} simplified icons, {} synthesised doodles'.format(*mix.split(','))
    two = (' The first epoch belongs to an 8-epoch one-cycle schedule; the model was then trained on from that '
           'checkpoint with a fresh 3-epoch schedule.' if met.get('init') else
           f" One one-cycle schedule over all {len(hist)} epochs" + (
               f", the epochs taking the {met['rounds']} rounds in turn." if met.get('rounds', 1) > 1 else
               ', every epoch on the same round in a fresh order.'))
    rep += [f"Training: from scratch, {len(hist)} epochs of {met['train_samples_per_epoch'][0]} samples "
            f"({mix + ', ' if mix else ''}all rendered through the game's own canvas "
            f"code), {met['train_seconds'] / 60:.1f} min on {met['threads']} threads." + two +
            ' Half of the training samples of every label are mirrored left to right, except the two brand '
            'marks (facebook, twitter), which are only ever drawn facing one way.', '']
    # targets: each people-like set as drawn, its mirrored copies, and guessing after every stroke
    rows = []
    for res, name, top1, top3 in ((ppl, 'people-like set', '>= 97 %', None),
                                  (indep, 'independent people-like set', '>= 97 %', None),
                                  (third, 'third people-like set', '>= 95 %', '>= 98 %')):
        if not res:
            continue
        low = min(res['per_label'].items(), key=lambda kv: kv[1]['top1'])
        rows += [(f'{name}, top-1 (through `marrowick --classify`)', top1, pct(res['top1'])),
                 (f'{name}, top-3', top3 or '', pct(res['top3'])),
                 (f'{name}, lowest label top-1', '>= 75 %', f"{pct(low[1]['top1'])} ({low[0]})")]
        if 'mirrored' in res:
            m = res['mirrored']
            rows.append((f'{name} mirrored left to right, top-1 against as drawn', '<= 1 point',
                         f"{abs(res['top1'] - m['top1']) * 100:.1f} points (mirrored {pct(m['top1'])}, "
                         f"top-3 {pct(m['top3'])})"))
        rows += [(f'{name}, guessing after every stroke: strokes to the first right top answer (median)', '',
                  f"{res['strokes_to_first_right_median']:g} (drawings have {res['strokes_median']:g})"),
                 (f'{name}, never right on top', '<= 3 %', pct(res['never_right_share']))]
    rows.append(('held-out icon sets, top-1', '>= 90 %', pct(met['top1'])))
    if bench:
        b = next(b for b in bench['benchmarks'] if b['name'].startswith('BM_GuessInference'))
        ms = b['cpu_time'] / {'ns': 1e6, 'us': 1e3, 'ms': 1.0}[b['time_unit']]
        rows.append(('inference, one core (bench_guess_inference, CPU time)', '<= 0.5 ms', f'{ms:.3f} ms'))
    rows.append(('model file', '<= 4 MB', f'{size / 1e6:.2f} MB'))
    if prep:
        rows.append(('prepared drawings recognised as their own label, as drawn and mirrored (brand marks as drawn)',
                     'all', f"{prep['recognised']} of {prep['labels']}"))
    if levels:
        rows.append(("every level's item won by its prepared drawing and by its mirror image", 'all',
                     f"{levels['won']} of {levels['drawings']} drawings ({levels['items']} items)"))
    if verify:
        rows.append(('TensorFlow Lite against PyTorch (held-out samples)', 'same answers',
                     f"{verify['samples']} samples, max difference {verify['max_diff']:.1e}, same best class {pct(verify['agree'])}"))
    def met_(target, value):
        # the figure against its target: 'yes' or 'no'
        want = float(target.split()[1])
        got = float(value.split()[0])
        return 'yes' if (got >= want if target.startswith('>=') else got <= want) else 'no'

    rep += ['## Targets', '', '| Figure | Target | Reached | Met |', '|---|---|---|---|']
    rep += [f"| {a} | {b} | {c} | {met_(b, c) if b[:2] in ('>=', '<=') else ''} |" for a, b, c in rows]
    cmp_ = opt('compare.json')
    if cmp_:
        names = list(cmp_)
        rep += ['', '## Against the other models', '',
                'The models run through TensorFlow Lite itself on the same images (`compare_models.py`): the held-out '
                "icon samples and every people-like set as drawn and mirrored left to right, each drawing drawn by the "
                "game's canvas code after every stroke (top-1 here is TensorFlow Lite's best answer on the finished "
                'drawing; the sections below give the game\'s own).', '',
                '| Figure | ' + ' | '.join(f"{n} (`{cmp_[n]['model']}`)" for n in names) + ' |',
                '|---|' + '---|' * len(names)]
        cell = lambda v, k, f: f(v, k) if k in v and v[k] is not None else '-'
        fig = [('file', 'bytes', lambda v, k: f'{v[k] / 1e6:.2f} MB'),
               ('held-out icons, top-1', 'icons_top1', lambda v, k: pct(v[k])),
               ('held-out icons, top-3', 'icons_top3', lambda v, k: pct(v[k]))]
        for key, title in (('people', 'people-like set'), ('indep', 'independent set'), ('third', 'third set')):
            for m, how in (('', ''), ('_mirrored', ' mirrored')):
                k = key + m
                fig += [(f'{title}{how}, top-1', f'{k}_top1', lambda v, k: pct(v[k])),
                        (f'{title}{how}, top-3', f'{k}_top3', lambda v, k: pct(v[k])),
                        (f'{title}{how}, weakest label', f'{k}_worst_top1',
                         lambda v, k: f"{pct(v[k])} ({v[k.replace('_worst_top1', '_worst_label')]})"),
                        (f'{title}{how}, strokes to the first right top answer (median)',
                         f'{k}_strokes_to_first_right_median', lambda v, k: f'{v[k]:g}'),
                        (f'{title}{how}, never right on top', f'{k}_never_right_share', lambda v, k: pct(v[k]))]
        for title, k, f in fig:
            if any(k in cmp_[n] for n in names):
                rep.append(f'| {title} | ' + ' | '.join(cell(cmp_[n], k, f) for n in names) + ' |')
        notes = opt('compare_notes.json')
        if notes:
            rep += [''] + [f'- {n}: {t}' for n, t in notes.items()]
    def people_section(res, title, about):
        out = ['', f'## {title}', '', about + ' Top-1 is the game\'s answer (`marrowick --classify`); top-3 '
               f"from the game's 64 x 64 images and the PyTorch model (their best answers agree on "
               f"{pct(res['game_and_torch_agree'])} of the drawings).", '',
               f"- top-1 {pct(res['top1'])}, top-3 {pct(res['top3'])}",
               f"- guessing after every stroke: the right label is first on top after "
               f"{res['strokes_to_first_right_median']:g} strokes (median; the drawings have "
               f"{res['strokes_median']:g} strokes, median); never on top: {pct(res['never_right_share'])} of the drawings",
               '', 'Worst confusions (drawn -> answered, count):', '']
        out += [f'- {k}: {v}' for k, v in res['confusions'][:12]] or ['- none']
        out += ['', '| Label | Drawings | Top-1 | Top-3 |', '|---|---|---|---|']
        for lab, v in sorted(res['per_label'].items(), key=lambda kv: (kv[1]['top1'], kv[1]['top3'], kv[0])):
            out.append(f"| {lab} | {v['n']} | {pct(v['top1'])} | {pct(v['top3'])} |")
        return out

    if ppl:
        rep += people_section(ppl, 'People-like test set', (
            f"`tests/data/people_doodles`: {ppl['drawings']} drawings of {ppl['labels']} labels, written by hand as "
            'stroke lists from how people draw each object and drawn by their own generator (no code shared with '
            'the synthesiser; never trained on). Caveat: the stroke lists were written by the '
            'same engineer who wrote the first synthesiser, in the same session, so the set is independent in code and '
            'method but not in its author.'))
    if indep:
        rep += people_section(indep, 'Independent people-like test set', (
            f"`tests/data/people_doodles_indep`: {indep['drawings']} drawings of {indep['labels']} labels, written "
            'by someone who had not seen the synthesiser or the other set (its own generator, `make_set.py`); '
            'never trained on, and its drawings and generator were not opened by whoever changed the synthesiser '
            '(only these scores were read).'))
    if third:
        rep += people_section(third, 'Third people-like test set (the honest figure)', (
            f"`tests/data/people_doodles_third`: {third['drawings']} drawings of {third['labels']} labels, written "
            'by a third hand from plain descriptions of how people draw each label, without seeing the '
            'synthesiser, the other sets or their code (its own form and generator). Kept out of training; '
            'scored only once the model was final.'))
    for res, title in ((ppl, 'People-like test set'), (indep, 'Independent people-like test set'),
                       (third, 'Third people-like test set')):
        if res and 'mirrored' in res:
            rep += people_section(res['mirrored'], title + ', mirrored left to right',
                                  'Every drawing of the set above mirrored left to right.')
    rep += ['', '## Held-out icon sets', '',
            f"Whole icon sets held out from training: {', '.join(sorted(test_sets))}. "
            f"{met['test_samples']} samples (game renders) from "
            f"{sum(per_label_test.values())} held-out drawings covering {len(met['per_label'])} labels.", '',
            f"- top-1 accuracy: {pct(met['top1'])}",
            f"- top-3 accuracy: {pct(met['top3'])}"] + [
               f"- {g}: {v['n']} samples, top-1 {pct(v['top1'])}, top-3 {pct(v['top3'])}"
               for g, v in sorted(met.get('per_set', {}).items())]
    if ppl and ppl.get('icon_confusions'):
        rep += ['', 'Worst confusions (drawn -> answered, samples):', '']
        rep += [f'- {k}: {v}' for k, v in ppl['icon_confusions'][:12]]
    rep += ['', '| Label | Test samples | Top-1 | Top-3 |', '|---|---|---|---|']
    for lab, v in sorted(met['per_label'].items(), key=lambda kv: (kv[1]['top1'], kv[1]['top3'], kv[0])):
        rep.append(f"| {lab} | {v['n']} | {pct(v['top1'])} | {pct(v['top3'])} |")
    rep += ['', '## Per epoch', '', 'Held-out icon top-1 / top-3; synthesised check doodles (own seeds) top-1:', '']
    for i, h in enumerate(hist):
        rep.append(f"- epoch {i + 1}: loss {h['loss']:.3f}, icons {pct(h['top1'])} / {pct(h['top3'])}"
                   + (f", synthesised {pct(h['synth_top1'])}" if 'synth_top1' in h else '') + f", {h['seconds']:.0f} s")
    sheets = sorted(f for f in os.listdir(docs) if f.startswith('synth_') and f.endswith('.png'))
    if sheets:
        rep += ['', '## Contact sheets', '',
                "The synthesiser's drawings as the model sees them (one row per label, in vocabulary order, "
                '`synth_sheet.py`):', '']
        rep += [f'- [{f}]({f})' for f in sheets]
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
