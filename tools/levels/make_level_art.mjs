#!/usr/bin/env node
// Renders the art of an episode's levels from Fluent Emoji Flat (MIT) into content/art/levels/:
//   char_<name>.png    the characters who ask for the items, people as whole figures (a body of our
//                      own under the emoji's head, tools/art/figures.mjs), 320 px wide
//   prop_<name>.png    the scene props the items belong with (384 px)
//   item_<key>.png     the items in colour (result items, 256 px)
//   paint_<key>.png    the items in light grey, to be tinted by the player's colour (256 px)
//   hill.png           the hill of the level scenes (our own SVG)
// Usage (after `cd tools/art && npm ci`): node tools/levels/make_level_art.mjs [tools/levels/episode1.json ...]
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { iconGroup, renderPng } from "../art/render.mjs";
import { figureSvg, outfits } from "../art/figures.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const out = path.join(here, "..", "..", "content", "art", "levels");
fs.mkdirSync(out, { recursive: true });

function svg(name, size, { grey = false } = {}) {
    const pad = size * 0.04;
    const g = iconGroup("fluent-emoji-flat", name, pad, pad, size - 2 * pad);
    if (!grey) return `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}">${g}</svg>`;
    // Luminance kept, brightened towards white, so a tint gives a shaded item in that colour.
    const m = "0.30 0.59 0.11 0 0.35  0.30 0.59 0.11 0 0.35  0.30 0.59 0.11 0 0.35  0 0 0 1 0";
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}"><defs>` +
        `<filter id="grey" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" values="${m}"/></filter></defs>` +
        `<g filter="url(#grey)">${g}</g></svg>`;
}

function write(file, text, size) {
    const dest = path.join(out, file);
    const png = renderPng(text, size);
    if (fs.existsSync(dest) && Buffer.compare(fs.readFileSync(dest), png) === 0) return;
    fs.writeFileSync(dest, png);
    console.log(`level-art: ${dest}`);
}

// The hill the village's levels stand on: the top of a disc of radius 12 world units, cut to the
// screen's width (+-7) and down to below its bottom edge (-12.4), at 80 px a unit (twice the phone
// screen's 40), white for the scene's tint to colour, a touch darker towards the foot. Drawn at
// the size it is shown, so its edge stays smooth (a small disc scaled up shows its pixels).
function hillSvg() {
    const ppu = 80, top = 2.4, radius = 12, half = 7, bottom = -12.4;
    const w = half * 2 * ppu, h = (top - bottom) * ppu, r = radius * ppu;
    const cx = w / 2, cy = r;  // the disc's centre, from the picture's top edge
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}"><defs>` +
        `<linearGradient id="foot" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF"/>` +
        `<stop offset="1" stop-color="#E9E9E9"/></linearGradient></defs>` +
        `<circle cx="${cx}" cy="${cy}" r="${r}" fill="url(#foot)"/></svg>`;
}

const key = (item) => item.trim().toLowerCase().replaceAll(" ", "_");
write("hill.png", hillSvg(), 14 * 80);
const files = process.argv.slice(2).length ? process.argv.slice(2) : [path.join(here, "episode1.json")];
for (const file of files) {
    const episode = JSON.parse(fs.readFileSync(file, "utf8"));
    for (const level of episode.levels) {
        const person = outfits[level.character];
        write(`char_${level.character}.png`, person ? figureSvg(level.character, person).svg : svg(level.character, 320), 320);
        write(`prop_${level.prop}.png`, svg(level.prop, 384), 384);
        write(`item_${key(level.item)}.png`, svg(level.itemArt, 256), 256);
        write(`paint_${key(level.item)}.png`, svg(level.itemArt, 256, { grey: true }), 256);
    }
}
