// The receipts report run through its plug-in on small databases: the
// amounts of a line, day and grand totals, breaks and pages, the payment
// forms, the service filter, the cash-account filter and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "Render.h"
#include "ReportFixture.h"
#include "app/Conexao.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

using namespace nrw;

namespace {

using test::Params;
using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;

const char *const kNome = "nTesORContaRecebida";

// A receipt's amounts besides the value received: Rcto().Desconto(5).Tarifa(2).
struct Rcto {
  double desconto = 0, multa = 0, juro = 0, tarifa = 0, devolver = 0;
  DbValue conta;
  Rcto &Desconto(double v) { return desconto = v, *this; }
  Rcto &Multa(double v) { return multa = v, *this; }
  Rcto &Juro(double v) { return juro = v, *this; }
  Rcto &Tarifa(double v) { return tarifa = v, *this; }
  Rcto &Devolver(double v) { return devolver = v, *this; }
  Rcto &Conta(int v) { return conta = v, *this; }
};

// An invoice: NF().AVista().Liquido(91).Itens({{1, 100.0}}); a term invoice
// unless AVista, valid unless Cancelada.
struct NF {
  int vistaPrazo = 2;
  double liquido = 0, bonif = 0, servico = 0;
  std::vector<std::pair<int, double>> itens; // service, value
  std::array<double, 6> impostos{};          // IRRF, CSLL, PIS, COFINS, INSS, ISS retido
  std::string cancelada = "0";
  DbValue conta, nfse;
  NF &AVista() { return vistaPrazo = 1, *this; }
  NF &Liquido(double v) { return liquido = v, *this; }
  NF &Bonif(double v) { return bonif = v, *this; }
  NF &Servico(double v) { return servico = v, *this; }
  NF &Itens(std::vector<std::pair<int, double>> v) { return itens = std::move(v), *this; }
  NF &Impostos(std::array<double, 6> v) { return impostos = v, *this; }
  NF &Cancelada() { return cancelada = "1", *this; }
  NF &Conta(int v) { return conta = v, *this; }
  NF &Nfse(const std::string &v) { return nfse = v, *this; }
};

// March 2025, offices 1 to 3, clients 10 to 40 (by name: Alfa, Arco, Beta,
// Delta), accounts 1 and 2; services 1 (fees) and 2 (payroll). Lines of one
// date have clients of their own: ties come in the database's order.
class ContaRecebidaTest : public test::ReportFixture {
protected:
  ContaRecebidaTest() : ReportFixture(kNome) {}
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME",
              {{1, "Escritório Centro"}, {2, "Escritório Norte"}, {3, "Escritório Sul"}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE",
              {{10, "Alfa Ltda"}, {20, "Beta SA"}, {30, "Delta ME"}, {40, "Arco Ltda"}});
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA", {{1, "Banco A"}, {2, "Banco B"}});
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO",
              {{1, "Honorários", 1}, {2, "Folha", 1}});
  }

  // A receivable; with a series and number it belongs to that invoice.
  void Receber(int escrit, const std::string &doc, int cliente, const std::string &vcto, double valor,
               DbValue serie = nullptr, DbValue numero = nullptr) {
    db.insert("CONTARECEBER",
              "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR, SERIENS, "
              "NUMERONS",
              {{escrit, doc, cliente, "2025-02-01", vcto, valor, 1, serie, numero}});
  }
  void Recebida(int escrit, const std::string &doc, int seq, const std::string &data, double valor,
                const Rcto &r = Rcto()) {
    db.insert("CONTARECEBIDA",
              "CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR, MULTARCTOCR, JURORCTOCR, "
              "VALORTARIFA, VALORDEVOLVER, CODIGOCAIXACONTA",
              {{escrit, doc, seq, data, valor, r.desconto, r.multa, r.juro, r.tarifa, r.devolver, r.conta}});
  }
  void Nota(int escrit, const std::string &serie, int numero, int cliente, const std::string &emissao, const NF &n) {
    const auto &t = n.impostos;
    db.insert("SERVICONOTA",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO, CANCELADANS, VALORSERVICO, "
              "VALORBONIF, VALORLIQUIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORINSS, VALORISSRETIDO, "
              "CODIGOCAIXACONTA",
              {{escrit, serie, numero, cliente, emissao, n.vistaPrazo, n.cancelada, n.servico, n.bonif, n.liquido, t[0],
                t[1], t[2], t[3], t[4], t[5], n.conta}});
    db.insert("SERVICONOTACOMPLEM", "CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO", {{escrit, serie, numero, n.nfse}});
    for (const auto &[servico, valor] : n.itens)
      db.insert("SERVICONOTAITEM", "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOSERVICOESCRIT, VALORTOTALSERVNOTAITEM",
                {{escrit, serie, numero, servico, valor}});
  }
  // A settlement movement of a receipt: withheld (movement 1) or not.
  void Acerto(int escrit, int codigo, const std::string &data, const std::string &doc, int seq, double valor,
              int tipoMov = 1) {
    db.insert("ZOLACERTO", "CODIGOESCRIT, CODIGOACERTO, DATAACERTO, VALORACERTO", {{escrit, codigo, data, valor}});
    db.insert("ZOLACERTOCX",
              "CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGORECEBERCAB, ORIGEMCAIXA, TIPOMOVCAIXA, VALORCAIXA",
              {{escrit, codigo, 1, doc, 1, tipoMov, valor}});
    db.insert("ZOLACERTOCXTESCR", "CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR", {{escrit, codigo, doc, seq}});
  }
  // A settlement of several receipts of one document, with its withheld movements.
  void AcertoRecebidas(int escrit, int codigo, const std::string &data, const std::string &doc,
                       const std::vector<int> &seqs, const std::vector<DbValue> &retidos) {
    db.insert("ZOLACERTO", "CODIGOESCRIT, CODIGOACERTO, DATAACERTO", {{escrit, codigo, data}});
    int caixa = 0;
    for (const DbValue &retido : retidos)
      db.insert("ZOLACERTOCX",
                "CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGORECEBERCAB, ORIGEMCAIXA, TIPOMOVCAIXA, VALORCAIXA",
                {{escrit, codigo, ++caixa, doc, 1, 1, retido}});
    for (int seq : seqs)
      db.insert("ZOLACERTOCXTESCR", "CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR", {{escrit, codigo, doc, seq}});
  }

  // Parameters not given: March 2025, everything together, by client code.
  static Params ComPadroes(const Params &params) {
    Params todos{{"pDataIni", "01/03/2025"}, {"pDataFim", "31/03/2025"},   {"pQuebra", "1"},
                 {"pOdenar", "1"},           {"pCodigoEscrit", ""},        {"pCodigoCliente", ""},
                 {"pCodigoCaixaConta", ""},  {"pCodigoServicoEscrit", ""}, {"pFormaPagamento", ""}};
    for (const auto &[k, v] : params)
      todos[k] = v;
    return todos;
  }
  // The parameters set and the record cleared, for a run made otherwise.
  void definir(const Params &params) {
    for (const auto &[k, v] : ComPadroes(params))
      sessao().Report().GetParams()->SetValues(k, v);
    sessao().Report().Record().Clear();
  }
  TnrwRunRecord &run(const Params &params = {}) { return ReportFixture::run(ComPadroes(params)); }

  std::string valor(const char *nome) { return sessao().Report().GetParams()->GetValues(nome); }
};

