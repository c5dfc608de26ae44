// The run: the origin gathers the slips, the sibling report of the chosen
// model prints them, once or once per tax; the PIS/COFINS/CSLL origin shows
// its messages, then the origin goes, then the module, on every way out.
#include "nTesORDarfPISCOFINSCSLL.h"

#include "data/ClientDataSet.h"
#include "data/SqlLiterals.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Reference.h"
#include "rtl/SysUtils.h"
#include "suite/OrigemDARF.h"
#include "suite/RelatorioIrmao.h"

using namespace nrw;

namespace nrw {

namespace {

template <class T> std::unique_ptr<TnOrigemDARF> Criar() { return std::make_unique<T>(); }

const TnDarfRetido kPISCOFINSCSLL = {Criar<TnOrigemDarfPISCOFINSCSLL>, "pQtdPaginasPISCOFINSCSLL", true};
const TnDarfRetido kIRRF = {Criar<TnOrigemDarfIRRF>, "pQtdPaginasIRRF", false};

// The taxes printed one run each when their codes are separate, with the settings column of the code.
const struct {
  const char *titulo, *codigo;
} kImpostos[] = {{"PIS", "CodigoImpostoPIS"}, {"COFINS", "CodigoImpostoCOFINS"}, {"CSLL", "CodigoImpostoCSLL"}};

} // namespace

TnTesORDarf::TnTesORDarf(TnrwReport *_ARep, const TnDarfRetido &darf) : TnrwBaseDll(_ARep), FDarf(darf) {}

TnTesORDarf::~TnTesORDarf() = default;

TnTesORDarfPISCOFINSCSLL::TnTesORDarfPISCOFINSCSLL(TnrwReport *_ARep) : TnTesORDarf(_ARep, kPISCOFINSCSLL) {}

TnTesORDarfIRRF::TnTesORDarfIRRF(TnrwReport *_ARep) : TnTesORDarf(_ARep, kIRRF) {}

void TnTesORDarf::ImprimirInterno() {
  const TnLiberarAoSair liberar([this] { Encerrar(); });
  Imprimir();
}

// The sibling reads the origin until RepInterno returns: the origin outlives
// the printing and is freed before the module.
void TnTesORDarf::Encerrar() {
  if (FOrigem && FDarf.porImposto)
    FOrigem->MostraMsg();
  FOrigem.reset();
  FModulo.reset();
}

void TnTesORDarf::Imprimir() {
  FOrigem = FDarf.criarOrigem();
  const int modelo = StrToIntDef(RepParam("pModelo"), 1);
  Report->MsgConfigurar({"Mensagem"});
  FOrigem->Params = Report->GetParams();
  FOrigem->Report = Report;
  if (!FOrigem->Gerar())
    return;
  FModulo = CriarRelatorioIrmao(kRelatoriosDARF, modelo);
  if (!FModulo)
    return;
  CopiarPaginaIrmao(*Report, *FModulo, true);
  DefinirParametrosIrmao(*FModulo, {{"pQtdPaginas", modelo == 2 ? std::string() : RepParam(FDarf.qtdPaginas)},
                                    {"pImpValorTotal", RepParam("pImpValorTotal")},
                                    {"pReferClientDataSet", ReferenceText(FOrigem.get())}});
  if (FDarf.porImposto && !FOrigem->CodigoAgrupado())
    ImprimirPorImposto();
  else
    RepInterno(FModulo.get());
}

// One run per tax over the slips of its code only; a tax whose code is unset
// or 0 has no run (its filter would match nothing or not parse).
void TnTesORDarf::ImprimirPorImposto() {
  TnClientDataSet &dados = *FOrigem->Dados();
  TnClientDataSet &configuracao = *FOrigem->Configuracao();
  for (const auto &imposto : kImpostos) {
    if (configuracao.IsEmpty())
      break;
    const TField *codigo = configuracao.FieldByName(imposto.codigo);
    if (codigo->AsInteger() == 0)
      continue;
    dados.SetFiltered(false);
    dados.SetFilter("VALOR4 = " + ValorParaFiltro(codigo->Value()));
    dados.SetFiltered(true);
    FOrigem->SetTituloDARF(imposto.titulo);
    RepInterno(FModulo.get());
  }
  dados.SetFiltered(false);
}

} // namespace nrw

#ifdef NRW_DARF_IRRF
NRW_REGISTER_REPORT(TnTesORDarfIRRF)
#else
NRW_REGISTER_REPORT(TnTesORDarfPISCOFINSCSLL)
#endif
