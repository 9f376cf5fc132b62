// Draws the five episode places (our own SVG, rendered with resvg) and renders each episode's cast
// and props from fluent-emoji-flat (MIT); people get a body of our own (../figures.mjs). Output: content/art/scenes/<place>/*.png.
// Deterministic: a seeded generator places the repeated shapes, so a rerun gives the same pixels.
//   cd tools/art/scenes && npm ci && node make_scene_art.mjs
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { Resvg } from "@resvg/resvg-js";
import { icons as emoji } from "@iconify-json/fluent-emoji-flat";
import { figureSvg, outfits } from "../figures.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const outRoot = path.resolve(here, "../../../content/art/scenes");
const W = 1080, H = 1920;

function rng(seed) {
  let s = seed >>> 0;
  return () => ((s = (s * 1664525 + 1013904223) >>> 0) / 4294967296);
}

function render(svg, width) {
  const r = new Resvg(svg, { fitTo: { mode: "width", value: width }, background: "rgba(0,0,0,0)" });
  return r.render().asPng();
}

function emojiSvg(name) {
  const icon = emoji.icons[name];
  if (!icon) throw new Error(`fluent-emoji-flat has no icon "${name}"`);
  const w = icon.width ?? emoji.width ?? 32, h = icon.height ?? emoji.height ?? 32;
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${w} ${h}" width="${w}" height="${h}">${icon.body}</svg>`;
}

const grad = (id, stops, vertical = true) =>
  `<linearGradient id="${id}" x1="0" y1="0" x2="${vertical ? 0 : 1}" y2="${vertical ? 1 : 0}">` +
  stops.map(([o, c]) => `<stop offset="${o}" stop-color="${c}"/>`).join("") + `</linearGradient>`;

function clouds(r, n, yMin, yMax, fill = "#FFFFFF", opacity = 0.9) {
  let s = "";
  for (let i = 0; i < n; i++) {
    const x = 80 + r() * (W - 160), y = yMin + r() * (yMax - yMin), k = 0.7 + r() * 0.8;
    s += `<g opacity="${opacity}" fill="${fill}" transform="translate(${x.toFixed(0)} ${y.toFixed(0)}) scale(${k.toFixed(2)})">` +
      `<ellipse cx="0" cy="0" rx="90" ry="38"/><ellipse cx="-50" cy="-18" rx="50" ry="40"/>` +
      `<ellipse cx="40" cy="-30" rx="62" ry="50"/></g>`;
  }
  return s;
}

function house(x, y, w, h, wall, roof, r) {
  let s = `<rect x="${x}" y="${y}" width="${w}" height="${h}" fill="${wall}" stroke="#5B4636" stroke-width="5"/>`;
  s += `<polygon points="${x - 18},${y} ${x + w / 2},${y - h * 0.55} ${x + w + 18},${y}" fill="${roof}" stroke="#5B4636" stroke-width="5" stroke-linejoin="round"/>`;
  const cols = Math.max(1, Math.floor(w / 90));
  for (let c = 0; c < cols; c++) {
    const wx = x + (c + 0.5) * (w / cols) - 24, wy = y + h * 0.18;
    const lit = r() < 0.5 ? "#FFE9A8" : "#BFE3F2";
    s += `<rect x="${wx}" y="${wy}" width="48" height="56" rx="6" fill="${lit}" stroke="#5B4636" stroke-width="4"/>`;
    s += `<line x1="${wx + 24}" y1="${wy}" x2="${wx + 24}" y2="${wy + 56}" stroke="#5B4636" stroke-width="3"/>`;
  }
  s += `<rect x="${x + w / 2 - 28}" y="${y + h - 92}" width="56" height="92" rx="8" fill="#8A5A3C" stroke="#5B4636" stroke-width="4"/>`;
  return s;
}

function pine(x, y, k, dark, light) {
  return `<g transform="translate(${x} ${y}) scale(${k})">` +
    `<rect x="-14" y="-10" width="28" height="70" fill="#6B4A32"/>` +
    `<polygon points="-110,0 0,-170 110,0" fill="${dark}"/><polygon points="-90,-90 0,-250 90,-90" fill="${light}"/>` +
    `<polygon points="-66,-170 0,-320 66,-170" fill="${dark}"/></g>`;
}

