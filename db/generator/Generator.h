#pragma once
// Writes the demo office into an open database with the schema applied.
#include <cstdint>
#include <map>
#include <string>

namespace soci {
class session;
}

namespace nrw::demo {

struct Options {
  int scale = 1; // multiplies clients and with them every movement
  std::uint64_t seed = 20240101;
  int firstYear = 2024; // two years of movements
  int lastYear = 2025;
};

// Rows written per table.
using RowCounts = std::map<std::string, long>;

RowCounts Generate(soci::session &session, const Options &options);

// The invoice printer's extra fields, worked out from the rows written
// (InvoicePrintData.cpp); Generate calls it last.
void FillInvoicePrintData(soci::session &session);

// The demo bank return file's text (ReturnFile.cpp), from the rows written.
std::string ReturnFileText(soci::session &session, const Options &options);

// The client companies' partners and their birthdays (ClientPartners.cpp);
// Generate calls it once the clients are written.
void FillClientPartners(soci::session &session);
// Variable services of the month after the data, not invoiced yet
// (PendingVariableServices.cpp); Generate calls it last. Answers the rows added.
long FillPendingVariableServices(soci::session &session, const Options &options);

// Recomputes the selectivity of every index of the schema. The engine computes
// it when an index is built, and the schema's indexes were built on empty
// tables: without this the optimizer plans every join as if they were.
void RefreshIndexStatistics(soci::session &session);

} // namespace nrw::demo
