// Address labels, run through the plug-in on a small database: the query of
// each label kind, the labels with the billing address or the client's own,
// the offices' copies, the office code that must be an integer, progress and
// the dialog's enabling by kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LarguraFormulario.h"
#include "ReportFixture.h"
#include "app/Conexao.h"
#include "engine/Dialog.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;
using test::Com;
using test::V;

// Every parameter the report reads, blank: a case sets only what it uses.
const test::Params kVazio = {
    {"pOpcao", ""},        {"pCodigoCliente", ""},    {"pDataInicial", ""}, {"pDataFinal", ""}, {"pServicoFixo", ""},
    {"pCodigoEscrit", ""}, {"pCodigoCaixaConta", ""}, {"pQuantCopia", ""},  {"pOrdenar", ""}};

class Etiqueta : public test::ReportFixture {
protected:
  Etiqueta() : ReportFixture("nTesOREtiqueta") {}
  void SetUp() override {
    // Town 10 has the national code 20 and town 20 the national code 10:
    // joined on the wrong code, one address takes the other town's name.
    db.insert("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, CODIGOMUNICIPIO, NOMEMUNIC",
              {{10, "SP", 20, "São Paulo"}, {20, "SP", 10, "Campinas"}, {30, "RJ", 99, "Niterói"}});
    db.insert("CLIENTE",
              "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, LOGRADCLIENTE, ENDERECOCLIENTE, NUMENDERCLIENTE, "
              "COMPLENDERCLIENTE, BAIRROENDERCLIENTE, CEPENDERCLIENTE, CODIGOMUNIC, SIGLAESTADO",
              {{1001, "Zeta Ltda", "Rua", "A", "1", "Sala 1", "Centro", "01000000", 10, "SP"},
               {1002, "Alfa S/A", "Av.", "B", "2", nullptr, "Bela Vista", "13000000", 20, "SP"},
               {1003, "Beta ME", "Rua", "C", "3", "", "Icaraí", "24000000", 30, "RJ"},
               // a town the database does not know: no label in any client kind
               {1004, "Sem Cidade", "Rua", "D", "4", "", "?", "99999999", 77, "SP"}});
    // 1001 receives at a post box in São Paulo, 1003 in a town only the
    // national code would miss.
    db.insert("CLIENTECOBRANCA",
              "CODIGOCLIENTE, LOGRADCOBRANCA, ENDERECOCOBRANCA, NUMENDERCOBRANCA, COMPLENDERCOBRANCA, "
              "BAIRROENDERCOBRANCA, CEPENDERCOBRANCA, CODIGOMUNIC, SIGLAESTADO",
              {{1001, "Cx.", "Postal", "900", "Agência Sé", "Sé", "01001000", 10, "SP"},
               {1003, "Cx.", "Postal", "77", "", "Centro", "24020000", 30, "RJ"}});
  }

  // The record's labels as "code name | street line | town".
  static Lista Etiquetas(const TnrwRunRecord &r) {
    Lista out;
    for (const TnrwRunEvent *e : r.Sections())
      if (e->label)
        out.push_back(V(*e, "pCodigoCliente1") + " " + V(*e, "pRazaoSocial") + " | " + V(*e, "pLograd") + " " +
                      V(*e, "pEndereco") + " " + V(*e, "pNumEnder") + " " + V(*e, "pComplEnder") + " " +
                      V(*e, "pBairroEnder") + " " + V(*e, "pCepEnder") + " | " + V(*e, "pNomeMunic") + "/" +
                      V(*e, "pSiglaEstado"));
    return out;
  }

  // The statements a run executed.
  std::vector<std::string> rodarSql(const test::Params &params) {
    sessao();
    std::vector<StatementLogEntry> log;
    nDMConexao()->SetStatementLog(&log);
    try {
      run(Com(kVazio, params));
    } catch (...) {
      nDMConexao()->SetStatementLog(nullptr);
      throw;
    }
    nDMConexao()->SetStatementLog(nullptr);
    std::vector<std::string> out;
    for (const auto &s : log)
      out.push_back(s.sql);
    return out;
  }

