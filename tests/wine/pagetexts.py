#!/usr/bin/env python3
"""Compares where the texts of two pages of the sheet lie.

    pagetexts.py REFERENCE.pdf CANDIDATE.pdf [--offset DX,DY] [--tolerance PT]

The texts are the words `pdftotext -bbox` reads on the first page of REFERENCE. Each is
looked for by its ink on both pages, rendered at 288 dpi: its left edge and its baseline
(the bottom of the ink of a word without descenders) must lie on CANDIDATE where they lie
on REFERENCE moved by DX,DY points, within PT points (0.5 unless told). The ink, not the
text boxes, because the two files may describe the same font with different ascents, and a
printed job may hold its glyphs as pictures. Prints one line a word; exits 1 when a word is
off or missing, 2 when a file cannot be read.
"""

import argparse
import re
import subprocess
import sys
import tempfile
from pathlib import Path

DPI = 288
PIXEL = 72.0 / DPI
SLACK = 4.0  # points around the expected place where a word's ink may lie
DESCENDERS = set("gjpqyQ,;()[]{}@$|/")


def words(pdf):
    """(text, xMin, yMin, xMax, yMax) of the first page, in points from the top left."""
    out = subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-bbox", str(pdf), "-"],
                         check=True, capture_output=True, text=True).stdout
    found = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                         r'yMax="([\d.]+)">([^<]*)</word>', out):
        found.append((m.group(5),) + tuple(float(m.group(i)) for i in range(1, 5)))
    return found


class Page:
    """The first page in grey, one byte a pixel."""

    def __init__(self, pdf):
        with tempfile.TemporaryDirectory() as tmp:
            stem = Path(tmp) / "page"
            subprocess.run(["pdftoppm", "-f", "1", "-l", "1", "-singlefile", "-gray", "-r",
                            str(DPI), str(pdf), str(stem)], check=True, capture_output=True)
            data = (stem.with_suffix(".pgm")).read_bytes()
        head = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        self.width, self.height = int(head.group(1)), int(head.group(2))
        self.pixels = data[head.end():]

    def ink(self, left, top, right, bottom, threshold=128):
        """The box of dark pixels inside the area (points), in points, or None."""
        x0, y0 = max(0, int(left / PIXEL)), max(0, int(top / PIXEL))
        x1, y1 = min(self.width, int(right / PIXEL) + 1), min(self.height, int(bottom / PIXEL) + 1)
        box = None
        for y in range(y0, y1):
            row = self.pixels[y * self.width + x0:y * self.width + x1]
            dark = [i for i, v in enumerate(row) if v < threshold]
            if not dark:
                continue
            xa, xb = x0 + dark[0], x0 + dark[-1] + 1
            box = [xa, y, xb, y + 1] if box is None else [
                min(box[0], xa), box[1], max(box[2], xb), y + 1]
        return None if box is None else [v * PIXEL for v in box]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("reference")
    parser.add_argument("candidate")
    parser.add_argument("--offset", default="0,0", help="DX,DY in points")
    parser.add_argument("--tolerance", type=float, default=0.5)
    args = parser.parse_args()
    dx, dy = (float(v) for v in args.offset.split(","))
    try:
        texts = words(args.reference)
        reference, candidate = Page(args.reference), Page(args.candidate)
    except (subprocess.CalledProcessError, OSError, AttributeError) as error:
        print(f"pagetexts: cannot read the pages: {error}", file=sys.stderr)
        return 2
    if not texts:
        print(f"pagetexts: no text on {args.reference}", file=sys.stderr)
        return 2

    failed = 0
    for text, x0, y0, x1, y1 in texts:
        ref = reference.ink(x0 - SLACK, y0 - SLACK, x1 + SLACK, y1 + SLACK)
        if ref is None:
            continue  # a word without ink (white on white) cannot be found on paper either
        got = candidate.ink(ref[0] + dx - SLACK, ref[1] + dy - SLACK, ref[2] + dx + SLACK,
                            ref[3] + dy + SLACK)
        if got is None:
            print(f"MISSING {text!r}: no ink near {ref[0] + dx:.2f},{ref[3] + dy:.2f}")
            failed += 1
            continue
        left = got[0] - ref[0] - dx
        # A word with descenders has no baseline at its bottom: its top stands in.
        edge = 1 if DESCENDERS & set(text) else 3
        base = got[edge] - ref[edge] - dy
        ok = abs(left) <= args.tolerance and abs(base) <= args.tolerance
        failed += not ok
        what = "baseline" if edge == 3 else "top"
        print(f"{'ok' if ok else 'OFF'} {text!r}: left {left:+.2f} pt, {what} {base:+.2f} pt")
    print(f"pagetexts: {len(texts) - failed} of {len(texts)} texts within "
          f"{args.tolerance} pt, offset {dx:g},{dy:g}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
