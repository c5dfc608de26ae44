// The collection letter run through its plug-in on small databases: deduction
// of receipts, one letter per client, accounts, totals, the place line and
// the dialog.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Render.h"
#include "ReportFixture.h"
#include "ReportSession.h"
#include "TestDatabase.h"
#include "app/Conexao.h"
#include "engine/Definition.h"
#include "engine/Dialog.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

using test::Com;
using test::Params;
using test::V;
using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;

const char *const kNome = "nTesORCartaInadimplente";

// Offices 1 and 2 in two towns, office 3 without a company, office 4 whose
// establishment's town is unknown. Clients 10 and 30 share a name; client 10
// has a contract in offices 1 and 2 with different accounts.
class CartaInadimplenteTest : public test::ReportFixture {
protected:
  CartaInadimplenteTest() : ReportFixture(kNome) {}
  void SetUp() override {
    db.insert("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, NOMEMUNIC", {{1, "SP", "Ribeirão Preto"}, {2, "SP", "Campinas"}});
    db.insert("ESTAB", "CODIGOEMPRESA, CODIGOESTAB, CODIGOMUNIC, SIGLAESTADO",
              {{100, 1, 1, "SP"}, {200, 1, 2, "SP"}, {400, 1, 99, "SP"}});
    db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB",
              {{1, 100, 1}, {2, 200, 1}, {3, nullptr, nullptr}, {4, 400, 1}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE",
              {{10, "Alfa Ltda"}, {20, "Beta SA"}, {30, "Alfa Ltda"}, {40, "Gama ME"}});
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA, PERCJUROMESCAIXACONTA, PERCMULTACAIXACONTA",
              {{1, "Banco A", 3.0, 2.0}, {2, "Banco B", 6.0, 10.0}});
    db.insert(
        "SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, CODIGOCAIXACONTA",
        {{1, 10, 2}, {2, 10, 1}, {1, 20, 1}, {2, 20, 1}, {3, 20, 1}, {1, 30, nullptr}, {3, 30, nullptr}, {4, 40, 1}});
  }

  // office, document, client, due date, value, status, account (nullptr: none)
  void titulos(std::initializer_list<DbRow> rows) {
    db.insert("CONTARECEBER",
              "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAVCTOCR, VALORCR, STATUSCR, CODIGOCAIXACONTA", rows);
  }
  // office, document, sequence, date, received, discount
  void recebidas(std::initializer_list<DbRow> rows) {
    db.insert("CONTARECEBIDA", "CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR", rows);
  }
};

// The record as short lines: titles, totals, the base-date and closing
// sections, page ends.
Lista Linhas(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::PageEnd)
      out.push_back("page end (" + e.detail + ")");
    if (e.kind != K::Section)
      continue;
    switch (e.section) {
    case 9:
      out.push_back("9 " + V(e, "pRazaoSocial") + "|" + V(e, "D1") + "|" + V(e, "D2") + "|" + V(e, "D3") + "|" +
                    V(e, "D4") + "|" + V(e, "D5") + "|" + V(e, "pNfse"));
      break;
    case 10:
      out.push_back("10 " + V(e, "TD3") + "|" + V(e, "TD4") + "|" + V(e, "TD5") + "|" + V(e, "TD3D4"));
      break;
    case 11:
      out.push_back("11");
      break;
    case 12:
      out.push_back("12 " + V(e, "pMunicipio"));
      break;
    default:
      break;
    }
  }
  return out;
}

// Each letter as its client's name and its documents in print order.
Lista Cartas(const TnrwRunRecord &r) {
  Lista cartas;
  std::string atual;
  for (const auto *e : r.Sections()) {
    if (e->section == 9)
      atual += (atual.empty() ? V(*e, "pRazaoSocial") + ":" : "") + " " + V(*e, "D1");
    else if (e->section == 10) {
      cartas.push_back(atual);
      atual.clear();
    }
  }
  return cartas;
}

const Params kBase = {{"pDataFinal", "31/01/2026"},
                      {"pDataEmissao", "05/04/2025"},
                      {"pOrdenar", "2"},
                      {"pCalcularJuros", "1"},
                      {"pDataBase", "09/02/2026"}};
