// The embedded engine's own root: Classic mode and the sort memory a large
// office's reports need, in a folder named after those settings.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/DatabaseFile.h"

using namespace nrw;

TEST(EngineRoot, ClassicModeWithTheSortMemoryOfALargeOffice) {
  const std::string root = SharedEngineRoot();
  if (InstalledEngineRoot().empty())
    GTEST_SKIP() << "no installed engine";
  ASSERT_FALSE(root.empty());
  // Settings of their own: another build's root is never taken or replaced.
  EXPECT_EQ(root.rfind("/tmp/nrw-firebird-", 0), 0u) << root;
  EXPECT_NE(root.find('-', std::string("/tmp/nrw-firebird-").size()), std::string::npos) << root;
  std::ifstream conf(root + "/firebird.conf");
  std::stringstream text;
  text << conf.rdbuf();
  const std::string t = text.str();
  for (const char *line : {"\nServerMode = Classic\n", "\nDefaultDbCachePages = 2048\n", "\nTempCacheLimit = 1G\n"})
    EXPECT_NE(t.find(line), std::string::npos) << line;
  EXPECT_EQ(SharedEngineRoot(), root) << "made once";
}
