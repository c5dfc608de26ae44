// The run: the parameters, the WHERE text, the three queries (services,
// taxes per invoice, totals), then the walk with the page-header handler.
#include "nTesORServicoNotaItem.h"

#include "app/Queries.h"
#include "data/Inclusion.h"
#include "data/SqlLiterals.h"
#include "data/TextHelpers.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {
// Items of cancelled invoices never count: a cancelled invoice is usually
// issued again and would be billed twice.
const char *const kNotaValida = "and SN.CANCELADANS = '0' ";

const char *const kJoinNota = "join SERVICONOTA SN on SN.CODIGOESCRIT = S.CODIGOESCRIT and SN.SERIENS = S.SERIENS "
                              "and SN.NUMERONS = S.NUMERONS ";
const char *const kJoinServico = "join SERVICOESCRIT SE on S.CODIGOSERVICOESCRIT = SE.CODIGOSERVICOESCRIT ";

// The invoice's receivables (a receivable of invoice number 0 belongs to none).
const char *const kReceberDaNota = "select 1 from CONTARECEBER CR where CR.CODIGOESCRIT = SN.CODIGOESCRIT "
                                   "and CR.SERIENS = SN.SERIENS and CR.NUMERONS = SN.NUMERONS and CR.NUMERONS > 0";
} // namespace

