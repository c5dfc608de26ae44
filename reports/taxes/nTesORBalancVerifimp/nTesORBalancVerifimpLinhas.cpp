// One line per company and establishment: codes, names, the previous
// balance, debit, credit, movement and closing balance.
#include "nTesORBalancVerifimp.h"

#include "data/TextHelpers.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

// Pads the code to four digits with leading zeros, so 7 prints as "0007".
const char *const kMascara = "##,###,##0.00";
constexpr int kLinha = 8;

std::string Codigo(int codigo) { return PreencherEsquerda(IntToStr(codigo), 4, '0'); }

} // namespace

// Prints in the statement's own order, by company and then establishment.
void TnTesORBalancVerifimp::ImprimirLinhas() {
  for (cdsMovimento->First(); !cdsMovimento->Eof(); cdsMovimento->Next())
    ImprimirLinha();
}

void TnTesORBalancVerifimp::ImprimirLinha() {
  const TnClientDataSet &ds = *cdsMovimento;
  const int estab = ds.Fields(ixCodigoEstab)->AsInteger();
  const double anterior = ds.Fields(ixAnterior)->AsFloat();
  const double debito = ds.Fields(ixDebito)->AsFloat();
  const double credito = ds.Fields(ixCredito)->AsFloat();
  // The statement gives establishment 0 to an obligation with none, so that row reads "Name / "
  // with no establishment name after the slash.
  RepParam("pCodigoEmp", Codigo(ds.Fields(ixCodigoEmpresa)->AsInteger()) + " / " + Codigo(estab));
  RepParam("pNomeEmp", ds.Fields(ixNomeEmpresa)->AsString() + " / " +
                           (estab == 0 ? std::string() : ds.Fields(ixNomeEstab)->AsString()));
  RepParam("pSaldoAnterior", FormatFloat(kMascara, anterior));
  RepParam("pDebito", FormatFloat(kMascara, debito));
  RepParam("pCredito", FormatFloat(kMascara, credito));
  // Movement is credit minus debit, and the closing balance adds it to the previous one. For
  // example, a previous balance of -100, debit 50 and credit 30 give a movement of -20 and a
  // closing balance of -120.
  RepParam("pMovimento", FormatFloat(kMascara, credito - debito));
  RepParam("pSaldoAtual", FormatFloat(kMascara, anterior + (credito - debito)));
  // A row whose three amounts are all zero sets the variables but prints no line.
  if (anterior != 0 || debito != 0 || credito != 0)
    RepPrintSection(kLinha);
}

} // namespace nrw