// Partly paid (the rest, interest and fine on it), paid in full by value plus
// discount, paid beyond its value, settled after the final date, due after it.
TEST_F(CartaInadimplenteTest, ReceiptsUpToTheFinalDateAreDeducted) {
  titulos({{1, "B1", 20, "2026-01-10", 1000.0, 1, 1},
           {1, "B2", 20, "2026-01-10", 100.0, 3, 1},
           {1, "B3", 20, "2026-01-10", 50.0, 3, 1},
           {1, "B4", 20, "2026-01-10", 200.0, 3, 1},
           {1, "B5", 20, "2026-02-10", 300.0, 1, 1}});
  recebidas({{1, "B1", 1, "2026-01-12", 300.0, 0.0},
             {1, "B1", 2, "2026-01-20", 100.0, 0.0},
             {1, "B2", 1, "2026-01-15", 90.0, 10.0},
             {1, "B3", 1, "2026-01-15", 70.0, 0.0},
             {1, "B4", 1, "2026-02-05", 200.0, 0.0}});
  // 30 days late at 3% a month and a 2% fine.
  EXPECT_EQ(Linhas(run(kBase)), (Lista{"9 Beta SA|B1|10/01/2026|600,00|18,00|12,00|",
                                       "9 Beta SA|B4|10/01/2026|200,00|6,00|4,00|", "10 800,00|24,00|16,00|840,00",
                                       "11", "12 Ribeirão Preto, 5 de abril de 2025", "page end (pending)"}));
}

// An empty discount or receipt value counts as 0: the title paid whole
// without a discount is not owed.
TEST_F(CartaInadimplenteTest, EmptyReceiptColumnsCountAsZero) {
  titulos({{1, "E1", 20, "2026-01-10", 500.0, 1, 1}, {1, "E2", 20, "2026-01-10", 500.0, 1, 1}});
  recebidas({{1, "E1", 1, "2026-01-12", 500.0, nullptr},
             {1, "E2", 1, "2026-01-12", 200.0, nullptr},
             {1, "E2", 2, "2026-01-13", nullptr, 100.0}});
  EXPECT_EQ(Linhas(run(Com(kBase, {{"pCalcularJuros", "0"}, {"pDataBase", ""}}))),
            (Lista{"9 Beta SA|E2|10/01/2026|200,00|0,00|0,00|", "10 200,00|0,00|0,00|200,00",
                   "12 Ribeirão Preto, 5 de abril de 2025", "page end (pending)"}));
}

// Each office's receipts pay its own title: the one paid in office 1 is gone,
// the one partly paid in office 2 owes the rest.
TEST_F(CartaInadimplenteTest, SameDocumentInTwoOfficesTakesItsOwnReceipts) {
  titulos({{1, "X1", 10, "2026-01-10", 1000.0, 1, 1}, {2, "X1", 10, "2026-01-10", 1000.0, 1, 1}});
  recebidas({{1, "X1", 1, "2026-01-12", 1000.0, 0.0}, {2, "X1", 1, "2026-01-12", 300.0, 0.0}});
  EXPECT_EQ(Linhas(run(Com(kBase, {{"pCalcularJuros", "0"}, {"pDataBase", ""}}))),
            (Lista{"9 Alfa Ltda|X1|10/01/2026|700,00|0,00|0,00|", "10 700,00|0,00|0,00|700,00",
                   "12 Campinas, 5 de abril de 2025", "page end (pending)"}));
}

