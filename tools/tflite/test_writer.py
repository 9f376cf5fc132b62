#!/usr/bin/python3
"""Checks of the .tflite exporter: a PyTorch network exported through
layers_from_torch gives PyTorch's own outputs in the NumPy reference and in the
real TensorFlow Lite (conformance runner), and the file carries the format's
conventions. Run by CTest; exits non-zero on a failure.

  /usr/bin/python3 tools/tflite/test_writer.py
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import tflite_writer as tw  # noqa: E402

SCHEMA = os.path.join(ROOT, "sdk", "tflite", "schema", "model_subset.fbs")
RUNNER = os.path.join(HERE, "conformance", "run_model.js")


def run_real_tflite(model_path, inputs):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "in.f32")
        np.concatenate([x.ravel() for x in inputs]).astype("<f4").tofile(path)
        out = subprocess.run(["node", RUNNER, model_path, path], capture_output=True, text=True, check=True)
        return json.loads(out.stdout)


def dump_json(model_path):
    """The model as JSON, read back by flatc through our schema subset."""
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(["flatc", "--json", "--strict-json", "--raw-binary", "-o", tmp, SCHEMA, "--", model_path],
                       check=True, capture_output=True)
        with open(os.path.join(tmp, os.path.splitext(os.path.basename(model_path))[0] + ".json")) as f:
            return json.load(f)


class TorchExportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        import torch
        import torch.nn as nn
        torch.manual_seed(3)
        net = nn.Sequential(
            nn.Conv2d(1, 6, 3, padding=1), nn.BatchNorm2d(6), nn.ReLU(), nn.MaxPool2d(2),
            nn.Conv2d(6, 6, 3, padding=1, groups=6), nn.ReLU6(),
            nn.Conv2d(6, 8, 3), nn.ReLU(), nn.MaxPool2d(2),
            nn.Flatten(), nn.Linear(8 * 6 * 6, 16), nn.ReLU(), nn.Dropout(0.3), nn.Linear(16, 5), nn.Softmax(dim=1))
        with torch.no_grad():   # batch norm with non-trivial statistics
            net[1].running_mean.uniform_(-0.5, 0.5)
            net[1].running_var.uniform_(0.5, 2.0)
            net[1].weight.uniform_(0.5, 1.5)
            net[1].bias.uniform_(-0.2, 0.2)
        net.eval()
        rng = np.random.default_rng(5)
        cls.inputs = [rng.uniform(-1, 0, (1, 28, 28, 1)).astype(np.float32),
                      np.full((1, 28, 28, 1), -1.0, np.float32)]
        with torch.no_grad():
            cls.expected = [net(torch.from_numpy(x.transpose(0, 3, 1, 2))).numpy() for x in cls.inputs]
        cls.layers = tw.layers_from_torch(net, (1, 28, 28, 1))
        cls.tmp = tempfile.TemporaryDirectory()
        cls.path = os.path.join(cls.tmp.name, "net.tflite")
        tw.export_model(cls.layers, cls.path, (1, 28, 28, 1))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_reference_matches_torch(self):
        for x, want in zip(self.inputs, self.expected):
            got = tw.reference_forward(self.layers, x)
            self.assertLess(np.abs(got - want).max(), 1e-5)

    def test_real_tflite_matches_torch(self):
        result = run_real_tflite(self.path, self.inputs)
        self.assertEqual(result["input_shape"], [1, 28, 28, 1])
        self.assertEqual(result["output_shape"], [1, 5])
        for got, want in zip(result["outputs"], self.expected):
            self.assertLess(np.abs(np.array(got) - want.ravel()).max(), 1e-5)

    def test_file_conventions(self):
        with open(self.path, "rb") as f:
            self.assertEqual(f.read(8)[4:], b"TFL3")
        model = dump_json(self.path)
        self.assertEqual(model["version"], 3)
        self.assertNotIn("data", model["buffers"][0])          # buffer 0 is the empty one
        codes = model["operator_codes"]
        self.assertEqual({c["builtin_code"] for c in codes},
                         {"CONV_2D", "DEPTHWISE_CONV_2D", "MAX_POOL_2D", "RESHAPE", "FULLY_CONNECTED", "SOFTMAX"})
        for c in codes:
            # The byte-sized field names the same operator as the full one.
            self.assertEqual(c["deprecated_builtin_code"], BUILTIN_NUMBERS[c["builtin_code"]])

    def test_refuses_what_tflite_cannot_express(self):
        import torch.nn as nn
        cases = [(nn.Sequential(nn.Conv2d(1, 2, 3, stride=2, padding=1)), 1),  # symmetric padding at stride 2
                 (nn.Sequential(nn.Conv2d(4, 4, 3, groups=2)), 4),
                 (nn.Sequential(nn.Conv2d(1, 2, 3), nn.Sigmoid()), 1),
                 (nn.Sequential(nn.ReLU()), 1)]
        for net, channels in cases:
            with self.assertRaises(ValueError, msg=str(net)):
                tw.layers_from_torch(net, (1, 16, 16, channels))


BUILTIN_NUMBERS = {"ADD": 0, "AVERAGE_POOL_2D": 1, "CONV_2D": 3, "DEPTHWISE_CONV_2D": 4, "FULLY_CONNECTED": 9,
                   "MAX_POOL_2D": 17, "RESHAPE": 22, "SOFTMAX": 25, "MEAN": 40}


class SpecErrorsTest(unittest.TestCase):
    def test_bad_specs_are_refused(self):
        w = np.zeros((4, 3, 3, 1), np.float32)
        cases = [
            [{"type": "conv2d", "weight": np.zeros((4, 3, 3, 2), np.float32)}],        # channel mismatch
            [{"type": "conv2d", "weight": w, "padding": "full"}],
            [{"type": "conv2d", "weight": w, "activation": "tanh"}],
            [{"type": "softmax", "activation": "relu"}],
            [{"type": "flatten"}, {"type": "dense", "weight": np.zeros((2, 7), np.float32)}],
            [{"type": "lstm"}],
            [],
        ]
        for layers in cases:
            with self.assertRaises(ValueError, msg=str(layers)):
                tw.build_model(layers, (1, 8, 8, 1))


if __name__ == "__main__":
    unittest.main()
