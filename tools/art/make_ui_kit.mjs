#!/usr/bin/env node
// Makes the interface kit in content/art/ui/ (committed; run again after changing this file):
// buttons, panels, ribbons, bars and backgrounds drawn here as SVG, icons from the Fluent sets,
// the logo set in the display font. Sizes are canvas units of the 1080 x 1920 reference (one
// texture pixel each). Reproducible: no randomness beyond a fixed seed.
//   node tools/art/make_ui_kit.mjs [--out DIR] [--font FILE]
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { iconGroup, iconSvg, renderPng } from "./render.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const argOf = (k, d) => (args.includes(k) ? args[args.indexOf(k) + 1] : d);
const OUT = argOf("--out", path.join(here, "../../content/art/ui"));
const FONT = argOf("--font", "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf");

const INK = "#3a2745";       // outlines and shadows (deep plum)
const CREAM = "#fff7e8";
const COLORS = {
    orange: { top: "#ffc94d", bottom: "#ff9418", lip: "#cf5f0c" },
    green: { top: "#97e86f", bottom: "#3dbb4c", lip: "#22843a" },
    blue: { top: "#74d3ff", bottom: "#2e95ef", lip: "#1a5fb5" },
    red: { top: "#ff8fa0", bottom: "#f0455d", lip: "#ad2842" },
    purple: { top: "#c7a2ff", bottom: "#8c5bef", lip: "#5c36ad" },
    grey: { top: "#e6e6ee", bottom: "#b4b4c4", lip: "#85859a" },
};

const written = [];
function save(name, svg, width, opts) {
    fs.mkdirSync(OUT, { recursive: true });
    fs.writeFileSync(path.join(OUT, `${name}.png`), renderPng(svg, width, opts));
    written.push(name);
}
const svg = (w, h, body, defs = "") =>
    `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}"><defs>${defs}</defs>${body}</svg>`;
const grad = (id, top, bottom, x2 = 0, y2 = 1) =>
    `<linearGradient id="${id}" x1="0" y1="0" x2="${x2}" y2="${y2}"><stop offset="0" stop-color="${top}"/><stop offset="1" stop-color="${bottom}"/></linearGradient>`;
const blur = (id, sd) => `<filter id="${id}" x="-30%" y="-30%" width="160%" height="160%"><feGaussianBlur stdDeviation="${sd}"/></filter>`;
const rrect = (x, y, w, h, r, attrs) => `<rect x="${x}" y="${y}" width="${w}" height="${h}" rx="${r}" ry="${r}" ${attrs}/>`;

// A pill button: a body over a darker lip that the body sinks into when pressed.
function button(name, w, h, c, pressed) {
    const sw = 7, lip = Math.round(h * 0.1), sh = 8;
    const x = sw, top = sw + (pressed ? lip - 3 : 0), bw = w - 2 * sw;
    const bodyH = h - 2 * sw - lip - sh, r = Math.min(bodyH / 2, 46);
    const lipBottom = h - sw - sh;
    const defs = grad("g", c.top, c.bottom) + blur("b", 4);
    const body = [
        // soft ground shadow
        rrect(x + 4, lipBottom - bodyH + sh, bw - 8, bodyH, r, `fill="${INK}" opacity="0.28" filter="url(#b)"`),
        // lip and outline
        rrect(x, top, bw, lipBottom - top, r, `fill="${c.lip}" stroke="${INK}" stroke-width="${sw}"`),
        // body
        rrect(x, top, bw, bodyH, r, `fill="url(#g)" stroke="${INK}" stroke-width="${sw}"`),
        // gloss
        rrect(x + r * 0.55, top + bodyH * 0.12, bw - r * 1.1, bodyH * 0.3, bodyH * 0.15, `fill="#ffffff" opacity="${pressed ? 0.22 : 0.38}"`),
    ].join("");
    save(name, svg(w, h, body, defs), w);
}

