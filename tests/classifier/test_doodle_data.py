"""Checks of the doodle training data (synthesiser, simplified icons, data plan)
and of the people-like test set's independence."""
import ast
import os
import sys
import unittest

import numpy as np

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
sys.path.insert(0, os.path.join(ROOT, 'tools', 'classifier'))
import augment  # noqa: E402
import build_dataset  # noqa: E402
import synth  # noqa: E402

VOCAB = [l.strip() for l in open(os.path.join(ROOT, 'content', 'vocabulary.txt'), encoding='utf-8') if l.strip()]
PEOPLE = os.path.join(ROOT, 'tests', 'data', 'people_doodles')


class SynthesiserTest(unittest.TestCase):
    def test_every_label_draws_plausible_doodles(self):
        rng = np.random.default_rng(0)
        for line in VOCAB:
            key = synth.label_key(line)
            with self.subTest(label=key):
                self.assertIn(key, synth.LABELS)
                for _ in range(15):
                    strokes = synth.draw(key, rng)
                    self.assertTrue(1 <= len(strokes) <= 10, len(strokes))
                    pts = np.concatenate(strokes)
                    self.assertTrue(np.isfinite(pts).all())
                    self.assertLess(np.abs(pts).max(), 2.0)             # stays on its sheet
                    ext = pts.max(0) - pts.min(0)
                    self.assertGreater(ext.max(), 0.5)                  # not collapsed to a dot

    def test_same_seed_same_doodle_and_variants_differ(self):
        a = synth.draw('house', np.random.default_rng(5))
        b = synth.draw('house', np.random.default_rng(5))
        self.assertEqual(len(a), len(b))
        for p, q in zip(a, b):
            np.testing.assert_array_equal(p, q)
        sizes = {tuple(len(s) for s in synth.draw('house', np.random.default_rng(s))) for s in range(20)}
        self.assertGreater(len(sizes), 3)

    def test_hand_places_doodle_inside_drawing_area(self):
        rng = np.random.default_rng(1)
        for key in ('snowman', 'ladder', 'lightning', 'dice'):
            w = augment.augment_doodle(synth.draw(key, rng), rng)
            pts = np.concatenate(w)
            self.assertLessEqual(np.abs(pts).max(), augment.AREA + 0.5)


class SimplifyTest(unittest.TestCase):
    def test_keeps_outline_and_corners(self):
        square = [(2, 2), (12, 2), (22, 2), (22, 12), (22, 22), (12, 22), (2, 22), (2, 12), (2, 2)]
        dots = [[(10 + i, 10), (10.3 + i, 10)] for i in range(12)]
        rng = np.random.default_rng(3)
        for _ in range(20):
            out = augment.simplify([square] + dots, rng)
            self.assertLessEqual(len(out), 10)
            longest = max(out, key=lambda s: augment._arclen(s)[-1])
            self.assertGreater(augment._arclen(longest)[-1], 60.0)   # the outline survives (corners rounded)
        np.testing.assert_allclose(augment._rdp(np.array(square, float), 0.5),
                                   [(2, 2), (22, 2), (22, 22), (2, 22), (2, 2)])

    def test_degenerate_input(self):
        rng = np.random.default_rng(0)
        self.assertEqual(augment.simplify([], rng), [])
        out = augment.simplify([[(5, 5)], [(5, 5), (5, 5)]], rng)     # taps stay taps
        self.assertTrue(1 <= len(out) <= 2 and all(np.allclose(s, 5) for s in out))


class PlanTest(unittest.TestCase):
    def test_mix_per_label_and_labels_without_icons(self):
        drawings = [{'cls': 0, 'set': 'a'}, {'cls': 0, 'set': 'b'}, {'cls': 0, 'set': 'held'}, {'cls': 1, 'set': 'held'}]
        train, test = build_dataset.plan(drawings, ['house', 'heart'], (10, 6, 20), {'held'}, 5, 100)
        count = lambda c, kind: sum(k for kd, _, cc, k in train if cc == c and kd == kind)
        self.assertEqual((count(0, 0), count(0, 1), count(0, 2)), (10, 6, 20))
        self.assertEqual((count(1, 0), count(1, 1), count(1, 2)), (0, 0, 36))   # no training icons: all synthesised
        self.assertEqual(sorted(i for _, i, _, _ in test), [2, 3])
        self.assertTrue(all(key == 'heart' for kd, key, c, _ in train if kd == 2 and c == 1))

    def test_training_samples_mirror_half_the_time_except_sided_labels(self):
        # the same seed draws the same doodles; a mirrorable label gets about half of
        # them flipped left to right, a brand mark none
        def worlds(key, seed, mirror, n=40):
            return build_dataset._worlds([(build_dataset.KIND_SYNTH, key, seed, n, 'ref', mirror)])

        self.assertEqual([l for l in VOCAB if not build_dataset.mirrors(l)], ['facebook', 'twitter'])
        for key in ('fish', 'key', 'cup'):
            plain, mixed = worlds(key, 11, False), worlds(key, 11, True)
            flipped = 0
            for a, b in zip(plain, mixed):
                self.assertEqual(len(a), len(b))
                same = all(np.array_equal(p, q) for p, q in zip(a, b))
                mirrored = all(np.allclose(p * [-1, 1], q) for p, q in zip(a, b))
                self.assertTrue(same or mirrored)
                flipped += mirrored and not same
            self.assertTrue(10 <= flipped <= 30, flipped)
        # run() hands the per-class choice down: only the mirrorable class's images change
        jobs = [(build_dataset.KIND_SYNTH, 'facebook', 0, 10), (build_dataset.KIND_SYNTH, 'fish', 1, 10)]

        class Inline:
            map = staticmethod(lambda f, xs, chunksize=1: [f(x) for x in xs])
        plain = build_dataset.run(jobs, [], 100, Inline, 'ref')[0]
        mixed = build_dataset.run(jobs, [], 100, Inline, 'ref', [False, True])[0]
        changed = (plain != mixed).any(1)
        self.assertFalse(changed[:10].any())
        self.assertTrue(changed[10:].any())

    def test_batches_keep_order_and_counts(self):
        args = [('k', None, s, n, 'ref', False) for s, n in enumerate([100, 200, 50, 300, 7])]
        batches = build_dataset._batches(args, size=256)
        self.assertEqual([a for b in batches for a in b], args)
        self.assertTrue(all(sum(a[3] for a in b) >= 256 for b in batches[:-1]))


