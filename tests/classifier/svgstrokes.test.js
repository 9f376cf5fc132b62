'use strict';
// Checks of the SVG-to-strokes conversion used to build the doodle data set.
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');
const { iconToStrokes } = require(path.join(__dirname, '..', '..', 'tools', 'classifier', 'icons', 'svgstrokes.js'));

const S = (body) => `<g fill="none" stroke="currentColor">${body}</g>`;
const radii = (pts, cx, cy) => pts.map(([x, y]) => Math.hypot(x - cx, y - cy));

test('shapes become evenly sampled centre lines', () => {
  const cases = [
    { body: '<circle cx="12" cy="12" r="8"/>', len: 2 * Math.PI * 8 },
    { body: '<path d="M4 12a8 8 0 1 0 16 0a8 8 0 1 0 -16 0"/>', len: 2 * Math.PI * 8 },
    { body: '<path d="M4 12a8 8 0 1016 0"/>', len: Math.PI * 8 },              // flags without separators
    { body: '<rect x="2" y="4" width="20" height="10"/>', len: 60 },
    { body: '<line x1="2" y1="2" x2="22" y2="2"/>', len: 20 },
    { body: '<path d="M2 2h10v10H2z"/>', len: 40 },
  ];
  for (const c of cases) {
    const r = iconToStrokes(S(c.body), 24, 24);
    assert.strictEqual(r.filled, false, c.body);
    assert.strictEqual(r.strokes.length, 1, c.body);
    const pts = r.strokes[0];
    let len = 0, maxStep = 0;
    for (let i = 1; i < pts.length; i++) {
      const d = Math.hypot(pts[i][0] - pts[i - 1][0], pts[i][1] - pts[i - 1][1]);
      len += d; maxStep = Math.max(maxStep, d);
    }
    assert.ok(Math.abs(len - c.len) < 0.02 * c.len, `${c.body}: length ${len} vs ${c.len}`);
    assert.ok(maxStep <= 0.5 + 1e-3, `${c.body}: step ${maxStep}`);
  }
  const circle = iconToStrokes(S('<circle cx="12" cy="12" r="8"/>'), 24, 24).strokes[0];
  for (const r of radii(circle, 12, 12)) assert.ok(Math.abs(r - 8) < 0.05);
});

test('transforms compose before arcs and the icon is scaled to 24 units', () => {
  // a circle of radius 4 inside a group scaled by 2 and moved, in a 48-unit icon
  const body = '<g transform="translate(24 24) scale(2)"><circle cx="0" cy="0" r="4" fill="none" stroke="black"/></g>';
  const pts = iconToStrokes(body, 48, 48).strokes[0];
  for (const r of radii(pts, 12, 12)) assert.ok(Math.abs(r - 4) < 0.05, `radius ${r}`);
  const ell = iconToStrokes('<ellipse cx="12" cy="12" rx="6" ry="3" transform="rotate(90 12 12)" fill="none" stroke="#000"/>', 24, 24).strokes[0];
  const xs = ell.map((p) => p[0]), ys = ell.map((p) => p[1]);
  assert.ok(Math.abs(Math.max(...ys) - 18) < 0.05 && Math.abs(Math.max(...xs) - 15) < 0.05);
});

test('use, defs, masks, translucent parts, dots and fills', () => {
  const used = iconToStrokes(S('<defs><path id="a" d="M2 2H10"/></defs><use href="#a"/><use href="#a" y="5"/>'), 24, 24);
  assert.strictEqual(used.strokes.length, 2);
  assert.ok(Math.abs(used.strokes[1][0][1] - 7) < 1e-6);
  const hidden = iconToStrokes(S('<mask id="m"><path d="M0 0H24" stroke="white"/></mask><clipPath id="c"><path d="M0 5H24"/></clipPath><path d="M2 12H20" mask="url(#m)"/>'), 24, 24);
  assert.strictEqual(hidden.strokes.length, 1);
  const duo = iconToStrokes(S('<path d="M2 2H20V20H2Z" fill="currentColor" stroke="none" opacity=".3"/><path d="M5 5H10"/>'), 24, 24);
  assert.strictEqual(duo.filled, false);
  assert.strictEqual(duo.strokes.length, 1);
  const dot = iconToStrokes(S('<path d="M12 12h.01"/>'), 24, 24).strokes;
  assert.strictEqual(dot.length, 1);
  const w = Math.abs(dot[0][dot[0].length - 1][0] - dot[0][0][0]);
  assert.ok(w > 0.5 && w < 1.2, `dash ${w}`);
  const solidDot = iconToStrokes('<circle cx="5" cy="5" r="1" fill="currentColor"/><path d="M2 20H22" stroke="currentColor" fill="none"/>', 24, 24);
  assert.strictEqual(solidDot.filled, false);
  assert.strictEqual(solidDot.strokes.length, 2);
  assert.strictEqual(iconToStrokes('<path d="M2 2H22V22H2Z" fill="currentColor"/>', 24, 24).filled, true);
});
