#!/usr/bin/env python3
"""Copies the game's fonts from Debian's font packages into resources/fonts/ with their
licence texts, after checking that each covers every letter the six game languages use.

Roles:
  fonts/board.ttf       letters on the board tiles (condensed sans)
  fonts/logo.ttf        the game's name on the main menu (rounded display face)
  fonts/ui-regular.ttf  every other text
  fonts/ui-bold.ttf     every other bold text
"""

import gzip
import os
import shutil
import sys

from fontTools.ttLib import TTFont

import common as c

ROLES = [
    # target, source, licence file shipped beside it
    ("board.ttf", os.path.join(c.SYSTEM_FONTS, "roboto", "unhinted",
                               "RobotoCondensed-Regular.ttf"), "LICENSE-Apache-2.0.txt"),
    ("logo.ttf", c.FONT_LOGO, "LICENSE-OFL-1.1-Comfortaa.txt"),
    ("ui-regular.ttf", c.FONT_UI_REGULAR, "LICENSE-Apache-2.0.txt"),
    ("ui-bold.ttf", c.FONT_UI_BOLD, "LICENSE-Apache-2.0.txt"),
]

# Fallback fonts for what players type and other players' names: characters the text fonts
# lack are set in the first of these that has them. They are not checked for the game's
# letters (the text fonts cover those).
FALLBACKS = [
    ("fallback-arabic.ttf", os.path.join(c.SYSTEM_FONTS, "dejavu", "DejaVuSans.ttf"),
     "LICENSE-DejaVu.txt"),
    ("fallback-cjk.ttf", os.path.join(c.SYSTEM_FONTS, "droid", "DroidSansFallbackFull.ttf"),
     "LICENSE-Apache-2.0.txt"),
    ("fallback-symbols.ttf", os.path.join(c.SYSTEM_FONTS, "ancient-scripts", "Symbola_hint.ttf"),
     "LICENSE-Symbola.txt"),
]

LICENCES = {
    "LICENSE-Apache-2.0.txt": "/usr/share/common-licenses/Apache-2.0",
    "LICENSE-OFL-1.1-Comfortaa.txt": "/usr/share/doc/fonts-comfortaa/OFL.txt.gz",
    "LICENSE-DejaVu.txt": "/usr/share/doc/fonts-dejavu-core/copyright",
    "LICENSE-Symbola.txt": "/usr/share/doc/fonts-symbola/copyright",
}

# Letters and signs of Spanish, English, French, Italian, Portuguese and Catalan, in
# both cases, with the punctuation the texts use.
LETTERS = ("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
           "ÁÀÂÃÄÇÉÈÊËÍÌÎÏÑÓÒÔÕÖÚÙÛÜŸÆŒ")
REQUIRED = (LETTERS + LETTERS.lower().replace("ÿ", "ÿ") + "ß"
            + "0123456789"
            + " .,;:!?¡¿'\"()[]{}-_/\\@#%&*+=<>|~^$€£"
            + "·«»‘’‚“”„–—…•°ªº")


def missing_glyphs(path, text=REQUIRED):
    cmap = TTFont(path, lazy=True).getBestCmap()
    return [ch for ch in sorted(set(text)) if ord(ch) not in cmap]


def main():
    os.makedirs(c.FONTS, exist_ok=True)
    failed = False
    for target, source, _ in ROLES:
        gaps = missing_glyphs(source)
        if gaps:
            print(f"{target}: {os.path.basename(source)} lacks {' '.join(gaps)}", file=sys.stderr)
            failed = True
    if failed:
        return 1
    for target, source, _ in ROLES + FALLBACKS:
        shutil.copyfile(source, os.path.join(c.FONTS, target))
    for name, source in LICENCES.items():
        dest = os.path.join(c.FONTS, name)
        if source.endswith(".gz"):
            with gzip.open(source, "rb") as src, open(dest, "wb") as out:
                shutil.copyfileobj(src, out)
        else:
            shutil.copyfile(source, dest)
    return 0


if __name__ == "__main__":
    sys.exit(main())
