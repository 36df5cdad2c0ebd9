"""The mechanical rules a shipped word must meet, shared by the vocabulary tools.

The test suite checks the same rules on its own (tests/vocabulary), so that a
fault in these tools cannot hide a fault in the data.
"""

import os
import unicodedata

LANGUAGES = ["es", "en", "fr", "it", "pt", "ca"]

# The characters the generator fills empty cells with.
LETTER_SETS = {
    "en": "abcdefghijklmnopqrstuvwxyz",
    "it": "abcdefghijklmnopqrstuvwxyz",
    "fr": "aàâbcçdeéèêfghiîjklmnoôpqrstuùûvwxyz",
    "es": "aábcdeéfghiíjklmnñoópqrstuúvwxyz",
    "pt": "aáãâbcçdeêéfghiíjklmnoóôpqrstuúvwxyz",
    "ca": "àabcçdeèéfghiíjklmnoòópqrstuúvwxyz",
}

# Letters a word may hold although the filler never draws them.
EXTRA_LETTERS = {"en": "", "it": "àèéìíòóùú", "fr": "œëïü", "es": "ü", "pt": "", "ca": "ïü"}

DICTIONARY_FILES = {
    "en": ["american-english"],
    "es": ["spanish"],
    "fr": ["french"],
    "it": ["italian"],
    "pt": ["portuguese", "brazilian"],
    "ca": ["catalan"],
}


def load_dictionary(language, dict_dir):
    words = set()
    for name in DICTIONARY_FILES[language]:
        with open(os.path.join(dict_dir, name), encoding="utf-8") as f:
            words.update(unicodedata.normalize("NFC", line.strip()) for line in f)
    return words


def word_faults(word, language, dictionary):
    """Lists what keeps a word out of a list: length, case, letters, spelling."""
    faults = []
    if not 4 <= len(word) <= 10:
        faults.append(f"{len(word)} characters")
    if word != word.lower():
        faults.append("not lower case")
    allowed = LETTER_SETS[language] + EXTRA_LETTERS[language]
    if any(c not in allowed for c in word):
        faults.append("characters outside the letter set")
    if word not in dictionary:
        faults.append("not in the spelling dictionary")
    return faults


def sort_key(word):
    """Alphabetical order that files accented letters with their base letter."""
    base = "".join(c for c in unicodedata.normalize("NFD", word) if not unicodedata.combining(c))
    return (base, word)
