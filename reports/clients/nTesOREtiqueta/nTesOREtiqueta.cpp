// The run: the label kind, its query with the conditions of the dialog and
// its order, and the billing addresses fetched once for the client kinds.
#include "nTesOREtiqueta.h"

#include "app/Queries.h"
#include "data/Inclusion.h"
#include "data/SqlLiterals.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

// Every client with its address; the inner join with MUNICIPIO leaves out a client whose state and
// municipality pair has no match, and the trailing blank lets the inclusion condition and the
// order follow directly.
const char *const kSqlCliente =
    "select cl.CODIGOCLIENTE, cl.RAZAOSOCIALCLIENTE, cl.LOGRADCLIENTE, cl.ENDERECOCLIENTE, cl.NUMENDERCLIENTE, "
    "cl.COMPLENDERCLIENTE, cl.BAIRROENDERCLIENTE, cl.CEPENDERCLIENTE, cl.SIGLAESTADO, mu.NOMEMUNIC from CLIENTE "
    "cl, MUNICIPIO Mu Where cl.SIGLAESTADO = mu.SIGLAESTADO and cl.CODIGOMUNIC = mu.CODIGOMUNIC ";

// Joining invoices and contracts repeats a client once per matching pair, so distinct keeps one
// row per client; the aliases sn and sc are the ones the period, cash-account and office
// conditions in MontarSQL refer to.
const char *const kSqlFaturado =
    "select distinct cl.CODIGOCLIENTE, cl.RAZAOSOCIALCLIENTE, cl.LOGRADCLIENTE, cl.ENDERECOCLIENTE, "
    "cl.NUMENDERCLIENTE, cl.COMPLENDERCLIENTE, cl.BAIRROENDERCLIENTE, cl.CEPENDERCLIENTE, cl.SIGLAESTADO, "
    "mu.NOMEMUNIC from CLIENTE cl, MUNICIPIO Mu, SERVICONOTA sn, SERVICOCONTRATO sc where cl.SIGLAESTADO = "
    "mu.SIGLAESTADO and cl.CODIGOMUNIC = mu.CODIGOMUNIC and cl.CODIGOCLIENTE = SN.CODIGOCLIENTE and "
    "cl.CODIGOCLIENTE = sc.CODIGOCLIENTE and sn.CodigoEscrit = sc.CodigoEscrit and sn.CodigoCliente = "
    "sc.CodigoCliente ";

// Distinct keeps one row for a client with several fixed services; alias sf is the one the
// pServicoFixo condition uses.
const char *const kSqlServicoFixo =
    "select distinct cl.CODIGOCLIENTE, cl.RAZAOSOCIALCLIENTE, cl.LOGRADCLIENTE, cl.ENDERECOCLIENTE, "
    "cl.NUMENDERCLIENTE, cl.COMPLENDERCLIENTE, cl.BAIRROENDERCLIENTE, cl.CEPENDERCLIENTE, cl.SIGLAESTADO, "
    "Mu.NOMEMUNIC from CLIENTE cl, MUNICIPIO Mu, SERVICOFIXO sf where cl.SIGLAESTADO = mu.SIGLAESTADO and "
    "cl.CODIGOMUNIC = mu.CODIGOMUNIC and cl.CODIGOCLIENTE = Sf.CODIGOCLIENTE ";

// Has no where clause, so kind 5 adds its own; TIPOLOGRADOURO is an inner join, so an office whose
// establishment has no matching street type yields no row.
const char *const kSqlEscritorio =
    " select Esc.CODIGOESCRIT, Pf.NOME, Est.CODIGOEMPRESA, Est.CODIGOESTAB, TL.DESCRTIPOLOGRAD, Est.ENDERECOESTAB, "
    "Est.NUMENDERESTAB, Est.COMPLENDERESTAB, Est.BAIRROENDERESTAB, Est.CEPENDERESTAB, Est.SIGLAESTADO, "
    "Mu.NOMEMUNIC from ESCRITORIO Esc left join PESSOAFINANCEIRO Pf on Esc.CODIGOESCRIT = Pf.CODIGOPESSOAFIN "
    "left join ESTAB Est on Esc.CODIGOEMPRESA = Est.CODIGOEMPRESA and Esc.CODIGOESTAB = Est.CODIGOESTAB join "
    "TIPOLOGRADOURO  TL on TL.CODIGOTIPOLOGRAD = Est.CODIGOTIPOLOGRAD left join MUNICIPIO Mu on Est.SIGLAESTADO "
    "= Mu.SIGLAESTADO and Est.CODIGOMUNIC = Mu.CODIGOMUNIC ";

