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
#include <optional>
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
inline std::string V(const TnrwRunEvent &e, const std::string &name) { return TnrwRunRecord::ValueOf(e, name); }

// `p` with the values of `mais` added or replaced.
inline Params Com(Params p, const Params &mais) {
  for (const auto &[k, v] : mais)
    p[k] = v;
  return p;
}

class ReportFixture : public ::testing::Test {
protected:
  explicit ReportFixture(std::string report) : report_(std::move(report)) {}
  void TearDown() override {
    session.reset();
    nDMConexao()->SetStatementLog(nullptr);
    nDMConexao()->Close();
  }

  // The report's definition as installed beside its plug-in.
  TnrwDefinition definicao() const { return LoadDefinition(host::DefinitionPath(PluginsDir(), report_)); }

  // The host's session on the database (made on first use, with `definition`
  // or the installed one); the fixture's own connection is closed first.
  host::ReportSession &sessao(std::optional<TnrwDefinition> definition = std::nullopt) {
    if (!session) {
      db.close();
      nDMConexao()->Open(db.path());
      session = std::make_unique<host::ReportSession>(host::PluginPath(PluginsDir(), report_),
                                                      definition ? std::move(definition) : definicao());
      session->Report().SetPrintDate(EncodeDate(2026, 2, 10));
    }
    return *session;
  }

  // Sets the parameters, clears the record, fills RepDataSet from the
  // definition's query (when it has one) and runs through Imprimir, as the
  // host does.
  TnrwRunRecord &run(const Params &params) {
    host::ReportSession &s = sessao();
    for (const auto &[name, value] : params)
      s.Report().GetParams()->SetValues(name, value);
    s.Report().Record().Clear();
    if (openQuery)
      s.OpenQuery();
    s.Run();
    return s.Report().Record();
  }

  // `n` runs of ImprimirInterno on the host's own instance (passes of one run).
  TnrwRunRecord &passes(const Params &params, int n) {
    host::ReportSession &s = sessao();
    for (const auto &[name, value] : params)
      s.Report().GetParams()->SetValues(name, value);
    s.Report().Record().Clear();
    if (openQuery)
      s.OpenQuery();
    s.RunPasses(n);
    return s.Report().Record();
  }

  // The dialog on the host's own instance, opened on first use, and an editor of it.
  TnrwDialogSession &dialogo() {
    host::ReportSession &s = sessao();
    if (!s.Report().Dialog())
      s.OpenDialog();
    return s.Dialog();
  }
  TnFraControle *editor(const std::string &name) {
    dialogo();
    return sessao().Report().EdFindFieldControl(name);
  }

  TestDatabase db;
  std::unique_ptr<host::ReportSession> session;
  // false: the test fills RepDataSet itself (or leaves it empty).
  bool openQuery = true;

private:
  std::string report_;
};

} // namespace nrw::test
