// The run: the origin gathers the slips, the sibling report of the chosen
// model prints them; the origin goes first, then the module, on every way out.
#include "nTesORGPSTes.h"

#include "engine/Modules.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/SysUtils.h"
#include "suite/RelatorioIrmao.h"

using namespace nrw;

namespace nrw {

TnTesORGPSTes::TnTesORGPSTes(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORGPSTes::~TnTesORGPSTes() = default;

void TnTesORGPSTes::ImprimirInterno() {
  const TnLiberarAoSair liberar([this] { Liberar(); });
  Imprimir();
}

// The sibling reads the origin's rows until RepInterno returns: the origin
// outlives the printing and is freed before the module.
void TnTesORGPSTes::Liberar() {
  FOrigem.reset();
  FModulo.reset();
}

void TnTesORGPSTes::Imprimir() {
  FOrigem = std::make_unique<TnOrigemGPSTes>();
  const int modelo = StrToIntDef(RepParam("pModelo"), 1);
  FOrigem->Params = Report->GetParams();
  const bool gerou = FOrigem->Gerar();
  // The list is prepared only for a run with something to tell.
  if (!FOrigem->Avisos().empty())
    Report->MsgConfigurar({"Mensagem"});
  for (const std::string &aviso : FOrigem->Avisos())
    Report->MsgMensagem(tmAviso, aviso);
  if (!gerou)
    return;
  FModulo = CriarRelatorioIrmao(kRelatoriosGPS, modelo);
  if (!FModulo)
    return;
  CopiarPaginaIrmao(*Report, *FModulo, false);
  const std::string compet = RepParam("pCompet");
  ImprimirIrmao(*this, *FModulo,
                {{"pQtdPagina", RepParam("pQtdPagina")},
                 {"pImpValorTotal", RepParam("pImpValorTotal")},
                 {"pReferClientDataSet", IntToStr(FOrigem->ReferClientDataSet())},
                 {"pDataInicial", compet},
                 {"pDataFinal", compet}});
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORGPSTes)
