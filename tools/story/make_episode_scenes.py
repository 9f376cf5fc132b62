#!/usr/bin/env python3
"""Writes the five episode scenes (content/scenes/episode<N>.json): the place, its cast, the
cinematic camera and rig, the entrance of episodes 2 to 5 and the level cinematics that the level
table names. Every cinematic ends with its animation event (OnEndEntranceAnimation for an
entrance, OnEndAnimationSequence for the others) and starts from the scene as written, whatever
played before it. Pictures come from content/art/scenes
(tools/art/scenes/make_scene_art.mjs).

World units: the cameras show 13.5 x 24 (orthographic size 12); the pictures are 40 px a unit.
Everything of a scene is on layer 9, which only its cinematic camera draws, so a loaded episode
scene never shows through the level behind it."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
LAYER = 9
PPU = 40  # background 540 x 960 px = 13.5 x 24 units
FIGURE_PPU = 256 / 2.6  # a 256 px figure is 2.6 units tall at scale 1


def sprite(place, name, order, ppu=FIGURE_PPU):
    return {"type": "SpriteRenderer", "fields": {
        "sprite": {"texture": f"{place}/{name}", "pixelsPerUnit": ppu}, "sortingOrder": order}}


def obj(name, pos=(0, 0), scale=1.0, components=(), children=(), active=True):
    o = {"name": name, "layer": LAYER, "transform": {"position": [pos[0], pos[1], 0], "scale": [scale, scale, 1]},
         "components": list(components), "children": list(children)}
    if not active:
        o["active"] = False
    return o


def curve(path, prop, keys, typ="Transform"):
    return {"path": path, "type": typ, "property": prop, "keys": [list(k) for k in keys], "interpolation": "smooth"}


def active(path, keys):
    """Switches an object on ("true") or off ("false") at the given times."""
    points = []
    for t, on in keys:
        v = 1 if on == "true" else 0
        if points:
            points.append([max(points[-1][0], t - 0.001), points[-1][1]])
        points.append([t, v])
    return {"path": path, "type": "GameObject", "property": "active", "keys": points, "interpolation": "linear"}


def event(t, fn):
    return {"time": t, "function": fn}


def figure_animator(idle_bob=0.12, extra_states=()):
    """A figure's own controller: Idle (a breathing bob of its body) and reactions by trigger."""
    states = [{"name": "Idle", "clip": "idle"}]
    clips = {"idle": {"length": 1.6, "loop": True, "curves": [
        curve("", "localPosition.y", [(0, 0), (0.8, idle_bob), (1.6, 0)]),
        curve("", "localScale.y", [(0, 1), (0.8, 1.03), (1.6, 1)])]}}
    params = [{"name": "Idle", "type": "trigger"}]
    transitions = [{"from": "*", "to": "Idle", "trigger": "Idle"}]
    reactions = {
        "Stand": {"length": 1, "loop": True, "curves": [curve("", "localPosition.y", [(0, 0), (1, 0)])]},
        "Surprise": {"length": 0.6, "curves": [curve("", "localPosition.y", [(0, 0), (0.2, 0.7), (0.6, 0)]),
                                                curve("", "localScale.x", [(0, 1), (0.2, 1.15), (0.6, 1)])]},
        "Dance": {"length": 0.8, "loop": True, "curves": [curve("", "localRotation", [(0, -10), (0.4, 10), (0.8, -10)]),
                                                           curve("", "localPosition.y", [(0, 0), (0.2, 0.3), (0.4, 0), (0.6, 0.3), (0.8, 0)])]},
        "birthday-cake": {"length": 1.2, "curves": [curve("", "localPosition.y", [(0, 0), (0.3, 0.9), (0.6, 0), (0.9, 0.5), (1.2, 0)])]},
    }
    for name in extra_states:
        states.append({"name": name, "clip": name})
        clips[name] = reactions[name]
        params.append({"name": name, "type": "trigger"})
        transitions.append({"from": "*", "to": name, "trigger": name})
    # A reaction that does not loop settles back into Idle.
    for name in extra_states:
        if not reactions[name].get("loop"):
            transitions.append({"from": name, "to": "Idle", "exitTime": 1.0})
    return {"type": "Animator", "fields": {"controller": {
        "parameters": params, "defaultState": "Idle", "states": states, "transitions": transitions, "clips": clips}}}


