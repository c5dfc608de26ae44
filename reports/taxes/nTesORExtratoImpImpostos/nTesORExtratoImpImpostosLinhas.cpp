// Group heads, obligation and payment lines with the running balance, and
// group totals.
#include "nTesORExtratoImpImpostos.h"

#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

const char *const kMascara = "##,###,##0.00";
// Printed in the debit column of a payment line and in the credit column of an obligation line.
const char *const kVazio = "-"; // the empty side of a line

constexpr int kCabecalho = 8;
constexpr int kLinha = 9;
constexpr int kTotal = 10;

// For example, "CodigoImposto" becomes "pCodigoImposto".
std::string Variavel(const char *coluna) { return std::string("p") + coluna; }

std::string Data(const TField *field) { return FormatDateTime("dd/mm/yyyy", field->AsDateTime()); }

} // namespace

// FormatFloat with "0000" pads to four digits, so 7 prints as "0007".
std::string TnTesORExtratoImp::Codigo(int ix) const { return FormatFloat("0000", FImpostos->Fields(ix)->AsInteger()); }

std::string TnTesORExtratoImp::Texto(int ix) const { return FImpostos->Fields(ix)->AsString(); }

void TnTesORExtratoImp::ImprimirCabecalho() {
  RepParam(Variavel(FAgrupamento.cabecalho.codigo), Codigo(ixCodigoCabecalho));
  RepParam(Variavel(FAgrupamento.cabecalho.nome), Texto(ixNomeCabecalho));
  RepPrintSection(kCabecalho);
}

void TnTesORExtratoImp::ImprimirImposto() {
  const double valor = FImpostos->Fields(ixValorImposto)->AsFloat();
  // An obligation lowers the balance and each of its payments raises it. An obligation of 100
  // followed by a payment of 60 shows -100, then -40.
  FSaldo -= valor;
  RepParam("pDataLcto", Data(FImpostos->Fields(ixDataVctoImposto)));
  RepParam(Variavel(FAgrupamento.linha.codigo), Codigo(ixCodigoLinha));
  RepParam(Variavel(FAgrupamento.linha.nome), Texto(ixNomeLinha));
  RepParam("pObservacao", Texto(ixObservImpostoControle));
  RepParam("pDebito", FormatFloat(kMascara, valor));
  RepParam("pCredito", kVazio);
  RepParam("pSaldoAtual", FormatFloat(kMascara, FSaldo));
  RepPrintSection(kLinha);
}

// The line variables keep the obligation's values on its payments' lines.
void TnTesORExtratoImp::ImprimirPagamentos() {
  // Payments carry no date limit, and each one prints on the same section as its obligation.
  TnClientDataSet &pagamentos = *cdsPagamentos;
  for (pagamentos.First(); !pagamentos.Eof(); pagamentos.Next()) {
    const double valor = pagamentos.Fields(ixValorPgtoImposto)->AsFloat();
    FSaldo += valor;
    RepParam("pDataLcto", Data(pagamentos.Fields(ixDataPgtoImposto)));
    RepParam("pObservacao", pagamentos.Fields(ixObservImpostoBaixa)->AsString());
    RepParam("pDebito", kVazio);
    RepParam("pCredito", FormatFloat(kMascara, valor));
    RepParam("pSaldoAtual", FormatFloat(kMascara, FSaldo));
    RepPrintSection(kLinha);
  }
}

void TnTesORExtratoImp::ImprimirTotal() {
  // FSaldo holds only this group's movement, because the run resets it after each total.
  RepParam(FAgrupamento.saldo, FormatFloat(kMascara, FSaldo));
  RepPrintSection(kTotal);
}

} // namespace nrw
