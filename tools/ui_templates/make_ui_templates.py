#!/usr/bin/env python3
"""Writes the interface templates of content/ui/ (menus, popups, the header, the
shell scene and the show/hide animators). The JSON files are the source the game
reads; this script keeps their shared parts (backdrop, panel, buttons) alike.
Run from the repository root: python3 tools/ui_templates/make_ui_templates.py"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "ui")
UI = 5  # layer of interface objects

# Canvas units are 1080 x 1920; 48 units are 24 px at 540 x 960 (the smallest text).
# The look comes from the interface kit (content/art/ui, sprites "UI/<name>").
PAPER = "#F6EEDC"
INK = "#3A2745"
WHITE = "#FFFFFF"
MUTED = "#8D7F99"

# Kit buttons: native size and how far the body sits above the picture's centre.
SHAPES = {"btn_wide": ((600, 190), 14), "btn": ((400, 170), 12), "btn_small": ((280, 130), 10),
          "btn_round": ((180, 180), 8)}
PANELS = {"small": (880, 720), "medium": (880, 1040), "large": (940, 1360),
          "card": (1080, 1080)}  # the share card: exactly the captured square
_ids = [0]


def new_id(prefix):
    _ids[0] += 1
    return "%s%d" % (prefix, _ids[0])


import os as _os
import sys as _sys
_sys.path.insert(0, _os.path.join(_os.path.dirname(_os.path.abspath(__file__)), "."))
from template_nodes import STRETCH, obj, rt  # noqa: E402


def image(color=WHITE, raycast=False, sprite=None):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = "UI/" + sprite
    return {"type": "Image", "fields": f}


def sprite_obj(name, sprite, pos=(0, 0), size=(128, 128), oid=None, active=True, anchor=(0.5, 0.5), color=WHITE):
    return obj(name, rt(anchor, pos=pos, size=size), [image(color, sprite=sprite)], oid=oid, active=active)


def label(name, transform, key=None, literal="", size=56, color=INK, bold=False, oid=None, align=4, wrap=True,
          outline=False, display=False, follow_font=None, fit=True):
    """A text. With a key it follows the language (text and font); texts set at run time follow
    the language's font too. Outlined texts (white on buttons and ribbons) take the language's
    outline material; titles take the display font in front of the language's."""
    fields = {"text": literal or (key or ""), "fontSize": size, "color": color, "bold": bold,
              "raycastTarget": False, "alignment": align, "wrap": wrap}
    if outline:
        fields["textMaterial"] = {"outline": 4, "outlineColor": INK}
    comps = [{"type": "Text", "fields": fields}]
    if key:
        comps.append({"type": "AutoLoadLocalization", "fields": {"String_ID": key}})
    if key or (follow_font if follow_font is not None else bool(oid)):
        comps.append({"type": "AutoLoadFont", "fields": {"shouldUpdateSize": False, "IsOutlineText": outline}})
    if display:
        comps.append({"type": "DisplayFont"})
    if fit:
        # Long translations shrink (never below 48 units) instead of running out of their box.
        comps.append({"type": "TextFit"})
    return obj(name, transform, comps, oid=oid)


def plain_text(o):
    # Typed text is shown as it stands (no rich-text tags).
    o["components"][0]["fields"]["richText"] = False
    return o


def fix_self_refs(o):
    """AutoLoad components point at the text on their own object (by a generated id)."""
    if any(c["type"] in ("AutoLoadLocalization", "AutoLoadFont", "DisplayFont") for c in o["components"]):
        if "id" not in o:
            o["id"] = new_id("text")
        for c in o["components"]:
            if c["type"] in ("AutoLoadLocalization", "AutoLoadFont"):
                c["fields"]["UpdateText"] = "#" + o["id"]
            if c["type"] == "DisplayFont":
                c["fields"] = {"text": "#" + o["id"]}
    for ch in o["children"]:
        fix_self_refs(ch)
    return o


