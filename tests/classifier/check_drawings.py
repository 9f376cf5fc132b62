"""Replays drawing files through the game (`marrowick --classify`) and checks
the shipped model's answers.

    python3 check_drawings.py people <marrowick> [--floor 0.88] [--mirror] [--table]
        the people-like test set (tests/data/people_doodles): fails below the floor (top-1);
        with --mirror every drawing is also replayed mirrored left to right, and that
        copy must reach the floor as well
    python3 check_drawings.py people-indep|people-third <marrowick> [--floor 0.88] [--mirror] [--table]
        the same check on the independently written sets (tests/data/people_doodles_indep,
        tests/data/people_doodles_third)
        (--table also prints top-1 per label and the most frequent confusions)
    python3 check_drawings.py prepared <marrowick> [--mirror]
        every label's prepared drawing (content/drawings/prepared/<item key>.points)
        must be recognised as that label; with --mirror also every level's item
        as drawn and mirrored left to right must win (--json FILE: those counts)
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')


def classify(binary, files):
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
    res = subprocess.run([binary, '--classify'] + files, env=env, capture_output=True, text=True)
    if res.returncode == 2:
        sys.exit('no model: ' + res.stderr[-500:])
    out = {}
    for line in res.stdout.splitlines():
        parts = line.split('\t')
        if len(parts) == 3:
            out[parts[0]] = parts[1]
    return out


def first_name(label):
    return label.split(',')[0].strip().lower()


# folder under tests/data and the fewest drawings a complete set has (at least 60 labels x 8;
# the third set: every level's item, at least 100 labels x 8)
PEOPLE_SETS = {'people': ('people_doodles', 480), 'people-indep': ('people_doodles_indep', 480),
               'people-third': ('people_doodles_third', 800)}


def mirror_file(src, dst):
    """The drawing mirrored left to right (the drawing area is symmetric about x = 0)."""
    d = json.load(open(src, encoding='utf-8'))
    for stroke in d['data']:
        for p in stroke['points']:
            p['x'] = -p['x']
    with open(dst, 'w', encoding='utf-8') as f:
        json.dump(d, f)


def per_label_table(rows, files, answers):
    by_label, confusions = {}, {}
    for path, (_, want) in zip(files, rows):
        got = first_name(answers.get(path, 'error'))
        n, ok = by_label.get(want, (0, 0))
        by_label[want] = (n + 1, ok + (got == want))
        if got != want:
            confusions[(want, got)] = confusions.get((want, got), 0) + 1
    print('per label (top-1):')
    for label, (n, ok) in sorted(by_label.items(), key=lambda kv: (kv[1][1] / kv[1][0], kv[0])):
        print(f'  {label}\t{ok}/{n}\t{100 * ok / n:.0f} %')
    print('confusions (label -> answer, count):')
    for (want, got), c in sorted(confusions.items(), key=lambda kv: -kv[1])[:20]:
        print(f'  {want} -> {got}\t{c}')


def score(binary, floor, rows, files, title, table):
    answers = classify(binary, files)
    right, misses = 0, []
    for path, (_, want) in zip(files, rows):
        got = answers.get(path, 'error')
        if first_name(got) == want:
            right += 1
        else:
            misses.append(f'{os.path.basename(path)}: {got}')
    share = right / len(rows)
    print(f'{title}: {right} of {len(rows)} right ({100 * share:.1f} %), floor {100 * floor:.0f} %')
    for m in misses:
        print('  miss', m)
    if table:
        per_label_table(rows, files, answers)
    return share


def people(binary, floor, name='people', table=False, mirror=False):
    folder_name, min_rows = PEOPLE_SETS[name]
    folder = os.path.join(ROOT, 'tests', 'data', folder_name)
    # a label may be written as its whole vocabulary line
    rows = [(f, first_name(l)) for f, l in
            (l.rstrip('\n').split('\t') for l in open(os.path.join(folder, 'labels.tsv'), encoding='utf-8') if l.strip())]
    files = [os.path.join(folder, f) for f, _ in rows]
    shares = [score(binary, floor, rows, files, f'people-like drawings ({folder_name})', table)]
    if mirror:
        with tempfile.TemporaryDirectory() as tmp:
            flipped = [os.path.join(tmp, f'{n}_' + os.path.basename(f)) for n, f in enumerate(files)]
            for src, dst in zip(files, flipped):
                mirror_file(src, dst)
            shares.append(score(binary, floor, rows, flipped, f'the same mirrored ({folder_name})', table))
    if len(rows) < min_rows:
        print(f'only {len(rows)} drawings listed, a complete set has at least {min_rows}')
    return 0 if min(shares) >= floor and len(rows) >= min_rows else 1


def level_items():
    """The item keys the levels ask for (content/levels/episode*/Level_*.json)."""
    items = []
    for folder in sorted(glob.glob(os.path.join(ROOT, 'content', 'levels', 'episode*'))):
        for path in sorted(glob.glob(os.path.join(folder, 'Level_*.json'))):
            m = re.search(r'"itemName"\s*:\s*"([^"]+)"', open(path, encoding='utf-8').read())
            if m:
                items.append(m.group(1))
    return items


def prepared(binary, mirror=False, json_out=None):
    vocab = [l.strip() for l in open(os.path.join(ROOT, 'content', 'vocabulary.txt'), encoding='utf-8') if l.strip()]
    folder = os.path.join(ROOT, 'content', 'drawings', 'prepared')
    files = [os.path.join(folder, first_name(l).replace(' ', '_') + '.points') for l in vocab]
    answers = classify(binary, files)
    wrong = [(l, answers.get(f, 'error')) for l, f in zip(vocab, files) if answers.get(f) != l]
    print(f'prepared drawings: {len(vocab) - len(wrong)} of {len(vocab)} recognised as their own label')
    for l, got in wrong:
        print(f'  {l}: {got}')
    if mirror:
        # every level's item, as drawn and mirrored left to right, won by the game's rule:
        # the answer's label holds the item's name
        items = level_items()
        wins = lambda item, got: item.replace('_', ' ') in got.lower()
        with tempfile.TemporaryDirectory() as tmp:
            plain = [os.path.join(folder, i + '.points') for i in items]
            flipped = [os.path.join(tmp, i + '.points') for i in items]
            for src, dst in zip(plain, flipped):
                mirror_file(src, dst)
            answers = classify(binary, plain + flipped)
        missed = [(i + how, answers.get(f, 'error')) for how, fs in (('', plain), (' mirrored', flipped))
                  for i, f in zip(items, fs) if not wins(i, answers.get(f, 'error'))]
        print(f'level items: {2 * len(items) - len(missed)} of {2 * len(items)} drawings of the {len(items)} '
              'items (as drawn and mirrored) win')
        for i, got in missed:
            print(f'  {i}: {got}')
        wrong += missed
        if json_out:
            with open(json_out, 'w', encoding='utf-8') as f:
                json.dump({'items': len(items), 'drawings': 2 * len(items), 'won': 2 * len(items) - len(missed),
                           'missed': [f'{i}: {got}' for i, got in missed]}, f)
        if len(items) < 100:
            print(f'only {len(items)} level items found, the game has 100')
            return 1
    return 1 if wrong else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('set', choices=tuple(PEOPLE_SETS) + ('prepared',))
    ap.add_argument('binary')
    ap.add_argument('--floor', type=float, default=0.88)
    ap.add_argument('--table', action='store_true')
    ap.add_argument('--mirror', action='store_true')
    ap.add_argument('--json', default=None, help='prepared --mirror: the level items\' counts, for the report')
    a = ap.parse_args()
    return prepared(a.binary, a.mirror, a.json) if a.set == 'prepared' else people(a.binary, a.floor, a.set, a.table, a.mirror)


if __name__ == '__main__':
    sys.exit(main())