// ---- the five places ----------------------------------------------------------------------

function village() {  // episode 1: the village square of Marrowick
  const r = rng(1);
  let s = `<defs>${grad("sky", [[0, "#8FD3F4"], [1, "#E8F6FF"]])}${grad("road", [[0, "#E3CFA8"], [1, "#CDB086"]])}</defs>`;
  s += `<rect width="${W}" height="${H}" fill="url(#sky)"/>` + clouds(r, 5, 150, 600);
  s += `<path d="M0 1080 Q270 960 540 1040 T1080 1000 V1920 H0Z" fill="#9CD67A"/>`;
  s += house(40, 900, 300, 330, "#F6E2C4", "#D9694E", r) + house(380, 820, 330, 410, "#FCEFD9", "#6E8FCB", r) +
    house(750, 930, 290, 300, "#F3D8D0", "#7DB46C", r);
  s += `<path d="M0 1230 H1080 V1920 H0Z" fill="url(#road)"/>`;
  for (let i = 0; i < 9; i++) s += `<ellipse cx="${60 + i * 125}" cy="${1300 + (i % 2) * 40}" rx="46" ry="18" fill="#BFA27A" opacity="0.6"/>`;
  s += `<rect x="505" y="1180" width="70" height="40" fill="#8E9AA6"/><circle cx="540" cy="1160" r="44" fill="#8FC9E8" stroke="#6F7D8A" stroke-width="8"/>`;
  return s;
}

function harbour() {  // episode 2: the harbour, sea and lighthouse
  const r = rng(2);
  let s = `<defs>${grad("sky", [[0, "#FFB88A"], [0.5, "#FFE3B8"], [1, "#FFF4E0"]])}${grad("sea", [[0, "#3FA7D6"], [1, "#1D5F8A"]])}</defs>`;
  s += `<rect width="${W}" height="${H}" fill="url(#sky)"/>`;
  s += `<circle cx="760" cy="640" r="120" fill="#FFD36B" opacity="0.9"/>` + clouds(r, 4, 180, 520, "#FFF7EC");
  s += `<rect x="0" y="820" width="${W}" height="700" fill="url(#sea)"/>`;
  for (let i = 0; i < 26; i++) {
    const x = r() * W, y = 860 + r() * 600;
    s += `<path d="M${x.toFixed(0)} ${y.toFixed(0)} q20 -14 40 0 q20 14 40 0" stroke="#BFE7FA" stroke-width="6" fill="none" opacity="0.8"/>`;
  }
  // the lighthouse on its rock
  s += `<path d="M780 860 Q860 760 980 820 L1080 860 V900 H760Z" fill="#7C7A73"/>`;
  s += `<polygon points="860,820 940,820 925,470 875,470" fill="#FFFFFF" stroke="#4A4A4A" stroke-width="5"/>`;
  for (const y of [540, 640, 740]) s += `<rect x="${866 + (y - 470) * 0.02}" y="${y}" width="${68 - (y - 470) * 0.04}" height="40" fill="#E84A3F"/>`;
  s += `<rect x="862" y="420" width="76" height="54" fill="#FFE27A" stroke="#4A4A4A" stroke-width="5"/><polygon points="852,420 900,370 948,420" fill="#E84A3F" stroke="#4A4A4A" stroke-width="5"/>`;
  // the quay with its planks and posts
  s += `<rect x="0" y="1460" width="${W}" height="460" fill="#B8875A"/>`;
  for (let i = 0; i < 12; i++) s += `<line x1="0" y1="${1490 + i * 36}" x2="${W}" y2="${1490 + i * 36}" stroke="#94683F" stroke-width="5"/>`;
  for (let i = 0; i < 6; i++) s += `<rect x="${40 + i * 200}" y="1400" width="40" height="100" rx="8" fill="#7A5230"/>`;
  s += `<path d="M60 1420 Q160 1460 240 1420 T440 1420 T640 1420 T840 1420 T1040 1420" stroke="#E9DDC8" stroke-width="7" fill="none"/>`;
  return s;
}

