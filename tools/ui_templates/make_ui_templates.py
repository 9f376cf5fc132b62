#!/usr/bin/env python3
"""Writes the interface templates of content/ui/ (menus, popups, the header, the
shell scene and the show/hide animators). The JSON files are the source the game
reads; this script keeps their shared parts (backdrop, panel, buttons) alike.
Run from the repository root: python3 tools/ui_templates/make_ui_templates.py"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "ui")
UI = 5  # layer of interface objects

# Palette (canvas units are 1080 x 1920; 48 units are 24 px at 540 x 960).
PAPER = "#F6EEDC"
INK = "#2D2A32"
PANEL = "#FFFDF8"
ORANGE = "#F2784B"
BLUE = "#3A7BD5"
GREEN = "#3BB273"
GREY = "#8C8796"
DIM = "#14121A99"


def rt(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


STRETCH = {"type": "RectTransform", "stretch": True}


def obj(name, transform, components=(), children=(), oid=None, active=True):
    o = {"name": name, "layer": UI, "transform": transform, "components": list(components), "children": list(children)}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    return o


def image(color, raycast=False, sprite=None):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    return {"type": "Image", "fields": f}


def label(name, transform, key=None, literal="", size=56, color=INK, bold=False, oid=None, align=4, wrap=True):
    """A text; with a key it follows the language (text and font)."""
    comps = [{"type": "Text", "fields": {"text": literal or (key or ""), "fontSize": size, "color": color,
                                          "bold": bold, "raycastTarget": False, "alignment": align, "wrap": wrap}}]
    ref = "#" + oid if oid else None
    if key:
        comps.append({"type": "AutoLoadLocalization", "fields": {"String_ID": key}})
        comps.append({"type": "AutoLoadFont", "fields": {"shouldUpdateSize": False}})
    o = obj(name, transform, comps, oid=oid)
    return o


def fix_self_refs(o, counter=None):
    """AutoLoad components point at the text on their own object (by a generated id)."""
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


def button(name, key, color, on_click, pos=(0, 0), size=(640, 150), anchor=(0.5, 0.5), text_size=60,
           literal="", oid=None, text_color="#FFFFFF"):
    """A pressable button: a darker base under the face, the face tints when pressed."""
    return obj(name, rt(anchor, pivot=(0.5, 0.5), pos=pos, size=size),
               [image(color, raycast=True),
                {"type": "Button", "fields": {"onClick": on_click, "pressedColor": [0.8, 0.8, 0.8, 1]}}],
               [obj("Shade", rt((0, 0), (1, 0), (0.5, 1), (0, 0), (0, 14)), [image("#00000033")]),
                label("Label", STRETCH, key=key, literal=literal, size=text_size, color=text_color, bold=True)],
               oid=oid)


def call(target, component, method, arg=None):
    e = {"target": target, "component": component, "method": method}
    if arg is not None:
        e["arg"] = arg
    return e


def ui_call(method, arg=None):
    # The template's root carries UIManagerHandlers, which forwards to the manager.
    return call(".", "UIManagerHandlers", method, arg)


def menu_root(name, component, fields, children, background=PAPER):
    return obj(name, STRETCH,
               [{"type": "CanvasGroup"}, {"type": "UIManagerHandlers"},
                {"type": "Animator", "fields": {"controller": "MenuAnimator", "unscaledTime": True}},
                {"type": component, "fields": fields}],
               [obj("Background", STRETCH, [image(background, raycast=True)])] + children)


def popup_root(name, component, fields, panel_children, panel_size=(900, 900), title_key=None, close=True):
    kids = []
    if title_key:
        kids.append(obj("TitleBar", rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 170)), [image(ORANGE)],
                        # Clear of the close button on both sides, so long titles stay centred.
                        [label("Title", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [-260, 0]}, key=title_key, size=60, color="#FFFFFF",
                               bold=True, wrap=False)]))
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


def body_text(name, key, pos, size=(780, 240), text_size=54, oid=None, literal=""):
    return label(name, rt(pos=pos, size=size), key=key, literal=literal, size=text_size, oid=oid)


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---------------------------------------------------------------- animators

def curve(path, typ, prop, keys):
    return {"path": path, "type": typ, "property": prop, "keys": keys, "interpolation": "smooth"}


def controller(show_curves, hide_curves, shown_curves, hidden_curves, length):
    return {
        "parameters": [{"name": "Show", "type": "trigger"}, {"name": "Hide", "type": "trigger"}],
        "defaultState": "Hidden",
        "states": [{"name": "Hidden", "clip": "hidden"}, {"name": "Showing", "clip": "show"},
                   {"name": "Shown", "clip": "shown"}, {"name": "Hiding", "clip": "hide"}],
        "transitions": [{"from": "*", "to": "Showing", "trigger": "Show"},
                        {"from": "Showing", "to": "Shown", "exitTime": 1.0},
                        {"from": "*", "to": "Hiding", "trigger": "Hide"},
                        {"from": "Hiding", "to": "Hidden", "exitTime": 1.0}],
        "clips": {
            "hidden": {"length": 0.1, "loop": True, "curves": hidden_curves},
            "shown": {"length": 0.1, "loop": True, "curves": shown_curves},
            "show": {"length": length, "curves": show_curves,
                     "events": [{"time": 0, "function": "OnStartPlayingAnimShow"},
                                {"time": length, "function": "OnEndPlayingAnimShow"}]},
            "hide": {"length": length, "curves": hide_curves,
                     "events": [{"time": 0, "function": "OnStartPlayingAnimHide"},
                                {"time": length, "function": "OnEndPlayingAnimHide"}]},
        },
    }


L = 0.25
menu_anim = controller(
    [curve("", "CanvasGroup", "alpha", [[0, 0], [L, 1]]),
     curve("", "RectTransform", "anchoredPosition.y", [[0, -80], [L, 0]])],
    [curve("", "CanvasGroup", "alpha", [[0, 1], [L, 0]]),
     curve("", "RectTransform", "anchoredPosition.y", [[0, 0], [L, 80]])],
    [curve("", "CanvasGroup", "alpha", [[0, 1], [0.1, 1]]),
     curve("", "RectTransform", "anchoredPosition.y", [[0, 0], [0.1, 0]])],
    [curve("", "CanvasGroup", "alpha", [[0, 0], [0.1, 0]])], L)
popup_anim = controller(
    [curve("", "CanvasGroup", "alpha", [[0, 0], [L * 0.6, 1]]),
     curve("Panel", "Transform", "localScale.x", [[0, 0.8], [L * 0.7, 1.04], [L, 1]]),
     curve("Panel", "Transform", "localScale.y", [[0, 0.8], [L * 0.7, 1.04], [L, 1]])],
    [curve("", "CanvasGroup", "alpha", [[0, 1], [L, 0]]),
     curve("Panel", "Transform", "localScale.x", [[0, 1], [L, 0.85]]),
     curve("Panel", "Transform", "localScale.y", [[0, 1], [L, 0.85]])],
    [curve("", "CanvasGroup", "alpha", [[0, 1], [0.1, 1]]),
     curve("Panel", "Transform", "localScale.x", [[0, 1], [0.1, 1]]),
     curve("Panel", "Transform", "localScale.y", [[0, 1], [0.1, 1]])],
    [curve("", "CanvasGroup", "alpha", [[0, 0], [0.1, 0]])], L)
write("assets/UIAnimators.json", [
    {"name": "MenuAnimator", "type": "AnimatorController", "fields": {"definition": menu_anim}},
    {"name": "PopupAnimator", "type": "AnimatorController", "fields": {"definition": popup_anim}},
])

write("assets/UIChannels.json", [{"name": n, "type": "MenuTypeEvent"} for n in
                                  ("PushMenuEvent", "PopMenuEvent", "MenuFocusEvent", "MenuDefocusEvent")] +
      [{"name": "ResultRaise", "type": "BoolEvent"}] +
      [{"name": n, "type": "BasicEvent"} for n in ("ShareEvent", "StorageExceptionEvent", "FBLoginEvent")])
write("assets/UIRecords.json", [
    {"name": "SaveGameData", "type": "SaveGameData", "fields": {"roundInfo": "RoundInfo", "shopData": "ShopData"}},
    {"name": "RoundInfo", "type": "RoundInfo", "fields": {"gameData": "SaveGameData"}},
])

# ---------------------------------------------------------------- header

def header(in_game=False):
    left = [obj("Hearts", rt((0, 0.5), pivot=(0, 0.5), pos=(30, 0), size=(300, 120)),
                [image("#FFFFFF", raycast=True), {"type": "Button", "fields": {"onClick": [ui_call("OnHeartButtonPressed")]}}],
                [obj("Heart", rt((0, 0.5), pivot=(0, 0.5), pos=(14, 0), size=(92, 92)), [image("#E8484E")]),
                 label("Count", rt((0, 0.5), pivot=(0, 0.5), pos=(120, 0), size=(110, 110)), literal="5", size=60,
                       bold=True, oid="heartCount"),
                 button("Plus", None, GREEN, [ui_call("PushPopUp", 103)], pos=(-10, 0), size=(80, 80),
                        anchor=(1, 0.5), literal="+", text_size=60)])]
    if in_game:
        right = [button("Pause", None, BLUE, [ui_call("PushPopUp", 101)], pos=(-30, 0), size=(120, 120),
                        anchor=(1, 0.5), literal="II", text_size=56)]
    else:
        right = [button("Settings", None, GREY, [ui_call("OnSettingButtonPressed")], pos=(-30, 0), size=(120, 120),
                        anchor=(1, 0.5), literal="=", text_size=64)]
    for r in right:
        r["transform"]["pivot"] = [1, 0.5]
    return obj("Header", rt((0, 1), (1, 1), (0.5, 1), (0, -30), (0, 150)), [], left + right)


hdr = header(in_game=True)
hdr["components"].append({"type": "UIManagerHandlers"})
write("menus/Header.json", fix_self_refs(hdr))

# ---------------------------------------------------------------- menus

main_children = [
    header(),
    obj("Sun", rt((0.5, 1), pivot=(0.5, 0.5), pos=(0, -520), size=(1080, 300)), [image("#FFE3A3")]),
    label("Title", rt((0.5, 1), pivot=(0.5, 0.5), pos=(0, -520), size=(1000, 220)), literal="Marrowick", size=150,
          color=INK, bold=True),
    label("Tagline", rt((0.5, 1), pivot=(0.5, 0.5), pos=(0, -760), size=(960, 160)), key="UI_TUTORIAL_01",
          size=48, color="#5B5566"),
    button("Play", "UI_PLAY", ORANGE, [call(".", "MainMenu", "OnPlayButtonPressed")], pos=(0, -80), size=(660, 190),
           text_size=84),
    button("Levels", "UI_LEVEL_SELECT", BLUE, [ui_call("OnMenuLevelButtonPressed")], pos=(0, -300), size=(560, 150)),
    button("Colors", "UI_COLORS", GREEN, [ui_call("OnShopButtonPressed")], pos=(-145, -480), size=(270, 130),
           text_size=52),
    button("Connect", "UI_CONNECT_TITLE", "#4267B2", [ui_call("OnGiftButtonPressed")], pos=(145, -480),
           size=(270, 130), text_size=52),
    button("Rate", "UI_RATE_TITLE", "#B276D9", [ui_call("OnRate")], pos=(0, -650), size=(560, 130), text_size=50),
]
write("menus/MenuMain.json", fix_self_refs(menu_root("MenuMain", "MainMenu", {"saveGameData": "SaveGameData"}, main_children)))


def placeholder_menu(name, menu_type, key):
    kids = [label("Title", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -220), size=(1000, 160)), key=key, size=90, bold=True),
            button("Home", "UI_HOME", BLUE, [ui_call("OnHomeButtonPressed")], pos=(0, -300), size=(520, 150))]
    return fix_self_refs(menu_root(name, "GenericMenu", {"menuType": menu_type}, kids))


for name, t, key in (("MenuLevelSelect", 2, "UI_LEVEL_SELECT"), ("MenuInGame", 3, "UI_DRAW"),
                     ("MenuResult", 4, "UI_NEXT"), ("MenuDraw", 5, "UI_DRAW"), ("MenuCinematic", 6, "UI_SKIP"),
                     ("MenuLoading", 7, "UI_LOADING"), ("LogoScreen", 0, "UI_LOADING")):
    write("menus/%s.json" % name, placeholder_menu(name, t, key))

# ---------------------------------------------------------------- popups

def ok_button(component, method, key="UI_OK", pos=(0, -300), color=GREEN, size=(480, 140)):
    return button("OK", key, color, [call(".", component, method)], pos=pos, size=size)


popups = {}
popups["PopupSettings"] = popup_root("PopupSettings", "PopupSettings",
    {"debugInfo": "#debug", "CurrentLanguage": "#flag", "DisconnectButton": "#logout",
     "musicLockedLine": "#musicOff", "sfxLockedLine": "#sfxOff"},
    [button("Music", "UI_MUSIC", BLUE, [call(".", "PopupSettings", "OnMusicButtonPressed")], pos=(-200, 230),
            size=(340, 150), text_size=54),
     obj("MusicOff", rt(pos=(-200, 230), size=(360, 14)), [image("#D9534F")], oid="musicOff", active=False),
     button("Sound", "UI_SOUND", BLUE, [call(".", "PopupSettings", "OnSFXsButtonPressed")], pos=(200, 230),
            size=(340, 150), text_size=54),
     obj("SfxOff", rt(pos=(200, 230), size=(360, 14)), [image("#D9534F")], oid="sfxOff", active=False),
     button("Language", "UI_LANGUAGE", ORANGE, [call(".", "PopupSettings", "OnLanguageButtonPressed")],
            pos=(60, 40), size=(560, 150), text_size=54),
     obj("Flag", rt(pos=(-330, 40), size=(96, 64)), [image("#FFFFFF")], oid="flag"),
     button("Community", "UI_COMMUNITY", "#5865F2", [call(".", "PopupSettings", "OnDiscordButtonPressed")],
            pos=(0, -150), size=(700, 140), text_size=54),
     button("Logout", "UI_LOGOUT", GREY, [call(".", "PopupSettings", "OnFacebookLogout")], pos=(0, -310),
            size=(520, 120), text_size=50, oid="logout"),
     label("Debug", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(700, 60)), literal="", size=48, color=GREY,
           oid="debug")],
    panel_size=(900, 960), title_key="UI_SETTINGS")
popups["PopupLanguages"] = popup_root("PopupLanguages", "PopupLanguages",
    {"languageData": "LanguageData", "LanguagePref": "LanguageButton", "Content": "#langGrid"},
    [obj("Grid", rt(pos=(0, -70), size=(860, 1000)),
         [{"type": "GridLayoutGroup", "fields": {"cellSize": [410, 170], "gridSpacing": [24, 24], "constraint": 1,
                                                  "constraintCount": 2, "childAlignment": 1}}], oid="langGrid")],
    panel_size=(940, 1300), title_key="UI_LANGUAGE")
popups["PopupNotification"] = popup_root("PopupNotification", "PopupNotification",
    {"Title": "#ntitle", "Description": "#ndesc"},
    [label("Title", rt((0, 1), (1, 1), (0.5, 1), (0, -60), (-80, 120)), literal="", size=64, bold=True, oid="ntitle"),
     body_text("Description", None, (0, 20), size=(800, 300), oid="ndesc"),
     button("OK", "UI_OK", GREEN, [call(".", "PopupNotification", "OnCloseButton")], pos=(0, -260), size=(480, 140))],
    panel_size=(900, 760), close=False)
popups["PopupConfirmation"] = popup_root("PopupConfirmation", "PopupConfirmation",
    {"Title": "#ctitle", "Description": "#cdesc"},
    [label("Title", rt((0, 1), (1, 1), (0.5, 1), (0, -60), (-80, 120)), literal="", size=64, bold=True, oid="ctitle"),
     body_text("Description", None, (0, 20), size=(800, 300), oid="cdesc"),
     button("Cancel", "UI_CANCEL", GREY, [call(".", "PopupConfirmation", "OnCancelButtonPressed")], pos=(-210, -260),
            size=(380, 140)),
     button("OK", "UI_OK", GREEN, [call(".", "PopupConfirmation", "OnConfirmButtonPressed")], pos=(210, -260),
            size=(380, 140))],
    panel_size=(900, 760), close=False)
popups["PopupExit"] = popup_root("PopupExit", "PopupExit", {},
    [body_text("Description", "UI_EXIT_DESCRIPTION", (0, 60)),
     button("No", "UI_NO", GREY, [call(".", "PopupExit", "OnCloseButton")], pos=(-210, -200), size=(380, 140)),
     button("Yes", "UI_YES", ORANGE, [call(".", "PopupExit", "OnConfirmExit")], pos=(210, -200), size=(380, 140))],
    panel_size=(900, 700), title_key="UI_EXIT_TITLE")
stars = [button("Star%d" % (i + 1), None, "#FFC93C", [call(".", "PopupRate", "OnRateStart", i)],
                pos=(-320 + 160 * i, -120), size=(140, 140), literal=str(i + 1), text_size=60, text_color=INK)
         for i in range(5)]
popups["PopupRate"] = popup_root("PopupRate", "PopupRate", {"objRate": "#rate", "objThankyou": "#thanks"},
    [obj("Rate", STRETCH, [], [body_text("Description", "UI_RATE_DESCRIPTION", (0, 50), size=(800, 120))] + stars,
         oid="rate"),
     obj("Thanks", STRETCH, [], [body_text("Thanks", "UI_THANK_YOU", (0, 60), size=(800, 160), text_size=72),
                                 button("OK", "UI_OK", GREEN, [call(".", "PopupRate", "OnCloseButton")],
                                        pos=(0, -200), size=(480, 140))], oid="thanks", active=False)],
    panel_size=(900, 620), title_key="UI_RATE_TITLE")
popups["PopupName"] = popup_root("PopupName", "PopupName", {},
    [obj("Field", rt(pos=(0, 40), size=(760, 140)), [image("#EFE7D6")],
         [label("Hint", STRETCH, key="UI_NAME_HINT", size=54, color=GREY)]),
     ok_button("PopupName", "OnOKButtonPressed", pos=(0, -200))],
    panel_size=(900, 700), title_key="UI_NAME_TITLE")
popups["PopupPause"] = popup_root("PopupPause", "PopupPause", {},
    [button("Resume", "UI_RESUME", GREEN, [call(".", "PopupPause", "OnCloseButton")], pos=(0, 120), size=(560, 150)),
     button("Levels", "UI_LEVEL_SELECT", BLUE, [call(".", "PopupPause", "OnMenuSelectButtonPressed")],
            pos=(0, -80), size=(560, 150))],
    panel_size=(860, 680), title_key="UI_PAUSE", close=False)
popups["PopupUpdate"] = popup_root("PopupUpdate", "PopupUpdate", {},
    [body_text("Description", "UI_UPDATE_DESCRIPTION", (0, 60)),
     ok_button("PopupUpdate", "OnClickUpdate", key="UI_UPDATE", pos=(0, -200), color=ORANGE)],
    panel_size=(900, 700), title_key="UI_UPDATE_TITLE")
popups["PopupConnect"] = popup_root("PopupConnect", "PopupConnect", {"plusNumber": "#plus", "FBLoginEvent": "FBLoginEvent"},
    [body_text("Description", "UI_CONNECT_DESCRIPTION", (0, 120), size=(800, 260)),
     obj("Reward", rt(pos=(0, -60), size=(300, 110)), [image("#FFE3E3")],
         [label("Plus", STRETCH, literal="+5", size=64, bold=True, color="#E8484E", oid="plus")]),
     button("Login", "UI_LOGIN_FACEBOOK", "#4267B2", [call(".", "PopupConnect", "OnFacebookLoginPressed")],
            pos=(0, -240), size=(700, 140), text_size=52)],
    panel_size=(900, 860), title_key="UI_CONNECT_TITLE")
popups["PopupShare"] = popup_root("PopupShare", "PopupShare",
    {"ItemName": "#shareItem", "picture": "#sharePicture", "EndGamePhrase": "#sharePhrase", "roundInfo": "RoundInfo",
     "ShareEvent": "ShareEvent", "StorageExceptionEvent": "StorageExceptionEvent", "badge": "#badge",
     "cardBackground": "#card", "cardColor": "#FFF4D6"},
    [obj("Card", rt(pos=(0, 0), size=(900, 900)), [image("#FFF4D6")],
         [obj("Picture", rt(pos=(0, 60), size=(560, 560)), [{"type": "RawImage", "fields": {"raycastTarget": False}}],
              oid="sharePicture"),
          label("Item", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(800, 90)), literal="", size=64, bold=True,
                oid="shareItem"),
          label("Phrase", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(820, 160)), literal="", size=50,
                oid="sharePhrase"),
          obj("Badge", rt((1, 1), pivot=(1, 1), pos=(-20, -20), size=(200, 70)), [image(ORANGE)],
              [label("Name", STRETCH, literal="Marrowick", size=48, color="#FFFFFF", bold=True)], oid="badge")],
         oid="card")],
    panel_size=(900, 900), close=False)

# Colour grid: cells and slots are small templates of their own.
cell = obj("ColorCell", rt(size=(150, 150)),
           [image("#DDDDDD", raycast=True),
            {"type": "Button", "fields": {"onClick": [call(".", "ColorItemCell", "OnPressed")]}},
            {"type": "ColorItemCell", "fields": {"colorImage": "#swatch", "lockIcon": "#lock", "chosenMark": "#chosen",
                                                  "selectedMark": "#selected", "newMark": "#new"}}],
           [obj("Selected", rt(size=(170, 170)), [image(INK)], oid="selected", active=False),
            obj("Swatch", rt(size=(140, 140)), [image("#FFFFFF")], oid="swatch"),
            obj("Chosen", rt((1, 0), pivot=(1, 0), pos=(-6, 6), size=(46, 46)), [image(GREEN)], oid="chosen",
                active=False),
            obj("Lock", rt(size=(140, 140)), [image("#FFFFFFB0")],
                [label("L", STRETCH, literal="?", size=64, color=GREY, bold=True)], oid="lock", active=False),
            obj("New", rt((0, 1), pivot=(0, 1), pos=(4, -4), size=(60, 40)), [image("#E8484E")], oid="new",
                active=False)])
cell["children"][1]["components"][0]["fields"]["raycastTarget"] = False
write("menus/ColorCell.json", fix_self_refs(cell))
slots = [obj("Slot%d" % i, rt(size=(150, 150)),
             [{"type": "PaletteSlot", "fields": {"colorImage": "#slotColor%d" % i, "lockIcon": "#slotLock%d" % i}}],
             [obj("Color", rt(size=(150, 150)), [image("#DDDDDD")], oid="slotColor%d" % i),
              obj("Lock", rt(size=(60, 60)), [image("#8C879680")], oid="slotLock%d" % i, active=False)])
         for i in range(4)]
popups["PopupItems"] = popup_root("PopupItems", "PopupItems", {"colorItemsGroup": "#grid"},
    [obj("Group", STRETCH,
         [{"type": "ColorItemsGroup", "fields": {
             "shopData": "ShopData", "gameData": "SaveGameData", "shopItemTemplate": "ColorCell",
             "Content": "#cells", "PaletteGroup": "#palette", "LockedGroup": "#locked", "UnlockedGroup": "#unlocked",
             "progressDescription": "#goalText", "progressBar": "#goalFill", "progressText": "#goalCount",
             "objInvite": "#invite", "objSend": "#send", "rectTransform": "#goalFrame"}}],
         [obj("Cells", rt(pos=(0, 170), size=(860, 700)),
              [{"type": "GridLayoutGroup", "fields": {"cellSize": [150, 150], "gridSpacing": [22, 22],
                                                       "constraint": 1, "constraintCount": 5, "childAlignment": 1}}],
              oid="cells"),
          label("PickerTitle", rt(pos=(0, -250), size=(800, 80)), key="UI_PICKER", size=52, bold=True),
          obj("Palette", rt(pos=(0, -370), size=(720, 150)),
              [{"type": "HorizontalLayoutGroup", "fields": {"spacing": 40, "childAlignment": 4}}], slots, oid="palette"),
          obj("Unlocked", rt(pos=(0, -520), size=(800, 90)), [],
              [label("Hint", STRETCH, key="UI_COLORS", size=48, color=GREY)], oid="unlocked"),
          obj("Locked", rt(pos=(0, -540), size=(860, 200)), [],
              [label("Goal", rt(pos=(0, 50), size=(840, 80)), literal="", size=48, oid="goalText"),
               obj("Frame", rt(pos=(0, -40), size=(715, 55)), [image("#E4D9C3")],
                   [obj("Fill", STRETCH, [{"type": "Image", "fields": {"color": GREEN, "type": 1, "fillAmount": 0,
                                                                        "raycastTarget": False}}], oid="goalFill"),
                    label("Count", STRETCH, literal="", size=48, oid="goalCount")], oid="goalFrame"),
               button("Invite", "UI_INVITE", BLUE, [], pos=(330, -40), size=(220, 90), text_size=48, oid="invite"),
               button("Send", "UI_SEND", BLUE, [], pos=(330, -40), size=(220, 90), text_size=48, oid="send")],
              oid="locked", active=False)], oid="grid")],
    panel_size=(960, 1420), title_key="UI_COLORS")


def placeholder_popup(name, menu_type, title_key, body_key):
    return popup_root(name, "GenericPopup", {"menuType": menu_type},
                      [body_text("Description", body_key, (0, 40), size=(800, 240)),
                       button("OK", "UI_OK", GREEN, [call(".", "GenericPopup", "OnCloseButton")], pos=(0, -200),
                              size=(480, 140))],
                      panel_size=(900, 700), title_key=title_key)


popups["PopupHearts"] = placeholder_popup("PopupHearts", 105, "UI_HEARTS", "UI_NO_HEARTS")
popups["PopupConflict"] = placeholder_popup("PopupConflict", 106, "UI_CONFLICT_TITLE", "UI_CONFLICT_DESCRIPTION")
popups["PopupGift"] = placeholder_popup("PopupGift", 107, "UI_SEND_HEARTS", "UI_NO_GIFTS")
popups["PopupUnlocked"] = placeholder_popup("PopupUnlocked", 110, "UI_NEW", "NEW_COLOR_UNLOCKED")
popups["PopupReplay"] = placeholder_popup("PopupReplay", 113, "UI_REPLAY", "UI_OTHER_DRAWING")

for name, p in popups.items():
    write("menus/%s.json" % name, fix_self_refs(p))

lang = obj("LanguageButton", rt(size=(410, 170)),
           [image("#F1E9D8", raycast=True), {"type": "Button", "fields": {}}],
           [obj("Selected", STRETCH, [image(ORANGE)], active=False),
            obj("Face", rt((0, 0), (1, 1), pos=(0, 0), size=(-16, -16)), [image("#FFFDF8")]),
            obj("Flag", rt((0, 0.5), pivot=(0, 0.5), pos=(24, 0), size=(96, 64)), [image("#FFFFFF")]),
            label("Label", rt((0, 0.5), (1, 0.5), (0, 0.5), (136, 0), (-150, 120)), literal="", size=48, align=3)])
write("menus/LanguageButton.json", fix_self_refs(lang))

# ---------------------------------------------------------------- the shell scene

TABLE = [(0, "LogoScreen"), (1, "MenuMain"), (2, "MenuLevelSelect"), (3, "MenuInGame"), (4, "MenuResult"),
         (5, "MenuDraw"), (6, "MenuCinematic"), (7, "MenuLoading"), (100, "PopupName"), (101, "PopupPause"),
         (102, "PopupSettings"), (103, "PopupItems"), (104, "PopupShare"), (105, "PopupHearts"),
         (106, "PopupConflict"), (107, "PopupGift"), (108, "PopupConnect"), (109, "PopupItems"),
         (110, "PopupUnlocked"), (111, "PopupLanguages"), (113, "PopupReplay"), (114, "PopupUpdate"),
         (115, "PopupNotification"), (116, "PopupRate"), (117, "PopupConfirmation"), (118, "PopupExit")]
scene = {"name": "Shell", "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "fields": {"orthographicSize": 12, "depth": 0, "cullingMask": [0],
                                                   "clearFlags": "SolidColor", "backgroundColor": PAPER}}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "UI", "layer": UI, "transform": {"type": "RectTransform"},
     "components": [{"type": "Canvas", "fields": {"sortingOrder": 10}},
                    {"type": "UIManager", "fields": {
                        "PositionsTransforms": ["UI/Background", "UI/Foreground", "UI/Overlay"],
                        "menus": [{"type": t, "resourcePath": p} for t, p in TABLE],
                        "PushMenuEvent": "PushMenuEvent", "PopMenuEvent": "PopMenuEvent",
                        "MenuFocusEvent": "MenuFocusEvent", "MenuDefocusEvent": "MenuDefocusEvent",
                        "ResultRaise": "ResultRaise"}},
                    {"type": "BasicEventListener", "fields": {"Event": "StorageExceptionEvent", "Response": [
                        call("UI", "UIManager", "OnStorageException")]}}],
     "children": [obj("Background", STRETCH, active=False), obj("Foreground", STRETCH), obj("Overlay", STRETCH)]},
    {"name": "Fade", "layer": UI, "transform": {"type": "RectTransform"},
     "components": [{"type": "Canvas", "fields": {"sortingOrder": 50}},
                    {"type": "Transition", "fields": {"Screen": "Fade/Screen", "fadeTime": 0.5}}],
     "children": [obj("Screen", STRETCH, [image("#1E1B24")])]},
    {"name": "Share", "components": [
        {"type": "ShareMgr"},
        {"type": "BasicEventListener", "fields": {"Event": "ShareEvent",
                                                  "Response": [call("Share", "ShareMgr", "OnShareEvent")]}}]},
    {"name": "Startup", "components": [{"type": "ShellStartup", "fields": {"saveGameData": "SaveGameData",
                                                                            "roundInfo": "RoundInfo"}}]},
]}
write("scenes/Shell.json", scene)
print("wrote", ROOT)
