"""train.py checkpoints every epoch; a run stopped after an epoch and started
again ends with the same model as a run that was never stopped."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

import numpy as np
import torch

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
TRAIN = os.path.join(ROOT, 'tools', 'classifier', 'train.py')


def tiny_dataset(folder, n=600, classes=3):
    rng = np.random.default_rng(0)
    ds = os.path.join(folder, 'dataset')
    os.makedirs(ds)
    y = rng.integers(0, classes, n)
    img = np.zeros((n, 64, 64), np.uint8)
    for i, c in enumerate(y):           # a bar whose place tells the class, plus noise
        img[i, 10 + 15 * c:16 + 15 * c, 8:56] = 1
        img[i] |= (rng.random((64, 64)) < 0.02).astype(np.uint8)
    x = np.packbits(img.reshape(n, -1), axis=1)
    np.savez(os.path.join(ds, 'train_0.npz'), x=x, y=y.astype(np.int16), src=np.full(n, -1, np.int32),
             kind=np.full(n, 2, np.int8))
    np.savez(os.path.join(ds, 'test.npz'), x=x[:90], y=y[:90].astype(np.int16), src=np.zeros(90, np.int32))
    json.dump({'labels': ['a', 'b', 'c'], 'test_sets': ['t'], 'mix': '0,0,1',
               'drawings': [{'cls': 0, 'set': 't', 'name': 'a'}]}, open(os.path.join(ds, 'drawings.json'), 'w'))


def train(data, out, *extra):
    epochs = [] if '--epochs' in extra else ['--epochs', '3']
    res = subprocess.run([sys.executable, TRAIN, data, *epochs, '--threads', '1', '--batch', '64',
                          '--channels', '4,4,8,8', '--out', out, *extra], capture_output=True, text=True)
    if res.returncode:
        raise AssertionError(res.stderr[-2000:])
    return res.stdout


class ResumeTest(unittest.TestCase):
    def test_stopped_run_resumes_to_the_same_model(self):
        with tempfile.TemporaryDirectory() as tmp:
            tiny_dataset(tmp)
            straight, broken = os.path.join(tmp, 'straight'), os.path.join(tmp, 'broken')
            train(tmp, straight)
            train(tmp, broken, '--stop-after', '1')
            self.assertEqual(torch.load(os.path.join(broken, 'last.pt'))['epoch'], 0)
            log = train(tmp, broken)
            self.assertIn('resuming after epoch 1', log)
            self.assertNotIn('epoch 0:', log)            # the finished epoch is not trained again
            a = torch.load(os.path.join(straight, 'model.pt'))
            b = torch.load(os.path.join(broken, 'model.pt'))
            self.assertEqual(len(b['history']), 3)
            for k in a['model']:
                torch.testing.assert_close(a['model'][k], b['model'][k], msg=k)
            # a checkpoint of another schedule is not resumed from
            log = train(tmp, broken, '--epochs', '4')
            self.assertNotIn('resuming', log)


if __name__ == '__main__':
    unittest.main()
