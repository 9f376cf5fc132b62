'use strict';
// Collects the drawings of every label from the installed @iconify-json line-icon
// sets and writes one JSON file per label:
//   <out>/icons/<slug>.json  = { label, drawings: [{ set, name, strokes: [[[x,y],...],...] }] }
//   <out>/icons/manifest.json = sets (licence, author), counts per set and label
// Coordinates are in a 24-unit icon square, y down. Usage:
//   node icons/extract.js <vocabulary.txt> <out-dir>

const fs = require('fs');
const path = require('path');
const { iconToStrokes } = require('./svgstrokes');
const LABELS = require('./labels');
const HANDMADE = require('./handmade');

const ALLOWED_LICENCES = new Set(['MIT', 'ISC', 'Apache-2.0', 'CC-BY-4.0', 'Unlicense']);
const STYLE_WORDS = new Set(['outline', 'outlined', 'linear', 'line', 'light', 'regular', 'thin', 'stroke', 'alt',
  'rounded', 'round', 'sharp', 'remix', 'simple']);
const VARIANT_WORDS = new Set(['solid', 'fill', 'filled', 'bold', 'duotone', 'twotone', 'off', 'slash', 'broken',
  'dashed', 'loop', 'transition', 'dotted', 'half']);

function core(set, name) {
  if (set === 'solar' && !name.endsWith('-linear')) return null;   // solar: only the line style
  let t = name.split('-');
  if (t.some((x) => VARIANT_WORDS.has(x))) return null;
  if (t[0] === 'ios' || t[0] === 'md') t = t.slice(1);
  while (t.length > 1 && (STYLE_WORDS.has(t[t.length - 1]) || /^\d+$/.test(t[t.length - 1]))) t.pop();
  return t.join('-');
}

// A conversion that left only a line (geometry hidden in masks and the like).
function flat(strokes) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const s of strokes) for (const [x, y] of s) {
    x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
  }
  return Math.min(x1 - x0, y1 - y0) < 1.5;
}

function slug(label) { return label.split(',')[0].trim().replace(/\s+/g, '_'); }

function readVocabulary(file) {
  return fs.readFileSync(file, 'utf8').split(/\r?\n/).map((l) => l.trim()).filter((l) => l && !l.startsWith('#'));
}

function findSets(root) {
  const base = path.join(root, 'node_modules', '@iconify-json');
  return fs.readdirSync(base).sort().map((dir) => {
    const info = JSON.parse(fs.readFileSync(path.join(base, dir, 'info.json'), 'utf8'));
    const pkg = JSON.parse(fs.readFileSync(path.join(base, dir, 'package.json'), 'utf8'));
    const licence = (info.license && (info.license.spdx || info.license.title)) || pkg.license || 'unknown';
    return { dir: path.join(base, dir), prefix: info.prefix, name: info.name, licence,
      author: info.author ? info.author.name : '', url: info.author ? info.author.url || '' : '',
      version: pkg.version };
  });
}

function main() {
  const [vocabFile, outDir] = process.argv.slice(2);
  if (!vocabFile || !outDir) {
    console.error('usage: node icons/extract.js <vocabulary.txt> <out-dir>');
    process.exit(2);
  }
  const root = path.resolve(__dirname, '..');
  const vocab = readVocabulary(vocabFile);
  const missing = vocab.filter((l) => !LABELS[l]);
  if (missing.length) {
    console.error('labels without a name table: ' + missing.join(' | '));
    process.exit(1);
  }
  // core name -> label
  const byCore = new Map();
  for (const label of vocab) {
    for (const n of LABELS[label].names) {
      if (byCore.has(n) && byCore.get(n) !== label) throw new Error(`name ${n} used by two labels`);
      byCore.set(n, label);
    }
  }
  const excluded = (label, set, name, c) => (LABELS[label].exclude || []).some((e) => {
    const [s, what] = e.split(':');
    if (s !== set) return false;
    return what.startsWith('*') ? what.slice(1) === c : what === name;
  });

  const drawings = Object.fromEntries(vocab.map((l) => [l, []]));
  const sets = [];
  for (const set of findSets(root)) {
    if (!ALLOWED_LICENCES.has(set.licence)) {
      console.log(`skip ${set.prefix}: licence ${set.licence}`);
      continue;
    }
    const data = JSON.parse(fs.readFileSync(path.join(set.dir, 'icons.json'), 'utf8'));
    let used = 0, filled = 0;
    for (const name of Object.keys(data.icons).sort()) {
      const c = core(set.prefix, name);
      if (!c || !byCore.has(c)) continue;
      const label = byCore.get(c);
      if (excluded(label, set.prefix, name, c)) continue;
      const ic = data.icons[name];
      const w = ic.width || data.width || 16, h = ic.height || data.height || 16;
      const r = iconToStrokes(ic.body, w, h, ic.left || data.left || 0, ic.top || data.top || 0, 0.5);
      if (r.filled) { filled++; continue; }
      if (!r.strokes.length || flat(r.strokes)) continue;
      drawings[label].push({ set: set.prefix, name, strokes: r.strokes });
      used++;
    }
    sets.push(Object.assign({}, set, { dir: undefined, used, filledSkipped: filled }));
  }

  let own = 0;
  for (const [label, paths] of Object.entries(HANDMADE)) {
    if (!drawings[label]) continue;
    paths.forEach((d, i) => {
      const r = iconToStrokes(`<path fill="none" stroke="currentColor" d="${d}"/>`, 24, 24, 0, 0, 0.5);
      drawings[label].push({ set: 'handmade', name: `${slug(label)}-${i + 1}`, strokes: r.strokes });
      own++;
    });
  }
  sets.push({ prefix: 'handmade', name: 'Marrowick handmade drawings', licence: 'project', author: 'Marrowick',
    url: '', version: '', used: own, filledSkipped: 0 });

  fs.mkdirSync(path.join(outDir, 'icons'), { recursive: true });
  const counts = {};
  for (const label of vocab) {
    fs.writeFileSync(path.join(outDir, 'icons', slug(label) + '.json'),
      JSON.stringify({ label, drawings: drawings[label] }));
    counts[label] = {};
    for (const d of drawings[label]) counts[label][d.set] = (counts[label][d.set] || 0) + 1;
  }
  fs.writeFileSync(path.join(outDir, 'icons', 'manifest.json'),
    JSON.stringify({ labels: vocab, slugs: vocab.map(slug), sets: sets.filter((s) => s.used > 0), counts }, null, 1));
  for (const label of vocab) {
    const n = drawings[label].length, k = Object.keys(counts[label]).length;
    console.log(`${label.padEnd(22)} ${String(n).padStart(4)} drawings from ${k} sets`);
  }
}

if (require.main === module) main();
module.exports = { core, slug, readVocabulary };
