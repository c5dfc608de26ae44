// The three layouts of one office on one skeleton: the query, a header per
// run of equal break values, a line per fixed service with its value as
// stored and converted, a footer per group and the office's grand total.
#include "nTesORServicoFixoRelacao.h"

#include <array>
#include <cstdint>
#include <memory>

#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

// Where the layouts differ. Captions are built from a row by `Cabecalho` and
// `Detalhe`, which read the fields the query names.
struct TnTesORServicoFixoRelacao::TnLayout {
  // Names the caption that Texto builds; cabecalho picks the group header's caption and detalhe
  // the line's.
  enum TnTexto : uint8_t { tCliente, tServico, tDiaVencimento };
  // The query is assembled as select, selection, validity, terminated-clients text, juncoes, then
  // the order; select ends with the office condition.
  const char *select;
  const char *juncoes;
  // Indexed by FOrdenacao minus 1, so pOrdenacao 3 picks ordens[2].
  std::array<const char *, 4> ordens; // pOrdenacao 1 to 4
  // Empty for client and service, so no order by is added; the due-day layout still sorts by day.
  const char *semOrdem;               // any other pOrdenacao
  // The field whose change closes a group; it is read as an integer and compared with the previous
  // row.
  const char *colunaQuebra;
  const char *tituloDetalhe; // pTituloCodigoDetalhe
  TnTexto cabecalho, detalhe;
  // Precedes the count in pQtdTotal, as in "Total Cliente: 3".
  const char *rotuloTotal; // footer label in pQtdTotal
  // singular is used for a count of 1 or less, plural above 1.
  const char *singular, *plural;
};

namespace {

using TnLayout = TnTesORServicoFixoRelacao::TnLayout;

// By client and by service: the same columns.
constexpr const char *kSelectServicos =
    " select s.CodigoCliente, c.RazaoSocialCliente, s.CodigoServicoEscrit, se.DescrServicoEscrit, CASE WHEN "
    "se.TipoServico >= 0 THEN s.ValorServicoFixo ELSE (s.ValorServicoFixo * -1) END ValorServicoFixo, "
    "s.CodigoMoeda, s.COMPETINICIALVALID, s.COMPETFINALVALID, s.TEMPOREAJUSTE from ServicoFixo s, Cliente c, "
    "ServicoEscrit se where s.CodigoEscrit = :pCodigoEscrit ";
constexpr const char *kJuncoesServicos =
    " and s.CodigoCliente = c.CodigoCliente and s.CodigoServicoEscrit = se.CodigoServicoEscrit ";
// Every order puts the client first, so the CodigoCliente break sees a client's rows together.
constexpr std::array<const char *, 4> kOrdensCliente = {
    "order by s.CodigoCliente, s.CodigoServicoescrit", "order by c.CodigoCliente, se.DescrServicoEscrit",
    "order by c.RazaoSocialCliente, s.CodigoServicoescrit", "order by c.RazaoSocialCliente, se.DescrServicoEscrit"};

// Headed by client, with one line per service.
const TnLayout kPorCliente = {kSelectServicos,   kJuncoesServicos, kOrdensCliente,     "",
                              "CodigoCliente",   "Serviço",        TnLayout::tCliente, TnLayout::tServico,
                              "Total Cliente: ", "Serviço",        "Serviços"};

// Headed by service, with one line per client. Orders 2 and 4 sort by description, then by code.
const TnLayout kPorServico = {kSelectServicos,
                              kJuncoesServicos,
                              {"order by s.CodigoServicoescrit, s.CodigoCliente",
                               "order by se.DescrServicoEscrit, s.CodigoServicoescrit, c.CodigoCliente",
                               "order by s.CodigoServicoescrit, c.RazaoSocialCliente",
                               "order by se.DescrServicoEscrit, s.CodigoServicoescrit, c.RazaoSocialCliente"},
                              "",
                              "CodigoServicoEscrit",
                              "Cliente",
                              TnLayout::tServico,
                              TnLayout::tCliente,
                              "Total Serviço: ",
                              "Cliente",
                              "Clientes"};

// Each due day is one group: the day sorts first (a contract without one
// goes with day 0, as its header shows it), then the client order within it.
const TnLayout kPorDiaVencimento = {
    "select s.CodigoCliente, CASE WHEN se.TipoServico >= 0 THEN s.ValorServicoFixo ELSE (s.ValorServicoFixo * -1) "
    "END ValorServicoFixo, c.RazaoSocialCliente, s.CompetInicialValid, s.CompetFinalValid, s.TempoReajuste, "
    "coalesce(sc.DiaVcto, 0) DiaVcto, s.CodigoMoeda, s.CodigoServicoEscrit, se.DescrServicoEscrit from ServicoFixo "
    "s, Cliente c, ServicoContrato sc, ServicoEscrit se where s.CodigoEscrit = :pCodigoEscrit ",
    " and s.CodigoCliente = c.CodigoCliente and s.CodigoEscrit = sc.CodigoEscrit and s.CodigoCliente = "
    "sc.CodigoCliente and s.CodigoServicoEscrit = se.CodigoServicoEscrit ",
    {"order by coalesce(sc.DiaVcto, 0), s.CodigoCliente, s.CodigoServicoescrit",
     "order by coalesce(sc.DiaVcto, 0), c.CodigoCliente, se.DescrServicoEscrit",
     "order by coalesce(sc.DiaVcto, 0), c.RazaoSocialCliente, s.CodigoServicoescrit",
     "order by coalesce(sc.DiaVcto, 0), c.RazaoSocialCliente, se.DescrServicoEscrit"},
    "order by coalesce(sc.DiaVcto, 0)",
    "DiaVcto",
    "Cliente",
    TnLayout::tDiaVencimento,
    TnLayout::tCliente,
    "Total Dia Vencimento: ",
    "Cliente",
    "Clientes"};

// The columns of a layout's row, looked up once per office.
struct TnColunas {
  // diaVcto stays -1 except in the due-day layout, and only tDiaVencimento reads it.
  int cliente, razaoSocial, servico, descricao, valor, moeda, inicio, fim, reajuste, quebra, diaVcto = -1;

