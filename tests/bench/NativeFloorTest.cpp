// nrw-bench on a small office: beside the report and its SQL, the same
// statements through Firebird's own client API, fetching the same rows,
// and what a run wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "RunCommand.h"

namespace fs = std::filesystem;

namespace {

// "name=value" fields of one tab-separated line.
std::map<std::string, std::string> Fields(const std::string &line) {
  std::map<std::string, std::string> f;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');)
    if (const size_t eq = field.find('='); eq != std::string::npos)
      f[field.substr(0, eq)] = field.substr(eq + 1);
  return f;
}

} // namespace

TEST(NativeFloor, EachCaseIsReplayedThroughTheClientApiToo) {
  char pattern[] = "/tmp/nrw-bench-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  const std::string db = (folder / "office.fdb").string();
  const auto made = nrw::test::RunCommand("'" NRW_BINARY_DIR "/db/nrw-demo-db' --out '" + db + "' --scale 1");
  ASSERT_EQ(made.status, 0) << made.err;
  // A case of many remembered lookups, one that writes as it prints, and one
  // that runs no statement at all.
  const auto bench = nrw::test::RunCommand("'" NRW_BINARY_DIR "/bench/nrw-bench' --db '" + db +
                                           "' --runs 1 --case statement-1 --case invoices-print --case back-side");
  std::error_code ec;
  fs::remove_all(folder, ec);
  ASSERT_EQ(bench.status, 0) << bench.err;
  EXPECT_EQ(bench.err, "") << "the native replay fetches what the data layer fetched";
  std::istringstream lines(bench.out);
  int cases = 0;
  for (std::string line; std::getline(lines, line); ++cases) {
    SCOPED_TRACE(line);
    auto f = Fields(line);
    for (const char *name : {"native_ms", "ratio_native", "written_kb", "remembered"})
      EXPECT_TRUE(f.count(name)) << name;
    if (f["case"] == "back-side") {
      // Nothing to compare with: no replay, no ratio.
      EXPECT_EQ(f["statements"], "0");
      EXPECT_GT(std::stoll(f["sections"]), 0);
      for (const char *name : {"sql_ms", "native_ms"})
        EXPECT_EQ(std::stod(f[name]), 0) << name;
      for (const char *name : {"ratio", "ratio_native"})
        EXPECT_EQ(std::stod(f[name]), 0) << name;
      continue;
    }
    EXPECT_GT(std::stod(f["native_ms"]), 0);
    EXPECT_GT(std::stod(f["ratio_native"]), 0);
    EXPECT_GE(std::stoll(f["written_kb"]), 0);
    EXPECT_GT(std::stoll(f["rows"]), 0);
    if (f["case"] == "statement-1") {
      EXPECT_GT(std::stoll(f["remembered"]), 0) << "the services' names are looked up once";
    }
  }
  EXPECT_EQ(cases, 3);
}
