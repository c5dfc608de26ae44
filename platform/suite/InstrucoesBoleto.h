#pragma once
// The collection instructions of a bank slip and their three macros, written
// in square brackets and matched in any case: "[TAXAJURO]" (the interest
// amount), "[TAXAMULTA]" (the fine amount) and "[DIAVCTO]" (the protest days).
// The graphic slip and the slip on pre-printed forms share these rules.
//
//   if (!InstrucoesValidas(instrucoes)) ... "Atenção! Instruções inválidas!"
//   const double juro = ValorJuroBoleto(valor, taxaJuro), multa = ValorMultaBoleto(valor, taxaMulta);
//   memo = ExpandirInstrucoes(instrucoes, juro, multa, diasProtesto);
//
// Amounts are unrounded; the expansion prints them with the mask
// "##,###,##0.00", so 0 prints as "0,00". The dialog aids that insert the
// macros into the instructions are not here.
#include <string>

namespace nrw {

inline constexpr const char *kMacroTaxaJuro = "[TAXAJURO]";
inline constexpr const char *kMacroTaxaMulta = "[TAXAMULTA]";
inline constexpr const char *kMacroDiaVcto = "[DIAVCTO]";

// True when the instructions, with every macro (any case) taken out, hold no
// "[" and no "]": any other bracketed word, a macro with a blank inside its
// brackets or a lone bracket makes them invalid.
bool InstrucoesValidas(const std::string &instrucoes);

// The rate of a cash account, in percent, as text: 0 when the text is empty
// once trimmed, else its value (decimal comma); a text that is no number
// raises EConvertError.
double TaxaBoleto(const std::string &taxa);

// Interest: value × rate / 3000 (the monthly rate spread over 30 days).
double ValorJuroBoleto(double valor, const std::string &taxaJuro);
// Fine: value × rate / 100.
double ValorMultaBoleto(double valor, const std::string &taxaMulta);

// Every occurrence (any case) of "[TAXAJURO]", then of "[TAXAMULTA]", then of
// "[DIAVCTO]" replaced by its value.
std::string ExpandirInstrucoes(const std::string &instrucoes, double juro, double multa, int diasProtesto);

} // namespace nrw