function forest() {  // episode 3: the forest clearing by the river
  const r = rng(3);
  let s = `<defs>${grad("sky", [[0, "#B7E4C7"], [1, "#F1FAEE"]])}${grad("river", [[0, "#74C0E3"], [1, "#3D8FC4"]])}</defs>`;
  s += `<rect width="${W}" height="${H}" fill="url(#sky)"/>` + clouds(r, 3, 160, 420);
  s += `<path d="M0 760 Q300 620 600 720 T1080 680 V1920 H0Z" fill="#5E9C5A"/>`;
  for (let i = 0; i < 9; i++) s += pine(40 + i * 130 + r() * 30, 860 + r() * 40, 0.6 + r() * 0.25, "#2F6B3F", "#3E8A50");
  s += `<path d="M0 980 Q400 900 1080 980 V1920 H0Z" fill="#86C06C"/>`;
  s += `<path d="M-20 1920 C200 1600 120 1360 420 1200 S880 1080 1100 1060 V1180 C900 1200 640 1280 560 1420 S420 1760 380 1920Z" fill="url(#river)"/>`;
  for (let i = 0; i < 18; i++) {
    const x = r() * W, y = 1100 + r() * 780, c = ["#F7D84C", "#F28CB1", "#FFFFFF"][i % 3];
    s += `<g transform="translate(${x.toFixed(0)} ${y.toFixed(0)})"><circle r="11" fill="${c}"/><circle r="4" fill="#E07A2F"/></g>`;
  }
  s += pine(120, 1500, 1.1, "#2F6B3F", "#3E8A50") + pine(960, 1560, 1.2, "#2F6B3F", "#3E8A50");
  return s;
}

function party() {  // episode 4: the living room dressed for a birthday party
  const r = rng(4);
  let s = `<defs>${grad("wall", [[0, "#FCE3EC"], [1, "#F7CFDD"]])}${grad("floor", [[0, "#D9A066"], [1, "#B97D48"]])}</defs>`;
  s += `<rect width="${W}" height="${H}" fill="url(#wall)"/>`;
  for (let i = 0; i < 12; i++) s += `<rect x="${i * 90 + 30}" y="0" width="30" height="1300" fill="#FFFFFF" opacity="0.25"/>`;
  s += `<rect x="360" y="380" width="360" height="420" rx="16" fill="#BFE3F2" stroke="#FFFFFF" stroke-width="22"/>`;
  s += `<line x1="540" y1="380" x2="540" y2="800" stroke="#FFFFFF" stroke-width="14"/><line x1="360" y1="590" x2="720" y2="590" stroke="#FFFFFF" stroke-width="14"/>`;
  // bunting across the room
  s += `<path d="M0 260 Q540 420 1080 260" stroke="#8A5A3C" stroke-width="5" fill="none"/>`;
  const flags = ["#F25F5C", "#FFE066", "#70C1B3", "#247BA0", "#B388EB"];
  for (let i = 0; i < 14; i++) {
    const t = (i + 0.5) / 14, x = t * W, y = 260 + 4 * 160 * t * (1 - t);
    s += `<polygon points="${x - 30},${y} ${x + 30},${y} ${x},${y + 70}" fill="${flags[i % 5]}"/>`;
  }
  for (let i = 0; i < 30; i++) s += `<circle cx="${(r() * W).toFixed(0)}" cy="${(r() * 1200).toFixed(0)}" r="${(4 + r() * 6).toFixed(1)}" fill="${flags[i % 5]}" opacity="0.7"/>`;
  s += `<rect x="0" y="1300" width="${W}" height="620" fill="url(#floor)"/>`;
  for (let i = 0; i < 8; i++) s += `<line x1="0" y1="${1340 + i * 75}" x2="${W}" y2="${1340 + i * 75}" stroke="#A86D3B" stroke-width="4"/>`;
  // the party table
  s += `<rect x="220" y="1250" width="640" height="40" rx="10" fill="#FFFFFF"/><path d="M220 1290 H860 L830 1420 H250Z" fill="#F25F5C"/>`;
  s += `<rect x="270" y="1420" width="30" height="200" fill="#8A5A3C"/><rect x="780" y="1420" width="30" height="200" fill="#8A5A3C"/>`;
  return s;
}

