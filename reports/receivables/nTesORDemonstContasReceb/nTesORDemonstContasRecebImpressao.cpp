// The two layouts: per row of cdsDados (one, or one per office on a page of
// its own) the summary's values; the three-month one then lists the clients
// who entered and left in the month before the base month.
#include "nTesORDemonstContasReceb.h"

#include "app/Queries.h"
#include "app/SQLDataSet.h"
#include "data/SqlLiterals.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

// Two decimals with thousand grouping; SetValor formats every printed amount with it.
const char *const kMascara = "#,##0.00";

// Entering clients are not limited to the office; leaving ones are those
// whose contract with the office ended in the month.
const char *const kEntraSaiPorEscritorio =
    "select cast('E' as VarChar(1)) Ref, CodigoCliente, RazaoSocialCliente from Cliente where "
    "DataInicioAtivCliente between :pDataInicial and :pDataFinal union select cast('S' as VarChar(1)) Ref, "
    "cl.CodigoCliente, cl.RazaoSocialCliente from Cliente cl join ServicoContrato sc on cl.CodigoCliente = "
    "sc.CodigoCliente where sc.DataBaixaCliente between :pDataInicial1 and :pDataFinal1 and sc.CodigoEscrit = "
    ":pCodigoEscrit  order by 1, 2";

const char *const kEntraSaiTodos =
    "select cast('E' as VarChar(1)) Ref, CodigoCliente, RazaoSocialCliente from Cliente where "
    "DataInicioAtivCliente between :pDataInicial and :pDataFinal union select cast('S' as VarChar(1)) Ref, "
    "CodigoCliente, RazaoSocialCliente from Cliente where DataBaixaCliente between :pDataInicial1 and "
    ":pDataFinal1  order by 1, 2";

} // namespace

// Reads the current row of cdsDados through an index cached by MesclarBlocos, so it is valid only
// after the merge and while the cursor is on the office being printed.
double TnTesORDemonstContasReceb::Valor(int ix) const { return cdsDados->Fields(ix)->AsFloat(); }

// Stores the formatted amount as the report parameter named variavel, which the printed sections
// show.
void TnTesORDemonstContasReceb::SetValor(const std::string &variavel, double valor) {
  RepParam(variavel, FormatFloat(kMascara, valor));
}

// Called only under the office break, since ixCodigoEscrit is -1 otherwise. The office name comes
// from PESSOAFINANCEIRO by code, and C1 becomes the code as four digits plus the name; for
// example, office 7 gives "0007 " and then the name.
void TnTesORDemonstContasReceb::ImprimirLegendaEscritorio() {
  const TField &escrit = *cdsDados->Fields(ixCodigoEscrit);
  FNome = nDMSQLDataSet()->PegarValorCampo("PESSOAFINANCEIRO", "NOME", ValorParaSQL(escrit, "=", true));
  RepParam("C1", FormatFloat("0000", escrit.AsInteger()) + " " + VarToStr(FNome));
}

void TnTesORDemonstContasReceb::ImprimirResumos(void (TnTesORDemonstContasReceb::*valores)(), bool clientes) {
  TnClientDataSet &d = *cdsDados;
  // Progress reports 1 + rows printed, so the first office shows 2 of total.
  const int total = d.RecordCount();
  int impressos = 0;
  for (d.First(); !d.Eof();) {
    if (FQuebraEscrit)
      ImprimirLegendaEscritorio();
    RepPrintSection(8);
    (this->*valores)();
    RepPrintSection(9);
    Report->CSLShowProgress(1 + ++impressos, total); // a summary is not cancelled
    if (clientes)
      ImprimirClientesEntraSai();
    d.Next();
    // The page end and page-number reset happen only between rows, so the last office does not
    // force an empty page.
    if (!d.Eof()) {
      Report->SetCSLIsPageEnd(true);
      Report->SetPageNo(0);
    }
  }
}

// The monthly balance counts only term billing, and fines and interest (V6) are shown but left out
// of it. A negative balance prints as 0; for example, pending 100 + term 50 − received 170 −
// discount 0 = −20, which shows 0.
void TnTesORDemonstContasReceb::ValoresMensal() {
  const double pendente = Valor(ixSaldoPendente);
  const double aPrazo = Valor(ixFatAPrazo);
  const double saldo = pendente + aPrazo - Valor(ixRecebimentos) - Valor(ixDesconto);
  SetValor("V1", pendente);
  SetValor("V2", aPrazo);
  SetValor("V3", pendente + aPrazo);
  SetValor("V4", Valor(ixRecebimentos));
  SetValor("V5", Valor(ixDesconto));
  SetValor("V6", Valor(ixMulta) + Valor(ixJuro));
  SetValor("V7", saldo < 0 ? 0 : saldo);
}

