"""Building blocks of the template generators: interface objects and their rect transforms."""

UI = 5  # layer of interface objects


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
