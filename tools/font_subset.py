#!/usr/bin/env python3
"""Writes the Japanese face of the launcher: the Japanese face of Debian's Noto Sans CJK
collection cut to the code points Dear ImGui's Japanese ranges name (kana, punctuation,
half-width forms and its 2,999 ideographs), so start-up reads a small file.

usage: font_subset.py IMGUI_DRAW_CPP COLLECTION OUTPUT"""
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection


def japanese_code_points(imgui_draw):
    text = open(imgui_draw, encoding="utf-8").read()
    body = text[text.index("ImFontAtlas::GetGlyphRangesJapanese()"):]
    offsets = body[body.index("accumulative_offsets_from_0x4E00"):]
    offsets = offsets[offsets.index("{") + 1:offsets.index("};")]
    base = body[body.index("base_ranges"):]
    base = base[base.index("{") + 1:base.index("};")]
    points = set()
    nums = [int(v, 16) for v in re.findall(r"0x[0-9A-Fa-f]+", base)]
    for lo, hi in zip(nums[0::2], nums[1::2]):
        points.update(range(lo, hi + 1))
    code = 0x4E00
    for v in re.findall(r"-?\d+", offsets):
        code += int(v)
        points.add(code)
    return points


def main():
    imgui_draw, collection, output = sys.argv[1:4]
    points = japanese_code_points(imgui_draw)
    font = TTCollection(collection).fonts[0]  # the collection's first face is the Japanese one
    options = subset.Options()
    options.layout_features = []
    options.name_IDs = ["*"]
    options.notdef_outline = True
    sub = subset.Subsetter(options)
    sub.populate(unicodes=points)
    sub.subset(font)
    font.save(output)


if __name__ == "__main__":
    main()
