/*
 * Fills a small database with offices, clients and services, then adds invoices, receivables and
 * receipts through helpers, and runs the statement report in this process. All data must be
 * inserted before `Run`, which commits it and opens the shared connection on first use; `TearDown`
 * closes that connection so the next test starts closed. `Linhas` and `Paginas` read the finished
 * run record back as strings for comparison. `Registro` attaches a statement log to the same
 * shared connection while it lives.
 */
#pragma once
// A small financial database and one run of the client account statement
// over it, read back as compact lines per printed section:
//   "8 10 Alfa Ltda | ant 150,00"          client header (13 without movement)
//   "9 05/03/2024 | hist | doc | 100,00 | 0,00 | 250,00"
//   "10"  "12"  "11 **Total 0001 X | 300,00"
// A negative balance shows as "(30,00)" (the value text plus pParent).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ReportSession.h"
#include "TestDatabase.h"
#include "app/Conexao.h"
#include "engine/Definition.h"
#include "engine/Report.h"

namespace extrato {

using nrw::TnrwRunEvent;

// Both paths come from build-time macros, so the plug-in and definition must already be built and
// present where the build puts them.
inline const std::string kPlugin = std::string(NRW_BINARY_DIR) + "/plugins/nTesORExtratoMovimento.so";
inline const std::string kDefinition =
    std::string(NRW_SOURCE_DIR) + "/reports/receivables/nTesORExtratoMovimento/nTesORExtratoMovimento.json";

class Extrato : public ::testing::Test {
protected:
  nrw::test::TestDatabase db;

