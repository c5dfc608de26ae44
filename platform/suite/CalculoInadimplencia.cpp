#include "suite/CalculoInadimplencia.h"

#include <cmath>

#include "app/Queries.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {
constexpr double kDiasDoMes = 30.0;

double DiaDe(TDateTime d) { return std::floor(d); }
} // namespace

TnCalculoInadimplencia::TnCalculoInadimplencia(bool calcular, TDateTime dataBase, int codigoMoeda,
                                               TnTipoCalculoInadimplencia tipo)
    : calcular_(calcular), dataBase_(dataBase), codigoMoeda_(codigoMoeda), tipo_(tipo) {}

TnCalculoInadimplencia::~TnCalculoInadimplencia() = default;

bool TnCalculoInadimplencia::emAtraso(TDateTime dataVcto) const {
  return DiaDe(dataVcto) > 0 && DiaDe(dataBase_) > DiaDe(dataVcto);
}

bool TnCalculoInadimplencia::porCotacao() const { return tipo_ == tciCotacao && codigoMoeda_ != 0; }

const TnCalculoInadimplencia::Taxas &TnCalculoInadimplencia::taxas(int codigoCaixaConta) {
  auto it = taxas_.find(codigoCaixaConta);
  if (it != taxas_.end())
    return it->second;
  Taxas t;
  if (codigoCaixaConta != 0) {
    auto ds = ExecutarSQL("select PERCJUROMESCAIXACONTA, PERCMULTACAIXACONTA from CAIXACONTA "
                          "where CODIGOCAIXACONTA = :pCodigoCaixaConta",
                          VarArrayOf({codigoCaixaConta}));
    if (!ds->IsEmpty()) {
      t.juroMes = ds->Fields(0)->AsFloat(); // null reads 0
      t.multa = ds->Fields(1)->AsFloat();
    }
  }
  return taxas_.emplace(codigoCaixaConta, t).first->second;
}

const TnCalculoInadimplencia::Moeda &TnCalculoInadimplencia::moeda() {
  if (moeda_)
    return *moeda_;
  auto ds = ExecutarSQL("select NOMEMOEDA, TIPOCOTACAO from MOEDA where CODIGOMOEDA = :pCodigoMoeda",
                        VarArrayOf({codigoMoeda_}));
  if (ds->IsEmpty())
    throw Exception("Moeda " + IntToStr(codigoMoeda_) + " não cadastrada.");
  moeda_ = Moeda{ds->Fields(0)->AsString(), ds->Fields(1)->AsInteger()};
  return *moeda_;
}

// No quote in force on `dia`, or one of 0 or below: says which.
std::string TnCalculoInadimplencia::SemCotacao(TDateTime dia) {
  const std::string moedaTexto = "Cotação da moeda " + IntToStr(codigoMoeda_) + " (" + moeda().nome + ")";
  auto ds =
      ExecutarSQL("select first 1 VALORCOTACAO, DATACOTACAO from COTACAO "
                  "where CODIGOMOEDA = :pCodigoMoeda and DATACOTACAO <= :pDataCotacao and VALORCOTACAO is not null "
                  "order by DATACOTACAO desc",
                  VarArrayOf({codigoMoeda_, Variant::FromDate(dia)}));
  if (ds->IsEmpty())
    return moedaTexto + " não encontrada para " + DateToStr(dia) + ".";
  const TDateTime data = ds->Fields(1)->AsDateTime();
  const std::string quando = data == dia ? DateToStr(dia) : DateToStr(data) + ", a última até " + DateToStr(dia);
  return moedaTexto + (ds->Fields(0)->AsFloat() == 0 ? " é zero em " : " é negativa em ") + quando + ".";
}

double TnCalculoInadimplencia::cotacao(TDateTime data) {
  TDateTime dia = DiaDe(data);
  switch (moeda().tipoCotacao) {
  case 2:
    dia = StartOfTheMonth(dia);
    break;
  case 7:
    dia = StartOfTheYear(dia);
    break;
  default:
    break;
  }
  auto it = cotacoes_.find(dia);
  if (it != cotacoes_.end())
    return it->second;
  // The quote in force is the latest one; one of 0 (or below) would divide
  // by zero or wipe the amount, and an older one is not the date's.
  auto ds = ExecutarSQL("select first 1 VALORCOTACAO from COTACAO "
                        "where CODIGOMOEDA = :pCodigoMoeda and DATACOTACAO <= :pDataCotacao "
                        "and VALORCOTACAO is not null order by DATACOTACAO desc",
                        VarArrayOf({codigoMoeda_, Variant::FromDate(dia)}));
  if (ds->IsEmpty() || ds->Fields(0)->AsFloat() <= 0)
    throw Exception(SemCotacao(dia));
  return cotacoes_.emplace(dia, ds->Fields(0)->AsFloat()).first->second;
}

double TnCalculoInadimplencia::corrigido(double valor, TDateTime dataVcto) {
  if (!porCotacao())
    return valor;
  const double naData = cotacao(dataVcto), naBase = cotacao(dataBase_);
  // Dividing and multiplying back by the same quote may not give the value
  // to the last bit, and a half cent of interest would round the other way.
  if (naData == naBase)
    return valor;
  return valor / naData * naBase;
}

double TnCalculoInadimplencia::CalcularJuro(TDateTime dataVcto, double valor, int codigoCaixaConta) {
  ultimoVcto_ = dataVcto;
  if (!calcular_ || valor <= 0 || !emAtraso(dataVcto))
    return 0;
  const double taxaMes = taxas(codigoCaixaConta).juroMes;
  const double atual = corrigido(valor, dataVcto);
  const double dias = DiaDe(dataBase_) - DiaDe(dataVcto);
  return (atual - valor) + atual * taxaMes / 100.0 * dias / kDiasDoMes;
}

double TnCalculoInadimplencia::CalcularMulta(double valor, int codigoCaixaConta, TDateTime dataVcto) {
  if (!calcular_ || valor <= 0 || !emAtraso(dataVcto))
    return 0;
  return corrigido(valor, dataVcto) * taxas(codigoCaixaConta).multa / 100.0;
}

double TnCalculoInadimplencia::CalcularMulta(double valor, int codigoCaixaConta) {
  if (ultimoVcto_)
    return CalcularMulta(valor, codigoCaixaConta, *ultimoVcto_);
  if (!calcular_ || valor <= 0)
    return 0;
  return valor * taxas(codigoCaixaConta).multa / 100.0;
}

std::string TnCalculoInadimplencia::getDescricaoTipoCotacao() {
  if (tipo_ != tciCotacao)
    return "";
  if (codigoMoeda_ == 0)
    return "Moeda corrente";
  const Moeda &m = moeda();
  const char *periodo = m.tipoCotacao == 2 ? "mensal" : m.tipoCotacao == 7 ? "anual" : "diária";
  return Trim(m.nome) + " (" + periodo + ")";
}

} // namespace nrw
