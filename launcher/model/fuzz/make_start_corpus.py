#!/usr/bin/env python3
"""Writes the seed corpus of start_scan_fuzz: small replay files, valid ones with label,
thumbnail and text chunks and a few that break one rule each. Deterministic; run it again
after a change:
    python3 launcher/model/fuzz/make_start_corpus.py
"""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "start_corpus")


def chunk(cid, data=b""):
    pad = b"\0" * (-len(data) % 4)
    return struct.pack("<II", cid, len(data)) + data + pad


def replay(chunks, frames=2, extra=b""):
    head = b"PSXRTI3\0" + struct.pack("<IIIII", 3, 12, frames, 0, len(chunks))
    return head + chunks + b"\0" * (12 * frames) + extra


SEEDS = {
    "power_on": replay(chunk(0x306)),
    "from_state_labelled": replay(chunk(0x301) + chunk(0x80000305, b"Boss fight")),
    "thumbnail": replay(chunk(0x301) + chunk(0x80000304, struct.pack("<HH", 2, 1) + b"\x7f" * 8)),
    "codegen_text": replay(chunk(0x306) + chunk(0x80000308, b"build=1\ncodegen=beef\n")),
    "known_chunks": replay(chunk(0x301) + chunk(0x302, b"abcd") + chunk(0x80000101, b"x")),
    "two_starts": replay(chunk(0x301) + chunk(0x306)),
    "chunk_overruns": replay(struct.pack("<II", 0x306, 64)),
    "one_byte_long": replay(chunk(0x306), extra=b"\0"),
}


def main():
    shutil.rmtree(OUT, ignore_errors=True)
    os.makedirs(OUT)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