def person(place, slot, art, pos, scale=1.0, order=10, reactions=(), flip=False):
    body = {"name": "Body", "layer": LAYER, "transform": {"position": [0, 0, 0], "scale": [-1 if flip else 1, 1, 1]},
            "components": [sprite(place, art, order), figure_animator(extra_states=reactions)]}
    return obj(slot, pos, scale, children=[body])


def prop(place, name, art, pos, scale=1.0, order=12, visible=True):
    return obj(name, pos, scale, [sprite(place, art, order)], active=visible)


# ---- the episodes ---------------------------------------------------------------------------

def sawtooth(path, prop, start, end, period, t0, t1, typ="Transform"):
    """Runs the value from start to end once every period, from t0 to t1 (a repeating fall)."""
    keys, t = [], t0
    while t < t1 - 1e-6:
        keys += [(round(t, 3), start), (round(min(t + period, t1) - 0.001, 3), start + (end - start) * (min(t + period, t1) - t) / period)]
        t += period
    return {"path": path, "type": typ, "property": prop, "keys": [list(k) for k in keys], "interpolation": "linear"}


def alpha(path, keys):
    return curve(path, "color.a", keys, "SpriteRenderer")


def pop(path, t, size, overshoot=1.15):
    """Scales an object up from nothing with a small overshoot."""
    keys = [(t, 0.05), (t + 0.25, size * overshoot), (t + 0.4, size)]
    return [curve(path, "localScale.x", keys), curve(path, "localScale.y", keys)]


def twinkle(path, t0, t1, size):
    keys, t, up = [], t0, True
    while t <= t1:
        keys.append((round(t, 2), size * (1.2 if up else 0.9)))
        t, up = t + 0.5, not up
    return [curve(path, "localScale.x", keys), curve(path, "localScale.y", keys)]


def layer(place, name, art, order, visible=False, children=()):
    """A picture of the background's size laid over the whole place."""
    comps = [sprite(place, art, order, PPU)] if art else []
    return obj(name, (0, 0), 1.0, comps, children=children, active=visible)


