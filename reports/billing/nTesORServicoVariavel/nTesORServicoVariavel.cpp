// The run: the mode, the order and filter of RepDataSet, the columns read.
#include "nTesORServicoVariavel.h"

#include "app/Queries.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"
#include "suite/IntegracaoClientesOutrosSistemas.h"

namespace nrw {

TnTesORServicoVariavel::TnTesORServicoVariavel(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORServicoVariavel::~TnTesORServicoVariavel() {
  DestruirSQL(FCurContasAReceber);
  // The report object outlives this instance: it must not call a handler of
  // it afterwards. A handler installed over ours is left alone.
  if (Report &&
      Report->OnAfterSection() == TnOnAfterSection::Of(this, &TnTesORServicoVariavel::ImprimirCabecalhoPagina))
    Report->SetOnAfterSection(FOnAfterSection);
}

// A blank or non-numeric text reads as the default.
int32_t TnTesORServicoVariavel::ParamInteiro(const std::string &nome, int32_t padrao) const {
  return StrToIntDef(Trim(RepParam(nome)), padrao);
}

bool TnTesORServicoVariavel::EhImprimirGerado() const { return ParamInteiro("pImprimirGerado", 0) == 1; }

void TnTesORServicoVariavel::ImprimirInterno() {
  TnClientDataSet *ds = RepDataSet();
  if (!ds || ds->IsEmpty())
    return;
  TnExecucao e;
  e.gerado = EhImprimirGerado();
  if (e.gerado) {
    FDetalhe = 12;
    FDetalheTotal = 13;
    FCabecalhoPagina = 15;
    AbrirContasAReceber(e);
  } else {
    FDetalhe = 9;
    FDetalheTotal = 10;
    FCabecalhoPagina = 14;
  }
  e.baseIntegrada = TnIntegracaoClientesOutrosSistemas::EhBaseIntegrada();
  e.quebraOrdenacao = ParamInteiro("pQuebraOrdenacao", 1);
  e.quebra = ParamInteiro("pQuebra", 0);
  e.ordenar = ParamInteiro("pOrdenar", 1);

  ds->SetIndexFieldNames(IndiceRepDataSet(e));
  ds->First();
  ds->SetFiltered(false);
  if (ParamInteiro("pImprimirGerado", 0) == 0) {
    ds->SetFilter("SerieNS is null");
    ds->SetFiltered(true);
  } else {
    ds->SetFilter("");
  }
  LerColunas(e);
  ImprimirLinhas(e);
}

// The group's columns, "CodigoEscrit;" in front with the office break, then
// the detail's order. A `pOrdenar` outside 1 to 3 leaves the trailing ";".
std::string TnTesORServicoVariavel::IndiceRepDataSet(const TnExecucao &e) {
  std::string indice;
  switch (e.quebraOrdenacao) {
  case 1:
    indice = "CodigoCliente;";
    break;
  case 2:
    indice = "RazaoSocialCliente;";
    break;
  case 3:
    indice = "CodigoServicoEscrit;";
    break;
  case 4:
    indice = "DescrServicoEscrit;";
    break;
  default:
    break;
  }
  if (e.QuebraEscritorio())
    indice = "CodigoEscrit;" + indice;
  static const char *const porCliente[] = {"CodigoServicoEscrit;DataServVar", "DescrServicoEscrit;DataServVar",
                                           "DataServVar;CodigoServicoEscrit"};
  static const char *const porServico[] = {"CodigoCliente;DataServVar", "RazaoSocialCliente;DataServVar",
                                           "DataServVar;CodigoCliente"};
  if (e.ordenar >= 1 && e.ordenar <= 3)
    indice += (e.PorCliente() ? porCliente : porServico)[e.ordenar - 1];
  return indice;
}

// The columns the lines read; a missing one is the data set's error before
// anything prints. The invoice number only matters to the due date.
void TnTesORServicoVariavel::LerColunas(TnExecucao &e) const {
  const TnClientDataSet &ds = *RepDataSet();
  e.CodigoEscrit = ds.FieldByName("CodigoEscrit");
  e.Nome = ds.FieldByName("Nome");
  e.CodigoCliente = ds.FieldByName("CodigoCliente");
  e.RazaoSocialCliente = ds.FieldByName("RazaoSocialCliente");
  e.CodigoServicoEscrit = ds.FieldByName("CodigoServicoEscrit");
  e.DescrServicoEscrit = ds.FieldByName("DescrServicoEscrit");
  e.TipoServico = ds.FieldByName("TipoServico");
  e.Valorunitservvar = ds.FieldByName("Valorunitservvar");
  e.Valortotalservvar = ds.FieldByName("Valortotalservvar");
  if (e.gerado)
    e.NrNotaConcat = ds.FieldByName("NrNotaConcat");
}

} // namespace nrw

using nrw::TnTesORServicoVariavel;
NRW_REGISTER_REPORT(TnTesORServicoVariavel)
