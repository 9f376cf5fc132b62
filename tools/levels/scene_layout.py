#!/usr/bin/env python3
"""Lays out the scenes of the packaged episodes' level templates (content/levels/episode{1,2,3}):
where the speaker stands, the props the line speaks of and the place of the won item.

The view (world units, the main camera): x -6.75..6.75, y -12..12, the header over y > 9.6. The
speech bubble covers about y -2..2.5 across the width while the line is shown; the result card's
picture shows y -7.5..10.5. So props go above the bubble (the sky; things that stand, on the hill's crest, whose height is
-9.6 + sqrt(144 - x * x)) or
beside the speaker below it, and the won item where the story needs it: in the speaker's hand
(about (-2.3, -6.1)), on the tree, in the sky. tests/scene_art checks the result in the game.

Run from the repository root after changing the table: /usr/bin/python3 tools/levels/scene_layout.py
(then tools/bundles/pack_content.sh). Props of episode 1 are Levels/prop_<name> (384 px, from
tools/levels/episode1.json); the others are <place>/<name> (256 px, tools/art/scenes)."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

SPEAKER = (-4.0, -3.0)   # the bubble's tail points here; the figure stands below it
FEET = -5.8              # the figure's feet below the speaker's point
HAND = (-2.3, -6.1)      # a held item's middle, by the speaker's hand

# level: item (x, y[, scale]), props [(texture, x, y, size)], optional sky colour
E1 = "Levels/prop_"
LEVELS = {
    1: dict(item=(2.4, 5.9), props=[(E1 + "deciduous-tree", 2.0, 5.1, 6.4)]),
    2: dict(item=(2.8, -4.6, 1.6), props=[(E1 + "cloud-with-rain", -2.2, 7.2, 3.8)]),
    3: dict(item=(0.8, 3.8, 1.2), props=[(E1 + "deciduous-tree", 2.6, 4.8, 6.0), ("Levels/char_cat", 3.5, 6.0, 1.6)]),
    4: dict(item=HAND, props=[(E1 + "cloud-with-rain", 1.6, 7.2, 4.2)]),
    5: dict(item=(-0.4, 4.2), props=[(E1 + "door", 2.4, 4.5, 5.2)]),
    6: dict(item=(3.7, 5.0, 0.7), props=[(E1 + "couch-and-lamp", 2.6, 4.4, 5.2)]),
    7: dict(item=HAND, props=[(E1 + "school", 2.4, 4.4, 5.0)]),
    8: dict(item=(3.4, 3.7), props=[(E1 + "teapot", 1.0, 3.9, 3.6)]),
    9: dict(item=(1.8, 4.9), props=[(E1 + "fork-and-knife-with-plate", 1.8, 4.7, 5.0)]),
    10: dict(item=(2.6, 4.9, 2.0), props=[(E1 + "sunflower", -1.4, 3.5, 2.4), ("village/bird", -1.6, 7.6, 2.0)]),
    11: dict(item=(2.0, 7.0), props=[(E1 + "cloud", -2.6, 7.4, 3.6)], sky="#BCC2CE"),
    12: dict(item=(2.4, 6.6), props=[(E1 + "crescent-moon", -3.2, 7.6, 3.0)]),
    13: dict(item=(-0.6, 3.8), props=[(E1 + "bed", 2.4, 4.2, 4.6)]),
    14: dict(item=HAND, props=[(E1 + "postbox", 2.4, 4.0, 4.2)]),
    15: dict(item=(3.6, 4.4), props=[(E1 + "ribbon", 1.0, 4.8, 3.2)]),
    16: dict(item=HAND, props=[(E1 + "wood", 2.2, 4.0, 4.0)]),
    17: dict(item=(0.6, -5.4, 1.3), props=[(E1 + "national-park", 2.0, 5.8, 5.0)]),
    18: dict(item=(1.6, 5.8, 1.6), props=[(E1 + "sun-behind-cloud", -3.6, 7.8, 3.0)]),
    19: dict(item=(0.2, 6.6), props=[(E1 + "party-popper", 2.8, 4.4, 2.8)]),
    20: dict(item=(-1.2, 7.4, 1.2), props=[(E1 + "wolf", 2.6, 3.7, 3.6)], sky="#242A4A"),
    # the harbour: the sea under the sky, the quay below y -5.5, the lighthouse at the right
    21: dict(item=(0.6, -6.0), props=[("harbour/station", 3.8, -6.0, 3.0)]),
    22: dict(item=HAND, props=[("harbour/beach-with-umbrella", 0.4, 6.2, 3.6)]),
    23: dict(item=HAND, props=[("harbour/evergreen-tree", 1.4, -5.8, 3.0), ("harbour/evergreen-tree", 4.4, -5.4, 3.6)]),
    24: dict(item=HAND, props=[("harbour/ship", -1.2, 6.2, 3.6)]),
    25: dict(item=(0.6, -6.0, 1.1), props=[("harbour/school", 4.0, -5.6, 3.4)]),
    26: dict(item=(-4.0, -3.1), props=[("harbour/sun-with-face", -2.3, 7.6, 3.2)]),
    27: dict(item=(-4.0, -4.6, 0.9), props=[("harbour/love-letter", 1.0, -5.6, 2.4)]),
    28: dict(item=HAND, props=[("harbour/sunrise-over-mountains", 0.4, 6.0, 4.4)]),
    29: dict(item=(0.2, -6.0), props=[("harbour/footprints", 2.8, -6.2, 2.4)]),
    30: dict(item=(0.8, -6.0, 1.1), props=[("harbour/church", 4.0, -5.4, 3.6)]),
    31: dict(item=(1.0, -6.1), props=[("harbour/house", 3.6, -5.2, 3.6)]),
    32: dict(item=(0.6, -6.1), props=[("harbour/goal-net", 3.6, -5.6, 3.6)]),
    33: dict(item=(0.8, -6.0), props=[("harbour/cup-with-straw", 3.4, -6.0, 2.4)]),
    34: dict(item=(0.8, -6.0, 1.1), props=[("harbour/basket", 3.6, -6.0, 2.8)]),
    35: dict(item=(0.2, 8.0), props=[("harbour/snow-capped-mountain", 0.2, 5.4, 4.6)]),
    36: dict(item=(4.2, -4.6), props=[("harbour/lotus", 1.6, -4.2, 2.0)]),
    37: dict(item=(0.6, 3.4), props=[("harbour/ship", 0.0, 5.6, 4.0)]),
    38: dict(item=(3.0, -4.0), props=[("harbour/desert-island", 0.0, 5.6, 3.6)]),
    39: dict(item=(2.6, -4.0), props=[("harbour/wind-face", -2.4, 6.8, 3.0)]),
    40: dict(item=(0.4, 6.4, 1.2), props=[("harbour/desert-island", 3.6, -4.2, 3.0)]),
    # the forest: pines along the horizon, the river, the clearing below
    41: dict(item=(4.2, -5.2), props=[("forest/bug", 2.0, -5.6, 2.2)]),
    42: dict(item=HAND, props=[("forest/wrapped-gift", 3.8, -5.6, 2.4)]),
    43: dict(item=HAND, props=[("forest/school", 1.6, 5.2, 4.0)]),
    44: dict(item=(3.2, -3.6), props=[("forest/tulip", 2.0, -5.8, 2.4), ("forest/sunflower", 4.4, -5.6, 2.6)]),
    45: dict(item=(2.0, 6.6), props=[("forest/deciduous-tree", 2.4, 5.4, 5.0)]),
    46: dict(item=(1.4, -6.0), props=[("forest/chequered-flag", 4.4, -5.4, 2.4)]),
    47: dict(item=(-1.6, 4.8), props=[("forest/derelict-house", 1.6, 5.6, 4.4)]),
    48: dict(item=(2.6, -5.4, 1.4), props=[("forest/man-elf", 5.0, -5.6, 2.6)]),
    49: dict(item=(4.6, -5.6), props=[("forest/shortcake", 2.2, -5.8, 2.6)]),
    50: dict(item=HAND, props=[("forest/basket", 3.8, -6.0, 2.6)]),
    51: dict(item=(3.2, -4.2, 0.6), props=[("forest/snowman-without-snow", 3.2, -5.0, 3.6)]),
    52: dict(item=(2.6, -5.6, 1.2), props=[("forest/house-with-garden", 1.6, 5.4, 4.4)]),
    53: dict(item=(2.6, -5.6, 1.2), props=[("forest/house", 1.6, 5.4, 4.4)]),
    54: dict(item=(2.6, -3.6), props=[("forest/top-hat", 2.6, -5.8, 2.6)]),
    55: dict(item=(2.2, 6.0), props=[("forest/deciduous-tree", 2.4, 5.4, 5.0), ("forest/crescent-moon", -2.6, 7.6, 2.4)]),
    56: dict(item=(0.8, 4.4), props=[("forest/cloud-with-rain", 0.8, 7.0, 4.0)]),
    57: dict(item=(1.6, -5.4, 1.5), props=[("forest/fire", 4.4, -6.0, 2.0)]),
    58: dict(item=(3.6, -6.0), props=[("forest/glass-of-milk", 1.4, -6.0, 2.2)]),
    59: dict(item=(3.4, -3.4), props=[("forest/wilted-flower", 2.4, -6.0, 2.4), ("forest/wilted-flower", 4.6, -6.0, 2.4)]),
    60: dict(item=(1.6, -5.4, 1.6), props=[]),
}


def png_width(texture):
    folder, name = texture.split("/", 1)
    path = os.path.join(ROOT, "content", "art", "levels" if folder == "Levels" else "scenes/" + folder, name + ".png")
    with open(path, "rb") as f:
        return int.from_bytes(f.read(24)[16:20], "big")


def prop_node(name, texture, x, y, size):
    """size: the prop's width in world units."""
    pixels = png_width(texture)
    return {"name": name, "transform": {"position": [x, y, 0]},
            "components": [{"type": "SpriteRenderer", "fields": {
                "sprite": {"texture": texture, "pixelsPerUnit": pixels / size}, "sortingOrder": -10, "color": "#FFFFFF"}}],
            "children": []}