std::string V(const TnrwRunEvent &e, const std::string &name) { return TnrwRunRecord::ValueOf(e, name); }

// "L date|client|name|document|nfse|due|open|received|balance|fine|discount|tariff|refund|withheld|P"
// "T description|R8 open|R1 received|R2 balance|R3|R4|R5|R6|R9|R7"; with `paginas` also page ends,
// page-number restarts and the office caption of each line and total.
Lista Linhas(const TnrwRunRecord &r, bool paginas = false) {
  Lista out;
  for (const TnrwRunEvent &e : r.events) {
    if (paginas && e.kind == K::PageEnd && e.detail != "overflow")
      out.push_back("page end");
    if (paginas && e.kind == K::PageNoReset)
      out.push_back("page number 1");
    if (e.kind != K::Section)
      continue;
    const std::string onde = paginas ? " @" + std::to_string(e.pageNo) + " " + V(e, "pNomeEscritorio") : "";
    if (e.section == 8) {
      std::string linha = "L";
      for (int i = 1; i <= 5; ++i)
        linha += (i == 1 ? " " : "|") + V(e, "R" + std::to_string(i) + "D0") + (i == 4 ? "|" + V(e, "pNfse") : "");
      for (int i = 6; i <= 13; ++i)
        linha += "|" + V(e, "R" + std::to_string(i) + "D0");
      out.push_back(linha + "|" + V(e, "pParcial") + onde);
    } else if (e.section == 9) {
      std::string linha = "T " + V(e, "pDescrTotal");
      for (int i : {8, 1, 2, 3, 4, 5, 6, 9, 7})
        linha += "|" + V(e, "R" + std::to_string(i));
      out.push_back(linha + onde);
    }
  }
  return out;
}

// The fields of a line of Linhas without its page and caption.
Lista Campos(const std::string &linha) {
  Lista campos;
  const std::string texto = linha.substr(0, linha.find(" @"));
  size_t de = 0;
  for (size_t ate; (ate = texto.find('|', de)) != std::string::npos; de = ate + 1)
    campos.push_back(texto.substr(de, ate - de));
  campos.push_back(texto.substr(de));
  return campos;
}

// Shorter: "L date document", "T description open", each with its page and
// caption; page events as they are.
Lista Resumo(const TnrwRunRecord &r) {
  Lista out;
  for (const std::string &l : Linhas(r, true)) {
    const size_t onde = l.find(" @");
    if (onde == std::string::npos) {
      out.push_back(l);
      continue;
    }
    const Lista c = Campos(l);
    out.push_back(l[0] == 'L' ? c[0] + " " + c[3] + l.substr(onde) : c[0] + " " + c[1] + l.substr(onde));
  }
  return out;
}

// The documents of the lines, in print order.
Lista Documentos(const TnrwRunRecord &r) {
  Lista docs;
  for (const auto *e : r.Sections())
    if (e->section == 8)
      docs.push_back(V(*e, "R4D0"));
  return docs;
}

// The lines as "document open received balance" only.
Lista Saldos(const TnrwRunRecord &r) {
  Lista out;
  for (const auto *e : r.Sections())
    if (e->section == 8)
      out.push_back(V(*e, "R4D0") + " " + V(*e, "R6D0") + " " + V(*e, "R7D0") + " " + V(*e, "R8D0"));
  return out;
}

// A document of 100 received with 30 and then 70: the open value counts once
// in the grand total, the balance is the one after the last receipt.
TEST_F(ContaRecebidaTest, ReceiptsInTwoPartsCountTheOpenValueOnceInTheGrandTotal) {
  Receber(1, "D1", 10, "2025-03-10", 100.0);
  Recebida(1, "D1", 1, "2025-03-10", 30.0);
  Recebida(1, "D1", 2, "2025-03-12", 70.0);
  EXPECT_EQ(
      Linhas(run(), true),
      (Lista{"L 10/03/2025|10|Alfa Ltda|D1||10/03/2025|100,00|30,00|70,00|0,00|0,00|0,00|0,00|0,00|P @1 Financeiro",
             "T Total do Dia|100,00|30,00|70,00|0,00|0,00|0,00|0,00|0,00|30,00 @1 Financeiro",
             "L 12/03/2025|10|Alfa Ltda|D1||10/03/2025|70,00|70,00|0,00|0,00|0,00|0,00|0,00|0,00| @1 Financeiro",
             "T Total do Dia|70,00|70,00|0,00|0,00|0,00|0,00|0,00|0,00|70,00 @1 Financeiro",
             "T Total Geral|100,00|100,00|0,00|0,00|0,00|0,00|0,00|0,00|100,00 @1 Financeiro", "page number 1",
             "page end"}));
}

// An empty discount of the earlier receipt counts as 0: the second receipt's
// open value is what the first one left.
TEST_F(ContaRecebidaTest, AnEmptyDiscountOfAnEarlierReceiptCountsAsZero) {
  Receber(1, "D2", 10, "2025-03-10", 100.0);
  db.insert("CONTARECEBIDA", "CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR",
            {{1, "D2", 1, "2025-03-10", 30.0, nullptr}});
  Recebida(1, "D2", 2, "2025-03-12", 70.0);
  const Lista linhas = Linhas(run());
  ASSERT_EQ(linhas.size(), 5u);
  EXPECT_EQ(linhas[2], "L 12/03/2025|10|Alfa Ltda|D2||10/03/2025|70,00|70,00|0,00|0,00|0,00|0,00|0,00|0,00|");
}

