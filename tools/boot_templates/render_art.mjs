// Renders the start-up screens' pictures from fluent-emoji-flat (MIT) into content/boot/art.
//   cd tools/boot_templates && npm ci && node render_art.mjs
import { readFileSync, writeFileSync, mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { Resvg } from "@resvg/resvg-js";

const here = dirname(fileURLToPath(import.meta.url));
const out = join(here, "..", "..", "content", "boot", "art");
const set = JSON.parse(readFileSync(join(here, "node_modules", "@iconify-json", "fluent-emoji-flat", "icons.json"), "utf8"));
const PICTURES = {
  boot_pen: "fountain-pen",
  boot_houses: "houses",
  boot_garden: "house-with-garden",
  boot_moon: "crescent-moon",
  boot_wind: "wind-face",
  boot_derelict: "derelict-house",
  boot_palette: "artist-palette",
  boot_pencil: "pencil",
  boot_sparkles: "sparkles",
};
mkdirSync(out, { recursive: true });
for (const [file, name] of Object.entries(PICTURES)) {
  const icon = set.icons[name];
  if (!icon) throw new Error("no icon " + name);
  const w = icon.width ?? set.width ?? 32, h = icon.height ?? set.height ?? 32;
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${w} ${h}" width="${w}" height="${h}">${icon.body}</svg>`;
  const png = new Resvg(svg, { fitTo: { mode: "width", value: 256 } }).render().asPng();
  writeFileSync(join(out, file + ".png"), png);
  console.log(file, name);
}
