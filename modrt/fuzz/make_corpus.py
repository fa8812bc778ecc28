#!/usr/bin/env python3
"""Writes the seed corpora of the archive fuzz targets: small ZIP archives (stored, deflate at
several levels, folders, comments, a nested package) for zip_fuzz, and raw deflate streams
prefixed with their 3-byte size for inflate_fuzz. Deterministic; run it again after a change:
    python3 modrt/fuzz/make_corpus.py
"""
import io
import os
import random
import shutil
import struct
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FIXED_TIME = (2024, 1, 1, 0, 0, 0)


def texts(rng):
    words = [b"mod ", b"package ", b"feature ", b"the ", b"a ", b"resource\n", b"vmod "]
    text = b"".join(rng.choice(words) for _ in range(300))
    noise = bytes(rng.randrange(256) for _ in range(700))
    return {
        "empty": b"",
        "byte": b"x",
        "text": text,
        "noise": noise,
        "run": b"z" * 3000,
        "period": b"abc" * 400,
        "mixed": text[:500] + noise[:300] + text[:500] + b"\0" * 400,
    }


def raw_deflate(data, level, strategy=zlib.Z_DEFAULT_STRATEGY):
    c = zlib.compressobj(level, zlib.DEFLATED, -15, 8, strategy)
    return c.compress(data) + c.flush()


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def archive(members, comment=b""):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for name, data, method, level in members:
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.compress_type = method
            if name.endswith("/"):
                info.external_attr = 0o40755 << 16 | 0x10
            z.writestr(info, data, compress_type=method, compresslevel=level)
        z.comment = comment
    return buf.getvalue()


def main():
    rng = random.Random(1221)
    t = texts(rng)
    zip_dir = os.path.join(HERE, "corpus", "zip")
    inflate_dir = os.path.join(HERE, "corpus", "inflate")
    for d in (zip_dir, inflate_dir):
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)

    manifest = b'format_version = 1\nid = "seed"\nversion = "1.0.0"\nname = "Seed"\n'
    S, D = zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED
    write(zip_dir, "empty.zip", archive([]))
    write(zip_dir, "stored.zip", archive([("manifest.toml", manifest, S, None), ("a.txt", t["text"][:200], S, None)]))
    write(zip_dir, "deflate1.zip", archive([("manifest.toml", manifest, D, 1), ("data/text.txt", t["text"], D, 1)]))
    write(zip_dir, "deflate9.zip", archive([("manifest.toml", manifest, D, 9), ("data/mixed.bin", t["mixed"], D, 9)]))
    write(zip_dir, "folders.zip", archive([("dir/", b"", S, None), ("dir/sub/", b"", S, None),
                                           ("dir/sub/f.bin", t["noise"][:100], D, 6), ("dir/empty", b"", D, 6)]))
    write(zip_dir, "comment.zip", archive([("f", t["run"], D, 6)], comment=b"seed comment" * 4))
    write(zip_dir, "names.zip", archive([("caf\u00e9/\u00e9t\u00e9.txt", b"utf-8 name", S, None),
                                         ("Data\\File.txt", b"backslash", S, None)]))

    for name, data in t.items():
        for level in (0, 1, 6, 9):
            stream = struct.pack("<I", len(data))[:3] + raw_deflate(data, level)
            write(inflate_dir, "%s-%d.bin" % (name, level), stream)
    for name, strategy in (("huffman", zlib.Z_HUFFMAN_ONLY), ("rle", zlib.Z_RLE), ("fixed", zlib.Z_FIXED)):
        write(inflate_dir, "mixed-%s.bin" % name, struct.pack("<I", len(t["mixed"]))[:3] + raw_deflate(t["mixed"], 6, strategy))


if __name__ == "__main__":
    main()