// Balances never below 0, the partial mark, a tariff-only receipt (open 0,
// and not counted: the document's later receipt still brings its open value
// into the grand total), fine and interest, refund and discount as read.
TEST_F(ContaRecebidaTest, LineAmountsPartialMarkAndTariffOnlyReceipts) {
  Receber(1, "P1", 10, "2025-03-05", 100.0);
  Receber(1, "P2", 20, "2025-03-05", 100.0);
  Receber(1, "P3", 30, "2025-03-05", 100.0);
  Receber(1, "P4", 40, "2025-03-05", 50.0);
  Recebida(1, "P1", 1, "2025-03-05", 40.0, Rcto().Multa(2).Juro(1));
  Recebida(1, "P2", 1, "2025-03-05", 100.0, Rcto().Tarifa(1.5).Devolver(3));
  Recebida(1, "P3", 1, "2025-03-05", 90.0, Rcto().Desconto(20));
  Recebida(1, "P4", 1, "2025-03-05", 0.0, Rcto().Tarifa(4.5));
  Recebida(1, "P4", 2, "2025-03-06", 50.0);
  EXPECT_EQ(Linhas(run()),
            (Lista{"L 05/03/2025|10|Alfa Ltda|P1||05/03/2025|100,00|40,00|60,00|3,00|0,00|0,00|0,00|0,00|P",
                   "L 05/03/2025|20|Beta SA|P2||05/03/2025|100,00|100,00|0,00|0,00|0,00|1,50|3,00|0,00|",
                   "L 05/03/2025|30|Delta ME|P3||05/03/2025|100,00|90,00|0,00|0,00|20,00|0,00|0,00|0,00|",
                   "L 05/03/2025|40|Arco Ltda|P4||05/03/2025|0,00|0,00|0,00|0,00|0,00|4,50|0,00|0,00|",
                   "T Total do Dia|300,00|230,00|60,00|3,00|20,00|6,00|3,00|0,00|233,00",
                   "L 06/03/2025|40|Arco Ltda|P4||05/03/2025|50,00|50,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                   "T Total do Dia|50,00|50,00|0,00|0,00|0,00|0,00|0,00|0,00|50,00",
                   "T Total Geral|350,00|280,00|60,00|3,00|20,00|6,00|3,00|0,00|283,00"}));
}

// A client's name longer than its column ends at a word's end.
TEST_F(ContaRecebidaTest, ANameLongerThanItsColumnEndsAtAWordsEnd) {
  db.exec("update CLIENTE set RAZAOSOCIALCLIENTE = 'Nascimento & Carvalho Confecções Ltda' where CODIGOCLIENTE = 10");
  Receber(1, "N1", 10, "2025-03-05", 100.0);
  Recebida(1, "N1", 1, "2025-03-05", 100.0);
  const auto linhas = run().Sections();
  const auto linha = std::find_if(linhas.begin(), linhas.end(), [](const TnrwRunEvent *e) { return e->section == 8; });
  ASSERT_NE(linha, linhas.end());
  EXPECT_EQ((*linha)->lines.at(0).rfind("05/03/2025      10 Nascimento & Carvalho          N1 ", 0), 0u)
      << (*linha)->lines.at(0);
}

// A fine recorded without interest (NULL) still shows.
TEST_F(ContaRecebidaTest, AFineWithoutInterestStillShows) {
  Receber(1, "F1", 10, "2025-03-05", 100.0);
  db.insert("CONTARECEBIDA", "CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, MULTARCTOCR",
            {{1, "F1", 1, "2025-03-10", 100.0, 2.0}});
  EXPECT_EQ(Linhas(run()).front(),
            "L 10/03/2025|10|Alfa Ltda|F1||05/03/2025|100,00|100,00|0,00|2,00|0,00|0,00|0,00|0,00|");
}

// The instance the host keeps runs twice: the second run starts with no
// document counted and prints what the first printed.
TEST_F(ContaRecebidaTest, TwoRunsOnOneInstanceCountDocumentsAfresh) {
  Receber(1, "D1", 10, "2025-03-10", 100.0);
  Recebida(1, "D1", 1, "2025-03-10", 30.0);
  Recebida(1, "D1", 2, "2025-03-12", 70.0);
  definir({});
  sessao().RunPasses(2);
  const Lista linhas = Linhas(sessao().Report().Record());
  ASSERT_EQ(linhas.size(), 10u);
  EXPECT_EQ(Lista(linhas.begin(), linhas.begin() + 5), Lista(linhas.begin() + 5, linhas.end()));
  EXPECT_EQ(linhas[4], "T Total Geral|100,00|100,00|0,00|0,00|0,00|0,00|0,00|0,00|100,00");
}

// A receipt, a cash invoice, a cancelled cash invoice (it received nothing)
// and a cash invoice without items (not listed).
class PaymentForms : public ContaRecebidaTest {
protected:
  void SetUp() override {
    ContaRecebidaTest::SetUp();
    Receber(1, "R1", 20, "2025-03-04", 200.0);
    Recebida(1, "R1", 1, "2025-03-04", 200.0);
    Nota(1, "A", 7, 10, "2025-03-03",
         NF().AVista()
             .Liquido(91.0)
             .Bonif(5.0)
             .Servico(100.0)
             .Itens({{1, 100.0}})
             .Impostos({1.0, 0.5, 0.65, 1.0, 0.35, 0.5})
             .Nfse(" 2025000007 "));
    Nota(1, "A", 8, 30, "2025-03-03", NF().AVista().Liquido(50.0).Itens({{1, 50.0}}).Cancelada());
    Nota(1, "A", 9, 40, "2025-03-03", NF().AVista().Liquido(60.0));
  }
};