// A round button: the same lip and gloss on a disc.
function roundButton(name, size, c, pressed) {
    const sw = 7, lip = Math.round(size * 0.07), sh = 7;
    const r = (size - 2 * sw - lip - sh) / 2, cx = size / 2;
    const cy = sw + r + (pressed ? lip - 3 : 0);
    const defs = grad("g", c.top, c.bottom) + blur("b", 4);
    const body = [
        `<circle cx="${cx}" cy="${sw + r + lip + sh}" r="${r - 3}" fill="${INK}" opacity="0.28" filter="url(#b)"/>`,
        `<circle cx="${cx}" cy="${sw + r + lip}" r="${r}" fill="${c.lip}" stroke="${INK}" stroke-width="${sw}"/>`,
        pressed ? "" : `<rect x="${cx - r}" y="${cy}" width="${2 * r}" height="${lip}" fill="${c.lip}"/>`,
        `<circle cx="${cx}" cy="${cy}" r="${r}" fill="url(#g)" stroke="${INK}" stroke-width="${sw}"/>`,
        `<ellipse cx="${cx}" cy="${cy - r * 0.5}" rx="${r * 0.58}" ry="${r * 0.26}" fill="#ffffff" opacity="${pressed ? 0.22 : 0.38}"/>`,
    ].join("");
    // the lip's straight sides (hidden by the rect above) need their outline back
    const sides = pressed ? "" :
        `<path d="M${cx - r} ${cy} V${cy + lip} M${cx + r} ${cy} V${cy + lip}" stroke="${INK}" stroke-width="${sw}"/>`;
    save(name, svg(size, size, body.replace(`<circle cx="${cx}" cy="${cy}"`, `${sides}<circle cx="${cx}" cy="${cy}"`), defs), size);
}

// A popup panel: cream card, plum outline, a stitched inner border and a soft shadow.
function panel(name, w, h) {
    const sw = 9, m = 14, r = 56;
    const defs = grad("g", "#fffdf6", "#fbecd2") + blur("b", 9);
    const body = [
        rrect(m + 6, m + 20, w - 2 * m - 12, h - 2 * m - 14, r, `fill="${INK}" opacity="0.35" filter="url(#b)"`),
        rrect(m, m, w - 2 * m, h - 2 * m - 12, r, `fill="url(#g)" stroke="${INK}" stroke-width="${sw}"`),
        rrect(m + 26, m + 26, w - 2 * m - 52, h - 2 * m - 64, r - 22,
            `fill="none" stroke="#e9c99a" stroke-width="5" stroke-dasharray="18 12" stroke-linecap="round"`),
    ].join("");
    save(name, svg(w, h, body, defs), w);
}

// A title ribbon: a band with folded tails behind it; the title text goes on the band.
function ribbon(name, w, h, c) {
    const sw = 8, tail = Math.min(w * 0.12, 80), bandH = h * 0.62, y0 = sw + 4, ty = y0 + h * 0.22;
    const defs = grad("g", c.top, c.bottom) + blur("b", 5);
    const tailPath = (dir) => {
        const xo = dir < 0 ? sw : w - sw, xi = dir < 0 ? sw + tail * 1.5 : w - sw - tail * 1.5;
        const notch = dir < 0 ? sw + tail * 0.45 : w - sw - tail * 0.45;
        return `M${xi} ${ty} L${xo} ${ty} L${notch} ${ty + bandH / 2} L${xo} ${ty + bandH} L${xi} ${ty + bandH} Z`;
    };
    const fold = (dir) => {
        const xa = dir < 0 ? sw + tail : w - sw - tail, xb = dir < 0 ? sw + tail * 1.5 : w - sw - tail * 1.5;
        return `M${xa} ${y0 + bandH} L${xb} ${ty + bandH} L${xb} ${y0 + bandH} Z`;
    };
    const body = [
        rrect(sw + tail, y0 + 14, w - 2 * (sw + tail), bandH, 18, `fill="${INK}" opacity="0.3" filter="url(#b)"`),
        `<path d="${tailPath(-1)}" fill="${c.lip}" stroke="${INK}" stroke-width="${sw}" stroke-linejoin="round"/>`,
        `<path d="${tailPath(1)}" fill="${c.lip}" stroke="${INK}" stroke-width="${sw}" stroke-linejoin="round"/>`,
        `<path d="${fold(-1)} ${fold(1)}" fill="${INK}" opacity="0.85" stroke="${INK}" stroke-width="${sw / 2}" stroke-linejoin="round"/>`,
        rrect(sw + tail, y0, w - 2 * (sw + tail), bandH, 18, `fill="url(#g)" stroke="${INK}" stroke-width="${sw}"`),
        rrect(sw + tail + 24, y0 + bandH * 0.12, w - 2 * (sw + tail) - 48, bandH * 0.22, 10, `fill="#ffffff" opacity="0.35"`),
    ].join("");
    save(name, svg(w, h, body, defs), w);
}

