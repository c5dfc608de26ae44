// Client account statement end to end: database rows in, printed sections out.
#include "ExtratoFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "GruposNaPagina.h"
#include "LarguraFormulario.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

using namespace extrato;
using nrw::TnrwRunEvent;
using nrw::TnrwRunRecord;
using Linhas_t = std::vector<std::string>;

namespace {

const std::string kHon = "Honorários ref. NF   ";
const std::string kRec = "Recebimento ref. NF   ";
const std::string kCR = "Contas a Receber   ";

std::string L9(const std::string &data, const std::string &hist, const std::string &doc, const std::string &deb,
               const std::string &cred, const std::string &saldo) {
  return "9 " + data + " | " + hist + " | " + doc + " | " + deb + " | " + cred + " | " + saldo;
}

} // namespace

// An invoice of 101.00 with IRRF 1.00 split into three installments: each
// installment's lines are scaled by its share and the rounding residue goes
// onto the installment walked last.
TEST_F(Extrato, InstallmentsCarryTheirShareAndTheResidue) {
  Nota(1, "A", 120, 10, "2024-03-05", 2, 100.00, {{1, 101.00}}, 1.00);
  Receber(1, "120-1", 10, "2024-03-05", 33.33, "A", 120);
  Receber(1, "120-2", 10, "2024-03-06", 33.33, "A", 120);
  Receber(1, "120-3", 10, "2024-03-07", 33.34, "A", 120);
  auto s = Run();
  EXPECT_EQ(Linhas(s->Report()), (Linhas_t{
                                     "8 10 Alfa Ltda | ant 0,00",
                                     L9("05/03/2024", kHon, "120-1", "33,66", "0,00", "33,66"),
                                     L9("05/03/2024", kHon, "120-2", "33,66", "0,00", "67,32"),
                                     L9("05/03/2024", kHon, "120-3", "33,68", "0,00", "101,00"),
                                     L9("05/03/2024", "IRRF ref. Nota Fiscal", "120-1", "0,00", "0,33", "100,67"),
                                     L9("05/03/2024", "IRRF ref. Nota Fiscal", "120-2", "0,00", "0,33", "100,34"),
                                     L9("05/03/2024", "IRRF ref. Nota Fiscal", "120-3", "0,00", "0,34", "100,00"),
                                 }));
  const auto &r = s->Report();
  EXPECT_EQ(r.LabelByName("EtiData")->Caption(), "Data   ");
  EXPECT_EQ(r.LabelByName("EtiHistorico")->Caption(), "Histórico");
  EXPECT_EQ(r.LabelByName("EtiNumeroDcto")->Caption(), "Nr. Documento");
  EXPECT_EQ(r.LabelByName("EtiDebito")->Caption(), "Débito");
  EXPECT_EQ(r.LabelByName("EtiCredito")->Caption(), "Crédito");
  EXPECT_EQ(TnrwRunRecord::ValueOf(*r.Record().Sections().back(), "pNomeEscritL"), "Financeiro");
  EXPECT_EQ(Paginas(r), (Linhas_t{"reset", "pending"}));
}

// A first line of 0,00 / 0,00 (an IRRF of 0,01 split three ways) is no sign
// of a client without movement: the client's lines print under its own
// header, from its own previous balance.
TEST_F(Extrato, FirstLineRoundedToZeroKeepsTheClientsHeader) {
  Receber(1, "R1", 10, "2024-03-01", 50.00);
  Nota(1, "A", 121, 20, "2024-03-05", 2, 89.99, {{1, 90.00}}, 0.01);
  Receber(1, "121-1", 20, "2024-03-05", 30.00, "A", 121);
  Receber(1, "121-2", 20, "2024-03-06", 30.00, "A", 121);
  Receber(1, "121-3", 20, "2024-03-07", 29.99, "A", 121);
  const std::string irrf = "IRRF ref. Nota Fiscal";
  struct Caso {
    const char *modelo;
    Linhas_t linhas;
  } casos[] = {
      {"1",
       {"8 10 Alfa Ltda | ant 0,00", L9("01/03/2024", kCR, "R1", "50,00", "0,00", "50,00"), "10",
        "8 20 Beta SA | ant 0,00", L9("05/03/2024", irrf, "121-1", "0,00", "0,00", "0,00"),
        L9("05/03/2024", irrf, "121-2", "0,00", "0,00", "0,00"),
        L9("05/03/2024", kHon, "121-1", "30,00", "0,00", "30,00"),
        L9("05/03/2024", kHon, "121-2", "30,00", "0,00", "60,00"),
        L9("05/03/2024", kHon, "121-3", "30,00", "0,00", "90,00"),
        L9("05/03/2024", irrf, "121-3", "0,00", "0,01", "89,99")}},
      {"3", {"11 10 Alfa Ltda | 50,00", "11 20 Beta SA | 89,99"}},
  };
  for (const auto &c : casos)
    EXPECT_EQ(Linhas(Run({{"pModelo", c.modelo}})->Report()), c.linhas) << "layout " << c.modelo;
}

// Layout 2, previous balance 150.00: the invoice, its IRRF and the receipt.
TEST_F(Extrato, OneLinePerInvoiceWalksTheBalance) {
  Receber(1, "R1", 10, "2024-02-10", 150.00);
  Nota(1, "A", 15, 10, "2024-03-05", 2, 98.50, {{1, 100.00}}, 1.50);
  Receber(1, "A15", 10, "2024-03-05", 98.50, "A", 15);
  Recebida(1, "A15", 1, "2024-03-20", 98.50);
  auto s = Run({{"pModelo", "2"}});
  EXPECT_EQ(Linhas(s->Report()), (Linhas_t{
                                     "8 10 Alfa Ltda | ant 150,00",
                                     L9("05/03/2024", "Emissão ref. Nota Fiscal   ", "A15", "100,00", "0,00", "250,00"),
                                     L9("05/03/2024", "IRRF ref. Nota Fiscal", "A15", "0,00", "1,50", "248,50"),
                                     L9("20/03/2024", kRec, "A15", "0,00", "98,50", "150,00"),
                                 }));
}

