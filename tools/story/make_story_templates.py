#!/usr/bin/env python3
"""Writes the story's screen templates (content/story/menus/): the level select with its episode
page, level button and page dot, the cinematic menu, the replay, hearts, unlock and gift popups,
the speech bubble, and the persistent SOHolder. They take the place of the shell's placeholders of
the same names (their folder is searched first). Shapes and palette follow the shell's templates
(tools/ui_templates/make_ui_templates.py).
Run from anywhere: python3 tools/story/make_story_templates.py"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "story")
UI = 5

PAPER = "#F6EEDC"
INK = "#2D2A32"
PANEL = "#FFFDF8"
ORANGE = "#F2784B"
BLUE = "#3A7BD5"
GREEN = "#3BB273"
GREY = "#8C8796"
DIM = "#14121A99"
RED = "#FC3B3B"

BANNERS = ["village", "harbour", "forest", "party", "castle"]


import os as _os
import sys as _sys
_sys.path.insert(0, _os.path.join(_os.path.dirname(_os.path.abspath(__file__)), "..", "ui_templates"))
from template_nodes import STRETCH, obj, rt  # noqa: E402


def image(color="#FFFFFF", raycast=False, sprite=None):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    return {"type": "Image", "fields": f}


def icon(name):
    return {"texture": "icons/" + name}


def label(name, transform, key=None, literal="", size=56, color=INK, bold=False, oid=None, align=4, wrap=True):
    comps = [{"type": "Text", "fields": {"text": literal or (key or ""), "fontSize": size, "color": color,
                                          "bold": bold, "raycastTarget": False, "alignment": align, "wrap": wrap}}]
    if key:
        comps.append({"type": "AutoLoadLocalization", "fields": {"String_ID": key}})
        comps.append({"type": "AutoLoadFont", "fields": {"shouldUpdateSize": False}})
    return obj(name, transform, comps, oid=oid)


def fix_self_refs(o, counter=None):
    counter = counter if counter is not None else [0]
    if any(c["type"] in ("AutoLoadLocalization", "AutoLoadFont") for c in o["components"]):
        if "id" not in o:
            counter[0] += 1
            o["id"] = "text%d" % counter[0]
        for c in o["components"]:
            if c["type"] in ("AutoLoadLocalization", "AutoLoadFont"):
                c["fields"]["UpdateText"] = "#" + o["id"]
    for ch in o["children"]:
        fix_self_refs(ch, counter)
    return o


def call(target, component, method, arg=None):
    e = {"target": target, "component": component, "method": method}
    if arg is not None:
        e["arg"] = arg
    return e


def button(name, key, color, on_click, pos=(0, 0), size=(640, 150), anchor=(0.5, 0.5), text_size=60,
           literal="", oid=None, text_color="#FFFFFF"):
    return obj(name, rt(anchor, pivot=(0.5, 0.5), pos=pos, size=size),
               [image(color, raycast=True),
                {"type": "Button", "fields": {"onClick": on_click, "pressedColor": [0.8, 0.8, 0.8, 1]}}],
               [obj("Shade", rt((0, 0), (1, 0), (0.5, 1), (0, 0), (0, 14)), [image("#00000033")]),
                label("Label", STRETCH, key=key, literal=literal, size=text_size, color=text_color, bold=True)],
               oid=oid)


def menu_root(name, component, fields, children, background=PAPER):
    kids = [obj("Background", STRETCH, [image(background, raycast=True)])] if background else []
    return obj(name, STRETCH,
               [{"type": "CanvasGroup"}, {"type": "UIManagerHandlers"},
                {"type": "Animator", "fields": {"controller": "MenuAnimator", "unscaledTime": True}},
                {"type": component, "fields": fields}], kids + children)


def popup_root(name, component, fields, panel_children, panel_size=(900, 900), title_key=None, close=True, title_id=None):
    kids = []
    if title_key is not None:
        kids.append(obj("TitleBar", rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 170)), [image(ORANGE)],
                        [label("Title", STRETCH, key=title_key or None, size=68, color="#FFFFFF", bold=True, oid=title_id)]))
    if close:
        kids.append(button("Close", None, "#D9534F", [call(".", component, "OnCloseButton")],
                           pos=(-20, -20), size=(120, 120), anchor=(1, 1), literal="X", text_size=64))
        kids[-1]["transform"]["pivot"] = [1, 1]
    return obj(name, STRETCH,
               [{"type": "CanvasGroup"}, {"type": "UIManagerHandlers"},
                {"type": "Animator", "fields": {"controller": "PopupAnimator", "unscaledTime": True}},
                {"type": component, "fields": fields}],
               [obj("Dim", STRETCH, [image(DIM, raycast=True)]),
                obj("Panel", rt(size=panel_size), [image(PANEL, raycast=True)],
                    [obj("Edge", rt((0, 0), (1, 0), (0.5, 1), (0, 0), (0, 16)), [image("#E4D9C3")])] + kids + panel_children)])


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(fix_self_refs(data) if "components" in data else data, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---------------------------------------------------------------- level select

level_button = obj("LevelButton", rt(size=(200, 200)),
                   [image("#FFFFFF", raycast=True, sprite=None),
                    {"type": "Button", "fields": {"onClick": [call(".", "LevelItem", "OnButtonPressed")],
                                                  "pressedColor": [0.8, 0.8, 0.8, 1]}},
                    {"type": "LevelItem", "fields": {
                        "roundInfo": "RoundInfo", "gameData": "SaveGameData", "LockMask": "#lock", "Level": "#number",
                        "button": ".", "imgDraw": "#drawing", "topImg": "#top",
                        "activeColor": "#FFD166", "inactiveColor": "#CFC8BA"}}],
                   [obj("Top", rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 56)), [image("#FFD166")], oid="top"),
                    obj("Drawing", rt(pos=(0, -14), size=(150, 130)), [image("#FFFFFF", sprite=None)], oid="drawing", active=False),
                    label("Number", rt((0, 1), (1, 1), (0.5, 1), (0, -2), (0, 56)), literal="1", size=40, bold=True, oid="number"),
                    obj("Lock", STRETCH, [image("#2D2A3266")],
                        [obj("Icon", rt(pos=(0, -14), size=(110, 110)), [image("#FFFFFF", sprite=icon("locked"))])],
                        oid="lock", active=False)])
# The button's face is white; the top strip shows the open or locked colour.
level_button["components"][0]["fields"]["color"] = "#FFFFFF"
write("menus/LevelButton.json", level_button)

episode_page = obj("EpisodePage", rt((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (1080, 1500)),
                   [{"type": "Episode", "fields": {"Title": "#title", "Banner": "#banner", "Content": "#grid",
                                                   "Item": "LevelButton", "roundInfo": "RoundInfo",
                                                   "gameData": "SaveGameData"}},
                    {"type": "LayoutElement", "fields": {"preferredWidth": 1080, "preferredHeight": 1500}}],
                   [obj("Banner", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -10), size=(960, 340)), [image("#FFFFFF")], oid="banner"),
                    obj("TitlePlate", rt((0.5, 1), pivot=(0.5, 0.5), pos=(0, -350), size=(560, 110)), [image(ORANGE)],
                        [label("Title", STRETCH, literal="Episode 1", size=64, color="#FFFFFF", bold=True, oid="title")]),
                    obj("Grid", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -440), size=(920, 1060)),
                        [{"type": "GridLayoutGroup", "fields": {"cellSize": [200, 200], "gridSpacing": [40, 20],
                                                                "constraint": 1, "constraintCount": 4,
                                                                "childAlignment": 1}}], oid="grid")])
write("menus/EpisodePage.json", episode_page)

write("menus/PageDot.json", obj("PageDot", rt(size=(36, 36)), [image("#FFFFFF")]))

level_select = menu_root("MenuLevelSelect", "MenuLevel", {
    "roundInfo": "RoundInfo", "saveGameData": "SaveGameData", "epsSroller": "#scroll",
    "EpisodeTemplate": "EpisodePage", "EpisodeParent": "#row",
    "episodeBanner": [{"texture": f"{b}/background", "rect": [0, 540, 540, 190], "pixelsPerUnit": 100} for b in BANNERS]}, [
    button("Home", None, BLUE, [call(".", "UIManagerHandlers", "OnHomeButtonPressed")], pos=(40, -40), size=(150, 120),
           anchor=(0, 1), literal="<", text_size=72),
    label("Title", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(700, 120)), key="UI_LEVEL_SELECT", size=80, bold=True),
    obj("Scroll", rt((0, 0), (1, 1), (0.5, 0.5), (0, -40), (0, -340)),
        [image("#FFFFFF00", raycast=True), {"type": "Mask", "fields": {"showMaskGraphic": False}},
         {"type": "ScrollRect", "fields": {"content": "#row", "horizontal": True, "vertical": False, "inertia": False}},
         {"type": "EpisodesScroller", "fields": {"roundInfo": "RoundInfo", "gameData": "SaveGameData",
                                                 "dotGroup": "#dots", "dotItemTemplate": "PageDot",
                                                 "activeDotColor": ORANGE, "inactiveDotColor": "#CFC8BA",
                                                 "scrollRect": "#scroll", "speed": 0.5}}],
        [obj("Row", rt((0, 0), (0, 1), (0, 0.5), (0, 0), (1080, 0)),
             [{"type": "HorizontalLayoutGroup", "fields": {"childAlignment": 3}},
              {"type": "ContentSizeFitter", "fields": {"horizontalFit": 2}}], oid="row")], oid="scroll"),
    obj("Dots", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 70), size=(600, 40)),
        [{"type": "HorizontalLayoutGroup", "fields": {"spacing": 28, "childAlignment": 4}}], oid="dots"),
])
level_select["components"][3]["fields"]["epsSroller"] = "#scroll"
level_select["children"][1]["transform"]["pivot"] = [0, 1]  # the home button sits in the corner
write("menus/MenuLevelSelect.json", level_select)

# ---------------------------------------------------------------- cinematic menu

write("menus/MenuCinematic.json", menu_root("MenuCinematic", "MenuCinematic", {
    "gameData": "SaveGameData", "SkipButton": "#skip", "SkipCinematicEvent": "SkipCinematic",
    "DelayTimeForShowingSkip": 3}, [
    obj("Skip", rt((1, 0), pivot=(1, 0), pos=(-40, 60), size=(300, 130)),
        [image("#2D2A32CC", raycast=True),
         {"type": "Button", "fields": {"onClick": [call(".", "MenuCinematic", "OnSkipButtonPressed")]}}],
        [label("Label", rt((0, 0), (1, 1), (0.5, 0.5), (-40, 0), (-80, 0)), key="UI_SKIP", size=54, color="#FFFFFF", bold=True),
         obj("Icon", rt((1, 0.5), pivot=(1, 0.5), pos=(-16, 0), size=(84, 84)), [image(sprite=icon("fast-forward-button"))])],
        oid="skip", active=False)], background=None))

# ---------------------------------------------------------------- replay

write("menus/PopupReplay.json", popup_root("PopupReplay", "PopupReplay", {
    "levelText": "#level", "renderImage": "#picture", "renderTexture": {"name": "OtherDrawingImage", "width": 512, "height": 512, "depth": 0},
    "ActiveCameraRenderTexture": "ActiveCameraRenderTexture", "AutoDrawingEvent": "AutoDrawingEvent",
    "StopAutoDrawingEvent": "StopAutoDrawingEvent", "EraseEvent": "EraseEvent", "roundInfo": "RoundInfo",
    "gameData": "SaveGameData", "ShareEvent": "ShareEvent"}, [
    obj("LevelPlate", rt((0.5, 1), pivot=(0.5, 0.5), pos=(0, -100), size=(300, 110)), [image(ORANGE)],
        [label("Level", STRETCH, literal="1", size=70, color="#FFFFFF", bold=True, oid="level")]),
    obj("Frame", rt(pos=(0, 60), size=(700, 700)), [image("#E4D9C3")],
        [obj("Picture", rt(size=(680, 680)), [{"type": "RawImage", "fields": {"color": "#FFFFFF"}}], oid="picture")]),
    button("Redraw", "UI_REDRAW", GREEN, [call(".", "PopupReplay", "OnReplay")], pos=(-190, -420), size=(380, 140)),
    button("Share", "UI_SHARE", BLUE, [call(".", "PopupReplay", "OnShareButtonPressed")], pos=(190, -420), size=(340, 140)),
    obj("Heart", rt(pos=(-370, -355), size=(72, 72)), [image(sprite=icon("red-heart"))]),
], panel_size=(940, 1100), title_key=None))

# ---------------------------------------------------------------- hearts popup

life_info = obj("LifeInfo", rt(pos=(0, 80), size=(820, 320)),
                [{"type": "LifeInfo", "fields": {
                    "HeartPref": "#heart0", "HeartsContainer": "#row",
                    "HeartSprites": [icon("red-heart"), icon("white-heart")], "Description": "#next",
                    "gameData": "SaveGameData"}}],
                [obj("Row", rt(pos=(0, 60), size=(800, 170)),
                     [{"type": "GridLayoutGroup", "fields": {"cellSize": [100, 90], "gridSpacing": [40, 20],
                                                             "constraint": 1, "constraintCount": 5, "childAlignment": 4}}],
                     [obj("Heart0", rt(size=(70, 70)), [image(sprite=icon("red-heart"))], oid="heart0")], oid="row"),
                 label("Next", rt(pos=(0, -110), size=(800, 80)), literal="", size=48, color=GREY, oid="next")])
write("menus/PopupHearts.json", popup_root("PopupHearts", "PopupHeart", {"InitFirebaseEvent": "InitFirebaseEvent"}, [
    life_info,
    button("Invite", "UI_INVITE", BLUE, [call(".", "PopupHeart", "OnInviteButtonPressed")], pos=(-190, -300), size=(380, 140)),
    button("OK", "UI_OK", GREEN, [call(".", "PopupHeart", "OnCloseButton")], pos=(190, -300), size=(300, 140)),
], panel_size=(900, 860), title_key="UI_HEARTS"))

# ---------------------------------------------------------------- unlock popup

write("menus/PopupUnlocked.json", popup_root("PopupUnlocked", "PopupUnlocked", {
    "shopData": "ShopData", "gameData": "SaveGameData", "Title": "#title", "HeartGroup": "#hearts",
    "plusHearts": "#plus", "ColorGroup": "#colour", "ColorItem": "#swatch"}, [
    obj("Hearts", rt(pos=(0, 40), size=(600, 360)), [], [
        obj("Heart", rt(pos=(-90, 0), size=(260, 260)), [image(sprite=icon("red-heart"))]),
        label("Plus", rt(pos=(170, 0), size=(260, 200)), literal="+4", size=120, color=RED, bold=True, oid="plus")],
        oid="hearts", active=False),
    obj("Colour", rt(pos=(0, 40), size=(600, 360)), [], [
        obj("Ring", rt(size=(330, 330)), [image("#E4D9C3")]),
        obj("Swatch", rt(size=(290, 290)), [image("#FFFFFF")], oid="swatch"),
        obj("Palette", rt((1, 0), pivot=(1, 0), pos=(40, -30), size=(150, 150)), [image(sprite=icon("artist-palette"))])],
        oid="colour", active=False),
    button("Collect", "UI_COLLECT", GREEN, [call(".", "PopupUnlocked", "OnCollect")], pos=(0, -300), size=(520, 150)),
], panel_size=(900, 860), title_key="", close=False, title_id="title"))

# ---------------------------------------------------------------- gift popup (frame)

write("menus/PopupGift.json", popup_root("PopupGift", "PopupGift", {
    "GiftTabButton": "#sendtab", "InboxTabButton": "#inboxtab", "GiftContent": "#send", "InboxContent": "#inbox",
    "lbTitle": "#title"}, [
    button("SendTab", "UI_SEND_HEARTS", ORANGE, [call(".", "PopupGift", "OnGiftTabPressed")], pos=(-215, 250), size=(400, 120),
           text_size=44, oid="sendtab"),
    button("InboxTab", "UI_GET_HEARTS", BLUE, [call(".", "PopupGift", "OnInboxTabPressed")], pos=(215, 250), size=(400, 120),
           text_size=44, oid="inboxtab"),
    obj("Send", rt(pos=(0, -120), size=(820, 560)), [image("#F3ECDD")],
        [obj("Gift", rt(size=(220, 220)), [image(sprite=icon("wrapped-gift"))])], oid="send"),
    obj("Inbox", rt(pos=(0, -120), size=(820, 560)), [image("#EAF1FB")],
        [obj("Mail", rt(size=(220, 220)), [image(sprite=icon("incoming-envelope"))])], oid="inbox", active=False),
], panel_size=(900, 1000), title_key="", title_id="title"))

# ---------------------------------------------------------------- the bubble and the holder

write("menus/SOHolder.json", obj("SOHolder", {"position": [0, 0, 0]}, [{"type": "SOHolder", "fields": {
    "roundInfo": "RoundInfo", "shopData": "ShopData", "MenuFocus": "MenuFocusEvent", "CinematicEvent": "CinematicEvent",
    "SwitchCamera": "SwitchCamera", "SkipCinematic": "SkipCinematic",
    "EndAnimationSequencesEvent": "EndAnimationSequencesEvent", "EndEntranceAnimationEvent": "EndEntranceAnimationEvent"}},
    # Rewards: a colour unlocked by a progress counter opens the unlock popup.
    {"type": "RewardListener", "fields": {"saveGameData": "SaveGameData", "shopData": "ShopData", "roundInfo": "RoundInfo"}},
    {"type": "IntEventListener", "fields": {"Event": "UnlockedItemEvent", "Response": [
        {"target": ".", "component": "RewardListener", "method": "OnUnlockedItem"}]}}]))

write("assets/StoryChannels.json", [
    {"name": n, "type": "BasicEvent"} for n in
    ["SkipCinematic", "EndAnimationSequencesEvent", "EndEntranceAnimationEvent", "StopAutoDrawingEvent", "InitFirebaseEvent"]] + [
    # CinematicEvent, SwitchCamera, EraseEvent, ActiveCameraRenderTexture are the level flow's.
    {"name": "AutoDrawingEvent", "type": "PointsInfoEvent"}])
print("wrote", os.path.normpath(ROOT))
