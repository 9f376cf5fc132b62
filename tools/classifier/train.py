"""Trains the doodle classifier on the rendered data set.

    python3 train.py <data-dir> [--epochs E] [--threads T] [--out DIR]

Reads <data-dir>/dataset/{train_*.npz,test.npz,drawings.json}; every epoch
walks one training round (a fresh augmentation of the drawings), in turn.
Checkpoints after every epoch to <out>/last.pt and writes <out>/metrics.json
(held-out top-1 / top-3 overall and per label, timings).
"""
import argparse
import glob
import json
import os
import time

import numpy as np
import torch
import torch.nn as nn
import torch.nn.functional as F


class DoodleNet(nn.Module):
    """conv3x3 (+BN, ReLU, 2x2 max pool) x4 -> fc 256 -> fc classes.
    Input [N, 1, 64, 64]: -1 for white, 0 for ink."""

    CHANNELS = (16, 32, 64, 128)

    def __init__(self, n_classes, channels=CHANNELS, fc=256):
        super().__init__()
        self.channels = tuple(channels)
        layers = []
        cin = 1
        for c in self.channels:
            layers += [nn.Conv2d(cin, c, 3, padding=1, bias=False), nn.BatchNorm2d(c), nn.ReLU(inplace=True),
                       nn.MaxPool2d(2)]
            cin = c
        self.features = nn.Sequential(*layers)
        self.fc1 = nn.Linear(cin * 4 * 4, fc)
        self.drop = nn.Dropout(0.3)
        self.fc2 = nn.Linear(fc, n_classes)

    def forward(self, x):
        x = self.features(x).flatten(1)
        return self.fc2(self.drop(F.relu(self.fc1(x))))


def unpack(xb):
    """Packed ink bitmaps -> float input (-1 white, 0 ink)."""
    bits = np.unpackbits(xb, axis=1).reshape(-1, 1, 64, 64)
    return torch.from_numpy(bits.astype(np.float32) - 1.0)