// The receivable's series, number and document are selected, so distinct keeps one row per
// receivable rather than per client, and the third sort order can use them.
const char *const kSqlContaReceber =
    "select distinct cl.CODIGOCLIENTE, cl.RAZAOSOCIALCLIENTE, cl.LOGRADCLIENTE, cl.ENDERECOCLIENTE, "
    "cl.NUMENDERCLIENTE, cl.COMPLENDERCLIENTE, cl.BAIRROENDERCLIENTE, cl.CEPENDERCLIENTE, cl.SIGLAESTADO, "
    "mu.NOMEMUNIC, cr.SERIENS, cr.NUMERONS, cr.NUMERODCTOCR from CLIENTE cl, MUNICIPIO Mu, CONTARECEBER cr "
    "where cl.SIGLAESTADO = mu.SIGLAESTADO and cl.CODIGOMUNIC = mu.CODIGOMUNIC and cl.CODIGOCLIENTE = "
    "cr.CODIGOCLIENTE ";

// Only contract rows without DATABAIXACLIENTE count; the closing 0 = 0 lets every appended
// condition begin the same way.
const char *const kSqlContrato =
    "select distinct cl.CODIGOCLIENTE, cl.RAZAOSOCIALCLIENTE, cl.LOGRADCLIENTE, cl.ENDERECOCLIENTE, "
    "cl.NUMENDERCLIENTE, cl.COMPLENDERCLIENTE, cl.BAIRROENDERCLIENTE, cl.CEPENDERCLIENTE, cl.SIGLAESTADO, "
    "mu.NOMEMUNIC from CLIENTE cl join SERVICOCONTRATO sc on sc.CodigoCliente = cl.CodigoCliente and "
    "sc.DATABAIXACLIENTE is null join MUNICIPIO Mu on cl.SIGLAESTADO = mu.SIGLAESTADO and cl.CODIGOMUNIC = "
    "mu.CODIGOMUNIC where 0 = 0 ";

// The municipality is joined on the suite's own code, as in every other query
// here: the national code would lose the address or name another town.
const char *const kSqlCobranca =
    "select cl.CODIGOCLIENTE, cl.LOGRADCOBRANCA, cl.ENDERECOCOBRANCA, cl.NUMENDERCOBRANCA, cl.COMPLENDERCOBRANCA, "
    "cl.BAIRROENDERCOBRANCA, cl.CEPENDERCOBRANCA, cl.SIGLAESTADO, mu.NOMEMUNIC from CLIENTECOBRANCA cl, "
    "MUNICIPIO Mu Where cl.SIGLAESTADO = mu.SIGLAESTADO and cl.CODIGOMUNIC = mu.CODIGOMUNIC order by 1 ";

// The condition of an inclusion list and one blank, or nothing for a blank list.
std::string Inclusao(const char *coluna, const std::string &lista) {
  // Trimmed here, so a list of blanks adds no condition at all.
  const std::string texto = Trim(lista);
  if (texto.empty())
    return "";
  return FilterInterval(coluna, texto, tiCodigo, 0, true, 3) + " ";
}

// Every value is already a literal in the text, so no parameters are passed.
std::unique_ptr<TnClientDataSet> Consultar(const std::string &sql) { return ExecutarSQL(sql, Variant()); }

} // namespace

