#!/usr/bin/env python3
"""Prints the English definitions in batches for reading.

    python3 tools/words/review_definitions.py --start 0 --count 200
    python3 tools/words/review_definitions.py --keys "bank, bench" fan

Each entry shows the key, where it comes from (list, dc, or the translation
table words glossed with it), where its text comes from, the text, and the
other WordNet senses of the key with their labels for senses.tsv.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import definition_keys  # noqa: E402
import make_definitions  # noqa: E402
import wordnet as wordnet_module  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--start", type=int, default=0)
    parser.add_argument("--count", type=int, default=100)
    parser.add_argument("--keys", nargs="*")
    parser.add_argument("--alternatives", type=int, default=4,
                        help="other senses shown per key")
    parser.add_argument("--width", type=int, default=70, help="characters of each other sense")
    args = parser.parse_args()
    wordnet = wordnet_module.WordNet()
    entries = make_definitions.english_entries(wordnet)
    origins = definition_keys.english_origins(make_definitions.RESOURCES)
    keys = args.keys if args.keys else sorted(entries)[args.start:args.start + args.count]
    for number, key in enumerate(keys, args.start if not args.keys else 0):
        text, origin = entries.get(key, ("?", "not a key"))
        where = " ".join(origins.get(key, [])[:4])
        print("%d. %s [%s] (%s) %s" % (number, key, where, origin, text))
        if args.alternatives and origin not in ("written", "missing"):
            shown = []
            for pos in ("n", "v", "a", "r"):
                for lemma in wordnet.base_forms(key, pos)[:1]:
                    for sense in wordnet.senses(lemma, pos):
                        if make_definitions.as_sentence(sense.gloss) == text:
                            continue
                        shown.append("%s%s: %s" % ("" if lemma == key else lemma + "/",
                                                   sense.label(), sense.gloss[:args.width]))
            for line in shown[:args.alternatives]:
                print("     " + line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
