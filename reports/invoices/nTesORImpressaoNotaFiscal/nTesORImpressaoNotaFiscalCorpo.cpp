// The body of a form: which items belong to the invoice (and to the second
// item block), the item block with its group captions and subtotals in one
// or two amount columns, the continuation onto a new form when the body is
// full, the blank lines that fill it, and the spacer after each footer.
#include "nTesORImpressaoNotaFiscal.h"

#include <algorithm>

#include "data/Inclusion.h"
#include "data/SqlLiterals.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {
// The stored service types in the order of their codes 1 to 4.
constexpr int kTiposGravados[] = {1, 2, -1, -2};
// What a block without a type selects: no item.
const char *const kNenhumItem = "1 = 0";
} // namespace

// The series goes in as a quoted literal, so a quote in it stays text.
std::string TnTesORImpressaoNotaFiscal::FiltroNota() const {
  return "CodigoEscrit = " + IntToStr(CodigoEscritAtual()) + " and NumeroNS = " + IntToStr(NotaInt(ixNumeroNS)) +
         " and SerieNS = " + ValorParaFiltro(Variant(NotaTexto(ixSerieNS)));
}

// The items may already stand on that filter (the service-list caption
// leaves them on the invoice's): they are only brought to their first row.
void TnTesORImpressaoNotaFiscal::FiltrarItens(const std::string &filtro) {
  if (curItemNota->Filtered() && curItemNota->Filter() == filtro) {
    curItemNota->First();
    return;
  }
  curItemNota->SetFiltered(false);
  curItemNota->SetFilter(filtro);
  curItemNota->SetFiltered(true);
}

void TnTesORImpressaoNotaFiscal::FiltrarItensNota() {
  FiltrarItens(FModeloItensSeparados ? FiltroNota() + " and " + FiltroTipoServico(false) : FiltroNota());
}

void TnTesORImpressaoNotaFiscal::FiltrarItensSegundoBloco() {
  FiltrarItens(FiltroNota() + " and " + FiltroTipoServico(true));
}

// The types of the second-block list go to the second block, the others to
// the first, each block's codes made into one condition.
std::string TnTesORImpressaoNotaFiscal::FiltroTipoServico(bool segundoBloco) const {
  std::string primeiro, segundo;
  for (int codigo = 1; codigo <= 4; ++codigo)
    (CheckInInclusion(kTiposGravados[codigo - 1], FTipoServicoSegundoBloco, tiCodigo) ? segundo : primeiro) +=
        IntToStr(codigo) + ";";
  const std::string condicao = FilterInterval("TIPOSERVICO", segundoBloco ? segundo : primeiro, tiCodigo, false, 2);
  return condicao.empty() ? kNenhumItem : condicao;
}

bool TnTesORImpressaoNotaFiscal::EhRessarcimento(int tipo) { return tipo == 2; }

bool TnTesORImpressaoNotaFiscal::EhDeducao(int tipo) { return tipo == 3 || tipo == 4; }

bool TnTesORImpressaoNotaFiscal::DeveImprimirItem(int tipo) const {
  return !(FOcultarRessarcimento && EhRessarcimento(tipo));
}

std::string TnTesORImpressaoNotaFiscal::DescricaoTipoServico(int tipo) const {
  return tipo >= 1 && tipo <= 4 ? FDescrTipoServ[tipo - 1] : "";
}

bool TnTesORImpressaoNotaFiscal::TemDescricaoTipoServico(int tipo) const {
  return !(tipo >= 1 && tipo <= 4) || !Trim(FDescrTipoServ[tipo - 1]).empty();
}

bool TnTesORImpressaoNotaFiscal::ExisteNaLista(const std::string &lista, int codigo) {
  return Pos(";" + IntToStr(codigo) + ";", ";" + lista + ";") > 0;
}

// Each addition is rounded, so 10.004 and 5.004 hide 15.00. The walk leaves
// the items at their end.
double TnTesORImpressaoNotaFiscal::ValorOcultoRessarcimento() {
  if (!FOcultarRessarcimento)
    return 0;
  double soma = 0;
  for (curItemNota->First(); !curItemNota->Eof(); curItemNota->Next())
    if (!DeveImprimirItem(curItemNota->Fields(ixTipoServico)->AsInteger()))
      soma = RoundValor(soma + curItemNota->Fields(ixValorTotalServNotaItem)->AsFloat(), 2);
  return soma;
}