  // Resolves every column by name once, so the loop reads fields by index.
  TnColunas(const TnClientDataSet &ds, const TnLayout &layout)
      : cliente(ds.FieldByName("CodigoCliente")->Index()), razaoSocial(ds.FieldByName("RazaoSocialCliente")->Index()),
        servico(ds.FieldByName("CodigoServicoEscrit")->Index()),
        descricao(ds.FieldByName("DescrServicoEscrit")->Index()), valor(ds.FieldByName("ValorServicoFixo")->Index()),
        moeda(ds.FieldByName("CodigoMoeda")->Index()), inicio(ds.FieldByName("CompetInicialValid")->Index()),
        fim(ds.FieldByName("CompetFinalValid")->Index()), reajuste(ds.FieldByName("TempoReajuste")->Index()),
        quebra(ds.FieldByName(layout.colunaQuebra)->Index()) {
    // In the due-day layout the break column is DiaVcto itself, so it shares the index.
    if (layout.cabecalho == TnLayout::tDiaVencimento)
      diaVcto = quebra;
  }

  // A code's text, two blanks and its name.
  std::string Texto(const TnClientDataSet &ds, TnLayout::TnTexto qual) const {
    // For example, client 12 named Alfa gives "12  Alfa", and day 5 gives "Dia Vencimento: 05".
    switch (qual) {
    case TnLayout::tCliente:
      return ds.Fields(cliente)->AsString() + "  " + ds.Fields(razaoSocial)->AsString();
    case TnLayout::tServico:
      return ds.Fields(servico)->AsString() + "  " + ds.Fields(descricao)->AsString();
    case TnLayout::tDiaVencimento:
      return "Dia Vencimento: " + FormatFloat("00", ds.Fields(diaVcto)->AsInteger());
    }
    // Reached only for a value outside the three enumerators.
    return "";
  }
};

} // namespace

// The three wrappers differ only in the layout table passed to ImprimirLayout.
void TnTesORServicoFixoRelacao::ImprimirPorCliente(int codigoEscrit, const std::string &selecao,
                                                   const std::string &vigencia, const std::string &baixados,
                                                   TDateTime dataFinal, TDateTime dataInicial) {
  ImprimirLayout(kPorCliente, codigoEscrit, selecao, vigencia, baixados, dataFinal, dataInicial);
}

void TnTesORServicoFixoRelacao::ImprimirPorServico(int codigoEscrit, const std::string &selecao,
                                                   const std::string &vigencia, const std::string &baixados,
                                                   TDateTime dataFinal, TDateTime dataInicial) {
  ImprimirLayout(kPorServico, codigoEscrit, selecao, vigencia, baixados, dataFinal, dataInicial);
}

void TnTesORServicoFixoRelacao::ImprimirPorDiaVencimento(int codigoEscrit, const std::string &selecao,
                                                         const std::string &vigencia, const std::string &baixados,
                                                         TDateTime dataFinal, TDateTime dataInicial) {
  ImprimirLayout(kPorDiaVencimento, codigoEscrit, selecao, vigencia, baixados, dataFinal, dataInicial);
}

