# Writes content/ui/menus/PopupConflict.json: the conflict popup with its two record cards.
import json
import os
ids = [0]
def nid(p):
    ids[0] += 1
    return f"{p}{ids[0]}"
def rect(pos, size, anchor=(0.5,0.5)):
    return {"type":"RectTransform","anchorMin":list(anchor),"anchorMax":list(anchor),"pivot":[0.5,0.5],
            "anchoredPosition":list(pos),"sizeDelta":list(size)}
def image(name, sprite, pos, size, children=None, color="#FFFFFF", raycast=False, extra=None):
    o = {"name":name,"layer":5,"transform":rect(pos,size),
         "components":[{"type":"Image","fields":{"color":color,"raycastTarget":raycast,"sprite":sprite}}],
         "children":children or []}
    if extra: o["components"] += extra
    return o
def text(name, pos, size, fontSize, color="#3A2745", key=None, bold=True, outline=False, txt=""):
    i = nid("text")
    comps = [{"type":"Text","fields":{"text":key or txt,"fontSize":fontSize,"color":color,"bold":bold,
              "raycastTarget":False,"alignment":4,"wrap":True}}]
    if outline:
        comps[0]["fields"]["textMaterial"] = {"outline":4,"outlineColor":"#3A2745"}
    if key:
        comps.append({"type":"AutoLoadLocalization","fields":{"String_ID":key,"UpdateText":"#"+i}})
    comps.append({"type":"AutoLoadFont","fields":{"shouldUpdateSize":False,"IsOutlineText":outline,"UpdateText":"#"+i}})
    comps.append({"type":"TextFit"})
    return {"name":name,"layer":5,"transform":rect(pos,size),"components":comps,"children":[],"id":i}
def button(name, sprite, pos, size, component, method, label_key=None, icon=None, offset=12.0):
    f = nid("face")
    content = []
    if label_key:
        content.append(text("Label", (0,0), (size[0]-40, size[1]*0.72), 56, "#FFFFFF", label_key, True, True))
    if icon:
        content.append(image("Icon", icon, (0,0), (size[0]*0.66, size[1]*0.66)))
    return {"name":name,"layer":5,"transform":rect(pos,size),
            "components":[
                {"type":"Image","fields":{"color":"#FFFFFF","raycastTarget":True,"sprite":sprite}},
                {"type":"Button","fields":{"onClick":[{"target":".","component":component,"method":method}],
                                            "pressedColor":[0.92,0.92,0.92,1]}},
                {"type":"Animator","fields":{"controller":"UIButton","unscaledTime":True}},
                {"type":"AnimationButton"},
                {"type":"ButtonPressedSprite","fields":{"pressedSprite":sprite+"_pressed","content":"#"+f,"pressedOffset":offset}}],
            "children":[{"name":"Content","layer":5,"transform":rect((0,offset),size),"components":[],"children":content,"id":f}]}
def card(name, x, title_key, ribbon, method, card_id):
    kids = [
        image("Ribbon", ribbon, (0, 250), (400, 110), [text("Title", (0, 12), (340, 76), 52, "#FFFFFF", title_key, False, True)]),
        image("PictureFrame", "UI/white_circle", (0, 110), (170, 170), [], "#F0E4CF"),
        dict(image("Picture", "UI/icon_facebook", (0, 110), (150, 150)), id=name + "Picture"),
    ]
    name_t = text("PlayerName", (0, -10), (380, 70), 48, "#3A2745")
    lv = text("Levels", (0, -90), (380, 70), 50, "#3A2745")
    hearts_icon = image("HeartIcon", "UI/icon_heart", (-90, -170), (70, 70), [], "#F0566A")
    hearts_t = text("Hearts", (40, -170), (220, 70), 50, "#3A2745")
    hearts_t["components"][0]["fields"]["alignment"] = 3
    kids += [name_t, lv, hearts_icon, hearts_t,
             button("Choose", "UI/btn_green", (0, -290), (330, 130), "PopupConflict", method, "UI_CHOOSE")]
    o = image(name, "UI/panel_small", (x, -170), (420, 700), kids, "#FFFFFF", True,
              [{"type":"ConflictDataItem","fields":{"PlayerName":"#"+name_t["id"],"Levels":"#"+lv["id"],
                 "Hearts":"#"+hearts_t["id"],"Picture":f"#{name}Picture"}}])
    o["id"] = card_id
    return o

panel_children = [
    image("Emoji", "UI/emoji_thinking", (0, 470), (120, 120)),
    text("Description", (0, 320), (860, 170), 40, "#3A2745", "UI_CONFLICT_DESCRIPTION"),
    card("LocalData", -225, "UI_LOCAL_DATA", "UI/ribbon_narrow_green", "OnChooseMyData", "localCard"),
    card("CloudData", 225, "UI_CLOUD_DATA", "UI/ribbon_narrow_purple", "OnChooseServerData", "cloudCard"),
    image("Ribbon", "UI/ribbon_narrow_blue", (-30, 640), (760, 190),
          [text("Title", (0, 25), (560, 120), 72, "#FFFFFF", "UI_CONFLICT_TITLE", False, True)]),
    button("Close", "UI/btn_round_red", (450, 600), (144, 144), "PopupConflict", "OnCloseButton", None, "UI/icon_close", 6.4),
]
root = {
    "name":"PopupConflict","layer":5,"transform":{"type":"RectTransform","stretch":True},
    "components":[
        {"type":"CanvasGroup"},
        {"type":"UIManagerHandlers"},
        {"type":"Animator","fields":{"controller":"UIPopup","unscaledTime":True}},
        {"type":"PopupConflict","fields":{"LocalData":"#localCard","CloudData":"#cloudCard"}}],
    "children":[
        {"name":"Dim","layer":5,"transform":{"type":"RectTransform","stretch":True},
         "components":[{"type":"Image","fields":{"color":"#FFFFFF","raycastTarget":True,"sprite":"UI/backdrop"}}],"children":[]},
        image("Panel", "UI/panel_large", (0, -20), (1000, 1360), panel_children, "#FFFFFF", True),
    ]}
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "ui", "menus", "PopupConflict.json")
with open(out, "w") as f:
    json.dump(root, f, indent=1, ensure_ascii=False)
    f.write("\n")
