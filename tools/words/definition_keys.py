"""The words that need a definition, per language the game looks words up in.

The game asks for a definition in en, es, fr and pt. A Spanish, French or
Portuguese game asks for the word of its list (daily-challenge words are in
the lists too). English is asked for the words of the English list and of the
English daily challenges, and for the English gloss of every word of the five
translation tables, exactly as the table writes it: the it and ca games, and
translation mode in every language, look up that gloss.
"""

import json
import os

LANGUAGES = ["en", "es", "fr", "pt"]
TABLE_LANGUAGES = ["es", "fr", "it", "pt", "ca"]


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.strip()]


def challenge_words(resources, lang):
    with open(os.path.join(resources, "dc.json"), encoding="utf-8") as f:
        challenges = json.load(f)
    words = []
    for challenge in challenges:
        words.extend(challenge.get("data", {}).get("words_" + lang, []))
    return words


def table_glosses(resources):
    """(language, word, gloss) for every row of the five translation tables."""
    rows = []
    for lang in TABLE_LANGUAGES:
        path = os.path.join(resources, "puzzle", "words", lang + "_words_translate.tsv")
        for line in read_lines(path):
            word, _, gloss = line.partition("\t")
            if gloss:
                rows.append((lang, word, gloss))
    return rows


def wanted_keys(resources, lang):
    """The set of keys the shipped file of `lang` must hold, no more, no less."""
    words = os.path.join(resources, "puzzle", "words", lang + "_words.txt")
    keys = set(read_lines(words))
    keys.update(challenge_words(resources, lang))
    if lang == "en":
        keys.update(gloss for _, _, gloss in table_glosses(resources))
    return keys


def english_origins(resources):
    """For every English key, where it comes from: "list", "dc" or "<lang>:<word>"."""
    origins = {}
    for word in read_lines(os.path.join(resources, "puzzle", "words", "en_words.txt")):
        origins.setdefault(word, []).append("list")
    for word in challenge_words(resources, "en"):
        if "dc" not in origins.setdefault(word, []):
            origins[word].append("dc")
    for lang, word, gloss in table_glosses(resources):
        origins.setdefault(gloss, []).append("%s:%s" % (lang, word))
    return origins