// An invoice split into three receivables before the period counts once,
// whole and less its taxes; the receipts of all three come off.
TEST_F(Extrato, PreviousBalanceCountsASplitInvoiceOnce) {
  Nota(1, "B", 7, 20, "2024-02-01", 2, 297.00, {{1, 300.00}}, 3.00);
  Receber(1, "B7-1", 20, "2024-02-01", 99.00, "B", 7);
  Receber(1, "B7-2", 20, "2024-02-01", 99.00, "B", 7);
  Receber(1, "B7-3", 20, "2024-02-01", 99.00, "B", 7);
  Recebida(1, "B7-1", 1, "2024-02-15", 99.00);
  Recebida(1, "B7-2", 1, "2024-02-28", 89.00, 10.00);
  auto s = Run();
  // Client 10 (first, nothing at all) counts as met: 20 is preceded by a separator.
  EXPECT_EQ(Linhas(s->Report()), (Linhas_t{"10", "13 20 Beta SA | ant 99,00"}));
}

TEST_F(Extrato, NegativeBalancesPrintInParentheses) {
  Receber(1, "R1", 10, "2024-02-10", 50.00);
  Recebida(1, "R1", 1, "2024-03-10", 80.00);
  Receber(1, "R2", 10, "2024-03-15", 40.00);
  Receber(1, "R3", 20, "2024-02-01", 20.00);
  Recebida(1, "R3", 1, "2024-02-05", 50.00);
  Receber(1, "R4", 20, "2024-03-02", 45.00);
  auto s = Run();
  EXPECT_EQ(Linhas(s->Report()), (Linhas_t{
                                     "8 10 Alfa Ltda | ant 50,00",
                                     L9("10/03/2024", kRec, "R1", "0,00", "80,00", "(30,00)"),
                                     L9("15/03/2024", kCR, "R2", "40,00", "0,00", "10,00"),
                                     "10",
                                     "8 20 Beta SA | ant (30,00)",
                                     L9("02/03/2024", kCR, "R4", "45,00", "0,00", "15,00"),
                                 }));
  auto sec = s->Report().Record().Sections();
  ASSERT_GE(sec.size(), 4u);
  EXPECT_EQ(TnrwRunRecord::ValueOf(*sec[2], "pSaldoAtual"), "(30,00");
  EXPECT_EQ(TnrwRunRecord::ValueOf(*sec[2], "pParent"), ")");
  EXPECT_EQ(TnrwRunRecord::ValueOf(*sec[3], "pParent"), ""); // back above 0: cleared
}

// SERVICOVARIAVEL has no key: a refund matched by two equal rows is still
// one receipt, in the period and in the previous balance.
TEST_F(Extrato, RefundMatchedByTwinVariableServicesCountsOnce) {
  db.insert("SERVICONOTA", "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO, CANCELADANS",
            {{1, "V", 8, 20, "2024-02-20", 2, "0"}, {1, "V", 9, 10, "2024-03-20", 2, "0"}});
  db.insert("SERVICOVARIAVEL",
            "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, VALORTOTALSERVVAR, SERIENS, NUMERONS",
            {{1, 20, 2, "2024-02-15", 100.00, "V", 8},
             {1, 20, 2, "2024-02-15", 100.00, "V", 8},
             {1, 10, 2, "2024-03-15", 100.00, "V", 9},
             {1, 10, 2, "2024-03-15", 100.00, "V", 9}});
  Receber(1, "R7", 10, "2024-03-01", 500.00);
  Receber(1, "R8", 20, "2024-02-01", 500.00);
  for (const auto &[dcto, data] : {std::pair{"R7", "2024-03-15"}, std::pair{"R8", "2024-02-15"}})
    db.exec(std::string("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, "
                        "VALORDEVOLVER, CODIGOSERVICOESCRITDEV, ORIGEMDADO) values (1, '") +
            dcto + "', 1, '" + data + "', 600, 100, 2, 4)");
  auto s = Run();
  EXPECT_EQ(Linhas(s->Report()), (Linhas_t{
                                     "8 10 Alfa Ltda | ant 0,00",
                                     L9("01/03/2024", kCR, "R7", "500,00", "0,00", "500,00"),
                                     L9("15/03/2024", kRec, "R7", "0,00", "500,00", "0,00"),
                                 }));
}

// Without movement: nothing for a balance of 0 (the next client still gets
// its separator), the previous balance alone otherwise; both count in the
// office total.
TEST_F(Extrato, ClientsWithoutMovement) {
  Receber(1, "R5", 20, "2024-03-03", 25.00);
  Receber(1, "R6", 30, "2024-01-20", 80.00);
  auto s = Run({{"pQuebra", "2"}, {"pCodigoEscrit", "1"}});
  EXPECT_EQ(Linhas(s->Report()), (Linhas_t{
                                     "10",
                                     "8 20 Beta SA | ant 0,00",
                                     L9("03/03/2024", kCR, "R5", "25,00", "0,00", "25,00"),
                                     "10",
                                     "13 30 Gama ME | ant 80,00",
                                     "12",
                                     "11 **Total Central | 105,00",
                                 }));
  auto sec = s->Report().Record().Sections();
  EXPECT_EQ(TnrwRunRecord::ValueOf(*sec.back(), "pInscrFederal"), "");
  EXPECT_EQ(TnrwRunRecord::ValueOf(*sec[2], "pInscrFederal"), "22.222.222/0001-22");
}