// A cash invoice line: open and received its net value, its bonus as the
// discount, balance 0 and its six withheld taxes.
TEST_F(PaymentForms, CashInvoicesReceiptsOrBoth) {
  const std::string avista =
      "L 03/03/2025|10|Alfa Ltda|A7|2025000007|03/03/2025|91,00|91,00|0,00|0,00|5,00|0,00|0,00|4,00|";
  const std::string recebida = "L 04/03/2025|20|Beta SA|R1||04/03/2025|200,00|200,00|0,00|0,00|0,00|0,00|0,00|0,00|";
  struct Caso {
    const char *formas;
    Lista linhas;
  } casos[] = {
      {"1", {avista}}, {"2", {recebida}}, {"", {avista, recebida}}, {"1;2", {avista, recebida}}, {" 2 ", {recebida}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.formas);
    Lista linhas;
    for (const std::string &l : Linhas(run({{"pFormaPagamento", c.formas}})))
      if (l[0] == 'L')
        linhas.push_back(l);
    EXPECT_EQ(linhas, c.linhas);
  }
}

// A list naming neither form stops before any statement, at its field.
TEST_F(PaymentForms, AListNamingNoFormIsRefusedAtItsField) {
  definir({{"pFormaPagamento", "3"}});
  std::vector<StatementLogEntry> log;
  nDMConexao()->SetStatementLog(&log);
  try {
    sessao().Run();
    ADD_FAILURE() << "no error";
  } catch (const EnParam &e) {
    EXPECT_EQ(e.ParamName(), "pFormaPagamento");
    EXPECT_STREQ(e.what(), "A forma de pagamento deve incluir 1 (notas à vista) ou 2 (recebimentos).");
  }
  nDMConexao()->SetStatementLog(nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(sessao().Report().Record().Sections().empty());
}

// Bad input ends the run before anything prints: strict dates, malformed lists.
TEST_F(PaymentForms, BadInputEndsTheRunBeforeAnythingPrints) {
  const Params casos[] = {{{"pDataIni", ""}},         {{"pDataFim", "31/02/2025"}}, {{"pCodigoEscrit", "1;x"}},
                          {{"pCodigoCliente", "5-"}}, {{"pCodigoCaixaConta", "a"}}, {{"pCodigoServicoEscrit", "1..x"}},
                          {{"pFormaPagamento", "um"}}};
  for (const Params &p : casos) {
    SCOPED_TRACE(p.begin()->first + "=" + p.begin()->second);
    EXPECT_THROW(run(p), EConvertError);
    EXPECT_TRUE(sessao().Report().Record().Sections().empty());
  }
}

TEST_F(PaymentForms, NothingInThePeriodPrintsNothing) {
  auto &r = run({{"pDataIni", "01/04/2025"}, {"pDataFim", "30/04/2025"}});
  EXPECT_TRUE(r.Sections().empty());
  EXPECT_TRUE(r.Of(K::PageNoReset).empty());
}

// Office 1: two receipts on 05/03, one on 06/03; office 2: one on 06/03,
// one on 07/03.
class Breaks : public ContaRecebidaTest {
protected:
  void SetUp() override {
    ContaRecebidaTest::SetUp();
    Receber(1, "E1", 20, "2025-03-05", 10.0);
    Receber(1, "E2", 40, "2025-03-05", 20.0);
    Receber(1, "E3", 30, "2025-03-06", 30.0);
    Receber(2, "N1", 10, "2025-03-06", 40.0);
    Receber(2, "N2", 20, "2025-03-07", 50.0);
    Recebida(1, "E1", 1, "2025-03-05", 10.0);
    Recebida(1, "E2", 1, "2025-03-05", 20.0);
    Recebida(1, "E3", 1, "2025-03-06", 30.0);
    Recebida(2, "N1", 1, "2025-03-06", 40.0);
    Recebida(2, "N2", 1, "2025-03-07", 50.0);
  }
};

TEST_F(Breaks, AllTogetherByDateThenClientCodeOrName) {
  struct Caso {
    const char *ordenar;
    Lista primeiros; // the lines of 05/03
  } casos[] = {{"1", {"L 05/03/2025 E1", "L 05/03/2025 E2"}}, {"2", {"L 05/03/2025 E2", "L 05/03/2025 E1"}}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.ordenar);
    Lista esperado = c.primeiros;
    esperado.insert(esperado.end(),
                    {"T Total do Dia 30,00", "L 06/03/2025 N1", "L 06/03/2025 E3", "T Total do Dia 70,00",
                     "L 07/03/2025 N2", "T Total do Dia 50,00", "T Total Geral 150,00"});
    for (std::string &l : esperado)
      l += " @1 Financeiro";
    esperado.insert(esperado.end(), {"page number 1", "page end"});
    EXPECT_EQ(Resumo(run({{"pQuebra", "1"}, {"pOdenar", c.ordenar}})), esperado);
  }
}

TEST_F(Breaks, OfficeTotalsEachOfficeOnItsOwnNumberedPages) {
  const std::string centro = " @1 0001 Escritório Centro", norte = " @1 0002 Escritório Norte";
  EXPECT_EQ(Resumo(run({{"pQuebra", "2"}})),
            (Lista{"L 05/03/2025 E1" + centro, "L 05/03/2025 E2" + centro, "T Total do Dia 30,00" + centro,
                   "L 06/03/2025 E3" + centro, "T Total do Dia 30,00" + centro, "T Total Geral 60,00" + centro,
                   "page number 1", "page end", "L 06/03/2025 N1" + norte, "T Total do Dia 40,00" + norte,
                   "L 07/03/2025 N2" + norte, "T Total do Dia 50,00" + norte, "T Total Geral 90,00" + norte,
                   "page number 1", "page end"}));
}

// Any other value: office order and captions, a day total when the date
// changes (offices of one date share it), one grand total at the end.
TEST_F(Breaks, OtherValuesOrderByOfficeWithOneGrandTotal) {
  const std::string centro = " @1 0001 Escritório Centro", norte = " @1 0002 Escritório Norte";
  for (const char *quebra : {"0", "", "3"}) {
    SCOPED_TRACE(quebra);
    EXPECT_EQ(Resumo(run({{"pQuebra", quebra}})),
              (Lista{"L 05/03/2025 E1" + centro, "L 05/03/2025 E2" + centro, "T Total do Dia 30,00" + centro,
                     "L 06/03/2025 E3" + centro, "L 06/03/2025 N1" + norte, "T Total do Dia 70,00" + norte,
                     "L 07/03/2025 N2" + norte, "T Total do Dia 50,00" + norte, "T Total Geral 150,00" + norte,
                     "page number 1", "page end"}));
  }
}

