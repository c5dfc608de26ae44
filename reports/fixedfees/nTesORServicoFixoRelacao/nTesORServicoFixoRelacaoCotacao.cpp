// The currency conversion of one row: the quote of the reference date (or of
// the first day of its month or year, as the currency is quoted), read once
// a run for each currency.
#include "nTesORServicoFixoRelacao.h"

#include "app/SQLDataSet.h"
#include "data/SqlLiterals.h"
#include "data/TextHelpers.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

constexpr int kCotacaoMensal = 2;
constexpr int kCotacaoAnual = 7;

// The day whose quote applies: the reference day itself for a daily quote.
TDateTime DataDaCotacao(TDateTime referencia, int tipoCotacao) {
  int ano, mes, dia;
  DecodeDate(referencia, ano, mes, dia);
  if (tipoCotacao == kCotacaoMensal)
    return EncodeDate(ano, mes, 1);
  if (tipoCotacao == kCotacaoAnual)
    return EncodeDate(ano, 1, 1);
  return referencia;
}

// A quote wider than its column gives up decimal zeros at its end until it
// fits: they say nothing (a quote is kept with six decimals, and prints 15
// significant digits at most), and the line keeps within its page.
std::string CotacaoNaColuna(std::string texto) {
  const size_t virgula = texto.find(',');
  if (virgula == std::string::npos)
    return texto;
  while (Length(texto) > TnTesORServicoFixoRelacao::kLarguraCotacao && texto.back() == '0')
    texto.pop_back();
  if (texto.back() == ',')
    texto.pop_back();
  return texto;
}

} // namespace

void TnTesORServicoFixoRelacao::AtualizarCotacao(int codigoMoeda) {
  if (codigoMoeda == 0) {
    FCotacao = 1;
    FTextoCotacao = "-";
    RepParam(FVarCotacao, FTextoCotacao);
    RepParam(FVarMoeda, "    -");
    return;
  }
  // Today only for a reference date that is blank or no date.
  TDateTime referencia = 0;
  if (!TryStrToDate(RepParam("pDataCotacao"), referencia))
    referencia = Date();
  if (const auto lida = FCotacoes.find(codigoMoeda); lida != FCotacoes.end() && lida->second.referencia == referencia) {
    FCotacao = lida->second.cotacao;
    FTextoCotacao = lida->second.texto;
    RepParam(FVarMoeda, lida->second.moeda);
    RepParam(FVarCotacao, FTextoCotacao);
    return;
  }
  const std::string condicao = " CODIGOMOEDA = " + IntToStr(codigoMoeda);
  TnDMSQLDataSet *sql = nDMSQLDataSet();
  const Variant decimais = sql->PegarValorCampo("MOEDA", "NUMERODECIMAL", condicao);
  // A null quote type is a daily quote and a null name an empty one; a
  // currency without a MOEDA row (the name lookup answers Null only then)
  // is listed as one without a quote.
  const Variant tipo = sql->PegarValorCampo("MOEDA", "TIPOCOTACAO", condicao);
  const Variant nome = sql->PegarValorCampo("MOEDA", "coalesce(NOMEMOEDA, '')", condicao);
  const std::string moeda = IntToStr(codigoMoeda) + " " + VarToStr(nome);
  RepParam(FVarMoeda, moeda);

  Variant valor = Variant::Null();
  if (!VarIsNull(nome)) {
    const TDateTime data = DataDaCotacao(referencia, VarIsNull(tipo) ? 0 : tipo.toInt());
    valor = sql->PegarValorCampo("COTACAO", "VALORCOTACAO",
                                 condicao + " and DATACOTACAO = " + ValorParaSQL(Variant::FromDate(data)));
  }
  std::string texto = "Sem cotação";
  FCotacao = 0;
  if (!VarIsNull(valor)) {
    const int casas = VarIsNull(decimais) ? 2 : decimais.toInt();
    FCotacao = valor.toDouble();
    texto = CotacaoNaColuna(FormatFloat("##,###,##0." + PreencherEsquerda("0", casas, "0"), FCotacao));
  }
  FTextoCotacao = texto;
  RepParam(FVarCotacao, FTextoCotacao);
  FCotacoes[codigoMoeda] = {referencia, FCotacao, moeda, std::move(texto)};
}

} // namespace nrw
