'use strict';
// Runs a .tflite model through TensorFlow Lite itself (the WebAssembly build
// shipped in @tensorflow/tfjs-tflite) on inputs from a binary file of float32
// [count, 64, 64, 1] and writes the scores as float32 [count, classes].
//   node tflite_check.js <model.tflite> <inputs.f32> <scores.f32>

const fs = require('fs');
const path = require('path');

async function main() {
  const [modelPath, inPath, outPath] = process.argv.slice(2);
  // our own install, or the conformance runner's (tools/tflite/conformance)
  const dir = [path.join(__dirname, 'node_modules'), path.join(__dirname, '..', 'tflite', 'conformance', 'node_modules')]
    .map((d) => path.join(d, '@tensorflow', 'tfjs-tflite', 'wasm')).find((d) => fs.existsSync(d));
  if (!dir) throw new Error('@tensorflow/tfjs-tflite is not installed');
  const factory = require(path.join(dir, 'tflite_web_api_cc_simd.js'));
  const mod = await factory({ wasmBinary: fs.readFileSync(path.join(dir, 'tflite_web_api_cc_simd.wasm')) });
  const bytes = fs.readFileSync(modelPath);
  const ptr = mod._malloc(bytes.length);
  mod.HEAPU8.set(bytes, ptr);
  const made = mod.TFLiteWebModelRunner.CreateFromBufferAndOptions(ptr, bytes.length,
    { numThreads: 1, enableProfiling: false, maxProfilingBufferEntries: 1024 });
  if (!made.ok()) throw new Error('model rejected: ' + made.errorMessage());
  const runner = made.value();
  const first = (v) => (typeof v.get === 'function' ? v.get(0) : v[0]);
  const input = first(runner.GetInputs());
  const raw = fs.readFileSync(inPath);
  const x = new Float32Array(raw.buffer, raw.byteOffset, raw.length / 4);
  const per = 64 * 64;
  const outs = [];
  for (let i = 0; i < x.length / per; i++) {
    input.data().set(x.subarray(i * per, (i + 1) * per));
    if (!runner.Infer()) throw new Error('Infer failed');
    outs.push(Float32Array.from(first(runner.GetOutputs()).data()));
  }
  const all = new Float32Array(outs.length * outs[0].length);
  outs.forEach((o, i) => all.set(o, i * o.length));
  fs.writeFileSync(outPath, Buffer.from(all.buffer));
  console.log(`${outs.length} inputs, ${outs[0].length} scores each`);
}

main().catch((e) => { console.error(e); process.exit(1); });
