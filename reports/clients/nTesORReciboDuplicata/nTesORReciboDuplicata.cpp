// The run: the provider made once, run per office of the definition's query;
// its rows grouped into receipts, one per row or one per run of a client's
// rows. A group is closed at every break: printed when something was
// received, otherwise dropped, so no client's documents reach another
// client's receipt.
#include "nTesORReciboDuplicata.h"

#include "data/ClientDataSet.h"
#include "data/TextHelpers.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace nrw {

namespace {

const char *const kProvedor = "TnTesDPGerarReciboDuplicata";
const char *const kComponente = "nSQLReciboDuplicata";

} // namespace

TnTesORReciboDuplicata::TnTesORReciboDuplicata(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORReciboDuplicata::~TnTesORReciboDuplicata() = default;

void TnTesORReciboDuplicata::ImprimirInterno() {
  const TnLiberarAoSair liberar([this] { Liberar(); });
  ImprimirEscritorios();
}

// The rows are the provider's and go with it.
void TnTesORReciboDuplicata::Liberar() {
  curRecibo = nullptr;
  FProvedor.reset();
}

void TnTesORReciboDuplicata::ImprimirEscritorios() {
  TnClientDataSet *escritorios = RepDataSet();
  if (!escritorios)
    return;
  escritorios->First();
  const int total = escritorios->RecordCount();
  int contador = 0;
  FQuantCopias = StrToIntDef(Trim(RepParam("pQuantCopias")), 1);
  FAgrupar = StrToIntDef(Trim(RepParam("pAgruparReciboDuplicata")), 0) != 0;

  FProvedor = CriarDMNovoAs<TnDMPowerParam>(kProvedor);
  TnpqPowerParam *params = FProvedor->Params();
  for (const char *nome : {"pNumeroDcto", "pDataInicial", "pDataFinal"})
    params->Param(nome)->SetValue(RepParam(nome));
  params->Param("pReferReport")->SetValue(IntToStr(Handles::refOf(Report)));
  if (escritorios->IsEmpty())
    return;
  ixCodigoEscrit = IndiceDe(*escritorios, "CodigoEscrit");

  for (; !escritorios->Eof(); escritorios->Next()) {
    if (!ExecutarProvedor(escritorios->Fields(ixCodigoEscrit)->AsString()))
      return; // cancelled: what is printed stays printed
    ImprimirRecibosEscritorio();
    Report->CSLShowProgress(++contador, total);
  }
}

// False when the user cancelled the provider.
bool TnTesORReciboDuplicata::ExecutarProvedor(const std::string &codigoEscrit) {
  FProvedor->Params()->Param("pCodigoEscrit")->SetValue(codigoEscrit);
  FProvedor->Executar();
  if (FProvedor->Cancelado())
    return false;
  curRecibo = ModuleDataSet(*FProvedor, kComponente);
  if (!curRecibo)
    throw Exception(std::string(kProvedor) + " não tem o componente " + kComponente);
  LocalizarColunas();
  return true;
}

void TnTesORReciboDuplicata::LocalizarColunas() {
  const TnClientDataSet &ds = *curRecibo;
  ixNumeroDctoCR = IndiceDe(ds, "NumeroDctoCR");
  ixDataRctoCr = IndiceDe(ds, "DataRctoCR");
  ixValorRctoCR = IndiceDe(ds, "ValorRctoCR");
  ixMultaRctoCR = IndiceDe(ds, "MultaRctoCR");
  ixJuroRctoCR = IndiceDe(ds, "JuroRctoCR");
  ixDescontoRctoCR = IndiceDe(ds, "DescontoRctoCR");
  ixValorTarifa = IndiceDe(ds, "ValorTarifa");
  ixObservRcto = IndiceDe(ds, "ObservRcto");
  ixCodigoCliente = IndiceDe(ds, "CodigoCliente");
  ixRazaoSocialCliente = IndiceDe(ds, "RazaoSocialCliente");
  ixValorCr = IndiceDe(ds, "ValorCR");
}

void TnTesORReciboDuplicata::ImprimirRecibosEscritorio() {
  TnClientDataSet &ds = *curRecibo;
  FGrupo = TnGrupoRecibo();
  for (ds.First(); !ds.Eof(); ds.Next()) {
    if (!FAgrupar || ds.Fields(ixCodigoCliente)->AsInteger() != FGrupo.codigoCliente)
      FecharGrupo();
    Acumular();
  }
  FecharGrupo();
}

void TnTesORReciboDuplicata::Acumular() {
  const TnClientDataSet &ds = *curRecibo;
  TnGrupoRecibo &g = FGrupo;
  g.recebido += ds.Fields(ixValorRctoCR)->AsFloat();
  g.multa += ds.Fields(ixMultaRctoCR)->AsFloat();
  g.desconto += ds.Fields(ixDescontoRctoCR)->AsFloat();
  g.juro += ds.Fields(ixJuroRctoCR)->AsFloat();
  g.tarifa += ds.Fields(ixValorTarifa)->AsFloat();
  const std::string documento = ds.Fields(ixNumeroDctoCR)->AsString();
  if (documento != g.ultimoDocumento) {
    Add(g.documentos, documento, ",");
    g.valorDocumentos += ds.Fields(ixValorCr)->AsFloat();
  }
  g.codigoCliente = ds.Fields(ixCodigoCliente)->AsInteger();
  g.razaoSocial = ds.Fields(ixRazaoSocialCliente)->AsString();
  const TDateTime data = ds.Fields(ixDataRctoCr)->AsDateTime();
  if (data > g.ultimaData)
    g.ultimaData = data;
  g.ultimoDocumento = documento;
  ++g.linhas;
}

// A receipt for what was received; a group that received nothing is dropped.
void TnTesORReciboDuplicata::FecharGrupo() {
  if (FGrupo.linhas > 0 && FGrupo.recebido > 0)
    ImprimirRecibo();
  FGrupo = TnGrupoRecibo();
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORReciboDuplicata)