def village():
    v = "village"
    cast = [person(v, "Girl", "girl", (-3.2, -6.2)), person(v, "Boy", "boy", (3.0, -6.4), flip=True),
            person(v, "Grandma", "old-woman", (0.2, -6.8), 1.1), prop(v, "Dog", "dog", (4.6, -9.4), 0.8),
            prop(v, "Plant", "potted-plant", (-5.4, -4.2), 0.7),
            # Level 13's morning: the night over the village, the moon and stars, the ringing clock, the sun.
            layer(v, "Night", "night", 16), layer(v, "Windows", "windows", 17),
            prop(v, "Moon", "crescent-moon", (3.2, 7.4), 1.5, order=18, visible=False)] + [
            prop(v, f"Star{i + 1}", "glowing-star", pos, 0.45, order=18, visible=False)
            for i, pos in enumerate([(-4.2, 9.2), (-1.4, 6.6), (1.0, 10.0), (4.9, 10.2)])] + [
            prop(v, "Zzz", "zzz", (4.8, -3.8), 0.8, order=19, visible=False),
            prop(v, "Clock", "alarm-clock", (0.6, -3.9), 1.3, order=19, visible=False),
            prop(v, "Sun", "sun", (-4.0, 1.5), 1.3, order=-30, visible=False),
            # Level 18's shower that clears: the rain cloud, the rain, the girl's umbrella, the rainbow.
            layer(v, "Gloom", "night", -50), layer(v, "Rainbow", "rainbow", -45),
            layer(v, "Rain", None, 0, children=[obj("Tile1", (0, 0), 1.0, [sprite(v, "rain", -40, PPU)]),
                                                obj("Tile2", (0, 24), 1.0, [sprite(v, "rain", -40, PPU)])]),
            prop(v, "Cloud", "cloud-with-rain", (-1.0, 6.2), 2.0, order=12, visible=False),
            prop(v, "ClosedUmbrella", "closed-umbrella", (-3.0, -4.4), 1.0, order=9, visible=False),
            prop(v, "Umbrella", "umbrella", (-2.4, -3.2), 1.6, order=9, visible=False),
            # Level 19's party: the player's balloon and four more rising over the roofs.
            prop(v, "Balloon", "balloon", (4.6, -4.5), 0.9, order=13, visible=False)] + [
            prop(v, f"Balloon{i + 2}", art, (x, -15.0), 0.8, order=8, visible=False)
            for i, (art, x) in enumerate([("balloon-blue", -4.6), ("balloon-pink", -1.5), ("balloon-green", 1.4),
                                          ("balloon-purple", 4.8)])]

    stars = []
    for i, t in enumerate([2.2, 2.5, 2.8, 3.1]):
        name = f"Star{i + 1}"
        stars += [active(name, [(0, "true"), (t, "false")]), alpha(name, [(t - 0.6, 1), (t, 0)])] + twinkle(name, 0, t, 0.45)
    wiggle = [(1.0 + i * 0.08, 14 if i % 2 else -14) for i in range(21)] + [(2.8, 0)]
    morning = {"length": 6.0, "curves": [
        active("Night", [(0, "true"), (4.0, "false")]), alpha("Night", [(1.8, 1), (4.0, 0)]),
        active("Windows", [(0, "true"), (3.4, "false")]), alpha("Windows", [(2.0, 1), (3.4, 0)]),
        active("Moon", [(0, "true"), (3.6, "false")]), alpha("Moon", [(1.8, 1), (3.6, 0)]),
        curve("Moon", "localPosition.y", [(1.8, 7.4), (3.6, 4.0)]),
        *stars,
        active("Zzz", [(0, "true"), (1.3, "false")]), curve("Zzz", "localPosition.y", [(0, -4.2), (1.3, -3.0)]),
        alpha("Zzz", [(0, 1), (0.9, 1), (1.3, 0)]),
        active("Clock", [(0, "false"), (0.4, "true")]), *pop("Clock", 0.4, 1.3), curve("Clock", "localRotation", wiggle),
        curve("Boy", "localPosition.y", [(1.4, -6.4), (1.7, -5.2), (2.0, -6.4), (4.2, -6.4), (4.5, -5.8), (4.8, -6.4)]),
        curve("Boy", "localPosition.x", [(1.6, 3.0), (2.2, 2.0)]),
        active("Sun", [(0, "false"), (2.0, "true")]), curve("Sun", "localPosition.y", [(2.0, 1.5), (4.6, 8.6)]),
        curve("Sun", "localRotation", [(2.0, 0), (6.0, 60)]),
        curve("Girl", "localPosition.y", [(4.0, -6.2), (4.3, -5.6), (4.6, -6.2)]),
        curve("Grandma", "localPosition.y", [(4.4, -6.8), (4.7, -6.4), (5.0, -6.8)]),
        curve("Dog", "localPosition.y", [(2.4, -9.4), (2.7, -8.8), (3.0, -9.4), (3.3, -8.8), (3.6, -9.4)]),
        curve("Camera", "localPosition.y", [(0, 0.5), (4.5, 0)]),
        curve("Camera", "orthographicSize", [(0, 11), (4.5, 12)], "Camera")],
        "events": [event(6.0, "OnEndAnimationSequence")]}

    rainbow = {"length": 6.5, "curves": [
        active("Gloom", [(0, "true"), (3.0, "false")]), alpha("Gloom", [(1.4, 0.45), (3.0, 0)]),
        active("Rain", [(0, "true"), (2.0, "false")]), sawtooth("Rain", "localPosition.y", 0, -24, 0.5, 0, 2.0),
        alpha("Rain/Tile1", [(1.0, 1), (2.0, 0)]), alpha("Rain/Tile2", [(1.0, 1), (2.0, 0)]),
        active("Cloud", [(0, "true"), (3.4, "false")]), curve("Cloud", "localPosition.x", [(1.4, -1.0), (3.4, 9.5)]),
        active("Umbrella", [(0, "true"), (2.6, "false")]),
        curve("Umbrella", "localScale.x", [(2.2, 1.6), (2.6, 0.3)]), curve("Umbrella", "localScale.y", [(2.2, 1.6), (2.6, 1.2)]),
        active("ClosedUmbrella", [(0, "false"), (2.6, "true"), (3.6, "false")]),
        curve("ClosedUmbrella", "localScale.x", [(3.2, 1.0), (3.6, 0.05)]), curve("ClosedUmbrella", "localScale.y", [(3.2, 1.0), (3.6, 0.05)]),
        curve("Boy", "localPosition.x", [(0, -1.0), (3.0, -1.0), (4.0, 1.6)]),
        curve("Boy", "localPosition.y", [(3.0, -6.3), (3.25, -5.8), (3.5, -6.3), (3.75, -5.8), (4.0, -6.4)]),
        curve("Dog", "localPosition.x", [(0, -3.6), (3.4, -3.6), (4.6, 3.4)]), curve("Dog", "localPosition.y", [(0, -8.9), (3.4, -8.9), (4.6, -9.4)]),
        active("Rainbow", [(0, "false"), (2.6, "true")]), alpha("Rainbow", [(2.6, 0), (4.0, 1)]),
        curve("Rainbow", "localScale.x", [(2.6, 0.9), (4.0, 1.0)]), curve("Rainbow", "localScale.y", [(2.6, 0.9), (4.0, 1.0)]),
        active("Sun", [(0, "false"), (3.0, "true")]), curve("Sun", "localPosition.x", [(0, 4.3)]),
        curve("Sun", "localPosition.y", [(3.0, 5.0), (4.4, 9.4)]), curve("Sun", "localRotation", [(3.0, 0), (6.5, 50)]),
        curve("Girl", "localPosition.y", [(4.2, -6.2), (4.5, -5.6), (4.8, -6.2), (5.1, -5.8), (5.4, -6.2)]),
        curve("Grandma", "localPosition.y", [(4.6, -6.8), (4.9, -6.4), (5.2, -6.8)]),
        curve("Camera", "localPosition.y", [(0, -0.8), (2.4, -0.8), (4.4, 0)]),
        curve("Camera", "orthographicSize", [(0, 10.5), (2.4, 10.5), (4.4, 12)], "Camera")],
        "events": [event(6.5, "OnEndAnimationSequence")]}

    def rise(path, x, t0, t1, sway, top):
        return [active(path, [(0, "true")]), curve(path, "localPosition.y", [(t0, -15.0), (t1, top)]),
                curve(path, "localPosition.x", [(t0 + i * (t1 - t0) / 4, x + (sway if i % 2 else 0)) for i in range(5)]),
                curve(path, "localRotation", [(t0 + i * (t1 - t0) / 4, 8 if i % 2 else -8) for i in range(5)])]

    balloon = {"length": 6.5, "curves": [
        active("Balloon", [(0, "false"), (0.3, "true")]), *pop("Balloon", 0.3, 0.9),
        curve("Balloon", "localPosition.y", [(1.6, -4.5), (6.5, 9.6)]),
        curve("Balloon", "localPosition.x", [(1.8, 4.6), (2.8, 3.6), (3.8, 4.4), (4.8, 3.2), (5.8, 3.9), (6.5, 3.4)]),
        curve("Balloon", "localRotation", [(1.8, 0), (2.8, 8), (3.8, -6), (4.8, 8), (5.8, -6)]),
        *rise("Balloon2", -4.6, 0.6, 6.5, 0.8, 10.8), *rise("Balloon3", -1.5, 1.0, 6.5, -0.7, 8.4),
        *rise("Balloon4", 1.4, 0.3, 6.5, 0.6, 11.2), *rise("Balloon5", 4.8, 1.2, 6.5, -0.8, 7.6),
        curve("Boy", "localPosition.y", [(1.8, -6.4), (2.1, -5.4), (2.4, -6.4), (2.7, -5.8), (3.0, -6.4)]),
        curve("Girl", "localPosition.y", [(2.0, -6.2), (2.3, -5.6), (2.6, -6.2), (3.4, -6.2), (3.7, -5.6), (4.0, -6.2)]),
        curve("Grandma", "localPosition.y", [(2.4, -6.8), (2.7, -6.4), (3.0, -6.8)]),
        curve("Dog", "localPosition.y", [(2.2, -9.4), (2.5, -8.8), (2.8, -9.4), (3.1, -8.8), (3.4, -9.4)]),
        curve("Camera", "localPosition.y", [(2.0, 0), (5.0, 0.5)]),
        curve("Camera", "orthographicSize", [(2.0, 12), (5.0, 11.5)], "Camera")],
        "events": [event(6.5, "OnEndAnimationSequence")]}
    clips = {"alarm_ring": morning, "rainbow_shine": rainbow, "balloon_float": balloon}
    return {"place": v, "sky": "#8FD3F4", "cast": cast, "clips": clips}