// Uses total billing (cash plus term). Tariffs and credits are shown but do not enter the V12
// balance.
void TnTesORDemonstContasReceb::ValoresTrimestral() {
  const double pendente = Valor(ixSaldoPendente);
  const double faturamento = Valor(ixFaturamento);
  SetValor("V1", pendente);
  SetValor("V2", faturamento);
  SetValor("V3", Valor(ixFatAVista));
  SetValor("V4", Valor(ixFatAPrazo));
  SetValor("V5", pendente + faturamento);
  SetValor("V6", Valor(ixRecebimentos));
  SetValor("V7", Valor(ixMulta));
  SetValor("V8", Valor(ixJuro));
  SetValor("V9", Valor(ixDesconto));
  SetValor("V10", Valor(ixTarifa));
  SetValor("V11", Valor(ixCredito));
  // Negative when more came in than was due: kept as it is.
  SetValor("V12", pendente + faturamento - Valor(ixRecebimentos) - Valor(ixDesconto));
}

// Zeroes V1 to V7 first. D1 to D3 and D4 to D6 give the base and next months with their end days,
// and C1 stays "Financeiro" unless the office caption replaces it.
void TnTesORDemonstContasReceb::ImprimirMensal() {
  for (int i = 1; i <= 7; ++i)
    RepParam("V" + IntToStr(i), "0,00");
  RepParam("D1", FormatDateTime("mm/yyyy", FDataBase));
  RepParam("D2", FormatDateTime("mm/yyyy", FDataIniProxMes));
  RepParam("D3", FormatDateTime("dd/mm/yyyy", EndOfTheMonth(FDataBase)));
  RepParam("D4", FormatDateTime("mm/yyyy", FDataBase));
  RepParam("D5", FormatDateTime("mm/yyyy", FDataIniProxMes));
  RepParam("D6", FormatDateTime("dd/mm/yyyy", FDataFimProxMes));
  RepParam("C1", "Financeiro");
  ImprimirResumos(&TnTesORDemonstContasReceb::ValoresMensal, false);
}

// Entering and leaving clients print after each summary; their data set stays open across offices
// and is closed only once every row is done.
void TnTesORDemonstContasReceb::ImprimirTrimestral() {
  for (int i = 1; i <= 12; ++i)
    RepParam("V" + IntToStr(i), "0,00");
  RepParam("D1", FormatDateTime("mm/yyyy", FDataBaseAnt2Mes));
  RepParam("D2", FormatDateTime("mm/yyyy", FDataBaseAnt1Mes));
  RepParam("D3", FormatDateTime("mm/yyyy", FDataBase));
  RepParam("D4", FormatDateTime("mm/yyyy", FDataBase));
  RepParam("C1", "Financeiro");
  ImprimirResumos(&TnTesORDemonstContasReceb::ValoresTrimestral, true);
  DestruirSQL(curClientesEntraSai);
}

// The range is always the month before the base month. Without the break, the statement is built
// fresh on each call, and there is only one row to call it for. With the break, the first office
// opens it and later offices re-run it in place with their own code as the fifth value.
void TnTesORDemonstContasReceb::AbrirClientesEntraSai(int codigoEscrit) {
  const Variant ini = Variant::FromDate(FDataBaseAnt1Mes);
  const Variant fim = Variant::FromDate(FPeriodoDatas->FinalPeriodo(FDataBaseAnt1Mes, paMensal));
  if (!FQuebraEscrit) {
    curClientesEntraSai = ExecutarSQL(kEntraSaiTodos, VarArrayOf({ini, fim, ini, fim}));
    return;
  }
  const Variant valores = VarArrayOf({ini, fim, ini, fim, Variant(codigoEscrit)});
  if (!curClientesEntraSai)
    curClientesEntraSai = ExecutarSQL(kEntraSaiPorEscritorio, valores);
  else
    RefreshSQL(curClientesEntraSai.get(), valores, true);
}

// Prints nothing, not even the heading of section 10, when no client entered or left. Each client
// line is the code as six digits and the company name; for example, 42 gives "000042 " and then
// the name.
void TnTesORDemonstContasReceb::ImprimirClientesEntraSai() {
  AbrirClientesEntraSai(FQuebraEscrit ? cdsDados->Fields(ixCodigoEscrit)->AsInteger() : 0);
  TnClientDataSet &c = *curClientesEntraSai;
  if (c.IsEmpty())
    return;
  TField *ref = c.FieldByName("Ref");
  TField *codigo = c.FieldByName("CodigoCliente");
  TField *razao = c.FieldByName("RazaoSocialCliente");
  RepPrintSection(10);
  for (c.First(); !c.Eof();) {
    const std::string tipo = ref->AsString();
    const std::string cliente = FormatFloat("000000", codigo->AsInteger()) + " " + razao->AsString();
    if (tipo == "E") {
      RepParam("E1", cliente);
      RepPrintSection(11);
    } else {
      RepParam("S1", cliente);
      RepPrintSection(13);
    }
    c.Next();
    // Between the entering and the leaving clients.
    if (!c.Eof() && ref->AsString() != tipo)
      RepPrintSection(12);
  }
}

} // namespace nrw