// A client's header stays with its first line, and a client whose lines go
// on over a page end is named again atop the next page, on pages of every
// height: the lines themselves are those of one long page.
TEST_F(Extrato, AClientsHeaderStaysWithItsLinesOverPageEnds) {
  for (int dia = 1; dia <= 9; ++dia)
    Receber(1, "A" + std::to_string(dia), 10, "2024-03-0" + std::to_string(dia), 10.0 * dia);
  for (int dia = 1; dia <= 3; ++dia)
    Receber(1, "B" + std::to_string(dia), 20, "2024-03-1" + std::to_string(dia), 5.0 * dia);
  Receber(1, "C1", 30, "2024-03-20", 7.0);
  const Linhas_t inteiras = Linhas(Run()->Report());
  auto semCabecalhos = [](const Linhas_t &linhas) {
    Linhas_t out;
    for (const std::string &l : linhas)
      if (l.rfind("9 ", 0) == 0)
        out.push_back(l);
    return out;
  };
  for (int linhas = 6; linhas <= 12; ++linhas) {
    SCOPED_TRACE(std::to_string(linhas) + " lines a page");
    auto s = Run({}, linhas);
    EXPECT_EQ(nrw::test::GruposPartidos(s->Report().Record(), 8, {9}), std::vector<std::string>{});
    EXPECT_EQ(semCabecalhos(Linhas(s->Report())), semCabecalhos(inteiras));
  }
}

// A page going on with a client's lines names the client again with the
// balance the last line above the page end left, said to be carried, so
// that every balance follows from the one above it; in parentheses when
// it is negative, in the balance's column.
TEST_F(Extrato, AContinuedPageCarriesTheBalanceTheLinesLeft) {
  Receber(1, "R0", 10, "2024-02-10", 50.00);
  for (int dia = 1; dia <= 9; ++dia) {
    Receber(1, "A" + std::to_string(dia), 10, "2024-03-0" + std::to_string(dia), 10.0 * dia);
    Recebida(1, "A" + std::to_string(dia), 1, "2024-03-0" + std::to_string(dia), 30.0 * dia);
  }
  Receber(1, "B1", 20, "2024-03-11", 5.0);
  for (int linhas = 6; linhas <= 12; ++linhas) {
    SCOPED_TRACE(std::to_string(linhas) + " lines a page");
    auto s = Run({}, linhas);
    const TnrwRunEvent *ultima = nullptr; // the last line printed
    int continuadas = 0;
    for (const TnrwRunEvent *e : s->Report().Record().Sections()) {
      if (e->section == 9)
        ultima = e;
      if (e->section != 14)
        continue;
      ++continuadas;
      ASSERT_NE(ultima, nullptr);
      EXPECT_EQ(V(*e, "pCliente"), V(*ultima, "pCliente"));
      EXPECT_EQ(V(*e, "pSaldoTransportado") + V(*e, "pParentTransportado"), Saldo(*ultima, "pSaldoAtual"));
      ASSERT_EQ(e->lines.size(), 1u);
      const std::string &linha = e->lines[0];
      EXPECT_NE(linha.find("Saldo transportado"), std::string::npos) << linha;
      // The figure stands where the lines' balances stand.
      const std::string &acima = ultima->lines[0];
      EXPECT_EQ(nrw::Length(linha), nrw::Length(acima)) << linha;
      EXPECT_EQ(linha.substr(linha.size() - 15), acima.substr(acima.size() - 15)) << linha;
    }
    EXPECT_GT(continuadas, 0);
    EXPECT_EQ(nrw::test::GruposPartidos(s->Report().Record(), 8, {9}), std::vector<std::string>{});
  }
}

// A client without movement whose name fills its column keeps to the page:
// "sem movimento no período" goes below its previous balance.
TEST_F(Extrato, AClientWithoutMovementKeepsToThePage) {
  db.exec("update CLIENTE set RAZAOSOCIALCLIENTE = 'Gama Comércio de Máquinas e Equipamentos Agrícolas e Industriais "
          "da Região Sul Ltda - EPP', INSCRFEDERAL = '33.333.333/0001-3399' where CODIGOCLIENTE = 30");
  Receber(1, "R6", 30, "2024-01-20", 80.00);
  auto s = Run({{"pQuebra", "2"}, {"pCodigoEscrit", "1"}});
  EXPECT_EQ(nrw::test::LinhasLargas(s->Report().Record(), s->Report().ReportName(), 122), Linhas_t{});
  Linhas_t semMovimento;
  for (const TnrwRunEvent *e : s->Report().Record().Sections())
    if (e->section == 13)
      semMovimento = e->lines;
  ASSERT_EQ(semMovimento.size(), 2u);
  EXPECT_NE(semMovimento[0].find("Saldo anterior          80,00"), std::string::npos) << semMovimento[0];
  EXPECT_EQ(semMovimento[1], std::string(92, ' ') + "sem movimento no período");
}

