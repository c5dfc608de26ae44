// The contract run through its plug-in: one contract per row of the
// definition's query, each on a sheet of its own with its terms, the client's
// fixed services when asked under their captions and the signatures after
// them; the page header's extra sections, page numbers per office, the text
// kept to its page, the stop and the dialog.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ReportFixture.h"
#include "app/Conexao.h"
#include "engine/Dialog.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

using test::Com;
using test::Params;
using test::V;
using K = TnrwRunEvent::Kind;
using Lista = std::vector<std::string>;

const char *const kNome = "nTesORContrato";

// Offices 1 and 2; office 1 has clients 10, 20 and 30 (Gama terminated),
// office 2 clients 10 and 40.
class Contrato : public test::ReportFixture {
protected:
  Contrato() : ReportFixture(kNome) {}
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}, {2, "Escritório Norte"}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, DATABAIXACLIENTE",
              {{10, "Alfa Ltda", nullptr},
               {20, "Beta SA", nullptr},
               {30, "Gama ME", "2025-06-30"},
               {40, "Delta SA", nullptr}});
    db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, DIAVCTO",
              {{1, 10, 5}, {1, 20, 10}, {1, 30, 15}, {2, 10, 20}, {2, 40, 25}});
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO",
              {{1, "Honorários", 1}, {2, "Folha", 1}, {9, "Desconto", -1}});
    // office, client, service, currency, value, start, end, interval
    db.insert("SERVICOFIXO",
              "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOMOEDA, VALORSERVICOFIXO, "
              "COMPETINICIALVALID, COMPETFINALVALID, TEMPOREAJUSTE",
              {{1, 10, 2, 0, 1500.0, "2025-02-01", nullptr, 12},
               {1, 10, 1, 3, 10.123456, "2024-01-01", "2024-12-31", nullptr},
               {1, 10, 9, 0, 100.0, "2025-01-01", nullptr, 6},
               {1, 30, 1, 0, 300.0, "2025-03-01", "2025-06-30", 12},
               {2, 10, 1, 0, 900.0, "2023-05-01", nullptr, 12}});
  }
  // The definition with pages that hold an office's contracts.
  TnrwDefinition paginaLonga() const {
    TnrwDefinition def = definicao();
    def.pageLines = 200;
    return def;
  }
};

const Params kSemLista = {{"pListarSF", "0"}, {"pDataBase", ""}};
const Params kComLista = {{"pListarSF", "1"}, {"pDataBase", "01/01/2025"}};

// The record as short lines: contracts ("C office/client"), services, the
// sections after the header, page events.
Lista Linhas(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::PageEnd)
      out.push_back("page end");
    else if (e.kind == K::PageNoReset)
      out.push_back("page number " + std::to_string(e.position));
    if (e.kind != K::Section)
      continue;
    switch (e.section) {
    case 1:
      out.push_back("page " + std::to_string(e.page) + " no " + std::to_string(e.pageNo));
      break;
    case 8:
      out.push_back("C " + TnrwRunRecord::RowValueOf(e, "CODIGOESCRIT") + "/" +
                    TnrwRunRecord::RowValueOf(e, "CODIGOCLIENTE"));
      break;
    case 9:
      out.push_back("S " + V(e, "D1") + "|" + V(e, "D2") + "|" + V(e, "D3") + "|" + V(e, "D4") + "|" + V(e, "D5"));
      break;
    default:
      out.push_back(std::to_string(e.section));
      break;
    }
  }
  return out;
}

Lista SoContratosEServicos(const TnrwRunRecord &r) {
  Lista out;
  for (const std::string &l : Linhas(r))
    if (l[0] == 'C' || l[0] == 'S' || l == "10")
      out.push_back(l);
  return out;
}

} // namespace

TEST_F(Contrato, WithoutTheListOnlyTheContracts) {
  std::vector<StatementLogEntry> log;
  sessao(paginaLonga());
  nDMConexao()->SetStatementLog(&log);
  for (const Params &p : {kSemLista, Params{{"pListarSF", ""}}, Params{{"pListarSF", "x"}}}) {
    log.clear();
    auto &r = run(p);
    EXPECT_EQ(Linhas(r), (Lista{"page 1 no 1",
                                "12",
                                "C 0001/000010",
                                "14",
                                "page end",
                                "page 2 no 2",
                                "12",
                                "C 0001/000020",
                                "14",
                                "page end",
                                "page 3 no 3",
                                "12",
                                "C 0001/000030",
                                "14",
                                "page number 1",
                                "page end",
                                "page 4 no 1",
                                "12",
                                "C 0002/000010",
                                "14",
                                "page end",
                                "page 5 no 2",
                                "12",
                                "C 0002/000040",
                                "14"}));
    for (const StatementLogEntry &e : log)
      EXPECT_EQ(e.sql.find("ServicoFixo"), std::string::npos) << "no service query";
  }
}

