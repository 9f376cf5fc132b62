#!/usr/bin/env python3
"""Writes the start-up screens' templates into content/boot/ (menus and the intro's animator).

  /usr/bin/python3 tools/boot_templates/make_boot_templates.py

LogoScreen, MenuLoading and Intro are registered by the boot code over the shell's stand-ins
of the same name. Layout on the 1080 x 1920 reference canvas, like the shell's screens.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "boot")
UI = 5
PAPER, INK, BLUE, INK_SOFT = "#F6EEDC", "#2D2A32", "#3A7BD5", "#6B6470"
STRETCH = {"type": "RectTransform", "stretch": True}


def rt(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def obj(name, transform, components=(), children=(), oid=None, active=True):
    o = {"name": name, "layer": UI, "transform": transform, "components": list(components), "children": list(children)}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    return o


def image(color, raycast=False, **extra):
    f = {"color": color, "raycastTarget": raycast}
    f.update(extra)
    return {"type": "Image", "fields": f}


def picture(name, transform, sprite, oid=None):
    return obj(name, transform, [image("#FFFFFF", sprite=sprite, preserveAspect=True)], oid=oid)


def label(name, transform, key, size=60, color=INK, bold=False, oid=None, literal=None):
    """A text that follows the language (its text and font), wired to itself by id."""
    oid = oid or "t_" + name.lower()
    return obj(name, transform, [
        {"type": "Text", "fields": {"text": literal if literal is not None else key, "fontSize": size, "color": color,
                                     "bold": bold, "raycastTarget": False, "alignment": 4, "wrap": True}},
        {"type": "AutoLoadLocalization", "fields": {"String_ID": key, "UpdateText": "#" + oid}},
        {"type": "AutoLoadFont", "fields": {"shouldUpdateSize": False, "UpdateText": "#" + oid}}], oid=oid)


def plain_text(name, transform, size, color=INK, oid=None, bold=False):
    return obj(name, transform, [{"type": "Text", "fields": {"text": "", "fontSize": size, "color": color,
                                                               "bold": bold, "raycastTarget": False,
                                                               "alignment": 4, "wrap": True}}], oid=oid)


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


# The game's mark: a fountain pen over the town's houses.
def mark(oid_prefix):
    return [
        picture("Houses", rt(pos=(0, 60), size=(420, 420)), "boot_houses", oid=oid_prefix + "houses"),
        picture("Pen", rt(pos=(150, 230), size=(260, 260)), "boot_pen", oid=oid_prefix + "pen"),
    ]


# Start-up screens use the interface kit (content/art/ui, "UI/<name>"): the menu sky and the title.
logo = obj("LogoScreen", STRETCH, [
    {"type": "CanvasGroup"},
    {"type": "LogoScreen", "fields": {"logo": "#logo", "background": "#bg", "fadeInTime": 1.0, "fadeOutTime": 1.0}}],
    [obj("Background", STRETCH, [image("#FFFFFF", raycast=True, sprite="UI/bg_menu")], oid="bg"),
     obj("Logo", rt(pos=(0, 180), size=(1040, 900)), [image("#FFFFFF00"), {"type": "CanvasGroup", "fields": {"alpha": 0}}], [
         picture("Houses", rt(pos=(-40, 250), size=(360, 360)), "boot_houses"),
         picture("Pen", rt(pos=(170, 330), size=(240, 240)), "boot_pen"),
         picture("Title", rt(pos=(0, -150), size=(1040, 460)), "UI/logo"),
     ], oid="logo")])
write("menus/LogoScreen.json", logo)

loading = obj("MenuLoading", STRETCH, [
    {"type": "CanvasGroup"},
    {"type": "Animator", "fields": {"controller": "MenuAnimator", "unscaledTime": True}},
    {"type": "MenuLoading", "fields": {"progressBar": "#bar", "progression": "#percent", "DownloadStatus": "#status"}}],
    [obj("Background", STRETCH, [image("#FFFFFF", raycast=True, sprite="UI/bg_menu")]),
     picture("Title", rt(pos=(0, 420), size=(1040, 460)), "UI/logo"),
     plain_text("Status", rt(pos=(0, -120), size=(960, 140)), 62, oid="status", bold=True),
     obj("Track", rt(pos=(0, -300), size=(640, 64)), [image("#FFFFFF", sprite="UI/bar_track")], [
         obj("Bar", STRETCH, [image("#FFFFFF", sprite="UI/bar_fill", type=1, fillMethod=0, fillAmount=0)], oid="bar")]),
     plain_text("Percent", rt(pos=(0, -410), size=(400, 110)), 58, color=INK, oid="percent", bold=True)])
write("menus/MenuLoading.json", loading)

# The intro: three panels of the story, each fading in over the last, then "touch to continue".
PANELS = [("INTRO_STORY_01", "#F3E9D2", "#D9C7A0", ["boot_garden", "boot_pen"]),
          ("INTRO_STORY_02", "#27304A", "#3B4868", ["boot_moon", "boot_wind", "boot_derelict"]),
          ("INTRO_STORY_03", "#F6E3C4", "#E7B56A", ["boot_palette", "boot_pencil", "boot_sparkles"])]
TEXT_ON = {"#27304A": "#F6EEDC"}
STEP = 2.6
panels = []
for i, (key, paper, accent, pics) in enumerate(PANELS):
    places = [((0, 430), (520, 520)), ((-300, 700), (260, 260)), ((300, 660), (300, 300))]
    kids = [obj("Paper", STRETCH, [image(paper, raycast=True)]),
            obj("Hill", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(1400, 430)), [image(accent)])]
    for k, sprite in enumerate(pics):
        (x, y), size = places[k]
        kids.append(picture("Picture%d" % (k + 1), rt(pos=(x, y - 160), size=size), sprite))
    kids.append(label("Line", rt(pos=(0, -330), size=(1020, 380)), key, size=58, bold=True,
                      color=TEXT_ON.get(paper, INK), oid="intro_line%d" % (i + 1)))
    panels.append(obj("Panel%d" % (i + 1), STRETCH, [{"type": "CanvasGroup", "fields": {"alpha": 0}}], kids))
curves = []
for i in range(len(PANELS)):
    t0 = i * STEP
    curves.append({"path": "Panel%d" % (i + 1), "type": "CanvasGroup", "property": "alpha",
                   "keys": [[0, 0]] + ([[t0, 0]] if t0 > 0 else []) + [[t0 + 0.8, 1], [len(PANELS) * STEP, 1]],
                   "interpolation": "smooth"})
length = len(PANELS) * STEP
intro_anim = {
    "parameters": [],
    "defaultState": "Story",
    "states": [{"name": "Story", "clip": "story"}, {"name": "End", "clip": "end"}],
    "transitions": [{"from": "Story", "to": "End", "exitTime": 1.0}],
    "clips": {
        "story": {"length": length, "curves": curves, "events": [{"time": length, "function": "OnIntroFinish"}]},
        "end": {"length": 0.1, "loop": True,
                "curves": [{"path": "Panel%d" % len(PANELS), "type": "CanvasGroup", "property": "alpha",
                            "keys": [[0, 1], [0.1, 1]], "interpolation": "smooth"}]},
    },
}
write("assets/IntroAnimator.json", [{"name": "IntroAnimator", "type": "AnimatorController",
                                      "fields": {"definition": intro_anim}}])
intro = obj("Intro", STRETCH, [
    {"type": "CanvasGroup"},
    {"type": "Animator", "fields": {"controller": "IntroAnimator", "unscaledTime": True}},
    {"type": "IntroScreen", "fields": {"touchToContinue": "#touch"}}],
    panels + [label("TouchToContinue", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 140), size=(900, 120)),
                    "UI_TOUCH_TO_CONTINUE", size=58, color=INK, bold=True, oid="touch")])
write("menus/Intro.json", intro)
print("wrote", os.path.normpath(ROOT))