  void escritorios() {
    db.insert("TIPOLOGRADOURO", "CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD", {{1, "Rua"}, {2, "Praça"}});
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME",
              {{1, "Escritório Centro"}, {2, "Escritório Norte"}, {3, "Escritório Sem Logradouro"}});
    db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}});
    db.insert("ESTAB",
              "CODIGOEMPRESA, CODIGOESTAB, CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, COMPLENDERESTAB, "
              "BAIRROENDERESTAB, CEPENDERESTAB, CODIGOMUNIC, SIGLAESTADO",
              {{1, 1, 1, "Direita", "10", "", "Centro", "01002000", 10, "SP"},
               {2, 1, 2, "da Sé", "20", "Sala 2", "Sé", "01003000", 10, "SP"},
               {3, 1, nullptr, "Sem Tipo", "30", "", "Centro", "13001000", 20, "SP"}});
  }

  void movimento() {
    db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, CODIGOCAIXACONTA, DATABAIXACLIENTE",
              {{1, 1001, 3, nullptr}, {2, 1002, 4, nullptr}, {1, 1003, 3, "2025-01-31"}});
    db.insert("SERVICONOTA", "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS",
              {{1, "A", 1, 1001, "2025-03-05"},
               {2, "A", 2, 1002, "2025-04-05"},
               {1, "A", 3, 1003, "2025-03-10"},
               // invoiced by an office the client has no contract with: kind 2 leaves it out
               {2, "A", 4, 1001, "2025-03-20"}});
    db.insert("SERVICOFIXO", "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID",
              {{1, 1001, 5, "2025-01-01"}, {1, 1001, 6, "2025-01-01"}, {2, 1002, 6, "2025-01-01"}});
    db.insert("CONTARECEBER",
              "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, CODIGOCAIXACONTA, STATUSCR",
              {{1, "A1", 1001, "A", 1, "2025-03-05", 3, 3},
               {1, "A3-1", 1003, "A", 3, "2025-03-10", 3, 1},
               {1, "A3-2", 1003, "A", 3, "2025-03-10", 3, 1},
               {2, "A2", 1002, "A", 2, "2025-04-05", 4, 1},
               // the same document in another office: one label for the distinct document
               {2, "A1", 1001, "A", 1, "2025-03-05", 3, 1}});
  }
};

const char *const kBaseCliente = "select cl.CODIGOCLIENTE, cl.RAZAOSOCIALCLIENTE, cl.LOGRADCLIENTE,";
const char *const kBaseDistinta = "select distinct cl.CODIGOCLIENTE, cl.RAZAOSOCIALCLIENTE, cl.LOGRADCLIENTE,";

} // namespace

