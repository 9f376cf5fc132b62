#!/usr/bin/env python3
"""Writes the level templates of episodes 2 to 5 (content/levels/episode<N>/Level_XX.json) in the
form of episode 1's (tools/levels/make_level_content.py): the episode's place as the backdrop, a
character of its cast who says the level's line, and the place where the drawn item appears in the
player's colour. Also the result item of every item (content/resultitems/<key>.json), and the rows
21 to 100 of content/config/GameConfig.json when that file exists (its other rows and keys kept).
Reads content/levels/LevelsInfo_21_100.json (tools/story/level_table.py)."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
CONTENT = os.path.join(ROOT, "content")
UI = 5

# Place and speakers of each episode (pictures of content/art/scenes/<place>/, 256 px).
CAST = {
    2: ("harbour", ["man-white-hair", "woman-red-hair"]),
    3: ("forest", ["old-man", "boy"]),
    4: ("party", ["girl", "woman-dancing", "man-dancing"]),
    5: ("castle", ["princess", "man-mage", "man-guard"]),
}
# Where the drawn item sits, in turn (world units; the camera shows -6.75..6.75 x -12..12).
PLACES = [(2.2, 1.2), (1.8, 3.4), (2.6, -0.4), (0.8, 4.6), (2.4, 2.2)]


def key_of(item):
    return item.strip().lower().replace(" ", "_")


def write(rel, data):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
    if os.path.exists(path) and open(path, encoding="utf-8").read() == text:
        return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def sprite(texture, px, units):
    return {"texture": texture, "pixelsPerUnit": px / units}


def renderer(spr, order, color="#FFFFFF"):
    return {"type": "SpriteRenderer", "fields": {"sprite": spr, "sortingOrder": order, "color": color}}


def world(name, pos, components=(), children=()):
    return {"name": name, "transform": {"position": [pos[0], pos[1], 0]}, "components": list(components),
            "children": list(children)}


def level_template(number, row):
    episode = (number - 1) // 20 + 1
    place, speakers = CAST[episode]
    key = key_of(row["ItemName"])
    speaker = speakers[(number - 1) % len(speakers)]
    ix, iy = PLACES[(number - 1) % len(PLACES)]
    return {"name": row["Prefab"], "transform": {"position": [0, 0, 0]}, "components": [], "children": [
        world("Sky", (0, 0), [renderer(sprite(f"{place}/background", 540, 13.5), -30)]),
        # Where the drawn item belongs: painted in the player's colour once it has been drawn.
        world("PlacedItem", (ix, iy), [renderer(sprite(f"items/paint_{key}", 256, 2.6), -5),
                                       {"type": "AutoColoringItem", "fields": {
                                           "itemName": key, "spriteLayers": ["PlacedItem"], "roundInfo": "RoundInfo",
                                           "shopData": "ShopData", "hideUntilColored": True}}]),
        # The character's object is where its speech bubble points: above its head.
        world("Character", (-3.0, -3.4), [
            {"type": "Character", "fields": {"roundInfo": "RoundInfo", "autoTriggerDialog": True,
                                             "MenuFocus": "MenuFocusEvent", "MenuDefocus": "MenuDefocusEvent"}}], [
            world("Body", (0, -2.9), [renderer(sprite(f"{place}/{speaker}", 256, 4.2), 0),
                                      {"type": "Animator", "fields": {"controller": "CharacterAnimator"}}])]),
    ]}


def result_item(row):
    key = key_of(row["ItemName"])
    rt = lambda size: {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                       "anchoredPosition": [0, 0], "sizeDelta": list(size)}
    image = lambda spr, color="#FFFFFF", preserve=False: {"type": "Image", "fields": {
        "color": color, "raycastTarget": False, "sprite": spr, "preserveAspect": preserve}}
    ui = lambda name, t, comps=(), kids=(): {"name": name, "layer": UI, "transform": t, "components": list(comps),
                                             "children": list(kids)}
    return ui("resultitem_" + key, rt((560, 560)), [], [
        ui("Halo", rt((620, 620)), [image("UI/white_circle", "#FFF3C4")]),
        ui("Item", rt((440, 440)), [image(f"items/item_{key}", preserve=True)]),
    ])


def main():
    rows = json.load(open(os.path.join(CONTENT, "levels", "LevelsInfo_21_100.json"), encoding="utf-8"))
    for i, row in enumerate(rows):
        number = 21 + i
        write(f"levels/episode{(number - 1) // 20 + 1}/{row['Prefab']}.json", level_template(number, row))
        write(f"resultitems/{key_of(row['ItemName'])}.json", result_item(row))
    config_path = os.path.join(CONTENT, "config", "GameConfig.json")
    if os.path.exists(config_path):
        config = json.load(open(config_path, encoding="utf-8"))
        first = [r for r in config.get("LevelsInfo", [])][:20]
        config["LevelsInfo"] = first + rows
        write("config/GameConfig.json", config)
    print(f"story levels: {len(rows)} templates and result items")


if __name__ == "__main__":
    main()
