// The plug-in frame seen from the host: the two exports of a built library.
#include <dlfcn.h>

#include <cstdio>
#include <gtest/gtest.h>

#include "PluginLibrary.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"

using namespace nrw;
using nrw::host::PluginLibrary;

namespace {

// Both libraries are built for the tests. kNoClass exports the entry points but has no class to
// make instances of.
const std::string kTestReport = std::string(NRW_TEST_PLUGIN_DIR) + "/nrwTestReport.so";
const std::string kNoClass = std::string(NRW_TEST_PLUGIN_DIR) + "/nrwTestNoClass.so";

// Returns the text of the Exception that Imprimir throws, or "(no exception)", so cases compare
// messages directly.
std::string messageOf(const PluginLibrary &lib, int32_t ref) {
  try {
    lib.Imprimir(ref);
  } catch (const Exception &e) {
    return e.what();
  }
  return "(no exception)";
}

// Gives a live object whose reference is valid but belongs to no report.
class NotAReport : public TObject {};

// Eight uppercase hex digits of the value read as unsigned, e.g. -1 gives FFFFFFFF, matching how
// the refusal prints a reference.
std::string IntToHexFor(int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", static_cast<uint32_t>(v));
  return buf;
}

} // namespace

TEST(Frame, ClassDllAnswersVersionAndMakesInstances) {
  PluginLibrary lib(kTestReport);
  ASSERT_NE(lib.ClassDll(), nullptr);
  EXPECT_EQ(lib.ClassDll()->Versao(), "[versao: 9.8.7.6]");
  EXPECT_EQ(lib.ClassDll()->ClassName(), "TnrwTestReport");

  TnrwReport report;
  auto instance = lib.ClassDll()->Create(&report);
  // The test report sets pVivos to 1 while an instance lives and to 0 once it is destroyed, which
  // lets these tests see instance lifetimes.
  EXPECT_EQ(report.GetParams()->GetValues("pVivos"), "1");
  instance->ImprimirInterno();
  instance->ImprimirInterno(); // the host may run one instance twice
  EXPECT_EQ(report.GetParams()->GetValues("pCampoAntes"), "usado");
  instance.reset();
  EXPECT_EQ(report.GetParams()->GetValues("pVivos"), "0");
}

// pCampoAntes empty before each run shows that no state carries over from the previous run.
TEST(Frame, ImprimirRunsOnAFreshInstanceEachTime) {
  PluginLibrary lib(kTestReport);
  TnrwReport report;
  int32_t ref = Handles::refOf(&report);
  for (int run = 0; run < 2; ++run) {
    lib.Imprimir(ref);
    EXPECT_EQ(report.GetParams()->GetValues("pResultado"), "ok");
    EXPECT_EQ(report.GetParams()->GetValues("pCampoAntes"), "") << "run " << run;
    EXPECT_EQ(report.GetParams()->GetValues("pVivos"), "0");
  }
}

// The report's exception reaches the caller with its class and text unchanged, and pVivos shows
// the instance was still destroyed.
TEST(Frame, InstanceIsFreedWhenTheRunRaises) {
  PluginLibrary lib(kTestReport);
  TnrwReport report;
  report.GetParams()->SetValues("pModo", "raise");
  try {
    lib.Imprimir(Handles::refOf(&report));
    FAIL() << "expected the report's exception";
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "falhou de propósito"); // unchanged, its class kept
  }
  EXPECT_EQ(report.GetParams()->GetValues("pVivos"), "0");
}

TEST(Frame, ObjectsThatAreNoReportAreRefused) {
  PluginLibrary lib(kTestReport);
  NotAReport other;
  int32_t otherRef = Handles::refOf(&other);
  auto freed = std::make_unique<TnrwReport>();
  int32_t freedRef = Handles::refOf(freed.get());
  // Only the number is kept once the report is freed.
  freed.reset(); // a reference to a freed report is refused, not dereferenced

  struct Case {
    int32_t ref;
    std::string digits;
  } cases[] = {
      {0, "00000000"},
      {-1, "FFFFFFFF"},
      {0x1234ABCD, "1234ABCD"},
      {otherRef, IntToHexFor(otherRef)},
      {freedRef, IntToHexFor(freedRef)},
  };
  // Every refusal prints the reference through IntToHexFor's format.
  for (const auto &c : cases)
    EXPECT_EQ(messageOf(lib, c.ref), "Erro: Endereço: " + c.digits + " nao é de relatório.") << c.ref;
}

// The reference check runs before the class check, so reference 0 gets the reference message even
// here.
TEST(Frame, EmptyClassReference) {
  PluginLibrary lib(kNoClass);
  EXPECT_EQ(lib.ClassDll(), nullptr);
  TnrwReport report;
  EXPECT_EQ(messageOf(lib, Handles::refOf(&report)), "FClassDll está nil.");
  // the report check comes first
  EXPECT_EQ(messageOf(lib, 0), "Erro: Endereço: 00000000 nao é de relatório.");
}

TEST(Frame, OnlyTheTwoEntryPointsAreExported) {
  // RTLD_LOCAL keeps the library's symbols out of the global scope; dlsym still finds what the
  // library exports, and FClassDll must not be among them.
  void *h = dlopen(kTestReport.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr);
  EXPECT_NE(dlsym(h, "ClassDll"), nullptr);
  EXPECT_NE(dlsym(h, "Imprimir"), nullptr);
  EXPECT_EQ(dlsym(h, "FClassDll"), nullptr);
  dlclose(h);
}