def harbour():
    cast = [person("harbour", "Fisher", "man-white-hair", (-3.6, -7.0), 1.1),
            person("harbour", "Sailor", "woman-red-hair", (3.4, -7.2), 1.1, flip=True),
            prop("harbour", "Crab", "crab", (0.6, -9.6), 0.6), prop("harbour", "Bird", "bird", (-4.5, 5.5), 0.6),
            prop("harbour", "Boat", "sailboat", (9.0, -1.2), 1.4), prop("harbour", "Plane", "airplane", (-9.0, 7.0), 1.2),
            prop("harbour", "Ship", "ship", (-2.5, 0.6), 1.2)]
    clips = {
        "entrance": {"length": 5.0, "curves": [
            curve("Fisher", "localPosition.x", [(0, -9.5), (2.5, -3.6)]),
            curve("Sailor", "localPosition.x", [(0.6, 9.5), (3.0, 3.4)]),
            curve("Bird", "localPosition.x", [(0, -8), (5, 6)]), curve("Bird", "localPosition.y", [(0, 4), (2.5, 6.5), (5, 5)]),
            curve("Camera", "localPosition.y", [(0, 3), (3.5, 0)]),
            curve("Camera", "orthographicSize", [(0, 9), (3.5, 12)], "Camera")],
            "events": [event(5.0, "OnEndEntranceAnimation")]},
        "sailboat_sail": {"length": 4.5, "curves": [
            curve("Boat", "localPosition.x", [(0, 9.0), (4.5, -9.0)]),
            curve("Boat", "localPosition.y", [(0, -1.2), (1.1, -0.9), (2.2, -1.2), (3.3, -0.9), (4.5, -1.2)]),
            curve("Sailor", "localScale.y", [(0, 1.1), (0.5, 1.25), (1.0, 1.1)])],
            "events": [event(4.5, "OnEndAnimationSequence")]},
        "airplane_leave": {"length": 5.0, "curves": [
            curve("Plane", "localPosition.x", [(0, -9.0), (5.0, 9.0)]),
            curve("Plane", "localPosition.y", [(0, 2.0), (5.0, 9.0)]),
            curve("Plane", "localRotation", [(0, 15), (5.0, 25)]),
            curve("Fisher", "localPosition.y", [(1, -7.0), (1.3, -6.4), (1.6, -7.0), (1.9, -6.4), (2.2, -7.0)])],
            "events": [event(5.0, "OnEndAnimationSequence")]},
    }
    return {"place": "harbour", "sky": "#FFB88A", "cast": cast, "clips": clips}


