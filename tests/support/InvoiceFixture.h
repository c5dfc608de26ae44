#pragma once
// A fixture for reports over service invoices: a fresh database with two
// offices, two clients and three services, invoices of one item each, and
// the report run through its plug-in as the host runs it.
//
//   class MyTest : public nrw::test::InvoiceFixture {
//   protected:
//     MyTest() : InvoiceFixture("nTesORServicoNotaItemColunas") {}
//   };
//   nota(1, 10, 20, "2025-01-10", 1, 100.0);
//   auto &record = run({{"pDataIni", "01/01/2025"}});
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

namespace nrw::test {

using Params = std::map<std::string, std::string>;

// The value a parameter had when the event was recorded.
inline std::string V(const TnrwRunEvent &e, const std::string &name) { return TnrwRunRecord::ValueOf(e, name); }

// `p` with the values of `mais` added or replaced.
inline Params Com(Params p, const Params &mais) {
  for (const auto &[k, v] : mais)
    p[k] = v;
  return p;
}

class InvoiceFixture : public ::testing::Test {
protected:
  explicit InvoiceFixture(std::string report) : report_(std::move(report)) {}

  // Offices 1 and 2, clients 10 and 20; services 1 (billing), 2
  // (reimbursement) and 3 (discount, a deduction).
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME, INSCFEDERAL",
              {{1, "Escritório Centro", "11222333000181"},
               {2, "Escritório Norte", "44555666000199"},
               {10, "Alfa Ltda", nullptr},
               {20, "Beta SA", nullptr}});
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO",
              {{1, "Honorários", 1}, {2, "Reembolso", 2}, {3, "Desconto", -1}});
  }
  void TearDown() override {
    session.reset();
    nDMConexao()->Close();
  }

  // One invoice (series "A") with one item: office, number, client, issue
  // date, service, value, quantity, cancellation state.
  void nota(int escrit, int numero, int cliente, const char *data, int servico, double valor,
            double quantidade = 1, const char *cancelada = "0") {
    db.insert("SERVICONOTA", "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, CANCELADANS",
              {{escrit, "A", numero, cliente, data, cancelada}});
    db.insert("SERVICONOTAITEM",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOSERVICOESCRIT, VALORTOTALSERVNOTAITEM, QTDADESERVNOTAITEM",
              {{escrit, "A", numero, servico, valor, quantidade}});
  }

  // The report's definition as installed beside its plug-in.
  TnrwDefinition definicao() const {
    return LoadDefinition(host::DefinitionPath(plugins(), report_));
  }

  // The host's session on the database (made on first use, with `definition`
  // or the installed one); the fixture's own connection is closed first.
  host::ReportSession &sessao(std::optional<TnrwDefinition> definition = std::nullopt) {
    if (!session) {
      db.close();
      nDMConexao()->Open(db.path());
      session = std::make_unique<host::ReportSession>(host::PluginPath(plugins(), report_),
                                                      definition ? std::move(definition) : definicao());
    }
    return *session;
  }

  // Sets the parameters and runs the report once; the record of that run.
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
  static std::string plugins() { return std::string(NRW_BINARY_DIR) + "/plugins"; }
  std::string report_;
};

} // namespace nrw::test
