#!/usr/bin/env python3
"""Checks the definition files the server answers word look-ups from.

    python3 tools/words/check_definitions.py                 # en, es, fr and pt
    python3 tools/words/check_definitions.py --lang en       # one language

For each language, server/data/definitions/<lang>.tsv must hold exactly one
line "key TAB definition" for every word the game may ask about in that
language (see definition_keys.py) and nothing else, sorted by key in code
point order. Every definition is NFC text of 1 to 160 characters, without
tabs, control characters or markup, and does not contain its own key: no
content word of the key, or (in English) a plain inflection of it, appears in
the definition as a whole word, whatever its case.

Prints per language the number of wanted keys, entries and faults, then the
faults; exits 1 when there is any fault or a file is missing.
"""

import argparse
import os
import re
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import definition_keys  # noqa: E402

MAX_LENGTH = 160
SHOWN_FAULTS = 40

# Small words of a multi-word key that a definition may well use.
STOP_WORDS = {
    "en": {"a", "an", "and", "at", "by", "for", "from", "in", "of", "on", "or", "the", "to", "with"},
    "es": {"a", "al", "con", "de", "del", "el", "en", "la", "las", "los", "o", "por", "un", "una", "y"},
    "fr": {"à", "au", "aux", "d", "de", "des", "du", "en", "et", "l", "la", "le", "les", "ou", "un", "une"},
    "pt": {"a", "à", "ao", "com", "da", "das", "de", "do", "dos", "e", "em", "na", "no", "o", "ou", "um", "uma"},
}

MARKUP = re.compile(r"<[^>]*>|&[a-zA-Z#0-9]+;|\*\*|__|\[[^\]]*\]\(|`")
WORD = re.compile(r"[^\W\d_]+(?:['’][^\W\d_]+)*")


def content_words(key, lang):
    words = [w.lower() for w in WORD.findall(key)]
    return [w for w in words if w not in STOP_WORDS[lang]]


def forms(word, lang):
    """The word and the plain inflections of it that count as the same word."""
    found = {word, word + "s", word + "es"}
    if lang == "fr":
        found.add(word + "x")
    if lang != "en":
        return found
    found.update({word + "'s", word + "’s", word + "ed", word + "d", word + "ing",
                  word + "er", word + "ers"})
    if word.endswith("e"):
        found.update({word[:-1] + "ing", word[:-1] + "er"})
    if word.endswith("y") and len(word) > 2:
        found.update({word[:-1] + "ies", word[:-1] + "ied"})
    if len(word) >= 3 and word[-1] not in "aeiouwxy" and word[-2] in "aeiou" and word[-3] not in "aeiou":
        doubled = word + word[-1]
        found.update({doubled + "ing", doubled + "ed", doubled + "er"})
    return found


def own_words(key, definition, lang):
    """The words of `definition` that repeat a content word of `key`."""
    banned = set()
    for word in content_words(key, lang):
        banned.update(forms(word, lang))
    return sorted({w for w in (t.lower() for t in WORD.findall(definition)) if w in banned})


def text_faults(key, definition, lang):
    faults = []
    if not definition.strip():
        return ["empty definition"]
    if definition != definition.strip():
        faults.append("space at either end")
    if len(definition) > MAX_LENGTH:
        faults.append("%d characters (at most %d)" % (len(definition), MAX_LENGTH))
    if unicodedata.normalize("NFC", definition) != definition:
        faults.append("not NFC")
    if any(unicodedata.category(c) in ("Cc", "Cf") for c in definition):
        faults.append("control character")
    if MARKUP.search(definition):
        faults.append("markup")
    repeated = own_words(key, definition, lang)
    if repeated:
        faults.append("uses its own word: %s" % ", ".join(repeated))
    return faults


def check_language(lang, resources, data):
    path = os.path.join(data, lang + ".tsv")
    wanted = definition_keys.wanted_keys(resources, lang)
    faults = []
    if not os.path.isfile(path):
        return len(wanted), 0, ["%s: missing file %s" % (lang, os.path.relpath(path, ROOT))]
    with open(path, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as error:
        return len(wanted), 0, ["%s: not UTF-8 (%s)" % (lang, error)]
    if text and not text.endswith("\n"):
        faults.append("%s: last line has no line feed" % lang)
    entries = {}
    keys_in_order = []
    for number, line in enumerate(text.split("\n")[:-1] if text.endswith("\n") else text.split("\n"), 1):
        where = "%s:%d" % (lang, number)
        if "\r" in line:
            faults.append("%s: carriage return" % where)
            line = line.replace("\r", "")
        fields = line.split("\t")
        if len(fields) != 2:
            faults.append("%s: want key TAB definition, got %d fields" % (where, len(fields)))
            continue
        key, definition = fields
        if unicodedata.normalize("NFC", key) != key:
            faults.append("%s: key %r is not NFC" % (where, key))
        if key in entries:
            faults.append("%s: key %r given twice" % (where, key))
            continue
        entries[key] = definition
        keys_in_order.append(key)
        for fault in text_faults(key, definition, lang):
            faults.append("%s: %s: %s" % (where, key, fault))
    if keys_in_order != sorted(keys_in_order):
        faults.append("%s: keys are not sorted in code point order" % lang)
    for key in sorted(wanted - set(entries)):
        faults.append("%s: no definition for %r" % (lang, key))
    for key in sorted(set(entries) - wanted):
        faults.append("%s: %r is not a word the game asks about" % (lang, key))
    return len(wanted), len(entries), faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", default=os.path.join(ROOT, "resources"))
    parser.add_argument("--data", default=os.path.join(ROOT, "server", "data", "definitions"))
    parser.add_argument("--lang", action="append", choices=definition_keys.LANGUAGES,
                        help="check only this language (may repeat)")
    parser.add_argument("--all-faults", action="store_true", help="print every fault")
    args = parser.parse_args()
    total = 0
    for lang in args.lang or definition_keys.LANGUAGES:
        wanted, present, faults = check_language(lang, args.resources, args.data)
        print("%s: %d words wanted, %d definitions, %d faults" % (lang, wanted, present, len(faults)))
        shown = faults if args.all_faults else faults[:SHOWN_FAULTS]
        for fault in shown:
            print("  " + fault)
        if len(shown) < len(faults):
            print("  ... and %d more" % (len(faults) - len(shown)))
        total += len(faults)
    return 1 if total else 0


if __name__ == "__main__":
    sys.exit(main())
