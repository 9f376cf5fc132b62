"""The interface kit's template pieces (content/art/ui, sprites "UI/<name>"): kit buttons, labels that
follow the language, popups with the backdrop, panel, ribbon and round close button. Shared by the
template generators so every screen takes the same look."""
from template_nodes import STRETCH, obj, rt

INK = "#3A2745"
WHITE = "#FFFFFF"
MUTED = "#8D7F99"

# Kit buttons: native size and how far the body sits above the picture's centre.
SHAPES = {"btn_wide": ((600, 190), 14), "btn": ((400, 170), 12), "btn_small": ((280, 130), 10),
          "btn_round": ((180, 180), 8), "tile": ((200, 210), 10)}
PANELS = {"small": (880, 720), "medium": (880, 1040), "large": (940, 1360),
          "card": (1080, 1080)}  # the share card: exactly the captured square
_ids = [0]


def reset_ids():
    _ids[0] = 0


def new_id(prefix):
    _ids[0] += 1
    return "%s%d" % (prefix, _ids[0])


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