// By name the clients come in the alphabet's order: accents and case only
// break ties.
TEST_F(Extrato, ClientsByNameInTheAlphabetsOrder) {
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE",
            {{40, "Ferreira & Souza"},
             {50, "Fábio Vieira"},
             {60, "Ótica Central"},
             {70, "oficina do Zé"},
             {80, "Zeta Ltda"},
             {90, "alfa Ltda"}});
  for (int cliente : {10, 40, 50, 60, 70, 80, 90})
    Receber(1, "R" + std::to_string(cliente), cliente, "2024-03-03", 10.00);
  auto s = Run({{"pOrdenar", "2"}});
  Linhas_t clientes;
  for (const TnrwRunEvent *e : s->Report().Record().Sections())
    if (e->section == 8)
      clientes.push_back(V(*e, "pCliente"));
  EXPECT_EQ(clientes, (Linhas_t{"90 alfa Ltda", "10 Alfa Ltda", "50 Fábio Vieira", "40 Ferreira & Souza",
                                "70 oficina do Zé", "60 Ótica Central", "80 Zeta Ltda"}));
}

// Layout 3: one line per client owing something; the office total also
// counts the clients at 0 or in credit.
TEST_F(Extrato, FinalBalancesOnlyWithTheirOfficeTotal) {
  Receber(1, "R1", 10, "2024-03-05", 100.00);
  Receber(1, "R2", 20, "2024-03-05", 50.00);
  Recebida(1, "R2", 1, "2024-03-06", 50.00);
  Receber(1, "R3", 30, "2024-03-05", 30.00);
  Recebida(1, "R3", 1, "2024-03-07", 40.00);
  auto s = Run({{"pModelo", "3"}, {"pQuebra", "2"}, {"pCodigoEscrit", "1"}});
  EXPECT_EQ(Linhas(s->Report()), (Linhas_t{"11 10 Alfa Ltda | 100,00", "12", "11 **Total Central | 90,00"}));
  const auto &r = s->Report();
  EXPECT_EQ(r.LabelByName("EtiData")->Caption(), "Cliente");
  for (const char *name : {"EtiHistorico", "EtiNumeroDcto", "EtiDebito", "EtiCredito"})
    EXPECT_EQ(r.LabelByName(name)->Caption(), "") << name;

  // No line prints, yet every section carries the values of the last line
  // with a document, as they stood when the section printed.
  struct Esperado {
    int section;
    const char *data, *documento, *debito, *credito;
  };
  const Esperado esperados[] = {{11, "05/03/2024", "R1", "100,00", "0,00"},
                                {12, "07/03/2024", "R3", "0,00", "40,00"},
                                {11, "07/03/2024", "R3", "0,00", "40,00"}};
  std::vector<const TnrwRunEvent *> impressas;
  for (const TnrwRunEvent *e : r.Record().Sections())
    if (e->section != 1)
      impressas.push_back(e);
  ASSERT_EQ(impressas.size(), std::size(esperados));
  for (size_t i = 0; i < impressas.size(); ++i) {
    SCOPED_TRACE(i);
    const TnrwRunEvent &e = *impressas[i];
    EXPECT_EQ(e.section, esperados[i].section);
    EXPECT_EQ(TnrwRunRecord::ValueOf(e, "pData"), esperados[i].data);
    EXPECT_EQ(TnrwRunRecord::ValueOf(e, "pNumeroDocumento"), esperados[i].documento);
    EXPECT_EQ(TnrwRunRecord::ValueOf(e, "pValorDebito"), esperados[i].debito);
    EXPECT_EQ(TnrwRunRecord::ValueOf(e, "pValorCredito"), esperados[i].credito);
  }
}

// Office break over three offices: each ends its page, the middle one prints
// nothing and gets no total, and every statement runs once and re-runs twice.
TEST_F(Extrato, OfficeBreakWithThreeOffices) {
  Receber(1, "R1", 10, "2024-03-05", 100.00);
  Receber(3, "R7", 20, "2024-03-08", 70.00);
  Registro registro(db.path());
  auto s = Run({{"pQuebra", "2"}});
  const auto &log = registro.log;

  EXPECT_EQ(Linhas(s->Report()), (Linhas_t{
                                     "8 10 Alfa Ltda | ant 0,00",
                                     L9("05/03/2024", kCR, "R1", "100,00", "0,00", "100,00"),
                                     "12",
                                     "11 **Total Central | 100,00",
                                     "10",
                                     "8 20 Beta SA | ant 0,00",
                                     L9("08/03/2024", kCR, "R7", "70,00", "0,00", "70,00"),
                                     "12",
                                     "11 **Total Sul | 70,00",
                                 }));
  auto sec = s->Report().Record().Sections();
  std::vector<std::pair<int, std::string>> paginas;
  for (const auto *e : sec)
    if (e->section != 1)
      paginas.emplace_back(e->page, TnrwRunRecord::ValueOf(*e, "pNomeEscritL"));
  EXPECT_EQ(paginas.front(), std::make_pair(1, std::string("0001 Central")));
  EXPECT_EQ(paginas.back(), std::make_pair(2, std::string("0003 Sul")));
  // The office without lines has no open page to end.
  EXPECT_EQ(Paginas(s->Report()), (Linhas_t{"immediate", "immediate", "reset"}));

  std::map<std::string, int> runs;
  for (const auto &e : log)
    ++runs[e.sql];
  int reRun = 0, once = 0;
  for (const auto &[sql, n] : runs) {
    reRun += n == 3;
    once += n == 1;
    if (n != 3 && n != 1)
      ADD_FAILURE() << n << " runs of " << sql;
  }
  EXPECT_EQ(reRun, 6) << "receivables, receipts and invoices, of the period and before it";
  EXPECT_EQ(once, 2) << "the client and office lists";
}

