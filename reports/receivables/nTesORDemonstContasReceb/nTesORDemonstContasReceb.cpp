// The run: parameters, office and contract conditions, month bounds, and the
// release of everything the run made on every way out.
#include "nTesORDemonstContasReceb.h"

#include "app/Queries.h"
#include "data/Inclusion.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace nrw {

TnTesORDemonstContasReceb::TnTesORDemonstContasReceb(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORDemonstContasReceb::~TnTesORDemonstContasReceb() = default;

void TnTesORDemonstContasReceb::LerParametros() {
  FDataBase = StrToDateDef(RepParam("pDataBase"), 0);
  FQuebraEscrit = StrToIntDef(RepParam("pQuebraEscrit"), 1) == 2;
  FEHDemonstrMensal = StrToIntDef(RepParam("pEhRelMensal"), 0) == 1;
  FClientesBaixados = StrToIntDef(RepParam("pClientesBaixados"), 0) == 1;

  // The inclusion-list parser refuses a malformed list before anything runs.
  const std::string escritorios = Trim(RepParam("pCodigoEscrit"));
  FFiltroEscrit.clear();
  FFiltroEscritCri.clear();
  if (!escritorios.empty()) {
    FFiltroEscrit = FilterInterval("CodigoEscrit", escritorios, tiCodigo, 0, true, 2);
    FFiltroEscritCri = FilterInterval("cri.CodigoEscrit", escritorios, tiCodigo, 0, true, 2) + " ";
  }
  FFiltroContrato = FClientesBaixados ? "" : "and sc.DataBaixaCliente is null ";
}

void TnTesORDemonstContasReceb::CalcularPeriodos() {
  const TnDeterminarPeriodosAnuais &p = *FPeriodoDatas;
  FDataBaseAnt1Mes = p.InicioPeriodoAnterior(FDataBase, paMensal);
  FDataBaseAnt2Mes = p.FinalPeriodo(p.InicioPeriodoAnterior(FDataBaseAnt1Mes, paMensal), paMensal);
  FDataIniProxMes = p.InicioProximoPeriodo(FDataBase, paMensal);
  FDataFimProxMes = p.FinalPeriodo(FDataIniProxMes, paMensal);
}

TDateTime TnTesORDemonstContasReceb::DataPendente() const {
  return FEHDemonstrMensal ? EndOfTheMonth(FDataBase) : FDataBaseAnt2Mes;
}

void TnTesORDemonstContasReceb::ImprimirInterno() {
  LerParametros();
  const TnLiberarAoSair liberar([this] { LiberarDados(); });
  FPeriodoDatas = std::make_unique<TnDeterminarPeriodosAnuais>();
  CalcularPeriodos();
  ixCodigoEscrit = -1;
  CriarDados();
  AbrirBlocos();
  MesclarBlocos();
  // Empty only with the office break and nothing to show: no page at all.
  if (!cdsDados->IsEmpty()) {
    if (FEHDemonstrMensal)
      ImprimirMensal();
    else
      ImprimirTrimestral();
  }
}

void TnTesORDemonstContasReceb::LiberarDados() {
  DestruirSQL(curPendente);
  DestruirSQL(curFaturamento);
  DestruirSQL(curRecebimentos);
  DestruirSQL(curClientesEntraSai);
  cdsDados.reset();
  FPeriodoDatas.reset();
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORDemonstContasReceb)
