"""Checks an exported model against the trained one: runs held-out samples
through TensorFlow Lite (tflite_check.js) and through PyTorch and compares.

    python3 verify_export.py <data-dir> <model.tflite> [count [out.json]]
"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
import torch

from train import DoodleNet, unpack


def main():
    data, model_path = sys.argv[1:3]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    ck = torch.load(os.path.join(data, 'train', 'model.pt'))
    net = DoodleNet(len(ck['labels']), tuple(ck.get('channels', DoodleNet.CHANNELS)))
    net.load_state_dict(ck['model'])
    net.eval()
    test = np.load(os.path.join(data, 'dataset', 'test.npz'))
    idx = np.random.default_rng(0).choice(len(test['y']), size=min(count, len(test['y'])), replace=False)
    x = unpack(test['x'][idx])
    with torch.no_grad():
        ref = torch.softmax(net(x), 1).numpy()
    with tempfile.TemporaryDirectory() as tmp:
        xin, xout = os.path.join(tmp, 'in.f32'), os.path.join(tmp, 'out.f32')
        x.numpy().astype(np.float32).tofile(xin)
        here = os.path.dirname(os.path.abspath(__file__))
        subprocess.run(['node', os.path.join(here, 'tflite_check.js'), model_path, xin, xout], check=True)
        got = np.fromfile(xout, np.float32).reshape(len(idx), -1)
    diff = float(np.abs(got - ref).max())
    agree = float((got.argmax(1) == ref.argmax(1)).mean())
    acc = float((got.argmax(1) == test['y'][idx]).mean())
    print(f'TensorFlow Lite vs PyTorch on {len(idx)} held-out samples: max |diff| {diff:.2e}, '
          f'same best class {agree * 100:.1f} %, top-1 {acc * 100:.1f} %')
    if len(sys.argv) > 4:
        json.dump({'samples': int(len(idx)), 'max_diff': diff, 'agree': agree, 'top1': acc}, open(sys.argv[4], 'w'))
    if diff > 1e-4 or agree < 0.99:
        sys.exit('exported model disagrees with the trained one')


if __name__ == '__main__':
    main()