// A five-pointed star path centred at (cx, cy).
function starPath(cx, cy, R, ri) {
    let d = "";
    for (let k = 0; k < 10; ++k) {
        const a = -Math.PI / 2 + (k * Math.PI) / 5, rr = k % 2 ? ri : R;
        d += `${k ? "L" : "M"}${(cx + rr * Math.cos(a)).toFixed(2)} ${(cy + rr * Math.sin(a)).toFixed(2)} `;
    }
    return d + "Z";
}

// Deterministic pseudo-random numbers (backgrounds' scattered doodles).
function rng(seed) {
    let s = seed >>> 0;
    return () => ((s = (Math.imul(s, 1664525) + 1013904223) >>> 0) / 4294967296);
}

function doodles(w, h, seed, color, opacity, count) {
    const r = rng(seed);
    let out = "";
    for (let i = 0; i < count; ++i) {
        const x = r() * w, y = r() * h, s = 18 + r() * 34, kind = i % 4, rot = r() * 360;
        const st = `fill="none" stroke="${color}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round" opacity="${opacity}"`;
        if (kind === 0) out += `<path d="${starPath(x, y, s, s * 0.45)}" ${st} transform="rotate(${rot} ${x} ${y})"/>`;
        else if (kind === 1) out += `<circle cx="${x}" cy="${y}" r="${s * 0.55}" ${st}/>`;
        else if (kind === 2) out += `<path d="M${x - s} ${y} q${s / 2} ${-s / 1.5} ${s} 0 t${s} 0" ${st} transform="rotate(${rot} ${x} ${y})"/>`;
        else out += `<path d="M${x - s / 2} ${y} h${s} M${x} ${y - s / 2} v${s}" ${st} transform="rotate(${rot} ${x} ${y})"/>`;
    }
    return out;
}

function backgrounds() {
    const w = 1080, h = 1920;
    // Menu: warm sky with sun rays from behind the logo and scattered doodles.
    let rays = "";
    const cx = w / 2, cy = h * 0.3;
    for (let k = 0; k < 18; ++k) {
        const a0 = (k * 2 * Math.PI) / 18, a1 = a0 + Math.PI / 18, R = 2400;
        rays += `<path d="M${cx} ${cy} L${cx + R * Math.cos(a0)} ${cy + R * Math.sin(a0)} L${cx + R * Math.cos(a1)} ${cy + R * Math.sin(a1)} Z" fill="#ffffff" opacity="0.09"/>`;
    }
    const menuDefs = grad("sky", "#ffd9a0", "#ff9fb6") +
        `<radialGradient id="glow" cx="0.5" cy="0.3" r="0.5"><stop offset="0" stop-color="#fff6d8" stop-opacity="0.85"/><stop offset="1" stop-color="#fff6d8" stop-opacity="0"/></radialGradient>`;
    save("bg_menu", svg(w, h, `<rect width="${w}" height="${h}" fill="url(#sky)"/>${rays}` +
        `<rect width="${w}" height="${h}" fill="url(#glow)"/>${doodles(w, h, 7, "#ffffff", 0.35, 46)}`, menuDefs), w);
    // Drawing paper: cream with a faint dot grid.
    let dots = "";
    for (let y = 40; y < h; y += 60) for (let x = 30; x < w; x += 60) dots += `<circle cx="${x}" cy="${y}" r="3.2"/>`;
    save("bg_paper", svg(w, h, `<rect width="${w}" height="${h}" fill="#fffaf0"/><g fill="#c9d8ea" opacity="0.8">${dots}</g>`), w);
    // Level map / story: cool evening blue with doodles.
    save("bg_story", svg(w, h, `<rect width="${w}" height="${h}" fill="url(#g)"/>${doodles(w, h, 11, "#ffffff", 0.22, 40)}`,
        grad("g", "#8fd3ff", "#6b7fe0")), w);
}

