#!/usr/bin/python3
"""Writes content/Localizations/required_keys.txt: every text key the game asks for.

The list is the game's fixed keys plus the keys derived from the vocabulary
(ITEM_ and GUESS_ITEM_ for every name of every label, DIALOG_ for every name a level
may ask for). Run from anywhere; the output is sorted so reruns give the same file.
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"

# Keys the code looks up directly.
CODE_KEYS = [
    "UI_DRAW", "UI_LEVEL", "UI_EPISODE", "UI_LOADING_EPISODE", "UI_EPISODE_ERROR",
    "UI_CANNOT_CONNECT_TO_SERVER", "UI_EPISODE_STORAGE_ERR_DES", "UI_CANNOT_GO_BACK",
    "UI_LEVEL_COMING_SOON", "UI_OTHER_DRAWING", "UI_STORAGE_TITLE", "UI_STORAGE_DESCRIPTION",
    "UI_GET_HEARTS", "UI_SEND_HEARTS", "UI_SEND", "UI_GUEST", "UI_NO_INTERNET_CONNECTED",
    "NEXT_HEART", "PN_SEND_GIFT", "TUTORIAL_REWARDED", "NEW_COLOR_UNLOCKED", "UI_NO_VIDEO", "UI_HINT_DRAW_FIRST",
]

# Labels of the screens, set on text components of the templates.
LABEL_KEYS = [
    "UI_PLAY", "UI_SETTINGS", "UI_MUSIC", "UI_SOUND", "UI_LANGUAGE", "UI_COMMUNITY",
    "UI_LOGOUT", "UI_OK", "UI_YES", "UI_NO", "UI_CANCEL", "UI_CLOSE", "UI_EXIT_TITLE",
    "UI_EXIT_DESCRIPTION", "UI_RATE_TITLE", "UI_RATE_DESCRIPTION", "UI_THANK_YOU",
    "UI_NAME_TITLE", "UI_NAME_HINT", "UI_PAUSE", "UI_RESUME", "UI_LEVEL_SELECT", "UI_NEXT",
    "UI_REPLAY", "UI_REDRAW", "UI_SHARE", "UI_HOME", "UI_SAVE_PROGRESS", "UI_WATCH_NOW",
    "UI_UPDATE_TITLE", "UI_UPDATE_DESCRIPTION", "UI_UPDATE", "UI_CONNECT_TITLE",
    "UI_CONNECT_DESCRIPTION", "UI_LOGIN_FACEBOOK", "UI_COLORS", "UI_PICKER", "UI_INVITE",
    "UI_SEND_ALL", "UI_INBOX", "UI_COLLECT", "UI_NO_GIFTS", "UI_ALL_SENT", "UI_HEARTS",
    "UI_HEARTS_FULL", "UI_NO_HEARTS", "UI_WATCH_VIDEO", "UI_FREE_HEARTS",
    "UI_TOUCH_TO_CONTINUE", "UI_SKIP", "UI_HINT", "UI_CONFLICT_TITLE",
    "UI_CONFLICT_DESCRIPTION", "UI_LOCAL_DATA", "UI_CLOUD_DATA", "UI_CHOOSE", "UI_LOADING",
    "UI_NEW", "UI_LOCKED", "UI_TUTORIAL_01", "UI_TUTORIAL_02", "UI_DRAW_BUTTON", "UI_CORRECT", "UI_RATE",
    # local notification assets
    "PN_FULL_HEARTS_TITLE", "PN_FULL_HEARTS", "PN_DAILY_REWARD_TITLE", "PN_DAILY_REWARD",
]

# Unlock goals of the colour shop, one per target group.
TARGET_GROUPS = ["INVITE_FRIEND", "FINISH_LEVEL", "WATCH_STORY", "SEND_GIFT",
                 "HAVE_FRIENDS", "ENTER_DAILY", "ALWAYS_UNLOCKED", "NONE"]

# Goals with a count: each has its own text for a count of one ("TARGET_<GROUP>_1").
COUNTED_TARGET_GROUPS = ["INVITE_FRIEND", "FINISH_LEVEL", "WATCH_STORY", "SEND_GIFT", "HAVE_FRIENDS", "ENTER_DAILY"]

# Numbered pools: prefix, first, last (inclusive).
POOLS = [("AI_TEXT_", 1, 18), ("AI_TEXT_BINGO_", 1, 2), ("AI_ADVICE_", 1, 3),
         ("ENDING_PHRASE_", 1, 59), ("FAKE_USER_", 1, 17)]

# Names some languages show instead of a label's own name.
DISPLAY_SUBSTITUTES = ["weibo", "wechat"]


def text_key_part(name):
    return name.strip().upper().replace(" ", "_")


def vocabulary_names(path):
    names = []
    for line in path.read_text(encoding="utf-8").split("\n"):
        if line.strip():
            names.extend(n.strip() for n in line.split(",") if n.strip())
    return names


def required_keys():
    keys = set(CODE_KEYS) | set(LABEL_KEYS)
    keys |= {"TARGET_" + g for g in TARGET_GROUPS}
    keys |= {"TARGET_%s_1" % g for g in COUNTED_TARGET_GROUPS}
    for prefix, first, last in POOLS:
        keys |= {"%s%02d" % (prefix, i) for i in range(first, last + 1)}
    names = vocabulary_names(CONTENT / "vocabulary.txt")
    keys |= {"ITEM_" + text_key_part(n) for n in names + DISPLAY_SUBSTITUTES}
    keys |= {"DIALOG_" + text_key_part(n) for n in names}
    keys |= {"GUESS_ITEM_" + text_key_part(n) for n in names}
    return sorted(keys)


def main():
    out = CONTENT / "Localizations" / "required_keys.txt"
    text = "\n".join(required_keys()) + "\n"
    if len(sys.argv) > 1 and sys.argv[1] == "--check":
        ok = out.exists() and out.read_text(encoding="utf-8") == text
        print("required_keys.txt is %s" % ("up to date" if ok else "STALE"))
        return 0 if ok else 1
    out.write_text(text, encoding="utf-8")
    print("wrote %s (%d keys)" % (out.relative_to(ROOT), text.count("\n")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