def button(name, shape, colour, on_click, pos=(0, 0), key=None, literal="", icon=None, emoji=None, text_size=64,
           scale=1.0, anchor=(0.5, 0.5), pivot=(0.5, 0.5), oid=None, caption=None, label_color=WHITE,
           content_extra=()):
    """A kit button: its picture sinks into its lip while held (ButtonPressedSprite), it squashes
    and bounces (AnimationButton), with an icon and/or a label on its body."""
    (w, h), lift = SHAPES[shape]
    w, h, lift = int(w * scale), int(h * scale), lift * scale
    kids = []
    has_text = key or literal
    glyph = ("icon_" + icon) if icon else (("emoji_" + emoji) if emoji else None)
    if glyph and has_text:
        g = int(h * 0.56)
        kids.append(sprite_obj("Icon", glyph, pos=(-w / 2 + 30 + g / 2, 0), size=(g, g)))
        tw = w - (60 + g) - 30
        kids.append(label("Label", rt(pos=(w / 2 - 30 - tw / 2, 0), size=(tw, h * 0.72)), key=key, literal=literal,
                          size=text_size, color=label_color, bold=True, outline=label_color == WHITE,
                          follow_font=False))
    elif glyph:
        g = int(min(w, h) * 0.66)
        kids.append(sprite_obj("Icon", glyph, size=(g, g)))
    elif has_text:
        kids.append(label("Label", rt(size=(w - 40, h * 0.72)), key=key, literal=literal, size=text_size,
                          color=label_color, bold=True, outline=label_color == WHITE, follow_font=False))
    kids += list(content_extra)
    cid = new_id("face")
    children = [obj("Content", rt(pos=(0, lift), size=(w, h)), [], kids, oid=cid)]
    if caption:
        children.append(label("Caption", rt((0.5, 0), pivot=(0.5, 1), pos=(0, -4), size=(w + 120, 70)), key=caption,
                              size=50, color=WHITE, bold=True, outline=True, wrap=False))
    return obj(name, rt(anchor, pivot=pivot, pos=pos, size=(w, h)),
               [image(raycast=True, sprite="%s_%s" % (shape, colour)),
                {"type": "Button", "fields": {"onClick": on_click, "pressedColor": [0.92, 0.92, 0.92, 1]}},
                {"type": "Animator", "fields": {"controller": "UIButton", "unscaledTime": True}},
                {"type": "AnimationButton"},
                {"type": "ButtonPressedSprite", "fields": {"pressedSprite": "UI/%s_%s_pressed" % (shape, colour),
                                                           "content": "#" + cid, "pressedOffset": lift}}],
               children, oid=oid)


def call(target, component, method, arg=None):
    e = {"target": target, "component": component, "method": method}
    if arg is not None:
        e["arg"] = arg
    return e


def ui_call(method, arg=None):
    # The template's root carries UIManagerHandlers, which forwards to the manager.
    return call(".", "UIManagerHandlers", method, arg)


def menu_root(name, component, fields, children, background="bg_menu", extra=()):
    return obj(name, STRETCH,
               [{"type": "CanvasGroup"}, {"type": "UIManagerHandlers"},
                {"type": "Animator", "fields": {"controller": "MenuAnimator", "unscaledTime": True}},
                {"type": component, "fields": fields}] + list(extra),
               [obj("Background", STRETCH, [image(raycast=True, sprite=background)])] + children)


def popup_root(name, component, fields, panel_children, panel="small", title_key=None, ribbon="orange", close=True,
               extra=(), title_oid=None):
    """A popup: the kit's dimmed backdrop, a panel that pops in (UIPopup), a title ribbon on the
    panel's top edge and a round close button on its corner."""
    pw, ph = PANELS[panel]
    kids = []
    if title_key or title_oid:
        # With a close button on the corner the narrow band leaves it room.
        band, size, room = (("ribbon_narrow_", (700, 190), 480) if close else ("ribbon_", (820, 200), 600))
        kids.append(obj("Ribbon", rt(pos=(0 if not close else -30, ph / 2 - 10), size=size),
                        [image(sprite=band + ribbon)],
                        [label("Title", rt(pos=(0, 25), size=(room, 120)), key=title_key, size=76, color=WHITE,
                               outline=True, display=True, wrap=False, oid=title_oid)]))
    if close:
        kids.append(button("Close", "btn_round", "red", [call(".", component, "OnCloseButton")],
                           pos=(pw / 2 - 40, ph / 2 - 50), icon="close", scale=0.8))
    return obj(name, STRETCH,
               [{"type": "CanvasGroup"}, {"type": "UIManagerHandlers"},
                {"type": "Animator", "fields": {"controller": "UIPopup", "unscaledTime": True}},
                {"type": component, "fields": fields}] + list(extra),
               [obj("Dim", STRETCH, [image(raycast=True, sprite="backdrop")]),
                obj("Panel", rt(pos=(0, 0 if panel == "card" else -20), size=(pw, ph)),
                    [image("#FFF4D6", raycast=True) if panel == "card" else image(raycast=True, sprite="panel_" + panel)],
                    panel_children + kids)])