// Offices coded 0 and below are offices like any other: each gets its own
// statement with its own previous balance, whatever comes before or after it.
TEST_F(Extrato, OfficesCodedZeroOrBelowGetTheirOwnStatement) {
  db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{0, "Zero"}, {-1, "Menos um"}});
  db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{0, 1, 4}, {-1, 1, 5}});
  Receber(-1, "M1", 10, "2024-03-02", 10.00);
  Receber(0, "Z0", 10, "2024-02-10", 40.00);
  Receber(0, "Z1", 10, "2024-03-03", 20.00);
  Receber(1, "R0", 10, "2024-02-05", 5.00);
  Receber(1, "R1", 10, "2024-03-05", 100.00);
  auto s = Run({{"pQuebra", "2"}});
  EXPECT_EQ(Linhas(s->Report()),
            (Linhas_t{"8 10 Alfa Ltda | ant 0,00", L9("02/03/2024", kCR, "M1", "10,00", "0,00", "10,00"), "12",
                      "11 **Total Menos um | 10,00", "8 10 Alfa Ltda | ant 40,00",
                      L9("03/03/2024", kCR, "Z1", "20,00", "0,00", "60,00"), "12", "11 **Total Zero | 60,00",
                      "8 10 Alfa Ltda | ant 5,00", L9("05/03/2024", kCR, "R1", "100,00", "0,00", "105,00"), "12",
                      "11 **Total Central | 105,00"}));
}

TEST_F(Extrato, ClientListReachesEveryStatement) {
  Receber(1, "R1", 10, "2024-03-05", 100.00);
  Receber(1, "R2", 20, "2024-03-05", 60.00);
  Registro registro(db.path());
  auto s = Run({{"pCodigoCliente", " 20 "}});
  const auto &log = registro.log;
  EXPECT_EQ(Linhas(s->Report()),
            (Linhas_t{"8 20 Beta SA | ant 0,00", L9("05/03/2024", kCR, "R2", "60,00", "0,00", "60,00")}));
  int clientes = 0, recebidas = 0, notas = 0;
  for (const auto &e : log) {
    clientes += e.sql.find("from Cliente  where (CodigoCliente = 20)") != std::string::npos;
    recebidas += e.sql.find("and (cr.CODIGOCLIENTE = 20)\r\n order by 2") != std::string::npos;
    notas += e.sql.find("and (sn.CODIGOCLIENTE = 20)\r\n and sn.CanceladaNS = '0'") != std::string::npos;
  }
  EXPECT_EQ(clientes, 1);
  EXPECT_EQ(recebidas, 2);
  EXPECT_EQ(notas, 2);
}

// The credit returned to the client comes off a receipt only when it is
// dated, within the period, by its own date or by the invoice that carried it.
TEST_F(Extrato, RefundsComeOffOnlyWhenDatedWithinThePeriod) {
  db.insert("SERVICONOTA", "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO, CANCELADANS",
            {{1, "V", 1, 10, "2024-04-05", 2, "0"}, {1, "V", 2, 10, "2024-03-28", 2, "0"}});
  db.insert("SERVICOVARIAVEL",
            "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, VALORTOTALSERVVAR, SERIENS, NUMERONS",
            {{1, 10, 2, "2024-03-11", 20.00, "V", 1}, {1, 10, 2, "2024-03-12", 20.00, "V", 2}});
  struct Caso {
    const char *dcto, *data;
    nrw::DbValue dataDev, origem;
    const char *credito;
  } casos[] = {
      {"D1", "2024-03-10", "2024-03-25", nullptr, "80,00"},
      {"D2", "2024-03-10", "2024-04-10", nullptr, "100,00"}, // after the period
      {"D3", "2024-03-10", nullptr, nullptr, "100,00"},      // no date
      {"D4", "2024-03-11", nullptr, 4, "100,00"},            // carried by an invoice of April
      {"D5", "2024-03-12", nullptr, 4, "80,00"},             // carried by an invoice of March
  };
  for (const auto &c : casos) {
    Receber(1, c.dcto, 10, "2024-02-01", 100.00);
    db.exec(std::string("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, "
                        "VALORDEVOLVER, CODIGOSERVICOESCRITDEV) values (1, '") +
            c.dcto + "', 1, '" + c.data + "', 100, 20, 2)");
    if (c.dataDev.kind() != nrw::DbValue::Kind::Null)
      db.exec(std::string("update CONTARECEBIDA set DATADEVVALOR = '") + c.dataDev.asText() +
              "' where NUMERODCTOCR = '" + c.dcto + "'");
    if (c.origem.kind() != nrw::DbValue::Kind::Null)
      db.exec(std::string("update CONTARECEBIDA set ORIGEMDADO = 4 where NUMERODCTOCR = '") + c.dcto + "'");
  }
  // Before the period: a refund dated after its end leaves the receipt whole.
  Receber(1, "P1", 20, "2024-02-01", 150.00);
  Recebida(1, "P1", 1, "2024-02-10", 100.00, nullptr, 20.00, "2024-04-10");
  Receber(1, "P2", 30, "2024-02-01", 150.00);
  Recebida(1, "P2", 1, "2024-02-10", 100.00, nullptr, 20.00, "2024-02-20");

  auto s = Run();
  std::map<std::string, std::string> credito;
  std::vector<std::string> anteriores;
  for (const auto *e : s->Report().Record().Sections()) {
    if (e->section == 9)
      credito[TnrwRunRecord::ValueOf(*e, "pNumeroDocumento")] = TnrwRunRecord::ValueOf(*e, "pValorCredito");
    if (e->section == 13)
      anteriores.push_back(TnrwRunRecord::ValueOf(*e, "pCliente") + " " + TnrwRunRecord::ValueOf(*e, "pSaldoAnterior"));
  }
  for (const auto &c : casos)
    EXPECT_EQ(credito[c.dcto], c.credito) << c.dcto;
  EXPECT_EQ(anteriores, (Linhas_t{"20 Beta SA 50,00", "30 Gama ME 70,00"}));
}

