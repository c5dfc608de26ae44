// The fee-adjustment letter, run through the plug-in: one letter per adjusted
// service with the office's logo, city and date, the body as the office
// writes it, the footer; the selection, the queries and the bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportFixture.h"
#include "app/Conexao.h"
#include "engine/Modules.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

using test::Com;
using test::Params;
using test::V;
using K = TnrwRunEvent::Kind;
using Lista = std::vector<std::string>;

// Office 1 (Contabilidade Íris, Campinas, a logo, a default address) and
// office 2 (no logo, no default address, no complement). Clients Alfa (10),
// Beta (20) and Gama (30).
class CartaReajuste : public test::ReportFixture {
protected:
  CartaReajuste() : ReportFixture("nTesORCartaReajuste") {}
  void SetUp() override {
    db.insert("EMPRESA", "CODIGOEMPRESA, NOMEEMPRESA, LOGOTIPOEMPRESA",
              {{1, "Contabilidade Íris Ltda", std::string("LOGO")}, {2, "Contábil Mar Azul", nullptr}});
    db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{1, 1, 1}, {2, 2, 1}});
    db.insert("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, NOMEMUNIC", {{100, "SP", "Campinas"}, {200, "RJ", "Niterói"}});
    db.insert(
        "ESTAB",
        "CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, ENDERECOESTAB, NUMENDERESTAB, COMPLENDERESTAB, "
        "BAIRROENDERESTAB, CODIGOMUNIC, SIGLAESTADO, NUMEROFONE, PAGINAINTERNET",
        {{1, 1, "Contabilidade Íris Ltda", "Rua das Flores", "120", "Sala 3", "Centro", 100, "SP", "3333-4444",
          "www.iris.com.br"},
         {2, 1, "Contábil Mar Azul", "Av. Atlântica", "500", nullptr, "Icaraí", 200, "RJ", "2222-1111", nullptr}});
    db.insert("ENDERECO", "CODIGOENDERECO, LOGRADOURO, CODIGOMUNIC, SIGLAESTADO",
              {{1, "Rua das Flores", 100, "SP"}, {2, "Rua do Porto", 200, "RJ"}});
    // The office's default address gives the letter's town; another one does not.
    db.insert("PESSOAENDERECO", "CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO", {{1, 2, 0}, {1, 1, 1}, {2, 2, 0}});
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{10, "Alfa Ltda"}, {20, "Beta SA"}, {30, "Gama ME"}});
    // office, client, service, new, previous, start, end, last adjustment
    db.insert("SERVICOFIXO",
              "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOMOEDA, VALORSERVICOFIXO, VALORANTERIORSERVICO, "
              "COMPETINICIALVALID, COMPETFINALVALID, COMPETULTIMOREAJUSTE",
              {{1, 10, 1, 0, 105.0, 100.0, "2024-01-01", nullptr, "2025-01-01"},
               {1, 10, 2, 0, 200.0, 200.0, "2024-01-01", nullptr, "2025-01-01"},      // unchanged
               {1, 20, 1, 0, 300.0, 250.0, "2024-01-01", "2025-12-31", "2025-01-01"}, // validity ends
               {1, 30, 1, 0, 400.0, 380.0, "2024-01-01", nullptr, "2025-01-15"},
               {1, 30, 2, 0, 90.0, 80.0, "2023-01-01", nullptr, "2024-01-01"}, // adjusted before
               {2, 10, 1, 0, 500.0, 450.0, "2024-01-01", nullptr, "2025-01-01"}});
  }
  std::vector<StatementLogEntry> log;
  void registrar() {
    sessao();
    nDMConexao()->SetStatementLog(&log);
  }
};

const Params kCarta = {{"pCodigoEscrit", "1"},
                       {"pCodigoCliente", ""},
                       {"pDataReajusteInicial", "01/01/2025"},
                       {"pDataReajusteFinal", "31/01/2025"},
                       {"pExibirServicoSemReajuste", "0"},
                       {"pPercentualReajuste", "5,5"},
                       {"pIndiceMonetario", "IGP-M"},
                       {"pDataCartaReajuste", "02/01/2025"},
                       {"pAssunto", "Reajuste anual"}};

