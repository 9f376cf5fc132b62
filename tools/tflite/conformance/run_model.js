#!/usr/bin/env node
// Runs a .tflite model through TensorFlow Lite's WebAssembly build.
//
//   node run_model.js MODEL INPUTS
//
// INPUTS holds raw little-endian float32 values: one or more inputs for input
// tensor 0, one after the other. Prints one JSON line:
//   {"input_shape":[...],"output_shape":[...],"outputs":[[...], ...]}
// one output array (of output tensor 0) per input. Exits 1 with a message on
// stderr on any failure.
'use strict';

const fs = require('fs');
const path = require('path');

async function main() {
  const [modelPath, inputPath] = process.argv.slice(2);
  if (!modelPath || !inputPath) throw new Error('usage: node run_model.js MODEL INPUTS');

  // The package's loader expects a browser; its WebAssembly module itself runs under Node.
  const wasmDir = path.join(path.dirname(require.resolve('@tensorflow/tfjs-tflite/package.json')), 'wasm');
  const factory = require(path.join(wasmDir, 'tflite_web_api_cc_simd.js'));
  const tflite = await factory({
    wasmBinary: fs.readFileSync(path.join(wasmDir, 'tflite_web_api_cc_simd.wasm')),
    print: () => {},
    printErr: (text) => process.stderr.write(text + '\n'),
  });

  const model = fs.readFileSync(modelPath);
  const modelPtr = tflite._malloc(model.length);
  tflite.HEAPU8.set(model, modelPtr);
  const created = tflite.TFLiteWebModelRunner.CreateFromBufferAndOptions(modelPtr, model.length, {
    numThreads: 1,
    enableProfiling: false,
    maxProfilingBufferEntries: 1024,
  });
  if (!created.ok()) throw new Error('TensorFlow Lite refused the model: ' + created.errorMessage());
  const runner = created.value();

  const inputs = runner.GetInputs();
  const outputs = runner.GetOutputs();
  const input = inputs.get(0);
  const output = outputs.get(0);
  if (input.dataType !== 'float32' || output.dataType !== 'float32')
    throw new Error(`expected float32 tensors, got ${input.dataType} -> ${output.dataType}`);

  const raw = fs.readFileSync(inputPath);
  const values = new Float32Array(raw.buffer.slice(raw.byteOffset, raw.byteOffset + raw.length));
  const size = input.data().length;
  if (values.length === 0 || values.length % size !== 0)
    throw new Error(`input file holds ${values.length} values, not a multiple of the input size ${size}`);

  const results = [];
  for (let offset = 0; offset < values.length; offset += size) {
    input.data().set(values.subarray(offset, offset + size));
    if (!runner.Infer()) throw new Error('inference failed');
    results.push(Array.from(output.data()));
  }
  const shapeOf = (t) => String(t.shape || '').split(',').filter((d) => d !== '').map(Number);
  process.stdout.write(JSON.stringify({
    input_shape: shapeOf(input),
    output_shape: shapeOf(output),
    outputs: results,
  }) + '\n');
}

main().catch((e) => {
  process.stderr.write(`run_model: ${e.message || e}\n`);
  process.exit(1);
});