// Cancelled invoices are read nowhere: their receivables count as plain ones.
TEST_F(Extrato, CancelledInvoicesLeaveTheirReceivablesPlain) {
  Nota(1, "A", 50, 10, "2024-03-05", 2, 100.00, {{1, 100.00}}, 0, "1");
  Receber(1, "A50", 10, "2024-03-05", 100.00, "A", 50);
  Nota(1, "B", 60, 20, "2024-02-01", 2, 297.00, {{1, 300.00}}, 3.00, "1");
  Receber(1, "B60-1", 20, "2024-02-01", 150.00, "B", 60);
  Receber(1, "B60-2", 20, "2024-02-01", 150.00, "B", 60);
  Nota(1, "C", 70, 30, "2024-03-09", 1, 40.00, {{1, 40.00}}, 0, "2"); // a cash invoice
  auto s = Run();
  EXPECT_EQ(Linhas(s->Report()), (Linhas_t{
                                     "8 10 Alfa Ltda | ant 0,00",
                                     L9("05/03/2024", kCR, "A50", "100,00", "0,00", "100,00"),
                                     "10",
                                     "13 20 Beta SA | ant 300,00",
                                 }));
}

// A cash invoice settles itself: its items, taxes and the net settlement.
TEST_F(Extrato, CashInvoicesSettleAtIssue) {
  Nota(1, "C", 71, 10, "2024-03-09", 1, 39.00, {{1, 40.00}}, 1.00);
  auto s = Run();
  EXPECT_EQ(Linhas(s->Report()), (Linhas_t{
                                     "8 10 Alfa Ltda | ant 0,00",
                                     L9("09/03/2024", kHon, "C71", "40,00", "0,00", "40,00"),
                                     L9("09/03/2024", "IRRF ref. Nota Fiscal", "C71", "0,00", "1,00", "39,00"),
                                     L9("09/03/2024", "Líquido ref. Nota Fiscal", "C71", "0,00", "39,00", "0,00"),
                                 }));
}

// A fine or interest goes in and out again; a discount comes off; a zero or
// empty one gives no line. Blank options read as layout 1 without break.
TEST_F(Extrato, ReceiptLines) {
  Receber(1, "R1", 10, "2024-02-01", 100.00);
  Recebida(1, "R1", 1, "2024-03-10", 97.50, 2.50, nullptr, nullptr, nullptr, 0.00, nullptr);
  Receber(1, "R2", 20, "2024-02-01", 100.00);
  Recebida(1, "R2", 1, "2024-03-11", 100.00, nullptr, nullptr, nullptr, nullptr, 5.00, 3.00);
  auto s = Run({{"pModelo", ""}, {"pQuebra", ""}});
  EXPECT_EQ(Linhas(s->Report()), (Linhas_t{
                                     "8 10 Alfa Ltda | ant 100,00",
                                     L9("10/03/2024", "Recebimento ref. NF - Desconto", "R1", "0,00", "2,50", "97,50"),
                                     L9("10/03/2024", kRec, "R1", "0,00", "97,50", "0,00"),
                                     "10",
                                     "8 20 Beta SA | ant 100,00",
                                     L9("11/03/2024", "Recebimento ref. NF - Juro", "R2", "3,00", "0,00", "103,00"),
                                     L9("11/03/2024", "Recebimento ref. NF - Multa", "R2", "5,00", "0,00", "108,00"),
                                     L9("11/03/2024", "Recebimento ref. NF - Juro", "R2", "0,00", "3,00", "105,00"),
                                     L9("11/03/2024", "Recebimento ref. NF - Multa", "R2", "0,00", "5,00", "100,00"),
                                     L9("11/03/2024", kRec, "R2", "0,00", "100,00", "0,00"),
                                 }));
  EXPECT_EQ(TnrwRunRecord::ValueOf(*s->Report().Record().Sections().back(), "pNomeEscritL"), "Financeiro");
}

TEST_F(Extrato, OfficeListMatchingNoOffice) {
  Receber(1, "R1", 10, "2024-03-05", 100.00);
  auto s = Run({{"pQuebra", "2"}, {"pCodigoEscrit", "9"}});
  EXPECT_EQ(Linhas(s->Report()), Linhas_t{});
  EXPECT_EQ(Paginas(s->Report()), (Linhas_t{"reset"}));
}

// A blank start date leaves the period open and gives no previous balance;
// a blank end date selects nothing of the period.
TEST_F(Extrato, BlankDates) {
  Receber(1, "R1", 10, "2024-02-10", 150.00);
  Receber(1, "R2", 10, "2024-03-12", 50.00);
  struct Caso {
    const char *inicial, *final;
    Linhas_t linhas;
  } casos[] = {
      {"01/03/2024", "", {"13 10 Alfa Ltda | ant 150,00"}},
      {"",
       "31/03/2024",
       {"8 10 Alfa Ltda | ant 0,00", L9("10/02/2024", kCR, "R1", "150,00", "0,00", "150,00"),
        L9("12/03/2024", kCR, "R2", "50,00", "0,00", "200,00")}},
      {"", "", {}},
      {"xx/03/2024",
       "31/03/2024",
       {"8 10 Alfa Ltda | ant 0,00", L9("10/02/2024", kCR, "R1", "150,00", "0,00", "150,00"),
        L9("12/03/2024", kCR, "R2", "50,00", "0,00", "200,00")}},
  };
  for (const auto &c : casos) {
    auto s = Run({{"pDataInicial", c.inicial}, {"pDataFinal", c.final}});
    EXPECT_EQ(Linhas(s->Report()), c.linhas) << "'" << c.inicial << "' - '" << c.final << "'";
    // the closing page end is recorded only when a page was printed
    const Linhas_t paginas = c.linhas.empty() ? Linhas_t{"reset"} : Linhas_t{"reset", "pending"};
    EXPECT_EQ(Paginas(s->Report()), paginas);
  }
}