TnTesORServicoNotaItem::TnTesORServicoNotaItem(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORServicoNotaItem::~TnTesORServicoNotaItem() = default;

void TnTesORServicoNotaItem::ImprimirInterno() {
  FrrDescTipoServico[-2 - kTipoMin] = "Troco/Crédito Mês Anterior";
  FrrDescTipoServico[-1 - kTipoMin] = "Bonificação/Desconto";
  FrrDescTipoServico[0 - kTipoMin] = "";
  FrrDescTipoServico[1 - kTipoMin] = "Faturamento";
  FrrDescTipoServico[2 - kTipoMin] = "Ressarcimento";
  IniciarGrafico();
  LerParametros();
  const std::string ordem = TextoOrdem();
  const std::string filtro = MontarFiltro();
  const TnLiberarAoSair liberar([this] { Liberar(); });
  AbrirConsultas(filtro, ordem);
  Imprimir();
}

void TnTesORServicoNotaItem::Liberar() {
  Report->SetOnAfterSection(TnOnAfterSection());
  FImpostoNota = nullptr;
  FSerie = nullptr;
  DestruirSQL(curServico);
  DestruirSQL(FCdsImpostoNF);
  DestruirSQL(QueryTotais);
}

// A pTipo that is no integer ends the run here, before any query.
void TnTesORServicoNotaItem::LerParametros() {
  FTipo = StrToInt(RepParam("pTipo"));
  FOrdenacao = StrToIntDef(RepParam("pOrdenar"), 1);
  if (FOrdenacao < 1 || FOrdenacao > 4)
    FOrdenacao = 1;
  FTiposServico.clear();
  for (const std::string &tipo : StrToStrArray(RepParam("pTipoServico"), ";"))
    Add(FTiposServico, Trim(tipo), ";");
  FDataFiltrar = Report->GetParams()->Param("pDataFiltrar")->GetAsInteger() == 1 ? dtVencimento : dtEmissao;
}

// Positions in the services query's select list: code, description, type
// then code, type then description.
std::string TnTesORServicoNotaItem::TextoOrdem() const {
  switch (FOrdenacao) {
  case 2:
    return "5";
  case 3:
    return " 2, 1 ";
  case 4:
    return " 2, 5 ";
  default:
    return "1";
  }
}

// The WHERE text, empty or beginning with " where ": the period, then the
// office, service and type lists, each after " and " once the text has begun.
std::string TnTesORServicoNotaItem::MontarFiltro() const {
  std::string filtro = FiltroDatas();
  auto lista = [&filtro](const char *coluna, const std::string &texto, int modo) {
    const std::string condicao = FilterInterval(coluna, texto, tiCodigo, 0, false, modo);
    if (!condicao.empty())
      filtro += (filtro.empty() ? " where " : " and ") + condicao;
  };
  lista("S.CODIGOESCRIT", Trim(RepParam("pCodigoEscrit")), 0);
  lista("S.CODIGOSERVICOESCRIT", Trim(RepParam("pCodigoServicoEscrit")), 0);
  lista("SE.TipoServico", FTiposServico, 3);
  return filtro;
}

// The bounds on the issue date; by due dates, an invoice is taken once when
// one of its receivables falls due in the period or, having none, when it was
// issued in it. A bound that is no date raises the conversion error.
std::string TnTesORServicoNotaItem::FiltroDatas() const {
  const std::string inicio = Trim(RepParam("pDataIni")), fim = Trim(RepParam("pDataFim"));
  if (inicio.empty() && fim.empty())
    return "";
  auto limites = [&](const std::string &coluna) {
    std::string texto;
    if (!inicio.empty())
      texto = coluna + " >= " + ValorParaSQL(Variant(inicio), ftDate);
    if (!fim.empty())
      texto += (texto.empty() ? "" : " and ") + coluna + " <= " + ValorParaSQL(Variant(fim), ftDate);
    return texto;
  };
  if (FDataFiltrar == dtEmissao)
    return " where " + limites("SN.DATAEMISSAONS");
  return std::string(" where (exists (") + kReceberDaNota + " and " +
         limites("coalesce(CR.DATAVCTOCR, SN.DATAEMISSAONS)") + ") or (not exists (" + kReceberDaNota + ") and " +
         limites("SN.DATAEMISSAONS") + "))";
}

std::string TnTesORServicoNotaItem::TituloRelatorio() const {
  const std::string inicio = Trim(RepParam("pDataIni")), fim = Trim(RepParam("pDataFim"));
  if (inicio.empty() || fim.empty())
    return "Totais Faturados";
  return "Totais Faturados - Período " + inicio + " a " + fim;
}

void TnTesORServicoNotaItem::AbrirConsultas(const std::string &filtro, const std::string &ordem) {
  curServico = ExecutarSQL(SqlServicos(filtro, ordem), Variant());
  FCdsImpostoNF = ExecutarSQL(SqlImpostos(filtro, ordem), Variant());
  FCdsImpostoNF->First();
  FImpostoNota = &FCdsImpostoNF->Mapper<TnMapperImpostoNota>();
  QueryTotais = ExecutarSQL(SqlTotais(filtro), Variant());
}

std::string TnTesORServicoNotaItem::SqlServicos(const std::string &filtro, const std::string &ordem) const {
  return std::string("select S.CODIGOSERVICOESCRIT ,SE.TIPOSERVICO ,SUM(S.QTDADESERVNOTAITEM) Qtdadeservnotaitem "
                     ",SUM(CASE WHEN SE.TIPOSERVICO >= 0 THEN S.VALORTOTALSERVNOTAITEM ELSE "
                     "(S.VALORTOTALSERVNOTAITEM * -1) END) Valortotalservnotaitem ,SE.DESCRSERVICOESCRIT "
                     "from SERVICONOTAITEM S ") +
         kJoinNota + kNotaValida + kJoinServico + filtro +
         " group by S.CODIGOSERVICOESCRIT ,SE.TIPOSERVICO ,SE.DESCRSERVICOESCRIT order by " + ordem;
}

// One row per invoice with an item in the selection.
std::string TnTesORServicoNotaItem::SqlImpostos(const std::string &filtro, const std::string &ordem) const {
  return std::string("select distinct sn.CodigoEscrit ,sn.seriens ,sn.numerons ,SN.VALORIRRF ,SN.VALORCSLL "
                     ",SN.VALORPIS ,SN.VALORCOFINS ,SN.VALORISS ,SN.VALORINSS ,SN.VALORISSRETIDO "
                     "from SERVICONOTAITEM S ") +
         kJoinNota + kNotaValida + kJoinServico + filtro + " order by " + ordem;
}

std::string TnTesORServicoNotaItem::SqlTotais(const std::string &filtro) const {
  return std::string("select SUM(S.QTDADESERVNOTAITEM) Qtdadeservnotaitem ,SUM(CASE WHEN SE.TIPOSERVICO >= 0 "
                     "THEN S.VALORTOTALSERVNOTAITEM ELSE 0 END) Valortotalservnotaitemsemdesc ,SUM(CASE WHEN "
                     "SE.TIPOSERVICO >= 0 THEN S.VALORTOTALSERVNOTAITEM ELSE (S.VALORTOTALSERVNOTAITEM * -1) END) "
                     "Valortotalservnotaitem from SERVICONOTAITEM S ") +
         kJoinServico + kJoinNota + kNotaValida + filtro;
}

void TnTesORServicoNotaItem::Imprimir() {
  const TnClientDataSet &servicos = *curServico;
  ixQCodigoServicoEscrit = servicos.FieldByName("CodigoServicoEscrit")->Index();
  ixQTipoServico = servicos.FieldByName("TipoServico")->Index();
  ixQDescrServicoEscrit = servicos.FieldByName("DescrServicoEscrit")->Index();
  ixQQtd = servicos.FieldByName("QtdadeServNotaItem")->Index();
  ixQValorTotal = servicos.FieldByName("ValorTotalServNotaItem")->Index();
  ixSValorTotalSemDesc = QueryTotais->FieldByName("ValorTotalServNotaItemSemDesc")->Index();
  FTotalSemDesc = QueryTotais->Fields(ixSValorTotalSemDesc)->AsFloat();
  const int total = servicos.RecordCount();
  RepParam("pNomeEscritL", "Financeiro");

  Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnTesORServicoNotaItem::DoAdd));
  PrepararGrafico();
  RepParam("pTituloRel", TituloRelatorio());
  if (PorTipo()) {
    curServico->SetFiltered(false);
    curServico->SetFilter("TIPOSERVICO >= -2");
    curServico->SetFiltered(true);
  }
  if (Percorrer(total))
    ImprimirFinal();
}

// A type outside the table has no legend.
const std::string &TnTesORServicoNotaItem::DescTipoServico(int tipo) const {
  static const std::string nenhuma;
  if (tipo < kTipoMin || tipo > kTipoMax)
    return nenhuma;
  return FrrDescTipoServico[tipo - kTipoMin];
}

} // namespace nrw

using nrw::TnTesORServicoNotaItem;
NRW_REGISTER_REPORT(TnTesORServicoNotaItem)
