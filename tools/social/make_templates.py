#!/usr/bin/env python3
"""Writes content/social/menus: the gift popup, its row and the social login dialog.

Pieces (backdrop, panel, ribbon, close and wide buttons) are taken from the connect popup so
the social screens look like the rest of the shell. Run from the repository root."""
import copy
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONNECT = json.loads((ROOT / "content/ui/menus/PopupConnect.json").read_text())
OUT = ROOT / "content/social/menus"


def find(node, name):
    if node.get("name") == name:
        return node
    for c in node.get("children", []):
        r = find(c, name)
        if r:
            return r
    return None


def rect(pos, size, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def node(name, pos, size, components=(), children=(), id=None, active=True):
    n = {"name": name, "layer": 5, "transform": rect(pos, size), "components": list(components),
         "children": list(children)}
    if id:
        n["id"] = id
    if not active:
        n["active"] = False
    return n


SELF = "@self"


def text(value, size=48, color="#3A2745", bold=True, outline=None, align=4, key=None):
    fields = {"text": value, "fontSize": size, "color": color, "bold": bold, "raycastTarget": False,
              "alignment": align, "wrap": True}
    if outline:
        fields["textMaterial"] = {"outline": outline, "outlineColor": "#3A2745"}
    comps = [{"type": "Text", "fields": fields}]
    if key:
        comps.append({"type": "AutoLoadLocalization", "fields": {"String_ID": key, "UpdateText": SELF}})
    comps += [{"type": "AutoLoadFont", "fields": {"shouldUpdateSize": False, "IsOutlineText": bool(outline),
                                                 "UpdateText": SELF}},
              {"type": "TextFit"}]
    return comps


def bind_self(n):
    """Points the text components' "UpdateText" at their own object (given an id when it has none)."""
    uses = [c for c in n["components"] if c.get("fields", {}).get("UpdateText") == SELF]
    if uses:
        counter[0] += 1
        n.setdefault("id", "%s_text%d" % (n["name"].lower(), counter[0]))
        for c in uses:
            c["fields"]["UpdateText"] = "#" + n["id"]
    for c in n.get("children", []):
        bind_self(c)
    return n


def image(sprite, color="#FFFFFF", raycast=False):
    return {"type": "Image", "fields": {"color": color, "raycastTarget": raycast, "sprite": sprite}}


counter = [0]


def button(name, pos, size, sprite, label, target_component, method, key=None, label_id=None, font=54, target="."):
    """A wide button in the connect popup's style, its label localised by key when given."""
    counter[0] += 1
    b = copy.deepcopy(find(CONNECT, "Login"))
    b["name"] = name
    b["transform"] = rect(pos, size)
    for c in b["components"]:
        if c["type"] == "Image":
            c["fields"]["sprite"] = sprite
        if c["type"] == "Button":
            c["fields"]["onClick"] = [{"target": target, "component": target_component, "method": method}]
        if c["type"] == "ButtonPressedSprite":
            c["fields"]["pressedSprite"] = sprite + "_pressed"
            c["fields"]["content"] = "#%s_content" % name.lower()
    content = b["children"][0]
    content["id"] = "%s_content" % name.lower()
    content["transform"]["sizeDelta"] = list(size)
    lab = content["children"][0]
    lab["id"] = label_id or "%s_label%d" % (name.lower(), counter[0])
    lab["transform"]["sizeDelta"] = [size[0] - 40, size[1] * 0.72]
    lab["components"] = text(label, font, "#FFFFFF", True, outline=4, key=key)
    return b


def popup_frame(root_components, panel_size, title_id):
    dim = copy.deepcopy(CONNECT["children"][0])
    panel = copy.deepcopy(CONNECT["children"][1])
    panel["transform"]["sizeDelta"] = list(panel_size)
    ribbon = copy.deepcopy(find(panel, "Ribbon"))
    ribbon["transform"]["anchoredPosition"] = [-30, panel_size[1] / 2 - 10]
    title = ribbon["children"][0]
    # The ribbon's font components name the title by its id: they follow it.
    old = "#" + title["id"]
    title["id"] = title_id
    title["components"] = [c for c in title["components"] if c["type"] != "AutoLoadLocalization"]
    for c in title["components"]:
        for k, v in c.get("fields", {}).items():
            if v == old:
                c["fields"][k] = "#" + title_id
    close = copy.deepcopy(find(panel, "Close"))
    close["transform"]["anchoredPosition"] = [400, panel_size[1] / 2 - 50]
    panel["children"] = [ribbon, close]
    return dim, panel, close


def gift_popup():
    dim, panel, close = popup_frame([], (880, 1300), "title")
    for c in close["components"]:
        if c["type"] == "Button":
            c["fields"]["onClick"] = [{"target": ".", "component": "PopupGift", "method": "OnCloseButton"}]
    # The popup component is the shell's (it picks the tab by whether gifts wait).
    tabs = node("Tabs", (0, 470), (760, 120), children=[
        button("SendTabButton", (-190, 0), (360, 120), "UI/btn_small_blue", "UI_SEND_HEARTS", "PopupGift",
               "OnGiftTabPressed", key="UI_SEND_HEARTS", font=40) | {"id": "sendTabButton"},
        button("InboxTabButton", (190, 0), (360, 120), "UI/btn_small_green", "UI_GET_HEARTS", "PopupGift",
               "OnInboxTabPressed", key="UI_GET_HEARTS", font=40) | {"id": "inboxTabButton"},
    ])
    rows = lambda id: node("Rows", (0, 60), (800, 700), [
        {"type": "VerticalLayoutGroup", "fields": {"spacing": 12, "childAlignment": 1}}], id=id)
    waiting = node("Waiting", (0, 60), (800, 700), [image("UI/white_round", "#FFFFFFE6", True)], id="waiting",
                   active=False, children=[
        node("Clock", (0, 150), (180, 180), [image("UI/emoji_hourglass")]),
        node("Label", (0, -20), (720, 100), text("Every friend has a heart today. More tomorrow in", 40)),
        node("Time", (0, -130), (500, 110), text("00:00:00", 72, "#E8484E"), id="time"),
    ])
    send_tab = node("SendTab", (0, 0), (880, 1300), [
        {"type": "GiftingTab", "fields": {"gameData": "SaveGameData", "ItemTemplate": "GiftItem",
                                          "Content": "#sendRows", "ShowLoadingEvent": "ShowGiftLoadingEvent",
                                          "InitFireBaseEvent": "InitFireBaseEvent", "objWaiting": "#waiting",
                                          "lbTime": "#time"}}], id="send", children=[
        rows("sendRows"), waiting,
        button("SendAll", (-200, -470), (380, 150), "UI/btn_wide_green", "UI_SEND_ALL", "GiftingTab",
               "SendAllFriends", key="UI_SEND_ALL", font=46, target="#send"),
        button("Invite", (200, -470), (380, 150), "UI/btn_wide_blue", "UI_INVITE", "InviteFriendButton",
               "OnPressed", key="UI_INVITE", font=46, target="#invite") | {"id": "invite"},
    ])
    invite = send_tab["children"][-1]
    invite["components"].append({"type": "InviteFriendButton", "fields": {
        "RewardedGroup": "#inviteReward", "RewardNumber": "#inviteRewardText", "FBInviteEvent": "FBInviteEvent"}})
    invite["children"].append(node("Reward", (150, 70), (130, 70), [image("UI/white_round", "#E8484E")],
                                   id="inviteReward", children=[
        node("Text", (0, 0), (120, 60), text("+1", 40, "#FFFFFF"), id="inviteRewardText")]))
    inbox_tab = node("InboxTab", (0, 0), (880, 1300), [
        {"type": "GiftsInboxTab", "fields": {"gameData": "SaveGameData", "InboxItemTemplate": "GiftItem",
                                             "Content": "#inboxRows", "EmptyObject": "#empty",
                                             "ShowLoadingEvent": "ShowGiftLoadingEvent",
                                             "InitFireBaseEvent": "InitFireBaseEvent"}}], id="inbox", active=False,
                     children=[
        rows("inboxRows"),
        node("Empty", (0, 60), (800, 600), id="empty", active=False, children=[
            node("Gift", (0, 120), (220, 220), [image("UI/emoji_gift")]),
            node("Label", (0, -110), (720, 140), text("UI_NO_GIFTS", 52, key="UI_NO_GIFTS")),
        ]),
    ])
    loading = node("Loading", (0, 60), (260, 260), [image("UI/emoji_hourglass")], id="loading", active=False)
    panel["components"].append({"type": "BoolEventListener", "fields": {
        "Event": "ShowGiftLoadingEvent",
        "Response": [{"target": "#loading_host", "component": "LoadingIndicator", "method": "Show"}]}})
    host = node("LoadingHost", (0, 0), (10, 10), [{"type": "LoadingIndicator", "fields": {"target": "#loading"}}],
                id="loading_host")
    panel["children"] = [panel["children"][0], panel["children"][1], tabs, send_tab, inbox_tab, loading, host]
    return {"name": "PopupGift", "layer": 5, "transform": {"type": "RectTransform", "stretch": True},
            "components": [{"type": "CanvasGroup"}, {"type": "UIManagerHandlers"},
                           {"type": "Animator", "fields": {"controller": "UIPopup", "unscaledTime": True}},
                           {"type": "PopupGift", "fields": {"GiftContent": "#send", "InboxContent": "#inbox",
                                                            "lbTitle": "#title", "GiftTabButton": "#sendTabButton",
                                                            "InboxTabButton": "#inboxTabButton"}}],
            "children": [dim, panel]}


def gift_item():
    row = node("GiftItem", (0, 0), (800, 120), [
        image("UI/white_round", "#FFFFFF", True),
        {"type": "GiftItem", "fields": {"Avatar": "#avatar", "MainText": "#name", "SubText": "#sub",
                                        "ButtonText": "#buttonText", "Background": ".", "button": "#button",
                                        "HierachyColors": ["#FFFFFF", "#F1E9FA"]}}])
    row["children"] = [
        node("Avatar", (-330, 0), (96, 96), [{"type": "RawImage", "fields": {"color": "#FFFFFF"}}], id="avatar"),
        node("Name", (-60, 18), (420, 60), text("", 44, align=3), id="name"),
        node("Sub", (-60, -30), (420, 44), text("", 32, "#7A6A85", False, align=3), id="sub"),
        button("Button", (290, 0), (190, 100), "UI/btn_small_orange", "UI_SEND", "GiftItem", "OnButtonPressed",
               label_id="buttonText", font=40) | {"id": "button"},
    ]
    return row


def login_dialog():
    dim, panel, close = popup_frame([], (880, 1100), "loginTitle")
    for c in close["components"]:
        if c["type"] == "Button":
            c["fields"]["onClick"] = [{"target": ".", "component": "SocialLoginDialog", "method": "Cancel"}]
    title = find(panel, "Ribbon")["children"][0]
    for c in title["components"]:
        if c["type"] == "Text":
            c["fields"]["text"] = "Log in"
    panel["children"] += [
        node("Prompt", (0, 330), (760, 100), text("Log in as ...", 50)),
        node("Accounts", (0, -20), (660, 560), [
            {"type": "VerticalLayoutGroup", "fields": {"spacing": 16, "childAlignment": 1}}], id="accounts"),
        button("Cancel", (0, -420), (420, 150), "UI/btn_wide_grey", "UI_CANCEL", "SocialLoginDialog", "Cancel",
               key="UI_CANCEL", font=50),
    ]
    return {"name": "SocialLoginDialog", "layer": 5, "transform": {"type": "RectTransform", "stretch": True},
            "components": [{"type": "CanvasGroup"},
                           {"type": "SocialLoginDialog", "fields": {"Content": "#accounts",
                                                                    "ChoiceTemplate": "SocialLoginChoice"}}],
            "children": [dim, panel]}


def login_choice():
    b = button("SocialLoginChoice", (0, 0), (640, 130), "UI/btn_wide_blue", "", "SocialLoginChoice", "OnPressed",
               label_id="choiceLabel", font=48)
    b["components"].append({"type": "SocialLoginChoice", "fields": {"label": "#choiceLabel"}})
    return b


OUT.mkdir(parents=True, exist_ok=True)
for name, desc in [("PopupGift", gift_popup()), ("GiftItem", gift_item()), ("SocialLoginDialog", login_dialog()),
                   ("SocialLoginChoice", login_choice())]:
    (OUT / (name + ".json")).write_text(json.dumps(bind_self(desc), indent=1) + "\n")
    print("wrote", OUT / (name + ".json"))