def body_text(name, key, pos, size=(760, 240), text_size=54, oid=None, literal=""):
    return label(name, rt(pos=pos, size=size), key=key, literal=literal, size=text_size, oid=oid, bold=True)


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def cross_promo(prefix, pos, size=(580, 176)):
    """The promotion of one of the maker's other games: its banner played as a flipbook and its
    name; hidden until the cross-promotion service fills it (CrossPromoButton)."""
    w, h = size
    pic = h - 32
    oid = prefix + "Promo"
    return obj("CrossPromo", rt(pos=pos, size=size),
               [image(raycast=True, sprite="pill_light"),
                {"type": "Button", "fields": {"onClick": [call("#" + oid, "CrossPromoButton", "OnButtonPressed")],
                                              "pressedColor": [0.92, 0.92, 0.92, 1]}},
                {"type": "CrossPromoButton", "fields": {"GameName": "#%sName" % prefix, "image": "#%sPicture" % prefix,
                                                        "normalPanel": "#%sPanel" % prefix}}],
               [obj("Panel", STRETCH, [], [
                   obj("Picture", rt(pos=(-w / 2 + 40 + pic / 2, 0), size=(pic, pic)),
                       [{"type": "RawImage", "fields": {"raycastTarget": False}}], oid=prefix + "Picture"),
                   label("Name", rt(pos=(pic / 2 + 20, 0), size=(w - pic - 100, h - 40)), literal="", size=52,
                         color=INK, bold=True, oid=prefix + "Name")], oid=prefix + "Panel")],
               oid=oid, active=False)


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
      [{"name": "ResultRaise", "type": "BoolEvent"}, {"name": "RateStarEvent", "type": "IntEvent"},
       {"name": "UnlockedItemEvent", "type": "IntEvent"}, {"name": "HeartChangedEvent", "type": "BasicEvent"}] +
      [{"name": n, "type": "BasicEvent"} for n in ("ShareEvent", "StorageExceptionEvent", "FBLoginEvent")])
write("assets/UIRecords.json", [
    # A colour unlocked by a counter is announced through UnlockedItemEvent (the story's holder listens).
    {"name": "SaveGameData", "type": "SaveGameData", "fields": {"roundInfo": "RoundInfo", "shopData": "ShopData",
                                                                 "UnlockedItemEvent": "UnlockedItemEvent",
                                                                 "HeartChangedEvent": "HeartChangedEvent"}},
    {"name": "RoundInfo", "type": "RoundInfo", "fields": {"gameData": "SaveGameData"}},
])

# ---------------------------------------------------------------- header

def header(in_game=False):
    # The counter reads "count/cap" in dark text (the count red at 0, green above the cap) on a
    # light pill; the countdown to the next heart shows beside it while the refill runs.
    hearts = obj("Hearts", rt((0, 0.5), pivot=(0, 0.5), pos=(40, 6), size=(330, 110)),
                 [image(raycast=True, sprite="pill_light"),
                  {"type": "Button", "fields": {"onClick": [ui_call("OnHeartButtonPressed")],
                                                "pressedColor": [0.85, 0.85, 0.85, 1]}},
                  {"type": "HeartHUD", "fields": {"gameData": "SaveGameData", "HeartInfo": "#heartCount",
                                                  "DescriptionGroup": "#heartTimer", "Description": "#heartTimerText"}}],
                 [sprite_obj("Heart", "emoji_heart", pos=(-120, 4), size=(120, 120)),
                  label("Count", rt(pos=(5, 0), size=(150, 96)), literal="5/10", size=54, color=INK, bold=True,
                        oid="heartCount", follow_font=False),
                  button("Plus", "btn_round", "green", [ui_call("PushPopUp", 103)], pos=(125, 0), literal="+",
                         text_size=72, scale=0.56),
                  # One line up to the right-hand button (x 394 to 894 of 1080).
                  obj("Timer", rt((1, 0.5), pivot=(0, 0.5), pos=(24, 0), size=(500, 90)), [], [
                      label("Text", STRETCH, literal="", size=40, color=WHITE, bold=True, outline=True, align=3,
                            oid="heartTimerText", wrap=False)], oid="heartTimer", active=False)])
    if in_game:
        right = button("Pause", "btn_round", "blue", [ui_call("PushPopUp", 101)], pos=(-30, 6), icon="pause",
                       scale=0.8, anchor=(1, 0.5), pivot=(1, 0.5))
    else:
        right = button("Settings", "btn_round", "blue", [ui_call("OnSettingButtonPressed")], pos=(-30, 6),
                       icon="settings", scale=0.8, anchor=(1, 0.5), pivot=(1, 0.5))
    return obj("Header", rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 200)), [image(sprite="header_bar")],
               [hearts, right])


hdr = header(in_game=True)
hdr["components"].append({"type": "UIManagerHandlers"})
write("menus/Header.json", fix_self_refs(hdr))

# ---------------------------------------------------------------- menus

