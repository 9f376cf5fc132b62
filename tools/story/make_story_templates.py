#!/usr/bin/env python3
"""Writes the story's screen templates (content/story/menus/): the level select with its episode
page, level button and page dot, the cinematic menu, the replay, hearts, unlock and gift popups,
the speech bubble, and the persistent SOHolder. They take the place of the shell's placeholders of
the same names (their folder is searched first). Shapes and palette follow the shell's templates
(tools/ui_templates/make_ui_templates.py).
Run from anywhere: python3 tools/story/make_story_templates.py"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "story")
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui_templates"))
from template_nodes import STRETCH, obj, rt  # noqa: E402
from kit_nodes import INK, WHITE, button, call, fix_self_refs, image, label, popup_root, reset_ids, sprite_obj  # noqa: E402

# The episodes' places, in episode order: each page's banner is its place's scene (UI/banner_<place>).
BANNERS = ["village", "harbour", "forest", "party", "castle"]


def menu_root(name, component, fields, children, background="bg_story"):
    kids = [obj("Background", STRETCH, [image(raycast=True, sprite=background)])] if background else []
    return obj(name, STRETCH,
               [{"type": "CanvasGroup"}, {"type": "UIManagerHandlers"},
                {"type": "Animator", "fields": {"controller": "MenuAnimator", "unscaledTime": True}},
                {"type": component, "fields": fields}], kids + children)


def with_id(o, path, oid):
    """Gives the object at `path` (child names) below `o` the id `oid`."""
    for name in path:
        o = next(c for c in o["children"] if c["name"] == name)
    o["id"] = oid
    return o


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    reset_ids()
    with open(path, "w", encoding="utf-8") as f:
        json.dump(fix_self_refs(data) if "components" in data else data, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---------------------------------------------------------------- level select

# A level: a cream kit tile with its number on a badge; the player's drawing on a white card once
# won; the level to play next pulses orange; a locked one is a grey tile with a lock. The face is
# tinted by LevelItem (white when open, grey when locked).
level_button = button("LevelButton", "tile", "cream", [call(".", "LevelItem", "OnButtonPressed")], oid="levelTile",
                      content_extra=[
    obj("Card", rt(pos=(0, -6), size=(156, 156)), [image(sprite="white_round")], [
        obj("Next", rt(size=(156, 156)), [image("#FF9F1C", sprite="white_round"),
                                          {"type": "Animator", "fields": {"controller": "UILoop", "unscaledTime": True}},
                                          {"type": "PlayStateWhenShown", "fields": {"triggerValue": "Pulse"}}],
            [sprite_obj("Play", "icon_play", pos=(6, 0), size=(104, 104))], oid="next", active=False),
        # Square and as large as the card: it covers the next-level mark.
        obj("Drawing", rt(size=(156, 156)), [image()], oid="drawing", active=False)]),
    obj("Lock", rt(size=(200, 210)), [image(sprite="tile_grey")],
        [sprite_obj("Icon", "emoji_lock", pos=(0, -6), size=(110, 110))], oid="lock", active=False),
    obj("Badge", rt(pos=(-70, 78), size=(84, 84)), [image(INK, sprite="white_circle")],
        [label("Number", rt(size=(84, 72)), literal="1", size=48, color=WHITE, bold=True, oid="number",
               follow_font=False, wrap=False)])])
level_button["transform"]["sizeDelta"] = [200, 210]
level_button["components"].append({"type": "LevelItem", "fields": {
    "roundInfo": "RoundInfo", "gameData": "SaveGameData", "LockMask": "#lock", "Level": "#number",
    "button": ".", "imgDraw": "#drawing", "topImg": ".", "activeColor": "#FFFFFF", "inactiveColor": "#B9B3C6",
    "NextMark": "#next"}})
write("menus/LevelButton.json", level_button)

episode_page = obj("EpisodePage", rt((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (1080, 1560)),
                   [{"type": "Episode", "fields": {"Title": "#title", "Banner": "#banner", "Content": "#grid",
                                                   "Item": "LevelButton", "roundInfo": "RoundInfo",
                                                   "gameData": "SaveGameData"}},
                    {"type": "LayoutElement", "fields": {"preferredWidth": 1080, "preferredHeight": 1560}}],
                   [obj("Banner", rt((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(960, 400)), [image()], oid="banner"),
                    obj("Ribbon", rt((0.5, 1), pivot=(0.5, 0.5), pos=(0, -392), size=(700, 190)),
                        [image(sprite="ribbon_narrow_orange")],
                        [label("Title", rt(pos=(0, 25), size=(480, 110)), literal="Episode 1", size=72, color=WHITE,
                               outline=True, display=True, wrap=False, oid="title")]),
                    obj("Grid", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -500), size=(920, 1060)),
                        [{"type": "GridLayoutGroup", "fields": {"cellSize": [200, 210], "gridSpacing": [36, 4],
                                                                "constraint": 1, "constraintCount": 4,
                                                                "childAlignment": 1}}], oid="grid")])
write("menus/EpisodePage.json", episode_page)

write("menus/PageDot.json", obj("PageDot", rt(size=(40, 40)), [image(sprite="white_circle")]))

level_select = menu_root("MenuLevelSelect", "MenuLevel", {
    "roundInfo": "RoundInfo", "saveGameData": "SaveGameData", "epsSroller": "#scroll",
    "EpisodeTemplate": "EpisodePage", "EpisodeParent": "#row",
    "episodeBanner": [{"texture": "UI/banner_" + b} for b in BANNERS]}, [
    obj("Ribbon", rt((0.5, 1), pivot=(0.5, 0.5), pos=(40, -110), size=(700, 190)), [image(sprite="ribbon_narrow_purple")],
        [label("Title", rt(pos=(0, 25), size=(480, 110)), key="UI_LEVEL_SELECT", size=76, color=WHITE, outline=True,
               display=True, wrap=False)]),
    button("Home", "btn_round", "blue", [call(".", "UIManagerHandlers", "OnHomeButtonPressed")], pos=(40, -30),
           icon="back", scale=0.8, anchor=(0, 1), pivot=(0, 1)),
    obj("Scroll", rt((0, 0), (1, 1), (0.5, 0.5), (0, -60), (0, -380)),
        [image("#FFFFFF00", raycast=True), {"type": "Mask", "fields": {"showMaskGraphic": False}},
         {"type": "ScrollRect", "fields": {"content": "#row", "horizontal": True, "vertical": False, "inertia": False}},
         {"type": "EpisodesScroller", "fields": {"roundInfo": "RoundInfo", "gameData": "SaveGameData",
                                                 "dotGroup": "#dots", "dotItemTemplate": "PageDot",
                                                 "activeDotColor": "#FF9F1C", "inactiveDotColor": "#FFFFFF99",
                                                 "scrollRect": "#scroll", "speed": 0.5}}],
        [obj("Row", rt((0, 0), (0, 1), (0, 0.5), (0, 0), (1080, 0)),
             [{"type": "HorizontalLayoutGroup", "fields": {"childAlignment": 3}},
              {"type": "ContentSizeFitter", "fields": {"horizontalFit": 2}}], oid="row")], oid="scroll"),
    obj("Dots", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 70), size=(600, 40)),
        [{"type": "HorizontalLayoutGroup", "fields": {"spacing": 28, "childAlignment": 4}}], oid="dots"),
])
write("menus/MenuLevelSelect.json", level_select)

# ---------------------------------------------------------------- cinematic menu

skip = button("Skip", "btn", "purple", [call(".", "MenuCinematic", "OnSkipButtonPressed")], pos=(-40, 60),
              key="UI_SKIP", icon="skip", text_size=60, scale=0.8, anchor=(1, 0), pivot=(1, 0), oid="skip")
skip["active"] = False
write("menus/MenuCinematic.json", menu_root("MenuCinematic", "MenuCinematic", {
    "gameData": "SaveGameData", "SkipButton": "#skip", "SkipCinematicEvent": "SkipCinematic",
    "DelayTimeForShowingSkip": 3}, [skip], background=None))

# ---------------------------------------------------------------- replay

write("menus/PopupReplay.json", popup_root("PopupReplay", "PopupReplay", {
    "levelText": "#level", "renderImage": "#picture", "renderTexture": {"name": "OtherDrawingImage", "width": 512, "height": 512, "depth": 0},
    "ActiveCameraRenderTexture": "ActiveCameraRenderTexture", "AutoDrawingEvent": "AutoDrawingEvent",
    "StopAutoDrawingEvent": "StopAutoDrawingEvent", "EraseEvent": "EraseEvent", "roundInfo": "RoundInfo",
    "gameData": "SaveGameData", "ShareEvent": "ShareEvent"}, [
    # The level's number on the title band, the replayed drawing on a white card.
    obj("Ribbon", rt(pos=(-30, 670), size=(700, 190)), [image(sprite="ribbon_narrow_orange")],
        [label("Title", rt(pos=(-40, 25), size=(380, 110)), key="UI_LEVEL", size=76, color=WHITE, outline=True,
               display=True, wrap=False),
         obj("Badge", rt(pos=(200, 25), size=(120, 120)), [image(INK, sprite="white_circle")],
             [obj("Face", rt(size=(104, 104)), [image("#FFF4D6", sprite="white_circle")]),
              label("Level", rt(size=(104, 90)), literal="1", size=64, color=INK, bold=True, display=True,
                    wrap=False, oid="level")])]),
    obj("Frame", rt(pos=(0, 90), size=(740, 740)), [image(INK, sprite="white_round")],
        [obj("Paper", rt(size=(724, 724)), [image(sprite="white_round")]),
         obj("Picture", rt(size=(680, 680)), [{"type": "RawImage", "fields": {"color": "#FFFFFF"}}], oid="picture")]),
    button("Redraw", "btn_wide", "green", [call(".", "PopupReplay", "OnReplay")], pos=(-100, -460), key="UI_REDRAW",
           text_size=60),
    # Drawing again costs a heart.
    sprite_obj("Heart", "emoji_heart", pos=(-390, -400), size=(84, 84)),
    button("Share", "btn_round", "blue", [call(".", "PopupReplay", "OnShareButtonPressed")], pos=(310, -460),
           icon="share"),
], panel="large"))

# ---------------------------------------------------------------- hearts popup

video = button("Video", "btn_wide", "orange", [], pos=(0, -140), key="UI_WATCH_VIDEO", emoji="video", text_size=56,
               scale=1.1, oid="video")
with_id(video, ["Content", "Icon"], "videoIcon")
video["components"].append({"type": "RewardedVideoButton", "fields": {"button": "#video",
                                                                      "grayScaleImages": ["#video", "#videoIcon"]}})
life_info = obj("LifeInfo", rt(pos=(0, 190), size=(820, 360)),
                [{"type": "LifeInfo", "fields": {
                    "HeartPref": "#heart0", "HeartsContainer": "#row",
                    "HeartSprites": ["UI/emoji_heart", "UI/emoji_heart_empty"], "Description": "#next",
                    "gameData": "SaveGameData", "rewardedButton": "#video"}}],
                [obj("Row", rt(pos=(0, 50), size=(800, 230)),
                     [{"type": "GridLayoutGroup", "fields": {"cellSize": [130, 110], "gridSpacing": [20, 10],
                                                             "constraint": 1, "constraintCount": 5, "childAlignment": 4}}],
                     [obj("Heart0", rt(size=(100, 100)), [image(sprite="emoji_heart")], oid="heart0")], oid="row"),
                 label("Next", rt(pos=(0, -135), size=(800, 80)), literal="", size=52, color=INK, bold=True, oid="next")])
write("menus/PopupHearts.json", popup_root("PopupHearts", "PopupHeart", {"InitFirebaseEvent": "InitFirebaseEvent"}, [
    life_info,
    video,
    button("Invite", "btn", "blue", [call(".", "PopupHeart", "OnInviteButtonPressed")], pos=(-195, -350),
           key="UI_INVITE", text_size=56, scale=0.92),
    button("OK", "btn", "green", [call(".", "PopupHeart", "OnCloseButton")], pos=(195, -350), key="UI_OK",
           scale=0.92),
], panel="medium", title_key="UI_HEARTS", ribbon="red"))

# ---------------------------------------------------------------- unlock popup

unlocked = popup_root("PopupUnlocked", "PopupUnlocked", {
    "shopData": "ShopData", "gameData": "SaveGameData", "Title": "#title", "HeartGroup": "#hearts",
    "plusHearts": "#plus", "ColorGroup": "#colour", "ColorItem": "#swatch"}, [
    sprite_obj("Sparkles", "emoji_sparkles", pos=(-300, 150), size=(110, 110)),
    obj("Hearts", rt(pos=(0, 50), size=(600, 300)), [], [
        sprite_obj("Heart", "emoji_heart", pos=(-100, 0), size=(240, 240)),
        label("Plus", rt(pos=(150, 0), size=(260, 180)), literal="+4", size=120, color="#E8484E", bold=True,
              oid="plus", follow_font=False, display=True)],
        oid="hearts", active=False),
    obj("Colour", rt(pos=(0, 50), size=(600, 300)), [], [
        obj("Ring", rt(size=(300, 300)), [image(INK, sprite="white_circle")]),
        obj("Swatch", rt(size=(276, 276)), [image(sprite="white_circle")], oid="swatch"),
        sprite_obj("Palette", "emoji_palette", pos=(150, -100), size=(140, 140))],
        oid="colour", active=False),
    button("Collect", "btn_wide", "green", [call(".", "PopupUnlocked", "OnCollect")], pos=(0, -210), key="UI_COLLECT",
           text_size=64),
], title_oid="title", ribbon="green", close=False)
# The reward's title is set at run time and may be long ("Bạn xứng đáng được thưởng!"): two lines on the band.
unlocked_title = with_id(unlocked, ["Panel", "Ribbon", "Title"], "title")
unlocked_title["components"][0]["fields"]["wrap"] = True
unlocked_title["transform"]["sizeDelta"] = [600, 150]
write("menus/PopupUnlocked.json", unlocked)

# ---------------------------------------------------------------- gift popup (frame)

write("menus/PopupGift.json", popup_root("PopupGift", "PopupGift", {
    "GiftTabButton": "#sendtab", "InboxTabButton": "#inboxtab", "GiftContent": "#send", "InboxContent": "#inbox",
    "lbTitle": "#title"}, [
    button("SendTab", "btn", "orange", [call(".", "PopupGift", "OnGiftTabPressed")], pos=(-200, 300), key="UI_SEND_HEARTS",
           text_size=48, scale=0.95, oid="sendtab"),
    button("InboxTab", "btn", "blue", [call(".", "PopupGift", "OnInboxTabPressed")], pos=(200, 300), key="UI_GET_HEARTS",
           text_size=48, scale=0.95, oid="inboxtab"),
    obj("Send", rt(pos=(0, -130), size=(780, 600)), [image("#F6E7CF", sprite="white_round")],
        [sprite_obj("Gift", "emoji_gift", size=(220, 220))], oid="send"),
    obj("Inbox", rt(pos=(0, -130), size=(780, 600)), [image("#E3EEFB", sprite="white_round")],
        [sprite_obj("Mail", "emoji_mail", size=(220, 220))], oid="inbox",
        active=False),
], panel="medium", title_oid="title", ribbon="purple"))

# ---------------------------------------------------------------- the bubble and the holder

write("menus/SOHolder.json", obj("SOHolder", {"position": [0, 0, 0]}, [{"type": "SOHolder", "fields": {
    "roundInfo": "RoundInfo", "shopData": "ShopData", "MenuFocus": "MenuFocusEvent", "CinematicEvent": "CinematicEvent",
    "SwitchCamera": "SwitchCamera", "SkipCinematic": "SkipCinematic",
    "EndAnimationSequencesEvent": "EndAnimationSequencesEvent", "EndEntranceAnimationEvent": "EndEntranceAnimationEvent"}},
    # Rewards: a colour unlocked by a progress counter opens the unlock popup.
    {"type": "RewardListener", "fields": {"saveGameData": "SaveGameData", "shopData": "ShopData", "roundInfo": "RoundInfo"}},
    {"type": "IntEventListener", "fields": {"Event": "UnlockedItemEvent", "Response": [
        {"target": ".", "component": "RewardListener", "method": "OnUnlockedItem"}]}},
    {"type": "BasicEventListener", "fields": {"Event": "LoginSuccessEvent", "Response": [
        {"target": ".", "component": "RewardListener", "method": "OnLoginSuccess"}]}},
    {"type": "StringEventListener", "fields": {"Event": "FriendsInvitedResponseEvent", "Response": [
        {"target": ".", "component": "RewardListener", "method": "OnFriendsInvitedResponse"}]}}]))

write("assets/StoryChannels.json", [
    {"name": n, "type": "BasicEvent"} for n in
    ["SkipCinematic", "EndAnimationSequencesEvent", "EndEntranceAnimationEvent", "StopAutoDrawingEvent", "InitFirebaseEvent"]] + [
    # CinematicEvent, SwitchCamera, EraseEvent, ActiveCameraRenderTexture are the level flow's.
    {"name": "AutoDrawingEvent", "type": "PointsInfoEvent"}])
print("wrote", os.path.normpath(ROOT))