class TrainingInputsTest(unittest.TestCase):
    """The people-like test sets never reach training: building a data set opens
    nothing under tests/data, and no training tool names that folder."""

    def test_building_a_data_set_opens_no_test_drawings(self):
        import json
        import shutil
        import tempfile
        tmp = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, tmp)
        os.makedirs(os.path.join(tmp, 'icons'))
        json.dump({'slugs': ['house', 'heart'], 'labels': ['house', 'heart']},
                  open(os.path.join(tmp, 'icons', 'manifest.json'), 'w'))
        for slug, group in (('house', 'a'), ('heart', 'held')):
            json.dump({'drawings': [{'set': group, 'name': slug, 'strokes': [[[2, 2], [22, 2], [22, 22], [2, 2]]]}]},
                      open(os.path.join(tmp, 'icons', slug + '.json'), 'w'))
        guarded = os.path.realpath(os.path.join(ROOT, 'tests', 'data'))
        active = [False]        # audit hooks stay for the process: on only for this build

        def hook(event, args):
            # inherited by the forked workers: an open there fails the build
            if active[0] and event == 'open' and isinstance(args[0], str) and \
                    os.path.realpath(args[0]).startswith(guarded):
                raise AssertionError('training opened ' + args[0])
        sys.addaudithook(hook)
        argv = sys.argv
        sys.argv = ['build_dataset.py', tmp, '--rounds', '1', '--mix', '2,1,2', '--workers', '1',
                    '--renderer', 'ref', '--synth-check', '1', '--test-sets', 'held']
        active[0] = True
        try:
            build_dataset.main()
            with self.assertRaises(AssertionError):      # the guard itself works
                open(os.path.join(PEOPLE, 'labels.tsv'))
        finally:
            active[0] = False
            sys.argv = argv
        train = np.load(os.path.join(tmp, 'dataset', 'train_0.npz'))
        self.assertEqual(sorted(set(train['y'].tolist())), [0, 1])

    def test_training_tools_name_no_test_set(self):
        tools = os.path.join(ROOT, 'tools', 'classifier')
        sources = ['build_dataset.py', 'synth.py', 'augment.py', 'train.py', 'render_ref.py', 'render_game.cpp']
        sources += [os.path.join('icons', f) for f in os.listdir(os.path.join(tools, 'icons')) if f.endswith('.js')]
        for name in sources:
            with open(os.path.join(tools, name), encoding='utf-8') as f:
                text = f.read()
            with self.subTest(source=name):
                self.assertNotIn('people_doodles', text)
                self.assertNotIn('tests/data', text)


class PeopleSetTest(unittest.TestCase):
    def test_independent_of_training_tools(self):
        tree = ast.parse(open(os.path.join(PEOPLE, 'make_people_doodles.py'), encoding='utf-8').read())
        imported = {n.name.split('.')[0] for node in ast.walk(tree) if isinstance(node, ast.Import) for n in node.names}
        imported |= {node.module.split('.')[0] for node in ast.walk(tree) if isinstance(node, ast.ImportFrom) and node.module}
        self.assertFalse(imported & {'synth', 'augment', 'build_dataset', 'render_ref', 'prepare_drawings'}, imported)
        self.assertNotIn('sys.path', open(os.path.join(PEOPLE, 'make_people_doodles.py'), encoding='utf-8').read())

    def test_size_and_labels(self):
        rows = [l.rstrip('\n').split('\t') for l in open(os.path.join(PEOPLE, 'labels.tsv'), encoding='utf-8') if l.strip()]
        per = {}
        for name, label in rows:
            self.assertTrue(os.path.exists(os.path.join(PEOPLE, name)), name)
            per[label] = per.get(label, 0) + 1
        self.assertGreaterEqual(len(per), 60)
        self.assertGreaterEqual(min(per.values()), 8)
        self.assertLessEqual(set(per), {synth.label_key(l) for l in VOCAB})


if __name__ == '__main__':
    unittest.main()
