'use strict';
// Turns the body of a line icon (an SVG fragment) into centre-line strokes.
// Stroked geometry becomes polylines sampled about every `step` icon units;
// small solid shapes (dots) become short dashes; translucent parts, <defs>,
// <mask>, <clipPath> and animation elements are skipped. An icon whose solid
// fills are larger than a dot is reported as filled (it would give double
// contours), and the caller drops it.

const SKIP_CONTAINERS = new Set(['defs', 'mask', 'clippath', 'symbol', 'pattern', 'lineargradient',
  'radialgradient', 'filter', 'title', 'desc', 'style', 'metadata']);
const SHAPES = new Set(['path', 'circle', 'ellipse', 'rect', 'line', 'polyline', 'polygon']);
const DOT_SIZE = 3.2;        // solid shapes up to this size (24-unit icon) count as dots
const DOT_DASH = 0.8;        // length of the dash that stands for a dot

// ---------- tiny XML reader (iconify bodies are well-formed fragments) ----------
function parseXml(text) {
  const root = { tag: '#root', attrs: {}, children: [] };
  const stack = [root];
  const re = /<!--[\s\S]*?-->|<\/\s*([\w:-]+)\s*>|<\s*([\w:-]+)((?:\s+[\w:.-]+\s*=\s*(?:"[^"]*"|'[^']*'))*)\s*(\/?)>|[^<]+/g;
  let m;
  while ((m = re.exec(text)) !== null) {
    if (m[0].startsWith('<!--')) continue;
    if (m[1]) {
      if (stack.length > 1) stack.pop();
      continue;
    }
    if (m[2]) {
      const attrs = {};
      const are = /([\w:.-]+)\s*=\s*(?:"([^"]*)"|'([^']*)')/g;
      let a;
      while ((a = are.exec(m[3] || '')) !== null) attrs[a[1]] = a[2] !== undefined ? a[2] : a[3];
      if (attrs.style) {
        for (const decl of attrs.style.split(';')) {
          const i = decl.indexOf(':');
          if (i > 0) attrs[decl.slice(0, i).trim()] = decl.slice(i + 1).trim();
        }
      }
      const node = { tag: m[2].toLowerCase(), attrs, children: [] };
      stack[stack.length - 1].children.push(node);
      if (!m[4]) stack.push(node);
    }
  }
  return root;
}

// ---------- affine matrices [a b c d e f]: x' = a x + c y + e, y' = b x + d y + f ----------
const ID = [1, 0, 0, 1, 0, 0];
function mul(m, n) {
  return [m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1],
    m[0] * n[2] + m[2] * n[3], m[1] * n[2] + m[3] * n[3],
    m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5]];
}
function apply(m, p) { return [m[0] * p[0] + m[2] * p[1] + m[4], m[1] * p[0] + m[3] * p[1] + m[5]]; }
function nums(s) { return (s.match(/[-+]?(?:\d*\.\d+|\d+\.?)(?:[eE][-+]?\d+)?/g) || []).map(Number); }
function parseTransform(s) {
  let m = ID;
  if (!s) return m;
  const re = /(matrix|translate|scale|rotate|skewX|skewY)\s*\(([^)]*)\)/g;
  let t;
  while ((t = re.exec(s)) !== null) {
    const v = nums(t[2]);
    let n = ID;
    switch (t[1]) {
      case 'matrix': if (v.length === 6) n = v; break;
      case 'translate': n = [1, 0, 0, 1, v[0] || 0, v[1] || 0]; break;
      case 'scale': n = [v[0], 0, 0, v.length > 1 ? v[1] : v[0], 0, 0]; break;
      case 'rotate': {
        const r = (v[0] || 0) * Math.PI / 180, c = Math.cos(r), s2 = Math.sin(r);
        n = [c, s2, -s2, c, 0, 0];
        if (v.length === 3) n = mul(mul([1, 0, 0, 1, v[1], v[2]], n), [1, 0, 0, 1, -v[1], -v[2]]);
        break;
      }
      case 'skewX': n = [1, 0, Math.tan((v[0] || 0) * Math.PI / 180), 1, 0, 0]; break;
      case 'skewY': n = [1, Math.tan((v[0] || 0) * Math.PI / 180), 0, 1, 0, 0]; break;
    }
    m = mul(m, n);
  }
  return m;
}