// Services from the base date on, in service order, as stored (no sign for
// a deduction, two decimals for an indexed value), under their captions
// (section 13) and followed by section 10, both only for a non-empty list;
// the signatures (14) after them. Ended services and terminated clients
// listed alike. One query, re-run for each later contract.
TEST_F(Contrato, TheClientsServicesFromTheBaseDate) {
  std::vector<StatementLogEntry> log;
  sessao(paginaLonga());
  nDMConexao()->SetStatementLog(&log);
  auto &r = run(kComLista);
  EXPECT_EQ(Linhas(r), (Lista{"page 1 no 1",
                              "11",
                              "12",
                              "C 0001/000010",
                              "13",
                              "S 0002|Folha|1.500,00|01/02/2025|12",
                              "S 0009|Desconto|100,00|01/01/2025|6",
                              "10",
                              "14",
                              "page end",
                              "page 2 no 2",
                              "11",
                              "12",
                              "C 0001/000020",
                              "14",
                              "page end",
                              "page 3 no 3",
                              "11",
                              "12",
                              "C 0001/000030",
                              "13",
                              "S 0001|Honorários|300,00|01/03/2025|12",
                              "10",
                              "14",
                              "page number 1",
                              "page end",
                              "page 4 no 1",
                              "11",
                              "12",
                              "C 0002/000010",
                              "14",
                              "page end",
                              "page 5 no 2",
                              "11",
                              "12",
                              "C 0002/000040",
                              "14"}));
  int consultas = 0;
  for (const StatementLogEntry &e : log)
    consultas += e.sql.find("from ServicoFixo sf") != std::string::npos;
  EXPECT_EQ(consultas, 5) << "one run per contract";
}

// A blank base date is date 0: every service of the client.
TEST_F(Contrato, ABlankBaseDateListsEveryService) {
  auto &r = run({{"pListarSF", "1"}, {"pDataBase", ""}});
  EXPECT_EQ(SoContratosEServicos(r),
            (Lista{"C 0001/000010", "S 0001|Honorários|10,12|01/01/2024|", "S 0002|Folha|1.500,00|01/02/2025|12",
                   "S 0009|Desconto|100,00|01/01/2025|6", "10", "C 0001/000020", "C 0001/000030",
                   "S 0001|Honorários|300,00|01/03/2025|12", "10", "C 0002/000010",
                   "S 0001|Honorários|900,00|01/05/2023|12", "10", "C 0002/000040"}));
}

// Each contract starts a sheet however many its page would hold; the page
// numbers start again at the first contract of an office; no page is asked
// after the last contract.
TEST_F(Contrato, EachContractStartsASheetAndEachOfficeItsNumbering) {
  for (int linhas : {66, 200}) {
    SCOPED_TRACE(linhas);
    TnrwDefinition def = definicao();
    def.pageLines = linhas;
    sessao(def);
    auto &r = run(kSemLista);
    Lista paginas;
    for (const std::string &l : Linhas(r))
      if (l.rfind("page", 0) == 0 || l[0] == 'C')
        paginas.push_back(l);
    EXPECT_EQ(paginas, (Lista{"page 1 no 1", "C 0001/000010", "page end", "page 2 no 2", "C 0001/000020", "page end",
                              "page 3 no 3", "C 0001/000030", "page number 1", "page end", "page 4 no 1",
                              "C 0002/000010", "page end", "page 5 no 2", "C 0002/000040"}));
    EXPECT_EQ(r.pages, 5);
  }
}