main_children = [
    obj("Logo", rt(pos=(0, 430), size=(1040, 460)),
        [image(sprite="logo"), {"type": "Animator", "fields": {"controller": "UILoop", "unscaledTime": True}},
         {"type": "PlayStateWhenShown", "fields": {"triggerValue": "Float"}}]),
    label("Tagline", rt(pos=(0, 115), size=(960, 150)), key="UI_TUTORIAL_01", size=52, color=INK, bold=True),
    button("Play", "btn_wide", "orange", [call(".", "MainMenu", "OnPlayButtonPressed")], pos=(0, -135), key="UI_PLAY",
           icon="play", text_size=80, scale=1.1),
    button("Levels", "btn_wide", "blue", [ui_call("OnMenuLevelButtonPressed")], pos=(0, -375), key="UI_LEVEL_SELECT",
           icon="levels", text_size=60),
    button("Colors", "btn_round", "green", [ui_call("OnShopButtonPressed")], pos=(-300, -615), icon="palette",
           caption="UI_COLORS"),
    button("Connect", "btn_round", "blue", [ui_call("OnGiftButtonPressed")], pos=(0, -615), icon="facebook",
           caption="UI_CONNECT_TITLE"),
    button("Rate", "btn_round", "purple", [ui_call("OnRate")], pos=(300, -615), icon="star", caption="UI_RATE"),
    cross_promo("main", (0, -870)),
    header(),
]
write("menus/MenuMain.json", fix_self_refs(menu_root("MenuMain", "MainMenu",
                                                     {"saveGameData": "SaveGameData", "crossPromoButton": "#mainPromo"},
                                                     main_children)))


def placeholder_menu(name, menu_type, key, background):
    kids = [obj("Ribbon", rt((0.5, 1), pos=(0, -330), size=(820, 200)), [image(sprite="ribbon_purple")],
                [label("Title", rt(pos=(0, 25), size=(600, 120)), key=key, size=76, color=WHITE, outline=True,
                       display=True, wrap=False)]),
            button("Home", "btn_wide", "blue", [ui_call("OnHomeButtonPressed")], pos=(0, -200), key="UI_HOME",
                   icon="home")]
    return fix_self_refs(menu_root(name, "GenericMenu", {"menuType": menu_type}, kids, background=background))


for name, t, key, bg in (("MenuLevelSelect", 2, "UI_LEVEL_SELECT", "bg_story"), ("MenuInGame", 3, "UI_LEVEL", "bg_paper"),
                         ("MenuResult", 4, "UI_NEXT", "bg_story"), ("MenuDraw", 5, "UI_LEVEL", "bg_paper"),
                         ("MenuCinematic", 6, "UI_SKIP", "bg_story"), ("MenuLoading", 7, "UI_LOADING", "bg_menu"),
                         ("LogoScreen", 0, "UI_LOADING", "bg_menu")):
    write("menus/%s.json" % name, placeholder_menu(name, t, key, bg))

# ---------------------------------------------------------------- popups

popups = {}


def off_mark(name, oid, icon):
    # Shown over the round button while the channel is off: a grey face with the crossed icon.
    return obj(name, rt(size=(180, 180)), [image(sprite="btn_round_grey")],
               [sprite_obj("Icon", "icon_" + icon, size=(118, 118))], oid=oid, active=False)


music = button("Music", "btn_round", "purple", [call(".", "PopupSettings", "OnMusicButtonPressed")], pos=(-160, 305),
               icon="music_on", caption="UI_MUSIC", content_extra=[off_mark("MusicOff", "musicOff", "music_off")])
sound = button("Sound", "btn_round", "purple", [call(".", "PopupSettings", "OnSFXsButtonPressed")], pos=(160, 305),
               icon="sound_on", caption="UI_SOUND", content_extra=[off_mark("SfxOff", "sfxOff", "sound_off")])
language = button("Language", "btn_wide", "orange", [call(".", "PopupSettings", "OnLanguageButtonPressed")],
                  pos=(0, -5), key="UI_LANGUAGE", text_size=60,
                  content_extra=[sprite_obj("Flag", None, pos=(-200, 0), size=(120, 80), oid="flag")])
language["children"][0]["children"][0]["transform"]["anchoredPosition"] = [50, 0]
language["children"][0]["children"][0]["transform"]["sizeDelta"] = [380, 136]
popups["PopupSettings"] = popup_root("PopupSettings", "PopupSettings",
    {"debugInfo": "#debug", "CurrentLanguage": "#flag", "DisconnectButton": "#logout",
     "musicLockedLine": "#musicOff", "sfxLockedLine": "#sfxOff", "crossPromoButton": "#settingsPromo"},
    [music, sound, language,
     button("Community", "btn_wide", "purple", [call(".", "PopupSettings", "OnDiscordButtonPressed")],
            pos=(0, -205), key="UI_COMMUNITY", emoji="speech", text_size=56),
     button("Logout", "btn", "grey", [call(".", "PopupSettings", "OnFacebookLogout")], pos=(0, -365), key="UI_LOGOUT",
            text_size=50, oid="logout", scale=0.8),
     label("Debug", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 36), size=(700, 56)), literal="", size=48, color=MUTED,
           oid="debug", follow_font=False),
     cross_promo("settings", (0, -800))],
    panel="medium", title_key="UI_SETTINGS", ribbon="blue")
