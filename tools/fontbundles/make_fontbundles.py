#!/usr/bin/python3
"""Builds the font bundles and built-in font resources described by content/fonts/fontbundles.json.

Fonts come from the installed Debian font packages. A font with a "subset" keeps only the code
points of its texts (the language file, read at every build) and of its ranges, so a bundle holds
the glyphs the game draws and not a whole CJK face. Output files are written only when their bytes
change; zip entries carry a fixed date and order, so the same inputs give the same bundle.
"""
import argparse
import io
import json
import os
import sys
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIXED_DATE = (1980, 1, 1, 0, 0, 0)


def first_existing(sources, base, what):
    for s in sources:
        p = s if os.path.isabs(s) else os.path.join(base, s)
        if os.path.isfile(p):
            return p
    raise SystemExit(f"fontbundles: no file for {what}: tried {', '.join(sources)} "
                     "(install the font packages: scripts/install-deps.sh)")


def write_if_changed(path, data):
    if os.path.isfile(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def zip_entry(zf, name, data, compress=True):
    info = zipfile.ZipInfo(name, FIXED_DATE)
    info.compress_type = zipfile.ZIP_DEFLATED if compress else zipfile.ZIP_STORED
    info.external_attr = 0o644 << 16
    zf.writestr(info, data, compresslevel=9 if compress else None)


def subset_code_points(subset, base):
    points = set()
    for rel in subset.get("texts", []):
        path = os.path.join(base, rel)
        with open(path, encoding="utf-8") as f:
            points.update(ord(c) for c in f.read())
    for r in subset.get("ranges", []):
        lo, _, hi = r.partition("-")
        points.update(range(int(lo, 16), int(hi or lo, 16) + 1))
    return sorted(p for p in points if p >= 0x20)


def subset_font(src, font_number, points):
    try:
        from fontTools import subset as ft_subset
        from fontTools.ttLib import TTFont
    except ImportError:
        raise SystemExit("fontbundles: python3-fonttools is needed to subset fonts (scripts/install-deps.sh)")
    import logging
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops are listed as warnings
    options = ft_subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_timestamp = False  # the same inputs give the same bytes
    font = TTFont(src, fontNumber=font_number, recalcTimestamp=False, lazy=False)
    subsetter = ft_subset.Subsetter(options)
    subsetter.populate(unicodes=points)
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def make_bundle(desc, base):
    assets = []
    files = []
    for font in desc["fonts"]:
        src = first_existing(font["sources"], base, font["name"])
        if "subset" in font:
            entry = "fonts/" + font["name"] + ".ttf"
            data = subset_font(src, font.get("fontNumber", 0), subset_code_points(font["subset"], base))
        else:
            entry = "fonts/" + os.path.basename(src)
            with open(src, "rb") as f:
                data = f.read()
        assets.append({"name": font["name"].lower(), "type": "font", "path": entry})
        files.append((entry, data))
    for material in desc.get("materials", []):
        src = first_existing([f"materials/{material}.material.json"], base, material)
        entry = f"materials/{material}.material.json"
        assets.append({"name": material.lower(), "type": "json", "path": entry})
        with open(src, "rb") as f:
            files.append((entry, f.read()))
    manifest = json.dumps({"name": desc["name"], "assets": assets}, indent=2, ensure_ascii=False).encode()
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as zf:
        zip_entry(zf, "manifest.json", manifest)
        for entry, data in files:
            zip_entry(zf, entry, data)
    return buf.getvalue()


def outputs(spec):
    return [b["file"] for b in spec["bundles"]] + [r["file"] for r in spec.get("resources", [])]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"), help="the assets folder to write into")
    ap.add_argument("--spec", default=os.path.join(ROOT, "content", "fonts", "fontbundles.json"))
    ap.add_argument("--list", action="store_true", help="print the output paths (relative to --assets) and stop")
    args = ap.parse_args()

    with open(args.spec, encoding="utf-8") as f:
        spec = json.load(f)
    if args.list:
        print(";".join(outputs(spec)))
        return 0
    base = os.path.dirname(os.path.abspath(args.spec))

    for bundle in spec["bundles"]:
        path = os.path.join(args.assets, bundle["file"])
        if write_if_changed(path, make_bundle(bundle, base)):
            print(f"fontbundles: {path}")
    for res in spec.get("resources", []):
        src = first_existing(res["sources"], base, res["file"])
        with open(src, "rb") as f:
            data = f.read()
        path = os.path.join(args.assets, res["file"])
        if write_if_changed(path, data):
            print(f"fontbundles: {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
