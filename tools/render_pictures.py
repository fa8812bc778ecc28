#!/usr/bin/env python3
"""Renders the launcher's pictures from their SVG sources and composes the flag sheet.

render_pictures.py MANIFEST OUT_DIR [--flags FLAG_DIR] [--ico ICO_FILE]
Each manifest line "output source width height" is drawn by rsvg-convert at that size, then
written by its extension: .tga 32-bit with alpha (rows from the top), .png with alpha, .jpg
flattened (its first pixel is the colour key the pad loader takes away). With --flags the
famfamfam 16 x 11 country flags become flags.png: 26 x 26 cells, row = first letter of the
region code, column = second; cells without a flag stay transparent. With --ico the icon.png
entry, drawn again at 256 pixels, also becomes a Windows icon file.
"""
import argparse
import io
import os
import subprocess
import sys

from PIL import Image

CELL_W, CELL_H = 16, 11


def render(svg, width, height):
    png = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), svg],
                         check=True, stdout=subprocess.PIPE).stdout
    image = Image.open(io.BytesIO(png)).convert("RGBA")
    if image.size != (width, height):
        sys.exit(f"render_pictures: {svg} came out {image.size}, not {width} x {height}")
    return image


def save(image, path):
    ext = os.path.splitext(path)[1].lower()
    tmp = path + ".tmp"
    if ext == ".tga":
        image.save(tmp, format="TGA", orientation=1, compression="tga_rle")
    elif ext == ".png":
        image.save(tmp, format="PNG", optimize=True)
    elif ext in (".jpg", ".jpeg"):
        image.convert("RGB").save(tmp, format="JPEG", quality=95)
    else:
        sys.exit(f"render_pictures: no writer for {path}")
    os.replace(tmp, path)


def flag_sheet(flag_dir, path):
    sheet = Image.new("RGBA", (26 * CELL_W, 26 * CELL_H), (0, 0, 0, 0))
    placed = 0
    for name in sorted(os.listdir(flag_dir)):
        code, ext = os.path.splitext(name)
        if ext != ".png" or len(code) != 2 or not code.isalpha():
            continue  # regions without a two-letter code (england, catalonia, ...)
        row, col = ord(code[0].lower()) - ord("a"), ord(code[1].lower()) - ord("a")
        flag = Image.open(os.path.join(flag_dir, name)).convert("RGBA")
        if flag.size != (CELL_W, CELL_H):
            flag = flag.resize((CELL_W, CELL_H), Image.LANCZOS)
        sheet.paste(flag, (col * CELL_W, row * CELL_H))
        placed += 1
    if placed == 0:
        sys.exit(f"render_pictures: no flags in {flag_dir}")
    save(sheet, path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("manifest")
    ap.add_argument("out_dir")
    ap.add_argument("--flags")
    ap.add_argument("--ico")
    args = ap.parse_args()
    art = os.path.dirname(os.path.abspath(args.manifest))
    os.makedirs(args.out_dir, exist_ok=True)
    with open(args.manifest, encoding="utf-8") as f:
        rows = [line.split() for line in f if line.strip() and not line.startswith("#")]
    for row in rows:
        if len(row) != 4:
            sys.exit(f"render_pictures: bad manifest line: {' '.join(row)}")
        out, source, width, height = row[0], row[1], int(row[2]), int(row[3])
        image = render(os.path.join(art, source), width, height)
        save(image, os.path.join(args.out_dir, out))
        if args.ico and out == "icon.png":
            # Explorer shows up to 256 pixels; the window icon stays smaller, as X11 refuses a
            # 256-pixel icon property in one request.
            big = render(os.path.join(art, source), 256, 256)
            big.save(args.ico, format="ICO", sizes=[(16, 16), (24, 24), (32, 32), (48, 48),
                                                   (64, 64), (128, 128), (256, 256)])
    if args.flags:
        flag_sheet(args.flags, os.path.join(args.out_dir, "flags.png"))


if __name__ == "__main__":
    main()
