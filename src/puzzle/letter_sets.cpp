/*
 * Supplies each language's fill letters as constant text. Accented letters take several bytes in
 * UTF-8, so a caller must split the text by character, not by byte, before drawing from it.
 */
#include "puzzle/letter_sets.h"

namespace lumenta {

std::string_view letter_set(Language language) {
    switch (language) {
        case Language::kEn:
        case Language::kIt:
            return "abcdefghijklmnopqrstuvwxyz";
        case Language::kFr:
            return "aàâbcçdeéèêfghiîjklmnoôpqrstuùûvwxyz";
        case Language::kEs:
            return "aábcdeéfghiíjklmnñoópqrstuúvwxyz";
        case Language::kPt:
            return "aáãâbcçdeêéfghiíjklmnoóôpqrstuúvwxyz";
        case Language::kCa:
            return "àabcçdeèéfghiíjklmnoòópqrstuúvwxyz";
    }
    return "abcdefghijklmnopqrstuvwxyz";
}

}  // namespace lumenta
