#pragma once
// Small text helpers the reports share. Texts are UTF-8; widths count
// characters.
#include <string>
#include <vector>

namespace nrw {

// Left-fills `text` with `fill` up to `width` characters; a text already that
// long or longer, or a width of 0 or less, comes back unchanged. `fill` is one
// character (the first of the text given).
std::string PreencherEsquerda(const std::string &text, int width, const std::string &fill);
std::string PreencherEsquerda(const std::string &text, int width, char fill);

// The digits of `text` in their order ("12.345-6" -> "123456"), or `def` when
// it has none. The result is a text: it may be longer than any integer type.
std::string LimparStrToInteger(const std::string &text, const std::string &def = "");

// prefix + text + suffix, or "" when `text` is empty.
std::string TemDados(const std::string &prefix, const std::string &text, const std::string &suffix);
// text + separator, or "" when `text` is empty.
std::string TemDados(const std::string &text, const std::string &separator);

// Appends `item` to the `separator`-separated `list` (no separator before the
// first item). With `unique` an item already in the list is not added again.
std::string &Add(std::string &list, const std::string &item, const std::string &separator, bool unique = false);

// First character upper case, the rest lower ("jan" -> "Jan", "MARÇO" -> "Março").
std::string Capitalize(const std::string &text);
// Every word's first letter upper case, the rest lower ("terça-feira" -> "Terça-Feira").
std::string CapitalizeCaption(const std::string &text);

// Splits at every `separator`. An empty text gives no item; one separator at
// the very end closes the last item and gives no empty item after it.
std::vector<std::string> StrToStrArray(const std::string &text, const std::string &separator);

// The text before the first `separator`; `text` keeps what follows it (or
// becomes empty when there is no separator): "a=b=c" -> "a", text "b=c".
std::string PegarProximoToken(std::string &text, const std::string &separator);

// Breaks lines with CR LF at blanks so that no line is longer than `width`
// characters; a word longer than the width stays whole on its own line.
// Existing CR LF line breaks are kept.
std::string WordWrapString(const std::string &text, int width);

// `text` broken between words into pieces of at most `width` characters
// (WordWrapString's lines); a word wider than that (a list of codes
// "1001,1002,...") breaks after the last comma or semicolon that fits, else
// at the edge. An empty text gives no piece.
std::vector<std::string> WrapPieces(const std::string &text, int width);
// WrapPieces(text, width).size(), found without making the pieces.
int WrapPieceCount(const std::string &text, int width);

// "(ddd) number" from the trimmed parts; just the number when the area code is
// blank; "" when the number is blank.
std::string FormatarDddFone(const std::string &ddd, const std::string &numero, bool formatar = true);

// Accounting notation: "#,##0.00" of the absolute value, in parentheses when
// negative ("(1.234,50)"); a value that rounds to zero is "0,00".
std::string FormatValorCtb(double value);

// A quantity as its column holds it (four decimals at most), exactly, sums
// past 15 significant digits too: whole, its digits alone ("2", "12345");
// otherwise with its decimals and no trailing zeros ("2,5", "0,0625",
// "100000000003,9999").
std::string FormatQuantidade(double quantidade);

} // namespace nrw
