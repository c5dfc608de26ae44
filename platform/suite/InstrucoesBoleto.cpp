#include "suite/InstrucoesBoleto.h"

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

double ValorMultaBoleto(double valor, const std::string &taxaMulta) {
  return valor * (TaxaBoleto(taxaMulta) / 100.0);
}

std::string ExpandirInstrucoes(const std::string &instrucoes, double juro, double multa, int diasProtesto) {
  std::string memo = Substituir(instrucoes, kMacroTaxaJuro, FormatFloat(kMascara, juro));
  memo = Substituir(memo, kMacroTaxaMulta, FormatFloat(kMascara, multa));
  return Substituir(memo, kMacroDiaVcto, IntToStr(diasProtesto));
}

} // namespace nrw
