#!/usr/bin/env python3
"""Writes the editor request fuzzer's seeds (corpus/editor_request/): the requests the editor's
page sends (sim/editor/web/editor.js), addressed and signed as the fuzzer's editor expects them
(editor_request_fuzz.cpp), one per file, and a few that chain them on one connection."""
import io
import json
import pathlib
import zipfile

HOST = "127.0.0.1:8000"
TOKEN = "0123456789abcdef0123456789abcdef"
GAME = {"health": 75, "armor": 50, "oxygenActive": False, "oxygen": 2000, "money": 12500,
        "weaponSlot": 4, "weaponType": 29, "clip": 30, "total": 120, "rightMouse": True,
        "wanted": 2, "menuActive": False, "weaponState": 0}


def get(target, token=True, keep=False):
    lines = [f"GET {target} HTTP/1.1", f"Host: {HOST}"]
    if token:
        lines.append(f"X-Velomark-Token: {TOKEN}")
    lines.append("Connection: keep-alive" if keep else "Connection: close")
    return ("\r\n".join(lines) + "\r\n\r\n").encode()


def post(target, body, keep=False):
    zipped = isinstance(body, bytes)  # a HUD pack's upload
    data = body if zipped else json.dumps(body).encode()
    kind = "application/zip" if zipped else "application/json"
    lines = [f"POST {target} HTTP/1.1", f"Host: {HOST}", f"Origin: http://{HOST}",
             f"X-Velomark-Token: {TOKEN}", f"Content-Type: {kind}",
             f"Content-Length: {len(data)}",
             "Connection: keep-alive" if keep else "Connection: close"]
    return ("\r\n".join(lines) + "\r\n\r\n").encode() + data


def pack():
    """A small HUD pack: a layout and one texture, made the same way every time."""
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, contents in (("Velomark.ini", b"[Money]\r\nfX=500\r\n"),
                               ("characters/0.png", b"\x89PNG\r\n\x1a\n")):
            archive.writestr(zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0)), contents)
    return data.getvalue()


def main():
    folder = pathlib.Path(__file__).parent / "corpus" / "editor_request"
    folder.mkdir(parents=True, exist_ok=True)
    preview = {"values": {"Money.fX": "590", "Components.bStar": "false"}, "game": GAME,
               "screen": [1920, 1080], "moneyChange": 300}
    seeds = {
        "page": get("/", token=False),
        "script": get("/editor.js", token=False),
        "style": get("/editor.css", token=False),
        "settings": get("/api/settings"),
        "preview": post("/api/preview", preview),
        "stream-message": post("/api/frames", preview),
        "check": post("/api/check", {"values": {"Star.fY": "100", "Money.fX": "590"}}),
        "save": post("/api/save", {"values": {"Money.fX": "590"}, "acceptErrors": False}),
        "save-anyway": post("/api/save", {"values": {"Money.fX": "abc"}, "acceptErrors": True}),
        "reload": post("/api/reload", {}),
        "pack-try": post("/api/pack/try", pack()),
        "pack-session": post("/api/pack/try", pack(), keep=True)
                        + post("/api/pack/show", {"part": "look"}, keep=True)
                        + post("/api/preview", dict(preview, stage="pack"), keep=True)
                        + post("/api/pack/install", {"part": "look"}, keep=True)
                        + post("/api/pack/undo", {}, keep=True)
                        + post("/api/pack/bundled", {"part": "layout"}, keep=True)
                        + post("/api/pack/share", {"name": "Clean", "author": "me"}, keep=True)
                        + post("/api/pack/forget", {}),
        "session": get("/api/settings", keep=True) + post("/api/preview", preview, keep=True)
                   + post("/api/check", {"values": preview["values"]}, keep=True)
                   + post("/api/save", {"values": {"Radar.fX": "12"}}, keep=True)
                   + post("/api/reload", {}),
    }
    for name, request in seeds.items():
        (folder / name).write_bytes(request)


main()