// A cancel in the progress display stops at once: no further line, no total.
TEST_F(Breaks, CancelStopsAtOnce) {
  definir({{"pQuebra", "2"}});
  int chamadas = 0;
  sessao().Report().SetProgressHandler([&](int, int) { return ++chamadas == 2; });
  sessao().Run();
  sessao().Report().SetProgressHandler(nullptr);
  EXPECT_EQ(Documentos(sessao().Report().Record()), (Lista{"E1", "E2"}));
  EXPECT_EQ(sessao().Report().Record().SectionNumbers(), (std::vector<int>{1, 8, 8}));
}

// Invoice A1 (fees 600, payroll 400, net 1000) in two installments; B2
// (fees 500 + 200, payroll 300, bonus 100, net 900) whole.
class ServiceFilter : public ContaRecebidaTest {
protected:
  void SetUp() override {
    ContaRecebidaTest::SetUp();
    Nota(1, "A", 1, 10, "2025-02-01", NF().Liquido(1000).Servico(1000).Itens({{1, 600}, {2, 400}}));
    Receber(1, "A1-1", 10, "2025-03-05", 500.0, "A", 1);
    Receber(1, "A1-2", 10, "2025-04-05", 500.0, "A", 1);
    Recebida(1, "A1-1", 1, "2025-03-05", 500.0);
    Nota(1, "B", 2, 20, "2025-02-01", NF().Liquido(900).Bonif(100).Servico(1000).Itens({{1, 500}, {1, 200}, {2, 300}}));
    Receber(1, "B2", 20, "2025-03-06", 900.0, "B", 2);
    Recebida(1, "B2", 1, "2025-03-06", 800.0, Rcto().Desconto(100).Multa(20).Juro(10).Tarifa(3).Devolver(10));
  }
};

// Open is the whole document's; received, discount, refund, fine and
// interest and tariff are the listed services' share.
TEST_F(ServiceFilter, ReceiptsTakeTheListedServicesShare) {
  EXPECT_EQ(Linhas(run({{"pCodigoServicoEscrit", "1"}})),
            (Lista{// 600 of 1000, the installment's half of it: 300 received of the document's 500.
                   "L 05/03/2025|10|Alfa Ltda|A1-1||05/03/2025|500,00|300,00|200,00|0,00|0,00|0,00|0,00|0,00|P",
                   "T Total do Dia|500,00|300,00|200,00|0,00|0,00|0,00|0,00|0,00|300,00",
                   // 700 of 1000: 70% of everything, the discount off the received share.
                   "L 06/03/2025|20|Beta SA|B2||06/03/2025|900,00|630,00|200,00|21,00|70,00|2,10|7,00|0,00|P",
                   "T Total do Dia|900,00|630,00|200,00|21,00|70,00|2,10|7,00|0,00|651,00",
                   "T Total Geral|1.400,00|930,00|400,00|21,00|70,00|2,10|7,00|0,00|951,00"}));
  // Without the filter the receipts are whole.
  EXPECT_EQ(Saldos(run()), (Lista{"A1-1 500,00 500,00 0,00", "B2 900,00 800,00 0,00"}));
}

// A series as long as its column (five characters) is found like any other.
TEST_F(ServiceFilter, AFiveCharacterSeries) {
  Nota(1, "SERIE", 7, 30, "2025-02-01", NF().Liquido(400).Servico(400).Itens({{1, 300}, {2, 100}}));
  Receber(1, "S7", 30, "2025-03-07", 400.0, "SERIE", 7);
  Recebida(1, "S7", 1, "2025-03-07", 400.0);
  EXPECT_EQ(Saldos(run({{"pCodigoServicoEscrit", "1"}, {"pDataIni", "07/03/2025"}})),
            (Lista{"S7 400,00 300,00 100,00"}));
}

// Zero divisors count as 0: no infinite or undefined amount prints.
TEST_F(ServiceFilter, ZeroDivisorsGiveAShareOfZero) {
  Nota(1, "C", 3, 10, "2025-02-01", NF().Itens({{1, 100}}));
  Receber(1, "C3", 10, "2025-03-07", 0.0, "C", 3);
  Recebida(1, "C3", 1, "2025-03-07", 50.0, Rcto().Desconto(5).Multa(1).Tarifa(2));
  Nota(1, "C", 4, 10, "2025-02-01", NF().Bonif(10).Servico(100).Itens({{1, 100}}));
  Receber(1, "C4-1", 10, "2025-03-08", 40.0, "C", 4);
  Recebida(1, "C4-1", 1, "2025-03-08", 40.0);
  EXPECT_EQ(Linhas(run({{"pCodigoServicoEscrit", "1"}, {"pDataIni", "07/03/2025"}})),
            (Lista{"L 07/03/2025|10|Alfa Ltda|C3||07/03/2025|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                   "T Total do Dia|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
                   // Net 0: the installment's part of the share is 0.
                   "L 08/03/2025|10|Alfa Ltda|C4-1||08/03/2025|40,00|0,00|40,00|0,00|0,00|0,00|0,00|0,00|P",
                   "T Total do Dia|40,00|0,00|40,00|0,00|0,00|0,00|0,00|0,00|0,00",
                   "T Total Geral|40,00|0,00|40,00|0,00|0,00|0,00|0,00|0,00|0,00"}));
}

// A cash invoice with a listed service comes whole; one without is left out.
TEST_F(ServiceFilter, CashInvoicesWithAListedServiceComeWhole) {
  Nota(1, "V", 5, 10, "2025-03-10", NF().AVista().Liquido(500).Servico(500).Itens({{1, 300}, {2, 200}}));
  Nota(1, "V", 6, 20, "2025-03-10", NF().AVista().Liquido(80).Servico(80).Itens({{2, 80}}));
  EXPECT_EQ(Saldos(run({{"pCodigoServicoEscrit", "1"}, {"pFormaPagamento", "1"}})), (Lista{"V5 500,00 500,00 0,00"}));
  EXPECT_EQ(Saldos(run({{"pFormaPagamento", "1"}})), (Lista{"V5 500,00 500,00 0,00", "V6 80,00 80,00 0,00"}));
}

