"""Writes float32 convolutional networks as TensorFlow Lite (.tflite) files.

Layout is NHWC, as TensorFlow Lite expects. A model is a list of layer specs
(plain dicts holding numpy weights); see README.md in this folder. Also holds a
float64 NumPy forward pass of the same specs, used as the reference that our
runtime and the real TensorFlow Lite are checked against.

Run with /usr/bin/python3 (needs numpy and python3-flatbuffers).
"""

import flatbuffers
import numpy as np

# On-disk numbers of the format.
_OP = {"add": 0, "avg_pool2d": 1, "conv2d": 3, "depthwise_conv2d": 4, "dense": 9,
       "max_pool2d": 17, "reshape": 22, "softmax": 25, "mean": 40}
_OPTIONS = {"conv2d": 1, "depthwise_conv2d": 2, "max_pool2d": 5, "avg_pool2d": 5, "dense": 8,
            "softmax": 9, "add": 11, "reshape": 17, "mean": 27}
_ACTIVATION = {None: 0, "none": 0, "relu": 1, "relu_n1_to_1": 2, "relu6": 3}
_PADDING = {"same": 0, "valid": 1}
_FLOAT32, _INT32 = 0, 2
_SCHEMA_VERSION = 3
_DATA_ALIGNMENT = 16

_ALIASES = {"conv": "conv2d", "depthwise": "depthwise_conv2d", "maxpool": "max_pool2d",
            "max_pool": "max_pool2d", "avgpool": "avg_pool2d", "avg_pool": "avg_pool2d",
            "fully_connected": "dense", "linear": "dense", "fc": "dense",
            "global_avg_pool": "mean", "flatten": "flatten"}


def _pair(v):
    if isinstance(v, (tuple, list)):
        return int(v[0]), int(v[1])
    return int(v), int(v)