// ---------- path data -> subpaths of points (local coordinates) ----------
function tokenizePath(d) {
  const out = [];
  const re = /([MmLlHhVvCcSsQqTtAaZz])|([-+]?(?:\d*\.\d+|\d+\.?)(?:[eE][-+]?\d+)?)/g;
  let m;
  while ((m = re.exec(d)) !== null) out.push(m[1] ? m[1] : Number(m[2]));
  return out;
}

function arcPoints(x1, y1, rx, ry, phi, fa, fs, x2, y2, stepLocal) {
  if (rx === 0 || ry === 0) return [[x2, y2]];
  rx = Math.abs(rx); ry = Math.abs(ry);
  const cp = Math.cos(phi), sp = Math.sin(phi);
  const dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
  const x1p = cp * dx + sp * dy, y1p = -sp * dx + cp * dy;
  let lam = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
  if (lam > 1) { rx *= Math.sqrt(lam); ry *= Math.sqrt(lam); }
  const num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
  const den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
  let co = den === 0 ? 0 : Math.sqrt(Math.max(0, num / den));
  if (fa === fs) co = -co;
  const cxp = co * rx * y1p / ry, cyp = -co * ry * x1p / rx;
  const cx = cp * cxp - sp * cyp + (x1 + x2) / 2, cy = sp * cxp + cp * cyp + (y1 + y2) / 2;
  const ang = (ux, uy, vx, vy) => {
    const a = Math.atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    return a;
  };
  const t1 = ang(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
  let dt = ang((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
  if (!fs && dt > 0) dt -= 2 * Math.PI;
  if (fs && dt < 0) dt += 2 * Math.PI;
  const len = Math.abs(dt) * Math.max(rx, ry);
  const n = Math.max(2, Math.ceil(len / stepLocal));
  const pts = [];
  for (let k = 1; k <= n; k++) {
    const t = t1 + dt * k / n;
    const ex = rx * Math.cos(t), ey = ry * Math.sin(t);
    pts.push([cp * ex - sp * ey + cx, sp * ex + cp * ey + cy]);
  }
  pts[pts.length - 1] = [x2, y2];
  return pts;
}

function bezierPoints(p0, p1, p2, p3, stepLocal) {
  const est = Math.hypot(p1[0] - p0[0], p1[1] - p0[1]) + Math.hypot(p2[0] - p1[0], p2[1] - p1[1]) +
    Math.hypot(p3[0] - p2[0], p3[1] - p2[1]);
  const n = Math.max(2, Math.ceil(est / stepLocal));
  const pts = [];
  for (let k = 1; k <= n; k++) {
    const t = k / n, u = 1 - t;
    pts.push([u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
      u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]]);
  }
  return pts;
}

function linePoints(p0, p1, stepLocal) {
  const n = Math.max(1, Math.ceil(Math.hypot(p1[0] - p0[0], p1[1] - p0[1]) / stepLocal));
  const pts = [];
  for (let k = 1; k <= n; k++) pts.push([p0[0] + (p1[0] - p0[0]) * k / n, p0[1] + (p1[1] - p0[1]) * k / n]);
  return pts;
}

function pathToSubpaths(d, stepLocal) {
  const t = tokenizePath(d);
  const subs = [];
  let cur = null, start = [0, 0], p = [0, 0], lastCtrl = null, lastCmd = '';
  let i = 0, cmd = '';
  const begin = (q) => { cur = { pts: [q], closed: false }; subs.push(cur); start = q; };
  const ensure = () => { if (!cur) begin(p); };
  while (i < t.length) {
    if (typeof t[i] === 'string') { cmd = t[i]; i++; if (cmd === 'Z' || cmd === 'z') { /* handled below */ } }
    else if (!cmd) { i++; continue; }
    const rel = cmd === cmd.toLowerCase();
    const C = cmd.toUpperCase();
    const take = (n) => {
      const v = t.slice(i, i + n);
      if (v.length < n || v.some((x) => typeof x !== 'number')) return null;
      i += n;
      return v;
    };
    if (C === 'Z') {
      if (cur) {
        cur.pts.push(...linePoints(p, start, stepLocal));
        cur.closed = true;
      }
      p = start; cur = null; lastCtrl = null; lastCmd = 'Z';
      if (typeof t[i] !== 'string') cmd = '';
      continue;
    }
    if (C === 'M') {
      const v = take(2); if (!v) break;
      p = rel ? [p[0] + v[0], p[1] + v[1]] : [v[0], v[1]];
      begin(p);
      cmd = rel ? 'l' : 'L';
      lastCtrl = null; lastCmd = 'M';
      continue;
    }
    ensure();
    let q;
    if (C === 'L') {
      const v = take(2); if (!v) break;
      q = rel ? [p[0] + v[0], p[1] + v[1]] : v;
      cur.pts.push(...linePoints(p, q, stepLocal)); lastCtrl = null;
    } else if (C === 'H') {
      const v = take(1); if (!v) break;
      q = [rel ? p[0] + v[0] : v[0], p[1]];
      cur.pts.push(...linePoints(p, q, stepLocal)); lastCtrl = null;
    } else if (C === 'V') {
      const v = take(1); if (!v) break;
      q = [p[0], rel ? p[1] + v[0] : v[0]];
      cur.pts.push(...linePoints(p, q, stepLocal)); lastCtrl = null;
    } else if (C === 'C' || C === 'S') {
      let c1, c2;
      if (C === 'C') {
        const v = take(6); if (!v) break;
        c1 = rel ? [p[0] + v[0], p[1] + v[1]] : [v[0], v[1]];
        c2 = rel ? [p[0] + v[2], p[1] + v[3]] : [v[2], v[3]];
        q = rel ? [p[0] + v[4], p[1] + v[5]] : [v[4], v[5]];
      } else {
        const v = take(4); if (!v) break;
        c1 = (lastCtrl && (lastCmd === 'C' || lastCmd === 'S')) ? [2 * p[0] - lastCtrl[0], 2 * p[1] - lastCtrl[1]] : p;
        c2 = rel ? [p[0] + v[0], p[1] + v[1]] : [v[0], v[1]];
        q = rel ? [p[0] + v[2], p[1] + v[3]] : [v[2], v[3]];
      }
      cur.pts.push(...bezierPoints(p, c1, c2, q, stepLocal)); lastCtrl = c2;
    } else if (C === 'Q' || C === 'T') {
      let c;
      if (C === 'Q') {
        const v = take(4); if (!v) break;
        c = rel ? [p[0] + v[0], p[1] + v[1]] : [v[0], v[1]];
        q = rel ? [p[0] + v[2], p[1] + v[3]] : [v[2], v[3]];
      } else {
        const v = take(2); if (!v) break;
        c = (lastCtrl && (lastCmd === 'Q' || lastCmd === 'T')) ? [2 * p[0] - lastCtrl[0], 2 * p[1] - lastCtrl[1]] : p;
        q = rel ? [p[0] + v[0], p[1] + v[1]] : [v[0], v[1]];
      }
      const c1 = [p[0] + 2 / 3 * (c[0] - p[0]), p[1] + 2 / 3 * (c[1] - p[1])];
      const c2 = [q[0] + 2 / 3 * (c[0] - q[0]), q[1] + 2 / 3 * (c[1] - q[1])];
      cur.pts.push(...bezierPoints(p, c1, c2, q, stepLocal)); lastCtrl = c;
    } else if (C === 'A') {
      const a = take(7); if (!a) break;
      q = rel ? [p[0] + a[5], p[1] + a[6]] : [a[5], a[6]];
      cur.pts.push(...arcPoints(p[0], p[1], a[0], a[1], a[2] * Math.PI / 180, !!a[3], !!a[4], q[0], q[1], stepLocal));
      lastCtrl = null;
    } else {
      i++;
      continue;
    }
    p = q; lastCmd = C;
  }
  return subs;
}

// The path tokenizer reads "011" as one number; SVG allows arc flags without
// separators, so rewrite the flags of every arc command before tokenising.
function normaliseArcFlags(d) {
  return d.replace(/([Aa])([^MmLlHhVvCcSsQqTtAaZz]*)/g, (all, cmd, args) => {
    const out = [];
    const re = /[-+]?(?:\d*\.\d+|\d+\.?)(?:[eE][-+]?\d+)?/g;
    let m, k = 0;
    while ((m = re.exec(args)) !== null) {
      let s = m[0];
      const pos = k % 7;
      if ((pos === 3 || pos === 4) && /^[01]{2,}/.test(s)) {
        // split leading flag digits
        while ((k % 7 === 3 || k % 7 === 4) && s.length > 1 && /^[01]/.test(s)) {
          out.push(s[0]); s = s.slice(1); k++;
        }
        if (s.length && s !== '.') { out.push(s); k++; }
        continue;
      }
      out.push(s); k++;
    }
    return cmd + out.join(' ') + ' ';
  });
}

function shapeToD(tag, a) {
  const n = (k, dflt = 0) => (a[k] === undefined ? dflt : parseFloat(a[k]));
  switch (tag) {
    case 'path': return a.d || '';
    case 'line': return `M${n('x1')} ${n('y1')}L${n('x2')} ${n('y2')}`;
    case 'polyline':
    case 'polygon': {
      const v = nums(a.points || '');
      if (v.length < 2) return '';
      let d = `M${v[0]} ${v[1]}`;
      for (let k = 2; k + 1 < v.length; k += 2) d += `L${v[k]} ${v[k + 1]}`;
      return tag === 'polygon' ? d + 'Z' : d;
    }
    case 'circle':
    case 'ellipse': {
      const cx = n('cx'), cy = n('cy');
      const rx = tag === 'circle' ? n('r') : n('rx'), ry = tag === 'circle' ? n('r') : n('ry');
      if (!(rx > 0 && ry > 0)) return '';
      return `M${cx - rx} ${cy}A${rx} ${ry} 0 1 0 ${cx + rx} ${cy}A${rx} ${ry} 0 1 0 ${cx - rx} ${cy}Z`;
    }
    case 'rect': {
      const x = n('x'), y = n('y'), w = n('width'), h = n('height');
      if (!(w > 0 && h > 0)) return '';
      let rx = a.rx !== undefined ? n('rx') : (a.ry !== undefined ? n('ry') : 0);
      let ry = a.ry !== undefined ? n('ry') : rx;
      rx = Math.min(rx, w / 2); ry = Math.min(ry, h / 2);
      if (rx <= 0 || ry <= 0) return `M${x} ${y}H${x + w}V${y + h}H${x}Z`;
      return `M${x + rx} ${y}H${x + w - rx}A${rx} ${ry} 0 0 1 ${x + w} ${y + ry}V${y + h - ry}` +
        `A${rx} ${ry} 0 0 1 ${x + w - rx} ${y + h}H${x + rx}A${rx} ${ry} 0 0 1 ${x} ${y + h - ry}` +
        `V${y + ry}A${rx} ${ry} 0 0 1 ${x + rx} ${y}Z`;
    }
  }
  return '';
}

function isNone(v) { return v === undefined || v === 'none' || v === 'transparent'; }
function opacityOf(v) { const f = parseFloat(v); return Number.isFinite(f) ? f : 1; }

function bbox(pts) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const [x, y] of pts) { x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y); }
  return [x0, y0, x1, y1];
}

