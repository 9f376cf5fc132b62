"""Minimal .tflite writer for the doodle classifier (float32, NHWC).

Graph: CONV_2D (fused ReLU, SAME) + MAX_POOL_2D per conv block, RESHAPE to
[1, features], FULLY_CONNECTED (ReLU), FULLY_CONNECTED, SOFTMAX. Batch norms
are folded into the convolutions. Field numbers are those of the TensorFlow
Lite flatbuffer format (schema version 3).

    python3 tflite_export.py <model.pt> <out.tflite>
"""
import os
import sys

import flatbuffers
import numpy as np

# operator codes
CONV_2D, FULLY_CONNECTED, MAX_POOL_2D, RESHAPE, SOFTMAX = 3, 9, 17, 22, 25
# builtin options union members
OPT_CONV, OPT_POOL, OPT_FC, OPT_SOFTMAX, OPT_RESHAPE = 1, 5, 8, 9, 17
FLOAT32, INT32 = 0, 2
SAME, VALID = 0, 1
ACT_NONE, ACT_RELU = 0, 1


class Graph:
    def __init__(self):
        self.buffers = [b'']          # buffer 0: the empty buffer
        self.tensors = []             # (name, shape, type, buffer)
        self.ops = []                 # (opcode, inputs, outputs, options_type, options_fn)
        self.opcodes = []

    def tensor(self, name, shape, data=None, ttype=FLOAT32):
        buf = 0
        if data is not None:
            buf = len(self.buffers)
            self.buffers.append(np.ascontiguousarray(data).tobytes())
        self.tensors.append((name, list(shape), ttype, buf))
        return len(self.tensors) - 1

    def op(self, code, inputs, outputs, opt_type, opt_fn):
        if code not in self.opcodes:
            self.opcodes.append(code)
        self.ops.append((self.opcodes.index(code), inputs, outputs, opt_type, opt_fn))


def _int_vector(b, values):
    b.StartVector(4, len(values), 4)
    for v in reversed(values):
        b.PrependInt32(int(v))
    return b.EndVector()


def _offset_vector(b, offsets):
    b.StartVector(4, len(offsets), 4)
    for o in reversed(offsets):
        b.PrependUOffsetTRelative(o)
    return b.EndVector()


def _bytes_vector(b, data):
    # Buffer.data must start on a 16-byte boundary: pad so that the vector
    # body (after its 4-byte length) ends aligned, then let the builder align.
    b.StartVector(1, len(data), 16)
    b.head = b.head - len(data)
    b.Bytes[b.head:b.head + len(data)] = data
    return b.EndVector()


def _conv_options(stride, act):
    def fn(b):
        b.StartObject(6)
        b.PrependInt8Slot(0, SAME, 0)
        b.PrependInt32Slot(1, stride, 0)
        b.PrependInt32Slot(2, stride, 0)
        b.PrependInt8Slot(3, act, 0)
        b.PrependInt32Slot(4, 1, 1)
        b.PrependInt32Slot(5, 1, 1)
        return b.EndObject()
    return fn


def _pool_options(k):
    def fn(b):
        b.StartObject(6)
        b.PrependInt8Slot(0, VALID, 0)
        b.PrependInt32Slot(1, k, 0)
        b.PrependInt32Slot(2, k, 0)
        b.PrependInt32Slot(3, k, 0)
        b.PrependInt32Slot(4, k, 0)
        b.PrependInt8Slot(5, ACT_NONE, 0)
        return b.EndObject()
    return fn


def _fc_options(act):
    def fn(b):
        b.StartObject(4)
        b.PrependInt8Slot(0, act, 0)
        return b.EndObject()
    return fn


def _softmax_options(b):
    b.StartObject(1)
    b.PrependFloat32Slot(0, 1.0, 0.0)
    return b.EndObject()


def _reshape_options(shape):
    def fn(b):
        v = _int_vector(b, shape)
        b.StartObject(1)
        b.PrependUOffsetTRelativeSlot(0, v, 0)
        return b.EndObject()
    return fn