def forest():
    cast = [person("forest", "Grandpa", "old-man", (-3.4, -7.4), 1.1), person("forest", "Boy", "boy", (3.2, -8.0), flip=True),
            prop("forest", "Rabbit", "rabbit", (0.8, -10.2), 0.7), prop("forest", "Owl", "owl", (4.6, 1.4), 0.7),
            prop("forest", "Fox", "fox", (-5.0, -3.8), 0.7),
            prop("forest", "Mushroom", "mushroom", (-0.8, -4.6), 0.2),
            prop("forest", "Bridge", "bridge-at-night", (3.2, -2.4), 1.6, visible=False)]
    clips = {
        "entrance": {"length": 5.0, "curves": [
            curve("Grandpa", "localPosition.x", [(0, -9.5), (3.0, -3.4)]),
            curve("Boy", "localPosition.x", [(0.4, -9.5), (3.4, 3.2)]),
            curve("Rabbit", "localPosition.y", [(3.4, -10.2), (3.7, -9.4), (4.0, -10.2), (4.3, -9.6), (4.6, -10.2)]),
            curve("Camera", "localPosition.x", [(0, -1.0), (4.0, 0)]),
            curve("Camera", "orthographicSize", [(0, 10), (4.0, 12)], "Camera")],
            "events": [event(5.0, "OnEndEntranceAnimation")]},
        "mushroom_grow": {"length": 4.0, "curves": [
            curve("Mushroom", "localScale.x", [(0, 0.2), (2.5, 1.3)]), curve("Mushroom", "localScale.y", [(0, 0.2), (2.5, 1.3)]),
            curve("Fox", "localPosition.x", [(2.5, -5.0), (3.2, -7.5)])],
            "events": [event(4.0, "OnEndAnimationSequence")]},
        "bridge_cross": {"length": 5.0, "curves": [active("Bridge", [(0, "true")])] + [
            curve("Bridge", "localScale.x", [(0, 0.2), (1.0, 1.6)]), curve("Bridge", "localScale.y", [(0, 0.2), (1.0, 1.6)]),
            curve("Boy", "localPosition.x", [(1.5, 3.2), (4.5, 8.5)]), curve("Boy", "localPosition.y", [(1.5, -8.0), (3.0, -3.0), (4.5, -2.0)]),
            curve("Grandpa", "localPosition.x", [(2.0, -3.4), (5.0, 5.0)]), curve("Grandpa", "localPosition.y", [(2.0, -7.4), (5.0, -3.0)])],
            "events": [event(5.0, "OnEndAnimationSequence")]},
    }
    return {"place": "forest", "sky": "#B7E4C7", "cast": cast, "clips": clips}