// Each kind's statement: its base, the conditions in order, the order clause;
// then the billing addresses, once (none for the offices).
TEST_F(Etiqueta, StatementOfEachKind) {
  escritorios();
  movimento();
  struct Case {
    const char *nome;
    test::Params params;
    const char *base; // the statement's beginning
    std::string fim;  // what follows the base's last join
    const char *depoisDe;
  } cases[] = {
      {"blank kind is 1", {}, kBaseCliente, " order by cl.CODIGOCLIENTE", "cl.CODIGOMUNIC = mu.CODIGOMUNIC "},
      {"kind 1, list, by name",
       {{"pOpcao", "1"}, {"pCodigoCliente", "1001-1002;1003"}, {"pOrdenar", "2"}},
       kBaseCliente,
       " and ((cl.CODIGOCLIENTE >= 1001 and cl.CODIGOCLIENTE <= 1003))  order by cl.RAZAOSOCIALCLIENTE",
       "cl.CODIGOMUNIC = mu.CODIGOMUNIC "},
      {"kind 1, a padded 2 is no 2",
       {{"pOpcao", " 1 "}, {"pOrdenar", " 2"}},
       kBaseCliente,
       " order by cl.CODIGOCLIENTE",
       "cl.CODIGOMUNIC = mu.CODIGOMUNIC "},
      {"kind 2, everything",
       {{"pOpcao", "2"},
        {"pDataInicial", "01/03/2025"},
        {"pDataFinal", "31/03/2025"},
        {"pCodigoCaixaConta", "3"},
        {"pCodigoEscrit", " 1 "}},
       kBaseDistinta,
       " and sn.DATAEMISSAONS between '2025-03-01' and '2025-03-31' and (sc.CODIGOCAIXACONTA = 3)  and "
       "sc.CODIGOESCRIT = 1  order by cl.CODIGOCLIENTE",
       "sn.CodigoCliente = sc.CodigoCliente "},
      {"kind 2, one date only: no period",
       {{"pOpcao", "2"}, {"pDataInicial", "01/03/2025"}},
       kBaseDistinta,
       " order by cl.CODIGOCLIENTE",
       "sn.CodigoCliente = sc.CodigoCliente "},
      {"kind 2, the other date only",
       {{"pOpcao", "2"}, {"pDataFinal", "31/03/2025"}, {"pDataInicial", "  "}},
       kBaseDistinta,
       " order by cl.CODIGOCLIENTE",
       "sn.CodigoCliente = sc.CodigoCliente "},
      {"kind 3, services, by name",
       {{"pOpcao", "3"}, {"pServicoFixo", "6"}, {"pOrdenar", "2"}},
       kBaseDistinta,
       " and (sf.CODIGOSERVICOESCRIT = 6)  order by cl.RAZAOSOCIALCLIENTE ",
       "cl.CODIGOCLIENTE = Sf.CODIGOCLIENTE "},
      {"kind 6, document order",
       {{"pOpcao", "6"},
        {"pDataInicial", "01/03/2025"},
        {"pDataFinal", "31/03/2025"},
        {"pCodigoCaixaConta", "3"},
        {"pOrdenar", "3"}},
       kBaseDistinta,
       " and cr.DATAEMISSAOCR between '2025-03-01' and '2025-03-31'  and (cr.CodigoCaixaConta = 3)  order by "
       "cr.SERIENS, cr.NUMERONS, cr.NUMERODCTOCR",
       "cl.CODIGOCLIENTE = cr.CODIGOCLIENTE "},
      {"kind 6, order 9: none",
       {{"pOpcao", "6"}, {"pOrdenar", "9"}},
       kBaseDistinta,
       "",
       "cl.CODIGOCLIENTE = cr.CODIGOCLIENTE "},
      {"kind 6, blank order is 1",
       {{"pOpcao", "6"}},
       kBaseDistinta,
       " order by cl.CODIGOCLIENTE",
       "cl.CODIGOCLIENTE = cr.CODIGOCLIENTE "},
      {"kind 6, order 2",
       {{"pOpcao", "6"}, {"pOrdenar", "2"}},
       kBaseDistinta,
       " order by cl.RAZAOSOCIALCLIENTE ",
       "cl.CODIGOCLIENTE = cr.CODIGOCLIENTE "},
      {"kind 7, account and office",
       {{"pOpcao", "7"}, {"pCodigoCaixaConta", "3;4"}, {"pCodigoEscrit", "2"}, {"pOrdenar", "2"}},
       kBaseDistinta,
       " and ((sc.CODIGOCAIXACONTA >= 3 and sc.CODIGOCAIXACONTA <= 4))  and sc.CODIGOESCRIT = 2  order by "
       "cl.RAZAOSOCIALCLIENTE",
       "where 0 = 0 "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.nome);
    const auto sql = rodarSql(c.params);
    ASSERT_EQ(sql.size(), 2u);
    EXPECT_EQ(sql[0].rfind(c.base, 0), 0u) << sql[0];
    const size_t at = sql[0].find(c.depoisDe);
    ASSERT_NE(at, std::string::npos) << sql[0];
    EXPECT_EQ(sql[0].substr(at + std::string(c.depoisDe).size()), c.fim);
    EXPECT_NE(sql[1].find("from CLIENTECOBRANCA"), std::string::npos);
    EXPECT_NE(sql[1].find("cl.CODIGOMUNIC = mu.CODIGOMUNIC"), std::string::npos) << sql[1];
  }

  // Offices: no billing addresses.
  auto depoisDaBase = [](const std::string &sql) {
    return sql.substr(sql.find("Est.CODIGOMUNIC = Mu.CODIGOMUNIC ") + 33);
  };
  const auto escritorio = rodarSql({{"pOpcao", "5"}, {"pCodigoEscrit", "2"}});
  ASSERT_EQ(escritorio.size(), 1u);
  EXPECT_EQ(escritorio[0].rfind(" select Esc.CODIGOESCRIT, Pf.NOME,", 0), 0u);
  EXPECT_NE(escritorio[0].find("join TIPOLOGRADOURO  TL on"), std::string::npos);
  EXPECT_EQ(depoisDaBase(escritorio[0]), " where Esc.CODIGOESCRIT = 2  order by Esc.CODIGOESCRIT");
  const auto todos = rodarSql({{"pOpcao", "5"}});
  ASSERT_EQ(todos.size(), 1u);
  EXPECT_EQ(depoisDaBase(todos[0]), " order by Esc.CODIGOESCRIT");
}