popups["PopupLanguages"] = popup_root("PopupLanguages", "PopupLanguages",
    {"languageData": "LanguageData", "LanguagePref": "LanguageButton", "Content": "#langGrid"},
    [obj("Grid", rt(pos=(0, -45), size=(860, 946)),
         [{"type": "GridLayoutGroup", "fields": {"cellSize": [410, 170], "gridSpacing": [24, 26], "constraint": 1,
                                                  "constraintCount": 2, "childAlignment": 1}}], oid="langGrid")],
    panel="large", title_key="UI_LANGUAGE", ribbon="green")


def message_popup(name, component, buttons):
    # Title and text are set at run time: they follow the language's font.
    return popup_root(name, component, {"Title": "#%stitle" % name, "Description": "#%sdesc" % name},
                      [body_text("Description", None, (0, 60), size=(780, 280), oid="%sdesc" % name)] + buttons,
                      title_oid="%stitle" % name, close=False, ribbon="orange")


popups["PopupNotification"] = message_popup("PopupNotification", "PopupNotification",
    [button("OK", "btn", "green", [call(".", "PopupNotification", "OnCloseButton")], pos=(0, -235), key="UI_OK")])
popups["PopupConfirmation"] = message_popup("PopupConfirmation", "PopupConfirmation",
    [button("Cancel", "btn", "grey", [call(".", "PopupConfirmation", "OnCancelButtonPressed")], pos=(-195, -235),
            key="UI_CANCEL", text_size=56, scale=0.92),
     button("OK", "btn", "green", [call(".", "PopupConfirmation", "OnConfirmButtonPressed")], pos=(195, -235),
            key="UI_OK", scale=0.92)])
popups["PopupExit"] = popup_root("PopupExit", "PopupExit", {"crossPromoButton": "#exitPromo"},
    [body_text("Description", "UI_EXIT_DESCRIPTION", (0, 60), size=(760, 220), text_size=56),
     button("No", "btn", "grey", [call(".", "PopupExit", "OnCloseButton")], pos=(-195, -210), key="UI_NO", scale=0.92),
     button("Yes", "btn", "red", [call(".", "PopupExit", "OnConfirmExit")], pos=(195, -210), key="UI_YES",
            scale=0.92),
     cross_promo("exit", (0, -500))],
    title_key="UI_EXIT_TITLE", ribbon="red")

# Five stars on one channel: each lights itself and those before it, the popup counts the tap.
stars = [obj("Star%d" % (i + 1), rt(pos=(-300 + 150 * i, -150), size=(140, 140)),
             [image(raycast=True, sprite="star_rate"),
              {"type": "Button", "fields": {"onClick": [call("#star%d" % i, "RateStar", "OnClickMe")],
                                            "pressedColor": [0.85, 0.85, 0.85, 1]}},
              {"type": "RateStar", "fields": {"pos": i, "rateStarEvent": "RateStarEvent"}},
              {"type": "IntEventListener", "fields": {"Event": "RateStarEvent",
                                                      "Response": [call("#star%d" % i, "RateStar", "OnAnotherRate")]}}],
             oid="star%d" % i)
         for i in range(5)]
popups["PopupRate"] = popup_root("PopupRate", "PopupRate", {"objRate": "#rate", "objThankyou": "#thanks"},
    [obj("Rate", STRETCH, [], [sprite_obj("Emoji", "emoji_star", pos=(0, 150), size=(130, 130)),
                                body_text("Description", "UI_RATE_DESCRIPTION", (0, 5), size=(780, 120))] + stars,
         oid="rate"),
     obj("Thanks", STRETCH, [], [sprite_obj("Emoji", "emoji_party", pos=(0, 150), size=(150, 150)),
                                 body_text("Thanks", "UI_THANK_YOU", (0, -10), size=(780, 120), text_size=68),
                                 button("OK", "btn", "green", [call(".", "PopupRate", "OnCloseButton")],
                                        pos=(0, -215), key="UI_OK")], oid="thanks", active=False)],
    title_key="UI_RATE_TITLE", ribbon="purple",
    extra=[{"type": "IntEventListener", "fields": {"Event": "RateStarEvent",
                                                   "Response": [call(".", "PopupRate", "OnRateStart")]}}])
