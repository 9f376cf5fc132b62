"""Figures of a people-like set from the scores after every stroke."""
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'tools', 'classifier'))
import compare_models  # noqa: E402


class SetFiguresTest(unittest.TestCase):
    def test_finished_drawings_and_first_right_stroke(self):
        # classes: 0 cat, 1 dog, 2 fish, 3 sun
        index = {'cat': 0, 'dog': 1, 'fish': 2, 'sun': 3}
        items = [('a', 'cat', [0, 1, 2]), ('b', 'cat', [0]), ('c', 'dog', [0, 1]), ('d', 'fish', [0])]
        # (drawing, stroke, last stroke) -> scores; cat right only after its third stroke, the dog
        # right after its first stroke but not on the finished drawing (second on it), the fish never
        rows = [((0, 1, False), [0.1, 0.6, 0.2, 0.1]), ((0, 2, False), [0.3, 0.4, 0.2, 0.1]),
                ((0, 3, True), [0.7, 0.1, 0.1, 0.1]),
                ((1, 1, True), [0.9, 0.0, 0.1, 0.0]),
                ((2, 1, False), [0.1, 0.8, 0.1, 0.0]), ((2, 2, True), [0.5, 0.3, 0.1, 0.1]),
                ((3, 1, True), [0.4, 0.3, 0.2, 0.1])]
        owner = [o for o, _ in rows]
        s = np.array([r for _, r in rows], np.float32)
        f = compare_models.set_figures(s, owner, items, index)
        self.assertAlmostEqual(f['top1'], 2 / 4)
        self.assertAlmostEqual(f['top3'], 4 / 4)
        self.assertEqual((f['worst_label'], f['worst_top1']), ('dog', 0.0))   # ties: the first by name
        self.assertEqual(f['strokes_to_first_right_median'], 1.0)            # 3, 1, 1
        self.assertAlmostEqual(f['never_right_share'], 1 / 4)
        self.assertEqual(f['drawings'], 4)


if __name__ == '__main__':
    unittest.main()