// Kinds the report does not print run nothing and print nothing.
TEST_F(Etiqueta, OtherKindsRunNothing) {
  for (const char *opcao : {"0", "4", "8", "-1"}) {
    SCOPED_TRACE(opcao);
    EXPECT_TRUE(rodarSql({{"pOpcao", opcao}}).empty());
    EXPECT_TRUE(session->Report().Record().Sections().empty());
  }
  // Not a number: kind 1.
  EXPECT_EQ(rodarSql({{"pOpcao", "x"}}).size(), 2u);
}

TEST_F(Etiqueta, LabelsOfEachKind) {
  escritorios();
  movimento();
  const std::string zeta = "1001 Zeta Ltda | Cx. Postal 900 Agência Sé Sé 01001000 | São Paulo/SP";
  const std::string alfa = "1002 Alfa S/A | Av. B 2  Bela Vista 13000000 | Campinas/SP";
  const std::string beta = "1003 Beta ME | Cx. Postal 77  Centro 24020000 | Niterói/RJ";
  const test::Params marco = {{"pDataInicial", "01/03/2025"}, {"pDataFinal", "31/03/2025"}};
  struct Case {
    const char *nome;
    test::Params params;
    Lista etiquetas;
  } cases[] = {
      {"all clients by code", {{"pOpcao", "1"}}, {zeta, alfa, beta}},
      {"all clients by name", {{"pOpcao", "1"}, {"pOrdenar", "2"}}, {alfa, beta, zeta}},
      {"a list of clients", {{"pOpcao", "1"}, {"pCodigoCliente", "1002-1010"}}, {alfa, beta}},
      // 1001's invoice of office 2 has no contract there; 1002's is of April
      {"invoiced in March", Com(marco, {{"pOpcao", "2"}}), {zeta, beta}},
      {"invoiced in March by office 1 on account 3",
       Com(marco, {{"pOpcao", "2"}, {"pCodigoEscrit", "1"}, {"pCodigoCaixaConta", "3"}}),
       {zeta, beta}},
      {"invoiced in March by office 2", Com(marco, {{"pOpcao", "2"}, {"pCodigoEscrit", "2"}}), {}},
      {"invoiced at any time", {{"pOpcao", "2"}}, {zeta, alfa, beta}},
      {"fixed services, once per client", {{"pOpcao", "3"}}, {zeta, alfa}},
      {"fixed service 5", {{"pOpcao", "3"}, {"pServicoFixo", "5"}}, {zeta}},
      // distinct documents: A1 of both offices once, 1003's two installments apart
      {"receivables of March", Com(marco, {{"pOpcao", "6"}}), {zeta, beta, beta}},
      {"every receivable", {{"pOpcao", "6"}}, {zeta, alfa, beta, beta}},
      {"receivables of account 4", {{"pOpcao", "6"}, {"pCodigoCaixaConta", "4"}}, {alfa}},
      // 1003's contract was terminated
      {"active contracts", {{"pOpcao", "7"}}, {zeta, alfa}},
      {"active contracts of office 2", {{"pOpcao", "7"}, {"pCodigoEscrit", "2"}}, {alfa}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.nome);
    run(Com(kVazio, c.params));
    EXPECT_EQ(Etiquetas(session->Report().Record()), c.etiquetas);
  }
}

// One label per distinct document, in document order: series, invoice, document.
TEST_F(Etiqueta, ReceivablesInDocumentOrder) {
  movimento();
  auto &r = run(Com(kVazio, {{"pOpcao", "6"}, {"pOrdenar", "3"}}));
  Lista codigos;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->label)
      codigos.push_back(V(*e, "pCodigoCliente1"));
  EXPECT_EQ(codigos, (Lista{"1001", "1002", "1003", "1003"}));
}

// The billing address replaces the client's own, under the client's own
// name; its town is found by the suite's code (the national code would name
// Campinas for 1001 and lose 1003's).
TEST_F(Etiqueta, BillingAddressUnderTheClientsName) {
  auto &r = run(Com(kVazio, {{"pOpcao", "1"}, {"pCodigoCliente", "1001;1003"}}));
  EXPECT_EQ(Etiquetas(r), (Lista{"1001 Zeta Ltda | Cx. Postal 900 Agência Sé Sé 01001000 | São Paulo/SP",
                                 "1003 Beta ME | Cx. Postal 77  Centro 24020000 | Niterói/RJ"}));
  for (const TnrwRunEvent *e : r.Sections())
    EXPECT_TRUE(e->label == (e->section == 8)) << e->section;
}

