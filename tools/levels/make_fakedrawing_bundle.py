#!/usr/bin/python3
"""Builds the prepared-drawings bundle assets/StreamingAssets/fakedrawing.2 from
content/drawings/prepared/<item key>.points: one text asset per item, named by the item key,
its text the drawing's JSON form. The zip is written byte for byte the same for the same
input (sorted entries, fixed times), and only when it changes.
Usage: tools/levels/make_fakedrawing_bundle.py [--assets DIR] [--check]"""
import io
import json
import pathlib
import sys
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCE = ROOT / "content" / "drawings" / "prepared"
TARGET = ROOT / "assets" / "StreamingAssets" / "fakedrawing.2"


def build():
    files = sorted(SOURCE.glob("*.points"))
    if not files:
        raise SystemExit("fakedrawing: no prepared drawings in " + str(SOURCE))
    manifest = {"name": "fakedrawing.2", "assets": []}
    entries = []
    for f in files:
        key = f.stem
        text = f.read_text(encoding="utf-8")
        data = json.loads(text)  # refuse a file that is not JSON
        if not isinstance(data, dict) or not isinstance(data.get("data"), list):
            raise SystemExit("fakedrawing: %s is not a drawing" % f.name)
        path = "drawings/%s.points" % key
        manifest["assets"].append({"name": key, "type": "text", "path": path})
        entries.append((path, text.encode("utf-8")))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in [("manifest.json", json.dumps(manifest, indent=1).encode("utf-8"))] + entries:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, data)
    return out.getvalue(), len(entries)


def main():
    global TARGET
    args = sys.argv[1:]
    if "--assets" in args and args.index("--assets") + 1 < len(args):
        TARGET = pathlib.Path(args[args.index("--assets") + 1]) / "StreamingAssets" / "fakedrawing.2"
    data, n = build()
    old = TARGET.read_bytes() if TARGET.exists() else None
    if "--check" in sys.argv[1:]:
        if old != data:
            print("fakedrawing: %s is stale; run tools/levels/make_fakedrawing_bundle.py" % TARGET, file=sys.stderr)
            return 1
        return 0
    if old != data:
        TARGET.parent.mkdir(parents=True, exist_ok=True)
        TARGET.write_bytes(data)
        print("pack: %s (%d drawings)" % (TARGET, n))
    return 0


if __name__ == "__main__":
    sys.exit(main())
