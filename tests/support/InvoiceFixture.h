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
#include "ReportFixture.h"

namespace nrw::test {

class InvoiceFixture : public ReportFixture {
protected:
  explicit InvoiceFixture(std::string report) : ReportFixture(std::move(report)) {}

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
  // One invoice (series "A") with one item: office, number, client, issue
  // date, service, value, quantity, cancellation state.
  void nota(int escrit, int numero, int cliente, const char *data, int servico, double valor, double quantidade = 1,
            const char *cancelada = "0") {
    db.insert("SERVICONOTA", "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, CANCELADANS",
              {{escrit, "A", numero, cliente, data, cancelada}});
    db.insert("SERVICONOTAITEM",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOSERVICOESCRIT, VALORTOTALSERVNOTAITEM, QTDADESERVNOTAITEM",
              {{escrit, "A", numero, servico, valor, quantidade}});
  }
};

} // namespace nrw::test
