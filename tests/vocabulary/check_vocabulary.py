#!/usr/bin/env python3
"""Checks the shipped vocabulary: the six word lists, the five translation
tables and the daily challenges in dc.json.

Every word must be one the generator can place and a player can recognise:
4 to 10 characters, lower case, letters of its language's letter set (or the
few extra letters that language needs), no duplicates, and spelt as Debian's
spelling dictionary of that language spells it. Every word of a non-English
list must carry a short English gloss in American spelling.

Prints per language the number of words, glossed words and challenges, then
every fault found; exits 1 when there is any fault or a dictionary is missing.
"""

import argparse
import json
import os
import re
import sys
import unicodedata

LANGUAGES = ["es", "en", "fr", "it", "pt", "ca"]

# The characters the generator fills empty cells with, one set per language.
LETTER_SETS = {
    "en": "abcdefghijklmnopqrstuvwxyz",
    "it": "abcdefghijklmnopqrstuvwxyz",
    "fr": "aàâbcçdeéèêfghiîjklmnoôpqrstuùûvwxyz",
    "es": "aábcdeéfghiíjklmnñoópqrstuúvwxyz",
    "pt": "aáãâbcçdeêéfghiíjklmnoóôpqrstuúvwxyz",
    "ca": "àabcçdeèéfghiíjklmnoòópqrstuúvwxyz",
}

# Letters a word may hold although the filler never draws them: the French
# ligature and diaereses, Italian accented vowels, Spanish and Catalan
# diaereses. Each takes a cell of its own; only a few words may use them,
# since such a letter stands out in the grid.
EXTRA_LETTERS = {
    "en": "",
    "it": "àèéìíòóùú",
    "fr": "œëïü",
    "es": "ü",
    "pt": "",
    "ca": "ïü",
}
MAX_EXTRA_SHARE = 0.03

MIN_WORDS = {"es": 2500, "en": 2500, "fr": 1500, "it": 1500, "pt": 1500, "ca": 750}

# Spelling dictionaries under the dictionary folder, with the Debian package
# that installs each. A Portuguese word may follow either spelling.
DICTIONARIES = {
    "en": [("american-english", "wamerican")],
    "es": [("spanish", "wspanish")],
    "fr": [("french", "wfrench")],
    "it": [("italian", "witalian")],
    "pt": [("portuguese", "wportuguese"), ("brazilian", "wbrazilian")],
    "ca": [("catalan", "wcatalan")],
}

# British spellings that the American word list also holds.
BRITISH_SPELLINGS = {
    "theatre", "moustache", "grey", "catalogue", "licence", "travelling",
    "plough", "tonne", "programme", "mum", "jeweller", "jewellery", "pyjamas",
    "cheque", "tyre", "kerb", "aluminium", "nappy", "lorry", "biscuit",
    "mamma", "colour", "favour", "centre", "armour", "defence", "organise",
    "analyse", "fibre", "litre", "metre", "neighbour", "harbour", "humour",
    "flavour", "labour", "honour", "rumour", "sceptic", "storey", "draught",
    "dialling", "cancelled", "woollen", "kilometre", "centimetre",
}

MIN_CHALLENGES = 80
CHALLENGE_WORDS = (20, 40)
MAX_GLOSS_WORDS = 4
MAX_GLOSS_CHARS = 40


class Report:
    """Collects faults by kind so one run shows all of them."""

    def __init__(self):
        self.faults = []

    def fail(self, where, message):
        self.faults.append(f"{where}: {message}")


def read_lines(path, report):
    """Reads a data file, checking its encoding and line form; returns its lines or None."""
    name = os.path.basename(path)
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as error:
        report.fail(name, f"cannot be read ({error.strerror})")
        return None
    if raw.startswith(b"\xef\xbb\xbf"):
        report.fail(name, "starts with a byte-order mark")
        raw = raw[3:]
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as error:
        report.fail(name, f"is not UTF-8 ({error})")
        return None
    if "\r" in text:
        report.fail(name, "has carriage returns; lines must end with LF alone")
    if text and not text.endswith("\n"):
        report.fail(name, "does not end with a line feed")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for number, line in enumerate(lines, 1):
        if line.strip() == "":
            report.fail(name, f"line {number} is blank")
        elif line != line.strip():
            report.fail(name, f"line {number} has spaces at its ends: {line!r}")
        if unicodedata.normalize("NFC", line) != line:
            report.fail(name, f"line {number} is not in NFC form: {line!r}")
    return lines


