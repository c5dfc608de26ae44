// The run: one line per row of the definition's query with the adjustment
// factor, the totals at the end of each office (one block per office) or at
// the end of the rows (one block), and a stop that ends the run at once.
#include "nTesORServicoFixoReajustado.h"

#include "data/ClientDataSet.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace nrw {

namespace {

const char *const kMascaraMoeda = "##,###,##0.00";
const char *const kMascaraIndexada = "##,###,##0.000000";

// New over previous; 0 for a new contract (previous 0) or an unchanged value.
double Fator(double novo, double anterior) { return anterior != 0 && anterior != novo ? novo / anterior : 0; }

} // namespace

TnTesORServicoFixoReajustado::TnTesORServicoFixoReajustado(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORServicoFixoReajustado::~TnTesORServicoFixoReajustado() = default;

void TnTesORServicoFixoReajustado::ImprimirInterno() {
  TnClientDataSet *dados = RepDataSet();
  if (!dados)
    return;
  dados->First();
  if (dados->IsEmpty())
    return;

  const bool porEscritorio = StrToIntDef(RepParam("pQuebraPag"), 0) == 2;
  FExibirTotalNovoSeparado = Report->GetParams()->ParamUnCheck("pExibirTotalNovoSeparado") != nullptr;
  const int total = dados->RecordCount();
  ZerarTotais();
  FMascara = kMascaraMoeda;

  const int ixCodigoEscrit = dados->FieldByName("CODIGOESCRIT")->Index();
  const int ixNome = dados->FieldByName("NOME")->Index();
  const int ixValor = dados->FieldByName("VALORSERVICOFIXO")->Index();
  const int ixAnterior = dados->FieldByName("VALORANTERIORSERVICO")->Index();
  const int ixMoeda = dados->FieldByName("CODIGOMOEDA")->Index();

  TnpqPowerParam *params = Report->GetParams();
  int feitos = 0;
  while (!dados->Eof()) {
    const int escrit = dados->Fields(ixCodigoEscrit)->AsInteger();
    const double novo = dados->Fields(ixValor)->AsFloat();
    const double anterior = dados->Fields(ixAnterior)->AsFloat();
    RepParam("pNomeEscrit",
             porEscritorio ? FormatFloat("0000", escrit) + " " + dados->Fields(ixNome)->AsString() : "Financeiro");
    params->SetValues("pPercentReaj", FormatFloat("0.0000", Fator(novo, anterior)));
    FMascara = dados->Fields(ixMoeda)->AsInteger() != 0 ? kMascaraIndexada : kMascaraMoeda;
    params->SetValues("pValorServicoFixo", FormatFloat(FMascara, novo));
    params->SetValues("pValorAnteriorServico", FormatFloat(FMascara, anterior));

    FTotalNovo += novo;
    FTotalAnterior += anterior;
    if (FExibirTotalNovoSeparado && anterior == 0)
      FTotalContratosNovos += novo;

    RepPrintSection(8);
    if (Report->CSLShowProgress(++feitos, total))
      return; // stopped: no totals

    dados->Next();
    if (porEscritorio) {
      if (dados->Eof() || dados->Fields(ixCodigoEscrit)->AsInteger() != escrit) {
        ImprimirFechamento("Total Escritório");
        Report->SetCSLIsPageEnd(true);
        ZerarTotais();
      }
    } else if (dados->Eof()) {
      ImprimirFechamento("Total Período");
    }
  }
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORServicoFixoReajustado)
