#pragma once
// A report run through its plug-in, as the host runs it, on a small database
// the test fills:
//
//   class CartaTest : public nrw::test::ReportFixture {
//   protected:
//     CartaTest() : ReportFixture("nTesORCartaInadimplente") {}
//     void SetUp() override { db.insert("CLIENTE", "CODIGOCLIENTE", {{10}}); }
//   };
//   TEST_F(CartaTest, ...) { TnrwRunRecord &r = run({{"pDataFinal", "31/01/2026"}}); ... }
//
// The session opens on first use (after the rows are in) with the print date
// fixed at 10/02/2026, and keeps its instance and dialog between runs.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ReportSession.h"
#include "TestDatabase.h"
#include "app/Conexao.h"
#include "engine/Definition.h"
#include "engine/Report.h"
#include "rtl/DateTime.h"

namespace nrw::test {

using Params = std::map<std::string, std::string>;

inline std::string PluginsDir() { return std::string(NRW_BINARY_DIR) + "/plugins"; }

// A value the section showed, "" when it showed none.
inline std::string V(const TnrwRunEvent &e, const char *name) { return TnrwRunRecord::ValueOf(e, name); }

class ReportFixture : public ::testing::Test {
protected:
  explicit ReportFixture(std::string report) : report_(std::move(report)) {}
  void TearDown() override {
    session.reset();
    nDMConexao()->Close();
  }

  host::ReportSession &sessao() {
    if (!session) {
      db.close();
      nDMConexao()->Open(db.path());
      session = std::make_unique<host::ReportSession>(host::PluginPath(PluginsDir(), report_),
                                                      LoadDefinition(host::DefinitionPath(PluginsDir(), report_)));
      session->Report().SetPrintDate(EncodeDate(2026, 2, 10));
    }
    return *session;
  }

  // Sets the parameters, clears the record, runs through Imprimir.
  TnrwRunRecord &run(const Params &params) {
    host::ReportSession &s = sessao();
    for (const auto &[name, value] : params)
      s.Report().GetParams()->SetValues(name, value);
    s.Report().Record().Clear();
    s.Run();
    return s.Report().Record();
  }

  TestDatabase db;
  std::unique_ptr<host::ReportSession> session;

private:
  std::string report_;
};

} // namespace nrw::test