function winterCastle() {  // episode 5: the snowy mountain castle
  const r = rng(5);
  let s = `<defs>${grad("sky", [[0, "#2B3A67"], [0.6, "#6B7FBF"], [1, "#C9D6F2"]])}</defs>`;
  s += `<rect width="${W}" height="${H}" fill="url(#sky)"/>`;
  for (let i = 0; i < 60; i++) s += `<circle cx="${(r() * W).toFixed(0)}" cy="${(r() * 700).toFixed(0)}" r="${(1.5 + r() * 3).toFixed(1)}" fill="#FFFFFF" opacity="${(0.5 + r() * 0.5).toFixed(2)}"/>`;
  s += `<circle cx="220" cy="300" r="80" fill="#FFF6D5"/>`;
  s += `<polygon points="-100,1100 260,520 620,1100" fill="#8796C4"/><polygon points="160,680 260,520 360,680 300,650 260,700 210,650" fill="#FFFFFF"/>`;
  s += `<polygon points="420,1100 820,440 1220,1100" fill="#6F7FB3"/><polygon points="700,640 820,440 940,640 870,610 820,670 760,610" fill="#FFFFFF"/>`;
  // the castle on its hill
  s += `<path d="M0 1150 Q540 980 1080 1150 V1920 H0Z" fill="#EAF1FB"/>`;
  s += `<rect x="330" y="760" width="420" height="330" fill="#A7A9C4" stroke="#4C4F73" stroke-width="6"/>`;
  for (let i = 0; i < 7; i++) s += `<rect x="${330 + i * 60}" y="730" width="36" height="36" fill="#A7A9C4" stroke="#4C4F73" stroke-width="5"/>`;
  for (const x of [270, 730]) {
    s += `<rect x="${x}" y="640" width="80" height="450" fill="#9497B8" stroke="#4C4F73" stroke-width="6"/>`;
    s += `<polygon points="${x - 16},640 ${x + 40},520 ${x + 96},640" fill="#5C6BC0" stroke="#4C4F73" stroke-width="6" stroke-linejoin="round"/>`;
    s += `<polygon points="${x - 16},640 ${x + 40},600 ${x + 96},640" fill="#FFFFFF"/>`;
  }
  s += `<path d="M490 1090 V960 Q540 900 590 960 V1090Z" fill="#5B4636"/>`;
  for (const [x, y] of [[400, 830], [640, 830], [520, 820]]) s += `<rect x="${x}" y="${y}" width="36" height="60" rx="18" fill="#FFE27A"/>`;
  s += `<path d="M0 1300 Q540 1180 1080 1300 V1920 H0Z" fill="#FFFFFF"/>`;
  for (let i = 0; i < 5; i++) s += pine(80 + i * 230, 1420 + (i % 2) * 60, 0.55, "#2E5E4E", "#FFFFFF");
  for (let i = 0; i < 80; i++) s += `<circle cx="${(r() * W).toFixed(0)}" cy="${(r() * H).toFixed(0)}" r="${(3 + r() * 5).toFixed(1)}" fill="#FFFFFF" opacity="0.85"/>`;
  return s;
}

// Episode 1's cinematic layers, our own SVG at the background's size: a rain tile that repeats
// top to bottom, the night sky laid over the day, and the houses' windows lit at night.
function villageRain() {
  const r = rng(11);
  let s = "";
  for (let i = 0; i < 150; i++) {
    const x = r() * (W + 200), y = r() * H, len = 70 + r() * 60;
    // A streak that runs over the bottom edge is drawn again at the top, so the tile wraps.
    for (const dy of [0, -H]) s += `<line x1="${x.toFixed(0)}" y1="${(y + dy).toFixed(0)}" x2="${(x - len * 0.3).toFixed(0)}" ` +
      `y2="${(y + dy + len).toFixed(0)}" stroke="#E4F1FB" stroke-width="${(4 + r() * 3).toFixed(1)}" stroke-linecap="round" opacity="0.8"/>`;
  }
  return s;
}

