// The partners of the client companies, with their birthdays, for the
// anniversaries list. Worked out from the clients already written, without
// drawing from the random stream, so the rest of the demo stays as it is:
// one to three partners per company client (none for a person), names,
// registrations and birthdays spread by the client's code over every month.
#include "Generator.h"

#include "Support.h"
#include "TableWriter.h"
#include "Tables.h"

#include <soci/soci.h>

#include <string>
#include <utility>
#include <vector>

namespace nrw::demo {

namespace {

template <class Array> const char *Nth(const Array &a, long n) { return a[static_cast<size_t>(n) % a.size()]; }

} // namespace

void FillClientPartners(soci::session &session) {
  std::vector<std::pair<int, int>> companies; // client code, company code
  soci::rowset<soci::row> rows =
      (session.prepare << "select CODIGOCLIENTE, CODIGOEMPRESA from CLIENTE where TIPOINSCR = 2 order by 1");
  for (const soci::row &r : rows)
    companies.emplace_back(r.get<int>(0), r.get<int>(1));

  TableWriter socio(session, "SOCIO",
                    "CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, TIPOINSCR, INSCRFEDERAL, DATANASC, EMAIL");
  for (const auto &[client, company] : companies) {
    const int partners = 1 + client % 3;
    for (int p = 1; p <= partners; ++p) {
      const long k = client * 7L + p * 13L;
      const std::string name =
          std::string(Nth(kFirstNames, k)) + " " + Nth(kSurnames, client + p * 5L) + " " + Nth(kSurnames, k * 3);
      const int born =
          DayNumber(1950 + static_cast<int>(k % 45), 1 + (client + p * 5) % 12, 1 + static_cast<int>(k % 28));
      // Every other partner keeps an e-mail.
      const DbValue email =
          (client + p) % 2 == 0
              ? DbValue("socio" + std::to_string(p) + "." + std::to_string(client) + "@clientes.com.br")
              : DbValue();
      socio.insert({company, p, name, 1, Cpf(client * 1000L + p), Iso(born), email});
    }
  }
  session.commit();
}

} // namespace nrw::demo
