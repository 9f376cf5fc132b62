"""Exports a DoodleNet checkpoint to .tflite through the project's writer
(tools/tflite/tflite_writer.py): conv blocks with folded batch norms, flatten,
two fully connected layers, softmax; float32, NHWC.

    python3 tflite_export.py <model.pt> <out.tflite>
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tflite'))
import tflite_writer as tw  # noqa: E402

INPUT_SHAPE = (1, 64, 64, 1)


def layers_from_net(net):
    """The writer's layer list of a DoodleNet (eval mode), ending in softmax."""
    import torch.nn as nn
    seq = nn.Sequential(*net.features, nn.Flatten(), net.fc1, nn.ReLU(), net.fc2).eval()
    layers = tw.layers_from_torch(seq, INPUT_SHAPE)
    layers.append({'type': 'softmax'})
    return layers


def export_bytes(ck):
    """Model bytes of a DoodleNet checkpoint."""
    from train import DoodleNet
    net = DoodleNet(len(ck['labels']), tuple(ck.get('channels', DoodleNet.CHANNELS)))
    net.load_state_dict(ck['model'])
    net.eval()
    return tw.build_model(layers_from_net(net), INPUT_SHAPE, description='Marrowick doodle classifier')


def main():
    import torch
    src, dst = sys.argv[1:3]
    ck = torch.load(src)
    data = export_bytes(ck)
    with open(dst, 'wb') as f:
        f.write(data)
    print(f'{dst}: {len(data)} bytes, {len(ck["labels"])} classes')


if __name__ == '__main__':
    main()