def evaluate(model, x, y, n_classes, batch=1024, groups=None):
    model.eval()
    top1 = np.zeros(len(y), bool)
    top3 = np.zeros(len(y), bool)
    with torch.no_grad():
        for i in range(0, len(y), batch):
            logits = model(unpack(x[i:i + batch]))
            t3 = logits.topk(3, dim=1).indices.numpy()
            yy = y[i:i + batch]
            top1[i:i + batch] = t3[:, 0] == yy
            top3[i:i + batch] = (t3 == yy[:, None]).any(1)
    per = {}
    for c in range(n_classes):
        m = y == c
        if m.any():
            per[c] = (int(m.sum()), float(top1[m].mean()), float(top3[m].mean()))
    if groups is not None:
        return float(top1.mean()), float(top3.mean()), per, {
            g: (int((groups == g).sum()), float(top1[groups == g].mean()), float(top3[groups == g].mean()))
            for g in np.unique(groups)}
    return float(top1.mean()), float(top3.mean()), per


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('data_dir')
    ap.add_argument('--epochs', type=int, default=8)
    ap.add_argument('--threads', type=int, default=8)
    ap.add_argument('--batch', type=int, default=256)
    ap.add_argument('--lr', type=float, default=2e-3)
    ap.add_argument('--out', default=None)
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--channels', default=','.join(map(str, DoodleNet.CHANNELS)))
    ap.add_argument('--init', default=None, help='model.pt or last.pt to start from (fine-tuning)')
    ap.add_argument('--stop-after', type=int, default=None,
                    help='end after this many epochs of the --epochs schedule (its checkpoint can be --init later)')
    a = ap.parse_args()
    torch.set_num_threads(a.threads)
    torch.manual_seed(a.seed)
    ds = os.path.join(a.data_dir, 'dataset')
    out = a.out or os.path.join(a.data_dir, 'train')
    os.makedirs(out, exist_ok=True)
    meta = json.load(open(os.path.join(ds, 'drawings.json')))
    labels = meta['labels']
    n = len(labels)
    rounds = sorted(glob.glob(os.path.join(ds, 'train_*.npz')))
    test = np.load(os.path.join(ds, 'test.npz'))
    tx, ty = test['x'], test['y'].astype(np.int64)
    synth_path = os.path.join(ds, 'test_synth.npz')     # synthesised doodles of their own seeds
    sx = sy = None
    if os.path.exists(synth_path):
        sd = np.load(synth_path)
        sx, sy = sd['x'], sd['y'].astype(np.int64)

    channels = tuple(int(c) for c in a.channels.split(','))
    model = DoodleNet(n, channels)
    init_history = []
    if a.init:
        init = torch.load(a.init)
        assert init['labels'] == labels and tuple(init['channels']) == channels, 'init model does not fit'
        model.load_state_dict(init['model'])
        init_history = init.get('history', [])
        prev = os.path.join(os.path.dirname(a.init), 'metrics.json')
        if not init_history and os.path.exists(prev):
            init_history = json.load(open(prev))['history']
    opt = torch.optim.Adam(model.parameters(), lr=a.lr, weight_decay=1e-5)
    # rounds are equal in size; a round that appears while training runs is used too
    sizes = [len(np.load(rounds[0])['y'])]
    steps_total = a.epochs * (sizes[0] // a.batch)
    sched = torch.optim.lr_scheduler.OneCycleLR(opt, max_lr=a.lr, total_steps=steps_total, pct_start=0.15)
    start_epoch = 0
    ck = os.path.join(out, 'last.pt')
    history = []
    if os.path.exists(ck):
        state = torch.load(ck)
        if state.get('labels') == labels and state.get('epochs') == a.epochs and \
                tuple(state.get('channels', ())) == channels:
            model.load_state_dict(state['model'])
            opt.load_state_dict(state['opt'])
            sched.load_state_dict(state['sched'])
            start_epoch = state['epoch'] + 1
            history = state['history']
            if 'torch_rng' in state:        # dropout goes on as it would have
                torch.set_rng_state(state['torch_rng'])
            print(f'resuming after epoch {start_epoch}', flush=True)
    params = sum(p.numel() for p in model.parameters())
    print(f'{n} classes, {params} parameters, rounds {len(rounds)}, test {len(ty)}', flush=True)
    t_start = time.time() - sum(h['seconds'] for h in history)
    for epoch in range(start_epoch, a.epochs):
        t0 = time.time()
        rounds = sorted(glob.glob(os.path.join(ds, 'train_*.npz')))
        d = np.load(rounds[epoch % len(rounds)])
        print(f'epoch {epoch}: {os.path.basename(rounds[epoch % len(rounds)])}', flush=True)
        x, y = d['x'], d['y'].astype(np.int64)
        order = np.random.default_rng((a.seed, epoch)).permutation(len(y))    # the same after a resume
        model.train()
        seen, loss_sum = 0, 0.0
        for b in range(min(len(y), sizes[0]) // a.batch):
            idx = np.sort(order[b * a.batch:(b + 1) * a.batch])
            xb, yb = unpack(x[idx]), torch.from_numpy(y[idx])
            loss = F.cross_entropy(model(xb), yb, label_smoothing=0.1)
            opt.zero_grad()
            loss.backward()
            opt.step()
            sched.step()
            seen += len(idx)
            loss_sum += float(loss) * len(idx)
            if b % 100 == 0:
                print(f'  epoch {epoch} batch {b} loss {loss_sum / seen:.3f} '
                      f'{seen / (time.time() - t0):.0f} samples/s', flush=True)
        top1, top3, _ = evaluate(model, tx, ty, n)
        h = {'epoch': epoch, 'loss': loss_sum / max(seen, 1), 'top1': top1, 'top3': top3,
             'seconds': time.time() - t0}
        if sx is not None:
            h['synth_top1'], h['synth_top3'], _ = evaluate(model, sx, sy, n)
        history.append(h)
        print(f'epoch {epoch}: loss {h["loss"]:.3f} held-out top1 {top1:.4f} top3 {top3:.4f} '
              f'synthesised top1 {h.get("synth_top1", float("nan")):.4f} ({h["seconds"]:.0f} s)', flush=True)
        torch.save({'model': model.state_dict(), 'opt': opt.state_dict(), 'sched': sched.state_dict(),
                    'epoch': epoch, 'epochs': a.epochs, 'labels': labels, 'history': history,
                    'channels': channels, 'torch_rng': torch.get_rng_state()},
                   ck + '.tmp')
        os.replace(ck + '.tmp', ck)
        if a.stop_after is not None and epoch + 1 >= a.stop_after:
            break
    test_set_of = np.array([meta['drawings'][int(i)]['set'] for i in test['src']])
    top1, top3, per, per_set = evaluate(model, tx, ty, n, groups=test_set_of)
    torch.save({'model': model.state_dict(), 'labels': labels, 'channels': channels,
                'history': init_history + history}, os.path.join(out, 'model.pt'))
    json.dump({'labels': labels, 'params': params, 'channels': channels, 'test_sets': meta['test_sets'],
               'top1': top1, 'top3': top3, 'test_samples': int(len(ty)),
               'per_set': {g: {'n': v[0], 'top1': v[1], 'top3': v[2]} for g, v in per_set.items()},
               'per_label': {labels[c]: {'n': v[0], 'top1': v[1], 'top3': v[2]} for c, v in per.items()},
               'history': init_history + history,
               'train_seconds': time.time() - t_start + sum(h['seconds'] for h in init_history),
               'init': a.init, 'init_history': init_history,
               'train_samples_per_epoch': sizes, 'threads': a.threads,
               'rounds': len(glob.glob(os.path.join(ds, 'train_*.npz')))},
              open(os.path.join(out, 'metrics.json'), 'w'), indent=1)
    print(f'done: held-out top1 {top1:.4f} top3 {top3:.4f}', flush=True)


if __name__ == '__main__':
    main()