// Bad input ends the run with a clear error, prints nothing and reaches no
// statement it could change.
TEST_F(Extrato, BadInputEndsTheRunCleanly) {
  Receber(1, "R1", 10, "2024-03-05", 100.00);
  struct Caso {
    const char *nome, *valor, *mensagem;
  } casos[] = {
      {"pCodigoCliente", "10; drop table CLIENTE", "drop table CLIENTE"},
      {"pCodigoCliente", "10) or (1=1", "10) or (1=1"},
      {"pCodigoEscrit", "1 or 1=1", "1 or 1=1"},
      {"pOrdenar", "", "''"},
      {"pOrdenar", "nome", "'nome'"},
  };
  for (const auto &c : casos) {
    std::unique_ptr<nrw::host::ReportSession> s;
    try {
      Run({{c.nome, c.valor}});
      ADD_FAILURE() << c.nome << "=" << c.valor << " ran";
    } catch (const nrw::EConvertError &e) {
      EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(db.scalarText("select count(*) from CLIENTE"), "3");
}

// ---- faults of the line building, mended ----

// A per-invoice line with a gross value and a bonus: each column's residue
// stays in its column, so the three installments add up to 101.00 and 10.00.
TEST_F(Extrato, ResidueStaysInItsColumn) {
  Nota(1, "A", 120, 10, "2024-03-05", 2, 91.00, {{1, 101.00}, {3, 10.00}});
  Receber(1, "120-1", 10, "2024-03-05", 30.33, "A", 120);
  Receber(1, "120-2", 10, "2024-03-06", 30.33, "A", 120);
  Receber(1, "120-3", 10, "2024-03-07", 30.34, "A", 120);
  auto s = Run({{"pModelo", "2"}});
  const std::string h = "Emissão ref. Nota Fiscal   ";
  EXPECT_EQ(Linhas(s->Report()), (Linhas_t{
                                     "8 10 Alfa Ltda | ant 0,00",
                                     L9("05/03/2024", h, "120-1", "33,66", "3,33", "30,33"),
                                     L9("05/03/2024", h, "120-2", "33,66", "3,33", "60,66"),
                                     L9("05/03/2024", h, "120-3", "33,68", "3,34", "91,00"),
                                 }));
}

// Two items of one invoice with the same history keep their own residues.
TEST_F(Extrato, ResidueOfEachItem) {
  Nota(1, "A", 121, 10, "2024-03-05", 2, 101.00, {{1, 60.00}, {1, 41.00}});
  Receber(1, "121-1", 10, "2024-03-05", 33.67, "A", 121);
  Receber(1, "121-2", 10, "2024-03-06", 33.67, "A", 121);
  Receber(1, "121-3", 10, "2024-03-07", 33.66, "A", 121);
  auto s = Run();
  std::map<std::string, std::vector<std::string>> debitos;
  for (const auto *e : s->Report().Record().Sections())
    if (e->section == 9)
      debitos[TnrwRunRecord::ValueOf(*e, "pNumeroDocumento")].push_back(TnrwRunRecord::ValueOf(*e, "pValorDebito"));
  EXPECT_EQ(debitos["121-1"], (Linhas_t{"13,67", "20,00"}));
  EXPECT_EQ(debitos["121-2"], (Linhas_t{"13,67", "20,00"}));
  EXPECT_EQ(debitos["121-3"], (Linhas_t{"13,66", "20,00"}));
  EXPECT_EQ(TnrwRunRecord::ValueOf(*s->Report().Record().Sections().back(), "pSaldoAtual"), "101,00");
}

// The second office's installments are scaled once each, in the order their
// lines were added, whatever the print order left by the office before.
TEST_F(Extrato, LaterOfficesScaleTheirOwnLines) {
  Nota(2, "X", 1, 10, "2024-03-05", 2, 120.00, {{1, 120.00}});
  Receber(2, "X-1", 10, "2024-03-05", 60.00, "X", 1);
  Receber(2, "X-2", 10, "2024-03-05", 60.00, "X", 1);
  Nota(2, "Y", 2, 10, "2024-03-05", 2, 101.00, {{1, 101.00}});
  Receber(2, "Y-1", 10, "2024-03-06", 33.67, "Y", 2);
  Receber(2, "Y-2", 10, "2024-03-07", 33.67, "Y", 2);
  Receber(2, "Y-3", 10, "2024-03-08", 33.66, "Y", 2);
  auto s = Run({{"pQuebra", "2"}, {"pCodigoEscrit", "1;2"}});
  EXPECT_EQ(Linhas(s->Report()), (Linhas_t{
                                     "8 10 Alfa Ltda | ant 0,00",
                                     L9("05/03/2024", kHon, "Y-3", "33,66", "0,00", "33,66"),
                                     L9("05/03/2024", kHon, "Y-1", "33,67", "0,00", "67,33"),
                                     L9("05/03/2024", kHon, "Y-2", "33,67", "0,00", "101,00"),
                                     L9("05/03/2024", kHon, "X-1", "60,00", "0,00", "161,00"),
                                     L9("05/03/2024", kHon, "X-2", "60,00", "0,00", "221,00"),
                                     "12",
                                     "11 **Total Norte | 221,00",
                                 }));
}

// An installment of an invoice whose net value is 0 keeps the lines whole.
TEST_F(Extrato, InstallmentOfAnInvoiceWithoutNetValue) {
  Nota(1, "A", 130, 10, "2024-03-05", 2, 0.00, {{1, 50.00}, {3, 50.00}});
  Receber(1, "130-1", 10, "2024-03-05", 0.00, "A", 130);
  auto s = Run();
  EXPECT_EQ(Linhas(s->Report()), (Linhas_t{
                                     "8 10 Alfa Ltda | ant 0,00",
                                     L9("05/03/2024", kHon, "130-1", "50,00", "0,00", "50,00"),
                                     L9("05/03/2024", "Bonificação ref. NF   ", "130-1", "0,00", "50,00", "0,00"),
                                 }));
}

// Two offices bill one client under the same series and number: each
// receivable takes its own office's invoice.
TEST_F(Extrato, ReceivableTakesTheInvoiceOfItsOffice) {
  Nota(1, "A", 1, 10, "2024-03-05", 2, 100.00, {{1, 100.00}});
  Nota(2, "A", 1, 10, "2024-03-06", 2, 200.00, {{1, 200.00}});
  Receber(1, "A1", 10, "2024-03-05", 100.00, "A", 1);
  Receber(2, "A1", 10, "2024-03-06", 200.00, "A", 1);
  auto s = Run();
  EXPECT_EQ(Linhas(s->Report()), (Linhas_t{
                                     "8 10 Alfa Ltda | ant 0,00",
                                     L9("05/03/2024", kHon, "A1", "100,00", "0,00", "100,00"),
                                     L9("06/03/2024", kHon, "A1", "200,00", "0,00", "300,00"),
                                 }));
}

// A client missing from the client list prints without a name.
TEST_F(Extrato, ClientMissingFromTheList) {
  Receber(1, "R1", 10, "2024-03-05", 10.00);
  Receber(1, "R2", 99, "2024-03-06", 20.00);
  auto s = Run();
  EXPECT_EQ(Linhas(s->Report()), (Linhas_t{
                                     "8 10 Alfa Ltda | ant 0,00",
                                     L9("05/03/2024", kCR, "R1", "10,00", "0,00", "10,00"),
                                     "10",
                                     "8 99  | ant 0,00",
                                     L9("06/03/2024", kCR, "R2", "20,00", "0,00", "20,00"),
                                 }));
  EXPECT_EQ(TnrwRunRecord::ValueOf(*s->Report().Record().Sections()[4], "pInscrFederal"), "");
}

// ---- through the host command ----

TEST_F(Extrato, RunsThroughReportHost) {
  Receber(1, "R1", 10, "2024-03-05", 100.00);
  Recebida(1, "R1", 1, "2024-03-20", 130.00);
  Receber(3, "R7", 20, "2024-03-08", 70.00);
  db.close(); // the host opens the file itself

  const std::string dir = std::filesystem::path(db.path()).parent_path().string(); // this test's own folder
  const std::string json = dir + "/extrato.json", text = dir + "/extrato.txt";
  const std::string host = std::string(NRW_BINARY_DIR) + "/host/report-host";
  const std::string base = "ASAN_OPTIONS=detect_leaks=0 " + host + " run nTesORExtratoMovimento --db " + db.path() +
                           " --param pDataInicial=01/03/2024 --param pDataFinal=31/03/2024 --param pQuebra=2";
  ASSERT_EQ(std::system((base + " --format json --out " + json).c_str()), 0);
  ASSERT_EQ(std::system((base + " --format text --out " + text).c_str()), 0);

  auto doc = nlohmann::json::parse(std::ifstream(json));
  EXPECT_EQ(doc["version"], "[versao: 1.1.3.0]");
  std::vector<int> secoes;
  std::string ultimoSaldo;
  for (const auto &e : doc["events"])
    if (e["event"] == "section" && e["section"] != 1) {
      secoes.push_back(e["section"]);
      ultimoSaldo = e["values"].value("pSaldoAtual", "");
    }
  EXPECT_EQ(secoes, (std::vector<int>{8, 9, 9, 12, 11, 10, 8, 9, 12, 11}));
  EXPECT_EQ(ultimoSaldo, "70,00");

  std::stringstream lido;
  lido << std::ifstream(text).rdbuf();
  const std::string impresso = lido.str();
  auto esquerda = [](std::string t, size_t n) { return t + std::string(n - t.size(), ' '); };
  auto direita = [](std::string t, size_t n) { return std::string(n - t.size(), ' ') + t; };
  const std::string colunas = "05/03/2024 " + esquerda(kCR, 50) + " " + esquerda("R1", 14) + " " +
                              direita("100,00", 14) + " " + direita("0,00", 14) + " " + direita("100,00", 14) + "\n";
  const std::string negativo = "20/03/2024 " + esquerda(kRec, 50) + " " + esquerda("R1", 14) + " " +
                               direita("0,00", 14) + " " + direita("130,00", 14) + " " + direita("(30,00", 14) + ")\n";
  for (const std::string &trecho : {std::string("0001 Central"), std::string("10 Alfa Ltda"), colunas, negativo,
                                    std::string("**Total Central"), std::string("0003 Sul")})
    EXPECT_NE(impresso.find(trecho), std::string::npos) << trecho << "\n" << impresso;
}
