"""Reads the WordNet 3.0 database as Debian's wordnet-base installs it.

Only what the definition build needs: the senses of a lemma per part of
speech, in WordNet's own order (most frequent in the tagged corpus first),
the gloss of each sense without its example sentences, the tagged-corpus
count of a lemma per part of speech (from cntlist.rev), and the base form of
an inflected word (exception lists, then the usual suffix rules).
"""

import os
import re

DEFAULT_DIR = "/usr/share/wordnet"

POS_FILES = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}
# Sense keys number the parts of speech: 1 noun, 2 verb, 3 adjective,
# 4 adverb, 5 adjective satellite.
SENSE_KEY_POS = {"1": "n", "2": "v", "3": "a", "4": "r", "5": "a"}

# Suffix rules for finding a base form, as WordNet's morphy applies them.
DETACHMENT = {
    "n": [("s", ""), ("ses", "s"), ("xes", "x"), ("zes", "z"), ("ches", "ch"),
          ("shes", "sh"), ("men", "man"), ("ies", "y")],
    "v": [("s", ""), ("ies", "y"), ("es", "e"), ("es", ""), ("ed", "e"),
          ("ed", ""), ("ing", "e"), ("ing", "")],
    "a": [("er", ""), ("est", ""), ("er", "e"), ("est", "e")],
    "r": [],
}


class Sense:
    """One synset as reached from a lemma: its gloss and its lemmas."""

    def __init__(self, pos, number, offset, lemmas, gloss):
        self.pos = pos
        self.number = number
        self.offset = offset
        self.lemmas = lemmas
        self.gloss = gloss

    def label(self):
        return "%s%d" % (self.pos, self.number)


def split_gloss(raw):
    """Returns the definition part of a gloss, without its quoted examples."""
    parts = [p.strip() for p in raw.split(";")]
    kept = []
    for part in parts:
        if not part or part.startswith('"') or part.startswith("'"):
            # Examples come last; once one starts, the rest are examples too.
            break
        kept.append(part)
    text = "; ".join(kept)
    # Some examples follow a colon instead: 'control: "the range of a jet"'.
    text = re.split(r':\s*["`]', text)[0]
    return re.sub(r"\s+", " ", text).strip()


class WordNet:
    def __init__(self, directory=DEFAULT_DIR):
        self.directory = directory
        self.index = {}       # (lemma, pos) -> [offset, ...]
        self.data = {}        # pos -> raw file contents (bytes)
        self.exceptions = {}  # (inflected, pos) -> [base, ...]
        self.counts = {}      # (lemma, pos) -> summed tag count
        for pos, name in POS_FILES.items():
            self._read_index(pos, os.path.join(directory, "index." + name))
            with open(os.path.join(directory, "data." + name), "rb") as f:
                self.data[pos] = f.read()
            self._read_exceptions(pos, os.path.join(directory, name + ".exc"))
        self._read_counts(os.path.join(directory, "cntlist.rev"))

    def _read_index(self, pos, path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.startswith(" "):
                    continue  # licence header
                fields = line.split()
                lemma = fields[0]
                synset_count = int(fields[2])
                pointer_count = int(fields[3])
                offsets = fields[6 + pointer_count:6 + pointer_count + synset_count]
                self.index[(lemma, pos)] = [int(o) for o in offsets]

    def _read_exceptions(self, pos, path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                fields = line.split()
                if len(fields) >= 2:
                    self.exceptions.setdefault((fields[0], pos), []).extend(fields[1:])

    def _read_counts(self, path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                fields = line.split()
                if len(fields) != 3:
                    continue
                lemma, _, rest = fields[0].partition("%")
                pos = SENSE_KEY_POS.get(rest[:1])
                if pos is None:
                    continue
                key = (lemma.lower(), pos)
                self.counts[key] = self.counts.get(key, 0) + int(fields[2])

    def _synset(self, pos, offset, number):
        data = self.data[pos]
        end = data.index(b"\n", offset)
        line = data[offset:end].decode("utf-8")
        head, _, gloss = line.partition(" | ")
        fields = head.split()
        word_count = int(fields[3], 16)
        lemmas = [fields[4 + 2 * i].replace("_", " ") for i in range(word_count)]
        # Adjectives carry a marker such as "(a)" after the lemma.
        lemmas = [re.sub(r"\([a-z]+\)$", "", l) for l in lemmas]
        return Sense(pos, number, offset, lemmas, split_gloss(gloss))

    @staticmethod
    def lemma_form(text):
        return text.strip().lower().replace(" ", "_")

    def senses(self, lemma, pos):
        offsets = self.index.get((self.lemma_form(lemma), pos), [])
        return [self._synset(pos, o, i + 1) for i, o in enumerate(offsets)]

    def count(self, lemma, pos):
        return self.counts.get((self.lemma_form(lemma), pos), 0)

    def has(self, lemma, pos):
        return (self.lemma_form(lemma), pos) in self.index

    def base_forms(self, word, pos):
        """The lemmas WordNet lists for an inflected word, the word itself first."""
        form = self.lemma_form(word)
        found = []
        if (form, pos) in self.index:
            found.append(form)
        for base in self.exceptions.get((form, pos), []):
            if (base, pos) in self.index and base not in found:
                found.append(base)
        for suffix, ending in DETACHMENT[pos]:
            if form.endswith(suffix) and len(form) > len(suffix):
                base = form[: len(form) - len(suffix)] + ending
                if (base, pos) in self.index and base not in found:
                    found.append(base)
        return [f.replace("_", " ") for f in found]
