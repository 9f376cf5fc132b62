#!/usr/bin/python3
"""Writes the runtime's test models with random weights, their inputs and the
float64 NumPy reference outputs into tests/tflite/data/.

  /usr/bin/python3 tools/tflite/make_test_models.py [out_dir]

Files (raw little-endian float32, cases one after the other):
  test_model.tflite           conv 8, max pool, conv 16, max pool, fc 32, fc 10, softmax on [1,64,64,1]
  test_model.in.f32/.out.f32  3 cases: random 0/-1 pixels, blank (all -1), uniform in [-1, 1]
  ops_model.tflite            every supported operator and activation on [1,23,19,3]
  ops_model.in.f32/.out.f32   2 cases at [1,23,19,3]
  ops_model.resized.in.f32/.out.f32  1 case at [1,31,40,3]
"""

import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tflite_writer as tw  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def _he(rng, shape, fan_in, gain=1.0):
    return (rng.standard_normal(shape) * gain * np.sqrt(2.0 / fan_in)).astype(np.float32)


def test_model_layers(rng, classes=10):
    return [
        {"type": "conv2d", "weight": _he(rng, (8, 3, 3, 1), 9), "bias": _he(rng, 8, 9, 0.1),
         "padding": "same", "activation": "relu"},
        {"type": "max_pool2d", "size": 2},
        {"type": "conv2d", "weight": _he(rng, (16, 3, 3, 8), 72), "bias": _he(rng, 16, 72, 0.1),
         "padding": "same", "activation": "relu"},
        {"type": "max_pool2d", "size": 2},
        {"type": "flatten"},
        {"type": "dense", "weight": _he(rng, (32, 4096), 4096), "bias": _he(rng, 32, 32, 0.1),
         "activation": "relu"},
        {"type": "dense", "weight": _he(rng, (classes, 32), 32, 1.5), "bias": _he(rng, classes, 32, 0.1)},
        {"type": "softmax"},
    ]


def ops_model_layers(rng):
    return [
        # 0: stride 2 SAME on odd sizes pads unevenly (more after than before).
        {"type": "conv2d", "weight": _he(rng, (6, 3, 3, 3), 27), "bias": _he(rng, 6, 27, 0.5),
         "stride": 2, "padding": "same", "activation": "relu6"},
        # 1: depthwise, multiplier 2, dilated.
        {"type": "depthwise_conv2d", "weight": _he(rng, (1, 3, 3, 12), 9), "bias": _he(rng, 12, 9, 0.5),
         "dilation": 2, "padding": "same", "activation": "relu"},
        # 2: average over windows that overhang the edge (padding not counted).
        {"type": "avg_pool2d", "size": 3, "stride": 2, "padding": "same"},
        # 3
        {"type": "conv2d", "weight": _he(rng, (12, 1, 1, 12), 12), "bias": _he(rng, 12, 12, 0.5),
         "padding": "valid", "activation": "relu_n1_to_1"},
        # 4: residual add of layer 2's output
        {"type": "add", "from": 2, "activation": "relu"},
        # 5
        {"type": "conv2d", "weight": _he(rng, (8, 2, 3, 12), 72), "bias": _he(rng, 8, 72, 0.5),
         "stride": (1, 2), "padding": "valid"},
        # 6
        {"type": "max_pool2d", "size": 2, "stride": 1, "padding": "same"},
        # 7
        {"type": "mean"},
        # 8
        {"type": "dense", "weight": _he(rng, (7, 8), 8, 2.0), "bias": _he(rng, 7, 8, 0.5)},
        # 9: broadcast add of a constant row
        {"type": "add", "value": rng.standard_normal((1, 7)).astype(np.float32) * 0.5},
        # 10
        {"type": "reshape", "shape": [-1, 7]},
        # 11
        {"type": "softmax"},
    ]


def _write_cases(path_stem, layers, inputs):
    outputs = [tw.reference_forward(layers, x).astype(np.float32) for x in inputs]
    np.concatenate([x.astype(np.float32).ravel() for x in inputs]).astype("<f4").tofile(path_stem + ".in.f32")
    np.concatenate([y.ravel() for y in outputs]).astype("<f4").tofile(path_stem + ".out.f32")
    return outputs


def _torch_check(layers, x):
    """The NumPy reference against PyTorch's own kernels (NCHW), when torch is present."""
    try:
        import torch
        import torch.nn.functional as F
    except ImportError:
        return
    t = torch.from_numpy(x.transpose(0, 3, 1, 2).astype(np.float64))
    for s in layers:
        if s["type"] == "conv2d":
            w = torch.from_numpy(s["weight"].transpose(0, 3, 1, 2).astype(np.float64))
            t = F.relu(F.conv2d(t, w, torch.from_numpy(s["bias"].astype(np.float64)), padding=1))
        elif s["type"] == "max_pool2d":
            t = F.max_pool2d(t, 2)
        elif s["type"] == "flatten":
            t = t.permute(0, 2, 3, 1).reshape(t.shape[0], -1)  # NHWC order, as the model flattens
        elif s["type"] == "dense":
            t = F.linear(t, torch.from_numpy(s["weight"].astype(np.float64)),
                         torch.from_numpy(s["bias"].astype(np.float64)))
            if s.get("activation") == "relu":
                t = F.relu(t)
        elif s["type"] == "softmax":
            t = F.softmax(t, dim=-1)
    ref = tw.reference_forward(layers, x)
    diff = float(np.abs(t.numpy() - ref).max())
    assert diff < 1e-9, f"NumPy reference and PyTorch disagree by {diff}"


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "tests", "tflite", "data")
    os.makedirs(out_dir, exist_ok=True)
    rng = np.random.default_rng(20261223)

    layers = test_model_layers(rng)
    tw.export_model(layers, os.path.join(out_dir, "test_model.tflite"), (1, 64, 64, 1), "test model")
    inputs = [-(rng.random((1, 64, 64, 1)) < 0.5).astype(np.float32),
              np.full((1, 64, 64, 1), -1.0, np.float32),
              rng.uniform(-1, 1, (1, 64, 64, 1)).astype(np.float32)]
    outs = _write_cases(os.path.join(out_dir, "test_model"), layers, inputs)
    _torch_check(layers, inputs[2])
    print("test_model outputs:", [np.round(o.ravel(), 3).tolist() for o in outs])

    layers = ops_model_layers(rng)
    tw.export_model(layers, os.path.join(out_dir, "ops_model.tflite"), (1, 23, 19, 3), "operator coverage")
    inputs = [rng.uniform(-1, 1, (1, 23, 19, 3)).astype(np.float32) for _ in range(2)]
    outs = _write_cases(os.path.join(out_dir, "ops_model"), layers, inputs)
    print("ops_model outputs:", [np.round(o.ravel(), 3).tolist() for o in outs])
    _write_cases(os.path.join(out_dir, "ops_model.resized"), layers,
                 [rng.uniform(-1, 1, (1, 31, 40, 3)).astype(np.float32)])


if __name__ == "__main__":
    main()
