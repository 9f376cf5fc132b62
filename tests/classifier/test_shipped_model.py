"""The shipped classifier fits the game's label list."""
import os
import unittest

import flatbuffers
from flatbuffers.table import Table

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
MODEL = os.path.join(ROOT, 'assets', 'Resources', 'models', 'model_middle.tflite')
LABELS = os.path.join(ROOT, 'assets', 'Resources', 'models', 'labels.txt')
VOCAB = os.path.join(ROOT, 'content', 'vocabulary.txt')


def lines(path):
    with open(path, encoding='utf-8') as f:
        return [l.strip() for l in f if l.strip() and not l.startswith('#')]


def tensor_shapes(buf):
    """Shapes of the input and output tensors of subgraph 0."""
    model = Table(buf, int.from_bytes(buf[0:4], 'little'))

    def tables(tab, i):
        o = tab.Offset(4 + 2 * i)
        return [Table(buf, tab.Indirect(tab.Vector(o) + 4 * k)) for k in range(tab.VectorLen(o))]

    def ints(tab, i):
        o = tab.Offset(4 + 2 * i)
        return [tab.Get(flatbuffers.number_types.Int32Flags, tab.Vector(o) + 4 * k) for k in range(tab.VectorLen(o))]

    sg = tables(model, 2)[0]
    tensors = tables(sg, 0)
    return [ints(tensors[i], 0) for i in ints(sg, 1)], [ints(tensors[i], 0) for i in ints(sg, 2)]


class ShippedModelTest(unittest.TestCase):
    def test_model_matches_labels(self):
        with open(MODEL, 'rb') as f:
            buf = bytearray(f.read())
        self.assertEqual(bytes(buf[4:8]), b'TFL3')
        inputs, outputs = tensor_shapes(buf)
        self.assertEqual(inputs, [[1, 64, 64, 1]])
        labels = lines(LABELS)
        self.assertEqual(outputs, [[1, len(labels)]])
        if os.path.exists(VOCAB):
            self.assertEqual(labels, lines(VOCAB), 'labels.txt differs from the vocabulary: retrain')


if __name__ == '__main__':
    unittest.main()