function header() {
    const w = 1080, h = 200;
    const defs = grad("g", "#8a63d6", "#6244b0") + blur("b", 8);
    const body = [
        `<path d="M0 0 H${w} V${h - 70} Q${w} ${h - 24} ${w - 46} ${h - 24} H46 Q0 ${h - 24} 0 ${h - 70} Z" fill="${INK}" opacity="0.35" filter="url(#b)" transform="translate(0 10)"/>`,
        `<path d="M-10 -10 H${w + 10} V${h - 70} Q${w + 10} ${h - 30} ${w - 46} ${h - 30} H46 Q-10 ${h - 30} -10 ${h - 70} Z" fill="url(#g)" stroke="${INK}" stroke-width="8"/>`,
        `<path d="M40 ${h - 52} H${w - 40}" stroke="#ffffff" stroke-width="5" opacity="0.25" stroke-linecap="round"/>`,
    ].join("");
    save("header_bar", svg(w, h, body, defs), w);
}

function smallPieces() {
    // Counter pill (hearts, coins) for the header.
    save("pill", svg(320, 110, rrect(6, 6, 308, 98, 49, `fill="${INK}" opacity="0.55" stroke="#ffffff" stroke-opacity="0.25" stroke-width="5"`)), 320);
    // A light pill for dark counter text (the heart counter).
    save("pill_light", svg(320, 110, rrect(6, 6, 308, 98, 49, `fill="${CREAM}" stroke="${INK}" stroke-width="6"`)), 320);
    // Toast and notification banner.
    save("toast", svg(900, 150, rrect(8, 8, 884, 134, 67, `fill="${INK}" opacity="0.88" stroke="#ffffff" stroke-opacity="0.3" stroke-width="5"`)), 900);
    // Dimmed backdrop under popups (stretched; uniform).
    save("backdrop", svg(16, 16, `<rect width="16" height="16" fill="#1d1226" opacity="0.62"/>`), 16);
    // A plain white rounded square and circle to tint.
    save("white_round", svg(128, 128, rrect(0, 0, 128, 128, 32, `fill="#ffffff"`)), 128);
    save("white_circle", svg(128, 128, `<circle cx="64" cy="64" r="64" fill="#ffffff"/>`), 128);
    // Countdown badge of the drawing screen.
    const bd = grad("g", "#ffd35c", "#ff8a1c") + blur("b", 5);
    save("badge_countdown", svg(220, 220,
        `<circle cx="110" cy="118" r="92" fill="${INK}" opacity="0.3" filter="url(#b)"/>` +
        `<circle cx="110" cy="108" r="94" fill="#ffffff" stroke="${INK}" stroke-width="8"/>` +
        `<circle cx="110" cy="108" r="76" fill="url(#g)" stroke="${INK}" stroke-width="5"/>` +
        `<ellipse cx="110" cy="70" rx="44" ry="18" fill="#ffffff" opacity="0.35"/>`, bd), 220);
    // Progress bar: track and fill of the same size (the fill is clipped by a mask).
    save("bar_track", svg(640, 64, rrect(4, 4, 632, 56, 28, `fill="${INK}" opacity="0.3" stroke="${INK}" stroke-width="7"`)), 640);
    save("bar_fill", svg(640, 64, rrect(8, 8, 624, 48, 24, `fill="url(#g)"`) +
        rrect(24, 14, 592, 12, 6, `fill="#ffffff" opacity="0.4"`), grad("g", "#9ef07a", "#3cb84a")), 640);
    // Tabs: the active tab is cream and joins the panel; the inactive one is darker.
    const tab = (name, fill, textLine) => save(name, svg(300, 120,
        `<path d="M6 116 V40 Q6 6 40 6 H260 Q294 6 294 40 V116" fill="${fill}" stroke="${INK}" stroke-width="7"/>` +
        (textLine ? "" : `<path d="M6 114 H294" stroke="${INK}" stroke-width="7"/>`)), 300);
    tab("tab_on", CREAM, true);
    tab("tab_off", "#e2c79d", false);
    // Toggle switch of the settings.
    const toggle = (name, on) => save(name, svg(200, 104,
        rrect(6, 6, 188, 92, 46, `fill="${on ? "#3dbb4c" : "#b4b4c4"}" stroke="${INK}" stroke-width="7"`) +
        `<circle cx="${on ? 148 : 52}" cy="52" r="34" fill="#ffffff" stroke="${INK}" stroke-width="6"/>`), 200);
    toggle("toggle_on", true);
    toggle("toggle_off", false);
    // Rating star: white with an ink outline (tinted gold or grey by the rate popup).
    save("star_rate", svg(200, 200,
        `<path d="${starPath(100, 106, 90, 40)}" fill="#ffffff" stroke="${INK}" stroke-width="9" stroke-linejoin="round"/>` +
        `<path d="${starPath(100, 106, 56, 25)}" fill="#ffffff" opacity="0.5"/>`), 200);
    // Speech bubble (character lines, hints).
    // one outline around the card and its tail, so the joint has no seams
    const [x0, y0, x1, y1, r] = [8, 6, 692, 232, 60];
    const bubblePath = `M${x0 + r} ${y0} H${x1 - r} A${r} ${r} 0 0 1 ${x1} ${y0 + r} V${y1 - r} A${r} ${r} 0 0 1 ${x1 - r} ${y1} ` +
        `H190 L96 292 L124 ${y1} H${x0 + r} A${r} ${r} 0 0 1 ${x0} ${y1 - r} V${y0 + r} A${r} ${r} 0 0 1 ${x0 + r} ${y0} Z`;
    save("bubble", svg(700, 300,
        `<path d="${bubblePath}" fill="${INK}" opacity="0.25" filter="url(#b)" transform="translate(0 8) scale(1 0.98)"/>` +
        `<path d="${bubblePath}" fill="#ffffff" stroke="${INK}" stroke-width="8" stroke-linejoin="round"/>`, blur("b", 5)), 700);
}