function villageNight() {
  return `<defs><linearGradient id="night" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#10163A" stop-opacity="0.94"/>` +
    `<stop offset="0.45" stop-color="#1B2252" stop-opacity="0.82"/><stop offset="1" stop-color="#1B2147" stop-opacity="0.58"/></linearGradient></defs>` +
    `<rect width="${W}" height="${H}" fill="url(#night)"/>`;
}

function villageWindows() {  // the window places of village()'s three houses
  let s = `<defs><filter id="glow" x="-60%" y="-60%" width="220%" height="220%"><feGaussianBlur stdDeviation="14"/></filter></defs>`;
  for (const [x, y, w, h] of [[40, 900, 300, 330], [380, 820, 330, 410], [750, 930, 290, 300]]) {
    const cols = Math.max(1, Math.floor(w / 90));
    for (let c = 0; c < cols; c++) {
      const wx = x + (c + 0.5) * (w / cols) - 24, wy = y + h * 0.18;
      s += `<rect x="${wx - 10}" y="${wy - 10}" width="68" height="76" rx="12" fill="#FFD25E" opacity="0.8" filter="url(#glow)"/>`;
      s += `<rect x="${wx}" y="${wy}" width="48" height="56" rx="6" fill="#FFE27A" stroke="#5B4636" stroke-width="4"/>`;
      s += `<line x1="${wx + 24}" y1="${wy}" x2="${wx + 24}" y2="${wy + 56}" stroke="#5B4636" stroke-width="3"/>`;
    }
  }
  return s;
}

function villageRainbow() {  // an arc over the roofs that fades out before its feet reach them
  const bands = ["#E84A4A", "#F59A3A", "#F7D64A", "#5CC36A", "#4A9BE0", "#8A63D2"];
  let s = `<defs><linearGradient id="feet" x1="0" y1="0" x2="0" y2="${H}" gradientUnits="userSpaceOnUse">` +
    `<stop offset="0.30" stop-color="#FFFFFF"/><stop offset="0.40" stop-color="#000000"/></linearGradient>` +
    `<mask id="fade"><rect width="${W}" height="${H}" fill="url(#feet)"/></mask></defs><g mask="url(#fade)" opacity="0.88">`;
  bands.forEach((c, i) => {
    const r = 600 - i * 34;
    s += `<path d="M${540 - r} 900 A${r} ${r} 0 0 1 ${540 + r} 900" stroke="${c}" stroke-width="36" fill="none"/>`;
  });
  return s + "</g>";
}

// A fluent emoji with its hue turned (the party's balloons in other colours).
function hueSvg(name, degrees) {
  const icon = emoji.icons[name];
  const w = icon.width ?? emoji.width ?? 32, h = icon.height ?? emoji.height ?? 32;
  const inner = emojiSvg(name).replace(/^<svg[^>]*>/, "").replace(/<\/svg>$/, "");
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${w} ${h}" width="${w}" height="${h}"><defs>` +
    `<filter id="hue" color-interpolation-filters="sRGB"><feColorMatrix type="hueRotate" values="${degrees}"/></filter></defs>` +
    `<g filter="url(#hue)">${inner}</g></svg>`;
}

// ---- cast and props per place ------------------------------------------------------------

export const places = {
  village: { draw: village, emoji: ["girl", "boy", "old-woman", "dog", "house", "potted-plant",
                                    "cloud-with-rain", "closed-umbrella", "umbrella", "sun", "balloon", "crescent-moon", "glowing-star",
                                    "alarm-clock", "zzz", "bird"],
             layers: { rain: villageRain, night: villageNight, windows: villageWindows, rainbow: villageRainbow },
             tinted: { "balloon-blue": ["balloon", 215], "balloon-pink": ["balloon", 330], "balloon-green": ["balloon", 120],
                       "balloon-purple": ["balloon", 280] } },
  harbour: { draw: harbour, emoji: ["man-white-hair", "woman-red-hair", "crab", "bird", "sailboat", "airplane", "kite", "ship", "fishing-pole",
                                    // the levels' props
                                    "station", "beach-with-umbrella", "evergreen-tree", "school", "sun-with-face", "love-letter",
                                    "sunrise-over-mountains", "footprints", "church", "house", "goal-net", "cup-with-straw", "basket",
                                    "snow-capped-mountain", "lotus", "desert-island", "wind-face"] },
  forest: { draw: forest, emoji: ["old-man", "boy", "rabbit", "owl", "mushroom", "deciduous-tree", "bridge-at-night", "fox",
                                    // the levels' props
                                    "bug", "wrapped-gift", "school", "tulip", "sunflower", "chequered-flag", "derelict-house", "man-elf",
                                    "shortcake", "basket", "snowman-without-snow", "house-with-garden", "house", "top-hat",
                                    "crescent-moon", "cloud-with-rain", "fire", "glass-of-milk", "wilted-flower"] },
  party: { draw: party, emoji: ["girl", "woman-dancing", "man-dancing", "man-pouting", "birthday-cake", "bottle-with-popping-cork", "balloon", "party-popper", "wrapped-gift", "wine-glass"] },
  castle: { draw: winterCastle, emoji: ["princess", "man-mage", "man-guard", "ghost", "snowman", "crown", "castle", "sparkles"] },
};