// The items of the current filter in the data set's order, grouped by type
// when asked. A hidden item prints nothing but still sets the group.
void TnTesORImpressaoNotaFiscal::ImprimirItensNota() {
  TnClientDataSet &itens = *curItemNota;
  const TField *tipoServico = itens.Fields(ixTipoServico);
  auto agrupa = [this](int tipo) {
    return FSepararTipoServ && TemDescricaoTipoServico(tipo) && DeveImprimirItem(tipo);
  };
  for (itens.First(); !itens.Eof();) {
    const int tipo = tipoServico->AsInteger();
    if (tipo != FGrupoAtual && agrupa(tipo))
      ImprimirCabecalhoGrupo(tipo);
    if (DeveImprimirItem(tipo))
      ImprimirLinhaItem(tipo);
    FGrupoAtual = tipo;
    itens.Next();
    if (agrupa(FGrupoAtual) && (itens.Eof() || tipoServico->AsInteger() != FGrupoAtual))
      ImprimirSubTotalGrupo();
  }
}

// The caption always takes the one-column section.
void TnTesORImpressaoNotaFiscal::ImprimirCabecalhoGrupo(int tipo) {
  FSubTotal = FSubTotalCol1 = FSubTotalCol2 = 0;
  SetValues("pDescrServicoEscrit", DescricaoTipoServico(tipo));
  for (const char *nome :
       {"pQuantServNotaItem", "pUnidServNotaItem", "pCodigoServicoEscrit", "pCodigoMunicipal", "pValorUnitServNotaItem",
        "pValorTotalServNotaItem", "pValorTotalServNotaItemCol1", "pValorTotalServNotaItemCol2"})
    SetValues(nome, "");
  ImprimirItem();
  ++FCountItens;
}

void TnTesORImpressaoNotaFiscal::ImprimirLinhaItem(int tipo) {
  const TnClientDataSet &itens = *curItemNota;
  auto texto = [&itens](int ix) { return itens.Fields(ix)->AsString(); };
  SetValues("pCodigoServicoEscrit", texto(ixCodigoServicoEscrit));
  SetValues("pCodigoMunicipal", texto(ixCodigoMunicipal));
  SetValues("pQuantServNotaItem", texto(ixQtdadeServNotaItem));
  SetValues("pUnidServNotaItem", texto(ixUnidServicoEscrit));
  SetValues("pDescrServicoEscrit", texto(ixDescrServicoEscrit) + " " + texto(ixObsServNotaItem));
  const double sinal = EhDeducao(tipo) ? -1 : 1;
  SetValues("pValorUnitServNotaItem", FormatFloat(FMascara, itens.Fields(ixValorUnitServNotaItem)->AsFloat() * sinal));
  const double valor = itens.Fields(ixValorTotalServNotaItem)->AsFloat() * sinal;
  const std::string valorTexto = FormatFloat(FMascara, valor);
  if (FModoColunas == "1") {
    SetValues("pValorTotalServNotaItem", valorTexto);
    FSubTotal += valor;
  } else if (ExisteNaLista(FListaPriCol, tipo)) {
    SetValues("pValorTotalServNotaItemCol1", valorTexto);
    SetValues("pValorTotalServNotaItemCol2", "");
    FSubTotalCol1 += valor;
  } else {
    SetValues("pValorTotalServNotaItemCol1", "");
    SetValues("pValorTotalServNotaItemCol2", valorTexto);
    FSubTotalCol2 += valor;
  }
  // The running column totals only where the two columns are asked for by name.
  if (FModoColunas == "2") {
    SetValues("pSubTotalRodapeCol1", FormatFloat(FMascara, FSubTotalCol1));
    SetValues("pSubTotalRodapeCol2", FormatFloat(FMascara, FSubTotalCol2));
  }
  if (FModoColunas == "1")
    ImprimirItem();
  else
    ImprimirItemDuasColunas();
  ++FCountItens;
}