def lay_out(level, spec, path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    kept = []
    for child in data["children"]:
        name = child["name"]
        if name.startswith("Prop") or name == "Kitten":
            continue  # the table's props replace them
        if name == "Sky" and spec.get("sky"):
            child["components"][0]["fields"]["color"] = spec["sky"]
        if name == "PlacedItem":
            x, y, *scale = spec["item"]
            child["transform"]["position"] = [x, y, 0]
            # Held or worn by the speaker: in front of the figure, else behind it like the props.
            held = x < SPEAKER[0] + 2.5 and y < SPEAKER[1]
            next(c for c in child["components"] if c["type"] == "SpriteRenderer")["fields"]["sortingOrder"] = 5 if held else -5
            if scale:
                child["transform"]["scale"] = [scale[0], scale[0], 1]
            else:
                child["transform"].pop("scale", None)
        if name == "Character":
            child["transform"]["position"] = [SPEAKER[0], SPEAKER[1], 0]
            body = child["children"][0]
            sprite = next(c for c in body["components"] if c["type"] == "SpriteRenderer")["fields"]["sprite"]
            if "pivot" in sprite:  # a whole figure, on its feet
                body["transform"]["position"] = [0, FEET, 0]
        kept.append(child)
    props = [prop_node("Prop" if i == 0 else "Prop%d" % (i + 1), *p) for i, p in enumerate(spec["props"])]
    # Props behind the won item and the speaker, after the sky and the ground.
    at = next(i for i, c in enumerate(kept) if c["name"] == "PlacedItem")
    data["children"] = kept[:at] + props + kept[at:]
    text = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
    with open(path, encoding="utf-8") as f:
        if f.read() == text:
            return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    print("scene-layout: " + os.path.relpath(path, ROOT))


def main():
    for level, spec in LEVELS.items():
        episode = (level - 1) // 20 + 1
        lay_out(level, spec, os.path.join(ROOT, "content", "levels", "episode%d" % episode, "Level_%02d.json" % level))


if __name__ == "__main__":
    main()
