"""Reads the daily challenges kept as data under challenges/ and writes dc.json.

One file per challenge, taken in file-name order:

  stars|N
  theme|en|es|fr|it|pt|ca      the theme's name in each language
  en|es|fr|it|pt|ca[|gloss]    one thing of the theme a line

A "-" stands for a language in which the thing has no word fit for the grid (too
short, too long, or more than one word). The English gloss of the row is the
English word, or the last field when the English cell is "-" or a gloss reads
better. Lines starting with '#' are comments.

The description shown in the challenge offer names the theme and tells what the
stars do: each star hides up to one more letter of every listed word and adds
a tenth to the points.
"""

import json
import os

import vocabulary_rules as rules

COLUMNS = ["en", "es", "fr", "it", "pt", "ca"]

STARS_TEXT = {
    "en": ["No stars: every word is shown in full.",
           "1 star: one letter of each word is hidden, and you score 10% more points.",
           "2 stars: up to two letters of each word are hidden, and you score 20% more points.",
           "3 stars: up to three letters of each word are hidden, and you score 30% more points."],
    "es": ["Sin estrellas: todas las palabras se ven enteras.",
           "1 estrella: cada palabra esconde una letra y los puntos valen un 10 % más.",
           "2 estrellas: cada palabra esconde hasta dos letras y los puntos valen un 20 % más.",
           "3 estrellas: cada palabra esconde hasta tres letras y los puntos valen un 30 % más."],
    "fr": ["Sans étoile : tous les mots sont affichés en entier.",
           "1 étoile : une lettre de chaque mot est cachée et les points comptent 10 % de plus.",
           "2 étoiles : jusqu’à deux lettres de chaque mot sont cachées et les points comptent 20 % de plus.",
           "3 étoiles : jusqu’à trois lettres de chaque mot sont cachées et les points comptent 30 % de plus."],
    "it": ["Senza stelle: tutte le parole si vedono per intero.",
           "1 stella: in ogni parola è nascosta una lettera e i punti valgono il 10% in più.",
           "2 stelle: in ogni parola sono nascoste fino a due lettere e i punti valgono il 20% in più.",
           "3 stelle: in ogni parola sono nascoste fino a tre lettere e i punti valgono il 30% in più."],
    "pt": ["Sem estrelas: todas as palavras aparecem inteiras.",
           "1 estrela: cada palavra esconde uma letra e os pontos valem 10% a mais.",
           "2 estrelas: cada palavra esconde até duas letras e os pontos valem 20% a mais.",
           "3 estrelas: cada palavra esconde até três letras e os pontos valem 30% a mais."],
    "ca": ["Sense estrelles: totes les paraules es veuen senceres.",
           "1 estrella: cada paraula amaga una lletra i els punts valen un 10 % més.",
           "2 estrelles: cada paraula amaga fins a dues lletres i els punts valen un 20 % més.",
           "3 estrelles: cada paraula amaga fins a tres lletres i els punts valen un 30 % més."],
}


def read_challenge(path, log):
    name = os.path.basename(path)
    challenge = {"name": name, "stars": None, "themes": {}, "rows": []}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = [field.strip() for field in line.split("|")]
            if fields[0] == "stars":
                challenge["stars"] = int(fields[1])
            elif fields[0] == "theme":
                challenge["themes"] = dict(zip(COLUMNS, fields[1:]))
            elif len(fields) in (6, 7):
                words = {c: w for c, w in zip(COLUMNS, fields[:6]) if w != "-"}
                gloss = fields[6] if len(fields) == 7 else fields[0]
                if gloss == "-":
                    log(f"{name}:{number}: a row without an English word needs a gloss")
                challenge["rows"].append((words, gloss))
            else:
                log(f"{name}:{number}: expected 6 or 7 fields, found {len(fields)}")
    if challenge["stars"] not in (0, 1, 2, 3) or len(challenge["themes"]) != len(COLUMNS):
        log(f"{name}: needs a stars line and a theme line with six names")
    return challenge


def read_challenges(folder, log):
    if not os.path.isdir(folder):
        return []
    names = sorted(n for n in os.listdir(folder) if n.endswith(".txt"))
    return [read_challenge(os.path.join(folder, n), log) for n in names]


def glossed_words(challenges, language):
    """All (word, English gloss) pairs that the challenges hold for a language."""
    pairs = []
    for challenge in challenges:
        for words, gloss in challenge["rows"]:
            if language in words:
                pairs.append((words[language], "" if language == "en" else gloss))
    return pairs


def challenge_words(challenge, language, dictionaries, log):
    words = []
    for row, _ in challenge["rows"]:
        word = row.get(language)
        if word is None or word in words:
            continue
        faults = rules.word_faults(word, language, dictionaries[language])
        if faults:
            log(f"{challenge['name']}: {language} {word!r} left out: {'; '.join(faults)}")
            continue
        words.append(word)
    return words


def write_json(challenges, path, log, dict_dir="/usr/share/dict"):
    dictionaries = {c: rules.load_dictionary(c, dict_dir) for c in rules.LANGUAGES}
    records = []
    for challenge in challenges:
        data = {"stars": challenge["stars"]}
        for language in rules.LANGUAGES:
            theme = challenge["themes"].get(language, "")
            stars = STARS_TEXT[language][challenge["stars"] or 0]
            data["description_" + language] = f"{theme}. {stars}"
            words = challenge_words(challenge, language, dictionaries, log)
            if not 20 <= len(words) <= 40:
                log(f"{challenge['name']}: {language} has {len(words)} words, not 20 to 40")
            data["words_" + language] = words
        records.append({"data": data})
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("[\n")
        f.write(",\n".join(json.dumps(r, ensure_ascii=False) for r in records))
        f.write("\n]\n")
