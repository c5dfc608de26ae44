// Group heads, obligation and payment lines with the running balance, and
// group totals.
#include "nTesORExtratoImpImpostos.h"

#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

const char *const kMascara = "##,###,##0.00";
const char *const kVazio = "-"; // the empty side of a line

constexpr int kCabecalho = 8;
constexpr int kLinha = 9;
constexpr int kTotal = 10;

std::string Variavel(const char *coluna) { return std::string("p") + coluna; }

std::string Data(const TField *field) { return FormatDateTime("dd/mm/yyyy", field->AsDateTime()); }

} // namespace

void TnTesORExtratoImp::SetValues(const std::string &name, const std::string &value) {
  Report->GetParams()->SetValues(name, value);
}

std::string TnTesORExtratoImp::Codigo(int ix) const {
  return FormatFloat("0000", FImpostos->Fields(ix)->AsInteger());
}

std::string TnTesORExtratoImp::Texto(int ix) const { return FImpostos->Fields(ix)->AsString(); }

void TnTesORExtratoImp::ImprimirCabecalho() {
  SetValues(Variavel(FAgrupamento.cabecalho.codigo), Codigo(ixCodigoCabecalho));
  SetValues(Variavel(FAgrupamento.cabecalho.nome), Texto(ixNomeCabecalho));
  RepPrintSection(kCabecalho);
}

void TnTesORExtratoImp::ImprimirImposto() {
  const double valor = FImpostos->Fields(ixValorImposto)->AsFloat();
  FSaldo -= valor;
  SetValues("pDataLcto", Data(FImpostos->Fields(ixDataVctoImposto)));
  SetValues(Variavel(FAgrupamento.linha.codigo), Codigo(ixCodigoLinha));
  SetValues(Variavel(FAgrupamento.linha.nome), Texto(ixNomeLinha));
  SetValues("pObservacao", Texto(ixObservImpostoControle));
  SetValues("pDebito", FormatFloat(kMascara, valor));
  SetValues("pCredito", kVazio);
  SetValues("pSaldoAtual", FormatFloat(kMascara, FSaldo));
  RepPrintSection(kLinha);
}

// The line variables keep the obligation's values on its payments' lines.
void TnTesORExtratoImp::ImprimirPagamentos() {
  TnClientDataSet &pagamentos = *cdsPagamentos;
  for (pagamentos.First(); !pagamentos.Eof(); pagamentos.Next()) {
    const double valor = pagamentos.Fields(ixValorPgtoImposto)->AsFloat();
    FSaldo += valor;
    SetValues("pDataLcto", Data(pagamentos.Fields(ixDataPgtoImposto)));
    SetValues("pObservacao", pagamentos.Fields(ixObservImpostoBaixa)->AsString());
    SetValues("pDebito", kVazio);
    SetValues("pCredito", FormatFloat(kMascara, valor));
    SetValues("pSaldoAtual", FormatFloat(kMascara, FSaldo));
    RepPrintSection(kLinha);
  }
}

void TnTesORExtratoImp::ImprimirTotal() {
  SetValues(FAgrupamento.saldo, FormatFloat(kMascara, FSaldo));
  RepPrintSection(kTotal);
}

} // namespace nrw