def serialise(g, description='Marrowick doodle classifier'):
    b = flatbuffers.Builder(1 << 20)
    # buffers (largest data first is not needed; each is aligned by hand)
    buf_offs = []
    for data in g.buffers:
        if data:
            dv = _bytes_vector(b, data)
            b.StartObject(3)
            b.PrependUOffsetTRelativeSlot(0, dv, 0)
            buf_offs.append(b.EndObject())
        else:
            b.StartObject(3)
            buf_offs.append(b.EndObject())
    tensor_offs = []
    for name, shape, ttype, buf in g.tensors:
        nm = b.CreateString(name)
        sh = _int_vector(b, shape)
        b.StartObject(8)
        b.PrependUOffsetTRelativeSlot(0, sh, 0)
        b.PrependInt8Slot(1, ttype, 0)
        b.PrependUint32Slot(2, buf, 0)
        b.PrependUOffsetTRelativeSlot(3, nm, 0)
        tensor_offs.append(b.EndObject())
    op_offs = []
    for idx, ins, outs, opt_type, opt_fn in g.ops:
        opt = opt_fn(b)
        iv = _int_vector(b, ins)
        ov = _int_vector(b, outs)
        b.StartObject(7)
        b.PrependUint32Slot(0, idx, 0)
        b.PrependUOffsetTRelativeSlot(1, iv, 0)
        b.PrependUOffsetTRelativeSlot(2, ov, 0)
        b.PrependUint8Slot(3, opt_type, 0)
        b.PrependUOffsetTRelativeSlot(4, opt, 0)
        op_offs.append(b.EndObject())
    tv = _offset_vector(b, tensor_offs)
    inv = _int_vector(b, [0])
    outv = _int_vector(b, [len(g.tensors) - 1])
    opv = _offset_vector(b, op_offs)
    sgname = b.CreateString('main')
    b.StartObject(5)
    b.PrependUOffsetTRelativeSlot(0, tv, 0)
    b.PrependUOffsetTRelativeSlot(1, inv, 0)
    b.PrependUOffsetTRelativeSlot(2, outv, 0)
    b.PrependUOffsetTRelativeSlot(3, opv, 0)
    b.PrependUOffsetTRelativeSlot(4, sgname, 0)
    sg = b.EndObject()
    code_offs = []
    for code in g.opcodes:
        b.StartObject(4)
        b.PrependInt8Slot(0, code, 0)       # deprecated_builtin_code (read by old readers)
        b.PrependInt32Slot(2, 1, 1)         # version
        b.PrependInt32Slot(3, code, 0)      # builtin_code
        code_offs.append(b.EndObject())
    codes = _offset_vector(b, code_offs)
    sgs = _offset_vector(b, [sg])
    bufs = _offset_vector(b, buf_offs)
    desc = b.CreateString(description)
    b.StartObject(5)
    b.PrependUint32Slot(0, 3, 0)
    b.PrependUOffsetTRelativeSlot(1, codes, 0)
    b.PrependUOffsetTRelativeSlot(2, sgs, 0)
    b.PrependUOffsetTRelativeSlot(3, desc, 0)
    b.PrependUOffsetTRelativeSlot(4, bufs, 0)
    model = b.EndObject()
    b.Finish(model, file_identifier=b'TFL3')
    return bytes(b.Output())


def fold_bn(conv_w, bn):
    """Conv weight [out, in, kh, kw] and BN state -> folded weight and bias."""
    g, beta, mean, var, eps = bn
    s = g / np.sqrt(var + eps)
    return conv_w * s[:, None, None, None], beta - mean * s