// Rows the filter leaves out (no listed service, no invoice) as the last of
// their date, of their office and of all: each pending total still prints
// after the last printed row, and an office printing nothing has none.
TEST_F(ServiceFilter, SkippedRowsKeepTheTotalsInPlace) {
  Nota(1, "F", 9, 20, "2025-02-01", NF().Liquido(80).Servico(80).Itens({{2, 80}}));
  Receber(1, "F9", 20, "2025-03-05", 80.0, "F", 9);
  Recebida(1, "F9", 1, "2025-03-05", 80.0); // last of 05/03 in office 1
  Receber(1, "Z1", 40, "2025-03-06", 10.0);
  Recebida(1, "Z1", 1, "2025-03-06", 10.0); // last of office 1
  Receber(2, "Z2", 30, "2025-03-06", 10.0);
  Recebida(2, "Z2", 1, "2025-03-06", 10.0); // office 2 prints nothing
  Nota(3, "G", 1, 10, "2025-02-01", NF().Liquido(100).Servico(100).Itens({{1, 100}}));
  Receber(3, "G1", 10, "2025-03-06", 100.0, "G", 1);
  Recebida(3, "G1", 1, "2025-03-06", 100.0);
  Receber(3, "Z3", 20, "2025-03-08", 10.0);
  Recebida(3, "Z3", 1, "2025-03-08", 10.0); // last of all

  const std::string centro = " @1 0001 Escritório Centro", sul = " @1 0003 Escritório Sul";
  struct Caso {
    const char *quebra;
    Lista resumo;
  } casos[] = {
      {"2",
       {"L 05/03/2025 A1-1" + centro, "T Total do Dia 500,00" + centro, "L 06/03/2025 B2" + centro,
        "T Total do Dia 900,00" + centro, "T Total Geral 1.400,00" + centro, "page number 1", "page end",
        "L 06/03/2025 G1" + sul, "T Total do Dia 100,00" + sul, "T Total Geral 100,00" + sul, "page number 1",
        "page end"}},
      {"0",
       {"L 05/03/2025 A1-1" + centro, "T Total do Dia 500,00" + centro, "L 06/03/2025 B2" + centro,
        "L 06/03/2025 G1" + sul, "T Total do Dia 1.000,00" + sul, "T Total Geral 1.500,00" + sul, "page number 1",
        "page end"}},
      {"1",
       {"L 05/03/2025 A1-1 @1 Financeiro", "T Total do Dia 500,00 @1 Financeiro", "L 06/03/2025 G1 @1 Financeiro",
        "L 06/03/2025 B2 @1 Financeiro", "T Total do Dia 1.000,00 @1 Financeiro",
        "T Total Geral 1.500,00 @1 Financeiro", "page number 1", "page end"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.quebra);
    EXPECT_EQ(Resumo(run({{"pCodigoServicoEscrit", "1"}, {"pQuebra", c.quebra}})), c.resumo);
  }
}

// The filter's invoices and the withheld amounts are read once; the earlier
// receipts are one statement re-run per term row.
TEST_F(ServiceFilter, LookupStatementsRunOnceOrOncePerTermRow) {
  definir({{"pCodigoServicoEscrit", "1"}});
  std::vector<StatementLogEntry> log;
  nDMConexao()->SetStatementLog(&log);
  sessao().Run();
  nDMConexao()->SetStatementLog(nullptr);
  auto vezes = [&](const char *trecho) {
    return std::count_if(log.begin(), log.end(),
                         [&](const StatementLogEntry &e) { return e.sql.find(trecho) != std::string::npos; });
  };
  EXPECT_EQ(vezes("sum(sni.VALORTOTALSERVNOTAITEM)"), 1);
  EXPECT_EQ(vezes("from ZOLACERTOCX CA"), 1);
  EXPECT_EQ(vezes(" union all "), 1);
  EXPECT_EQ(vezes("select sum(coalesce(ValorRctoCR, 0) + coalesce(DescontoRctoCR, 0))"), 2);
}

// Withheld amounts are the settlements' movements 1 only, on the receipts
// they settle, whatever the settlement's date: W2, received on 31/03 and
// settled on 01/04, withheld in March.
TEST_F(ContaRecebidaTest, WithheldAmountsComeFromTheSettlementsOfTheReceipts) {
  Receber(1, "W1", 10, "2025-03-05", 100.0);
  Receber(1, "W2", 10, "2025-03-05", 100.0);
  Recebida(1, "W1", 1, "2025-03-05", 50.0);
  Recebida(1, "W1", 2, "2025-03-06", 40.0);
  Recebida(1, "W2", 1, "2025-03-31", 100.0);
  Acerto(1, 1, "2025-03-05", "W1", 1, 1.5);
  Acerto(1, 2, "2025-03-05", "W1", 1, 0.5);
  Acerto(1, 3, "2025-03-06", "W1", 2, 9.0, 2); // the money received, not withheld
  Acerto(1, 4, "2025-04-01", "W2", 1, 2.0);    // settled after the period
  Lista retidos;
  for (const auto *e : run().Sections())
    if (e->section == 8)
      retidos.push_back(V(*e, "R4D0") + " " + V(*e, "R13D0"));
  EXPECT_EQ(retidos, (Lista{"W1 2,00", "W1 0,00", "W2 2,00"}));
}

// A settlement's withholding falls in the periods of the receipts it is
// shared to, as the services received show it: one of 18/03 over receipts
// of 27/02 (500,00) and 18/03 (470,00) with two movements of 15,00 shows
// 15,46 in February and 14,54 in March, 30,00 over both months.
TEST_F(ContaRecebidaTest, AWithheldShareFallsInItsReceiptsPeriod) {
  Receber(1, "S1", 10, "2025-02-27", 970.0);
  Recebida(1, "S1", 1, "2025-02-27", 500.0);
  Recebida(1, "S1", 2, "2025-03-18", 470.0);
  AcertoRecebidas(1, 1, "2025-03-18", "S1", {1, 2}, {15, 15});
  struct Caso {
    const char *de, *ate;
    Lista esperado; // each line's withheld amount, then the grand total's
  } casos[] = {
      {"01/02/2025", "28/02/2025", {"15,46", "Total Geral 15,46"}},
      {"01/03/2025", "31/03/2025", {"14,54", "Total Geral 14,54"}},
      {"01/02/2025", "31/03/2025", {"15,46", "14,54", "Total Geral 30,00"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.de) + " " + c.ate);
    Lista retidos;
    for (const auto *e : run({{"pDataIni", c.de}, {"pDataFim", c.ate}}).Sections())
      if (e->section == 8)
        retidos.push_back(V(*e, "R13D0"));
      else if (e->section == 9 && V(*e, "pDescrTotal") == "Total Geral")
        retidos.push_back("Total Geral " + V(*e, "R9"));
    EXPECT_EQ(retidos, c.esperado);
  }
}

// A settlement of several receipts of one document counts each withheld
// movement once: its total is shared among the receipts by what each
// received, the cents left going to the largest remainders, the lower
// sequence first on a tie, so that none goes below 0 and equal receipts are a
// cent apart at most; a receipt of two settlements adds up its shares.
// Receipt j of a case is dated 1j/03.
TEST_F(ContaRecebidaTest, ASettlementsWithheldValuesAreSharedAmongItsReceipts) {
  struct Caso {
    const char *nome;
    std::vector<double> recebidos;
    std::vector<DbValue> retidos;
    Lista esperado;
  } casos[] = {
      {"two equal movements over 500 and 470", {500, 470}, {15, 15}, {"15,46", "14,54"}},
      {"unequal movements", {500, 470}, {20, 10}, {"15,46", "14,54"}},
      {"one receipt keeps them whole", {970}, {15, 15}, {"30,00"}},
      {"thirds", {100, 100, 100}, {10}, {"3,34", "3,33", "3,33"}},
      {"two cents over four", {10, 10, 10, 10}, {0.02}, {"0,01", "0,01", "0,00", "0,00"}},
      {"46,50 over four", {250, 250, 250, 250}, {46.5}, {"11,63", "11,63", "11,62", "11,62"}},
      {"the cent left to the largest remainder", {30, 10, 30}, {0.1}, {"0,04", "0,02", "0,04"}},
      {"a half cent goes up as written", {50, 50}, {18.31}, {"9,16", "9,15"}},
      {"receipts of nothing share equally", {0, 0}, {10}, {"5,00", "5,00"}},
      {"an empty movement counts 0", {60, 40}, {10.0, nullptr}, {"6,00", "4,00"}},
  };
  int n = 0;
  for (const Caso &c : casos) {
    const std::string doc = "T" + std::to_string(++n);
    Receber(1, doc, 10, "2025-03-05", 1000.0);
    std::vector<int> seqs;
    for (double valor : c.recebidos) {
      seqs.push_back(static_cast<int>(seqs.size()) + 1);
      Recebida(1, doc, seqs.back(), "2025-03-1" + std::to_string(seqs.size()), valor);
    }
    AcertoRecebidas(1, n, "2025-03-20", doc, seqs, c.retidos);
  }
  // Two settlements of the same two receipts.
  Receber(1, "T20", 10, "2025-03-05", 1000.0);
  Recebida(1, "T20", 1, "2025-03-11", 60.0);
  Recebida(1, "T20", 2, "2025-03-12", 40.0);
  AcertoRecebidas(1, 98, "2025-03-20", "T20", {1, 2}, {10.0});
  AcertoRecebidas(1, 99, "2025-03-21", "T20", {1, 2}, {5.0});

  std::map<std::string, Lista> porDocumento;
  for (const auto *e : run().Sections())
    if (e->section == 8)
      porDocumento[V(*e, "R4D0")].push_back(V(*e, "R13D0"));
  n = 0;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(porDocumento["T" + std::to_string(++n)], c.esperado);
  }
  EXPECT_EQ(porDocumento["T20"], (Lista{"9,00", "6,00"})) << "a receipt of two settlements";
}