  // Runs before each test, so every test starts from these people, offices, clients and services.
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME",
              {{1, "Central"}, {2, "Norte"}, {3, "Sul"}, {10, "Alfa"}, {20, "Beta"}, {30, "Gama"}});
    db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, INSCRFEDERAL",
              {{10, "Alfa Ltda", "11.111.111/0001-11"},
               {20, "Beta SA", "22.222.222/0001-22"},
               {30, "Gama ME", "33.333.333/0001-33"}});
    // One service for each of the three TIPOSERVICO values, so tests can pick which kind an item
    // uses.
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO",
              {{1, "Honorários", 1}, {2, "Reembolso", 2}, {3, "Bonificação", -1}});
  }

  // The connection is process-wide, so leaving it open would let the next test reuse a handle to
  // this test's database file.
  void TearDown() override { nrw::nDMConexao()->Close(); }

  // An invoice with its items (service, value); withheld IRRF; net value.
  void Nota(int escrit, const std::string &serie, int numero, int cliente, const std::string &emissao, int vistaPrazo,
            double liquido, std::vector<std::pair<int, double>> itens, double irrf = 0,
            const std::string &cancelada = "0", const std::string &obs = "") {
    // Only IRRF can be set; the other withheld taxes are written as zero. The cancel flag is text,
    // "0" by default.
    db.insert("SERVICONOTA",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO, CANCELADANS, "
              "VALORLIQUIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORINSS, VALORISSRETIDO, OBSERVNOTA",
              {{escrit, serie, numero, cliente, emissao, vistaPrazo, cancelada, liquido, irrf, 0.0, 0.0, 0.0, 0.0, 0.0,
                obs}});
    // One item row per pair, keyed like the invoice; an empty list leaves the invoice with no
    // items.
    for (const auto &[servico, valor] : itens)
      db.insert("SERVICONOTAITEM", "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOSERVICOESCRIT, VALORTOTALSERVNOTAITEM",
                {{escrit, serie, numero, servico, valor}});
  }

  // Status is fixed at 1; series and number stay null unless given, which ties the receivable to
  // an invoice.
  void Receber(int escrit, const std::string &dcto, int cliente, const std::string &emissao, double valor,
               nrw::DbValue serie = nullptr, nrw::DbValue numero = nullptr) {
    db.insert("CONTARECEBER",
              "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, VALORCR, STATUSCR, SERIENS, NUMERONS",
              {{escrit, dcto, cliente, emissao, valor, 1, serie, numero}});
  }

  // Every optional column defaults to null, so a plain call records only date and value for
  // sequence `seq`.
  void Recebida(int escrit, const std::string &dcto, int seq, const std::string &data, double valor,
                nrw::DbValue desconto = nullptr, nrw::DbValue devolver = nullptr, nrw::DbValue dataDev = nullptr,
                nrw::DbValue origem = nullptr, nrw::DbValue multa = nullptr, nrw::DbValue juro = nullptr) {
    db.insert("CONTARECEBIDA",
              "CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR, VALORDEVOLVER, "
              "DATADEVVALOR, ORIGEMDADO, MULTARCTOCR, JURORCTOCR",
              {{escrit, dcto, seq, data, valor, desconto, devolver, dataDev, origem, multa, juro}});
  }

  // Runs the report in this process through its plug-in's Imprimir.
  // Parameters not given: March 2024, layout 1, no office break, by code.
  // `linhasPagina`: the page's height instead of the definition's.
  std::unique_ptr<nrw::host::ReportSession> Run(std::map<std::string, std::string> params = {},
                                                int linhasPagina = 0) {
    std::map<std::string, std::string> all{{"pDataInicial", "01/03/2024"},
                                           {"pDataFinal", "31/03/2024"},
                                           {"pModelo", "1"},
                                           {"pQuebra", "1"},
                                           {"pOrdenar", "1"},
                                           {"pCodigoEscrit", ""},
                                           {"pCodigoCliente", ""}};
    // Given keys replace defaults, and any other key is added as a further parameter.
    for (const auto &[k, v] : params)
      all[k] = v;
    // Committing first makes the inserted rows visible to the connection the report reads through.
    db.commit();
    // Opened only if closed, so later runs in the same test reuse the connection.
    if (!nrw::nDMConexao()->Connected())
      nrw::nDMConexao()->Open(db.path());
    nrw::TnrwDefinition definition = nrw::LoadDefinition(kDefinition);
    // Zero or less keeps the definition's own page height.
    if (linhasPagina > 0)
      definition.pageLines = linhasPagina;
    auto session = std::make_unique<nrw::host::ReportSession>(kPlugin, std::move(definition));
    // Values are set one by one in key order, since the map is sorted by key.
    for (const auto &[k, v] : all)
      session->Report().GetParams()->SetValues(k, v);
    session->Run();
    return session;
  }

  // Logs the statements run while it lives.
  struct Registro {
    std::vector<nrw::StatementLogEntry> log;
    // Opens the connection itself when needed, so logging can begin before any run.
    explicit Registro(const std::string &path) {
      if (!nrw::nDMConexao()->Connected())
        nrw::nDMConexao()->Open(path);
      // The connection keeps a pointer to `log`, so this object must outlive the statements it
      // records; the destructor detaches it.
      nrw::nDMConexao()->SetStatementLog(&log);
    }
    ~Registro() { nrw::nDMConexao()->SetStatementLog(nullptr); }
  };

  static std::string V(const TnrwRunEvent &e, const std::string &name) { return nrw::TnrwRunRecord::ValueOf(e, name); }

  // The balance text is followed directly by `pParent`'s text, with no space between them.
  static std::string Saldo(const TnrwRunEvent &e, const std::string &name) {
    std::string s = V(e, name);
    return s + V(e, "pParent");
  }

  static std::vector<std::string> Linhas(const nrw::TnrwReport &report) {
    std::vector<std::string> out;
    // Sections are visited in printed order, so the result follows the page.
    for (const TnrwRunEvent *e : report.Record().Sections()) {
      switch (e->section) {
      case 8:
      case 13:
        // Header sections 8 and 13 share one format, keeping their number as the first word.
        out.push_back(std::to_string(e->section) + " " + V(*e, "pCliente") + " | ant " + Saldo(*e, "pSaldoAnterior"));
        break;
      case 9:
        out.push_back("9 " + V(*e, "pData") + " | " + V(*e, "pHistorico") + " | " + V(*e, "pNumeroDocumento") + " | " +
                      V(*e, "pValorDebito") + " | " + V(*e, "pValorCredito") + " | " + Saldo(*e, "pSaldoAtual"));
        break;
      case 11:
        out.push_back("11 " + V(*e, "pCliente") + " | " + Saldo(*e, "pSaldoAtual"));
        break;
      case 10:
      case 12:
        out.push_back(std::to_string(e->section));
        break;
      default:
        break; // the page header
      }
    }
    return out;
  }

  // Page ends and page-number restarts, in order: "immediate", "pending", "reset".
  // A page end still pending when the run ends is recorded as it closes the last page.
  static std::vector<std::string> Paginas(const nrw::TnrwReport &report) {
    std::vector<std::string> out;
    for (const auto &e : report.Record().events) {
      // Page ends marked "overflow" are skipped; the others keep their own detail text.
      if (e.kind == TnrwRunEvent::Kind::PageEnd && e.detail != "overflow")
        out.push_back(e.detail);
      else if (e.kind == TnrwRunEvent::Kind::PageNoReset)
        out.push_back("reset");
    }
    return out;
  }
};

} // namespace extrato
