#!/usr/bin/python3
"""Writes the seed corpus of each fuzz target into tests/fuzz/corpus/<target>/.

Small, valid inputs that reach every branch of the readers; the fuzzer damages
them from there. Run again after changing a reader's format."""
import io
import json
import os
import struct
import subprocess
import zipfile
import zlib

ROOT = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(ROOT))


def put(target, name, data):
    folder = os.path.join(ROOT, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---- binary object files (BinaryArchive.h) ----
NULL, BOOL, I32, I64, U32, U64, F32, F64, STR, BYTES, LIST, MAP, OBJ, END = range(14)


def u32(v):
    return struct.pack("<I", v)


def s(text):
    b = text.encode()
    return u32(len(b)) + b


def header(type_name):
    return b"MWBO" + struct.pack("<H", 1) + s(type_name)


def item(name, weight):
    return bytes([OBJ]) + s("Item") + u32(1) + bytes([STR]) + s(name) + bytes([F32]) + struct.pack("<f", weight) + bytes([END])


def record(version, child=None, extra=b""):
    body = (bytes([I32]) + struct.pack("<i", -7) + bytes([I64]) + struct.pack("<q", 1 << 40)
            + bytes([U32]) + u32(65535) + bytes([U64]) + struct.pack("<Q", 1 << 63)
            + bytes([F64]) + struct.pack("<d", 2.5) + bytes([BOOL, 1]) + bytes([U32]) + u32(1)
            + bytes([BYTES]) + u32(3) + b"\x00\x01\x02"
            + bytes([LIST]) + u32(2) + item("leaf", 0.5) + item("", -1.0)
            + bytes([MAP]) + u32(2) + bytes([STR]) + s("a") + bytes([I32]) + struct.pack("<i", 1)
            + bytes([STR]) + s("b") + bytes([I32]) + struct.pack("<i", 2)
            + item("maybe", 3.0)
            + (child if child is not None else bytes([NULL])))
    if version >= 2:
        body += bytes([STR]) + s("added")
    return bytes([OBJ]) + s("Record") + u32(version) + body + extra + bytes([END])


put("binary_object", "record_v2", header("Record") + record(2, record(2)))
put("binary_object", "record_v1", header("Record") + record(1))
put("binary_object", "record_v3_extra", header("Record") + record(3, extra=bytes([LIST]) + u32(1) + bytes([NULL])))
put("binary_object", "strings", header("list<string>") + bytes([LIST]) + u32(2) + bytes([STR]) + s("one") + bytes([STR]) + s("two"))
put("binary_object", "map_trailing", header("map<string,int64>") + bytes([MAP]) + u32(1) + bytes([STR]) + s("k")
    + bytes([I64]) + struct.pack("<q", -1) + b"trailing bytes")


# ---- content bundles ----
def zipped(entries, stored=False):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED) as z:
        for name, content in entries:
            z.writestr(name, content)
    return buf.getvalue()


manifest = {"name": "episode1.level", "assets": [
    {"name": "intro", "type": "text", "path": "texts/intro.txt"},
    {"name": "levels/resultitem/apple.prefab", "type": "template"},
    {"name": "data", "type": "binary"}]}
put("bundle", "deflated", zipped([("manifest.json", json.dumps(manifest)), ("texts/intro.txt", "Once upon a time"),
                                  ("levels/resultitem/apple.prefab", '{"name":"apple"}'), ("data", b"\x00\x01")]))
put("bundle", "stored", zipped([("manifest.json", '{"assets":[{"name":"a","type":"json"}]}'), ("a", "[1,2]")], stored=True))
put("bundle", "no_manifest", zipped([("a", "x")]))


# ---- templates, scenes and data assets ----
put("template_scene", "template", json.dumps({
    "name": "Panel", "id": "panel", "layer": 5, "tag": "UI",
    "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [10, 20]},
    "components": [{"type": "CanvasGroup", "fields": {"alpha": 0.5}},
                   {"type": "Button", "fields": {"onClick": [{"target": "#label", "method": "SetActive", "component": "GameObject", "arg": False}]}}],
    "children": [{"name": "Label", "id": "label", "active": True,
                  "components": [{"type": "Text", "fields": {"text": "<color=#FF0000>Hi</color>", "fontSize": 20}}]}]}))
put("template_scene", "assets", json.dumps({
    "assets": [{"name": "RoundInfo", "type": "RoundInfo", "fields": {"levelIndex": 2}},
               {"name": "ShopData", "type": "ShopData"}],
    "name": "Holder", "components": [{"type": "Animator", "fields": {}}]}))
with open(os.path.join(SOURCE, "content", "scenes", "Demo.json"), "rb") as f:
    put("template_scene", "demo_scene", f.read())
put("template_scene", "scene_array", json.dumps([{"name": "A", "children": [{"name": "B"}]},
                                                 {"name": "C", "components": [{"type": "BoxCollider2D", "fields": {"size": [1, 2]}}]}]))


# ---- save records ----
put("save_record", "full", json.dumps({"Hearts": 3, "LevelsUnlocked": 12, "FriendsInvitedCount": 1, "ColorIndex": 4,
                                       "GiftsSent": 2, "WatchStoryCount": 5, "CountDownTime": "12/23/2026 10:00:00",
                                       "FriendsInvited": "a-b", "ColorStrings": "k,1;", "RetentionDay": 7}))
put("save_record", "partial", '{"Hearts": 0, "CountDownTime": null, "Unknown": [1]}')


# ---- colour catalogue ----
with open(os.path.join(SOURCE, "content", "shop", "colors.json"), "rb") as f:
    put("colour_catalogue", "shipped", f.read())
put("colour_catalogue", "bare", json.dumps({"colorItems": [
    {"ID": 9, "color": "#11223344", "paintColor": "#FFFFFF", "targetGroup": 1, "targetAmount": 3, "texture": "dots"}]}))


# ---- pictures ----
def png(width, height, colour_type, pixel):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    rows = b"".join(b"\x00" + pixel * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def bmp(width, height):
    row = (b"\x10\x20\x30" * width).ljust((width * 3 + 3) // 4 * 4, b"\x00")
    pixels = row * height
    return (b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
            + struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0) + pixels)


put("picture", "rgba.png", png(3, 2, 6, b"\x10\x20\x30\x80"))
put("picture", "grey.png", png(4, 4, 0, b"\x7f"))
put("picture", "rgb.bmp", bmp(3, 2))
convert = "/usr/bin/convert"
if os.path.exists(convert):
    for name, args in (("rgb.jpg", ["-size", "8x8", "gradient:red-blue", "-quality", "60", "jpg:-"]),
                       ("palette.gif", ["-size", "4x4", "xc:green", "gif:-"])):
        put("picture", name, subprocess.run([convert] + args, check=True, capture_output=True).stdout)


# ---- text with rich-text tags (byte 0: box and options) ----
put("rich_text", "tags", b"\x12" + "Hello <color=#FF8800>warm <b>bold</b></color> <size=20>big</size> end".encode())
put("rich_text", "wrap_cjk", b"\x35" + "今日は「良い」天気です。\nSecond line with averyveryverylongword".encode())
put("rich_text", "literal_tags", b"\x50" + "<color=red>no</color> </b> <size=0> <<b>> e\u0301 \U0001F600".encode())
put("rich_text", "outline", b"\x9f" + "<color=#11223344>Out<size=3>line</size></color>\ttab\r\n".encode())