def party():
    cast = [person("party", "Girl", "girl", (0.0, -6.8), 1.1, order=11, reactions=("Surprise", "birthday-cake")),
            person("party", "Guest1", "woman-dancing", (-3.8, -7.4), 1.1, reactions=("Surprise", "Dance")),
            person("party", "Guest2", "man-dancing", (3.8, -7.4), 1.1, reactions=("Stand", "Surprise", "Dance"), flip=True),
            person("party", "Bully", "man-pouting", (5.2, -7.8), 1.0, reactions=()),
            prop("party", "Balloon", "balloon", (-5.0, 1.5), 0.9), prop("party", "Popper", "party-popper", (5.0, 2.0), 0.7),
            prop("party", "Gift", "wrapped-gift", (-2.2, -3.6), 0.7),
            prop("party", "Cake", "birthday-cake", (0.0, -3.5), 1.1, order=14, visible=False),
            prop("party", "Wine", "bottle-with-popping-cork", (2.4, -3.4), 0.9, order=14, visible=False),
            prop("party", "Glass", "wine-glass", (3.6, -3.9), 0.5, order=14, visible=False)]
    clips = {
        "entrance": {"length": 6.0, "curves": [
            curve("Guest1", "localPosition.x", [(0, -9.0), (2.5, -3.8)]),
            curve("Guest2", "localPosition.x", [(0.5, 9.0), (3.0, 3.8)]),
            curve("Bully", "localPosition.x", [(3.0, 9.5), (5.0, 5.2)]),
            curve("Balloon", "localPosition.y", [(0, -2.0), (6.0, 1.5)]),
            curve("Camera", "orthographicSize", [(0, 8.5), (4.0, 12)], "Camera"),
            curve("Camera", "localPosition.y", [(0, -3.5), (4.0, 0)])],
            "events": [event(0.0, "TriggerGuestsIdle"), event(6.0, "OnEndEntranceAnimation")]},
        "birthday-cake": {"length": 6.0, "curves": [active("Cake", [(0, "true")])] + [
            curve("Cake", "localScale.x", [(0, 0.1), (1.2, 1.1)]), curve("Cake", "localScale.y", [(0, 0.1), (1.2, 1.1)]),
            curve("Camera", "orthographicSize", [(0, 12), (1.5, 9), (5.0, 9), (6.0, 12)], "Camera"),
            curve("Camera", "localPosition.y", [(0, 0), (1.5, -3.0), (5.0, -3.0), (6.0, 0)])],
            "events": [event(0.0, "TriggerGuestsIdle"), event(1.0, "TriggerGirlSurprise"), event(2.2, "GirlBirdayCake"),
                       event(3.6, "StartBirdayCake"), event(6.0, "OnEndAnimationSequence")]},
        "wine-bottle": {"length": 5.0, "curves": [active("Wine", [(0, "true")]), active("Glass", [(0, "true")]),
                                                         active("Cake", [(0, "true")])] + [
            curve("Wine", "localRotation", [(1.0, 0), (1.4, -25), (1.8, 0)]),
            curve("Wine", "localPosition.y", [(0, -1.0), (1.0, -3.4)]),
            curve("Bully", "localPosition.x", [(2.0, 5.2), (4.5, 9.5)])],
            "events": [event(0.0, "TriggerGuestsIdle"), event(1.6, "StartWineBottle"), event(5.0, "OnEndAnimationSequence")]},
    }
    return {"place": "party", "sky": "#FCE3EC", "cast": cast, "clips": clips, "episode4": True}


