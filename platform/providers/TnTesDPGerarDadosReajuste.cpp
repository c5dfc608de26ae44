#include "providers/TnTesDPGerarDadosReajuste.h"

#include <vector>

#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "data/Inclusion.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

namespace nrw {

namespace {

const char *const kParametros[] = {
    "CodigoEscrit",    "CodigoCliente",     "CodigoServicoEscrit",     "DataIniReajuste",
    "DataFimReajuste", "ConsiderCliebaixa", "ConsiderarTempoReajuste", "ReajustarServicosIndexadosMoeda"};

// The start the interval counts from, and the date it reaches.
#define NRW_ULTIMO "coalesce(sf.COMPETULTIMOREAJUSTE, sf.COMPETINICIALVALID)"

class Consulta {
public:
  explicit Consulta(const TnpqPowerParam &params) : params_(params) {}

  std::string Texto(const char *nome) const { return Trim(params_.GetValues(nome)); }
  bool Ligado(const char *nome) const { return Texto(nome) == "1"; }

  // " and (<coluna> in the list)" when the list is given.
  void Lista(const char *nome, const char *coluna) {
    try {
      where += FilterInterval(coluna, Texto(nome), tiCodigo, 0, true, 3);
    } catch (const EConvertError &e) {
      throw EConvertError(std::string("Reajuste: ") + nome + ": " + e.Message());
    }
  }

  void Data(const char *nome, const std::string &condicao) {
    const std::string t = Texto(nome);
    if (t.empty())
      return;
    TDateTime d = 0;
    if (!TryStrToDate(t, d))
      throw EConvertError(std::string("Reajuste: ") + nome + " '" + t + "' não é uma data (dd/mm/aaaa).");
    where += " and " + condicao;
    valores.push_back(Variant::FromDate(d));
  }

  std::string where;
  std::vector<Variant> valores;

private:
  const TnpqPowerParam &params_;
};

} // namespace

TnTesDPGerarDadosReajuste::TnTesDPGerarDadosReajuste() {
  for (const char *nome : kParametros)
    Params()->Add(nome);
}

TnTesDPGerarDadosReajuste::~TnTesDPGerarDadosReajuste() = default;

void TnTesDPGerarDadosReajuste::Executar() {
  Consulta c(*Params());
  const std::string intervalo =
      c.Ligado("ConsiderarTempoReajuste") ? "(case when sf.TEMPOREAJUSTE > 0 then sf.TEMPOREAJUSTE else 12 end)" : "12";
  const std::string data = "dateadd(month, " + intervalo + ", " NRW_ULTIMO ")";
  c.Lista("CodigoEscrit", "sf.CODIGOESCRIT");
  c.Lista("CodigoCliente", "sf.CODIGOCLIENTE");
  c.Lista("CodigoServicoEscrit", "sf.CODIGOSERVICOESCRIT");
  c.Data("DataIniReajuste", data + " >= :pDataIni");
  c.Data("DataFimReajuste", data + " <= :pDataFim");
  if (!c.Ligado("ConsiderCliebaixa"))
    c.where += " and c.DATABAIXACLIENTE is null";
  if (!c.Ligado("ReajustarServicosIndexadosMoeda"))
    c.where += " and coalesce(sf.CODIGOMOEDA, 0) = 0";

  const std::string sql =
      "select sf.CODIGOESCRIT CodigoEscrit, sf.CODIGOCLIENTE CodigoCliente, "
      "sf.CODIGOSERVICOESCRIT CodigoServicoEscrit, sf.VALORSERVICOFIXO ValorServicoFixo, " +
      data +
      " DataReajuste, se.DESCRSERVICOESCRIT DescrServicoEscrit, c.RAZAOSOCIALCLIENTE RazaoSocialCliente, " NRW_ULTIMO
      " CompetUltimoReajuste, " +
      intervalo +
      " TempoReajuste from SERVICOFIXO sf left join CLIENTE c on c.CODIGOCLIENTE = sf.CODIGOCLIENTE "
      "left join SERVICOESCRIT se on se.CODIGOSERVICOESCRIT = sf.CODIGOSERVICOESCRIT "
      "where (sf.COMPETFINALVALID is null or sf.COMPETFINALVALID >= " +
      data + ")" + c.where +
      " order by sf.CODIGOESCRIT, c.RAZAOSOCIALCLIENTE, sf.CODIGOCLIENTE, sf.CODIGOSERVICOESCRIT, "
      "sf.COMPETINICIALVALID";

  auto dados = ExecutarSQL(sql, c.valores.empty() ? Variant() : Variant::Array(c.valores));
  delete dados_; // leaves its owner as it goes
  dados_ = nullptr;
  dados_ = Own("cdsDados", std::move(dados));
}

#undef NRW_ULTIMO

NRW_REGISTER_MODULE(TnTesDPGerarDadosReajuste)

} // namespace nrw
