"""Replays drawing files through the game (`marrowick --classify`) and checks
the shipped model's answers.

    python3 check_drawings.py people <marrowick> [--floor 0.85]
        the people-like test set (tests/data/people_doodles): fails below the floor (top-1)
    python3 check_drawings.py prepared <marrowick>
        every label's prepared drawing (content/drawings/prepared/<item key>.points)
        must be recognised as that label
"""
import argparse
import os
import subprocess
import sys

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


def people(binary, floor):
    folder = os.path.join(ROOT, 'tests', 'data', 'people_doodles')
    rows = [l.rstrip('\n').split('\t') for l in open(os.path.join(folder, 'labels.tsv'), encoding='utf-8') if l.strip()]
    files = [os.path.join(folder, f) for f, _ in rows]
    answers = classify(binary, files)
    right, misses = 0, []
    for path, (_, want) in zip(files, rows):
        got = answers.get(path, 'error')
        if first_name(got) == want:
            right += 1
        else:
            misses.append(f'{os.path.basename(path)}: {got}')
    share = right / len(rows)
    print(f'people-like drawings: {right} of {len(rows)} right ({100 * share:.1f} %), floor {100 * floor:.0f} %')
    for m in misses:
        print('  miss', m)
    return 0 if share >= floor and len(rows) >= 480 else 1


def prepared(binary):
    vocab = [l.strip() for l in open(os.path.join(ROOT, 'content', 'vocabulary.txt'), encoding='utf-8') if l.strip()]
    folder = os.path.join(ROOT, 'content', 'drawings', 'prepared')
    files = [os.path.join(folder, first_name(l).replace(' ', '_') + '.points') for l in vocab]
    answers = classify(binary, files)
    wrong = [(l, answers.get(f, 'error')) for l, f in zip(vocab, files) if answers.get(f) != l]
    print(f'prepared drawings: {len(vocab) - len(wrong)} of {len(vocab)} recognised as their own label')
    for l, got in wrong:
        print(f'  {l}: {got}')
    return 1 if wrong else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('set', choices=('people', 'prepared'))
    ap.add_argument('binary')
    ap.add_argument('--floor', type=float, default=0.85)
    a = ap.parse_args()
    return people(a.binary, a.floor) if a.set == 'people' else prepared(a.binary)


if __name__ == '__main__':
    sys.exit(main())
