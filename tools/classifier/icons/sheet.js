'use strict';
// Contact sheets of the converted strokes, one PNG per label, to check the
// name matching and the conversion by eye. Usage:
//   node icons/sheet.js <data-dir> [label-slug ...]

const fs = require('fs');
const path = require('path');
const { Resvg } = require('@resvg/resvg-js');

const CELL = 96, COLS = 10;

function sheetSvg(entry) {
  const n = entry.drawings.length;
  const rows = Math.max(1, Math.ceil(n / COLS));
  const w = COLS * CELL, h = rows * (CELL + 14) + 20;
  let svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}"><rect width="100%" height="100%" fill="white"/>`;
  svg += `<text x="4" y="14" font-size="13" font-family="sans-serif">${entry.label} (${n})</text>`;
  entry.drawings.forEach((d, i) => {
    const x0 = (i % COLS) * CELL, y0 = 20 + Math.floor(i / COLS) * (CELL + 14);
    const s = (CELL - 12) / 24;
    svg += `<g transform="translate(${x0 + 6},${y0 + 2}) scale(${s})">`;
    for (const st of d.strokes) {
      const pts = st.map((p) => `${p[0].toFixed(2)},${p[1].toFixed(2)}`).join(' ');
      svg += `<polyline points="${pts}" fill="none" stroke="black" stroke-width="1.2" stroke-linecap="round" stroke-linejoin="round"/>`;
    }
    svg += '</g>';
    const label = `${d.set}:${d.name}`.slice(0, 24).replace(/&/g, '&amp;').replace(/</g, '&lt;');
    svg += `<text x="${x0 + 2}" y="${y0 + CELL + 10}" font-size="8" font-family="sans-serif">${label}</text>`;
  });
  return svg + '</svg>';
}

function main() {
  const [dataDir, ...only] = process.argv.slice(2);
  const manifest = JSON.parse(fs.readFileSync(path.join(dataDir, 'icons', 'manifest.json'), 'utf8'));
  const outDir = path.join(dataDir, 'sheets');
  fs.mkdirSync(outDir, { recursive: true });
  for (const slug of manifest.slugs) {
    if (only.length && !only.includes(slug)) continue;
    const entry = JSON.parse(fs.readFileSync(path.join(dataDir, 'icons', slug + '.json'), 'utf8'));
    const png = new Resvg(sheetSvg(entry), { font: { loadSystemFonts: true } }).render().asPng();
    fs.writeFileSync(path.join(outDir, slug + '.png'), png);
  }
}

main();
