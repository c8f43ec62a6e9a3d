#!/usr/bin/env python3
"""Cuts a font down to the characters the game can draw for the web page:
its texts are bytes of the Windows code page 1252, of which it draws the
printable ones (space to tilde, and from 0x80 every byte the code page
gives a character, control codes aside). Outlines, metrics and hinting
instructions stay as they are, so every glyph rasterises as before.

    web_fonts.py FONT.ttf OUT.ttf
"""
import sys

from fontTools import subset


def drawn_characters():
    codes = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
    for byte in range(0x80, 0xA0):
        try:
            codes.add(ord(bytes([byte]).decode("cp1252")))
        except UnicodeDecodeError:
            pass  # the code page's five unused bytes
    return sorted(codes)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    unicodes = ",".join(f"U+{c:04X}" for c in drawn_characters())
    # No layout features: the game places each glyph by its own advance.
    return subset.main([argv[1], "--unicodes=" + unicodes, "--output-file=" + argv[2], "--layout-features=",
                        "--notdef-outline", "--name-IDs=*", "--hinting", "--drop-tables+=FFTM"])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