// Documents interleave the clients, two of whom share a name: every client
// still gets one letter, with either order.
TEST_F(CartaInadimplenteTest, OneLetterPerClientWhateverTheOrder) {
  titulos({{1, "D1", 10, "2026-01-10", 10.0, 1, 1},
           {1, "D2", 30, "2026-01-10", 10.0, 1, 1},
           {1, "D3", 20, "2026-01-10", 10.0, 1, 1},
           {2, "D4", 10, "2026-01-10", 10.0, 1, 1},
           {1, "D5", 30, "2026-01-10", 10.0, 1, 1},
           {1, "D6", 10, "2026-01-10", 10.0, 1, 1}});
  auto ordenadas = [](Lista cartas) {
    // Within a letter the order by name alone is the database's.
    for (std::string &c : cartas) {
      const auto doisPontos = c.find(':');
      std::vector<std::string> docs;
      for (size_t i = doisPontos + 2; i < c.size(); i += 3)
        docs.push_back(c.substr(i, 2));
      std::sort(docs.begin(), docs.end());
      c = c.substr(0, doisPontos + 1);
      for (const auto &d : docs)
        c += " " + d;
    }
    return cartas;
  };
  const Lista esperado = {"Alfa Ltda: D1 D4 D6", "Alfa Ltda: D2 D5", "Beta SA: D3"};
  EXPECT_EQ(Cartas(run(Com(kBase, {{"pOrdenar", "2"}}))), esperado);
  EXPECT_EQ(ordenadas(Cartas(run(Com(kBase, {{"pOrdenar", "1"}})))), esperado);
  EXPECT_EQ(ordenadas(Cartas(run(Com(kBase, {{"pOrdenar", ""}})))), esperado);
}

TEST_F(CartaInadimplenteTest, AccountFromTheTitleElseItsOfficesContract) {
  // Own account Banco B; client 10's contract: Banco B in office 1, Banco A
  // in office 2; client 30's contract has no account.
  titulos({{1, "A1", 20, "2026-01-10", 1000.0, 1, 2},
           {1, "A2", 10, "2026-01-10", 1000.0, 1, nullptr},
           {2, "A3", 10, "2026-01-10", 1000.0, 1, nullptr},
           {1, "A4", 30, "2026-01-10", 1000.0, 1, nullptr}});
  Lista linhas;
  for (const auto *e : run(kBase).Sections())
    if (e->section == 9)
      linhas.push_back(V(*e, "D1") + " " + V(*e, "D4") + " " + V(*e, "D5"));
  EXPECT_EQ(linhas, (Lista{"A2 60,00 100,00", "A3 30,00 20,00", "A4 0,00 0,00", "A1 60,00 100,00"}));
}

// 4,00 one day late at 3% a month: 0,004 of interest each, 0,08 of fine. The
// letter's interest rounds back to 0,00 at every addition; section 11 only
// with a base date.
TEST_F(CartaInadimplenteTest, TotalsRoundAtEveryAdditionAndTheBaseDateSection) {
  titulos({{1, "R1", 20, "2026-01-30", 4.0, 1, 1},
           {1, "R2", 20, "2026-01-30", 4.0, 1, 1},
           {1, "R3", 20, "2026-01-30", 4.0, 1, 1}});
  recebidas({{1, "R3", 1, "2026-01-31", 0.5, 0.0}});
  const Lista titulosImpressos = {"9 Beta SA|R1|30/01/2026|4,00|0,00|0,08|", "9 Beta SA|R2|30/01/2026|4,00|0,00|0,08|",
                                  "9 Beta SA|R3|30/01/2026|3,50|0,00|0,07|"};
  Lista comBase = titulosImpressos;
  comBase.insert(comBase.end(),
                 {"10 11,50|0,00|0,23|11,73", "11", "12 Ribeirão Preto, 5 de abril de 2025", "page end (pending)"});
  EXPECT_EQ(Linhas(run(Com(kBase, {{"pDataBase", "31/01/2026"}}))), comBase);

  // Without a base date nothing is overdue and there is no section 11.
  EXPECT_EQ(Linhas(run(Com(kBase, {{"pDataBase", ""}}))),
            (Lista{"9 Beta SA|R1|30/01/2026|4,00|0,00|0,00|", "9 Beta SA|R2|30/01/2026|4,00|0,00|0,00|",
                   "9 Beta SA|R3|30/01/2026|3,50|0,00|0,00|", "10 11,50|0,00|0,00|11,50",
                   "12 Ribeirão Preto, 5 de abril de 2025", "page end (pending)"}));
}

// Every letter carries the place line of its first title's office: a town,
// the date alone (no company), ", " and the date (town unknown).
TEST_F(CartaInadimplenteTest, PlaceLineOfEachLettersOffice) {
  titulos({{1, "L1", 10, "2026-01-10", 10.0, 1, 1},
           {3, "L2", 30, "2026-01-10", 10.0, 1, 1},
           {2, "L3", 20, "2026-01-10", 10.0, 1, 1},
           {3, "L4", 20, "2026-01-11", 10.0, 1, 1},
           {4, "L5", 40, "2026-01-10", 10.0, 1, 1}});
  Lista linhas;
  for (const auto *e : run(kBase).Sections())
    if (e->section == 12)
      linhas.push_back(V(*e, "pMunicipio"));
  EXPECT_EQ(linhas, (Lista{"Ribeirão Preto, 5 de abril de 2025", "5 de abril de 2025", "Campinas, 5 de abril de 2025",
                           ", 5 de abril de 2025"}));
}

