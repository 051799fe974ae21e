#!/usr/bin/env python3
"""Writes a 68-byte Config.cfg with the given fields; the others are zero.

    write_config.py PATH [Field=value ...]     e.g. ShowMode=1 Stopwatch2dp=1 ClockLeft=40
"""
import struct
import sys

# (name, struct code) in file order; 'x' entries are reserved bytes.
FIELDS = [
    ("ClockLeft", "i"), ("ClockTop", "i"), ("ShowMode", "B"), ("Autorun", "B"), (None, "2x"),
    ("ThemeIndex", "B"), (None, "3x"), ("DeltaBrightness", "i"), ("DeltaHue", "i"),
    ("TipIndex", "i"), ("ShowTips", "B"), (None, "3x"), ("PointerStyle", "B"),
    ("HourAlarm", "B"), ("HourSound", "B"), ("PointerSkin", "B"), ("DigitalSkin", "B"),
    ("Hour24", "B"), ("ShowDate", "B"), ("ShowSecond", "B"), ("StopwatchSkin", "B"),
    ("Stopwatch2dp", "B"), ("StopwatchAlarm", "B"), (None, "x"), ("StopwatchAlarmMins", "i"),
    ("StopwatchSound", "B"), (None, "3x"), ("CountdownSkin", "B"), ("CountdownAlarm", "B"),
    ("CountdownZeroOnly", "B"), (None, "x"), ("CountdownAlarmMins", "i"),
    ("CountdownSound", "B"), (None, "3x"), ("CountdownStart", "i"),
]


def main():
    values = {}
    for arg in sys.argv[2:]:
        name, _, value = arg.partition("=")
        if name not in {n for n, _ in FIELDS if n}:
            sys.exit(f"unknown field {name}")
        values[name] = int(value)
    layout = "<" + "".join(code for _, code in FIELDS)
    data = struct.pack(layout, *[values.get(n, 0) for n, _ in FIELDS if n])
    assert len(data) == 68
    with open(sys.argv[1], "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
