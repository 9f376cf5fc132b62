"""Checks of the classifier's export (tools/classifier/tflite_export.py over tools/tflite's writer)."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, '..', '..', 'tools', 'classifier')
sys.path.insert(0, TOOLS)

try:
    import torch
    import flatbuffers  # noqa: F401
    from flatbuffers.table import Table
    import tflite_export as te
    import tflite_writer as tw
    from train import DoodleNet
except ImportError as e:  # pragma: no cover
    raise unittest.SkipTest(f'missing {e.name}')


def random_net(n_classes=7, seed=0):
    torch.manual_seed(seed)
    net = DoodleNet(n_classes, (4, 8, 8, 16), fc=32)
    for m in net.modules():
        if isinstance(m, torch.nn.BatchNorm2d):
            m.running_mean.uniform_(-0.5, 0.5)
            m.running_var.uniform_(0.5, 2.0)
            m.weight.data.uniform_(0.5, 1.5)
            m.bias.data.uniform_(-0.2, 0.2)
    net.eval()
    return net, {k: v.numpy() for k, v in net.state_dict().items()}


# TensorFlow Lite builtin operator codes of the graph.
CONV_2D, FULLY_CONNECTED, MAX_POOL_2D, RESHAPE, SOFTMAX = 3, 9, 17, 22, 25


def field(tab, i):
    return tab.Offset(4 + 2 * i)


def vector_tables(buf, tab, i):
    o = field(tab, i)
    if not o:
        return []
    start, n = tab.Vector(o), tab.VectorLen(o)
    return [Table(buf, tab.Indirect(start + 4 * k)) for k in range(n)]


class ExportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.net, cls.state = random_net()
        cls.layers = te.layers_from_net(cls.net)
        cls.data = tw.build_model(cls.layers, te.INPUT_SHAPE)

    def test_layout(self):
        buf = bytearray(self.data)
        self.assertEqual(bytes(buf[4:8]), b'TFL3')
        model = Table(buf, int.from_bytes(buf[0:4], 'little'))
        self.assertEqual(model.Get(flatbuffers.number_types.Uint32Flags, field(model, 0) + model.Pos), 3)
        codes = vector_tables(buf, model, 1)
        got = []
        for c in codes:
            dep = c.Get(flatbuffers.number_types.Int8Flags, field(c, 0) + c.Pos)
            new = c.Get(flatbuffers.number_types.Int32Flags, field(c, 3) + c.Pos)
            got.append((dep, new))
        self.assertEqual(sorted(got), sorted((k, k) for k in (CONV_2D, MAX_POOL_2D, RESHAPE,
                                                             FULLY_CONNECTED, SOFTMAX)))
        buffers = vector_tables(buf, model, 4)
        self.assertFalse(field(buffers[0], 0), 'buffer 0 must be empty')
        # Every weight and bias array is stored whole, on a 16-byte boundary.
        stored = []
        for b in buffers[1:]:
            o = field(b, 0)
            if not o:
                continue
            start, n = b.Vector(o), b.VectorLen(o)
            self.assertEqual(start % 16, 0)
            stored.append(bytes(buf[start:start + n]))
        for layer in self.layers:
            for key in ('weight', 'bias'):
                if key in layer:
                    self.assertIn(np.ascontiguousarray(layer[key], np.float32).tobytes(), stored)

    def test_graph_matches_torch(self):
        rng = np.random.default_rng(1)
        for _ in range(3):
            x = ((rng.random((64, 64)) < 0.15).astype(np.float32) - 1)
            ref = tw.reference_forward(self.layers, x[None, :, :, None])[0]
            with torch.no_grad():
                t = torch.softmax(self.net(torch.from_numpy(x)[None, None]), 1).numpy()[0]
            np.testing.assert_allclose(ref, t, atol=1e-6)

    @unittest.skipUnless(shutil.which('node') and any(os.path.isdir(os.path.join(d, '@tensorflow', 'tfjs-tflite')) for d in (
        os.path.join(TOOLS, 'node_modules'), os.path.join(TOOLS, '..', 'tflite', 'conformance', 'node_modules'))),
        'TensorFlow Lite (npm) not installed')
    def test_runs_in_tensorflow_lite(self):
        rng = np.random.default_rng(2)
        x = ((rng.random((4, 64, 64)) < 0.15).astype(np.float32) - 1)
        with tempfile.TemporaryDirectory() as tmp:
            model, xin, xout = (os.path.join(tmp, n) for n in ('m.tflite', 'in.f32', 'out.f32'))
            with open(model, 'wb') as f:
                f.write(self.data)
            x.tofile(xin)
            subprocess.run(['node', os.path.join(TOOLS, 'tflite_check.js'), model, xin, xout],
                           check=True, capture_output=True)
            got = np.fromfile(xout, np.float32).reshape(4, 7)
        ref = np.stack([tw.reference_forward(self.layers, xi[None, :, :, None])[0] for xi in x])
        np.testing.assert_allclose(got, ref, atol=1e-5)


if __name__ == '__main__':
    unittest.main()
