// Variable services done in the month after the data and not invoiced yet
// (no series or number), for the invoice-generation check of that month:
// consulting hours, a reimbursement and a credit (a deduction) for some of
// the active contracts, each with its unit value and quantity. Worked out
// from the contracts already written, without drawing from the random
// stream, so the rest of the demo stays as it is.
#include "Generator.h"

#include <soci/soci.h>

#include <string>

namespace nrw::demo {

long FillPendingVariableServices(soci::session &session, const Options &options) {
  const std::string first = "date '" + std::to_string(options.lastYear + 1) + "-01-05'";
  const std::string sql =
      "insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, VALORTOTALSERVVAR, "
      "VALORUNITSERVVAR, QTDADESERVVAR) "
      "select CODIGOESCRIT, CODIGOCLIENTE, SERVICO, DATASERVVAR, UNITARIO * QUANTIDADE, UNITARIO, QUANTIDADE from ("
      "select SC.CODIGOESCRIT, SC.CODIGOCLIENTE, "
      "case mod(SC.CODIGOCLIENTE, 7) when 0 then 6 when 1 then 7 else 11 end SERVICO, "
      "dateadd(mod(SC.CODIGOCLIENTE, 20) day to " +
      first +
      ") DATASERVVAR, "
      "case mod(SC.CODIGOCLIENTE, 7) when 0 then 180 "
      "when 1 then 35.5 + 4.25 * mod(SC.CODIGOCLIENTE, 10) else 20 + 5 * mod(SC.CODIGOCLIENTE, 9) end UNITARIO, "
      "case mod(SC.CODIGOCLIENTE, 7) when 0 then 2 + mod(SC.CODIGOCLIENTE, 6) else 1 end QUANTIDADE "
      "from SERVICOCONTRATO SC where SC.DATABAIXACLIENTE is null and mod(SC.CODIGOCLIENTE, 7) < 3)";
  soci::statement insert = (session.prepare << sql);
  insert.execute(true);
  const long rows = static_cast<long>(insert.get_affected_rows());
  session.commit();
  return rows;
}

} // namespace nrw::demo
