/*
 * Lists the receipts of received receivables for one office through one owned SQL data set,
 * registered as the component nSQLReciboDuplicata. Executar checks the parameters first (the
 * report reference, the office code and the date bounds), so a bad value raises before the data
 * set is touched. It then extends the base query with one clause per given filter, binds only
 * those parameters and reopens the data set. Each receipt row comes joined with its receivable
 * and, when present, its client, ordered by client, document and sequence.
 */
#include "providers/TnTesDPGerarReciboDuplicata.h"

#include <memory>

#include "app/SQLDataSet.h"
#include "engine/Report.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {

const char *const kComponente = "nSQLReciboDuplicata";
const char *const kParametros[] = {"pNumeroDcto", "pDataInicial", "pDataFinal", "pReferReport", "pCodigoEscrit"};

// Only the office filter is fixed here. Executar appends the date and document clauses, so a blank
// bound leaves that side open. The left join keeps a receipt whose client row is missing, with a
// null name.
const char *const kSelect =
    "select rc.NUMERODCTOCR, rc.DATARCTOCR, rc.VALORRCTOCR, rc.MULTARCTOCR, rc.JURORCTOCR, "
    "rc.DESCONTORCTOCR, rc.VALORTARIFA, cr.VALORCR, rc.OBSERVRCTO, cr.CODIGOCLIENTE, c.RAZAOSOCIALCLIENTE "
    "from CONTARECEBIDA rc "
    "join CONTARECEBER cr on cr.CODIGOESCRIT = rc.CODIGOESCRIT and cr.NUMERODCTOCR = rc.NUMERODCTOCR "
    "left join CLIENTE c on c.CODIGOCLIENTE = cr.CODIGOCLIENTE "
    "where rc.CODIGOESCRIT = :pCodigoEscrit";

[[noreturn]] void Falha(const std::string &texto) { throw Exception("Recibo de duplicatas: " + texto); }

std::string Texto(const TnpqPowerParam &p, const char *nome) { return Trim(p.GetValues(nome)); }

// The report the receipts are for must be alive.
void ConferirRelatorio(const TnpqPowerParam &p) {
  const std::string ref = Texto(p, "pReferReport");
  int32_t numero = 0;
  // A value that does not convert counts as no report, and so does zero. Both '0' and 'abc' fail
  // here.
  if (ref.empty() || !TryStrToInt(ref, numero) || numero == 0)
    Falha("pReferReport '" + ref + "' não indica um relatório.");
  ReferencedObject<TnrwReport>("pReferReport", ref);
}

int32_t Escritorio(const TnpqPowerParam &p) {
  const std::string t = Texto(p, "pCodigoEscrit");
  int32_t v = 0;
  if (t.empty())
    Falha("informe pCodigoEscrit.");
  if (!TryStrToInt(t, v))
    Falha("pCodigoEscrit '" + t + "' não é um número inteiro.");
  return v;
}

// The date of a bound, or 0 for an open one.
TDateTime Data(const TnpqPowerParam &p, const char *nome) {
  const std::string t = Texto(p, nome);
  // A blank value gives 0, which also means "no bound". Executar skips the clause for it.
  TDateTime d = 0;
  if (!t.empty() && !TryStrToDate(t, d))
    Falha(std::string(nome) + " '" + t + "' não é uma data (dd/mm/aaaa).");
  return d;
}

} // namespace

TnTesDPGerarReciboDuplicata::TnTesDPGerarReciboDuplicata() {
  for (const char *nome : kParametros)
    Params()->Add(nome);
  recibos_ = Own(kComponente, std::make_unique<TnSQLDataSet>());
}

TnTesDPGerarReciboDuplicata::~TnTesDPGerarReciboDuplicata() = default;

void TnTesDPGerarReciboDuplicata::Executar() {
  const TnpqPowerParam &p = *Params();
  ConferirRelatorio(p);
  const int32_t escritorio = Escritorio(p);
  const TDateTime inicial = Data(p, "pDataInicial");
  const TDateTime final = Data(p, "pDataFinal");
  const std::string documento = Texto(p, "pNumeroDcto");

  std::string sql = kSelect;
  // Each clause is appended under the same test that later binds its parameter, so the query text
  // and the bound parameters stay matched.
  if (inicial != 0)
    sql += " and rc.DATARCTOCR >= :pDataInicial";
  if (final != 0)
    sql += " and rc.DATARCTOCR <= :pDataFinal";
  if (!documento.empty())
    sql += " and rc.NUMERODCTOCR = :pNumeroDcto";
  sql += " order by cr.CODIGOCLIENTE, rc.NUMERODCTOCR, rc.SEQCR";

  // The data set is closed before its text and parameters change. Open then refills it with this
  // run's rows only.
  recibos_->Close();
  recibos_->SetCommandText(sql);
  TParams &valores = recibos_->Params();
  valores.ParamByName("pCodigoEscrit").SetAsInteger(escritorio);
  if (inicial != 0)
    valores.ParamByName("pDataInicial").SetAsDate(inicial);
  if (final != 0)
    valores.ParamByName("pDataFinal").SetAsDate(final);
  if (!documento.empty())
    valores.ParamByName("pNumeroDcto").SetAsString(documento);
  recibos_->Open();
}

NRW_REGISTER_MODULE(TnTesDPGerarReciboDuplicata)

} // namespace nrw