// Offices: copies per office, from the establishment's address; an office
// without a street type gets no label.
TEST_F(Etiqueta, OfficeCopies) {
  escritorios();
  const std::string centro = "1 Escritório Centro | Rua Direita 10  Centro 01002000 | São Paulo/SP";
  const std::string norte = "2 Escritório Norte | Praça da Sé 20 Sala 2 Sé 01003000 | São Paulo/SP";
  struct Case {
    const char *copias;
    Lista etiquetas;
  } cases[] = {
      {"", {centro, norte}},
      {"x", {centro, norte}},
      {"-1", {centro, norte}},
      {"3", {centro, centro, centro, norte, norte, norte}},
      {"0", {}},
      {"-2", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.copias);
    auto &r = run(Com(kVazio, {{"pOpcao", "5"}, {"pQuantCopia", c.copias}}));
    EXPECT_EQ(Etiquetas(r), c.etiquetas);
    // progress per office, whatever its copies
    EXPECT_EQ(r.Of(K::Progress).size(), 2u);
  }
  EXPECT_EQ(Etiquetas(run(Com(kVazio, {{"pOpcao", "5"}, {"pCodigoEscrit", "2"}}))), Lista{norte});
  EXPECT_TRUE(Etiquetas(run(Com(kVazio, {{"pOpcao", "5"}, {"pCodigoEscrit", "3"}}))).empty());
}

// Every column of an address at its full length, a client's own, a billing
// address and an office's: each label line keeps to the form's 80 columns,
// the street and then the complement giving way to the number.
TEST_F(Etiqueta, LongAddressesStayOnTheLabel) {
  escritorios();
  const test::EnderecoCheio cheio;
  const std::string &tipo = cheio.tipo, &rua = cheio.rua, &complemento = cheio.complemento, &bairro = cheio.bairro;
  db.exec("update MUNICIPIO set NOMEMUNIC = '" + cheio.municipio + "'");
  db.exec("update CLIENTE set RAZAOSOCIALCLIENTE = '" + test::TextoCheio("Comércio Ltda ", 100) +
          "', LOGRADCLIENTE = '" + tipo + "', ENDERECOCLIENTE = '" + rua +
          "', NUMENDERCLIENTE = '1234567890', COMPLENDERCLIENTE = '" + complemento + "', BAIRROENDERCLIENTE = '" +
          bairro + "'");
  db.exec("update CLIENTECOBRANCA set LOGRADCOBRANCA = '" + tipo + "', ENDERECOCOBRANCA = '" + rua +
          "', NUMENDERCOBRANCA = '1234567890', COMPLENDERCOBRANCA = '" + complemento + "', BAIRROENDERCOBRANCA = '" +
          bairro + "'");
  db.exec("update TIPOLOGRADOURO set DESCRTIPOLOGRAD = '" + tipo + "'");
  db.exec("update ESTAB set ENDERECOESTAB = '" + rua + "', NUMENDERESTAB = '1234567890', COMPLENDERESTAB = '" +
          complemento + "', BAIRROENDERESTAB = '" + bairro + "'");
  // "{pLograd} {pEndereco}, {pNumEnder} {pComplEnder}": 34 columns fixed, the
  // street cut to 20, the complement to 26 and its blank at the end.
  const std::string linha = tipo + " " + Copy(rua, 1, 20) + ", 1234567890 " + TrimRight(Copy(complemento, 1, 26));
  for (const char *opcao : {"1", "5"}) {
    SCOPED_TRACE(opcao);
    auto &r = run(Com(kVazio, {{"pOpcao", opcao}}));
    EXPECT_EQ(test::LinhasLargas(r, "nTesOREtiqueta", 80), std::vector<std::string>{});
    int etiquetas = 0;
    for (const TnrwRunEvent *e : r.Sections())
      if (e->label) {
        ++etiquetas;
        ASSERT_GE(e->lines.size(), 2u);
        EXPECT_EQ(e->lines[1], linha) << V(*e, "pCodigoCliente1");
      }
    EXPECT_GE(etiquetas, 2);
  }
}