TEST_F(CartaInadimplenteTest, LetterDateIsStrictWhetherOrNotALetterPrints) {
  // No open title: nothing printed, the place line is the date alone.
  titulos({{1, "Z1", 20, "2026-01-10", 100.0, 3, 1}});
  recebidas({{1, "Z1", 1, "2026-01-11", 100.0, 0.0}});
  auto &vazio = run(kBase);
  EXPECT_TRUE(vazio.Sections().empty());
  EXPECT_EQ(sessao().Report().GetParams()->GetValues("pMunicipio"), "5 de abril de 2025");

  // A bad date is the conversion error before any section, with or without
  // an open title.
  for (bool aberto : {false, true}) {
    if (aberto) {
      nDMConexao()->Close();
      session.reset();
      titulos({{1, "Z2", 20, "2026-01-10", 100.0, 1, 1}});
    }
    for (const char *data : {"", "31/02/2026", "amanhã"}) {
      SCOPED_TRACE(std::string(data) + (aberto ? " open title" : " no title"));
      EXPECT_THROW(run(Com(kBase, {{"pDataEmissao", data}})), EConvertError);
      EXPECT_TRUE(sessao().Report().Record().Sections().empty());
    }
  }
}

// Which titles are read: the period, the lists, discharged contracts, titles
// without a contract in their office.
TEST_F(CartaInadimplenteTest, SelectionOfTitles) {
  titulos({{1, "S1", 10, "2025-12-20", 10.0, 1, 1},
           {1, "S2", 10, "2026-01-10", 10.0, 1, 1},
           {2, "S3", 10, "2026-01-10", 10.0, 1, 1},
           {1, "S4", 20, "2026-01-10", 10.0, 1, 1},
           {3, "S5", 10, "2026-01-10", 10.0, 1, 1}});
  db.exec("update SERVICOCONTRATO set DATABAIXACLIENTE = '2025-06-30' "
          "where CODIGOESCRIT = 2 and CODIGOCLIENTE = 10");
  struct Caso {
    Params params;
    Lista cartas;
  } casos[] = {
      {{}, {"Alfa Ltda: S1 S2 S3", "Beta SA: S4"}},
      {{{"pDataInicial", "01/01/2026"}}, {"Alfa Ltda: S2 S3", "Beta SA: S4"}},
      {{{"pDataInicial", "xx"}}, {"Alfa Ltda: S1 S2 S3", "Beta SA: S4"}},
      {{{"pClientesBaixados", "0"}}, {"Alfa Ltda: S1 S2", "Beta SA: S4"}},
      {{{"pCodigoEscrit", " 2 "}}, {"Alfa Ltda: S3"}},
      {{{"pCodigoCliente", "15-25"}}, {"Beta SA: S4"}},
      {{{"pCodigoEscrit", "1"}, {"pCodigoCliente", "10;30"}}, {"Alfa Ltda: S1 S2"}},
      {{{"pDataFinal", ""}}, {}},
  };
  // Each case starts from blank selections.
  const Params limpos =
      Com(kBase, {{"pDataInicial", ""}, {"pClientesBaixados", ""}, {"pCodigoEscrit", ""}, {"pCodigoCliente", ""}});
  for (const Caso &c : casos) {
    std::string nome;
    for (const auto &[k, v] : c.params)
      nome += k + "=" + v + " ";
    SCOPED_TRACE(nome);
    EXPECT_EQ(Cartas(run(Com(limpos, c.params))), c.cartas);
  }
  EXPECT_THROW(run(Com(kBase, {{"pCodigoCliente", "10; drop table CLIENTE"}})), EConvertError);
}

