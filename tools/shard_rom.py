#!/usr/bin/env python3
"""Takes the guest code of the live-shard banks from a cartridge image.

The image's whole-file SHA-1 is checked against the expected digest before anything else is
read. Then, for every bank description given, the 4 KiB page of ARM9 code is taken from the
static ARM9 binary or from the one ARM9 overlay loaded at that address (both decompressed
when the cartridge stores them compressed) and written as <bank>.bin into the output folder.
A description may say "source arm9" or "source overlay:<id>" where several overlays share a
page. Nothing is written unless every bank's page is found.
"""
import argparse
import hashlib
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import shard_gen  # noqa: E402

PAGE = shard_gen.PAGE_SIZE
# The module parameters of the ARM9 binary end with this pair of words.
PARAMS_MAGIC = struct.pack(">I", 0x2106C0DE) + struct.pack(">I", 0xDEC00621)


class RomError(Exception):
    pass


def file_sha1(path):
    h = hashlib.sha1()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def u32(data, off, what):
    if off < 0 or off + 4 > len(data):
        raise RomError("%s at 0x%x lies outside the data" % (what, off))
    return struct.unpack_from("<I", data, off)[0]


def span(data, off, size, what):
    if off < 0 or size < 0 or off + size > len(data):
        raise RomError("%s (0x%x bytes at 0x%x) lies outside the image" % (what, size, off))
    return data[off:off + size]


def blz_decompress(data, what):
    """Undoes the cartridge's backward LZ compression of a code image."""
    end = len(data)
    if end < 8:
        raise RomError("%s: compressed data too short" % what)
    info, extra = struct.unpack_from("<II", data, end - 8)
    header, packed = info >> 24, info & 0xFFFFFF
    if header < 8 or header > packed or packed > end:
        raise RomError("%s: bad compression footer" % what)
    out = bytearray(data) + bytearray(extra)
    src, dst, stop = end - header, end + extra, end - packed
    while src > stop:
        src -= 1
        flags = out[src]
        for _ in range(8):
            if src <= stop:
                break
            if flags & 0x80:
                if src - 2 < stop:
                    raise RomError("%s: truncated back-reference" % what)
                src -= 2
                token = out[src + 1] << 8 | out[src]
                length, disp = (token >> 12) + 3, (token & 0xFFF) + 3
                if dst - length < src or dst + disp - 1 >= len(out):
                    raise RomError("%s: back-reference out of range" % what)
                for _ in range(length):
                    dst -= 1
                    out[dst] = out[dst + disp]
            else:
                src -= 1
                dst -= 1
                if dst < src:
                    raise RomError("%s: literal overruns the input" % what)
                out[dst] = out[src]
            flags = (flags << 1) & 0xFF
    return bytes(out)


class Image:
    def __init__(self, name, address, data):
        self.name, self.address, self.data = name, address, data

    def covers(self, lo, hi):
        return self.address <= lo and hi <= self.address + len(self.data)


def arm9_static(rom):
    off, ram, size = u32(rom, 0x20, "ARM9 offset"), u32(rom, 0x28, "ARM9 address"), \
        u32(rom, 0x2C, "ARM9 size")
    code = span(rom, off, size, "ARM9 binary")
    at = code.find(PARAMS_MAGIC)
    if at >= 0x1C:
        params = at - 0x1C
        compressed_end = u32(code, params + 0x14, "ARM9 compressed end")
        if compressed_end:
            cut = compressed_end - ram
            if not 0 < cut <= len(code):
                raise RomError("ARM9 compressed end 0x%08X lies outside the binary" % compressed_end)
            code = blz_decompress(code[:cut], "ARM9 binary")
        # What follows the autoload start is copied elsewhere at boot, not run from here.
        autoload = u32(code, params + 0x08, "ARM9 autoload start")
        if ram < autoload < ram + len(code):
            code = code[:autoload - ram]
    return Image("arm9", ram, code)


def arm9_overlays(rom):
    table, size = u32(rom, 0x50, "overlay table offset"), u32(rom, 0x54, "overlay table size")
    fat, fat_size = u32(rom, 0x48, "FAT offset"), u32(rom, 0x4C, "FAT size")
    entries = span(rom, table, size - size % 32, "ARM9 overlay table")
    out = []
    for i in range(0, len(entries), 32):
        ov_id, ram, _, _, _, _, file_id, flags = struct.unpack_from("<8I", entries, i)
        if 8 * file_id + 8 > fat_size:
            raise RomError("overlay %d names file %d beyond the FAT" % (ov_id, file_id))
        start, stop = struct.unpack_from("<II", span(rom, fat + 8 * file_id, 8, "FAT entry"))
        data = span(rom, start, stop - start, "overlay %d" % ov_id)
        if flags & 0x01000000:
            data = blz_decompress(data, "overlay %d" % ov_id)
        out.append(Image("overlay:%d" % ov_id, ram, data))
    return out


def pick_source(bank, images, desc):
    lo = min(fn.start for fn in bank.functions)
    hi = max(fn.end for fn in bank.functions)
    if bank.source:
        found = [im for im in images if im.name == bank.source]
        if not found:
            raise RomError("%s: source %s is not in the cartridge" % (desc, bank.source))
        if not found[0].covers(lo, hi):
            raise RomError("%s: %s does not hold 0x%08X-0x%08X" % (desc, bank.source, lo, hi))
        return found[0]
    if images[0].covers(lo, hi):
        return images[0]
    candidates = [im for im in images[1:] if im.covers(lo, hi)]
    if not candidates:
        raise RomError("%s: no ARM9 code of the cartridge holds 0x%08X-0x%08X" % (desc, lo, hi))
    if len(candidates) > 1:
        raise RomError("%s: 0x%08X is held by %s; add a 'source overlay:<id>' line"
                       % (desc, lo, ", ".join(c.name for c in candidates)))
    return candidates[0]


def page_bytes(bank, image):
    out = bytearray(PAGE)
    for i in range(PAGE):
        off = bank.page + i - image.address
        if 0 <= off < len(image.data):
            out[i] = image.data[off]
    return bytes(out)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--rom", required=True, help="the cartridge image")
    ap.add_argument("--sha1", required=True, help="its expected SHA-1")
    ap.add_argument("--out", required=True, help="folder for the page images")
    ap.add_argument("descriptions", nargs="+", help="bank description files")
    args = ap.parse_args(argv)
    try:
        expected = args.sha1.lower()
        if not re.fullmatch(r"[0-9a-f]{40}", expected):
            raise RomError("expected SHA-1 must be 40 hexadecimal digits: %r" % args.sha1)
        actual = file_sha1(args.rom)
        if actual != expected:
            raise RomError("%s has SHA-1 %s, not the supported cartridge's %s"
                           % (args.rom, actual, expected))
        with open(args.rom, "rb") as f:
            rom = f.read()
        images = [arm9_static(rom)] + arm9_overlays(rom)
        pages = {}
        for desc in args.descriptions:
            bank = shard_gen.read_description(desc)
            pages[bank.name] = page_bytes(bank, pick_source(bank, images, desc))
    except (RomError, shard_gen.GenError, OSError) as e:
        print("shard_rom: %s" % e, file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    for name, data in pages.items():
        path = os.path.join(args.out, name + ".bin")
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