function logo() {
    const w = 1040, h = 460;
    const fontOpts = { fontFiles: [FONT], defaultFontFamily: "Leckerli One" };
    const text = (attrs) => `<text x="515" y="300" text-anchor="middle" font-family="Leckerli One" font-size="168" ${attrs}>Marrowick</text>`;
    const defs = grad("fill", "#fff27a", "#ff9a1f") + blur("b", 8);
    const body = [
        `<g transform="rotate(-5 520 230)">`,
        text(`fill="${INK}" opacity="0.35" filter="url(#b)" transform="translate(0 18)"`),
        text(`fill="none" stroke="#ffffff" stroke-width="48" stroke-linejoin="round"`),
        text(`fill="none" stroke="${INK}" stroke-width="26" stroke-linejoin="round"`),
        text(`fill="url(#fill)"`),
        `</g>`,
        // a crayon doodling the last letter, and sparkles
        `<g transform="rotate(15 905 120)">${iconGroup("fluent-emoji-flat", "crayon", 835, 40, 140)}</g>`,
        iconGroup("fluent-emoji-flat", "sparkles", 40, 90, 100),
    ].join("");
    save("logo", svg(w, h, body, defs), w, fontOpts);
}

const ICONS = {
    settings: "settings-24-filled", play: "play-24-filled", home: "home-24-filled", next: "arrow-right-24-filled",
    replay: "arrow-counterclockwise-24-filled", share: "share-android-24-filled", close: "dismiss-24-filled",
    back: "arrow-left-24-filled", sound_on: "speaker-2-24-filled", sound_off: "speaker-mute-24-filled",
    music_on: "music-note-2-24-filled", music_off: "music-note-off-2-24-filled", language: "globe-24-filled",
    star: "star-24-filled", lock: "lock-closed-24-filled", hint: "lightbulb-24-filled", erase: "eraser-24-filled",
    undo: "arrow-undo-24-filled", pause: "pause-24-filled", palette: "color-24-filled", gift: "gift-24-filled",
    video: "video-24-filled", heart: "heart-24-filled", check: "checkmark-24-filled", levels: "grid-24-filled",
    info: "info-24-filled", facebook: "people-24-filled", mail: "mail-24-filled", eye: "eye-24-filled",
    skip: "fast-forward-24-filled",
};
const EMOJI = {
    heart: "red-heart", heart_broken: "broken-heart", star: "star", lock: "locked", bulb: "light-bulb",
    gift: "wrapped-gift", video: "movie-camera", palette: "artist-palette", trophy: "trophy", sparkles: "sparkles",
    party: "party-popper", crayon: "crayon", hourglass: "hourglass-not-done", clock: "alarm-clock",
    book: "open-book", speech: "speech-balloon", thinking: "thinking-face", globe: "globe-showing-europe-africa",
    heart_empty: "white-heart", mail: "incoming-envelope", avatar: "artist",
};