// The client of each letter, in order.
Lista Clientes(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 8)
      out.push_back(V(*e, "pNomeCliente"));
  return out;
}

const TnrwRunEvent *PrimeiraCarta(const TnrwRunRecord &r) {
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 8)
      return e;
  return nullptr;
}

std::string Corpo(const std::string &escritorio, const std::string &percentual, const std::string &indice) {
  return "      Por meio desta agradecemos a parceria, e aproveitamos para lhes informar para que vossa empresa "
         "continue primando por qualidade e excelência na prestação dos serviços, a partir deste mês o valor de "
         "vossos serviços junto a empresa " +
         escritorio + " será reajustado em " + percentual + "% cujo índice utilizado é " + indice +
         ".\r\n\r\n      Salientamos que, o reajuste é previsto em cláusula contratual, aplicável a cada vigência "
         "contratual.\r\n\r\n      Certos de sua compreensão, nos colocamos a seu dispor para sanar qualquer dúvida "
         "que por ventura houver.";
}

} // namespace

// Each letter on a page of its own: sections 8 and 10; the reference, the
// client, the town of the default address and the date written out, the
// body with the percentage in four decimals, the footer and the logo.
TEST_F(CartaReajuste, OneLetterPerAdjustedService) {
  auto &r = run(kCarta);
  Lista secoes;
  for (const TnrwRunEvent *e : r.Sections())
    secoes.push_back(std::to_string(e->page) + ":" + std::to_string(e->section));
  EXPECT_EQ(secoes, (Lista{"1:1", "1:8", "1:10", "2:1", "2:8", "2:10"}));
  EXPECT_EQ(Clientes(r), (Lista{"Alfa Ltda", "Gama ME"}));
  const TnrwRunEvent *carta = PrimeiraCarta(r);
  ASSERT_NE(carta, nullptr);
  EXPECT_EQ(V(*carta, "pTextoEtiqueta"), "Ref.: Reajuste anual");
  EXPECT_EQ(V(*carta, "pDataExtenso"), "Campinas SP, 2 de janeiro de 2025");
  EXPECT_EQ(V(*carta, "pTextoRodape"), "End: Rua das Flores, 120-Sala 3 Centro Campinas-SP 3333-4444 www.iris.com.br");
  EXPECT_EQ(V(*carta, "pTextoMemo"), Corpo("Contabilidade Íris Ltda", "5,5000", "IGP-M"));
  ASSERT_EQ(carta->objects.size(), 1u);
  EXPECT_EQ(carta->objects[0].name, "Imagem");
  EXPECT_EQ(carta->objects[0].imageSize, 4) << "the office's logo";
  EXPECT_EQ(r.Of(K::Progress).size(), 2u);
}

// The percentage as typed, four decimals before the "%"; the index as typed.
TEST_F(CartaReajuste, ThePercentageAndTheIndex) {
  const struct {
    const char *percentual, *escrito, *indice;
  } casos[] = {{"5,5", "5,5000", "IPCA"},
               {"10", "10,0000", "INPC/IBGE"},
               {" 3,14159 ", "3,1416", ""},
               {"-1,25", "-1,2500", "IGP-M"}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.percentual);
    auto &r = run(Com(kCarta, {{"pPercentualReajuste", c.percentual}, {"pIndiceMonetario", c.indice}}));
    const TnrwRunEvent *carta = PrimeiraCarta(r);
    ASSERT_NE(carta, nullptr);
    EXPECT_EQ(V(*carta, "pTextoMemo"), Corpo("Contabilidade Íris Ltda", c.escrito, c.indice));
  }
}

