#!/usr/bin/env python3
"""Builds the shipped vocabulary from the candidate lists and the curation data.

Inputs, all beside this script:
  candidates/<lang>.tsv      ranked candidates made by rebuild_candidates.py
                             (word, rank, chosen gloss, gloss candidates, second gloss;
                             for en: word, frequency and a definition)
  curation/unsafe.txt        English words unfit for a family game; a candidate is
                             dropped when it is one of them or its gloss holds one
  curation/american.tsv      British spelling TAB American spelling, applied to glosses
  curation/<lang>/exclude.txt  candidates read and rejected, one a line ('#' starts a comment)
  curation/<lang>/glosses.tsv  word TAB gloss: corrected glosses; they win over every other
  curation/<lang>/add.txt    words added beyond the candidates: word TAB gloss (en: word)
  challenges/*.txt           the daily challenges (see make_challenges.py); their words
                             join the lists, glossed by their row

Outputs under the resource directory:
  puzzle/words/<lang>_words.txt            one word a line
  puzzle/words/<lang>_words_translate.tsv  word TAB gloss, in list order (not for en)
  dc.json                                  the daily challenges

Only the first POOL_SIZES[lang] candidates by rank are taken; every one of them was
read, and those unfit are listed in exclude.txt. Candidates that break the mechanical
rules (length, letters, spelling dictionary) are dropped without listing.
"""

import argparse
import os
import re
import sys
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_challenges  # noqa: E402
import vocabulary_rules as rules  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
POOL_SIZES = {"es": 3000, "en": 3000, "fr": 2000, "it": 1800, "pt": 2000, "ca": 800}


def nfc(text):
    return unicodedata.normalize("NFC", text.strip())


def read_data_lines(path):
    """Yields the non-empty, non-comment lines of a curation file (missing file: none)."""
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            yield nfc(line.split("#", 1)[0]) if "\t" not in line else line


def read_word_set(path):
    return {nfc(token) for line in read_data_lines(path) for token in line.split()}


def read_pairs(path):
    pairs = {}
    for line in read_data_lines(path):
        fields = line.split("\t")
        word = nfc(fields[0])
        gloss = nfc(fields[1]) if len(fields) > 1 else ""
        pairs[word] = gloss
    return pairs


def americanize(gloss, spellings):
    return " ".join(spellings.get(token, token) for token in gloss.split(" "))


def first_gloss(gloss):
    """Keeps the first sense of a candidate gloss and tidies it."""
    gloss = gloss.split("|")[0].strip().lower()
    return re.sub(r"\s+", " ", gloss)


def read_candidates(language):
    rows = []
    with open(os.path.join(HERE, "candidates", f"{language}.tsv"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            word = nfc(fields[0])
            gloss = "" if language == "en" else first_gloss(fields[2] if len(fields) > 2 else "")
            rows.append((word, gloss))
            if len(rows) == POOL_SIZES[language]:
                break
    return rows


def is_unsafe(word, gloss, language, unsafe):
    if language == "en":
        return word in unsafe
    return any(token in unsafe for token in re.split(r"[ \-]+", gloss))


def build_language(language, challenge_rows, shared, dictionary, log):
    """Returns the ordered (word, gloss) pairs of one language."""
    unsafe, spellings = shared
    curation = os.path.join(HERE, "curation", language)
    excluded = read_word_set(os.path.join(curation, "exclude.txt"))
    overrides = read_pairs(os.path.join(curation, "glosses.tsv"))
    additions = read_pairs(os.path.join(curation, "add.txt"))

    chosen = {}
    dropped = {"mechanical": 0, "unsafe": 0, "excluded": 0}
    for word, gloss in read_candidates(language):
        if word in excluded:
            dropped["excluded"] += 1
        elif rules.word_faults(word, language, dictionary):
            dropped["mechanical"] += 1
        elif is_unsafe(word, gloss, language, unsafe) and word not in overrides:
            dropped["unsafe"] += 1
        elif word not in chosen:
            chosen[word] = americanize(gloss, spellings)

    # Hand-made glosses win over the candidates' automatic ones; among them the
    # additions come first, then the challenge rows in file order. A word glossed
    # differently in two places is reported, so that glosses.tsv can settle it.
    hand_glossed = {}
    hand_made = list(additions.items()) + [(w, g) for w, g in challenge_rows]
    for word, gloss in hand_made:
        faults = rules.word_faults(word, language, dictionary)
        if faults:
            log(f"{language}: added word {word!r} dropped: {'; '.join(faults)}")
            continue
        if word in excluded:
            log(f"{language}: added word {word!r} is also excluded; kept")
        previous = hand_glossed.get(word) or chosen.get(word)
        if previous and gloss and previous != gloss and word not in overrides:
            log(f"{language}: {word!r} glossed both {previous!r} and {gloss!r}")
        if word not in hand_glossed:
            hand_glossed[word] = gloss
            chosen[word] = gloss or chosen.get(word, "")
    for word, gloss in overrides.items():
        if word in chosen:
            chosen[word] = gloss
        else:
            log(f"{language}: gloss override for {word!r}, which is not in the list")

    log(f"{language}: {len(chosen)} words; dropped {dropped}")
    return sorted(chosen.items(), key=lambda pair: rules.sort_key(pair[0]))


def write_lines(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for line in lines:
            f.write(line + "\n")


def main():
    parser = argparse.ArgumentParser(description="Builds the word lists, tables and dc.json.")
    parser.add_argument("--resources", default=os.path.join(HERE, "..", "..", "resources"))
    parser.add_argument("--dict-dir", default="/usr/share/dict")
    parser.add_argument("--languages", default=",".join(rules.LANGUAGES),
                        help="comma-separated codes of the lists to write")
    parser.add_argument("--verbose", action="store_true",
                        help="also list every word glossed two different ways")
    args = parser.parse_args()

    messages = []
    log = messages.append
    unsafe = read_word_set(os.path.join(HERE, "curation", "unsafe.txt"))
    spellings = read_pairs(os.path.join(HERE, "curation", "american.tsv"))
    challenges = make_challenges.read_challenges(os.path.join(HERE, "challenges"), log)

    for language in args.languages.split(","):
        dictionary = rules.load_dictionary(language, args.dict_dir)
        rows = make_challenges.glossed_words(challenges, language)
        pairs = build_language(language, rows, (unsafe, spellings), dictionary, log)
        words_dir = os.path.join(args.resources, "puzzle", "words")
        write_lines(os.path.join(words_dir, f"{language}_words.txt"), [w for w, _ in pairs])
        if language != "en":
            missing = [w for w, g in pairs if not g]
            for word in missing:
                log(f"{language}: {word!r} has no gloss")
            write_lines(os.path.join(words_dir, f"{language}_words_translate.tsv"),
                        [f"{w}\t{g}" for w, g in pairs if g])

    make_challenges.write_json(challenges, os.path.join(args.resources, "dc.json"), log, args.dict_dir)
    conflicts = [m for m in messages if " glossed both " in m]
    for message in messages:
        if args.verbose or message not in conflicts:
            print(message)
    if conflicts and not args.verbose:
        print(f"{len(conflicts)} words glossed two ways took their first gloss (--verbose lists them)")


if __name__ == "__main__":
    main()
