#!/usr/bin/env python3
"""Builds the definition files the server answers word look-ups from.

    python3 tools/words/make_definitions.py             # en, es, fr and pt
    python3 tools/words/make_definitions.py --lang en   # one language

Writes server/data/definitions/<lang>.tsv: UTF-8 in NFC, one "key TAB
definition" a line, sorted by key in code point order, no duplicate keys.

English comes from WordNet 3.0 and the choices in tools/words/definitions/en/:
  senses.tsv     key TAB sense: the WordNet sense to use where the default is
                 not the one the word list or the translation gloss means.
                 A sense is "n3" (third noun sense of the key) or
                 "lemma/n3" (third noun sense of another lemma).
  shortened.tsv  key TAB text: WordNet's gloss of the chosen sense, shortened
                 or put in plainer words.
  written.tsv    key TAB text: definitions we wrote, where WordNet lacks the
                 key or has no fitting sense.
The default sense of a key is its first WordNet sense (the most frequent in
WordNet's tagged corpus) as a noun, since the lists hold things to find; a
key that is no noun takes the part of speech most frequent in that corpus.
Senses that are names (spelt with a capital in WordNet) are passed over.

Spanish, French and Portuguese are written by hand in batches,
tools/words/definitions/<lang>/NN.tsv, one "key TAB definition" a line; the
build merges the batches of a language.

Refuses (exit 1, nothing written for that language) malformed lines and keys
given twice. Coverage and the rules for the texts are verified by
check_definitions.py, which the test suite runs.
"""

import argparse
import glob
import re
import os
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import definition_keys  # noqa: E402

SOURCES = os.path.join(HERE, "definitions")
OUTPUT = os.path.join(ROOT, "server", "data", "definitions")
RESOURCES = os.path.join(ROOT, "resources")
MAX_LENGTH = 160



def nfc(text):
    return unicodedata.normalize("NFC", text)


class SourceError(Exception):
    pass


def read_pairs(path):
    """key -> text of a "key TAB text" file; '#' lines are comments."""
    pairs = {}
    # utf-8-sig: a byte order mark some editors write is not part of the first key.
    with open(path, encoding="utf-8-sig") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n").rstrip("\r")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 2 or not fields[0].strip() or not fields[1].strip():
                raise SourceError("%s:%d: want key TAB text" % (path, number))
            key = nfc(fields[0].strip())
            if key in pairs:
                raise SourceError("%s:%d: %r given twice" % (path, number, key))
            pairs[key] = nfc(" ".join(fields[1].split()))
    return pairs


def write_file(lang, entries, output=OUTPUT):
    os.makedirs(output, exist_ok=True)
    path = os.path.join(output, lang + ".tsv")
    lines = ["%s\t%s\n" % (key, entries[key]) for key in sorted(entries)]
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8", newline="\n") as f:
        f.writelines(lines)
    os.replace(temporary, path)
    return path


def as_sentence(text):
    """English entries read as one sentence: capital first letter, final stop."""
    text = text.strip()
    if not text:
        return text
    text = text[0].upper() + text[1:]
    if text[-1] not in ".!?":
        text += "."
    return text


def default_sense(wordnet, key):
    """The default WordNet sense of an English key, or None."""
    candidates = []
    for pos in ("n", "v", "a", "r"):
        for lemma in wordnet.base_forms(key, pos)[:1]:
            candidates.append((pos, lemma, wordnet.count(lemma, pos)))
    if not candidates:
        return None
    noun = [c for c in candidates if c[0] == "n"]
    best = noun[0] if noun else max(candidates, key=lambda c: c[2])
    senses = wordnet.senses(best[1], best[0])
    # Senses that WordNet spells with a capital are names (a person, a town),
    # never what a word list means by a common word.
    common = [s for s in senses if not is_name(s, best[1])]
    return (common or senses or [None])[0]


def is_name(sense, lemma):
    for word in sense.lemmas:
        if word.lower() == lemma.lower():
            return word != word.lower()
    return False


def parse_sense(wordnet, key, choice):
    lemma, _, label = choice.rpartition("/")
    lemma = lemma or key
    pos, number = label[:1], label[1:]
    if pos not in ("n", "v", "a", "r") or not number.isdigit():
        raise SourceError("senses.tsv: %r: bad sense %r" % (key, choice))
    senses = wordnet.senses(lemma, pos)
    if not 1 <= int(number) <= len(senses):
        raise SourceError("senses.tsv: %r: no sense %r" % (key, choice))
    return senses[int(number) - 1]


