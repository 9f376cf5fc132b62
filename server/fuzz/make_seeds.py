#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_server_request: raw HTTP requests to every route."""
import json
import os
import sys
import urllib.parse

TOKEN = "fuzz-token"  # the fuzz harness's own token (server/fuzz/ServerFuzz.h)
BASE = "http://127.0.0.1:8321/"
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "tests", "fuzz", "corpus", "server_request")
os.makedirs(out, exist_ok=True)


def post(path, body, token=TOKEN, extra=""):
    data = body if isinstance(body, str) else json.dumps(body, separators=(",", ":"))
    head = f"POST /{path} HTTP/1.1\r\nHost: 127.0.0.1\r\n"
    if token is not None:
        head += f"Quillfen-Token: {token}\r\n"
    head += f"Content-Type: application/json\r\n{extra}Content-Length: {len(data.encode())}\r\n\r\n"
    return head + data


def get(target, token=TOKEN):
    head = f"GET /{target} HTTP/1.1\r\nHost: 127.0.0.1\r\n"
    if token is not None:
        head += f"Quillfen-Token: {token}\r\n"
    return head + "\r\n"


def proxy(link):
    return get("game/proxy?link=" + urllib.parse.quote(link, safe=""))


event = {"eventName": "open", "value": "", "timeInMs": 1766500000000, "id": "s", "cfgId": "c",
         "appVersion": "1.0-105", "level": ""}
seeds = {
    "auth": post("player/auth", {"advertisingId": "", "developerDeviceId": "d", "bundleId": "b", "platform": "Android",
                                 "country": "FR", "device": "P", "osVersion": "14", "qfUid": "", "facebookId": ""}),
    "auth_no_token": post("player/auth", {}, token=None),
    "config": post("rc/config", {"bundleId": "b", "qfUid": "q", "platform": "Android", "buildNumber": 105}),
    "config_bad": post("rc/config", "{\"buildNumber\":\"x\""),
    "build": post("rc/build", {"bundleId": "b", "platform": "android"}),
    "events": post("tracking/events", {"bundleId": "b", "qfUid": "q", "subMessages": [event]}),
    "xpromo": post("tracking/xpromo", {"qfUid": "q", "subMessages": []}),
    "impression": post("tracking/impression", {"adUnitId": "u", "revenue": 0.5, "adgroupPriority": -1, "userId": "q"}),
    "fetch": post("player/data/fetch", {"qfUid": "q", "facebookId": "f", "bundleId": "b"}),
    "save": post("player/data/save", {"qfUid": "q", "facebookId": "f", "bundleId": "b", "data": "{\"hearts\":3}"}),
    "messages": post("player/messages", {"bundleId": "b", "facebookId": "f", "messageType": "gift"}),
    "send": post("player/messages/send", {"bundleId": "b", "fromFacebookId": "a", "toFacebookId": "f,g",
                                          "message": "1", "messageType": "gift", "text": "t"}),
    "mark": post("player/messages/mark", {"bundleId": "b", "messageId": "0123"}),
    "promo": post("player/promo/fetch/v2", {"qfUid": "q", "platform": "Android", "bundleId": "b"}),
    "push": post("player/push/registration", {"token": "t", "platform": "FCM", "qfUid": "q", "bundleId": "b", "country": "FR"}),
    "hooks": post("test/hooks", {"cutBundleAfterBytes": 5, "cutBundleCount": 1, "failDirectBundleCount": 1,
                                "failDirectConfigCount": 1}),
    "stats": get("test/stats"),
    "bundle": get("bundles/episode4/1/episode4.level"),
    "bundle_bad": get("bundles/episode4/1/../../GameConfig.json"),
    "proxy_bundle": proxy(BASE + "bundles/episode4/1/episode4.scene"),
    "proxy_foreign": proxy("http://example.com:8321/x"),
    "proxy_escaped": proxy("http://localhost:8321/bundles/%2e%2e/x?a=1&b=2#f"),
    "proxy_self": proxy(BASE + "game/proxy?link=" + BASE),
    "chunked": "POST /rc/build HTTP/1.1\r\nQuillfen-Token: fuzz-token\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
    "two_requests": post("rc/build", {}) + post("player/auth", {"developerDeviceId": "e"}),
    "garbage": "GARBAGE\r\n\r\n",
    "deep": post("rc/config", "[" * 40 + "]" * 40),
    "expect_continue": post("rc/build", {"qfUid": "q"}, extra="Expect: 100-continue\r\n"),
    "length_and_chunked": "POST /rc/build HTTP/1.1\r\nQuillfen-Token: fuzz-token\r\nContent-Length: 4\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
    "head": "HEAD /bundles/episode4/1/episode4.level HTTP/1.1\r\nQuillfen-Token: fuzz-token\r\n\r\n",
    "http10_keep_alive": "POST /rc/build HTTP/1.0\r\nConnection: keep-alive\r\nQuillfen-Token: fuzz-token\r\n"
                         "Content-Length: 2\r\n\r\n{}" + post("rc/build", {}),
    "fault_delay": post("test/hooks", {"fault": {"path": "/rc/build", "status": 503, "delayMs": 10}}) + post("rc/build", {}),
}
for name, text in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(text.encode())
print(f"{len(seeds)} seeds in {out}")