popups["PopupName"] = popup_root("PopupName", "PopupName", {},
    # A tap focuses the field; typed text reaches OnInputValueChanged.
    [obj("Field", rt(pos=(0, 50), size=(720, 130)),
         [image("#FFF8EC", raycast=True),
          {"type": "InputField", "fields": {"textComponent": "#nameText", "placeholder": "#nameHint",
                                            "characterLimit": 20,
                                            "onValueChanged": [call(".", "PopupName", "OnInputValueChanged")]}}],
         [obj("Line", rt((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 8)), [image(MUTED)]),
          label("Hint", STRETCH, key="UI_NAME_HINT", size=56, color=MUTED, oid="nameHint"),
          plain_text(label("Text", rt(size=(660, 120)), literal="", size=60, color=INK, bold=True, oid="nameText",
                follow_font=True, align=3))]),
     button("OK", "btn", "green", [call(".", "PopupName", "OnOKButtonPressed")], pos=(0, -200), key="UI_OK")],
    title_key="UI_NAME_TITLE", ribbon="green")
popups["PopupPause"] = popup_root("PopupPause", "PopupPause", {},
    [button("Resume", "btn_wide", "green", [call(".", "PopupPause", "OnCloseButton")], pos=(0, 60), key="UI_RESUME",
            icon="play", text_size=60),
     button("Levels", "btn_wide", "blue", [call(".", "PopupPause", "OnMenuSelectButtonPressed")], pos=(0, -170),
            key="UI_LEVEL_SELECT", icon="levels", text_size=56)],
    title_key="UI_PAUSE", ribbon="blue", close=False)
popups["PopupUpdate"] = popup_root("PopupUpdate", "PopupUpdate", {},
    [sprite_obj("Emoji", "emoji_sparkles", pos=(0, 170), size=(120, 120)),
     body_text("Description", "UI_UPDATE_DESCRIPTION", (0, 30), size=(780, 160)),
     button("OK", "btn_wide", "orange", [call(".", "PopupUpdate", "OnClickUpdate")], pos=(0, -200), key="UI_UPDATE",
            text_size=60)],
    title_key="UI_UPDATE_TITLE", ribbon="orange")
popups["PopupConnect"] = popup_root("PopupConnect", "PopupConnect",
    {"plusNumber": "#plus", "FBLoginEvent": "FBLoginEvent"},
    [body_text("Description", "UI_CONNECT_DESCRIPTION", (0, 230), size=(760, 260), text_size=54),
     obj("Reward", rt(pos=(0, 0), size=(360, 160)), [],
         [sprite_obj("Heart", "emoji_heart", pos=(-90, 0), size=(150, 150)),
          label("Plus", rt(pos=(80, 0), size=(200, 120)), literal="+5", size=92, bold=True, color="#E8484E",
                oid="plus", follow_font=False, display=True)]),
     button("Login", "btn_wide", "blue", [call(".", "PopupConnect", "OnFacebookLoginPressed")], pos=(0, -290),
            key="UI_LOGIN_FACEBOOK", text_size=54, scale=1.1)],
    panel="medium", title_key="UI_CONNECT_TITLE", ribbon="blue")
popups["PopupShare"] = popup_root("PopupShare", "PopupShare",
    {"ItemName": "#shareItem", "picture": "#sharePicture", "EndGamePhrase": "#sharePhrase", "roundInfo": "RoundInfo",
     "ShareEvent": "ShareEvent", "StorageExceptionEvent": "StorageExceptionEvent", "badge": "#badge",
     "cardBackground": "#card", "cardColor": "#FFF4D6"},
    # The card fills the square the popup captures: logo, item, the drawing, the closing phrase.
    [obj("Card", STRETCH, [image("#FFF4D6")],
         [obj("Edge", rt(size=(1040, 1040)), [image("#3A274520")], [obj("Inner", rt(size=(1028, 1028)),
                                                                          [image("#FFF4D6")])]),
          obj("Badge", rt(pos=(0, 430), size=(416, 184)), [image(sprite="logo")], oid="badge"),
          label("Item", rt(pos=(0, 282), size=(900, 100)), literal="", size=72, bold=True, oid="shareItem",
                display=True, wrap=False),
          obj("Frame", rt(pos=(0, -40), size=(540, 540)), [image("#FFFFFF")],
              [obj("Picture", rt(size=(520, 520)), [{"type": "RawImage", "fields": {"raycastTarget": False}}],
                   oid="sharePicture")]),
          label("Phrase", rt(pos=(0, -405), size=(900, 120)), literal="", size=56, bold=True, oid="sharePhrase")],
         oid="card")],
    panel="card", close=False)