void TnTesORServicoFixoRelacao::ImprimirLayout(const TnLayout &layout, int codigoEscrit, const std::string &selecao,
                                               const std::string &vigencia, const std::string &baixados,
                                               TDateTime dataFinal, TDateTime dataInicial) {
  std::string sql = std::string(layout.select) + selecao + vigencia + baixados + layout.juncoes;
  // A FOrdenacao outside 1 to 4, such as the default 1 from a blank parameter being absent, falls
  // back to semOrdem.
  sql += FOrdenacao >= 1 && FOrdenacao <= 4 ? layout.ordens[static_cast<size_t>(FOrdenacao - 1)] : layout.semOrdem;
  // The values are passed by position: the office, then the end date, then the start date,
  // matching the order in which :pCodigoEscrit, :pDataFinal and :pDataInicial appear in the
  // assembled text.
  std::unique_ptr<TnClientDataSet> ds =
      ExecutarSQL(sql, VarArrayOf({codigoEscrit, Variant::FromDate(dataFinal), Variant::FromDate(dataInicial)}));
  // An office without rows prints nothing, not even a header; the caller still ends its page.
  if (ds->IsEmpty())
    return;

  const TnColunas col(*ds, layout);
  double totalGrupo = 0, qtdGrupo = 0, totalGeral = 0, qtdGeral = 0;
  // Fills the footer texts. A count of 1 gives "Total Cliente: 1" with "Serviço"; a count of 3
  // gives "Serviços".
  auto totais = [&](const std::string &rotulo, double qtd, double total) {
    RepParam("pQtdTotal", rotulo + FloatToStr(qtd));
    RepParam("pDescrTotal", qtd > 1 ? layout.plural : layout.singular);
    RepParam("pValorTotal", FormatFloat(FMascara, total));
  };

  // The first group's header comes from the first row.
  RepParam("pTituloCodigoDetalhe", layout.tituloDetalhe);
  RepParam("pDescrCabecalho", col.Texto(*ds, layout.cabecalho));
  Report->RepPrintSection(9);
  while (!ds->Eof()) {
    const int codigoMoeda = ds->Fields(col.moeda)->AsInteger();
    const double valor = ds->Fields(col.valor)->AsFloat();
    RepParam(FVarDescrDetalhe, col.Texto(*ds, layout.detalhe));
    // Foreign-currency amounts keep six decimals.
    const std::string quantidade = FormatFloat(codigoMoeda == 0 ? "##,###,##0.00" : "##,###,##0.000000", valor);
    RepParam(FVarValorQuantidade, quantidade);
    RepParam(FVarDataIni, ds->Fields(col.inicio)->AsString());
    RepParam(FVarDataFim, ds->Fields(col.fim)->AsString());
    RepParam(FVarTempReaj, IntToStr(ds->Fields(col.reajuste)->AsInteger()));
    // Sets FCotacao: 1 for currency 0, and 0 when no quote is found, so such a row converts to 0
    // and adds nothing to the totals.
    AtualizarCotacao(codigoMoeda);
    // The totals add the converted value as it prints, to the cent: an
    // amount converted from another currency has more decimals than it shows.
    const double convertido = RoundValor(valor * FCotacao, 2);
    const std::string servico = FormatFloat(FMascara, convertido);
    RepParam(FVarValorServico, servico);
    // Any one column too wide moves the amounts to a second line. For example, 1234567.123456 in
    // six decimals is 16 characters, more than 14.
    const bool largos = Length(quantidade) > kLarguraValorMoeda || Length(FTextoCotacao) > kLarguraCotacao ||
                        Length(servico) > kLarguraValorServico;
    RepParam(FVarValoresLargos, largos ? "1" : "");
    Report->RepPrintSection(10);
    // Each sum is rounded again after every add, so the floating-point residue of many additions
    // never shows in the footer.
    totalGrupo = RoundValor(totalGrupo + convertido, 2);
    totalGeral = RoundValor(totalGeral + convertido, 2);
    qtdGrupo += 1;
    qtdGeral += 1;

    // The break value must be read before Next, because afterwards the fields show the following
    // row.
    const int quebra = ds->Fields(col.quebra)->AsInteger();
    ds->Next();
    // Eof is tested first, so past the last row no field is read for the comparison.
    if (ds->Eof() || ds->Fields(col.quebra)->AsInteger() != quebra) {
      totais(layout.rotuloTotal, qtdGrupo, totalGrupo);
      // The footer sections print in the order 13, 11, 12.
      Report->RepPrintSection(13);
      Report->RepPrintSection(11);
      Report->RepPrintSection(12);
      totalGrupo = 0;
      qtdGrupo = 0;
      // The next header is taken from the row that opened the new group, and only while rows
      // remain.
      if (!ds->Eof()) {
        RepParam("pDescrCabecalho", col.Texto(*ds, layout.cabecalho));
        Report->RepPrintSection(9);
      }
    }
  }
  // The office's grand total prints only section 11, without the 13 and 12 that surround a group
  // footer.
  totais("Total Geral: ", qtdGeral, totalGeral);
  Report->RepPrintSection(11);
}

} // namespace nrw
