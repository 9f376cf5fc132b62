// Whole figures of the story's people: a fluent-emoji-flat head (a face, or a bust that ends at
// the chest) on a body of our own SVG: neck, shirt or coat with its sleeves and hands, trousers or
// a skirt, legs and shoes. The emoji is measured first (where its chin or its cut-off chest is,
// its skin and clothes colours), so every character gets a body that fits it.
//   import { figureSvg } from "../art/figures.mjs";
//   const { svg, width, height, headCentre } = figureSvg("old-woman", { dress: "#B0558A" });
// Units: the emoji is 32 x 32 at (4, 0); the figure is 40 wide. headCentre is the middle of the
// emoji square as a share of the figure's height from its top (for a sprite's pivot).
import { Resvg } from "@resvg/resvg-js";
import { icons as emoji } from "@iconify-json/fluent-emoji-flat";

const S = 8;  // measuring pixels per unit
const hex = (r, g, b) => "#" + [r, g, b].map((v) => v.toString(16).padStart(2, "0")).join("").toUpperCase();
const shade = (c, k) => {
    const n = parseInt(c.slice(1), 16);
    const f = (v) => Math.max(0, Math.min(255, Math.round(v * k)));
    return hex(f(n >> 16), f((n >> 8) & 255), f(n & 255));
};

function emojiInner(name) {
    const icon = emoji.icons[name];
    if (!icon) throw new Error(`fluent-emoji-flat has no icon "${name}"`);
    return icon.body;
}

// The emoji's pixels at S a unit, straight RGBA, row 0 at the top.
function pixels(name) {
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32" width="32" height="32">${emojiInner(name)}</svg>`;
    const img = new Resvg(svg, { fitTo: { mode: "width", value: 32 * S }, background: "rgba(0,0,0,0)" }).render();
    return { w: img.width, h: img.height, px: img.pixels };
}

// Most frequent opaque colour of row y between x0 and x1 (pixels), colours rounded to 16 steps.
function dominant({ w, px }, y, x0, x1, skip = () => false) {
    const count = new Map();
    for (let x = Math.max(0, x0); x < Math.min(w, x1); ++x) {
        const i = (y * w + x) * 4;
        if (px[i + 3] < 250) continue;
        const c = hex(px[i] & 0xF0, px[i + 1] & 0xF0, px[i + 2] & 0xF0);
        const exact = hex(px[i], px[i + 1], px[i + 2]);
        if (skip(exact)) continue;
        const e = count.get(c) ?? { n: 0, exact };
        e.n++;
        count.set(c, e);
    }
    let best = null;
    for (const e of count.values()) if (!best || e.n > best.n) best = e;
    return best?.exact;
}

function measure(name) {
    const m = pixels(name);
    const { w, h, px } = m;
    const span = (y) => {
        let l = -1, r = -1;
        for (let x = 0; x < w; ++x) if (px[(y * w + x) * 4 + 3] > 128) { if (l < 0) l = x; r = x; }
        return l < 0 ? null : [l, r];
    };
    let bottom = h - 1;
    while (bottom > 0 && !span(bottom)) --bottom;
    let widest = 0;
    for (let y = 0; y <= bottom; ++y) { const s = span(y); if (s) widest = Math.max(widest, s[1] - s[0]); }
    const row = bottom - 2;  // just above the antialiased edge
    const [l, r] = span(row) ?? span(bottom);
    // A bust is cut off straight and wide; a face ends in a narrow chin.
    const bust = r - l > widest * 0.55;
    const mid = Math.round(w / 2);
    const skin = dominant(m, Math.round(h * 0.62), mid - S * 3, mid + S * 3) ?? "#FFC83D";
    const near = (a, b) => {
        const x = parseInt(a.slice(1), 16), y = parseInt(b.slice(1), 16);
        return Math.abs((x >> 16) - (y >> 16)) + Math.abs(((x >> 8) & 255) - ((y >> 8) & 255)) + Math.abs((x & 255) - (y & 255)) < 60;
    };
    const third = Math.round((r - l) / 4);
    const coat = bust ? dominant(m, row, l + third, r - third, (c) => near(c, skin)) ?? shade(skin, 0.6) : null;
    return { bottom: (bottom + 1) / S, left: l / S, right: (r + 1) / S, bust, skin, coat };
}

// The people of the levels and the cinematics, by emoji name, with what they wear (any colour may
// be left out: a bust's coat is its own, a face gets a blue shirt and blue trousers). Emoji not
// listed here (animals, dancers drawn whole already) are used as they are.
export const outfits = {
    "farmer": { trousers: "#6B4A32" },
    "old-woman": { dress: "#B0558A", shoes: "#5B3A5E" },
    "child": { shirt: "#F08A3C", trousers: "#3F6FB5" },
    "baby": { shirt: "#8FD0F0", trousers: "#F2F2F2", shoes: "#E57BA5" },
    "artist": { trousers: "#3A4F7A" },
    "firefighter": { shirt: "#E8294F", trousers: "#3A3A48", shoes: "#2A2A2A" },
    "cook": { trousers: "#3A3A48" },
    "detective": { trousers: "#2F2A4A" },
    "man-mage": { trousers: "#3B5BA8" },
    "man-scientist": { trousers: "#3A4F7A" },
    "man-student": { trousers: "#2B2B33" },
    "man-teacher": { trousers: "#4A3A30" },
    "astronaut": { trousers: "#D9DCE3", shoes: "#8A8F9C" },
    "man-mechanic": { trousers: "#2F6DB5" },
    "girl": { bust: false, dress: "#E86A8A", shoes: "#B8324F" },
    "boy": { shirt: "#4CAF6A", trousers: "#3F5A8A" },
    "man-white-hair": { shirt: "#3E7CB1", trousers: "#E8DCC0", shoes: "#5B3A28" },
    "woman-red-hair": { bust: false, dress: "#3FA0A8", shoes: "#2F5F66" },
    "old-man": { shirt: "#7A9A4A", trousers: "#6B4A32" },
    "princess": { trousers: "#7B4FA8", shoes: "#F2C94C" },
    "man-guard": { trousers: "#1F2340", shoes: "#111111" },
    "man-pouting": { trousers: "#3F5A8A" },
    "man-elf": { trousers: "#4E7A3A", shoes: "#6B4A32" },
};

