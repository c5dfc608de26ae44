#include "suite/InstrucoesBoleto.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {

const char *const kMascara = "##,###,##0.00";

std::string Substituir(const std::string &texto, const char *macro, const std::string &valor) {
  return StringReplace(texto, macro, valor, rfReplaceAll | rfIgnoreCase);
}

} // namespace

bool InstrucoesValidas(const std::string &instrucoes) {
  std::string resto = instrucoes;
  for (const char *macro : {kMacroTaxaJuro, kMacroTaxaMulta, kMacroDiaVcto})
    resto = Substituir(resto, macro, "x");
  return resto.find_first_of("[]") == std::string::npos;
}

double TaxaBoleto(const std::string &taxa) {
  const std::string t = Trim(taxa);
  return t.empty() ? 0.0 : StrToFloat(t);
}

double ValorJuroBoleto(double valor, const std::string &taxaJuro) { return valor * (TaxaBoleto(taxaJuro) / 3000.0); }

double ValorMultaBoleto(double valor, const std::string &taxaMulta) { return valor * (TaxaBoleto(taxaMulta) / 100.0); }

// One pass over the text: the values hold no bracket, so replacing the
// macros where they stand is replacing each macro in turn.
std::string ExpandirInstrucoes(const std::string &instrucoes, double juro, double multa, int diasProtesto) {
  if (instrucoes.find('[') == std::string::npos)
    return instrucoes;
  const std::string maiusculas = AnsiUpperCase(instrucoes); // keeps every byte offset
  const std::pair<std::string, std::string> macros[] = {{kMacroTaxaJuro, FormatFloat(kMascara, juro)},
                                                        {kMacroTaxaMulta, FormatFloat(kMascara, multa)},
                                                        {kMacroDiaVcto, IntToStr(diasProtesto)}};
  std::string memo;
  size_t de = 0;
  for (size_t at = maiusculas.find('['); at != std::string::npos; at = maiusculas.find('[', at)) {
    const auto *macro = std::find_if(std::begin(macros), std::end(macros), [&](const auto &m) {
      return maiusculas.compare(at, m.first.size(), m.first) == 0;
    });
    if (macro == std::end(macros)) {
      ++at;
      continue;
    }
    memo.append(instrucoes, de, at - de).append(macro->second);
    at += macro->first.size();
    de = at;
  }
  return memo.append(instrucoes, de, std::string::npos);
}

} // namespace nrw
