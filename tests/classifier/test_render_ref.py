"""Checks of the CPU reference of the recognition image (tools/classifier/render_ref.py)."""
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'tools', 'classifier'))
import render_ref as rr  # noqa: E402


class GenerateRectTest(unittest.TestCase):
    def test_cases(self):
        cases = [
            # screen, bounds (screen px), rectangle
            ((864, 1536), (100, 400), (300, 500), (208, 155, 140, 140)),    # wide: y centred
            ((1080, 1920), (400, 300), (450, 900), (218, 110, 260, 260)),   # tall: x centred
            ((1080, 1920), (400, 10), (420, 600), (214, -6, 256, 256)),     # tall near the bottom: y0 stays < 0
            ((1080, 1920), (0, 400), (10, 425), (158, 143, 44, 44)),        # wide: 10 px left, 30 px right margin
            ((1080, 1920), (500, 500), (525, 575), (358, 190, 50, 50)),     # square: no centring
            ((1080, 1920), (400.5, 300), (450.2, 900), (218.2, 110, 260, 260)),  # fractional: sides round up
        ]
        for screen, mn, mx, want in cases:
            with self.subTest(screen=screen, mn=mn, mx=mx):
                got = rr.generate_rect(mn, mx, *screen)
                np.testing.assert_allclose(got, want, atol=1e-9)

    def test_tall_rect_near_bottom_keeps_negative_y(self):
        x, y, w, h = rr.generate_rect((400, 0), (410, 900), 1080, 1920)
        self.assertLess(y, 0)
        self.assertEqual(w, h)


class StampTest(unittest.TestCase):
    def test_segment_spacing(self):
        self.assertEqual(rr.segment_stamps((0, 0), (0.3, 0), 0.5), [(0.3, 0)])
        got = rr.segment_stamps((0, 0), (1.2, 0), 0.5)
        np.testing.assert_allclose(got, [(0.4, 0), (0.8, 0), (1.2, 0)])
        self.assertEqual(rr.segment_stamps((1, 1), (1, 1), 0.5), [(1, 1)])

    def test_stroke_starts_with_a_dot_and_never_gaps(self):
        s = rr.stroke_stamps([np.array([[0, 0], [3, 0], [3, 0.2]])], 0.5)
        np.testing.assert_allclose(s[0], (0, 0))
        gaps = np.hypot(*np.diff(s, axis=0).T)
        self.assertLessEqual(gaps.max(), 0.5 + 1e-9)
        np.testing.assert_allclose(s[-1], (3, 0.2))


class RenderTest(unittest.TestCase):
    def test_empty_drawing_is_white(self):
        self.assertTrue((rr.render([]) == 255).all())

    def test_orientation_and_values(self):
        # an L: a long vertical bar on the left and a short foot at the bottom
        strokes = [np.array([[-3, 3], [-3, -3], [-1, -3]], np.float32)]
        red = rr.render(strokes)
        self.assertEqual(red.shape, (64, 64))
        self.assertEqual(red.dtype, np.uint8)
        x = rr.model_input(red)
        self.assertEqual(set(np.unique(x)), {-1.0, 0.0})
        ink = x == 0
        rows, cols = np.nonzero(ink)
        # the foot is at the bottom of the model input (rows from the top)
        foot_cols = cols[rows == rows.max()]
        self.assertGreater(foot_cols.max() - foot_cols.min(), 10)
        # the bar is on the left: the top rows end well left of the foot's tip
        top_cols = cols[rows == rows.min()]
        self.assertLess(top_cols.max(), foot_cols.max() - 10)
        self.assertLess(rows.min(), 10)

    def test_input_is_minus_one_only_for_pure_white(self):
        red = np.full((64, 64), 255, np.uint8)
        red[0, 0] = 254
        red[63, 63] = 0
        x = rr.model_input(red)
        self.assertEqual(x[63, 0], 0)     # texture row 0 is the bottom row of the input
        self.assertEqual(x[0, 63], 0)
        self.assertEqual((x == -1).sum(), 4094)

    def test_crop_beyond_the_canvas_reads_white(self):
        # a drawing hugging the bottom-left corner of the canvas: the crop extends
        # below and left of it, and those texels must not count as ink
        strokes = [np.array([[-11.9, -11.9], [-11.9, -9], [-9, -9]], np.float32)]
        x = rr.model_input(rr.render(strokes))
        self.assertGreater((x == 0).sum(), 0)
        self.assertTrue((x[-1] == -1).all() or (x[:, 0] == -1).all())


if __name__ == '__main__':
    unittest.main()