// The example of a settlement of 970,00 over two receipts of one day with two
// movements of 15,00: the day and grand totals withhold 30,00, not 60,00;
// also when the link lists a receipt twice (a table kept without its key).
TEST_F(ContaRecebidaTest, ASettlementOfTwoReceiptsWithholdsItsTotalOnce) {
  db.exec("alter table ZOLACERTOCXTESCR drop constraint PK_ZOLACERTOCXTESCR");
  Receber(1, "T4", 10, "2025-03-05", 970.0);
  Recebida(1, "T4", 1, "2025-03-20", 500.0);
  Recebida(1, "T4", 2, "2025-03-20", 470.0);
  AcertoRecebidas(1, 1, "2025-03-20", "T4", {1, 2}, {15, 15});
  for (bool repetida : {false, true}) {
    SCOPED_TRACE(repetida ? "the link repeated" : "the link once");
    if (repetida)
      db.insert("ZOLACERTOCXTESCR", "CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR", {{1, 1, "T4", 2}});
    Lista retidos, totais;
    for (const auto *e : run().Sections())
      if (e->section == 8)
        retidos.push_back(V(*e, "R13D0"));
      else if (e->section == 9)
        totais.push_back(V(*e, "pDescrTotal") + " " + V(*e, "R9"));
    std::sort(retidos.begin(), retidos.end());
    EXPECT_EQ(retidos, (Lista{"14,54", "15,46"}));
    EXPECT_EQ(totais, (Lista{"Total do Dia 30,00", "Total Geral 30,00"}));
  }
}

// The cash-account condition on receipts and on cash invoices, and "C1".
TEST_F(ContaRecebidaTest, CashAccountFilterAndCaption) {
  Receber(1, "K1", 10, "2025-03-05", 10.0);
  Receber(1, "K2", 20, "2025-03-05", 20.0);
  Recebida(1, "K1", 1, "2025-03-05", 10.0, Rcto().Conta(1));
  Recebida(1, "K2", 1, "2025-03-05", 20.0, Rcto().Conta(2));
  Nota(1, "A", 1, 10, "2025-03-06", NF().AVista().Liquido(30).Itens({{1, 30}}).Conta(1));
  Nota(1, "A", 2, 20, "2025-03-06", NF().AVista().Liquido(40).Itens({{1, 40}}).Conta(2));
  struct Caso {
    const char *contas;
    Lista documentos;
    const char *c1;
  } casos[] = {
      {"", {"K1", "K2", "A1", "A2"}, ""},      {"1", {"K1", "A1"}, "- Banco A"},
      {"2", {"K2", "A2"}, "- Banco B"},        {"9", {}, "- "},
      {"1;2", {"K1", "K2", "A1", "A2"}, "- "},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.contas);
    EXPECT_EQ(Documentos(run({{"pCodigoCaixaConta", c.contas}})), c.documentos);
    EXPECT_EQ(valor("C1"), c.c1);
  }
}