function icons() {
    for (const [name, id] of Object.entries(ICONS))
        save(`icon_${name}`, iconSvg("fluent", id, { size: 128, pad: 0.1, color: "#ffffff", shadow: INK }), 128);
    for (const [name, id] of Object.entries(EMOJI))
        save(`emoji_${name}`, iconSvg("fluent-emoji-flat", id, { size: 160, pad: 0.04 }), 160);
}

function buttons() {
    for (const [cname, c] of Object.entries(COLORS)) {
        for (const pressed of [false, true]) {
            const sfx = pressed ? "_pressed" : "";
            button(`btn_wide_${cname}${sfx}`, 600, 190, c, pressed);
            button(`btn_${cname}${sfx}`, 400, 170, c, pressed);
            button(`btn_small_${cname}${sfx}`, 280, 130, c, pressed);
            roundButton(`btn_round_${cname}${sfx}`, 180, c, pressed);
        }
    }
}

function panels() {
    panel("panel_small", 880, 720);
    panel("panel_medium", 880, 1040);
    panel("panel_large", 940, 1360);
    for (const cname of ["orange", "blue", "green", "red", "purple"]) {
        ribbon(`ribbon_${cname}`, 820, 200, COLORS[cname]);
        ribbon(`ribbon_narrow_${cname}`, 700, 190, COLORS[cname]);
    }
}

// Level tiles: a square button face (the drawing's cream card for won levels, orange for the
// level to play next, grey for locked ones).
const TILE = { ...COLORS, cream: { top: "#fffdf6", bottom: "#f6e4c4", lip: "#d8b98a" } };
function tiles() {
    for (const cname of ["cream", "orange", "grey"]) {
        button(`tile_${cname}`, 200, 210, TILE[cname], false);
        button(`tile_${cname}_pressed`, 200, 210, TILE[cname], true);
    }
}

// An episode's banner: its place's own scene (the story's background art) framed as a card.
const PLACES = { village: 0.32, harbour: 0.27, forest: 0.3, party: 0.13, castle: 0.2 };
function banners() {
    const w = 960, h = 400, sw = 9, r = 44;
    const scenes = path.join(here, "../../content/art/scenes");
    for (const [place, top] of Object.entries(PLACES)) {
        const file = path.join(scenes, place, "background.png");
        if (!fs.existsSync(file)) continue;
        const png = fs.readFileSync(file);
        const srcW = png.readUInt32BE(16), srcH = png.readUInt32BE(20);
        // The picture fills the card's width; `top` is where its window starts (share of the height).
        const drawH = (srcH * w) / srcW;
        const data = `data:image/png;base64,${png.toString("base64")}`;
        const defs = `<clipPath id="c">${rrect(sw, sw, w - 2 * sw, h - 2 * sw - 10, r, "")}</clipPath>` + blur("b", 6);
        const body = [
            rrect(sw + 4, sw + 14, w - 2 * sw - 8, h - 2 * sw - 14, r, `fill="${INK}" opacity="0.35" filter="url(#b)"`),
            `<g clip-path="url(#c)"><image href="${data}" x="0" y="${-top * drawH}" width="${w}" height="${drawH}" preserveAspectRatio="none"/>` +
            rrect(sw, h - 2 * sw - 10 - 90, w - 2 * sw, 90, 0, `fill="url(#s)"`) + `</g>`,
            rrect(sw, sw, w - 2 * sw, h - 2 * sw - 10, r, `fill="none" stroke="${INK}" stroke-width="${sw}"`),
            rrect(sw + 14, sw + 14, w - 2 * sw - 28, h - 2 * sw - 38, r - 12, `fill="none" stroke="#ffffff" stroke-width="5" opacity="0.6"`),
        ].join("");
        save(`banner_${place}`, svg(w, h, body, defs + grad("s", "rgba(58,39,69,0)", "rgba(58,39,69,0.35)")), w);
    }
}

buttons();
tiles();
banners();
panels();
backgrounds();
header();
smallPieces();
icons();
logo();
// Drop pictures this tool no longer makes.
for (const f of fs.readdirSync(OUT))
    if (f.endsWith(".png") && !written.includes(f.slice(0, -4))) fs.rmSync(path.join(OUT, f));
console.log(`ui kit: ${written.length} pictures in ${OUT}`);
