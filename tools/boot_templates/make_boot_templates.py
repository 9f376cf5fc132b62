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


# The game's mark: an ink drop over a pen nib, drawn from plain shapes.
def mark(oid_prefix):
    return [
        obj("Ring", rt(pos=(0, 120), size=(420, 420)), [image("#2D2A32")], oid=oid_prefix + "ring"),
        obj("Inner", rt(pos=(0, 120), size=(380, 380)), [image("#F6EEDC")]),
        obj("Nib", rt(pos=(0, 120), size=(120, 260)), [image(BLUE)]),
        obj("Slit", rt(pos=(0, 90), size=(14, 170)), [image("#F6EEDC")]),
    ]


logo = obj("LogoScreen", STRETCH, [
    {"type": "CanvasGroup"},
    {"type": "LogoScreen", "fields": {"logo": "#logo", "background": "#bg", "fadeInTime": 1.0, "fadeOutTime": 1.0}}],
    [obj("Background", STRETCH, [image(PAPER, raycast=True)], oid="bg"),
     obj("Logo", rt(pos=(0, 160), size=(900, 900)), [image(PAPER), {"type": "CanvasGroup", "fields": {"alpha": 0}}], [
         *mark("m_"),
         obj("Name", rt(pos=(0, -240), size=(900, 200)),
             [{"type": "Text", "fields": {"text": "Marrowick", "fontSize": 150, "color": INK, "bold": True,
                                          "raycastTarget": False, "alignment": 4, "wrap": False}}]),
     ], oid="logo")])
write("menus/LogoScreen.json", logo)

loading = obj("MenuLoading", STRETCH, [
    {"type": "CanvasGroup"},
    {"type": "Animator", "fields": {"controller": "MenuAnimator", "unscaledTime": True}},
    {"type": "MenuLoading", "fields": {"progressBar": "#bar", "progression": "#percent", "DownloadStatus": "#status"}}],
    [obj("Background", STRETCH, [image(PAPER, raycast=True)]),
     obj("Mark", rt(pos=(0, 330), size=(500, 500)), [], mark("l_")),
     plain_text("Status", rt(pos=(0, -120), size=(960, 140)), 62, oid="status", bold=True),
     obj("Track", rt(pos=(0, -300), size=(800, 56)), [image("#E2D6BE")], [
         obj("Bar", STRETCH, [image(BLUE, type=1, fillMethod=0, fillAmount=0)], oid="bar")]),
     plain_text("Percent", rt(pos=(0, -410), size=(400, 110)), 58, color=INK_SOFT, oid="percent")])
write("menus/MenuLoading.json", loading)

# The intro: three panels of the story, each fading in over the last, then "touch to continue".
PANELS = [("INTRO_STORY_01", "#E9DCC0", "#C9B48A"), ("INTRO_STORY_02", "#D7DEE8", "#8FA3BF"),
          ("INTRO_STORY_03", "#F3E2C7", "#E0A458")]
STEP = 2.6
panels = []
for i, (key, paper, accent) in enumerate(PANELS):
    panels.append(obj("Panel%d" % (i + 1), STRETCH, [{"type": "CanvasGroup", "fields": {"alpha": 0}}], [
        obj("Paper", STRETCH, [image(paper, raycast=True)]),
        obj("Sun", rt(pos=(-220 + 220 * i, 420), size=(260, 260)), [image(accent)]),
        obj("Hill", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(1400, 520 - 80 * i)), [image(accent + "AA")]),
        label("Line", rt(pos=(0, -80), size=(900, 420)), key, size=66, bold=True, oid="intro_line%d" % (i + 1)),
    ]))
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
                    "UI_TOUCH_TO_CONTINUE", size=56, color=INK_SOFT, oid="touch")])
write("menus/Intro.json", intro)
print("wrote", os.path.normpath(ROOT))