TnTesOREtiqueta::TnTesOREtiqueta(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesOREtiqueta::~TnTesOREtiqueta() = default;

void TnTesOREtiqueta::ImprimirInterno() {
  // Liberar runs whether Imprimir returns normally or throws, so both datasets go in either case.
  const TnLiberarAoSair liberar([this] { Liberar(); });
  Imprimir();
}

void TnTesOREtiqueta::Liberar() {
  DestruirSQL(FDados);
  DestruirSQL(FCobranca);
}

// Kind 4 and any number outside this list print nothing; MontarSQL has a case for each accepted
// kind.
bool TnTesOREtiqueta::OpcaoValida(int32_t opcao) {
  switch (opcao) {
  case 1:
  case 2:
  case 3:
  case 5:
  case 6:
  case 7:
    return true;
  default:
    return false;
  }
}

void TnTesOREtiqueta::Imprimir() {
  // A blank or non-numeric pOpcao means kind 1, all clients.
  FOpcao = StrToIntDef(Trim(RepParam("pOpcao")), 1);
  if (!OpcaoValida(FOpcao))
    return;
  // Only these kinds read pCodigoEscrit, so a non-integer office raises EnParam for them alone.
  const bool usaEscritorio = FOpcao == 2 || FOpcao == 5 || FOpcao == 7;
  FDados = Consultar(MontarSQL(usaEscritorio ? CodigoEscritorio() : std::nullopt));
  // An empty result prints nothing and leaves the label parameters untouched.
  if (FDados->IsEmpty())
    return;
  LocalizarParametros();
  // Offices have no billing address, so the billing query is never run for them.
  if (FOpcao == 5) {
    ImprimirEscritorios();
    return;
  }
  // One query for all billing addresses, looked up per client afterwards instead of a query per
  // label.
  AbrirCobranca();
  ImprimirClientes();
}

// The office reaches the SQL only as an integer literal.
std::optional<int32_t> TnTesOREtiqueta::CodigoEscritorio() const {
  const std::string texto = Trim(RepParam("pCodigoEscrit"));
  if (texto.empty())
    return std::nullopt;
  int32_t codigo = 0;
  // For example "12" gives 12, while "12a" or "1,5" fail TryStrToInt and raise EnParam.
  if (!TryStrToInt(texto, codigo))
    throw EnParam(Report->GetParams()->Param("pCodigoEscrit"),
                  "O escritório deve ser informado pelo seu código, um número inteiro.");
  return codigo;
}

std::string TnTesOREtiqueta::MontarSQL(std::optional<int32_t> escritorio) const {
  const std::string dataInicial = Trim(RepParam("pDataInicial"));
  const std::string dataFinal = Trim(RepParam("pDataFinal"));
  // The period applies only when both dates are filled; one blank date drops the date condition
  // entirely.
  const bool periodo = !dataInicial.empty() && !dataFinal.empty();
  auto entreDatas = [&](const char *fragmento) {
    // Gives the fragment, the start date literal, " and ", then the end date literal, both through
    // ValorParaSQL as dates.
    return fragmento + ValorParaSQL(Variant(dataInicial), ftDate) + " and " + ValorParaSQL(Variant(dataFinal), ftDate);
  };
  const std::string doEscritorio =
      escritorio ? " and sc.CODIGOESCRIT = " + ValorParaSQL(Variant(*escritorio)) + " " : std::string();
  // Exactly "2" sorts by name; anything else, blank included, sorts by code; kind 6 reads pOrdenar
  // itself.
  const bool porNome = RepParam("pOrdenar") == "2";
  const std::string ordem = porNome ? " order by cl.RAZAOSOCIALCLIENTE" : " order by cl.CODIGOCLIENTE";
  const std::string caixa = RepParam("pCodigoCaixaConta");

  std::string sql;
  switch (FOpcao) {
  case 1:
    sql = kSqlCliente + Inclusao("cl.CODIGOCLIENTE", RepParam("pCodigoCliente")) + ordem;
    break;
  case 2:
    sql = kSqlFaturado;
    if (periodo)
      sql += entreDatas(" and sn.DATAEMISSAONS between ");
    sql += Inclusao("sc.CODIGOCAIXACONTA", caixa) + doEscritorio + ordem;
    break;
  case 3:
    sql = kSqlServicoFixo + Inclusao("sf.CODIGOSERVICOESCRIT", RepParam("pServicoFixo")) +
          (porNome ? " order by cl.RAZAOSOCIALCLIENTE " : " order by cl.CODIGOCLIENTE");
    break;
  case 5:
    sql = kSqlEscritorio;
    // Only with an office typed; otherwise every office is listed.
    if (escritorio)
      sql += " where Esc.CODIGOESCRIT = " + ValorParaSQL(Variant(*escritorio)) + " ";
    sql += " order by Esc.CODIGOESCRIT";
    break;
  case 6: {
    sql = kSqlContaReceber;
    if (periodo)
      sql += entreDatas(" and cr.DATAEMISSAOCR between ") + " ";
    sql += Inclusao("cr.CodigoCaixaConta", caixa);
    const std::string ordenar = Trim(RepParam("pOrdenar"));
    // Blank or non-numeric gives 1; 3 sorts by the receivable's document.
    switch (ordenar.empty() ? 1 : StrToIntDef(ordenar, 1)) {
    case 1:
      sql += " order by cl.CODIGOCLIENTE";
      break;
    case 2:
      sql += " order by cl.RAZAOSOCIALCLIENTE ";
      break;
    case 3:
      sql += " order by cr.SERIENS, cr.NUMERONS, cr.NUMERODCTOCR";
      break;
    default:
      break; // the rows come as the database gives them
    }
    break;
  }
  case 7:
    sql = kSqlContrato + Inclusao("sc.CODIGOCAIXACONTA", caixa) + doEscritorio + ordem;
    break;
  default:
    // Imprimir checks OpcaoValida first, so this branch is not reached from there; it returns an
    // empty text.
    break;
  }
  return sql;
}

void TnTesOREtiqueta::AbrirCobranca() {
  FCobranca = Consultar(kSqlCobranca);
  // FindKey in ImprimirClientes searches this index, so the client code must be the indexed field.
  FCobranca->SetIndexFieldNames("CODIGOCLIENTE");
}

} // namespace nrw

using nrw::TnTesOREtiqueta;
NRW_REGISTER_REPORT(TnTesOREtiqueta)