TEST_F(CartaInadimplenteTest, ProgressIsShownAndACancelDoesNotStop) {
  titulos({{1, "P1", 20, "2026-01-10", 10.0, 1, 1}});
  sessao().Report().SetProgressHandler([](int, int) { return true; });
  auto &r = run(kBase);
  Lista progresso;
  for (const TnrwRunEvent &e : r.events)
    if (e.kind == K::Progress)
      progresso.push_back(std::to_string(e.position) + "/" + std::to_string(e.total));
  EXPECT_EQ(progresso, (Lista{"1/5", "2/5", "3/5"}));
  EXPECT_EQ(Cartas(r), (Lista{"Beta SA: P1"}));
}

TEST_F(CartaInadimplenteTest, DefinitionReadsAsALetter) {
  titulos({{1, "T1", 20, "2026-01-10", 1000.0, 1, 1}});
  sessao().Report().SetPrintDate(EncodeDate(2026, 2, 10));
  const std::string texto = host::RenderText(run(kBase), kNome);
  for (const char *trecho :
       {"Carta de Cobrança", "Impresso em: 10/02/2026  Página:    1", "Vencidos até: 31/01/2026",
        "Juros e multa até: 09/02/2026", "\nBeta SA\n",
        "\nDocumento            Vencimento NFS-e                Valor em aberto        Juros        Multa\n",
        "\nT1                   10/01/2026                             1.000,00        30,00        20,00\n",
        "\n                                             Totais:        1.000,00        30,00        20,00\n",
        "Total devido, com juros e multa: 1.050,00", "Juros e multa calculados até 09/02/2026;",
        "\nRibeirão Preto, 5 de abril de 2025\n"})
    EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
}

// The interest options of the dialog, as in the receivables report.
TEST_F(CartaInadimplenteTest, DialogKeepsTheInterestOptionsInAgreement) {
  host::ReportSession &s = sessao();
  s.OpenDialog();
  TnrwDialogSession &d = s.Dialog();
  TnrwReport &rep = s.Report();
  auto ed = [&](const char *name) { return rep.EdFindFieldControl(name); };
  auto estado = [&](const char *name) {
    const TnFraControle *e = ed(name);
    return std::string(e->Enabled() ? "on" : "off") + (e->Required() ? " required" : "") + " '" + e->GetAsString() +
           "'";
  };

  struct Passo {
    const char *parametro, *texto;
    const char *dataBase, *tipo, *moeda;
  } passos[] = {
      // The dialog opens with the calculation off: the base date, the kind and the currency off.
      {"pDataBase", "09/02/2026", "off '09/02/2026'", "off '1'", "off ''"},
      {"pCalcularJuros", "1", "on required '09/02/2026'", "on required '1'", "off ''"},
      {"pTipo", "2", "on required '09/02/2026'", "on required '2'", "on required ''"},
      {"pCodigoMoeda", "5", "on required '09/02/2026'", "on required '2'", "on required '5'"},
      // Off: the base date emptied, the currency off though pTipo holds 2.
      {"pCalcularJuros", "0", "off ''", "off '2'", "off '5'"},
      {"pTipo", "1", "off ''", "off '1'", "off ''"},
      // pTipo 2 with the calculation off still asks for the currency.
      {"pTipo", "2", "off ''", "off '2'", "on required ''"},
      {"pCalcularJuros", "", "off ''", "off '2'", "off ''"},
  };
  for (const Passo &p : passos) {
    SCOPED_TRACE(std::string(p.parametro) + "=" + p.texto);
    d.Change(p.parametro, p.texto);
    EXPECT_EQ(estado("pDataBase"), p.dataBase);
    EXPECT_EQ(estado("pTipo"), p.tipo);
    EXPECT_EQ(estado("pCodigoMoeda"), p.moeda);
  }

  // Names are compared without regard to case; other names change nothing.
  TnpqParamItem outraCaixa("PCALCULARJUROS");
  ed("pCalcularJuros")->SetAsString("1");
  s.Instance().DoParamChange(nullptr, &outraCaixa);
  EXPECT_EQ(estado("pDataBase"), "on required ''");
  TnpqParamItem outro("pOrdenar");
  ed("pDataBase")->SetAsString("01/01/2026");
  s.Instance().DoParamChange(nullptr, &outro);
  EXPECT_EQ(estado("pDataBase"), "on required '01/01/2026'");
}

} // namespace