# Colour grid: cells and slots are small templates of their own.
cell = obj("ColorCell", rt(size=(150, 150)),
           [image("#FFFFFF", raycast=True, sprite="white_round"),
            {"type": "Button", "fields": {"onClick": [call(".", "ColorItemCell", "OnPressed")]}},
            {"type": "ColorItemCell", "fields": {"colorImage": "#swatch", "lockIcon": "#lock", "chosenMark": "#chosen",
                                                  "selectedMark": "#selected", "newMark": "#new"}}],
           [obj("Selected", rt(size=(168, 168)), [image("#FF9F1C", sprite="white_round")], oid="selected", active=False),
            obj("Swatch", rt(size=(134, 134)), [image("#FFFFFF", sprite="white_round")], oid="swatch"),
            obj("Chosen", rt((1, 0), pivot=(1, 0), pos=(10, -10), size=(64, 64)), [image(sprite="white_circle",
                                                                                        color="#3BB273")],
                [sprite_obj("Check", "icon_check", size=(52, 52))], oid="chosen", active=False),
            obj("Lock", rt(size=(134, 134)), [image("#3A2745B0")],
                [sprite_obj("Icon", "icon_lock", size=(84, 84))], oid="lock", active=False),
            obj("New", rt((0, 1), pivot=(0, 1), pos=(-10, 10), size=(64, 64)), [image(sprite="emoji_sparkles")],
                oid="new", active=False)])
cell["children"][1]["components"][0]["fields"]["raycastTarget"] = False
write("menus/ColorCell.json", fix_self_refs(cell))
slots = [obj("Slot%d" % i, rt(size=(150, 150)),
             [{"type": "PaletteSlot", "fields": {"colorImage": "#slotColor%d" % i, "lockIcon": "#slotLock%d" % i}}],
             [obj("Ring", rt(size=(150, 150)), [image("#FFFFFF", sprite="white_round")]),
              obj("Color", rt(size=(124, 124)), [image("#DDDDDD", sprite="white_round")], oid="slotColor%d" % i),
              obj("Lock", rt(size=(80, 80)), [image(sprite="icon_lock", color="#8D7F99")], oid="slotLock%d" % i,
                  active=False)])
         for i in range(4)]
popups["PopupItems"] = popup_root("PopupItems", "PopupItems", {"colorItemsGroup": "#grid"},
    [obj("Group", STRETCH,
         [{"type": "ColorItemsGroup", "fields": {
             "shopData": "ShopData", "gameData": "SaveGameData", "shopItemTemplate": "ColorCell",
             "Content": "#cells", "PaletteGroup": "#palette", "LockedGroup": "#locked", "UnlockedGroup": "#unlocked",
             "progressDescription": "#goalText", "progressBar": "#goalFill", "progressText": "#goalCount",
             "objInvite": "#invite", "objSend": "#send", "rectTransform": "#goalFrame"}}],
         [obj("Cells", rt(pos=(0, 170), size=(800, 700)),
              [{"type": "GridLayoutGroup", "fields": {"cellSize": [140, 140], "gridSpacing": [25, 25],
                                                       "constraint": 1, "constraintCount": 5, "childAlignment": 1}}],
              oid="cells"),
          obj("PickerBand", rt(pos=(0, -330), size=(820, 260)), [image("#EFE3CC")]),
          label("PickerTitle", rt(pos=(0, -240), size=(800, 80)), key="UI_PICKER", size=54, bold=True),
          obj("Palette", rt(pos=(0, -360), size=(720, 150)),
              [{"type": "HorizontalLayoutGroup", "fields": {"spacing": 40, "childAlignment": 4}}], slots, oid="palette"),
          obj("Unlocked", rt(pos=(0, -530), size=(800, 90)), [],
              [], oid="unlocked"),
          obj("Locked", rt(pos=(0, -550), size=(860, 200)), [],
              [label("Goal", rt(pos=(0, 50), size=(840, 80)), literal="", size=48, oid="goalText", bold=True),
               obj("Frame", rt(pos=(0, -40), size=(715, 55)), [image("#E4D9C3")],
                   [obj("Fill", STRETCH, [{"type": "Image", "fields": {"color": "#3BB273", "type": 1, "fillAmount": 0,
                                                                        "raycastTarget": False}}], oid="goalFill"),
                    label("Count", STRETCH, literal="", size=48, oid="goalCount", bold=True, follow_font=False)],
                   oid="goalFrame"),
               button("Invite", "btn_small", "blue", [], pos=(300, -40), key="UI_INVITE", text_size=48, scale=0.8,
                      oid="invite"),
               button("Send", "btn_small", "blue", [], pos=(300, -40), key="UI_SEND", text_size=48, scale=0.8,
                      oid="send")],
              oid="locked", active=False)], oid="grid")],
    panel="large", title_key="UI_COLORS", ribbon="green")


def placeholder_popup(name, menu_type, title_key, body_key, emoji, ribbon):
    return popup_root(name, "GenericPopup", {"menuType": menu_type},
                      [sprite_obj("Emoji", "emoji_" + emoji, pos=(0, 230), size=(180, 180)),
                       body_text("Description", body_key, (0, 0), size=(760, 240), text_size=56),
                       button("OK", "btn", "green", [call(".", "GenericPopup", "OnCloseButton")], pos=(0, -320),
                              key="UI_OK")],
                      panel="medium", title_key=title_key, ribbon=ribbon)