def load_dictionary(language, dict_dir, report):
    """Returns the set of words of the language's spelling dictionaries, or None when one is missing."""
    words = set()
    for file_name, package in DICTIONARIES[language]:
        path = os.path.join(dict_dir, file_name)
        try:
            with open(path, encoding="utf-8") as f:
                for line in f:
                    words.add(unicodedata.normalize("NFC", line.strip()))
        except OSError:
            report.fail(
                f"{language} dictionary",
                f"{path} is missing: install the Debian package '{package}' "
                f"(LUMENTA_TEST_DEPS=1 scripts/install-deps.sh does)",
            )
            return None
    return words


def word_faults(word, language, dictionary):
    """Lists what is wrong with one word of a list or a challenge."""
    faults = []
    length = len(word)
    if not 4 <= length <= 10:
        faults.append(f"has {length} characters, not 4 to 10")
    if word != word.lower():
        faults.append("is not lower case")
    allowed = LETTER_SETS[language] + EXTRA_LETTERS[language]
    strange = sorted({c for c in word if c not in allowed})
    if strange:
        faults.append("has characters outside the letter set: " + " ".join(repr(c) for c in strange))
    if dictionary is not None and word not in dictionary:
        faults.append("is not in the spelling dictionary")
    return faults


def uses_extra_letters(word, language):
    return any(c not in LETTER_SETS[language] for c in word)


def check_words(language, lines, dictionary, report):
    name = f"{language}_words.txt"
    seen = set()
    extras = 0
    for number, word in enumerate(lines, 1):
        for fault in word_faults(word, language, dictionary):
            report.fail(name, f"line {number} {word!r} {fault}")
        if word in seen:
            report.fail(name, f"line {number} {word!r} is a duplicate")
        seen.add(word)
        if uses_extra_letters(word, language):
            extras += 1
    if lines and extras > MAX_EXTRA_SHARE * len(lines):
        report.fail(name, f"{extras} words use letters outside the letter set; keep them to a few")
    if len(seen) < MIN_WORDS[language]:
        report.fail(name, f"holds {len(seen)} different words, fewer than {MIN_WORDS[language]}")


def gloss_faults(gloss, english):
    """Lists what is wrong with one English gloss."""
    faults = []
    if gloss != gloss.strip() or "  " in gloss:
        faults.append("has stray spaces")
    if gloss != gloss.lower():
        faults.append("is not lower case")
    if len(gloss) > MAX_GLOSS_CHARS:
        faults.append(f"is longer than {MAX_GLOSS_CHARS} characters")
    tokens = [t for t in re.split(r"[ \-,/()]+", gloss) if t]
    if not tokens:
        faults.append("is empty")
    if len(tokens) > MAX_GLOSS_WORDS:
        faults.append(f"has more than {MAX_GLOSS_WORDS} words")
    for token in tokens:
        base = token[:-2] if token.endswith("'s") else token
        if base in BRITISH_SPELLINGS:
            faults.append(f"uses the British spelling {base!r}")
        elif english is not None and base not in english and base.capitalize() not in english:
            faults.append(f"has {base!r}, which is not an American English word")
    return faults


def check_table(language, words, lines, english, report):
    name = f"{language}_words_translate.tsv"
    glosses = {}
    order = []
    for number, line in enumerate(lines, 1):
        fields = line.split("\t")
        if len(fields) != 2:
            report.fail(name, f"line {number} has {len(fields)} fields, not word TAB gloss: {line!r}")
            continue
        word, gloss = fields
        if word in glosses:
            report.fail(name, f"line {number} {word!r} is glossed twice")
            continue
        glosses[word] = gloss
        order.append(word)
        for fault in gloss_faults(gloss, english):
            report.fail(name, f"line {number} {word!r}: gloss {gloss!r} {fault}")
    word_set = set(words)
    for word in order:
        if word not in word_set:
            report.fail(name, f"{word!r} is not in {language}_words.txt")
    for word in words:
        if word not in glosses:
            report.fail(name, f"{word!r} of {language}_words.txt has no gloss")
    listed = [w for w in order if w in word_set]
    expected = [w for w in dict.fromkeys(words) if w in glosses]
    if listed != expected:
        report.fail(name, "entries do not follow the order of the word list")
    return sum(1 for w in set(words) if w in glosses)