// Unchanged services get letters only with the switch at 1; a service whose
// validity ends gets none; a client list narrows the letters.
TEST_F(CartaReajuste, WhichServicesGetALetter) {
  const struct {
    Params extra;
    Lista clientes;
  } casos[] = {
      {{{"pExibirServicoSemReajuste", "1"}}, {"Alfa Ltda", "Alfa Ltda", "Gama ME"}},
      {{{"pExibirServicoSemReajuste", ""}}, {"Alfa Ltda", "Gama ME"}},
      {{{"pExibirServicoSemReajuste", "2"}}, {"Alfa Ltda", "Gama ME"}},
      {{{"pCodigoCliente", " 20-30 "}}, {"Gama ME"}},
      {{{"pDataReajusteInicial", "15/01/2025"}}, {"Gama ME"}},
      {{{"pCodigoEscrit", "2"}}, {"Alfa Ltda"}},
  };
  for (const auto &c : casos) {
    EXPECT_EQ(Clientes(run(Com(kCarta, c.extra))), c.clientes);
  }
}

// An office without a default address: the date line begins with ", "; an
// empty complement keeps its hyphen; no logo: an empty picture.
TEST_F(CartaReajuste, AnOfficeWithoutDefaultAddressOrComplement) {
  auto &r = run(Com(kCarta, {{"pCodigoEscrit", "2"}}));
  const TnrwRunEvent *carta = PrimeiraCarta(r);
  ASSERT_NE(carta, nullptr);
  EXPECT_EQ(V(*carta, "pDataExtenso"), ", 2 de janeiro de 2025");
  EXPECT_EQ(V(*carta, "pTextoRodape"), "End: Av. Atlântica, 500- Icaraí Niterói-RJ 2222-1111 ");
  EXPECT_EQ(V(*carta, "pTextoMemo"), Corpo("Contábil Mar Azul", "5,5000", "IGP-M"));
  EXPECT_EQ(carta->objects[0].imageSize, 0);
}

// A definition without the picture "Imagem" prints the letters without a
// logo instead of failing on the missing picture.
TEST_F(CartaReajuste, ADefinitionWithoutThePicture) {
  TnrwDefinition def = definicao();
  def.objects.clear();
  sessao(def);
  EXPECT_EQ(Clientes(run(kCarta)), (Lista{"Alfa Ltda", "Gama ME"}));
}

// Two queries and the town's lookup, whatever the number of letters; no
// service: nothing printed, no lookup, no message.
TEST_F(CartaReajuste, QueriesAndNoServices) {
  registrar();
  run(kCarta);
  EXPECT_EQ(log.size(), 3u);
  log.clear();
  auto &r = run(Com(kCarta, {{"pDataReajusteInicial", "01/02/2025"}, {"pDataReajusteFinal", "28/02/2025"}}));
  EXPECT_TRUE(r.Sections().empty());
  EXPECT_TRUE(r.Of(K::Message).empty());
  EXPECT_EQ(log.size(), 2u);
}

// A stop request does not end the run.
TEST_F(CartaReajuste, AStopIsIgnored) {
  sessao().Report().SetProgressHandler([](int, int) { return true; });
  EXPECT_EQ(Clientes(run(Com(kCarta, {{"pExibirServicoSemReajuste", "1"}}))),
            (Lista{"Alfa Ltda", "Alfa Ltda", "Gama ME"}));
}

// A percentage that is no number, or a letter date that is blank or no date,
// stops the run at that field before anything is read or printed.
TEST_F(CartaReajuste, BadPercentageOrDateStopAtTheField) {
  const struct {
    const char *nome, *valor;
  } casos[] = {{"pPercentualReajuste", ""},          {"pPercentualReajuste", "cinco"},
               {"pPercentualReajuste", "5.5"},       {"pPercentualReajuste", "5%"},
               {"pPercentualReajuste", "1e999"},     {"pDataCartaReajuste", ""},
               {"pDataCartaReajuste", "31/02/2025"}, {"pDataCartaReajuste", "2025-01-02"}};
  registrar();
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.nome) + "=" + c.valor);
    log.clear();
    try {
      run(Com(kCarta, {{c.nome, c.valor}}));
      ADD_FAILURE() << "no error";
    } catch (const EnParam &e) {
      EXPECT_EQ(e.ParamName(), c.nome);
    }
    EXPECT_TRUE(session->Report().Record().Sections().empty());
    EXPECT_TRUE(log.empty());
  }
}