def _window(size, kernel, stride, dilation, padding):
    """Output size and (before, after) padding along one axis, TensorFlow's rule."""
    effective = (kernel - 1) * dilation + 1
    if padding == "same":
        out = -(-size // stride)
        total = max((out - 1) * stride + effective - size, 0)
        return out, (total // 2, total - total // 2)
    if size < effective:
        raise ValueError(f"window {effective} larger than input {size}")
    return (size - effective) // stride + 1, (0, 0)


def _normalise(layers):
    """Fills defaults and checks each spec; returns new dicts."""
    out = []
    for i, spec in enumerate(layers):
        s = dict(spec)
        kind = _ALIASES.get(s["type"], s["type"])
        s["type"] = kind
        if kind not in _OP and kind != "flatten":
            raise ValueError(f"layer {i}: unknown layer type {spec['type']!r}")
        act = s.get("activation")
        if act not in _ACTIVATION:
            raise ValueError(f"layer {i}: unknown activation {act!r}")
        if act and kind not in ("conv2d", "depthwise_conv2d", "max_pool2d", "avg_pool2d", "dense", "add"):
            raise ValueError(f"layer {i}: {kind} takes no fused activation")
        s["padding"] = s.get("padding", "valid").lower()
        if s["padding"] not in _PADDING:
            raise ValueError(f"layer {i}: padding must be 'same' or 'valid'")
        for key in ("weight", "bias", "value"):
            if s.get(key) is not None:
                s[key] = np.ascontiguousarray(np.asarray(s[key], dtype=np.float32))
        out.append(s)
    return out


def _shapes(layers, input_shape):
    """Output shape of every layer (NHWC), checking weights against inputs."""
    shapes = []
    x = list(input_shape)
    for i, s in enumerate(layers):
        kind = s["type"]
        if kind in ("conv2d", "depthwise_conv2d", "max_pool2d", "avg_pool2d"):
            if len(x) != 4:
                raise ValueError(f"layer {i}: {kind} needs a 4D NHWC input, got {x}")
            sh, sw = _pair(s.get("stride", 1 if "conv" in kind else s.get("size", 2)))
            dh, dw = _pair(s.get("dilation", 1)) if "conv" in kind else (1, 1)
            if kind == "conv2d":
                o, kh, kw, c = s["weight"].shape
                if c != x[3]:
                    raise ValueError(f"layer {i}: filter takes {c} channels, input has {x[3]}")
                channels = o
            elif kind == "depthwise_conv2d":
                one, kh, kw, c = s["weight"].shape
                if one != 1 or c % x[3]:
                    raise ValueError(f"layer {i}: depthwise filter must be [1, kh, kw, {x[3]} * multiplier]")
                channels = c
            else:
                kh, kw = _pair(s.get("size", 2))
                channels = x[3]
            if "conv" in kind and s.get("bias") is not None and s["bias"].shape != (channels,):
                raise ValueError(f"layer {i}: bias must have shape ({channels},)")
            s["_stride"], s["_dilation"], s["_kernel"] = (sh, sw), (dh, dw), (kh, kw)
            oh, ph = _window(x[1], kh, sh, dh, s["padding"])
            ow, pw = _window(x[2], kw, sw, dw, s["padding"])
            s["_pads"] = (ph, pw)
            x = [x[0], oh, ow, channels]
        elif kind == "flatten":
            x = [x[0], int(np.prod(x[1:]))]
        elif kind == "reshape":
            target = list(s["shape"])
            if -1 in target:
                known = int(np.prod([d for d in target if d != -1]))
                target[target.index(-1)] = int(np.prod(x)) // known
            if int(np.prod(target)) != int(np.prod(x)):
                raise ValueError(f"layer {i}: cannot reshape {x} to {s['shape']}")
            x = target
        elif kind == "dense":
            o, n = s["weight"].shape
            if int(np.prod(x)) % n:
                raise ValueError(f"layer {i}: input {x} does not fit weights of {n} inputs")
            if s.get("bias") is not None and s["bias"].shape != (o,):
                raise ValueError(f"layer {i}: bias must have shape ({o},)")
            x = [int(np.prod(x)) // n, o]
        elif kind == "softmax":
            pass
        elif kind == "mean":
            if len(x) != 4:
                raise ValueError(f"layer {i}: mean needs a 4D NHWC input")
            x = [x[0], 1, 1, x[3]] if s.get("keep_dims") else [x[0], x[3]]
        elif kind == "add":
            other = shapes[s["from"]] if "from" in s else list(s["value"].shape)
            rank = max(len(x), len(other))
            a = [1] * (rank - len(x)) + x
            b = [1] * (rank - len(other)) + list(other)
            if any(p != q and p != 1 and q != 1 for p, q in zip(a, b)):
                raise ValueError(f"layer {i}: shapes {x} and {other} do not broadcast")
            x = [max(p, q) for p, q in zip(a, b)]
        shapes.append(list(x))
    return shapes


class _Model:
    def __init__(self):
        self.buffers = [b""]          # buffer 0 stays empty
        self.tensors = []             # (name, shape, type, buffer)
        self.codes = []               # builtin codes, in first-use order
        self.ops = []                 # (code index, inputs, outputs, options type, options writer)

    def tensor(self, name, shape, data=None, ttype=_FLOAT32):
        buffer = 0
        if data is not None:
            self.buffers.append(np.ascontiguousarray(data).astype("<f4" if ttype == _FLOAT32 else "<i4").tobytes())
            buffer = len(self.buffers) - 1
        self.tensors.append((name, [int(d) for d in shape], ttype, buffer))
        return len(self.tensors) - 1

    def op(self, kind, inputs, outputs, options=None):
        code = _OP[kind]
        if code not in self.codes:
            self.codes.append(code)
        self.ops.append((self.codes.index(code), inputs, outputs, _OPTIONS.get(kind, 0), options))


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


def _aligned_bytes(b, data):
    # The Python builder has no force_align: ask StartVector for it directly.
    b.StartVector(1, len(data), _DATA_ALIGNMENT)
    b.head = b.head - len(data)
    b.Bytes[b.head:b.head + len(data)] = data
    b.vectorNumElems = len(data)
    return b.EndVector()


def _table(b, fields):
    """fields: list of (slot, kind, value, default); kind one of i8 u8 i32 u32 f32 bool off."""
    b.StartObject(max(f[0] for f in fields) + 1 if fields else 0)
    put = {"i8": b.PrependInt8Slot, "u8": b.PrependUint8Slot, "i32": b.PrependInt32Slot,
           "u32": b.PrependUint32Slot, "f32": b.PrependFloat32Slot, "bool": b.PrependBoolSlot,
           "off": b.PrependUOffsetTRelativeSlot}
    for slot, kind, value, default in fields:
        put[kind](slot, value, default)
    return b.EndObject()


def _encode(m, description):
    b = flatbuffers.Builder(1 << 16)
    data_starts = []
    buffers = []
    for data in m.buffers:
        if data:
            vec = _aligned_bytes(b, data)
            data_starts.append((vec, len(data)))
            buffers.append(_table(b, [(0, "off", vec, 0)]))
        else:
            buffers.append(_table(b, []))

    tensors = []
    for name, shape, ttype, buffer in m.tensors:
        name_off = b.CreateString(name)
        shape_off = _int_vector(b, shape)
        quant = _table(b, [])  # empty quantization, as converters write for float tensors
        tensors.append(_table(b, [(0, "off", shape_off, 0), (1, "i8", ttype, 0), (2, "u32", buffer, 0),
                                  (3, "off", name_off, 0), (4, "off", quant, 0)]))

    ops = []
    for code_index, inputs, outputs, options_type, options in m.ops:
        opt = options(b) if options else None
        in_off = _int_vector(b, inputs)
        out_off = _int_vector(b, outputs)
        fields = [(0, "u32", code_index, 0), (1, "off", in_off, 0), (2, "off", out_off, 0)]
        if opt is not None:
            fields += [(3, "u8", options_type, 0), (4, "off", opt, 0)]
        ops.append(_table(b, fields))

    graph_name = b.CreateString("main")
    graph = _table(b, [(0, "off", _offset_vector(b, tensors), 0),
                       (1, "off", _int_vector(b, [0]), 0),
                       (2, "off", _int_vector(b, [len(m.tensors) - 1]), 0),
                       (3, "off", _offset_vector(b, ops), 0),
                       (4, "off", graph_name, 0)])

    codes = []
    for code in m.codes:
        # Old readers take the byte field only, new ones the larger of the two: fill both.
        codes.append(_table(b, [(0, "i8", min(code, 127), 0), (2, "i32", 1, 0), (3, "i32", code, 0)]))

    desc = b.CreateString(description)
    model = _table(b, [(0, "u32", _SCHEMA_VERSION, 0),
                       (1, "off", _offset_vector(b, codes), 0),
                       (2, "off", _offset_vector(b, [graph]), 0),
                       (3, "off", desc, 0),
                       (4, "off", _offset_vector(b, buffers), 0)])
    b.Finish(model, file_identifier=b"TFL3")
    out = bytes(b.Output())
    for vec, _ in data_starts:
        # vec counts from the end of the buffer and points at the length prefix.
        start = len(out) - vec + 4
        assert start % _DATA_ALIGNMENT == 0, "buffer data is not 16-byte aligned"
    return out


def build_model(layers, input_shape=(1, 64, 64, 1), description="Marrowick classifier"):
    """Returns the .tflite bytes of `layers` applied to an input of `input_shape`."""
    if not layers:
        raise ValueError("a model needs at least one layer")
    layers = _normalise(layers)
    shapes = _shapes(layers, list(input_shape))
    m = _Model()
    x = m.tensor("input", input_shape)
    outputs = []
    last = len(layers) - 1
    for i, s in enumerate(layers):
        kind = s["type"]
        shape = shapes[i]
        act = _ACTIVATION[s.get("activation")]
        out_name = "output" if i == last else f"layer{i}_{kind}"

        def new_output():
            return m.tensor(out_name, shape)

        if kind in ("conv2d", "depthwise_conv2d"):
            w = m.tensor(f"layer{i}/weight", s["weight"].shape, s["weight"])
            bias = s.get("bias")
            if bias is None:
                bias = np.zeros(shape[3], np.float32)
            bt = m.tensor(f"layer{i}/bias", bias.shape, bias)
            y = new_output()
            (sh, sw), (dh, dw) = s["_stride"], s["_dilation"]
            pad = _PADDING[s["padding"]]
            if kind == "conv2d":
                def opts(b, pad=pad, sh=sh, sw=sw, dh=dh, dw=dw, act=act):
                    return _table(b, [(0, "i8", pad, 0), (1, "i32", sw, 0), (2, "i32", sh, 0),
                                      (3, "i8", act, 0), (4, "i32", dw, 1), (5, "i32", dh, 1)])
            else:
                mult = s["weight"].shape[3] // (shapes[i - 1][3] if i else input_shape[3])

                def opts(b, pad=pad, sh=sh, sw=sw, dh=dh, dw=dw, act=act, mult=mult):
                    return _table(b, [(0, "i8", pad, 0), (1, "i32", sw, 0), (2, "i32", sh, 0),
                                      (3, "i32", mult, 0), (4, "i8", act, 0), (5, "i32", dw, 1),
                                      (6, "i32", dh, 1)])
            m.op(kind, [x, w, bt], [y], opts)
        elif kind in ("max_pool2d", "avg_pool2d"):
            y = new_output()
            (sh, sw), (kh, kw) = s["_stride"], s["_kernel"]
            pad = _PADDING[s["padding"]]

            def opts(b, pad=pad, sh=sh, sw=sw, kh=kh, kw=kw, act=act):
                return _table(b, [(0, "i8", pad, 0), (1, "i32", sw, 0), (2, "i32", sh, 0),
                                  (3, "i32", kw, 0), (4, "i32", kh, 0), (5, "i8", act, 0)])
            m.op(kind, [x], [y], opts)
        elif kind in ("flatten", "reshape"):
            target = [-1] + shape[1:] if kind == "flatten" else list(s["shape"])
            st = m.tensor(f"layer{i}/shape", [len(target)], np.array(target, np.int32), _INT32)
            y = new_output()

            def opts(b, target=target):
                vec = _int_vector(b, target)
                return _table(b, [(0, "off", vec, 0)])
            m.op("reshape", [x, st], [y], opts)
        elif kind == "dense":
            w = m.tensor(f"layer{i}/weight", s["weight"].shape, s["weight"])
            bias = s.get("bias")
            if bias is None:
                bias = np.zeros(shape[-1], np.float32)
            bt = m.tensor(f"layer{i}/bias", bias.shape, bias)
            y = new_output()
            m.op(kind, [x, w, bt], [y], lambda b, act=act: _table(b, [(0, "i8", act, 0)]))
        elif kind == "softmax":
            y = new_output()
            m.op(kind, [x], [y], lambda b: _table(b, [(0, "f32", 1.0, 0.0)]))
        elif kind == "mean":
            axes = m.tensor(f"layer{i}/axes", [2], np.array([1, 2], np.int32), _INT32)
            y = new_output()
            keep = bool(s.get("keep_dims"))
            m.op(kind, [x, axes], [y], lambda b, keep=keep: _table(b, [(0, "bool", keep, False)]))
        elif kind == "add":
            other = outputs[s["from"]] if "from" in s else m.tensor(f"layer{i}/value", s["value"].shape, s["value"])
            y = new_output()
            m.op(kind, [x, other], [y], lambda b, act=act: _table(b, [(0, "i8", act, 0)]))
        outputs.append(y)
        x = y
    return _encode(m, description)


def export_model(layers, path, input_shape=(1, 64, 64, 1), description="Marrowick classifier"):
    """Writes `layers` (see README.md) as a .tflite file at `path`; returns the bytes."""
    data = build_model(layers, input_shape, description)
    with open(path, "wb") as f:
        f.write(data)
    return data


# ---------------------------------------------------------------------------
# Float64 NumPy forward pass of the same layer specs.

def _pad_nhwc(x, pads, value):
    (t, b), (l, r) = pads
    return np.pad(x, ((0, 0), (t, b), (l, r), (0, 0)), constant_values=value)


def _patches(x, kernel, stride, dilation, pads, value=0.0):
    """[N, OH, OW, KH, KW, C] windows of a padded NHWC tensor."""
    kh, kw = kernel
    sh, sw = stride
    dh, dw = dilation
    xp = _pad_nhwc(x, pads, value)
    oh = (xp.shape[1] - ((kh - 1) * dh + 1)) // sh + 1
    ow = (xp.shape[2] - ((kw - 1) * dw + 1)) // sw + 1
    out = np.empty((x.shape[0], oh, ow, kh, kw, x.shape[3]), x.dtype)
    for i in range(kh):
        for j in range(kw):
            out[:, :, :, i, j, :] = xp[:, i * dh: i * dh + (oh - 1) * sh + 1: sh,
                                       j * dw: j * dw + (ow - 1) * sw + 1: sw, :]
    return out


def _activate(x, act):
    if act == "relu":
        return np.maximum(x, 0)
    if act == "relu6":
        return np.clip(x, 0, 6)
    if act == "relu_n1_to_1":
        return np.clip(x, -1, 1)
    return x


def reference_forward(layers, x, input_shape=None):
    """Runs `layers` on the NHWC array `x` in float64; returns the final output."""
    layers = _normalise(layers)
    x = np.asarray(x, np.float64)
    _shapes(layers, list(input_shape or x.shape))
    outs = []
    for s in layers:
        kind = s["type"]
        if kind == "conv2d":
            p = _patches(x, s["_kernel"], s["_stride"], s["_dilation"], s["_pads"])
            w = s["weight"].astype(np.float64)
            x = np.einsum("nhwijc,oijc->nhwo", p, w)
        elif kind == "depthwise_conv2d":
            p = _patches(x, s["_kernel"], s["_stride"], s["_dilation"], s["_pads"])
            w = s["weight"].astype(np.float64)[0]          # [KH, KW, C * M]
            mult = w.shape[2] // x.shape[3]
            p = np.repeat(p, mult, axis=5)                 # output channel k reads input k // mult
            x = np.einsum("nhwijc,ijc->nhwc", p, w)
        elif kind == "max_pool2d":
            x = _patches(x, s["_kernel"], s["_stride"], (1, 1), s["_pads"], -np.inf).max(axis=(3, 4))
        elif kind == "avg_pool2d":
            p = _patches(x, s["_kernel"], s["_stride"], (1, 1), s["_pads"])
            ones = _patches(np.ones_like(x[:1, :, :, :1]), s["_kernel"], s["_stride"], (1, 1), s["_pads"])
            x = p.sum(axis=(3, 4)) / ones.sum(axis=(3, 4))   # padding is not counted
        elif kind == "flatten":
            x = x.reshape(x.shape[0], -1)
        elif kind == "reshape":
            x = x.reshape(s["shape"])
        elif kind == "dense":
            w = s["weight"].astype(np.float64)
            x = x.reshape(-1, w.shape[1]) @ w.T
        elif kind == "softmax":
            e = np.exp(x - x.max(axis=-1, keepdims=True))
            x = e / e.sum(axis=-1, keepdims=True)
        elif kind == "mean":
            x = x.mean(axis=(1, 2), keepdims=bool(s.get("keep_dims")))
        elif kind == "add":
            x = x + (outs[s["from"]] if "from" in s else s["value"].astype(np.float64))
        if kind in ("conv2d", "depthwise_conv2d", "dense"):
            bias = s.get("bias")
            if bias is not None:
                x = x + bias.astype(np.float64)
        x = _activate(x, s.get("activation"))
        outs.append(x)
    return x


# ---------------------------------------------------------------------------
# PyTorch helpers (torch is imported only when these are used).

def conv_weight_from_torch(w):
    """PyTorch Conv2d weight [out, in, kh, kw] -> [out, kh, kw, in]."""
    return np.ascontiguousarray(np.asarray(w, np.float32).transpose(0, 2, 3, 1))


def depthwise_weight_from_torch(w):
    """PyTorch depthwise Conv2d weight [C * M, 1, kh, kw] -> [1, kh, kw, C * M]."""
    return np.ascontiguousarray(np.asarray(w, np.float32).transpose(1, 2, 3, 0))


def dense_weight_after_flatten_from_torch(w, c, h, w_):
    """Linear weight [out, C*H*W] that follows a PyTorch (NCHW) flatten -> [out, H*W*C] for NHWC."""
    w = np.asarray(w, np.float32)
    return np.ascontiguousarray(w.reshape(w.shape[0], c, h, w_).transpose(0, 2, 3, 1).reshape(w.shape[0], -1))


def layers_from_torch(module, input_shape=(1, 64, 64, 1)):
    """Layer specs of an nn.Sequential of Conv2d, ReLU, ReLU6, Hardtanh(-1, 1), MaxPool2d,
    AvgPool2d, AdaptiveAvgPool2d(1), Flatten, Linear, Softmax, Dropout (dropped) and
    BatchNorm2d (folded into the preceding Conv2d)."""
    import torch.nn as nn

    specs = []
    shape = list(input_shape)             # NHWC
    nchw_flatten = None                   # (C, H, W) of the last flatten, for the next Linear

    def torch_padding(layer, kernel):
        stride, dilation = _pair(layer.stride), _pair(layer.dilation)
        pad = layer.padding
        if pad == "valid" or (not isinstance(pad, str) and _pair(pad) == (0, 0)):
            return "valid"
        # Symmetric padding equals TensorFlow's SAME only at stride 1 with an even total.
        total = [d * (k - 1) for k, d in zip(kernel, dilation)]
        if stride == (1, 1) and (pad == "same" or (all(t % 2 == 0 for t in total)
                                                   and _pair(pad) == tuple(t // 2 for t in total))):
            return "same"
        raise ValueError(f"{layer}: only no padding, or 'same' padding at stride 1, maps onto TensorFlow Lite")

    for layer in module:
        if isinstance(layer, nn.Dropout):
            continue
        if isinstance(layer, (nn.ReLU, nn.ReLU6, nn.Hardtanh)):
            act = "relu" if isinstance(layer, nn.ReLU) else "relu6"
            if isinstance(layer, nn.Hardtanh) and not isinstance(layer, nn.ReLU6):
                if (layer.min_val, layer.max_val) != (-1.0, 1.0):
                    raise ValueError(f"{layer}: only Hardtanh(-1, 1) is supported")
                act = "relu_n1_to_1"
            if not specs or specs[-1].get("activation") or specs[-1]["type"] not in (
                    "conv2d", "depthwise_conv2d", "dense", "max_pool2d", "avg_pool2d"):
                raise ValueError(f"{layer}: an activation must follow a layer it can be fused into")
            specs[-1]["activation"] = act
            continue
        if isinstance(layer, nn.BatchNorm2d):
            prev = specs[-1] if specs else None
            if not prev or prev["type"] != "conv2d" or prev.get("activation"):
                raise ValueError("BatchNorm2d must directly follow a Conv2d")
            scale = (layer.weight.detach().numpy() / np.sqrt(layer.running_var.numpy() + layer.eps))
            prev["bias"] = ((prev["bias"] - layer.running_mean.numpy()) * scale + layer.bias.detach().numpy())
            prev["weight"] = prev["weight"] * scale[:, None, None, None]
            continue
        if isinstance(layer, nn.Conv2d):
            kernel = _pair(layer.kernel_size)
            groups = layer.groups
            w = layer.weight.detach().numpy()
            bias = layer.bias.detach().numpy() if layer.bias is not None else np.zeros(w.shape[0], np.float32)
            common = {"bias": bias.astype(np.float32), "stride": _pair(layer.stride),
                      "dilation": _pair(layer.dilation), "padding": torch_padding(layer, kernel)}
            if groups == 1:
                specs.append({"type": "conv2d", "weight": conv_weight_from_torch(w), **common})
            elif groups == layer.in_channels:
                specs.append({"type": "depthwise_conv2d", "weight": depthwise_weight_from_torch(w), **common})
            else:
                raise ValueError(f"{layer}: grouped convolutions are not supported")
        elif isinstance(layer, (nn.MaxPool2d, nn.AvgPool2d)):
            kernel = _pair(layer.kernel_size)
            stride = _pair(layer.stride if layer.stride is not None else layer.kernel_size)
            if _pair(layer.padding) != (0, 0) or layer.ceil_mode:
                raise ValueError(f"{layer}: only unpadded pooling without ceil_mode is supported")
            specs.append({"type": "max_pool2d" if isinstance(layer, nn.MaxPool2d) else "avg_pool2d",
                          "size": kernel, "stride": stride, "padding": "valid"})
        elif isinstance(layer, nn.AdaptiveAvgPool2d):
            if _pair(layer.output_size) != (1, 1):
                raise ValueError("only AdaptiveAvgPool2d(1) is supported")
            specs.append({"type": "mean", "keep_dims": True})
        elif isinstance(layer, nn.Flatten):
            shape = _shapes(_normalise(specs), list(input_shape))[-1] if specs else shape
            if len(shape) == 4:
                nchw_flatten = (shape[3], shape[1], shape[2])
            specs.append({"type": "flatten"})
        elif isinstance(layer, nn.Linear):
            w = layer.weight.detach().numpy()
            if nchw_flatten is not None:
                c, h, w_ = nchw_flatten
                if c > 1 and h * w_ > 1:
                    w = dense_weight_after_flatten_from_torch(w, c, h, w_)
                nchw_flatten = None
            bias = layer.bias.detach().numpy() if layer.bias is not None else None
            specs.append({"type": "dense", "weight": w, "bias": bias})
        elif isinstance(layer, nn.Softmax):
            specs.append({"type": "softmax"})
        else:
            raise ValueError(f"{type(layer).__name__} is not supported by the exporter")
    return specs