popups["PopupHearts"] = placeholder_popup("PopupHearts", 105, "UI_HEARTS", "UI_NO_HEARTS", "heart_broken", "red")
popups["PopupConflict"] = placeholder_popup("PopupConflict", 106, "UI_CONFLICT_TITLE", "UI_CONFLICT_DESCRIPTION",
                                            "thinking", "blue")
popups["PopupGift"] = placeholder_popup("PopupGift", 107, "UI_SEND_HEARTS", "UI_NO_GIFTS", "gift", "purple")
popups["PopupUnlocked"] = placeholder_popup("PopupUnlocked", 110, "UI_NEW", "NEW_COLOR_UNLOCKED", "palette", "green")
popups["PopupReplay"] = placeholder_popup("PopupReplay", 113, "UI_REPLAY", "UI_OTHER_DRAWING", "crayon", "orange")

for name, p in popups.items():
    write("menus/%s.json" % name, fix_self_refs(p))

# A language: its flag and own name on a blue button; the current one is lit with a check mark
# (CustomizeButton's enabled look), the others muted.
lang = obj("LanguageButton", rt(size=(410, 170)),
           [image(raycast=True, sprite="btn_blue"),
            {"type": "Button", "fields": {"pressedColor": [0.92, 0.92, 0.92, 1]}},
            {"type": "Animator", "fields": {"controller": "UIButton", "unscaledTime": True}},
            {"type": "AnimationButton"},
            {"type": "ButtonPressedSprite", "fields": {"pressedSprite": "UI/btn_blue_pressed", "content": "#langFace",
                                                       "pressedOffset": 12}},
            {"type": "CustomizeButton", "fields": {"CustomButton": ".", "ButtonIcon": "#langFlag",
                                                   "statusColor": ["#FFFFFF", "#E4DDEE"]}}],
           [obj("Selected", STRETCH, [image(sprite="btn_orange")],
                [obj("Badge", rt((1, 1), pivot=(0.5, 0.5), pos=(-20, -16), size=(76, 76)),
                     [image(sprite="white_circle", color="#3BB273")], [sprite_obj("Check", "icon_check", size=(60, 60))])],
                active=False),
            obj("Content", rt(pos=(0, 12), size=(410, 170)), [],
                [sprite_obj("Flag", None, pos=(-140, 0), size=(96, 64), oid="langFlag"),
                 label("Label", rt(pos=(52, 0), size=(270, 110)), literal="", size=48, color=WHITE, bold=True,
                       outline=True, follow_font=False)], oid="langFace")])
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
                        "ResultRaise": "ResultRaise", "notification": "Toast/Banner"}},
                    {"type": "BasicEventListener", "fields": {"Event": "StorageExceptionEvent", "Response": [
                        call("UI", "UIManager", "OnStorageException")]}}],
     "children": [obj("Background", STRETCH, active=False), obj("Foreground", STRETCH), obj("Overlay", STRETCH)]},
    {"name": "Fade", "layer": UI, "transform": {"type": "RectTransform"},
     "components": [{"type": "Canvas", "fields": {"sortingOrder": 50}},
                    {"type": "Transition", "fields": {"Screen": "Fade/Screen", "fadeTime": 0.5}}],
     "children": [obj("Screen", STRETCH, [image("#1E1B24")])]},
    # UIManager.Notify: a banner that slides over everything for two seconds.
    {"name": "Toast", "layer": UI, "transform": {"type": "RectTransform"},
     "components": [{"type": "Canvas", "fields": {"sortingOrder": 40}}],
     "children": [fix_self_refs(obj("Banner", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -230), size=(900, 150)),
                                    [image(sprite="toast"), {"type": "CanvasGroup", "fields": {"alpha": 0}},
                                     {"type": "Animator", "fields": {"controller": "UINotification",
                                                                     "unscaledTime": True}},
                                     {"type": "Notification", "fields": {"notificationText": "Toast/Banner/Text"}}],
                                    [label("Text", rt(size=(840, 120)), literal="", size=52, color=WHITE, bold=True,
                                           follow_font=True)]))]},
    {"name": "Share", "components": [
        {"type": "ShareMgr"},
        {"type": "BasicEventListener", "fields": {"Event": "ShareEvent",
                                                  "Response": [call("Share", "ShareMgr", "OnShareEvent")]}}]},
    {"name": "Startup", "components": [
        {"type": "Boot", "fields": {"gameInfo": "GameInfo", "gameData": "SaveGameData", "roundInfo": "RoundInfo",
                                    "MenuFocusEvent": "MenuFocusEvent"}},
        {"type": "AssetBundleMgr", "fields": {"roundInfo": "RoundInfo"}},
        {"type": "NewVersionChecker"}]},
]}
write("scenes/Shell.json", scene)
print("wrote", ROOT)
