#!/usr/bin/env python3
"""Writes APPDIR/Params1.cfg as the program stores a password: one line of digits (algorithm,
operations, memory, then the 16 salt and 32 hash bytes as three digits each) and CR LF. The hash
is Argon2id from the machine's libsodium, at the cheapest cost it allows: every stored line
carries its own cost, so the program checks it as it checks its own, only faster.

    write_password.py APPDIR PASSWORD
"""
import ctypes
import ctypes.util
import os
import sys

ALG_ARGON2ID13 = 2
OPSLIMIT_MIN = 1
MEMLIMIT_MIN = 8192


def main():
    app, password = sys.argv[1], sys.argv[2].encode()
    name = ctypes.util.find_library("sodium")
    if not name:
        sys.exit("libsodium is not installed")
    sodium = ctypes.CDLL(name)
    if sodium.sodium_init() < 0:
        sys.exit("libsodium did not start")
    salt = os.urandom(16)
    digest = ctypes.create_string_buffer(32)
    pwhash = sodium.crypto_pwhash
    pwhash.argtypes = [ctypes.c_char_p, ctypes.c_ulonglong, ctypes.c_char_p, ctypes.c_ulonglong,
                       ctypes.c_char_p, ctypes.c_ulonglong, ctypes.c_size_t, ctypes.c_int]
    if pwhash(digest, 32, password, len(password), salt, OPSLIMIT_MIN, MEMLIMIT_MIN,
              ALG_ARGON2ID13) != 0:
        sys.exit("the password could not be hashed")
    line = f"{ALG_ARGON2ID13:02d}{OPSLIMIT_MIN:010d}{MEMLIMIT_MIN:010d}"
    line += "".join(f"{b:03d}" for b in salt + digest.raw)
    path = os.path.join(app, "Params1.cfg")
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "wb") as f:
        f.write(line.encode() + b"\r\n")


if __name__ == "__main__":
    main()
