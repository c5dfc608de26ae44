#pragma once
// An amount of money written out in Brazilian Portuguese words, as invoices
// and receipts print it beside the figures.
//
// Wording:
// - The amount is first rounded to cents (RoundValor); whole part and cents
//   are worded apart.
// - Numbers: "um" .. "dezenove" ("quatorze", "dezesseis"), the tens
//   "vinte" .. "noventa", "cem" for exactly 100 and "cento" above it,
//   "duzentos" .. "novecentos". Inside a group of three digits the words are
//   joined by " e " ("cento e vinte e três").
// - Groups: "mil" (never "um mil"), "um milhão" / "N milhões", "um bilhão" /
//   "N bilhões". Groups follow each other with a blank, except that the last
//   non-zero group is joined by " e " when it is below 100 or whole hundreds:
//   "mil e cem", "mil cento e um", "um milhão e cem mil", "dois milhões e um".
// - The currency: the singular name after a whole part of exactly one, the
//   plural otherwise, preceded by "de" when the whole part ends in milhão,
//   milhões, bilhão or bilhões ("dois milhões de Reais").
// - Cents: "um centavo" or "N centavos", after " e " behind the currency;
//   alone when the whole part is 0 ("cinquenta centavos"). An amount of 0 is
//   "zero" and the plural ("zero Reais").
// - A negative amount starts with "menos "; one that rounds to 0 has no sign.
// - The mode is accepted and changes nothing: the words come in lower case
//   with the currency names as given, and callers set the case they print
//   (AnsiUpperCase / AnsiLowerCase, accents included).
//
// Left out: feminine forms ("duas"), ordinal or fractional wording other
// than cents. A trillion or more, or a value that is not finite, raises
// EConvertError.
#include <string>

namespace nrw {

std::string ValorPorExtenso(double valor, const std::string &singular, const std::string &plural, int modo = 0);

} // namespace nrw