// A fee schedule that goes on over a page end goes on under its captions,
// and the signatures close it.
TEST_F(Contrato, AFeeScheduleOverAPageEndGoesOnUnderItsCaptions) {
  TnrwDefinition def = definicao();
  def.pageLines = 35; // the header, the terms, the captions and one service
  sessao(def);
  Lista primeiro;
  int fins = 0;
  for (const std::string &l : Linhas(run(kComLista))) {
    fins += l == "page end";
    if (fins == 2)
      break;
    primeiro.push_back(l);
  }
  EXPECT_EQ(primeiro,
            (Lista{"page 1 no 1", "11", "12", "C 0001/000010", "13", "S 0002|Folha|1.500,00|01/02/2025|12", "page end",
                   "page 2 no 2", "11", "12", "13", "S 0009|Desconto|100,00|01/01/2025|6", "10", "14"}));
}

// The contract's text keeps to its 80 columns with every text at its
// column's length: the parties' sentences and the clauses go on under
// themselves, a service's name too, and print whole.
TEST_F(Contrato, TheTextKeepsToItsPageAndPrintsWhole) {
  auto texto = [](int n, const std::string &palavra) {
    std::string t;
    while (Length(t) + 1 + Length(palavra) <= n)
      t += (t.empty() ? "" : " ") + palavra;
    return t;
  };
  const std::string escritorio = texto(100, "Contábil"), cliente = texto(100, "Indústria"), rua = texto(100, "Avenida"),
                    bairro = texto(60, "Jardim"), municipio = texto(60, "São"), servico = texto(100, "Declaração");
  db.exec("update PESSOAFINANCEIRO set NOME = '" + escritorio +
          "', INSCFEDERAL = '12345678000199' where "
          "CODIGOPESSOAFIN = 1");
  db.insert("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, NOMEMUNIC", {{7, "SP", municipio}});
  db.exec("update CLIENTE set RAZAOSOCIALCLIENTE = '" + cliente +
          "', TIPOINSCR = 2, INSCRFEDERAL = "
          "'98765432000110', LOGRADCLIENTE = 'Avenida', ENDERECOCLIENTE = '" +
          rua +
          "', NUMENDERCLIENTE = "
          "'1234567890', BAIRROENDERCLIENTE = '" +
          bairro +
          "', CEPENDERCLIENTE = '01310100', CODIGOMUNIC = 7, "
          "SIGLAESTADO = 'SP', DATAINICIOATIVCLIENTE = '2021-05-15' where CODIGOCLIENTE = 10");
  db.exec("update CLIENTE set RAZAOSOCIALCLIENTE = 'Fábio Vieira Fernandes', TIPOINSCR = 1, INSCRFEDERAL = "
          "'10736648992' where CODIGOCLIENTE = 20");
  db.exec("update SERVICOESCRIT set DESCRSERVICOESCRIT = '" + servico + "' where CODIGOSERVICOESCRIT = 2");
  auto &r = run(kComLista);
  std::map<std::string, std::string> contratos; // each contract's text, without the page headers
  std::string contrato;
  for (const TnrwRunEvent *e : r.Sections()) {
    for (const std::string &linha : e->lines)
      EXPECT_LE(Length(linha), 80) << linha;
    if (e->section == 8)
      contrato = TnrwRunRecord::RowValueOf(*e, "CODIGOESCRIT") + "/" + TnrwRunRecord::RowValueOf(*e, "CODIGOCLIENTE");
    if (e->section == 1 || e->section == 11 || e->section == 12)
      continue;
    for (const std::string &linha : e->lines)
      contratos[contrato] += " " + linha;
  }
  for (auto &[codigo, t] : contratos) {
    while (t.find("  ") != std::string::npos)
      t = StringReplace(t, "  ", " ", rfReplaceAll);
    t = StringReplace(t, " 1.500,00 01/02/2025 12", "", rfReplaceAll); // the columns beside a name's first piece
  }
  for (const std::string &trecho :
       {"CONTRATADA: " + escritorio + ", inscrita no CNPJ sob o nº 12345678000199.",
        "CONTRATANTE: " + cliente + ", inscrita no CNPJ sob o nº 98765432000110, com endereço em Avenida " + rua +
            ", 1234567890 - " + bairro + ", " + municipio + "/SP, CEP 01310100.",
        std::string("Cláusula 1ª - A CONTRATADA prestará à CONTRATANTE os serviços de contabilidade, escrituração "
                    "fiscal e departamento pessoal contratados, com início em 15/05/2021."),
        "0002 " + servico + " 0009 Desconto"})
    EXPECT_NE(contratos["0001/000010"].find(trecho), std::string::npos) << trecho;
  EXPECT_NE(
      contratos["0001/000020"].find("CONTRATANTE: Fábio Vieira Fernandes, com inscrição no CPF sob o nº 10736648992,"),
      std::string::npos)
      << contratos["0001/000020"];
}

