#pragma once
// The order of texts a Brazilian reader expects, for every index, range and
// comparison of texts in data sets, for the rows a statement orders by texts
// (app/Queries.h) and for the orders by name the code makes itself: letters
// first ("Fábio" before "Ferreira", "ótica" and "Zeta" in the alphabet's
// order), then accents (none, acute, grave, circumflex, ring, diaeresis,
// tilde), then case (lower before upper), then bytes, so only equal texts
// compare equal. Blanks, punctuation and symbols come before digits, and
// digits before letters. The database keeps its order of bytes: a collation
// of its own would cost every statement that sorts or groups by a name.
//
// Texts are UTF-8 (a byte that is no valid sequence is taken as the Latin-1
// character of its value); characters beyond Latin-1 come after the letters,
// by code point.
#include <string_view>

namespace nrw {

// -1, 0 or 1.
int CompareTexts(std::string_view a, std::string_view b);

inline bool TextLess(std::string_view a, std::string_view b) { return CompareTexts(a, b) < 0; }

} // namespace nrw
