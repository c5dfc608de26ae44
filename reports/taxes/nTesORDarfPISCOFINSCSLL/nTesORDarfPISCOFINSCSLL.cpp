// The run: the origin gathers the slips, the sibling report of the chosen
// model prints them, once or, for PIS/COFINS/CSLL, per group of offices
// configured alike once or once per tax; the PIS/COFINS/CSLL origin shows
// its messages, then the origin goes, then the module, on every way out.
#include "nTesORDarfPISCOFINSCSLL.h"

#include <algorithm>
#include <vector>

#include "data/ClientDataSet.h"
#include "data/TextHelpers.h"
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

// Offices whose settings print their slips alike: under a combined code (any
// code: the run takes every slip of its offices), or under the same code of
// each tax; 0 for a code unset or 0.
struct TnGrupoDARF {
  bool agrupado;
  int32_t codigos[std::size(kImpostos)];
  std::string escritorios; // "1, 3"
  bool operator==(const TnGrupoDARF &o) const {
    return agrupado == o.agrupado && std::equal(codigos, codigos + std::size(codigos), o.codigos);
  }
};

// The groups of the settings rows, in the order of their first office.
std::vector<TnGrupoDARF> Agrupar(TnOrigemDARF &origem) {
  std::vector<TnGrupoDARF> grupos;
  TnClientDataSet &cfg = *origem.Configuracao();
  for (cfg.First(); !cfg.Eof(); cfg.Next()) {
    TnGrupoDARF g{origem.CodigoAgrupado(), {}, cfg.FieldByName("CodigoEscrit")->AsString()};
    for (size_t i = 0; i < std::size(kImpostos) && !g.agrupado; ++i)
      g.codigos[i] = cfg.FieldByName(kImpostos[i].codigo)->AsInteger();
    auto it = std::find(grupos.begin(), grupos.end(), g);
    if (it == grupos.end())
      grupos.push_back(std::move(g));
    else
      it->escritorios += ", " + g.escritorios;
  }
  cfg.First();
  return grupos;
}

// Shows the slips that pass `filtro` only; all of them when it is empty.
void Filtrar(TnClientDataSet &dados, const std::string &filtro) {
  dados.SetFiltered(false);
  if (filtro.empty())
    return;
  dados.SetFilter(filtro);
  dados.SetFiltered(true);
}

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
  if (FDarf.porImposto)
    ImprimirPorConfiguracao();
  else
    RepInterno(FModulo.get());
}

// Each group of offices as its settings say: one run under a combined code,
// else one run per tax over the slips of its code only (a tax whose code is
// unset or 0 has none; taxes under one code share a run, titled with their
// names). With one group the slips need no office filter.
void TnTesORDarf::ImprimirPorConfiguracao() {
  TnClientDataSet &dados = *FOrigem->Dados();
  const std::vector<TnGrupoDARF> grupos = Agrupar(*FOrigem);
  for (const TnGrupoDARF &g : grupos) {
    const std::string escritorios = grupos.size() > 1 ? "CODIGOESCRIT in (" + g.escritorios + ")" : "";
    if (g.agrupado) {
      Filtrar(dados, escritorios);
      if (!FOrigem->TituloDARF().empty())
        FOrigem->SetTituloDARF("");
      RepInterno(FModulo.get());
      continue;
    }
    for (size_t i = 0; i < std::size(kImpostos); ++i) {
      const int32_t codigo = g.codigos[i];
      if (codigo == 0 || std::find(g.codigos, g.codigos + i, codigo) != g.codigos + i)
        continue;
      // Taxes sharing a code share its run: a second filter would print the same slips again.
      std::string titulo = kImpostos[i].titulo;
      for (size_t j = i + 1; j < std::size(kImpostos); ++j)
        if (g.codigos[j] == codigo)
          titulo += std::string("/") + kImpostos[j].titulo;
      Filtrar(dados, TemDados(escritorios, " and ") + "VALOR4 = " + IntToStr(codigo));
      FOrigem->SetTituloDARF(titulo);
      RepInterno(FModulo.get());
    }
  }
  dados.SetFiltered(false);
}

} // namespace nrw

#ifdef NRW_DARF_IRRF
NRW_REGISTER_REPORT(TnTesORDarfIRRF)
#else
NRW_REGISTER_REPORT(TnTesORDarfPISCOFINSCSLL)
#endif