// outfit: { shirt, trousers, dress, shoes, skin } (colours; any may be left out), bust (true or
// false where the measure guesses wrong).
export function figureSvg(name, outfit = {}) {
    const m = measure(name);
    if (outfit.bust !== undefined) m.bust = outfit.bust;
    const ox = 4;  // the emoji's left edge in the figure
    const cx = ox + (m.left + m.right) / 2;
    const skin = outfit.skin ?? m.skin;
    const shoes = outfit.shoes ?? "#4A3428";
    const line = "#3A2745";
    const trousers = outfit.trousers ?? "#3F5A8A";
    let body = "", top;
    if (m.bust) {
        // The bust's own chest, carried on down to the hips, then the legs.
        const coat = outfit.shirt ?? m.coat;
        const y0 = m.bottom - 1.2, half = Math.min((m.right - m.left) / 2, 12.5);
        const hip = y0 + 7.5, hipHalf = Math.min(half - 1.5, 9);
        top = hip + 13.5;
        body += legs(cx, hip - 1, top - 2.2, trousers, shoes, line);
        body += `<path d="M${cx - half} ${y0} L${cx + half} ${y0} L${cx + hipHalf} ${hip} Q${cx} ${hip + 1.2} ${cx - hipHalf} ${hip}Z" ` +
            `fill="${coat}"/>`;
        body += `<rect x="${cx - hipHalf}" y="${hip - 2}" width="${hipHalf * 2}" height="1.6" rx="0.8" fill="${shade(coat, 0.7)}"/>`;
    } else {
        // A face: neck, shoulders and sleeves, hands, then legs.
        const shirt = outfit.dress ?? outfit.shirt ?? "#5B8DD6";
        const chin = m.bottom - 0.6, sh = chin + 1.2, waist = sh + 13;
        const dress = Boolean(outfit.dress);
        const hem = dress ? waist + 7 : waist;
        top = (dress ? hem + 6.5 : waist + 12) + 2.2;
        body += legs(cx, hem - 1, top - 2.2, dress ? skin : trousers, shoes, line, dress ? 2.2 : 3.4);
        body += `<rect x="${cx - 2.6}" y="${chin - 3}" width="5.2" height="5" fill="${shade(skin, 0.9)}"/>`;
        const sleeve = shade(shirt, 0.92);
        for (const s of [-1, 1]) {
            body += `<path d="M${cx + s * 8.5} ${sh + 2} Q${cx + s * 12.6} ${sh + 6} ${cx + s * 12.2} ${sh + 11}" stroke="${sleeve}" ` +
                `stroke-width="4.6" stroke-linecap="round" fill="none"/>`;
            body += `<circle cx="${cx + s * 12.2}" cy="${sh + 12.4}" r="2.3" fill="${skin}"/>`;
        }
        body += `<path d="M${cx - 9.5} ${sh + 3.2} Q${cx - 9.5} ${sh} ${cx - 5} ${sh} L${cx + 5} ${sh} Q${cx + 9.5} ${sh} ${cx + 9.5} ${sh + 3.2} ` +
            `L${cx + 8} ${waist} L${cx - 8} ${waist}Z" fill="${shirt}"/>`;
        body += `<path d="M${cx - 3} ${sh} L${cx} ${sh + 3} L${cx + 3} ${sh}Z" fill="${shade(skin, 0.9)}"/>`;
        if (dress)
            body += `<path d="M${cx - 8} ${waist - 0.4} L${cx + 8} ${waist - 0.4} L${cx + 12} ${hem} Q${cx} ${hem + 1.6} ${cx - 12} ${hem}Z" ` +
                `fill="${shade(shirt, 0.9)}"/>`;
        else
            body += `<rect x="${cx - 8}" y="${waist - 1.6}" width="16" height="1.8" rx="0.9" fill="${shade(trousers, 0.75)}"/>`;
    }
    const height = Math.ceil(top * 2) / 2;
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 ${height}" width="40" height="${height}">` +
        `<g>${body}</g><g transform="translate(${ox} 0)">${emojiInner(name)}</g></svg>`;
    return { svg, width: 40, height, headCentre: 16 / height, bust: m.bust };
}

function legs(cx, y0, y1, colour, shoes, line, width = 3.4) {
    let s = "";
    for (const k of [-1, 1]) {
        const x = cx + k * (width / 2 + 0.6);
        s += `<rect x="${x - width / 2}" y="${y0}" width="${width}" height="${y1 - y0 + 0.6}" rx="${width * 0.35}" fill="${colour}"/>`;
        s += `<ellipse cx="${x + k * 0.9}" cy="${y1 + 0.6}" rx="${width / 2 + 1.6}" ry="1.7" fill="${shoes}"/>`;
    }
    return s;
}
