"""Held-out accuracy of a trained model on another rendering of the test set
(e.g. one made with build_dataset.py --renderer game --rounds 0).

    python3 evaluate.py <model.pt> <dataset-dir> <out.json>
"""
import json
import os
import sys

import numpy as np
import torch

from train import DoodleNet, evaluate


def main():
    model_path, ds, out = sys.argv[1:4]
    torch.set_num_threads(4)
    ck = torch.load(model_path)
    labels = ck['labels']
    net = DoodleNet(len(labels), tuple(ck['channels']))
    net.load_state_dict(ck['model'])
    meta = json.load(open(os.path.join(ds, 'drawings.json')))
    assert meta['labels'] == labels, 'the data set has other labels'
    test = np.load(os.path.join(ds, 'test.npz'))
    groups = np.array([meta['drawings'][int(i)]['set'] for i in test['src']])
    top1, top3, per, per_set = evaluate(net, test['x'], test['y'].astype(np.int64), len(labels), groups=groups)
    res = {'top1': top1, 'top3': top3, 'test_samples': int(len(test['y'])),
           'per_set': {g: {'n': v[0], 'top1': v[1], 'top3': v[2]} for g, v in per_set.items()}}
    json.dump(res, open(out, 'w'), indent=1)
    print(f'top1 {top1:.4f} top3 {top3:.4f} on {len(test["y"])} samples')


if __name__ == '__main__':
    main()