// The office and client lists apply to both parts.
TEST_F(ContaRecebidaTest, OfficeAndClientLists) {
  Receber(1, "O1", 10, "2025-03-05", 10.0);
  Receber(2, "O2", 20, "2025-03-05", 20.0);
  Recebida(1, "O1", 1, "2025-03-05", 10.0);
  Recebida(2, "O2", 1, "2025-03-05", 20.0);
  Nota(1, "A", 3, 20, "2025-03-06", NF().AVista().Liquido(30).Itens({{1, 30}}));
  Nota(2, "A", 4, 10, "2025-03-06", NF().AVista().Liquido(40).Itens({{1, 40}}));
  struct Caso {
    Params params;
    Lista documentos;
  } casos[] = {
      {{{"pCodigoEscrit", "1"}}, {"O1", "A3"}},
      {{{"pCodigoCliente", "10"}}, {"O1", "A4"}},
      {{{"pCodigoEscrit", "2"}, {"pCodigoCliente", "20"}}, {"O2"}},
      {{{"pCodigoEscrit", "1-2"}}, {"O1", "O2", "A4", "A3"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.params.begin()->second);
    EXPECT_EQ(Documentos(run(c.params)), c.documentos);
  }
}

// The definition lays the run out as a receipts listing.
TEST_F(ContaRecebidaTest, DefinitionReadsAsAReceiptsListing) {
  Receber(1, "D1", 10, "2025-03-10", 1234567.0);
  Recebida(1, "D1", 1, "2025-03-10", 1000000.0, Rcto().Conta(1));
  definir({{"pQuebra", "2"}, {"pCodigoCaixaConta", "1"}});
  sessao().Report().SetPrintDate(EncodeDate(2025, 4, 2));
  sessao().Run();
  const std::string texto = host::RenderText(sessao().Report().Record(), kNome);
  for (const char *trecho :
       {"Recebimentos do Período - Banco A", "Emissão: 02/04/2025   Página:      1", "\n0001 Escritório Centro",
        "Período: 01/03/2025 a 31/03/2025",
        "\nData       Cliente Razão Social                   Documento      NFS-e        Vencimento      Em aberto"
        "       Recebido          Saldo    Multa/Juros       Desconto         Tarifa      Devolução         "
        "Retido P\n",
        "\n10/03/2025      10 Alfa Ltda                      D1                          10/03/2025   1.234.567,00"
        "   1.000.000,00     234.567,00           0,00           0,00           0,00           0,00           "
        "0,00 P\n",
        "\nTotal do Dia                                                                               1.234.567,00"
        "   1.000.000,00     234.567,00           0,00",
        "Recebido com multa e juros:   1.000.000,00\n", "\nTotal Geral   "})
    EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
}

// Amounts of 1.000.000.000,00 and more, up to what their columns hold, and
// totals past that keep the lines within the page's 210 columns: the line's
// (the total's) amounts go on two lines, every other one on the second, each
// ending where its column's title ends. A line of smaller amounts stays one
// line.
TEST_F(ContaRecebidaTest, LargeAmountsKeepWithinThePage) {
  Receber(1, "G1", 10, "2025-03-10", 999999999999.99);
  Recebida(1, "G1", 1, "2025-03-10", 900000000000.0,
           Rcto().Desconto(99999999999.99).Multa(1000000000).Juro(0.01).Tarifa(2000000000).Devolver(3000000000));
  Acerto(1, 1, "2025-03-10", "G1", 1, 4000000000);
  Receber(1, "G2", 20, "2025-03-10", 999999999999.99);
  Recebida(1, "G2", 1, "2025-03-10", 999999999999.99);
  Receber(1, "P1", 30, "2025-03-11", 100.0);
  Recebida(1, "P1", 1, "2025-03-11", 100.0);
  definir({});
  sessao().Run();
  const TnrwRunRecord &r = sessao().Report().Record();
  std::string titulos;
  for (const auto *e : r.Sections())
    for (const std::string &linha : e->lines) {
      EXPECT_LE(Length(linha), 210) << linha;
      if (linha.rfind("Data ", 0) == 0)
        titulos = linha;
    }
  // The column an amount ends at in a line, 0 when it is not there.
  auto fim = [](const std::string &linha, const std::string &valor) {
    const size_t p = linha.find(" " + valor);
    return p == std::string::npos ? 0 : Length(linha.substr(0, p + 1 + valor.size()));
  };
  ASSERT_FALSE(titulos.empty());
  struct Valor {
    const char *titulo, *linha1, *linha2; // the G1 line's amount, the grand total's
  } valores[] = {
      {"Em aberto", "999.999.999.999,99", "2.000.000.000.099,98"},
      {"Recebido", "900.000.000.000,00", "1.900.000.000.099,99"},
      {"Multa/Juros", "1.000.000.000,01", "1.000.000.000,01"},
      {"Desconto", "99.999.999.999,99", "99.999.999.999,99"},
      {"Tarifa", "2.000.000.000,00", "2.000.000.000,00"},
      {"Devolução", "3.000.000.000,00", "3.000.000.000,00"},
      {"Retido", "4.000.000.000,00", "4.000.000.000,00"},
  };
  const TnrwRunEvent *g1 = nullptr, *geral = nullptr, *p1 = nullptr;
  for (const auto *e : r.Sections()) {
    if (e->section == 8 && V(*e, "R4D0") == "G1")
      g1 = e;
    if (e->section == 8 && V(*e, "R4D0") == "P1")
      p1 = e;
    if (e->section == 9 && V(*e, "pDescrTotal") == "Total Geral")
      geral = e;
  }
  ASSERT_TRUE(g1 && geral && p1);
  ASSERT_EQ(g1->lines.size(), 2u);
  ASSERT_EQ(geral->lines.size(), 5u);
  EXPECT_EQ(p1->lines.size(), 1u);
  for (const Valor &v : valores) {
    SCOPED_TRACE(v.titulo);
    const int coluna = fim(titulos, v.titulo);
    EXPECT_EQ(std::max(fim(g1->lines[0], v.linha1), fim(g1->lines[1], v.linha1)), coluna);
    EXPECT_EQ(std::max(fim(geral->lines[1], v.linha2), fim(geral->lines[2], v.linha2)), coluna);
  }
  EXPECT_NE(geral->lines[3].find("Recebido com multa e juros: 1.901.000.000.100,00"), std::string::npos);
}

} // namespace