// Icons of the story's screens (hearts, lock, reward badges), rendered alone.
const icons = ["red-heart", "white-heart", "locked", "artist-palette", "clapper-board", "wrapped-gift", "fast-forward-button",
               "incoming-envelope", "star"];

// The items of episodes 2 to 5 (tools/story/item_art.json: item name -> emoji): item_<key>.png in
// colour, paint_<key>.png in light grey for the player's colour to tint (luminance kept).
function greySvg(name) {
  const m = "0.30 0.59 0.11 0 0.35  0.30 0.59 0.11 0 0.35  0.30 0.59 0.11 0 0.35  0 0 0 1 0";
  const inner = emojiSvg(name).replace(/^<svg[^>]*>/, "").replace(/<\/svg>$/, "");
  const icon = emoji.icons[name];
  const w = icon.width ?? emoji.width ?? 32, h = icon.height ?? emoji.height ?? 32;
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${w} ${h}" width="${w}" height="${h}"><defs>` +
    `<filter id="grey" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" values="${m}"/></filter></defs>` +
    `<g filter="url(#grey)">${inner}</g></svg>`;
}

function renderItems() {
  const table = JSON.parse(fs.readFileSync(path.resolve(here, "../../story/item_art.json"), "utf8"));
  const dir = path.join(outRoot, "items");
  fs.mkdirSync(dir, { recursive: true });
  for (const [item, art] of Object.entries(table)) {
    const key = item.trim().toLowerCase().replaceAll(" ", "_");
    fs.writeFileSync(path.join(dir, `item_${key}.png`), render(emojiSvg(art), 256));
    fs.writeFileSync(path.join(dir, `paint_${key}.png`), render(greySvg(art), 256));
  }
  console.log(`items: ${Object.keys(table).length}`);
}

export function main() {
  renderItems();
  const iconDir = path.join(outRoot, "icons");
  fs.mkdirSync(iconDir, { recursive: true });
  for (const name of icons) fs.writeFileSync(path.join(iconDir, `${name}.png`), render(emojiSvg(name), 192));
  for (const [place, def] of Object.entries(places)) {
    const dir = path.join(outRoot, place);
    fs.mkdirSync(dir, { recursive: true });
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${W} ${H}" width="${W}" height="${H}">${def.draw()}</svg>`;
    fs.writeFileSync(path.join(dir, "background.png"), render(svg, W / 2));
    // People as whole figures, 320 px wide with the head 256 px as the emoji alone was.
    for (const name of def.emoji)
      fs.writeFileSync(path.join(dir, `${name}.png`), outfits[name] ? render(figureSvg(name, outfits[name]).svg, 320) : render(emojiSvg(name), 256));
    for (const [name, draw] of Object.entries(def.layers ?? {})) {
      const layer = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${W} ${H}" width="${W}" height="${H}">${draw()}</svg>`;
      fs.writeFileSync(path.join(dir, `${name}.png`), render(layer, W / 2));
    }
    for (const [name, [art, hue]] of Object.entries(def.tinted ?? {}))
      fs.writeFileSync(path.join(dir, `${name}.png`), render(hueSvg(art, hue), 256));
    console.log(`${place}: background + ${def.emoji.length} figures`);
  }
}

main();