// Two columns leave blank the column that summed nothing.
void TnTesORImpressaoNotaFiscal::ImprimirSubTotalGrupo() {
  SetValues("pDescrServicoEscrit", "SubTotal");
  for (const char *nome : {"pQuantServNotaItem", "pUnidServNotaItem", "pValorUnitServNotaItem"})
    SetValues(nome, "");
  if (FModoColunas == "1") {
    SetValues("pValorTotalServNotaItem", FormatFloat(FMascara, FSubTotal));
    ImprimirItem();
  } else {
    SetValues("pValorTotalServNotaItemCol1", FSubTotalCol1 == 0 ? "" : FormatFloat(FMascara, FSubTotalCol1));
    SetValues("pValorTotalServNotaItemCol2", FSubTotalCol2 == 0 ? "" : FormatFloat(FMascara, FSubTotalCol2));
    ImprimirItemDuasColunas();
  }
  ++FCountItens;
}

void TnTesORImpressaoNotaFiscal::ImprimirItem() { ImprimirLinhaComQuebra(9); }
void TnTesORImpressaoNotaFiscal::ImprimirItemDuasColunas() { ImprimirLinhaComQuebra(12); }

// A full body closes its form with a footer without totals and goes on
// under the header of a new one; only the simple model ends the page there.
// The amount in words goes with the amounts: until the invoice's own footer
// it still says the previous invoice's. The other footer variables keep
// their values. A description that goes on under itself takes a body line
// for each of its lines, so that the form keeps its height.
void TnTesORImpressaoNotaFiscal::ImprimirLinhaComQuebra(int secao) {
  const int linhas = std::max(1, static_cast<int>(Report->LayoutSection(secao).size()));
  if (FCountItens >= FNumeroMaxItens || (FCountItens > 0 && FCountItens + linhas > FNumeroMaxItens)) {
    FCountItens = 0;
    for (const char *nome : {"pBaseISS", "pAliqISS", "pValorISSRetido", "pValorISS", "pValorLiquidoRodape",
                             "pValorBrutoRodape", "pAliqIRRF", "pAliqCSLL", "pAliqPIS", "pAliqCOFINS", "pAliqINSS",
                             "pAliqPISCOFINSCSLL", "pValorLiquidoExtenso"})
      SetValues(nome, "***");
    SetValues("pData", DataRodape());
    RepPrintSection(10);
    if (FModeloImpressao == ipSimples)
      RepEndOfPage(true);
    RepPrintSection(8);
  }
  RepPrintSection(secao);
  FCountItens += linhas - 1;
}

// The second block starts a count of its own but overflows at the body's size.
void TnTesORImpressaoNotaFiscal::CompletarCorpo() {
  ImprimirLinhasEmBranco(FNumeroMaxItens - FCountItens);
  if (!FModeloItensSeparados)
    return;
  FCountItens = 0;
  FiltrarItensSegundoBloco();
  ImprimirItensNota();
  ImprimirLinhasEmBranco(FLinhasSegundoBloco - FCountItens);
}

void TnTesORImpressaoNotaFiscal::ImprimirLinhasEmBranco(int quantidade) {
  for (; quantidade > 0; --quantidade)
    ImprimirLinhaEmBranco();
}

void TnTesORImpressaoNotaFiscal::LimparCamposItem() {
  for (const char *nome : {"pQuantServNotaItem", "pDescrServicoEscrit", "pValorUnitServNotaItem",
                           "pValorTotalServNotaItemCol1", "pValorTotalServNotaItemCol2"})
    SetValues(nome, "");
}

void TnTesORImpressaoNotaFiscal::ImprimirLinhaEmBranco() {
  if (FModeloImpressao == ipSimples)
    LimparCamposItem();
  RepPrintSection(11);
}

void TnTesORImpressaoNotaFiscal::ExibirObjetosLinhaEmBranco(bool visivel) {
  for (int i = 0; i < Report->GetObjectCount(); ++i) {
    TnpqObject *objeto = Report->GetObjects(i);
    if (objeto->Section() == 11)
      objeto->SetVisible(visivel);
  }
}

// A blank line showing none of its objects. They show again on every way
// out: the definition's objects outlive the run.
void TnTesORImpressaoNotaFiscal::ImprimirLinhaEspacadora() {
  ExibirObjetosLinhaEmBranco(false);
  try {
    ImprimirLinhaEmBranco();
  } catch (...) {
    ExibirObjetosLinhaEmBranco(true);
    throw;
  }
  ExibirObjetosLinhaEmBranco(true);
}

} // namespace nrw
