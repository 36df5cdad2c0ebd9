#!/usr/bin/env python3
"""Tests of the definition check and of the batch merge, on a small made-up
vocabulary: what the check must catch, and what the build must refuse."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLS = os.path.join(ROOT, "tools", "words")
sys.path.insert(0, TOOLS)

import check_definitions  # noqa: E402
import make_definitions  # noqa: E402

WORD_LISTS = {
    "en": ["car", "cart", "bakery"],
    "es": ["banco", "camión", "niño"],
    "fr": ["pomme"],
    "pt": ["maçã"],
}
TABLES = {
    "es": [("banco", "bank, bench"), ("camión", "truck"), ("niño", "child")],
    "fr": [("pomme", "apple")],
    "it": [("mela", "apple")],
    "pt": [("maçã", "apple")],
    "ca": [("poma", "apple")],
}
CHALLENGES = [{"data": {"words_en": ["bakery"], "words_es": ["niño"]}}]

GOOD = {
    "en": {
        "apple": "A round fruit with red or green skin.",
        "bakery": "A shop where bread and cakes are made and sold.",
        "bank, bench": "A business that keeps money, or a long seat.",
        "car": "A road vehicle with an engine and four wheels.",
        "cart": "A small wagon pushed by hand.",
        "child": "A young boy or girl.",
        "truck": "A large road vehicle for carrying goods.",
    },
    "es": {
        "banco": "Empresa que guarda y presta dinero.",
        "camión": "Vehículo grande para llevar mercancías.",
        "niño": "Persona de pocos años.",
    },
    "fr": {"pomme": "Fruit rond à la peau rouge ou verte."},
    "pt": {"maçã": "Fruta redonda de casca vermelha ou verde."},
}


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def make_resources(root):
    words = os.path.join(root, "puzzle", "words")
    for lang, words_of in WORD_LISTS.items():
        write(os.path.join(words, lang + "_words.txt"), "".join(w + "\n" for w in words_of))
    for lang, rows in TABLES.items():
        write(os.path.join(words, lang + "_words_translate.tsv"),
              "".join("%s\t%s\n" % row for row in rows))
    write(os.path.join(root, "dc.json"), json.dumps(CHALLENGES))


def tsv(entries):
    return "".join("%s\t%s\n" % (k, entries[k]) for k in sorted(entries))


class CheckTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.resources = os.path.join(self.dir.name, "resources")
        self.data = os.path.join(self.dir.name, "data")
        make_resources(self.resources)
        for lang, entries in GOOD.items():
            write(os.path.join(self.data, lang + ".tsv"), tsv(entries))

    def tearDown(self):
        self.dir.cleanup()

    def faults(self, lang, text=None):
        if text is not None:
            write(os.path.join(self.data, lang + ".tsv"), text)
        return check_definitions.check_language(lang, self.resources, self.data)[2]

    def test_complete_files_pass_with_their_counts(self):
        for lang in GOOD:
            wanted, present, faults = check_definitions.check_language(
                lang, self.resources, self.data)
            self.assertEqual(faults, [], lang)
            self.assertEqual((wanted, present), (len(GOOD[lang]), len(GOOD[lang])), lang)

    def test_missing_file_fails_naming_it(self):
        os.remove(os.path.join(self.data, "fr.tsv"))
        faults = self.faults("fr")
        self.assertEqual(len(faults), 1)
        self.assertIn("missing file", faults[0])
        self.assertIn("fr.tsv", faults[0])

    def test_bad_definitions_are_caught(self):
        cases = [
            ("en", "car", "", "empty"),
            ("en", "car", "A " + "very " * 40 + "long text.", "characters"),
            ("en", "car", "A road <b>vehicle</b>.", "markup"),
            ("en", "car", "A `road` vehicle.", "markup"),
            ("en", "car", "A road vehicle\u0007.", "control"),
            ("en", "car", "A vehicle like other Cars.", "own word: cars"),
            ("en", "bakery", "A shop like other bakeries.", "own word: bakeries"),
            ("en", "bank, bench", "A bank, or a long seat.", "own word: bank"),
            ("en", "bank, bench", "A business, or a long seat like benches.", "own word: benches"),
            ("es", "niño", "Persona como otros niños.", "own word: niños"),
            ("pt", "maçã", "Fruta da a\u0301rvore.", "not NFC"),
        ]
        for lang, key, text, expected in cases:
            with self.subTest(key=key, text=text):
                entries = dict(GOOD[lang])
                entries[key] = text
                found = " | ".join(self.faults(lang, tsv(entries)))
                self.assertIn(expected, found)
        # A decomposed key is a different key from the list's: not NFC, and missing.
        found = " | ".join(self.faults("pt", "mac\u0327a\u0303\tFruta redonda.\n"))
        self.assertIn("is not NFC", found)
        self.assertIn("no definition for 'maçã'", found)

    def test_words_that_only_look_alike_are_not_own_words(self):
        # "cart" and "scar" hold "car" but are other words; "car" may define "cart".
        entries = dict(GOOD["en"])
        entries["car"] = "A vehicle, not a cart; it may leave a scar if it hits you."
        entries["cart"] = "A small car-like wagon pushed by hand."
        self.assertEqual(self.faults("en", tsv(entries)), [])

    def test_coverage_order_and_duplicates(self):
        entries = dict(GOOD["es"])
        del entries["camión"]
        entries["coche"] = "Vehículo para pocas personas."
        found = " | ".join(self.faults("es", tsv(entries)))
        self.assertIn("no definition for 'camión'", found)
        self.assertIn("'coche' is not a word the game asks about", found)

        lines = tsv(GOOD["es"]).splitlines(True)
        found = " | ".join(self.faults("es", "".join(reversed(lines))))
        self.assertIn("not sorted", found)

        found = " | ".join(self.faults("es", "".join(lines + lines[:1])))
        self.assertIn("given twice", found)

        found = " | ".join(self.faults("es", "banco\tuno\tdos\n" + "".join(lines[1:])))
        self.assertIn("3 fields", found)

    def test_command_line_exit_status(self):
        script = os.path.join(TOOLS, "check_definitions.py")
        run = lambda *args: subprocess.run(
            [sys.executable, script, "--resources", self.resources, "--data", self.data] +
            list(args), capture_output=True, text=True)
        passed = run("--lang", "en", "--lang", "es")
        self.assertEqual(passed.returncode, 0, passed.stdout)
        self.assertIn("en: 7 words wanted, 7 definitions, 0 faults", passed.stdout)
        os.remove(os.path.join(self.data, "pt.tsv"))
        failed = run()
        self.assertEqual(failed.returncode, 1)
        self.assertIn("pt: missing file", failed.stdout)


class BatchMergeTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.sources = self.dir.name

    def tearDown(self):
        self.dir.cleanup()

    def test_batches_merge_into_one_sorted_nfc_file(self):
        folder = os.path.join(self.sources, "es")
        write(os.path.join(folder, "02.tsv"), "niño\tPersona de pocos años.\n")
        # A byte order mark, CRLF line ends, a comment and a decomposed accent.
        write(os.path.join(folder, "01.tsv"),
              "\ufeff# first batch\r\nbanco\tEmpresa que  guarda dinero.\r\n"
              "camio\u0301n\tVehículo grande.\r\n")
        entries = make_definitions.batch_entries("es", self.sources)
        self.assertEqual(sorted(entries), ["banco", "camión", "niño"])
        self.assertEqual(entries["banco"], "Empresa que guarda dinero.")
        path = make_definitions.write_file("es", entries, os.path.join(self.sources, "out"))
        with open(path, encoding="utf-8") as f:
            self.assertEqual(f.read(), "banco\tEmpresa que guarda dinero.\n"
                                       "camión\tVehículo grande.\nniño\tPersona de pocos años.\n")

    def test_a_key_in_two_batches_is_refused(self):
        folder = os.path.join(self.sources, "fr")
        write(os.path.join(folder, "01.tsv"), "pomme\tFruit rond.\n")
        write(os.path.join(folder, "02.tsv"), "pomme\tFruit du pommier.\n")
        with self.assertRaisesRegex(make_definitions.SourceError, "01.tsv and 02.tsv"):
            make_definitions.batch_entries("fr", self.sources)

    def test_malformed_lines_are_refused(self):
        folder = os.path.join(self.sources, "pt")
        for text in ("maçã\n", "maçã\t\n", "maçã\tFruta.\tExtra.\n", "\tFruta.\n"):
            with self.subTest(text=text):
                write(os.path.join(folder, "01.tsv"), text)
                with self.assertRaises(make_definitions.SourceError):
                    make_definitions.batch_entries("pt", self.sources)


if __name__ == "__main__":
    unittest.main()
