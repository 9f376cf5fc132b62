#!/usr/bin/env python3
"""Writes content/art/ui/preview/*.json: templates that show the interface kit (a main menu and a
popup over it). tests_ui_widgets renders them headless to screenshots/kit_*.png."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "art", "ui", "preview")
INK = "#3A2745"


def rt(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}}


def obj(name, rect, components=(), children=(), **extra):
    o = {"name": name, "components": [rect, *components]}
    if children:
        o["children"] = list(children)
    o.update(extra)
    return o


def image(sprite=None, color=None):
    f = {}
    if sprite:
        f["sprite"] = "UI/" + sprite
    if color:
        f["color"] = color
    return {"type": "Image", "fields": f}


def sprite(name, sprite_name, pos, size, **kw):
    return obj(name, rt(pos, size, **kw), [image(sprite_name)])


def text(name, s, pos, size, font_size, color="#FFFFFF", outline=0, display=False, align=4, bold=True):
    comps = [{"type": "Text", "fields": {"text": s, "fontSize": font_size, "color": color, "bold": bold,
                                         "alignment": align, "wrap": False,
                                         "textMaterial": {"outline": outline, "outlineColor": INK}}}]
    if display:
        comps.append({"type": "DisplayFont"})
        comps.append({"type": "FitTextWidth"})
    return obj(name, rt(pos, size), comps)


# Label and icon offsets: the body of a kit button sits above its lip.
LIFT = {"btn_wide": 14, "btn": 12, "btn_small": 10, "btn_round": 8}
SIZES = {"btn_wide": (600, 190), "btn": (400, 170), "btn_small": (280, 130), "btn_round": (180, 180)}


def button(name, shape, colour, pos, label=None, icon=None, font_size=64):
    w, h = SIZES[shape]
    lift = LIFT[shape]
    content = []
    if icon and label:
        content.append(sprite("Icon", "icon_" + icon, (-w / 2 + 90, 0), (96, 96)))
        content.append(text("Label", label, (40, 0), (w - 160, h * 0.6), font_size, outline=4))
    elif icon:
        content.append(sprite("Icon", "icon_" + icon, (0, 0), (116, 116)))
    elif label:
        content.append(text("Label", label, (0, 0), (w - 40, h * 0.6), font_size, outline=4))
    button.count += 1
    ident = f"{name.lower()}{button.count}"
    inner = obj("Content", rt((0, lift), (w, h)), [], content, id=ident)
    return obj(name, rt(pos, (w, h)), [
        image(f"{shape}_{colour}"),
        {"type": "Button"},
        {"type": "Animator", "fields": {"controller": "UIButton"}},
        {"type": "AnimationButton"},
        {"type": "ButtonPressedSprite", "fields": {"pressedSprite": f"UI/{shape}_{colour}_pressed",
                                                  "content": "#" + ident, "pressedOffset": lift}},
    ], [inner])


button.count = 0


def header():
    hearts = obj("Hearts", rt((60, -90), (320, 110), amin=(0, 1), amax=(0, 1), pivot=(0, 0.5)), [image("pill")], [
        sprite("Heart", "emoji_heart", (-120, 4), (120, 120)),
        text("Count", "5", (40, 0), (200, 90), 64, outline=4),
    ])
    settings = button("Settings", "btn_round", "blue", (-110, -92), icon="settings")
    settings["components"][0] = rt((-100, -88), (180, 180), amin=(1, 1), amax=(1, 1))
    settings["transform"] = {"scale": [0.8, 0.8, 1]}
    return obj("Header", rt((0, 0), (0, 200), amin=(0, 1), amax=(1, 1), pivot=(0.5, 1)), [image("header_bar")],
               [hearts, settings])


def main_menu():
    logo = obj("Logo", rt((0, 470), (1040, 460)), [image("logo"),
               {"type": "Animator", "fields": {"controller": "UILoop"}},
               {"type": "PlayStateWhenShown", "fields": {"triggerValue": "Float"}}])
    tagline = text("Tagline", "Draw what the story needs!", (0, 190), (1000, 90), 56, color=INK, bold=True)
    play = button("Play", "btn_wide", "orange", (0, -60), label="PLAY", icon="play", font_size=80)
    row = []
    for i, (icon, colour) in enumerate([("levels", "purple"), ("palette", "green"), ("language", "blue"), ("share", "red")]):
        row.append(button(icon.capitalize(), "btn_round", colour, (-330 + 220 * i, -330), icon=icon))
    badge = obj("Countdown", rt((380, -640), (220, 220)), [image("badge_countdown")],
                [text("Number", "3", (0, 8), (200, 200), 110, outline=5)])
    bubble = obj("Bubble", rt((-120, -640), (700, 300)), [image("bubble")],
                 [text("Line", "I need a ladder!", (0, 22), (640, 200), 60, color=INK)])
    return obj("Canvas", {"type": "RectTransform"}, [
        {"type": "Canvas", "fields": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}},
    ], [
        obj("Background", rt((0, 0), (0, 0), amin=(0, 0), amax=(1, 1)), [image("bg_menu")]),
        obj("Content", rt((0, 0), (0, 0), amin=(0, 0), amax=(1, 1)), [], [logo, tagline, play, *row, bubble, badge]),
        header(),
    ])


def popup():
    rows = []
    for i, (icon, label, on) in enumerate([("music_on", "Music", True), ("sound_on", "Sound", True), ("sound_off", "Vibration", False)]):
        y = 290 - 140 * i
        rows.append(obj("Row" + label, rt((0, y), (720, 130)), [], [
            obj("IconBg", rt((-290, 0), (128, 128)), [image("white_circle", "#8C5BEF")],
                [sprite("Icon", "icon_" + icon, (0, 0), (96, 96))]),
            text("Label", label, (-40, 0), (340, 100), 60, color=INK, align=3),
            sprite("Toggle", "toggle_on" if on else "toggle_off", (270, 0), (200, 104)),
        ]))
    stars = []
    for i in range(5):
        stars.append(obj(f"Star{i}", rt((-280 + 140 * i, -110), (130, 130)), [
            image("star_rate", "#FFC83D" if i < 4 else "#8D7F99")]))
    bar = obj("Bar", rt((0, -235), (640, 64)), [image("bar_track")], [
        obj("Mask", rt((0, 0), (448, 0), amin=(0, 0), amax=(0, 1), pivot=(0, 0.5)), [{"type": "Mask"}],
            [sprite("Fill", "bar_fill", (0, 0), (640, 64), amin=(0, 0.5), amax=(0, 0.5), pivot=(0, 0.5))]),
    ])
    panel = obj("Panel", rt((0, 0), (880, 1040)), [image("panel_medium")], [
        obj("Ribbon", rt((0, 505), (700, 190)), [image("ribbon_narrow_orange")],
            [text("Title", "Settings", (0, 24), (480, 110), 80, outline=5, display=True, bold=False)]),
        button("Close", "btn_round", "red", (432, 452), icon="close"),
        *rows, *stars, bar,
        button("Cancel", "btn", "grey", (-200, -355), label="Cancel"),
        button("Ok", "btn", "green", (200, -355), label="OK"),
    ])
    return obj("Popup", rt((0, 0), (0, 0), amin=(0, 0), amax=(1, 1)), [{"type": "CanvasGroup"}], [
        obj("Backdrop", rt((0, 0), (0, 0), amin=(0, 0), amax=(1, 1)), [image("backdrop")]),
        panel,
    ])


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, tpl in [("KitPreviewMenu", main_menu()), ("KitPreviewPopup", popup())]:
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(tpl, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
