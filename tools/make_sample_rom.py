#!/usr/bin/env python3
"""Writes the sample cartridge image: a deterministic 256 KiB stand-in with a DS-style header
(title VANTARIS, game code CZQE) and filler bytes. Its digests are the build's default
expected digests, so tests and development builds have a dump that verifies without the
game's own data. With --bios FOLDER it also writes sample biosnds9.rom, biosnds7.rom and
firmware.bin of the right sizes, whose SHA-1s are the default expected BIOS digests.
Usage: make_sample_rom.py OUTPUT [--digests] [--bios FOLDER]"""
import hashlib
import os
import struct
import sys

SIZE = 256 * 1024


def crc16(data: bytes) -> int:
    crc = 0xFFFF
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def filler(size: int, seed: int) -> bytes:
    out = bytearray(size)
    x = seed
    for i in range(0, size, 4):
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF
        out[i:i + 4] = struct.pack("<I", x)
    return bytes(out)


SAMPLE_DUMPS = (("biosnds9.rom", 4096, 0x9), ("biosnds7.rom", 16384, 0x7), ("firmware.bin", 262144, 0xF))


def sample_rom() -> bytes:
    header = bytearray(0x200)
    header[0x00:0x0C] = b"VANTARIS\0\0\0\0"
    header[0x0C:0x10] = b"CZQE"
    header[0x10:0x12] = b"01"
    header[0x14] = 0x01  # chip capacity: 128 KiB << 1
    struct.pack_into("<IIII", header, 0x20, 0x4000, 0x02000000, 0x02000000, 0x1000)
    struct.pack_into("<I", header, 0x80, SIZE)
    struct.pack_into("<H", header, 0x15E, crc16(bytes(header[:0x15E])))
    return bytes(header) + filler(SIZE - len(header), 0x2468ACE1)


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    data = sample_rom()
    with open(sys.argv[1], "wb") as f:
        f.write(data)
    digests = [hashlib.sha1(data).hexdigest(), hashlib.sha256(data).hexdigest()]
    if "--bios" in sys.argv[2:]:
        folder = sys.argv[sys.argv.index("--bios") + 1]
        os.makedirs(folder, exist_ok=True)
        for name, size, seed in SAMPLE_DUMPS:
            dump = filler(size, seed)
            with open(os.path.join(folder, name), "wb") as f:
                f.write(dump)
            digests.append(hashlib.sha1(dump).hexdigest())
    if "--digests" in sys.argv[2:]:
        print(*digests)
    return 0


if __name__ == "__main__":
    sys.exit(main())