def castle():
    cast = [person("castle", "Princess", "princess", (-3.0, -6.0), 1.1), person("castle", "Mage", "man-mage", (3.2, -6.2), 1.1, flip=True),
            person("castle", "Guard", "man-guard", (5.4, -5.6), 0.9), prop("castle", "Snowman", "snowman", (-5.2, -6.2), 0.9),
            prop("castle", "Ghost", "ghost", (0.0, 2.0), 0.1, order=14, visible=False),
            prop("castle", "Crown", "crown", (-3.0, -6.2), 0.5, order=14, visible=False),
            prop("castle", "Sparkles", "sparkles", (0.0, 1.0), 1.4, order=15, visible=False)]
    clips = {
        "entrance": {"length": 5.5, "curves": [
            curve("Princess", "localPosition.x", [(0, -9.5), (3.0, -3.0)]),
            curve("Mage", "localPosition.x", [(0.8, 9.5), (3.6, 3.2)]),
            curve("Camera", "localPosition.y", [(0, 4.0), (4.0, 0)]),
            curve("Camera", "orthographicSize", [(0, 8), (4.0, 12)], "Camera")],
            "events": [event(5.5, "OnEndEntranceAnimation")]},
        "ghost_boo": {"length": 4.5, "curves": [active("Ghost", [(0, "true"), (4.4, "false")])] + [
            curve("Ghost", "localScale.x", [(0, 0.1), (1.0, 1.4)]), curve("Ghost", "localScale.y", [(0, 0.1), (1.0, 1.4)]),
            curve("Ghost", "localPosition.y", [(0, 2.0), (1.0, -2.0), (3.5, -1.0), (4.4, 8.0)]),
            curve("Guard", "localPosition.x", [(1.0, 5.4), (2.5, 9.5)])],
            "events": [event(4.5, "OnEndAnimationSequence")]},
        "castle_finale": {"length": 7.0, "curves": [active("Crown", [(0, "true")]), active("Sparkles", [(0, "false"), (2.5, "true")])] + [
            curve("Crown", "localPosition.y", [(0, 4.0), (2.0, -6.2)]),
            curve("Sparkles", "localRotation", [(2.5, 0), (7.0, 90)]),
            curve("Princess", "localPosition.y", [(2.2, -6.0), (2.5, -5.2), (2.8, -6.0)]),
            curve("Camera", "orthographicSize", [(0, 12), (3.0, 9), (6.0, 9), (7.0, 12)], "Camera"),
            curve("Camera", "localPosition.y", [(0, 0), (3.0, -3.0), (6.0, -3.0), (7.0, 0)])],
            "events": [event(7.0, "OnEndAnimationSequence")]},
    }
    return {"place": "castle", "sky": "#2B3A67", "cast": cast, "clips": clips}


def find(objects, path):
    head, _, rest = path.partition("/")
    for o in objects:
        if o["name"] == head:
            return find(o["children"], rest) if rest else o
    return None


