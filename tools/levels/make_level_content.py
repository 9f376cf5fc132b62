#!/usr/bin/env python3
"""Writes the level flow's content from tools/levels/episode1.json:
  content/levels/episode1/Level_XX.json  the 20 level templates (the scene with its character)
  content/resultitems/<item key>.json    the animated item of each win (path contains "resultitem")
  content/levels/templates/*.json        the in-game menu, the drawing screen, the result screen,
                                         the tutorial overlays (they replace the shell's placeholders)
  content/levels/scenes/Game.json        the game stage next to the shell scene
  content/levels/assets/*.json           the flow's channels and animation controllers
  content/config/GameConfig.json         its "LevelsInfo" rows (other keys are kept)
Run from the repository root: /usr/bin/python3 tools/levels/make_level_content.py"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
CONTENT = os.path.join(ROOT, "content")
UI = 5
INK = "#3A2745"
WHITE = "#FFFFFF"
PPU = 100  # art pixels per world unit before scaling


def write(rel, data):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
    if os.path.exists(path) and open(path, encoding="utf-8").read() == text:
        return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    print("level-content: content/" + rel)


def key_of(item):
    return item.strip().lower().replace(" ", "_")


# ---------------------------------------------------------------- interface helpers

import os as _os
import sys as _sys
_sys.path.insert(0, _os.path.join(_os.path.dirname(_os.path.abspath(__file__)), "..", "ui_templates"))
from template_nodes import STRETCH, obj, rt  # noqa: E402

ui = obj


def image(color=WHITE, sprite=None, raycast=False, preserve=False):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    if preserve:
        f["preserveAspect"] = True
    return {"type": "Image", "fields": f}


def text(name, transform, key=None, literal="", size=56, color=INK, bold=False, oid=None, align=4, outline=0,
         outline_color=INK, wrap=True):
    fields = {"text": literal or (key or ""), "fontSize": size, "color": color, "bold": bold, "raycastTarget": False,
              "alignment": align, "wrap": wrap}
    if outline:
        fields["textMaterial"] = {"outline": outline, "outlineColor": outline_color}
    comps = [{"type": "Text", "fields": fields}]
    o = ui(name, transform, comps, oid=oid)
    if key:
        o["id"] = oid or ("t_" + name + "_" + key).lower()
        o["components"].append({"type": "AutoLoadLocalization", "fields": {"String_ID": key, "UpdateText": "#" + o["id"]}})
        o["components"].append({"type": "AutoLoadFont", "fields": {"shouldUpdateSize": False, "UpdateText": "#" + o["id"]}})
    return o


def call(target, component, method, arg=None):
    e = {"target": target, "component": component, "method": method}
    if arg is not None:
        e["arg"] = arg
    return e


def round_button(name, icon, colour, on_click, pos, anchor=(0.5, 0.5), size=180, oid=None, active=True):
    return ui(name, rt(anchor, pivot=(0.5, 0.5), pos=pos, size=(size, size)),
              [image(sprite="UI/btn_round_%s" % colour, raycast=True),
               {"type": "Button", "fields": {"onClick": on_click, "pressedColor": [0.85, 0.85, 0.85, 1]}}],
              [ui("Icon", rt(pos=(0, 8), size=(size * 0.66, size * 0.66)), [image(sprite="UI/icon_" + icon)])],
              oid=oid, active=active)


def wide_button(name, key, colour, on_click, pos, anchor=(0.5, 0.5), size=(600, 190), oid=None, text_size=76):
    sprite = "UI/btn_wide_%s" % colour if size[0] >= 600 else "UI/btn_%s" % colour
    return ui(name, rt(anchor, pivot=(0.5, 0.5), pos=pos, size=size),
              [image(sprite=sprite, raycast=True),
               {"type": "Button", "fields": {"onClick": on_click, "pressedColor": [0.85, 0.85, 0.85, 1]}}],
              [text("Label", rt(pos=(0, 14), size=(size[0] - 40, size[1] - 40)), key=key, size=text_size,
                    color=WHITE, bold=True, outline=4)], oid=oid)


def menu_root(name, component, fields, children, extra=()):
    return ui(name, STRETCH,
              [{"type": "CanvasGroup"}, {"type": "UIManagerHandlers"},
               {"type": "Animator", "fields": {"controller": "MenuAnimator", "unscaledTime": True}},
               {"type": component, "fields": fields}] + list(extra), children)


def listener(kind, event, response):
    return {"type": kind, "fields": {"Event": event, "Response": response}}


# ---------------------------------------------------------------- animation controllers

def curve(path, typ, prop, keys):
    return {"path": path, "type": typ, "property": prop, "keys": keys, "interpolation": "smooth"}


def scale_curves(path, keys):
    return [curve(path, "Transform", "localScale.x", keys), curve(path, "Transform", "localScale.y", keys)]


def assets():
    board = {"name": "WhiteBoardAnimator", "type": "AnimatorController", "fields": {"definition": {
        "parameters": [{"name": "Show", "type": "trigger"}, {"name": "Hide", "type": "trigger"}],
        "defaultState": "Hidden",
        "states": [{"name": "Hidden", "clip": "hidden"}, {"name": "Showing", "clip": "show"},
                   {"name": "Shown", "clip": "shown"}, {"name": "Hiding", "clip": "hide"}],
        "transitions": [{"from": "*", "to": "Showing", "trigger": "Show"}, {"from": "Showing", "to": "Shown", "exitTime": 1.0},
                        {"from": "*", "to": "Hiding", "trigger": "Hide"}, {"from": "Hiding", "to": "Hidden", "exitTime": 1.0}],
        "clips": {"hidden": {"length": 0.1, "loop": True, "curves": scale_curves("", [[0, 0], [0.1, 0]])},
                  "shown": {"length": 0.1, "loop": True, "curves": scale_curves("", [[0, 1], [0.1, 1]])},
                  "show": {"length": 0.25, "curves": scale_curves("", [[0, 0.6], [0.18, 1.04], [0.25, 1]])},
                  "hide": {"length": 0.2, "curves": scale_curves("", [[0, 1], [0.2, 0]])}}}}}
    # The win overlay: "Correct" (a big tick and the cheer) or "Show" (the result item grows in).
    win = {"name": "WinOverlayAnimator", "type": "AnimatorController", "fields": {"definition": {
        "parameters": [{"name": "Correct", "type": "trigger"}, {"name": "Show", "type": "trigger"}],
        "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "idle"}, {"name": "Correct", "clip": "correct"}, {"name": "Show", "clip": "show"}],
        "transitions": [{"from": "Idle", "to": "Correct", "trigger": "Correct"}, {"from": "Idle", "to": "Show", "trigger": "Show"},
                        {"from": "Correct", "to": "Idle", "exitTime": 1.0}, {"from": "Show", "to": "Idle", "exitTime": 1.0}],
        "clips": {
            "idle": {"length": 0.1, "loop": True, "curves": [curve("", "CanvasGroup", "alpha", [[0, 0], [0.1, 0]])]},
            "correct": {"length": 1.6, "curves": [curve("", "CanvasGroup", "alpha", [[0, 0], [0.2, 1], [1.4, 1], [1.6, 0]])]
                        + scale_curves("Badge", [[0, 0.3], [0.35, 1.15], [0.5, 1], [1.6, 1]])},
            "show": {"length": 2.2, "curves": [curve("", "CanvasGroup", "alpha", [[0, 0], [0.2, 1], [2.0, 1], [2.2, 0.9]])]
                     + scale_curves("Badge", [[0, 0.3], [0.35, 1.15], [0.5, 1], [2.2, 1]])
                     + scale_curves("FinalItem", [[0, 0], [0.5, 0], [0.9, 1.2], [1.1, 1], [2.2, 1]])
                     + [curve("FinalItem", "Transform", "localRotation", [[0.5, -20], [1.0, 8], [1.3, 0], [2.2, 0]])]}}}}}
    bob = {"name": "CharacterAnimator", "type": "AnimatorController", "fields": {"definition": {
        "parameters": [{"name": "idle", "type": "trigger"}],
        "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "idle"}],
        "transitions": [{"from": "*", "to": "Idle", "trigger": "idle"}],
        "clips": {"idle": {"length": 2.0, "loop": True, "curves": [
            curve("", "Transform", "localScale.y", [[0, 1], [1.0, 1.035], [2.0, 1]]),
            curve("", "Transform", "localScale.x", [[0, 1], [1.0, 0.985], [2.0, 1]])]}}}}}
    write("levels/assets/LevelAnimators.json", [board, win, bob])
    channels = [("WinEvent", "BoolEvent"), ("CorrectPredictionEvent", "BasicEvent"), ("ClosePickerEvent", "BasicEvent"),
                ("ActiveDrawModule", "BasicEvent"), ("DeactiveDrawModule", "BasicEvent"), ("EraseEvent", "BoolEvent"),
                ("CaptureImageEvent", "RectEvent"), ("CinematicEvent", "StringEvent"), ("SwitchCamera", "BasicEvent"),
                ("EndProgressEvent", "BasicEvent"), ("OtherDrawingEvent", "StringEvent"),
                ("LevelMissingEvent", "BasicEvent"), ("ActiveCameraRenderTexture", "BoolEvent"),
                ("TutorialNextEvent", "BasicEvent"), ("RateEvent", "BasicEvent"), ("DialogWaitingEvent", "BasicEvent")]
    write("levels/assets/LevelChannels.json", [{"name": n, "type": t} for n, t in channels])


# ---------------------------------------------------------------- the levels

def sprite(texture, pixels, world_size):
    return {"texture": texture, "pixelsPerUnit": pixels / world_size}


def world(name, pos, components=(), children=(), scale=None, oid=None, active=True):
    t = {"position": [pos[0], pos[1], 0]}
    if scale:
        t["scale"] = [scale, scale, 1]
    o = {"name": name, "transform": t, "components": list(components), "children": list(children)}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    return o


def sprite_renderer(spr, order, color=WHITE):
    return {"type": "SpriteRenderer", "fields": {"sprite": spr, "sortingOrder": order, "color": color}}


def level_template(index, level):
    key = key_of(level["item"])
    sky = level["sky"]
    name = "Level_%02d" % (index + 1)
    px, py = level["propAt"]
    ix, iy = level["place"]
    objects = [
        world("Sky", (0, 0), [sprite_renderer(sprite("UI/bg_paper", 1080, 13.5), -30, sky)]),
        world("Hill", (0, -5.0), [sprite_renderer(sprite("Levels/hill", 1120, 14), -20, "#8FCB7E")]),
        world("Prop", (px, py), [sprite_renderer(sprite("Levels/prop_" + level["prop"], 384, level["propSize"]), -10)]),
        # Where the drawn item belongs: painted in the player's colour once it has been drawn.
        world("PlacedItem", (ix, iy), [sprite_renderer(sprite("Levels/paint_" + key, 256, 2.6), -5),
                                       {"type": "AutoColoringItem", "fields": {
                                           "itemName": key, "spriteLayers": ["Prop/../PlacedItem"] and ["PlacedItem"],
                                           "roundInfo": "RoundInfo", "shopData": "ShopData", "hideUntilColored": True}}]),
        # The character's object is where its speech bubble points: above its head.
        world("Character", (-3.0, -3.4), [
            {"type": "Character", "fields": {"roundInfo": "RoundInfo", "autoTriggerDialog": True,
                                             "MenuFocus": "MenuFocusEvent", "MenuDefocus": "MenuDefocusEvent"}}], [
            world("Body", (0, -2.9), [sprite_renderer(sprite("Levels/char_" + level["character"], 320, 5.0), 0),
                                      {"type": "Animator", "fields": {"controller": "CharacterAnimator"}}])]),
    ]
    return {"name": name, "transform": {"position": [0, 0, 0]}, "components": [], "children": objects}


def result_item(level):
    key = key_of(level["item"])
    # Shown in the win overlay (canvas units): the item in colour over a soft halo.
    # The item as the player drew it: the light version tinted with the colour used most.
    item = ui("Item", rt(size=(440, 440)), [image(sprite="Levels/paint_" + key, preserve=True)], oid="item")
    root = ui("resultitem_" + key, rt(size=(560, 560)), [
        {"type": "AutoColoringItem", "fields": {"itemName": key, "imageLayers": ["#item"], "roundInfo": "RoundInfo",
                                                "shopData": "ShopData"}}], [
        ui("Halo", rt(size=(620, 620)), [image("#FFF3C4", sprite="UI/white_circle")]),
        item,
    ])
    return root


# ---------------------------------------------------------------- menus

def header():
    # The in-game header lives in the game stage (HUD); menus leave its strip free.
    return []


def menu_ingame():
    dialog = ui("Dialog", STRETCH, [], [
        ui("Bubble", rt((0.5, 0.5), pivot=(0.5, 0), pos=(60, 0), size=(880, 360)), [], [
            ui("Body", rt(size=(880, 360)), [image(sprite="UI/bubble", raycast=False)]),
            text("Content", rt(pos=(0, 20), size=(780, 260)), literal="", size=54, oid="dialogText"),
            ui("Waiting", rt((1, 0), pivot=(1, 0), pos=(-40, 40), size=(72, 72)), [image(sprite="UI/icon_next", color=INK)],
               oid="dialogWaiting", active=False),
            ui("Tail", rt((0.5, 0), pivot=(0.5, 1), pos=(0, 10), size=(10, 10)), [], oid="dialogTail"),
        ], oid="dialogBubble", active=False),
    ], oid="dialogRoot")
    dialog["components"] = [{"type": "Dialog", "fields": {
        "ContentDialog": "#dialogBubble", "CanvasRectTransform": "#dialogRoot", "DialogRectTransfrom": "#dialogBubble",
        "TailRectTransfrom": "#dialogTail", "Content": "#dialogText", "waitingIcon": "#dialogWaiting",
        "OnTextWaiting": "DialogWaitingEvent", "timeSpeed": 0.05}}]
    kids = [
        ui("Backdrop", STRETCH, [image("#00000000", raycast=False)]),
        dialog,
        wide_button("Draw", "UI_DRAW_BUTTON", "orange", [call(".", "InGameMenu", "OnDrawButtonPressed")], (0, 170),
                    anchor=(0.5, 0), size=(600, 190), oid="drawButton"),
    ]
    return menu_root("MenuInGame", "InGameMenu", {"EraseEvent": "EraseEvent", "gameData": "SaveGameData",
                                                   "roundInfo": "RoundInfo"}, kids)


def menu_draw():
    picker_slots = []
    for i in range(4):
        sid = "slot%d" % i
        picker_slots.append(ui("Slot%d" % i, rt((0.5, 0), pos=(0, 105 + i * 150), size=(130, 130)), [
            image("#00000000", raycast=True),
            {"type": "Button", "fields": {"onClick": [call("#" + sid, "ColorPickerItem", "OnButtonPressed")]}},
            {"type": "ColorPickerItem", "fields": {"UnlockedGroup": "#%s_un" % sid, "LockedGroup": "#%s_lock" % sid,
                                                   "SelectedBG": "#%s_sel" % sid, "NewItem": "#%s_new" % sid,
                                                   "ColorItem": "#%s_sw" % sid}}], [
            ui("Selected", rt(size=(136, 136)), [image("#FFC83D", sprite="UI/white_circle")], oid=sid + "_sel", active=False),
            ui("Unlocked", rt(size=(116, 116)), [], [
                ui("Swatch", rt(size=(116, 116)), [image(sprite="UI/white_circle")], oid=sid + "_sw")], oid=sid + "_un"),
            ui("Locked", rt(size=(116, 116)), [image("#8D7F99", sprite="UI/white_circle")],
               [ui("Lock", rt(size=(72, 72)), [image(sprite="UI/icon_lock")])], oid=sid + "_lock", active=False),
            ui("New", rt((1, 1), pivot=(1, 1), size=(40, 40)), [image("#E8484E", sprite="UI/white_circle")],
               oid=sid + "_new", active=False)], oid=sid))
    picker_panel = ui("PickerPanel", rt((1, 0), pivot=(0.5, 0), pos=(-110, 230), size=(170, 660)),
                      [image("#FFFDF8", sprite="UI/white_round"),
                       {"type": "Animator", "fields": {"controller": "WhiteBoardAnimator"}}], picker_slots, oid="pickerPanel")
    bottom = ui("BottomBar", rt((0, 0), (1, 0), (0.5, 0), (0, 30), (0, 200)), [], [
        round_button("Back", "back", "grey", [call(".", "MenuDraw", "OnBackButtonPressed")], (120, 0), anchor=(0, 0.5),
                     oid="backButton"),
        round_button("Undo", "undo", "blue", [call(".", "MenuDraw", "OnEraseButtonPressed", False)], (-200, 0),
                     anchor=(0.5, 0.5), oid="undoButton"),
        round_button("Erase", "erase", "red", [call(".", "MenuDraw", "OnEraseButtonPressed", True)], (0, 0),
                     anchor=(0.5, 0.5), oid="eraseButton"),
        round_button("Hint", "hint", "purple", [call(".", "MenuDraw", "OnHintButtonPressed")], (200, 0),
                     anchor=(0.5, 0.5), oid="hintButton"),
        round_button("Picker", "palette", "orange", [call("#picker", "ColorPicker", "OnButtonClicked")], (-110, 0),
                     anchor=(1, 0.5), oid="pickerButton"),
    ])
    # The eraser group: undo and erase-all share one switch.
    bottom["children"][1]["transform"] = rt(pos=(-200, 0), size=(180, 180))
    erase_group = ui("EraseGroup", rt(size=(10, 10)), [], [bottom["children"][1], bottom["children"][2]], oid="eraseGroup")
    bottom["children"] = [bottom["children"][0], erase_group, bottom["children"][3], bottom["children"][4]]
    picker = ui("Picker", STRETCH, [{"type": "ColorPicker", "fields": {
        "shopData": "ShopData", "gameData": "SaveGameData", "items": ["#slot%d" % i for i in range(4)],
        "animator": "#pickerPanel", "SelectedColor": "#pickerSwatch", "NewItem": "#pickerNew"}}], [
        ui("SwatchRing", rt((1, 0), pivot=(0.5, 0.5), pos=(-62, 208), size=(84, 84)), [image(sprite="UI/white_circle")]),
        ui("Swatch", rt((1, 0), pivot=(0.5, 0.5), pos=(-62, 208), size=(64, 64)), [image(sprite="UI/white_circle")],
           oid="pickerSwatch"),
        ui("New", rt((1, 0), pivot=(0.5, 0.5), pos=(-170, 210), size=(44, 44)), [image("#E8484E", sprite="UI/white_circle")],
           oid="pickerNew", active=False),
        picker_panel], oid="picker")
    countdown = ui("Countdown", rt((1, 1), pivot=(0.5, 0.5), pos=(-150, -470), size=(220, 220)),
                   [image(sprite="UI/badge_countdown"),
                    {"type": "Animator", "fields": {"controller": "UITicker"}},
                    {"type": "Ticker", "fields": {"ResultEvent": "ResultRaise", "Timer": "#countdownText"}}],
                   [text("Number", rt(pos=(0, 8), size=(200, 200)), literal="3", size=110, color=WHITE, bold=True,
                         outline=4, oid="countdownText")], oid="countdown", active=False)
    top = ui("TopBar", rt((0, 1), (1, 1), (0.5, 1), (0, -190), (0, 300)), [], [
        text("LevelInfo", rt((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(900, 80)), literal="Level 1", size=50,
             color="#8D7F99", bold=True, oid="levelInfo"),
        text("InfoContent", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -80), size=(1000, 110)), literal="", size=64,
             color=INK, bold=True, oid="infoContent"),
    ])
    bubble = ui("Bubble", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -400), size=(700, 140)), [
        image("#FFF1C9", sprite="UI/white_round"),
        {"type": "HorizontalLayoutGroup", "fields": {"padding": [40, 40, 24, 24], "childControlWidth": True,
                                                     "childControlHeight": True}},
        {"type": "ContentSizeFitter", "fields": {"horizontalFit": 2, "verticalFit": 2}},
        {"type": "PredictionDialog", "fields": {"roundInfo": "RoundInfo", "bubble": "#guessBubble",
                                                "predictionText": "#guessText"}}],
        [text("Label", STRETCH, literal="", size=50, color=INK, wrap=False, oid="guessText")], oid="guessBubble")
    save = ui("Save", rt(size=(10, 10)), [], oid="saveButton", active=False)
    kids = [top, bubble, countdown, bottom, picker, save]
    extra = [listener("BasicEventListener", "CorrectPredictionEvent", [call(".", "MenuDraw", "OnCorrectGuess")]),
             listener("BoolEventListener", "WinEvent", [call(".", "MenuDraw", "OnWin")])]
    root = menu_root("MenuDraw", "MenuDraw", {
        "ActiveDrawModule": "ActiveDrawModule", "DeactiveDrawModule": "DeactiveDrawModule", "EraseButtonEvent": "EraseEvent",
        "LevelInfo": "#levelInfo", "InfoContent": "#infoContent", "roundInfo": "RoundInfo", "HintButton": "#hintButton",
        "BackButton": "#backButton", "EraseButton": "#eraseGroup", "SaveButton": "#saveButton", "Countdown": "#countdown"},
        kids, extra)
    return root


def result_assets():
    # The other-drawing panel of the result screen: "show" opens it and it stays in "Show" while
    # open; "hide" closes it. Its content is switched off while hidden, so it takes no taps.
    fade = lambda keys: [curve("Content", "CanvasGroup", "alpha", keys)]
    active = lambda v, t: [curve("Content", "GameObject", "active", [[0, v], [t, v]])]
    panel = {"name": "WatchOtherAnimator", "type": "AnimatorController", "fields": {"definition": {
        "parameters": [{"name": "show", "type": "trigger"}, {"name": "hide", "type": "trigger"}],
        "defaultState": "Hidden",
        "states": [{"name": "Hidden", "clip": "hidden"}, {"name": "Show", "clip": "show"}, {"name": "Hide", "clip": "hide"}],
        "transitions": [{"from": "*", "to": "Show", "trigger": "show"}, {"from": "*", "to": "Hide", "trigger": "hide"},
                        {"from": "Hide", "to": "Hidden", "exitTime": 1.0}],
        "clips": {"hidden": {"length": 0.1, "loop": True, "curves": active(0, 0.1)},
                  "show": {"length": 0.25, "curves": active(1, 0.25) + fade([[0, 0], [0.2, 1], [0.25, 1]])
                           + scale_curves("Content/Panel", [[0, 0.8], [0.18, 1.04], [0.25, 1]])},
                  "hide": {"length": 0.2, "curves": active(1, 0.2) + fade([[0, 1], [0.2, 0]])}}}}}
    write("levels/assets/ResultAnimators.json", [panel])


def menu_result():
    """The result card: the ending phrase on its head ribbon, a badge, the scene's live picture and
    the player's drawing with their avatar on the card's coloured background, a made-up player's
    drawing, the player's hearts (the money object) and the levels won; the button row; the
    other-drawing panel that the watch button opens."""
    def pic(name, oid, pos, size, anchor=(0.5, 0.5)):
        return ui(name, rt(anchor, pivot=(0.5, 0.5), pos=pos, size=size),
                  [{"type": "RawImage", "fields": {"raycastTarget": False}}], oid=oid)

    phrase = text("Phrase", rt(pos=(0, 25), size=(600, 120)), literal="", size=76, color=WHITE, bold=True, oid="phrase",
                  outline=4)
    phrase["components"].append({"type": "TextFit", "fields": {"minSize": 44}})
    money = ui("Money", rt(pos=(-200, -430), size=(320, 110)), [image(sprite="UI/pill_light")], [
        ui("Heart", rt(pos=(-105, 4), size=(110, 110)), [image(sprite="UI/emoji_heart")]),
        text("Count", rt(pos=(30, 0), size=(190, 90)), literal="", size=54, color=INK, bold=True, oid="moneyCount"),
    ], oid="objMoney")
    money["components"].append({"type": "HeartHUD", "fields": {"gameData": "SaveGameData", "HeartInfo": "#moneyCount"}})
    card = ui("Card", rt(pos=(0, 240), size=(880, 1040)), [image(sprite="UI/panel_medium")], [
        ui("Background", rt(pos=(0, 20), size=(800, 700)), [image()], oid="imgBg"),
        pic("Scene", "bigImage", (-190, 40), (390, 520)),
        ui("PictureFrame", rt(pos=(205, 200), size=(330, 330)), [image(INK, sprite="UI/white_round")], [
            ui("Paper", rt(size=(318, 318)), [image(sprite="UI/white_round")]),
            pic("Picture", "picture", (0, 0), (296, 296))]),
        # The player's picture at the corner of their drawing.
        ui("Avatar", rt(pos=(60, 60), size=(120, 120)), [image(INK, sprite="UI/white_circle")], [
            ui("Face", rt(size=(108, 108)), [image("#FFF4D6", sprite="UI/white_circle")]),
            ui("Picture", rt(pos=(0, 2), size=(92, 92)), [image(sprite="UI/emoji_avatar")], oid="imgAvata")]),
        text("OtherTitle", rt(pos=(205, -30), size=(380, 110)), literal="", size=44, color=INK, bold=True,
             oid="otherTitle"),
        ui("OtherFrame", rt(pos=(205, -195), size=(330, 210)), [image("#FFFFFF", sprite="UI/white_round")], [
            pic("Other", "otherImage", (0, 0), (190, 190))]),
        ui("Head", rt(pos=(0, 500), size=(820, 200)), [image(sprite="UI/ribbon_green")], [phrase], oid="imgHead"),
        ui("Badge", rt(pos=(380, 400), size=(170, 170)), [image(sprite="UI/badge_countdown")], [
            ui("Trophy", rt(pos=(0, 8), size=(110, 110)), [image(sprite="UI/emoji_trophy")])], oid="badge"),
        money,
        text("Unlocked", rt(pos=(190, -430), size=(380, 90)), literal="", size=56, color="#8D7F99", bold=True,
             oid="unlocked"),
    ], oid="resultDialog")
    row = ui("Row", rt((0.5, 0), pivot=(0.5, 0.5), pos=(0, 620), size=(900, 200)), [], [
        round_button("Home", "home", "blue", [call(".", "ResultMenu", "OnHomeButtonPressed")], (-280, 0)),
        round_button("Replay", "replay", "purple", [call(".", "ResultMenu", "OnReplayButtonPressed")], (-90, 0)),
        ui("ShareGroup", rt(pos=(170, 0), size=(200, 200)), [], [
            round_button("Share", "share", "green", [call(".", "ResultMenu", "OnShareButtonPressed")], (0, 0))],
           oid="objShare"),
        ui("SaveGroup", rt(pos=(170, 0), size=(200, 200)), [], [
            round_button("Save", "facebook", "blue", [call(".", "ResultMenu", "OnSaveProcess")], (0, 0))],
           oid="objSave", active=False),
        # The maker's other games: the banner's flipbook in a round frame (CrossPromoButton fills it).
        ui("CrossPromo", rt(pos=(170, 0), size=(180, 180)),
           [image("#FFFFFF", raycast=True, sprite="UI/white_round"),
            {"type": "Button", "fields": {"onClick": [call("#crossPromo", "CrossPromoButton", "OnButtonPressed")]}},
            {"type": "CrossPromoButton", "fields": {"image": "#crossPromoPicture"}}],
           [ui("Picture", rt(size=(156, 156)), [{"type": "RawImage", "fields": {"raycastTarget": False}}],
               oid="crossPromoPicture")],
           oid="crossPromo", active=False),
        # Watch others: how a made-up player drew the same item, in the panel below.
        round_button("Watch", "eye", "orange", [call(".", "ResultMenu", "OnWatchNowButtonPressed")], (350, 0)),
    ])
    nxt = wide_button("Next", "UI_NEXT", "green", [call(".", "ResultMenu", "OnNextButtonPressed")], (0, 330),
                      anchor=(0.5, 0), oid="nextButton")
    other_title = text("Title", rt(pos=(0, 330), size=(760, 150)), literal="", size=60, color=INK, bold=True,
                       oid="otherTitle2")
    watch = ui("WatchOther", STRETCH, [{"type": "Animator", "fields": {"controller": "WatchOtherAnimator",
                                                                      "unscaledTime": True}}], [
        ui("Content", STRETCH, [{"type": "CanvasGroup"}], [
            ui("Dim", STRETCH, [image(sprite="UI/backdrop", raycast=True)]),
            ui("Panel", rt(pos=(0, 60), size=(880, 1040)), [image(sprite="UI/panel_medium", raycast=True)], [
                other_title,
                ui("Frame", rt(pos=(0, -80), size=(640, 640)), [image(INK, sprite="UI/white_round")], [
                    ui("Paper", rt(size=(624, 624)), [image(sprite="UI/white_round")]),
                    ui("Other", rt(size=(590, 590)), [{"type": "RawImage", "fields": {"raycastTarget": False,
                                                                                       "texture": "OtherDrawingImage"}}])]),
                round_button("Close", "close", "red", [call(".", "ResultMenu", "OnHideOtherDrawingPressed")],
                             (400, 470), size=144)])], active=False)], oid="watchOther")
    rec = ui("Rec", rt(size=(10, 10)), [], oid="objRec")
    recb = ui("RecReplay", rt(size=(10, 10)), [], oid="objRecReplay")
    kids = [ui("Dim", STRETCH, [image("#2E335AD9", raycast=True)]), card, row, nxt, rec, recb, watch]
    extra = [{"type": "Replay", "fields": {"objRec": "#objRec", "objReplayButton": "#objRecReplay"}}]
    root = menu_root("MenuResult", "ResultMenu", {
        "roundInfo": "RoundInfo", "gameData": "SaveGameData", "shopData": "ShopData", "bigImage": "#bigImage",
        "renderTexture": {"name": "ResultSceneImage", "width": 540, "height": 720},
        "ResultPhrase": "#phrase", "ResultDialog": "#resultDialog", "picture": "#picture", "ShareEvent": "ShareEvent",
        "rateEvent": "RateEvent", "objShare": "#objShare", "objSave": "#objSave", "fbLoginEvent": "FBLoginEvent",
        "OtherDrawingEvent": "OtherDrawingEvent", "ActiveCameraRenderTexture": "ActiveCameraRenderTexture",
        "DeactiveDrawingModule": "DeactiveDrawModule", "OtherTitle_01": "#otherTitle", "OtherTitle_02": "#otherTitle2",
        "WatchOtherAnimator": "#watchOther", "crossPromoButton": "#crossPromo",
        "UnlockedCount": "#unlocked", "otherImage": "#otherImage",
        "otherTexture": {"name": "OtherDrawingImage", "width": 512, "height": 512},
        "imgBg": "#imgBg", "imgHead": "#imgHead", "imgAvata": "#imgAvata", "objMoney": "#objMoney", "badge": "#badge",
        "cardColor": "#DCEEFF", "headSprite": "UI/ribbon_green", "avatarSprite": "UI/emoji_avatar"}, kids, extra)
    return root


def tutorial_step(n, key, hand_pos):
    return ui("TutorialStep%d" % n, STRETCH, [image("#14121A88", raycast=True),
                                             {"type": "TutorialTouch", "fields": {"NextEvent": "TutorialNextEvent"}}], [
        ui("Card", rt(pos=(0, -520), size=(900, 300)), [image(sprite="UI/bubble")], [
            text("Text", rt(pos=(0, 20), size=(780, 220)), key=key, size=54)]),
        ui("Hand", rt(pos=hand_pos, size=(200, 200)), [image(sprite="UI/emoji_crayon")]),
        text("Tap", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 120), size=(900, 80)), key="UI_TOUCH_TO_CONTINUE", size=48,
             color=WHITE),
    ])


# ---------------------------------------------------------------- the game stage

def game_scene():
    objs = []
    objs.append({"name": "LevelSpawner", "components": [
        {"type": "LevelSpawner", "fields": {"CinematicEvent": "CinematicEvent", "roundInfo": "RoundInfo", "gameData": "SaveGameData",
                                            "LevelMissingEvent": "LevelMissingEvent",
                                            "EndEntranceAnimationEvent": "EndEntranceAnimationEvent"}}]})
    objs.append({"name": "GameHandler", "components": [
        {"type": "GameHandler", "fields": {"SwitchCamera": "SwitchCamera", "WinEvent": "WinEvent",
                                           "gameData": "SaveGameData", "roundInfo": "RoundInfo"}},
        listener("BoolEventListener", "ResultRaise", [call("GameHandler", "GameHandler", "OnResultRaise")]),
        listener("BasicEventListener", "EndProgressEvent", [call("GameHandler", "GameHandler", "OnEndAnimationSequence")]),
        # A cinematic that ends, or is skipped (it freezes and never ends), leads to the result screen.
        listener("BasicEventListener", "EndAnimationSequencesEvent", [call("GameHandler", "GameHandler", "OnEndAnimationSequence")]),
        listener("BasicEventListener", "SkipCinematic", [call("GameHandler", "GameHandler", "OnEndAnimationSequence")]),
        listener("BasicEventListener", "LevelMissingEvent", [call("GameHandler", "GameHandler", "OnLevelMissing")]),
        # At the win, in this order: the recognition controller ends its session, the capture
        # hands over the picture, the module saves the strokes and the colour, then the overlay.
        listener("BoolEventListener", "WinEvent", [
            call("DrawingArea", "DrawController", "OnEndSession"),
            call("DrawingStage", "ImageCapturing", "OnEndSession"),
            call("DrawingStage/Drawing", "DrawingModule", "OnEndResult"),
            call("WinOverlay", "InGameCanvasHandler", "OnResultRaise"),
            call("HUDCanvas", "HUD", "OnResultRaise")])]})
    objs.append({"name": "LinePool", "components": [{"type": "LineRenderersPool"}]})
    objs.append({"name": "WhiteBoard", "transform": {"position": [0, -0.6, 0], "scale": [0, 0, 1]}, "components": [
        sprite_renderer(sprite("UI/panel_medium", 880, 12.6), 40, "#FFFFFF"),
        {"type": "Animator", "fields": {"controller": "WhiteBoardAnimator"}},
        {"type": "WhiteBoard"},
        listener("MenuTypeEventListener", "PushMenuEvent", [call("WhiteBoard", "WhiteBoard", "OnPushMenu")]),
        listener("MenuTypeEventListener", "PopMenuEvent", [call("WhiteBoard", "WhiteBoard", "OnPopMenu")])]})
    objs.append({"name": "DrawingStage", "components": [
        {"type": "DrawingData", "fields": {"StorageException": "StorageExceptionEvent"}},
        {"type": "ImageCapturing", "fields": {"roundInfo": "RoundInfo"}},
        listener("RectEventListener", "CaptureImageEvent", [call("DrawingStage", "ImageCapturing", "OnImageCaptureRequest")]),
        # The replay popup draws a won level's strokes again for the replay camera; its close
        # switches the module off, which stops the replay and frees the lines.
        listener("PointsInfoListener", "AutoDrawingEvent", [
            call("DrawingStage/Drawing", "GameObject", "SetActive", True),
            call("DrawingStage/Drawing", "DrawingModule", "OnAutoDrawEventRaise")]),
        listener("BasicEventListener", "StopAutoDrawingEvent", [
            call("DrawingStage/Drawing", "GameObject", "SetActive", False)]),
        listener("BoolEventListener", "EraseEvent", [
            call("DrawingStage", "ImageCapturing", "OnEraseEvent"),
            call("DrawingStage/Drawing", "DrawingModule", "EraseButtonPressed"),
            call("DrawingArea", "DrawController", "OnEraseEvent")]),
        listener("BasicEventListener", "ActiveDrawModule", [
            call("DrawingStage/Drawing", "GameObject", "SetActive", True),
            call("DrawingArea", "GameObject", "SetActive", True)]),
        listener("BasicEventListener", "DeactiveDrawModule", [
            call("DrawingStage/Drawing", "GameObject", "SetActive", False),
            call("DrawingArea", "GameObject", "SetActive", False)]),
        listener("BoolEventListener", "ActiveCameraRenderTexture", [
            call("ResultCamera", "GameObject", "SetActive"),
            call("ReplayCamera", "GameObject", "SetActive")]),
        listener("StringEventListener", "OtherDrawingEvent", [
            call("DrawingStage/Drawing", "GameObject", "SetActive", True),
            call("DrawingStage/Drawing", "DrawingModule", "OnOtherDrawEventRaise")])],
        "children": [{"name": "Drawing", "active": False, "components": [
            {"type": "DrawingModule", "fields": {
                "cameraOffset": [100, 0], "shopData": "ShopData", "gameData": "SaveGameData", "roundInfo": "RoundInfo",
                "StorageException": "StorageExceptionEvent", "lineWidth": 0.32, "tolerantLine": 0.02, "simplifyLine": True,
                "CaptureImageEvent": "CaptureImageEvent"}}]}]})
    objs.append({"name": "Canvas Camera", "transform": {"position": [1000, 0, -10]}, "components": [
        {"type": "Camera", "fields": {"orthographicSize": 12, "depth": -1, "cullingMask": [8], "clearFlags": "Depth",
                                      "targetTexture": {"name": "DrawCanvasImage", "width": 768, "height": 768, "depth": 0}}}]})
    objs.append({"name": "Brush", "layer": 8, "transform": {"position": [1000, 0, 0]}, "components": [
        {"type": "MeshFilter", "fields": {"mesh": {"disc": 0.25, "segments": 24}}},
        {"type": "MeshRenderer", "enabled": False, "fields": {"material": {"shader": "Drawing/Brush", "keywords": ["HAS_MASK"]}}}]})
    objs.append({"name": "DrawCanvas", "components": [
        {"type": "DrawCanvas", "fields": {"canvasCamera": "Canvas Camera", "brushObj": "Brush", "clearTexture": "blank_canvas",
                                          "maxBrushDistance": 0.5, "brushSize": 1, "mainCameraOrthoSize": 12,
                                          "maskColor": [0, 1, 0, 1]}}]})
    objs.append({"name": "DrawingArea", "active": False, "transform": {"position": [0, -0.6, 0]}, "components": [
        {"type": "BoxCollider2D", "fields": {"size": [12.4, 12.4]}},
        {"type": "DrawController", "fields": {
            "shopData": "ShopData", "gameData": "SaveGameData", "roundInfo": "RoundInfo", "canvasRenderer": "DrawCanvas",
            "renderTexture": "DrawCanvasImage", "predictTexture": {"name": "PredictImage", "width": 64, "height": 64, "depth": 0},
            "CorrectPredictionEvent": "CorrectPredictionEvent", "ClosePickerEvent": "ClosePickerEvent",
            "StorageException": "StorageExceptionEvent"}},
        {"type": "EventTrigger", "fields": {e: [call("DrawingArea", "DrawController", m)] for e, m in (
            ("PointerDown", "OnTouchDown"), ("Drag", "OnTouchDrag"), ("PointerUp", "OnTouchUp"),
            ("PointerEnter", "OnTouchEnter"), ("PointerExit", "OnTouchExit"))}},
        listener("BasicEventListener", "ClosePickerEvent", [])]})
    objs.append({"name": "GuessHub", "components": [{"type": "EventListener"}]})
    objs.append({"name": "TensorModel", "components": [{"type": "TensorModel", "fields": {"roundInfo": "RoundInfo"}}]})
    objs.append({"name": "ReplayCamera", "active": False, "transform": {"position": [100, 0, -10]}, "components": [
        {"type": "Camera", "fields": {"orthographicSize": 7, "depth": -2, "cullingMask": [0], "clearFlags": "SolidColor",
                                      "backgroundColor": "#EAF2FB"}},
        {"type": "AutoDrawCamera", "fields": {"autoDrawCamera": "ReplayCamera",
                                              "renderTexture": {"name": "OtherDrawingImage", "width": 512, "height": 512, "depth": 0}}}]})
    objs.append({"name": "ResultCamera", "active": False, "transform": {"position": [0, 1.5, -10]}, "components": [
        {"type": "Camera", "fields": {"orthographicSize": 9, "depth": -3, "cullingMask": [0], "clearFlags": "SolidColor",
                                      "backgroundColor": "#F6EEDC",
                                      "targetTexture": {"name": "ResultSceneImage", "width": 540, "height": 720, "depth": 0}}}]})
    # Overlays above the menus: the win sequence and the tutorial.
    win = {"name": "WinOverlay", "layer": UI, "transform": {"type": "RectTransform"}, "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 30}},
        {"type": "InGameCanvasHandler", "fields": {
            "CanvasIG": "WinOverlay/CanvasIG", "IGAnimator": "WinOverlay/CanvasIG", "CinematicEvent": "CinematicEvent",
            "SwitchCamera": "SwitchCamera", "EndProgressEvent": "EndProgressEvent",
            "finalItem": "WinOverlay/CanvasIG/FinalItem", "roundInfo": "RoundInfo"}},
        # An episode's entrance has ended: the in-game menu comes.
        listener("BasicEventListener", "EndEntranceAnimationEvent", [
            call("WinOverlay", "InGameCanvasHandler", "OnEndEntranceAnimation")])],
        "children": [ui("CanvasIG", STRETCH, [{"type": "CanvasGroup"},
                                             {"type": "Animator", "fields": {"controller": "WinOverlayAnimator"}}], [
            ui("Dim", STRETCH, [image("#2E335A55", raycast=True)]),
            ui("Badge", rt(pos=(0, 560), size=(760, 220)), [image(sprite="UI/ribbon_green")], [
                text("Correct", rt(pos=(0, 15), size=(700, 160)), key="UI_CORRECT", size=90, color=WHITE, bold=True,
                     outline=4)]),
            ui("Tick", rt(pos=(0, 80), size=(300, 300)), [image(sprite="UI/emoji_sparkles")]),
            ui("FinalItem", rt(pos=(0, 40), size=(600, 600)), [])])]}
    tut = {"name": "TutorialCanvas", "layer": UI, "transform": {"type": "RectTransform"}, "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 35}}],
        "children": [ui("Tutorial", STRETCH, [
            {"type": "Tutorial", "fields": {"roundInfo": "RoundInfo", "TutorialTemplates": ["TutorialStep1", "TutorialStep2"]}},
            listener("MenuTypeEventListener", "MenuFocusEvent", [call("TutorialCanvas/Tutorial", "Tutorial", "OnMenuFocus")]),
            listener("BasicEventListener", "TutorialNextEvent", [call("TutorialCanvas/Tutorial", "Tutorial", "OnStartNextStep")])])]}
    hud = {"name": "HUDCanvas", "layer": UI, "transform": {"type": "RectTransform"}, "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 12}},
        {"type": "HUD", "fields": {"InGameHUD": "HUDCanvas/InGameHUD"}},
        {"type": "UIManagerHandlers"},
        listener("MenuTypeEventListener", "PushMenuEvent", [call("HUDCanvas", "HUD", "OnPushMenuEvent")])],
        "children": [ui("InGameHUD", rt((0, 1), (1, 1), (0.5, 1), (0, -20), (0, 170)), [], [
            ui("Bar", rt((0, 0.5), (1, 0.5), pivot=(0.5, 0.5), size=(-40, 150)), [image("#FFFAF0", sprite="UI/white_round")]),
            text("Level", rt(pos=(0, 0), size=(600, 120)), literal="Level 1", size=60, color=INK, bold=True, oid="hudLevel"),
            round_button("Pause", "pause", "blue", [call("HUDCanvas", "HUD", "OnPauseButtonPressed")], (-110, 0),
                         anchor=(1, 0.5), size=140)], active=False)]}
    hud["children"][0]["components"].append({"type": "LevelHUD", "fields": {"Level": "#hudLevel", "roundInfo": "RoundInfo"}})
    objs += [win, tut, hud]
    return {"name": "Game", "objects": objs}


def game_config(levels):
    path = os.path.join(CONTENT, "config", "GameConfig.json")
    data = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    rows = [r for r in data.get("LevelsInfo", []) if not r.get("Prefab", "").startswith("Level_")
            or int(r["Prefab"][6:] or 0) > len(levels)]
    ours = [{"ItemName": l["item"], "Prefab": "Level_%02d" % (i + 1), "Cinematic": l.get("cinematic", ""),
             "Prefix": l["prefix"]}
            for i, l in enumerate(levels)]
    data["LevelsInfo"] = ours + rows
    write("config/GameConfig.json", data)


def main():
    with open(os.path.join(HERE, "episode1.json"), encoding="utf-8") as f:
        episode = json.load(f)
    levels = episode["levels"]
    assets()
    for i, level in enumerate(levels):
        write("levels/episode1/Level_%02d.json" % (i + 1), level_template(i, level))
        write("resultitems/%s.json" % key_of(level["item"]), result_item(level))
    write("levels/templates/MenuInGame.json", menu_ingame())
    write("levels/templates/MenuDraw.json", menu_draw())
    write("levels/templates/MenuResult.json", menu_result())
    result_assets()
    write("levels/templates/TutorialStep1.json", tutorial_step(1, "UI_TUTORIAL_01", (-120, 60)))
    write("levels/templates/TutorialStep2.json", tutorial_step(2, "UI_TUTORIAL_02", (160, -120)))
    write("levels/scenes/Game.json", game_scene())
    game_config(levels)


if __name__ == "__main__":
    main()