def graph_from_state(state, n_classes, channels, fc=256):
    """Builds the graph from a DoodleNet state dict (numpy arrays)."""
    g = Graph()
    x = g.tensor('input', [1, 64, 64, 1])
    size, cin = 64, 1
    for i, c in enumerate(channels):
        conv = f'features.{4 * i}.weight'
        bn = f'features.{4 * i + 1}'
        w, bias = fold_bn(state[conv], (state[bn + '.weight'], state[bn + '.bias'], state[bn + '.running_mean'],
                                        state[bn + '.running_var'], 1e-5))
        wt = g.tensor(f'conv{i}/weights', [c, 3, 3, cin], w.transpose(0, 2, 3, 1).astype(np.float32))
        bt = g.tensor(f'conv{i}/bias', [c], bias.astype(np.float32))
        y = g.tensor(f'conv{i}/relu', [1, size, size, c])
        g.op(CONV_2D, [x, wt, bt], [y], OPT_CONV, _conv_options(1, ACT_RELU))
        size //= 2
        p = g.tensor(f'pool{i}', [1, size, size, c])
        g.op(MAX_POOL_2D, [y], [p], OPT_POOL, _pool_options(2))
        x, cin = p, c
    feat = size * size * cin
    shp = g.tensor('flatten/shape', [2], np.array([1, feat], np.int32), INT32)
    flat = g.tensor('flatten', [1, feat])
    g.op(RESHAPE, [x, shp], [flat], OPT_RESHAPE, _reshape_options([1, feat]))
    # torch flattens C, H, W; the graph holds H, W, C
    w1 = state['fc1.weight'].reshape(fc, cin, size, size).transpose(0, 2, 3, 1).reshape(fc, feat)
    w1t = g.tensor('fc1/weights', [fc, feat], w1.astype(np.float32))
    b1t = g.tensor('fc1/bias', [fc], state['fc1.bias'].astype(np.float32))
    h = g.tensor('fc1/relu', [1, fc])
    g.op(FULLY_CONNECTED, [flat, w1t, b1t], [h], OPT_FC, _fc_options(ACT_RELU))
    w2t = g.tensor('fc2/weights', [n_classes, fc], state['fc2.weight'].astype(np.float32))
    b2t = g.tensor('fc2/bias', [n_classes], state['fc2.bias'].astype(np.float32))
    logits = g.tensor('logits', [1, n_classes])
    g.op(FULLY_CONNECTED, [h, w2t, b2t], [logits], OPT_FC, _fc_options(ACT_NONE))
    probs = g.tensor('scores', [1, n_classes])
    g.op(SOFTMAX, [logits], [probs], OPT_SOFTMAX, _softmax_options)
    return g


def reference_forward(state, channels, x, fc=256):
    """float64 NHWC forward pass of the exported graph, for checks: x [64, 64] -> scores."""
    a = x.astype(np.float64)[None, :, :, None]
    for i, c in enumerate(channels):
        bn = f'features.{4 * i + 1}'
        w, bias = fold_bn(state[f'features.{4 * i}.weight'].astype(np.float64),
                          tuple(state[bn + k].astype(np.float64) for k in
                                ('.weight', '.bias', '.running_mean', '.running_var')) + (1e-5,))
        pad = np.pad(a, ((0, 0), (1, 1), (1, 1), (0, 0)))
        H = a.shape[1]
        out = np.zeros((1, H, H, c))
        for ky in range(3):
            for kx in range(3):
                out += np.einsum('nhwi,oi->nhwo', pad[:, ky:ky + H, kx:kx + H, :], w[:, :, ky, kx])
        a = np.maximum(out + bias, 0)
        a = a.reshape(1, H // 2, 2, H // 2, 2, c).max(axis=(2, 4))
    flat = a.reshape(1, -1)
    size, cin = a.shape[1], a.shape[3]
    w1 = state['fc1.weight'].astype(np.float64).reshape(fc, cin, size, size).transpose(0, 2, 3, 1).reshape(fc, -1)
    h = np.maximum(flat @ w1.T + state['fc1.bias'], 0)
    z = h @ state['fc2.weight'].astype(np.float64).T + state['fc2.bias']
    z = np.exp(z - z.max())
    return (z / z.sum())[0]


def export_bytes(ck, use_project_writer=True):
    """Model bytes of a DoodleNet checkpoint: through the project's writer
    (tools/tflite/tflite_writer.py) when it is there, else through this file's."""
    import torch.nn as nn
    from train import DoodleNet
    channels = tuple(ck.get('channels', DoodleNet.CHANNELS))
    n = len(ck['labels'])
    writer = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tflite')
    if use_project_writer and os.path.exists(os.path.join(writer, 'tflite_writer.py')):
        sys.path.insert(0, writer)
        import tflite_writer as tw
        net = DoodleNet(n, channels)
        net.load_state_dict(ck['model'])
        seq = nn.Sequential(*net.features, nn.Flatten(), net.fc1, nn.ReLU(), net.fc2).eval()
        layers = tw.layers_from_torch(seq, (1, 64, 64, 1))
        layers.append({'type': 'softmax'})
        return tw.build_model(layers, (1, 64, 64, 1), description='Marrowick doodle classifier'), 'tools/tflite'
    state = {k: v.numpy() for k, v in ck['model'].items()}
    return serialise(graph_from_state(state, n, channels)), 'tools/classifier'


def main():
    import torch
    src, dst = sys.argv[1:3]
    ck = torch.load(src)
    data, how = export_bytes(ck)
    with open(dst, 'wb') as f:
        f.write(data)
    print(f'{dst}: {len(data)} bytes, {len(ck["labels"])} classes (writer: {how})')


if __name__ == '__main__':
    main()