// The registration's kind tells a person from a company, not a man from a
// woman: a person's wording fits either; a company is "inscrita".
TEST_F(Contrato, APersonsRegistrationAssumesNoGender) {
  struct Caso {
    const char *nome;
    DbValue tipo;
    const char *inscricao, *esperado;
  } casos[] = {
      {"Maria Moreira Rocha", 1, "10736648992", "Maria Moreira Rocha, com inscrição no CPF sob o nº 10736648992,"},
      {"Fábio Vieira Fernandes", 1, "20736648992",
       "Fábio Vieira Fernandes, com inscrição no CPF sob o nº 20736648992,"},
      {"Alfa Ltda", 2, "98765432000110", "Alfa Ltda, inscrita no CNPJ sob o nº 98765432000110,"},
      {"Obra Alfa", 3, "900000000001", "Obra Alfa, inscrita no CNO sob o nº 900000000001,"},
      {"Sem Tipo", nullptr, "123", "Sem Tipo, inscrita no CNPJ sob o nº 123,"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    db.exec("delete from CLIENTE where CODIGOCLIENTE = 10");
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL",
              {{10, c.nome, c.tipo, c.inscricao}});
    std::string texto;
    for (const TnrwRunEvent *e : run(kSemLista).Sections())
      if (e->section == 8 && TnrwRunRecord::RowValueOf(*e, "CODIGOCLIENTE") == "000010")
        for (const std::string &linha : e->lines)
          texto += " " + Trim(linha);
    EXPECT_NE(texto.find("CONTRATANTE: " + std::string(c.esperado)), std::string::npos) << texto;
  }
}

TEST_F(Contrato, AStopEndsTheRunAfterTheCurrentContract) {
  sessao().Report().SetProgressHandler([](int posicao, int) { return posicao == 2; });
  auto &r = run(kComLista);
  EXPECT_EQ(SoContratosEServicos(r), (Lista{"C 0001/000010", "S 0002|Folha|1.500,00|01/02/2025|12",
                                            "S 0009|Desconto|100,00|01/01/2025|6", "10", "C 0001/000020"}));
  EXPECT_EQ(r.Of(K::Progress).size(), 2u);
  EXPECT_TRUE(r.Of(K::PageNoReset).empty());
  EXPECT_FALSE(session->Report().OnAfterSection());
}

TEST_F(Contrato, NoContractsPrintNothing) {
  db.exec("delete from SERVICOCONTRATO");
  auto &r = run(kComLista);
  EXPECT_TRUE(r.Sections().empty());
  EXPECT_TRUE(r.Of(K::Progress).empty());
  EXPECT_FALSE(session->Report().OnAfterSection());
}

// An error ends the run with the handler cleared.
TEST_F(Contrato, AnErrorClearsTheHandler) {
  TnrwDefinition def = definicao();
  def.query.sql = "select 1 CODIGOESCRIT from RDB$DATABASE";
  sessao(def);
  EXPECT_THROW(run(kComLista), EDatabaseError);
  EXPECT_FALSE(session->Report().OnAfterSection());
}

// Listing on enables and requires the base date; off disables it and drops
// the requirement.
TEST_F(Contrato, TheDialogTogglesTheBaseDate) {
  host::ReportSession &s = sessao();
  s.OpenDialog();
  TnrwDialogSession &d = s.Dialog();
  TnFraControle *base = s.Report().EdFindFieldControl("pDataBase");
  struct Passo {
    const char *listar;
    bool ligado;
  } passos[] = {{"1", true}, {"0", false}, {"1", true}, {"", false}, {"01", false}};
  for (const Passo &p : passos) {
    SCOPED_TRACE(p.listar);
    d.Edit("pListarSF", p.listar);
    EXPECT_EQ(base->Enabled(), p.ligado);
    EXPECT_EQ(base->Required(), p.ligado);
  }
  d.Edit("pDataBase", "01/01/2025");
  EXPECT_FALSE(base->Enabled()) << "other parameters change nothing";
}
