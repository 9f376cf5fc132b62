#!/usr/bin/env python3
"""Writes the level table rows of episodes 2 to 5 (levels 21 to 100): item, template, cinematic
trigger and English article. Items are vocabulary labels the classifier reads well, none repeated
and none of episode 1's."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
eps = {
 2: ["train","suitcase","map","compass","bus","hat","glasses","camera","shoe","car",
     "bucket","soccer ball","lemon","watermelon","flag","turtle","anchor","boat","sailboat","airplane"],
 3: ["leaf","flower","backpack","butterfly","bird","snail","spider","mushroom","strawberry","pear",
     "carrot","pig","dog","rabbit","owl","lightning","tent","bread","cloud","bridge"],
 4: ["gift","candle","fork","teapot","cookie","donut","lollipop","cherry","grapes","cheese",
     "hamburger","banana","cat","television","guitar","drum","wine glass","birthday cake","wine bottle","trophy"],
 5: ["mountain","snowflake","snowman","door","chair","hourglass","dice","robot","skull","ghost",
     "diamond","crown","sword","shield","rocket","heart","bell","lock","egg","castle"],
}
cine = {  # level number -> trigger
 39: "sailboat_sail", 40: "airplane_leave",
 48: "mushroom_grow", 60: "bridge_cross",
 78: "birthday-cake", 79: "wine-bottle",
 90: "ghost_boo", 100: "castle_finale",
}
none_prefix = {"glasses", "grapes", "dice"}
some_prefix = {"cheese"}
rows = []
for ep, items in eps.items():
    assert len(items) == 20, ep
    for i, it in enumerate(items):
        n = (ep - 1) * 20 + i + 1
        pre = "" if it in none_prefix else "some" if it in some_prefix else ("an" if it[0] in "aeiou" else "a")
        rows.append({"ItemName": it, "Prefab": "Level_%02d" % n,
                     "Cinematic": cine.get(n, ""), "Prefix": pre})
allitems = [r["ItemName"] for r in rows]
assert len(set(allitems)) == 80
ep1 = ["apple","house","ladder","umbrella","key","light bulb","book","cup","fish","tree","sun","star","alarm clock","envelope","scissors","hammer","bicycle","rainbow","balloon","moon"]
assert not set(ep1) & set(allitems), set(ep1) & set(allitems)
json.dump(rows, open(os.path.join(ROOT, "content/levels/LevelsInfo_21_100.json"), "w"), indent=1)
print(len(rows))