def check_challenges(path, dictionaries, report):
    """Checks dc.json; returns per language the number of challenges whose word list is sound."""
    counts = {language: 0 for language in LANGUAGES}
    name = "dc.json"
    try:
        with open(path, encoding="utf-8") as f:
            challenges = json.load(f)
    except OSError as error:
        report.fail(name, f"cannot be read ({error.strerror})")
        return counts
    except ValueError as error:
        report.fail(name, f"is not valid JSON ({error})")
        return counts
    if not isinstance(challenges, list):
        report.fail(name, "is not a JSON list")
        return counts
    if len(challenges) < MIN_CHALLENGES:
        report.fail(name, f"holds {len(challenges)} challenges, fewer than {MIN_CHALLENGES}")
    stars_seen = set()
    for index, challenge in enumerate(challenges):
        where = f"{name} challenge {index + 1}"
        data = challenge.get("data") if isinstance(challenge, dict) else None
        if not isinstance(data, dict):
            report.fail(where, "has no record 'data'")
            continue
        stars = data.get("stars")
        if isinstance(stars, bool) or not isinstance(stars, int) or not 0 <= stars <= 3:
            report.fail(where, f"has stars {stars!r}, not a whole number from 0 to 3")
        elif index < MIN_CHALLENGES:
            stars_seen.add(stars)
        for language in LANGUAGES:
            description = data.get("description_" + language)
            if not isinstance(description, str) or not description.strip():
                report.fail(where, f"has no text 'description_{language}'")
            words = data.get("words_" + language)
            if not isinstance(words, list) or not all(isinstance(w, str) for w in words):
                report.fail(where, f"has no list of texts 'words_{language}'")
                continue
            sound = True
            if not CHALLENGE_WORDS[0] <= len(words) <= CHALLENGE_WORDS[1]:
                report.fail(where, f"words_{language} holds {len(words)} words, not "
                                   f"{CHALLENGE_WORDS[0]} to {CHALLENGE_WORDS[1]}")
                sound = False
            if len(set(words)) != len(words):
                report.fail(where, f"words_{language} repeats a word")
                sound = False
            for word in words:
                for fault in word_faults(word, language, dictionaries.get(language)):
                    report.fail(where, f"words_{language} {word!r} {fault}")
                    sound = False
            if sound:
                counts[language] += 1
    missing = sorted(set(range(4)) - stars_seen)
    if challenges and missing:
        report.fail(name, "no challenge among the first 80 has stars " + ", ".join(map(str, missing)))
    return counts


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--resources", default=os.path.join(here, "..", "..", "resources"),
                        help="the app's resource directory")
    parser.add_argument("--dict-dir", default="/usr/share/dict",
                        help="folder of the Debian spelling dictionaries")
    args = parser.parse_args()

    report = Report()
    words_dir = os.path.join(args.resources, "puzzle", "words")
    dictionaries = {language: load_dictionary(language, args.dict_dir, report) for language in LANGUAGES}
    english = dictionaries["en"]

    counts = {}
    for language in LANGUAGES:
        lines = read_lines(os.path.join(words_dir, f"{language}_words.txt"), report)
        words = lines or []
        if lines is not None:
            check_words(language, lines, dictionaries[language], report)
        glossed = None
        if language != "en":
            table = read_lines(os.path.join(words_dir, f"{language}_words_translate.tsv"), report)
            glossed = check_table(language, words, table, english, report) if table is not None else 0
        counts[language] = (len(words), glossed)

    challenges = check_challenges(os.path.join(args.resources, "dc.json"), dictionaries, report)

    for language in LANGUAGES:
        words, glossed = counts[language]
        glossed_text = "-" if glossed is None else str(glossed)
        print(f"{language}: words {words}, glossed words {glossed_text}, challenges {challenges[language]}")

    if report.faults:
        print(f"\n{len(report.faults)} faults:")
        for fault in report.faults:
            print("  " + fault)
        return 1
    print("vocabulary check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
