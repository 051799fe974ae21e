#!/usr/bin/env python3
"""Writes one task as the program stores it: Tasks/Bin<n> (the 36-byte record, found at byte
36 * n of its file) and Tasks/Str<n> (name, program, title, text; CR LF line ends, UTF-8).

    write_task.py APPDIR N [Field=value ...]   e.g. Enabled=1 Frequency=2 Hour=9 Minute=30
                                               Action=0 MsgTitle="Standup" FileName=xmessage
"""
import os
import struct
import sys

FIXED = [
    ("Enabled", "B"), (None, "x"), ("Year", "H"), ("Month", "B"), ("Day", "B"), ("Hour", "B"),
    ("Minute", "B"), ("Frequency", "B"), ("Action", "B"), ("MsgSoundOn", "B"),
    ("MsgSound", "B"), ("MsgIcon", "B"), (None, "3x"), ("MsgCloseSecs", "i"),
    ("RunSoundOn", "B"), ("RunSound", "B"), ("RunMsgOn", "B"), (None, "x"),
    ("RunLeadMins", "i"), ("ShutSound", "B"), ("ShutSoundOn", "B"), ("ShutMsgOn", "B"),
    (None, "x"), ("ShutLeadMins", "i"),
]
STRINGS = ["TaskName", "FileName", "MsgTitle", "MsgText"]


def main():
    app, n = sys.argv[1], int(sys.argv[2])
    values = {}
    for arg in sys.argv[3:]:
        name, _, value = arg.partition("=")
        values[name] = value
    layout = "<" + "".join(code for _, code in FIXED)
    record = struct.pack(layout, *[int(values.get(name, 0)) for name, _ in FIXED if name])
    assert len(record) == 36
    os.makedirs(os.path.join(app, "Tasks"), mode=0o700, exist_ok=True)
    with open(os.path.join(app, "Tasks", f"Bin{n}"), "wb") as f:
        f.write(bytes(36 * n) + record)
    with open(os.path.join(app, "Tasks", f"Str{n}"), "wb") as f:
        f.write(b"".join(values.get(name, "").encode() + b"\r\n" for name in STRINGS))


if __name__ == "__main__":
    main()
