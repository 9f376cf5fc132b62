#!/usr/bin/env node
// Renders icons of the installed Iconify sets (and any SVG text) to PNG with resvg.
//
// As a command:
//   node tools/art/render.mjs [--set fluent-emoji-flat] [--size 256] [--pad 0.06] [--color "#ffffff"]
//                             [--shadow "#3a2745"] --out DIR name[=file] ...
// writes DIR/<file or name>.png for each icon name (square, transparent, the icon centred with
// `pad` of the size left free on every side). `--color` replaces "currentColor" (the glyph sets
// draw with it); `--shadow` adds a soft drop shadow of that colour. `--list WORD` prints the
// icon names of the set that contain WORD.
//
// As a module: iconSvg(set, name, options) gives the SVG text, renderPng(svg, width, options)
// the PNG bytes (options.fontFiles: font files for <text>).
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import { Resvg } from "@resvg/resvg-js";

const require = createRequire(import.meta.url);
const sets = new Map();

export function loadSet(prefix) {
    if (!sets.has(prefix)) {
        const file = require.resolve(`@iconify-json/${prefix}/icons.json`);
        sets.set(prefix, JSON.parse(fs.readFileSync(file, "utf8")));
    }
    return sets.get(prefix);
}

// The icon's data with aliases resolved: {body, left, top, width, height, hFlip, vFlip, rotate}.
export function findIcon(prefix, name) {
    const set = loadSet(prefix);
    const flags = { hFlip: false, vFlip: false, rotate: 0 };
    let key = name;
    for (let depth = 0; depth < 8; ++depth) {
        if (set.icons[key]) {
            const ic = set.icons[key];
            return {
                body: ic.body,
                left: ic.left ?? set.left ?? 0,
                top: ic.top ?? set.top ?? 0,
                width: ic.width ?? set.width ?? 16,
                height: ic.height ?? set.height ?? 16,
                hFlip: flags.hFlip !== !!ic.hFlip,
                vFlip: flags.vFlip !== !!ic.vFlip,
                rotate: (flags.rotate + (ic.rotate ?? 0)) % 4,
            };
        }
        const alias = set.aliases?.[key];
        if (!alias) break;
        if (alias.hFlip) flags.hFlip = !flags.hFlip;
        if (alias.vFlip) flags.vFlip = !flags.vFlip;
        flags.rotate += alias.rotate ?? 0;
        key = alias.parent;
    }
    throw new Error(`no icon "${name}" in @iconify-json/${prefix}`);
}

// The icon as an SVG group fitted into the square (x, y, size): its own units scaled to fit.
export function iconGroup(prefix, name, x, y, size, { color = "#000000" } = {}) {
    const ic = findIcon(prefix, name);
    const s = size / Math.max(ic.width, ic.height);
    const ox = x + (size - ic.width * s) / 2, oy = y + (size - ic.height * s) / 2;
    const cx = ic.left + ic.width / 2, cy = ic.top + ic.height / 2;
    const inner = [
        `translate(${cx} ${cy})`,
        ic.rotate ? `rotate(${ic.rotate * 90})` : "",
        `scale(${ic.hFlip ? -1 : 1} ${ic.vFlip ? -1 : 1})`,
        `translate(${-cx} ${-cy})`,
    ].join(" ");
    const body = ic.body.replaceAll("currentColor", color);
    return `<g transform="translate(${ox} ${oy}) scale(${s}) translate(${-ic.left} ${-ic.top})"><g transform="${inner}">${body}</g></g>`;
}

let shadowId = 0;
export function iconSvg(prefix, name, { size = 256, pad = 0.06, color = "#000000", shadow = null } = {}) {
    const inner = size * (1 - 2 * pad);
    const g = iconGroup(prefix, name, size * pad, size * pad, inner, { color });
    if (!shadow) return `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}">${g}</svg>`;
    const id = `sh${shadowId++}`;
    const d = size * 0.025;
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}"><defs>` +
        `<filter id="${id}" x="-20%" y="-20%" width="140%" height="140%">` +
        `<feDropShadow dx="0" dy="${d}" stdDeviation="${d * 0.6}" flood-color="${shadow}" flood-opacity="0.55"/></filter></defs>` +
        `<g filter="url(#${id})">${g}</g></svg>`;
}

export function renderPng(svg, width, { fontFiles = [], defaultFontFamily } = {}) {
    const opts = { fitTo: { mode: "width", value: Math.round(width) }, background: "rgba(0,0,0,0)" };
    if (fontFiles.length) opts.font = { fontFiles, loadSystemFonts: false, defaultFontFamily };
    return new Resvg(svg, opts).render().asPng();
}

function main(argv) {
    const opt = { set: "fluent-emoji-flat", size: 256, pad: 0.06, color: "#000000", shadow: null, out: "." };
    const names = [];
    for (let i = 0; i < argv.length; ++i) {
        const a = argv[i];
        if (a === "--list") {
            const set = loadSet(opt.set);
            const all = [...Object.keys(set.icons), ...Object.keys(set.aliases ?? {})];
            for (const n of all.filter((n) => n.includes(argv[i + 1] ?? "")).sort()) console.log(n);
            return 0;
        }
        if (a.startsWith("--")) {
            const key = a.slice(2), value = argv[++i];
            if (!(key in opt) || value === undefined) throw new Error(`unknown or incomplete option ${a}`);
            opt[key] = ["size", "pad"].includes(key) ? Number(value) : value;
        } else names.push(a);
    }
    if (!names.length) {
        console.error("usage: render.mjs [--set S] [--size N] [--pad P] [--color C] [--shadow C] --out DIR name[=file] ...");
        return 2;
    }
    fs.mkdirSync(opt.out, { recursive: true });
    for (const item of names) {
        const [name, file = name] = item.split("=");
        if (!/^[A-Za-z0-9_.-]+$/.test(file)) throw new Error(`bad output name ${file}`);
        const png = renderPng(iconSvg(opt.set, name, opt), opt.size);
        const dest = path.join(opt.out, `${file}.png`);
        fs.writeFileSync(dest, png);
        console.log(`render: ${dest}`);
    }
    return 0;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    try {
        process.exitCode = main(process.argv.slice(2));
    } catch (e) {
        console.error(`render: ${e.message}`);
        process.exitCode = 1;
    }
}