DOMAIN_LABEL = re.compile(r"^\((?!of |usually|often|formerly|especially)[a-z ,]+\) ")


def shorten(gloss):
    """A gloss over the limit keeps its first clause when that is enough."""
    cut = False
    # A leading field label such as "(astronomy)" means nothing to a player.
    unlabelled = DOMAIN_LABEL.sub("", gloss)
    if unlabelled != gloss:
        gloss, cut = unlabelled, True
    if len(gloss) + 2 <= MAX_LENGTH:
        return gloss, cut
    first = gloss.split("; ")[0]
    return first, True


def english_entries(wordnet=None):
    """key -> (definition, origin); origin is one of "wordnet", "shortened"
    (cut to its first clause here or by hand), "resensed" (a chosen sense,
    WordNet's text), "resensed+shortened", "written" or "missing"."""
    if wordnet is None:
        import wordnet as wordnet_module
        wordnet = wordnet_module.WordNet()
    folder = os.path.join(SOURCES, "en")
    senses = read_pairs(os.path.join(folder, "senses.tsv"))
    shortened = read_pairs(os.path.join(folder, "shortened.tsv"))
    written = read_pairs(os.path.join(folder, "written.tsv"))
    keys = definition_keys.wanted_keys(RESOURCES, "en")
    for name, table in (("senses", senses), ("shortened", shortened), ("written", written)):
        stray = sorted(set(table) - keys)
        if stray:
            raise SourceError("%s.tsv: keys that need no definition: %s" % (name, ", ".join(stray)))
    # A written definition replaces WordNet's; a sense or shortening for it
    # would never be used and only mislead the next reader.
    for name, table in (("senses", senses), ("shortened", shortened)):
        both = sorted(set(table) & set(written))
        if both:
            raise SourceError("both in %s.tsv and written.tsv: %s" % (name, ", ".join(both)))
    entries = {}
    for key in sorted(keys):
        if key in written:
            entries[key] = (as_sentence(written[key]), "written")
            continue
        if key in senses:
            sense, origin = parse_sense(wordnet, key, senses[key]), "resensed"
        else:
            sense, origin = default_sense(wordnet, key), "wordnet"
        if key in shortened:
            entries[key] = (as_sentence(shortened[key]),
                            "resensed+shortened" if origin == "resensed" else "shortened")
            continue
        if sense is None:
            entries[key] = ("", "missing")
            continue
        text, cut = shorten(sense.gloss)
        if cut:
            origin = "resensed+shortened" if origin == "resensed" else "shortened"
        entries[key] = (as_sentence(text), origin)
    return entries


def batch_entries(lang, sources=SOURCES):
    """key -> definition merged from every batch of a hand-written language."""
    files = sorted(glob.glob(os.path.join(sources, lang, "*.tsv")))
    entries = {}
    seen_in = {}
    for path in files:
        for key, text in read_pairs(path).items():
            if key in entries:
                raise SourceError("%r is in both %s and %s" % (
                    key, os.path.basename(seen_in[key]), os.path.basename(path)))
            entries[key] = text
            seen_in[key] = path
    return entries


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lang", action="append", choices=definition_keys.LANGUAGES,
                        help="build only this language (may repeat)")
    args = parser.parse_args()
    failed = False
    for lang in args.lang or definition_keys.LANGUAGES:
        try:
            if lang == "en":
                built = english_entries()
                missing = sorted(k for k, (_, o) in built.items() if o == "missing")
                if missing:
                    raise SourceError("no WordNet sense and nothing written: %s" % ", ".join(missing))
                entries = {k: t for k, (t, _) in built.items()}
                tally = {}
                for _, origin in built.values():
                    tally[origin] = tally.get(origin, 0) + 1
                detail = ", ".join("%s %d" % kv for kv in sorted(tally.items()))
            else:
                entries = batch_entries(lang)
                if not entries:
                    print("%s: no batches in tools/words/definitions/%s, nothing written" % (lang, lang))
                    continue
                detail = "hand-written"
        except SourceError as error:
            print("%s: %s" % (lang, error), file=sys.stderr)
            failed = True
            continue
        path = write_file(lang, entries)
        print("%s: %d entries (%s) -> %s" % (lang, len(entries), detail, os.path.relpath(path, ROOT)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