// The office code reaches the statement only as an integer: any other text
// is refused at its field before a statement runs, in each kind that uses it.
TEST_F(Etiqueta, OfficeCodeMustBeAnInteger) {
  escritorios();
  movimento();
  for (const char *opcao : {"2", "5", "7"})
    for (const char *codigo : {"1 or 1=1", "1;2", "0x1", "1,5"}) {
      SCOPED_TRACE(std::string(opcao) + " " + codigo);
      std::vector<std::string> sql;
      try {
        sql = rodarSql({{"pOpcao", opcao}, {"pCodigoEscrit", codigo}});
        ADD_FAILURE() << "accepted";
      } catch (const EnParam &e) {
        EXPECT_EQ(e.ParamName(), "pCodigoEscrit");
      }
      EXPECT_TRUE(sql.empty());
      EXPECT_TRUE(session->Report().Record().Sections().empty());
    }
  // The kinds without an office leave the field alone.
  EXPECT_EQ(Etiquetas(run(Com(kVazio, {{"pOpcao", "3"}, {"pCodigoEscrit", "1 or 1=1"}}))).size(), 2u);
}

// Progress after each row; a request to stop is not honoured.
TEST_F(Etiqueta, ProgressPerRowWithoutCancel) {
  sessao().Report().SetProgressHandler([](int, int) { return true; });
  auto &r = run(Com(kVazio, {{"pOpcao", "1"}}));
  EXPECT_EQ(Etiquetas(r).size(), 3u);
  Lista progresso;
  for (const TnrwRunEvent *e : r.Of(K::Progress))
    progresso.push_back(std::to_string(e->position) + "/" + std::to_string(e->total));
  EXPECT_EQ(progresso, (Lista{"1/3", "2/3", "3/3"}));
}

// A bad inclusion list or date runs nothing.
TEST_F(Etiqueta, BadInputRunsNothing) {
  sessao();
  std::vector<StatementLogEntry> log;
  nDMConexao()->SetStatementLog(&log);
  EXPECT_THROW(run(Com(kVazio, {{"pOpcao", "1"}, {"pCodigoCliente", "1; drop table CLIENTE"}})), EConvertError);
  EXPECT_THROW(run(Com(kVazio, {{"pOpcao", "6"}, {"pDataInicial", "31/02/2025"}, {"pDataFinal", "31/03/2025"}})),
               EConvertError);
  nDMConexao()->SetStatementLog(nullptr);
  EXPECT_TRUE(log.empty());
}

// The dialog enables the fields of the chosen kind; any other kind disables them all.
TEST_F(Etiqueta, DialogEnablesTheFieldsOfTheKind) {
  sessao().OpenDialog();
  const char *const campos[] = {"pCodigoCliente", "pDataInicial", "pDataFinal",        "pServicoFixo",
                                "pCodigoEscrit",  "pQuantCopia",  "pCodigoCaixaConta", "pOrdenar"};
  struct Case {
    const char *opcao;
    const char *ligados; // one letter per field above: 1 on, 0 off
  } cases[] = {
      {"1", "10000001"}, {"2", "01101011"}, {"3", "00010001"}, {"5", "00001100"}, {"6", "01100011"},
      {"7", "00001011"}, {"4", "00000000"}, {"0", "00000000"}, {"9", "00000000"}, {"", "00000000"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.opcao);
    session->SetParam("pOpcao", c.opcao);
    std::string ligados;
    for (const char *campo : campos)
      ligados += session->Report().EdFindFieldControl(campo)->Enabled() ? '1' : '0';
    EXPECT_EQ(ligados, c.ligados);
  }
  // Another field's change leaves them as they are.
  session->SetParam("pOpcao", "5");
  session->SetParam("pOrdenar", "2");
  EXPECT_TRUE(session->Report().EdFindFieldControl("pQuantCopia")->Enabled());
  EXPECT_FALSE(session->Report().EdFindFieldControl("pOrdenar")->Enabled());
}

TEST_F(Etiqueta, DefinitionPrintsAnAddressBlock) {
  auto &r = run(Com(kVazio, {{"pOpcao", "1"}, {"pCodigoCliente", "1002"}}));
  const auto secoes = r.Sections();
  ASSERT_EQ(secoes.size(), 2u);
  EXPECT_EQ(secoes[0]->section, 1);
  EXPECT_EQ(secoes[0]->lines[0].find("Etiquetas de Endereçamento"), 0u);
  EXPECT_NE(secoes[0]->lines[0].find("Impresso em 10/02/2026"), std::string::npos);
  EXPECT_EQ(secoes[1]->lines[0], "Alfa S/A" + std::string(58, ' ') + "1002");
  EXPECT_EQ(secoes[1]->lines[1], "Av. B, 2 ");
  EXPECT_EQ(secoes[1]->lines[2], "Bela Vista");
  EXPECT_EQ(secoes[1]->lines[3], "13000000  Campinas - SP");
}
