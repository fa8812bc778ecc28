#!/usr/bin/env python3
"""Writes the seed corpus of patch_fuzz: small IPS, IPS32 and BPS patches, each prefixed with
the harness byte (source length, top bit to have BPS CRCs rewritten) and its source image.
Deterministic; run it again after a change:
    python3 launcher/model/fuzz/make_corpus.py
"""
import os
import shutil
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "patch_corpus")
SOURCE = b"ABCDEFGHIJKLMNOP"


def ips(records, wide=False, marker=True):
    out = bytearray(b"IPS32" if wide else b"PATCH")
    for rec in records:
        offset, payload = rec[0], rec[1]
        out += offset.to_bytes(4 if wide else 3, "big")
        if isinstance(payload, bytes):
            out += struct.pack(">H", len(payload)) + payload
        else:  # (run length, fill byte)
            out += struct.pack(">HHB", 0, payload[0], payload[1])
    if marker:
        out += b"EEOF" if wide else b"EOF"
    return bytes(out)


def number(v):
    out = bytearray()
    while True:
        x = v & 0x7F
        v >>= 7
        if v == 0:
            out.append(0x80 | x)
            return bytes(out)
        out.append(x)
        v -= 1


def signed(move):
    return number((abs(move) << 1) | (1 if move < 0 else 0))


def bps(source, actions, metadata=b""):
    """actions: ("sr", n) | ("tr", bytes) | ("sc", n, move) | ("tc", n, move)."""
    body = bytearray(b"BPS1")
    target = bytearray()
    src_cursor = tgt_cursor = 0
    encoded = bytearray()
    for a in actions:
        kind = {"sr": 0, "tr": 1, "sc": 2, "tc": 3}[a[0]]
        length = len(a[1]) if kind == 1 else a[1]
        encoded += number(((length - 1) << 2) | kind)
        if kind == 0:
            target += source[len(target):len(target) + length]
        elif kind == 1:
            encoded += a[1]
            target += a[1]
        elif kind == 2:
            encoded += signed(a[2])
            src_cursor += a[2]
            target += source[src_cursor:src_cursor + length]
            src_cursor += length
        else:
            encoded += signed(a[2])
            tgt_cursor += a[2]
            for i in range(length):
                target.append(target[tgt_cursor + i])
            tgt_cursor += length
    body += number(len(source)) + number(len(target)) + number(len(metadata)) + metadata + encoded
    body += struct.pack("<II", zlib.crc32(source), zlib.crc32(bytes(target)))
    body += struct.pack("<I", zlib.crc32(bytes(body)))
    return bytes(body)


def seed(source, patch, fix=False):
    return bytes([len(source) | (0x80 if fix else 0)]) + source + patch


def main():
    seeds = {
        "ips_eof_only": seed(SOURCE, ips([])),
        "ips_data": seed(SOURCE, ips([(2, b"xyz"), (20, b"tail")])),
        "ips_run": seed(SOURCE, ips([(0, (4, 0x2D)), (18, (0, 0))])),
        "ips_no_marker": seed(SOURCE, ips([(1, b"q")], marker=False)),
        "ips_empty_source": seed(b"", ips([(8, b"hi"), (0, (3, 0x7A))])),
        "ips_eof_in_data": seed(SOURCE, ips([(0, b"EOF"), (4, b"EOF")])),
        "ips32_data": seed(SOURCE, ips([(3, b"w"), (0x100, (2, 1))], wide=True)),
        "bps_all_actions": seed(SOURCE, bps(SOURCE, [("sr", 2), ("tr", b"xyz"), ("sc", 3, 5),
                                                     ("sc", 2, -8), ("tc", 5, 2), ("tc", 4, 7)])),
        "bps_metadata": seed(SOURCE, bps(SOURCE, [("sr", 16)], metadata=b"<meta/>")),
        "bps_empty": seed(b"", bps(b"", [])),
        "bps_fixed_crcs": seed(SOURCE, bps(SOURCE, [("tr", b"ab"), ("tc", 6, 1)]), fix=True),
    }
    shutil.rmtree(OUT, ignore_errors=True)
    os.makedirs(OUT)
    for name, data in sorted(seeds.items()):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