def rest_value(cast, path, typ, prop):
    """The value a property has in the scene as written (what a cinematic starts from)."""
    if path == "Camera":
        return 12 if prop == "orthographicSize" else 0
    o = find(cast, path)
    assert o is not None, path
    t = o["transform"]
    if typ == "GameObject":
        return 0 if o.get("active") is False else 1
    if prop.startswith("localPosition."):
        return t["position"]["xyz".index(prop[-1])]
    if prop.startswith("localScale."):
        return t["scale"]["xyz".index(prop[-1])]
    if prop == "localRotation":
        return 0
    if prop == "color.a":
        return 1
    raise AssertionError((path, prop))


def settle(ep):
    """Each cinematic starts from the scene as written: what another cinematic of the place moves
    and this one does not is held at its first value (a replayed level shows no leftovers)."""
    touched = {(c["path"], c["type"], c["property"]) for clip in ep["clips"].values() for c in clip["curves"]}
    for clip in ep["clips"].values():
        own = {(c["path"], c["type"], c["property"]) for c in clip["curves"]}
        for key in sorted(touched - own):
            clip["curves"].append({"path": key[0], "type": key[1], "property": key[2],
                                   "keys": [[0, rest_value(ep["cast"], *key)]], "interpolation": "linear"})


EPISODES = {1: village, 2: harbour, 3: forest, 4: party, 5: castle}


def rig(ep):
    clips = {"idle": {"length": 1.0, "loop": True}}
    clips.update(ep["clips"])
    triggers = [n for n in ep["clips"]]
    states = [{"name": "Idle", "clip": "idle"}] + [{"name": t, "clip": t} for t in triggers]
    controller = {"parameters": [{"name": t, "type": "trigger"} for t in triggers], "defaultState": "Idle",
                  "states": states, "transitions": [{"from": "*", "to": t, "trigger": t} for t in triggers],
                  "clips": clips}
    comps = [{"type": "Animator", "fields": {"controller": controller}},
             {"type": "CinematicController", "fields": {"animator": "Cinematic", "cinematicCamera": "Cinematic/Camera"}},
             {"type": "CinematicAnimations"}]
    if ep.get("episode4"):
        comps.append({"type": "Episode4", "fields": {
            "Guest1": "Cinematic/Guest1/Body", "Guest2": "Cinematic/Guest2/Body",
            "Girl": "Cinematic/Girl/Body", "Bully": "Cinematic/Bully/Body"}})
    camera = {"name": "Camera", "layer": LAYER, "transform": {"position": [0, 0, -10]},
              "components": [{"type": "Camera", "fields": {"orthographicSize": 12, "depth": 1, "cullingMask": [LAYER],
                                                            "clearFlags": "SolidColor", "backgroundColor": ep["sky"]}}]}
    background = obj("Background", (0, 0), 1.0, [sprite(ep["place"], "background", -100, PPU)])
    return {"name": "Cinematic", "layer": LAYER, "transform": {"position": [0, 0, 0]}, "components": comps,
            "children": [camera, background] + ep["cast"]}


def check(scene, ep, number):
    """Every cinematic ends with its event, at its clip's end."""
    for name, clip in ep["clips"].items():
        want = "OnEndEntranceAnimation" if name == "entrance" else "OnEndAnimationSequence"
        ends = [e for e in clip["events"] if e["function"] == want]
        assert ends and ends[-1]["time"] == clip["length"], (number, name)
    if number > 1:
        assert "entrance" in ep["clips"], number


def main():
    # The whole table: episode 1's rows (tools/levels/episode1.json) and episodes 2 to 5's.
    table = json.load(open(os.path.join(ROOT, "content", "config", "GameConfig.json")))["LevelsInfo"]
    for number, make in EPISODES.items():
        ep = make()
        settle(ep)
        for i, row in enumerate(table):
            if i // 20 + 1 == number and row["Cinematic"]:
                assert row["Cinematic"] in ep["clips"], (row["Cinematic"], number)
        scene = {"name": f"episode{number}", "objects": [rig(ep)]}
        check(scene, ep, number)
        path = os.path.join(ROOT, "content", "scenes", f"episode{number}.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(path, ROOT), "cinematics:", ", ".join(ep["clips"]) or "none")


if __name__ == "__main__":
    main()