// body: SVG fragment; size: icon height in its own units; step: sampling step in 24-unit icon units.
// Returns { strokes: [[[x,y],...],...] in 24-unit coordinates, filled: bool }.
function iconToStrokes(body, width, height, left = 0, top = 0, step = 0.5) {
  const root = parseXml(body);
  const ids = {};
  (function index(node) {
    if (node.attrs && node.attrs.id) ids[node.attrs.id] = node;
    for (const c of node.children) index(c);
  })(root);
  const unit = 24 / Math.max(width, height);
  const base = [unit, 0, 0, unit, -left * unit, -top * unit];
  const strokes = [];
  let filled = false;
  const inherit = ['fill', 'stroke', 'opacity', 'fill-opacity', 'stroke-opacity', 'display', 'visibility'];

  function walk(node, style, m, depth) {
    if (depth > 20) return;
    const a = node.attrs;
    if (SKIP_CONTAINERS.has(node.tag) || node.tag.startsWith('animate') || node.tag === 'set') return;
    const st = Object.assign({}, style);
    for (const k of inherit) if (a[k] !== undefined) st[k] = a[k];
    st.opacity = (style.opacityMul || 1) * opacityOf(a.opacity);
    st.opacityMul = st.opacity;
    if (st.display === 'none' || st.visibility === 'hidden') return;
    let mm = a.transform ? mul(m, parseTransform(a.transform)) : m;
    if (node.tag === 'use') {
      const ref = (a.href || a['xlink:href'] || '').replace(/^#/, '');
      const target = ids[ref];
      if (target) {
        const tr = mul(mm, [1, 0, 0, 1, parseFloat(a.x || 0), parseFloat(a.y || 0)]);
        const clone = Object.assign({}, target, { attrs: Object.assign({}, target.attrs) });
        delete clone.attrs.id;
        if (clone.tag === 'symbol') clone.tag = 'g';
        walk(clone, st, tr, depth + 1);
      }
      return;
    }
    if (SHAPES.has(node.tag)) {
      const fillOn = !isNone(st.fill === undefined ? 'currentColor' : st.fill);
      const strokeOn = !isNone(st.stroke);
      const fo = st.opacity * opacityOf(st['fill-opacity']);
      const so = st.opacity * opacityOf(st['stroke-opacity']);
      let d = shapeToD(node.tag, a);
      if (!d) return;
      d = normaliseArcFlags(d);
      const scale = Math.sqrt(Math.abs(mm[0] * mm[3] - mm[1] * mm[2])) || 1;
      const subs = pathToSubpaths(d, step / scale / 2);
      const world = subs.map((s) => ({ pts: s.pts.map((q) => apply(mm, q)), closed: s.closed }));
      if (strokeOn && so > 0.95) {
        for (const s of world) {
          const [x0, y0, x1, y1] = bbox(s.pts);
          if (Math.max(x1 - x0, y1 - y0) < 0.3) {
            const cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
            strokes.push([[cx - DOT_DASH / 2, cy], [cx + DOT_DASH / 2, cy]]);
          } else {
            strokes.push(s.pts);
          }
        }
      } else if (fillOn && fo > 0.95 && !strokeOn) {
        // solid shape: a dot becomes a dash, anything larger marks the icon as filled
        const all = world.flatMap((s) => s.pts);
        if (!all.length) return;
        const [x0, y0, x1, y1] = bbox(all);
        if (Math.max(x1 - x0, y1 - y0) <= DOT_SIZE) {
          const cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
          const w = Math.min(DOT_DASH, Math.max(x1 - x0, 0.3));
          strokes.push([[cx - w / 2, cy], [cx + w / 2, cy]]);
        } else {
          filled = true;
        }
      }
      return;
    }
    for (const c of node.children) walk(c, st, mm, depth + 1);
  }
  walk(root, { opacityMul: 1 }, base, 0);
  return { strokes: strokes.map((s) => resample(s, step)).filter((s) => s.length >= 2), filled };
}

// Even spacing along the polyline, keeping its ends.
function resample(pts, step) {
  if (pts.length < 2) return pts.length === 1 ? [pts[0], pts[0]] : [];
  const out = [pts[0]];
  let acc = 0;
  for (let k = 1; k < pts.length; k++) {
    const [ax, ay] = pts[k - 1], [bx, by] = pts[k];
    let seg = Math.hypot(bx - ax, by - ay);
    let t0 = 0;
    while (acc + seg * (1 - t0) >= step) {
      const need = step - acc;
      t0 += need / seg;
      out.push([ax + (bx - ax) * t0, ay + (by - ay) * t0]);
      acc = 0;
      if (t0 >= 1) break;
    }
    acc += seg * (1 - Math.min(t0, 1));
  }
  const last = pts[pts.length - 1];
  const pl = out[out.length - 1];
  if (Math.hypot(last[0] - pl[0], last[1] - pl[1]) > 1e-6) out.push(last);
  return out.map(([x, y]) => [Math.round(x * 1000) / 1000, Math.round(y * 1000) / 1000]);
}

module.exports = { iconToStrokes, parseXml, parseTransform, pathToSubpaths, normaliseArcFlags, resample };
