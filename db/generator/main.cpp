// nrw-demo-db --out FILE [--scale N] [--seed S]
// Writes the demo office into a new database file, and beside it the bank
// return file FILE.retorno.txt. The same arguments always give the same rows.
#include "Generator.h"

#include "app/DatabaseFile.h"

#include <soci/soci.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

int Usage(const char *message) {
  if (message)
    std::fprintf(stderr, "nrw-demo-db: %s\n", message);
  std::fprintf(stderr, "usage: nrw-demo-db --out FILE [--scale N] [--seed S] [--schema FILE]\n");
  return 2;
}

const char *const kHelp = "Writes the demo office into a new database file FILE, and beside it the bank return\n"
                          "file FILE.retorno.txt. The same arguments always give the same rows.\n"
                          "\n"
                          "  --out FILE      the database file to make (it must not exist)\n"
                          "  --scale N       the office's size, 1 to 1000 (1: the demo; 10, 100: larger offices)\n"
                          "  --seed S        another set of rows of the same size\n"
                          "  --schema FILE   the schema script (the source tree's db/schema.sql by default)\n";

bool ParseNumber(const char *text, unsigned long long max, unsigned long long &out) {
  char *end = nullptr;
  errno = 0;
  out = std::strtoull(text, &end, 10);
  return errno == 0 && end && *end == '\0' && *text != '-' && *text != '\0' && out <= max;
}

} // namespace

int main(int argc, char **argv) {
  std::string out, schema = nrw::DefaultSchemaFile();
  nrw::demo::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf("usage: nrw-demo-db --out FILE [--scale N] [--seed S] [--schema FILE]\n\n%s", kHelp);
      return 0;
    }
    if (i + 1 >= argc)
      return Usage(("missing value after " + arg).c_str());
    const char *value = argv[++i];
    unsigned long long n = 0;
    if (arg == "--out") {
      out = value;
    } else if (arg == "--schema") {
      schema = value;
    } else if (arg == "--scale") {
      if (!ParseNumber(value, 1000, n) || n < 1)
        return Usage("--scale takes a number from 1 to 1000");
      options.scale = static_cast<int>(n);
    } else if (arg == "--seed") {
      if (!ParseNumber(value, UINT64_MAX, n))
        return Usage("--seed takes a non-negative number");
      options.seed = n;
    } else {
      return Usage(("unknown option " + arg).c_str());
    }
  }
  if (out.empty())
    return Usage("--out is required");

  namespace fs = std::filesystem;
  const auto started = std::chrono::steady_clock::now();
  // Built aside and renamed at the end: a half-written file never takes the
  // name of a demo database.
  const std::string building = out + ".building";
  try {
    std::error_code ec;
    fs::remove(building, ec);
    nrw::CreateDatabaseFromSchema(building, schema);
    nrw::demo::RowCounts counts;
    std::string returnFile;
    {
      soci::session session("firebird", nrw::FirebirdConnectString(building));
      counts = nrw::demo::Generate(session, options);
      session.commit();
      nrw::demo::RefreshIndexStatistics(session);
      returnFile = nrw::demo::ReturnFileText(session, options);
    }
    // The bank return beside the database, replaced whole like it.
    const std::string returnPath = out + ".retorno.txt", returnBuilding = returnPath + ".building";
    {
      std::ofstream f(returnBuilding, std::ios::binary | std::ios::trunc);
      f << returnFile;
      if (!f.flush())
        throw std::runtime_error("cannot write " + returnBuilding);
    }
    fs::rename(building, out);
    fs::rename(returnBuilding, returnPath);

    long total = 0;
    for (const auto &[table, n] : counts)
      total += n;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    auto count = [&](const char *table) {
      auto it = counts.find(table);
      return it == counts.end() ? 0L : it->second;
    };
    std::printf("%s: scale %d, seed %llu: %ld offices, %ld clients, %ld invoices, %ld items, "
                "%ld receivables, %ld receipts, %ld settlements, %ld tax obligations, "
                "%ld rows in %zu tables, %.1f s\n",
                out.c_str(), options.scale, static_cast<unsigned long long>(options.seed), count("ESCRITORIO"),
                count("CLIENTE"), count("SERVICONOTA"), count("SERVICONOTAITEM"), count("CONTARECEBER"),
                count("CONTARECEBIDA"), count("ZOLACERTO"), count("IMPOSTOCONTROLE"), total, counts.size(), seconds);
    return 0;
  } catch (const std::exception &e) {
    std::error_code ec;
    fs::remove(building, ec);
    fs::remove(out + ".retorno.txt.building", ec);
    std::fprintf(stderr, "nrw-demo-db: %s\n", e.what());
    return 1;
  }
}
