#!/usr/bin/env python3
"""Checks the set beside this script: labels.tsv against the files and the label list, the .points
form, every point inside the drawing area, finger-like spacing, and that every level's item has
drawings. Prints what is wrong and exits 1, or prints the counts and exits 0.

    python3 check_third_set.py [DIR]
"""
import collections
import glob
import json
import math
import os
import re
import sys

HALF = 6.0        # the drawing area is at least (-6, -6)..(6, 6)
MIN_PER_LABEL = 8
MIN_LABELS = 100


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else here
    root = os.path.abspath(os.path.join(here, "..", "..", ".."))
    with open(os.path.join(root, "assets", "Resources", "models", "labels.txt"), encoding="utf-8") as f:
        labels = [ln.strip() for ln in f if ln.strip()]
    bad = []
    rows = []
    with open(os.path.join(folder, "labels.tsv"), encoding="utf-8") as f:
        for n, ln in enumerate(f, 1):
            parts = ln.rstrip("\n").split("\t")
            if len(parts) != 2:
                bad.append("labels.tsv line %d: not two columns" % n)
                continue
            rows.append(parts)
    listed = {name for name, _ in rows}
    on_disk = {os.path.basename(p) for p in glob.glob(os.path.join(folder, "*.points"))}
    for name in sorted(on_disk - listed):
        bad.append("%s: not in labels.tsv" % name)
    per_label = collections.Counter()
    gaps = []
    for name, label in rows:
        if label not in labels:
            bad.append("%s: label %r is not in labels.txt" % (name, label))
        stem = label.split(",")[0].strip().replace(" ", "_")
        if not re.fullmatch(re.escape(stem) + r"_\d+\.points", name):
            bad.append("%s: name does not match its label %r" % (name, label))
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            bad.append("%s: listed but missing" % name)
            continue
        try:
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
            strokes = [[(float(p["x"]), float(p["y"])) for p in st["points"]] for st in doc["data"]]
            if doc.get("style") != 1 or any(st.get("colorIndex") != 0 for st in doc["data"]):
                bad.append("%s: style or colorIndex not as the form says" % name)
        except (ValueError, KeyError, TypeError) as e:
            bad.append("%s: not the .points form (%s)" % (name, e))
            continue
        if not strokes or any(len(st) < 2 for st in strokes):
            bad.append("%s: empty drawing or a stroke of fewer than two points" % name)
        far = max((max(abs(x), abs(y)) for st in strokes for x, y in st), default=0)
        if far > HALF:
            bad.append("%s: a point at %.2f, outside the drawing area" % (name, far))
        for st in strokes:
            gaps += [math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(st, st[1:])]
        per_label[label] += 1
    for label, k in sorted(per_label.items()):
        if k < MIN_PER_LABEL:
            bad.append("%s: only %d drawings" % (label, k))
    if len(per_label) < MIN_LABELS:
        bad.append("only %d labels" % len(per_label))
    if gaps:
        gaps.sort()
        median = gaps[len(gaps) // 2]
        if not 0.12 <= median <= 0.35:
            bad.append("median point spacing %.3f is not finger-like" % median)
    # every level's item must map to a label that has drawings
    items = set()
    for p in glob.glob(os.path.join(root, "content", "levels", "**", "*.json"), recursive=True):
        with open(p, encoding="utf-8") as f:
            text = f.read()
        items |= set(re.findall(r'"itemName"\s*:\s*"([^"]+)"', text))
        items |= set(re.findall(r'"ItemName"\s*:\s*"([^"]+)"', text))
    names = {alt.strip(): label for label in labels for alt in label.split(",")}
    keys = {k.replace("_", " ") for k in items}
    for k in sorted(keys):
        label = names.get(k)
        if label is None:
            bad.append("level item %r maps to no label" % k)
        elif per_label[label] == 0:
            bad.append("level item %r (label %r) has no drawings" % (k, label))
    for b in bad:
        print(b)
    print("%d drawings, %d labels, %d level items covered, median point spacing %.3f"
          % (sum(per_label.values()), len(per_label), len(keys), gaps[len(gaps) // 2] if gaps else 0))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
