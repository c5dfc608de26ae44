// The build's layer check: an include against the order fails it with the
// file and the header named; the platform as it is passes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunCommand.h"

namespace fs = std::filesystem;

namespace {

// One run of the layer check: its exit status and the error output where any fault it found is
// named.
struct Check {
  int status;
  std::string err;
};

// Runs CMake in script mode on CheckLayers.cmake, with PLATFORM set to the folder to check.
Check CheckLayers(const std::string &platform) {
  auto run = nrw::test::RunCommand("'" NRW_CMAKE "' -DPLATFORM='" + platform +
                                   "' -P '" NRW_SOURCE_DIR "/cmake/CheckLayers.cmake'");
  return {run.status, run.err};
}

TEST(Layers, ThePlatformHolds) {
  const Check c = CheckLayers(NRW_SOURCE_DIR "/platform");
  EXPECT_EQ(c.status, 0) << c.err;
}

TEST(Layers, AnIncludeAgainstTheOrderFails) {
  // An empty `fault` makes `*c.fault` zero, so the case expects the check to pass.
  struct Case {
    const char *file, *include, *fault; // "" when the include is allowed
  } cases[] = {
      {"engine/BaseDll.cpp", "app/Conexao.h", "engine/BaseDll.cpp includes app/Conexao.h"},
      {"rtl/Object.h", "data/Field.h", "rtl/Object.h includes data/Field.h"},
      {"calc/Meses.cpp", "chart/Chart.h", "calc/Meses.cpp includes chart/Chart.h"},
      {"suite/Origem.cpp", "providers/Guia.h", "suite/Origem.cpp includes providers/Guia.h"},
      {"misc/Util.h", "rtl/Object.h", "misc/ is not in the layer order"},
      {"providers/Guia.cpp", "suite/Origem.h", ""},
      {"chart/Chart.cpp", "data/TextHelpers.h", ""},
      {"app/Conexao.cpp", "engine/BaseDll.h", ""},
      {"engine/Report.cpp", "soci/soci.h", ""},
  };
  // The process id in the folder's name keeps test processes running at once apart.
  const fs::path root = fs::temp_directory_path() / ("nrw-layers-" + std::to_string(::getpid()));
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.file) + " -> " + c.include);
    // Cleared before each case so that the tree holds only this case's file and an earlier case's
    // file cannot decide the result.
    fs::remove_all(root);
    fs::create_directories((root / c.file).parent_path());
    // Blanks before and after '#' make the check find an include that is not written at the start
    // of its line.
    std::ofstream(root / c.file) << "#pragma once\n#include <string>\n  #  include \"" << c.include << "\"\n";
    const Check r = CheckLayers(root.string());
    // A fault expects the check to fail and name it, as in "misc/ is not in the layer order".
    if (*c.fault) {
      EXPECT_NE(r.status, 0);
      EXPECT_NE(r.err.find(c.fault), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
    }
  }
  fs::remove_all(root);
}

} // namespace
