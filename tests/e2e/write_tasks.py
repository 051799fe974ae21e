#!/usr/bin/env python3
"""A library of many tasks as the program stores it, and a check that one is whole.

    write_tasks.py APPDIR COUNT ENABLED    writes tasks 0..COUNT-1, "Task <n>", each a message
                                           once on 1 Jan 2000 (so none ever fires), Enabled as given
    write_tasks.py --check APPDIR COUNT    prints "enabled", "disabled" or "mixed"; exits 1 with
                                           what is wrong when a task is missing, short or foreign
"""
import os
import struct
import sys

RECORD = 36


def record(enabled):
    # Enabled, pad, Year, Month, Day, Hour, Minute, Frequency (0: once), Action (0: message), ...
    head = struct.pack("<BxHBBBBBB", enabled, 2000, 1, 1, 9, 0, 0, 0)
    return head + bytes(RECORD - len(head))


def write(app, count, enabled):
    folder = os.path.join(app, "Tasks")
    os.makedirs(folder, mode=0o700, exist_ok=True)
    for n in range(count):
        with open(os.path.join(folder, f"Bin{n}"), "wb") as f:
            f.write(bytes(RECORD * n) + record(enabled))
        with open(os.path.join(folder, f"Str{n}"), "wb") as f:
            f.write(f"Task {n}\r\n\r\nTitle {n}\r\nText {n}\r\n".encode())


def check(app, count):
    folder = os.path.join(app, "Tasks")
    states = set()
    for n in range(count):
        try:
            with open(os.path.join(folder, f"Bin{n}"), "rb") as f:
                data = f.read()
            with open(os.path.join(folder, f"Str{n}"), "rb") as f:
                strings = f.read().decode().split("\r\n")
        except OSError as e:
            return f"task {n}: {e}"
        if len(data) < RECORD * (n + 1):
            return f"task {n}: Bin{n} is {len(data)} bytes"
        if strings[0] != f"Task {n}":
            return f"task {n}: named {strings[0]!r}"
        states.add(data[RECORD * n])
    # A pair after the library is a task that was never written, unless it is a damaged pair
    # kept there (its Str file does not hold the four lines of a task).
    try:
        with open(os.path.join(folder, f"Str{count}"), "rb") as f:
            whole = f.read().count(b"\r\n") >= 4
    except OSError:
        whole = True
    if os.path.exists(os.path.join(folder, f"Bin{count}")) and whole:
        return f"a task {count} that was never written"
    print({frozenset({1}): "enabled", frozenset({0}): "disabled"}.get(frozenset(states), "mixed"))
    return None


if __name__ == "__main__":
    if sys.argv[1] == "--check":
        problem = check(sys.argv[2], int(sys.argv[3]))
        if problem:
            print(problem)
            sys.exit(1)
    else:
        write(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
