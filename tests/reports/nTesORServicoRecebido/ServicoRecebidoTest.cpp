// Services received, run through the plug-in on small databases: proration
// of the withheld values, the receipts and cash invoices of a period, the
// percentages and how a group closes at 100, both layouts with and without
// the office break, the order and the lists, the divisions by zero and the
// received part of a service taken per invoice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LarguraFormulario.h"
#include "../../../reports/billing/nTesORServicoRecebido/nTesORServicoRecebidoSql.h"
#include "GruposNaPagina.h"
#include "InvoiceFixture.h"
#include "app/Conexao.h"
#include "app/Queries.h"
#include "app/SQLDataSet.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

using Lista = std::vector<std::string>;
using K = TnrwRunEvent::Kind;
using test::Com;
using test::V;

struct Item {
  int servico;
  double valor;
  double qtd = 1;
};

class ServicoRecebidoTest : public test::InvoiceFixture {
protected:
  ServicoRecebidoTest() : InvoiceFixture("nTesORServicoRecebido") {}

  // Besides the fixture's services 1 (billing), 2 (reimbursement) and 3
  // (discount), services 4 and 5 (billing); each has an account of the cash
  // plan.
  void SetUp() override {
    InvoiceFixture::SetUp();
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO",
              {{4, "Consultoria", 1}, {5, "Auditoria", 1}});
    db.exec("update SERVICOESCRIT set CODIGOCAIXAPLANO = case CODIGOSERVICOESCRIT when 1 then 3101 "
            "when 2 then 3201 when 3 then 3301 else 3102 end");
  }

  // An invoice of series "A", cash or term, with its service value, net value and items.
  void notaFiscal(int escrit, int numero, int cliente, const char *emissao, bool aVista, double valorServico,
                  double liquido, const std::vector<Item> &itens) {
    db.insert("SERVICONOTA",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO, VALORSERVICO, VALORLIQUIDO",
              {{escrit, "A", numero, cliente, emissao, aVista ? 1 : 2, valorServico, liquido}});
    std::vector<DbRow> linhas;
    for (const Item &i : itens)
      linhas.push_back({escrit, "A", numero, i.servico, i.valor, i.qtd});
    db.insert("SERVICONOTAITEM",
              "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOSERVICOESCRIT, VALORTOTALSERVNOTAITEM, QTDADESERVNOTAITEM",
              linhas);
  }
  void prazo(int escrit, int numero, int cliente, const char *emissao, double valorServico, double liquido,
             const std::vector<Item> &itens) {
    notaFiscal(escrit, numero, cliente, emissao, false, valorServico, liquido, itens);
    db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, STATUSCR",
              {{escrit, "A" + std::to_string(numero), cliente, "A", numero, 3}});
  }
  void vista(int escrit, int numero, int cliente, const char *emissao, double valorServico, double liquido,
             const std::vector<Item> &itens) {
    notaFiscal(escrit, numero, cliente, emissao, true, valorServico, liquido, itens);
  }

  // The values withheld at a settlement, one cash movement each.
  using Retidos = std::vector<double>;

  // Receipts of a term invoice's receivable settled together by one
  // settlement dated `data`, which lists them all, with its withheld values.
  struct Rcto {
    int seq;
    const char *data;
    double valor;
  };
  void recebimentosDeUmAcerto(int escrit, int numero, const char *data, const std::vector<Rcto> &rctos,
                              const Retidos &retidos) {
    const std::string doc = "A" + std::to_string(numero);
    const int acerto = ++acertos_;
    double recebido = 0;
    for (const Rcto &r : rctos) {
      db.insert("CONTARECEBIDA", "CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR",
                {{escrit, doc, r.seq, r.data, r.valor}});
      db.insert("ZOLACERTOCXTESCR", "CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR", {{escrit, acerto, doc, r.seq}});
      recebido += r.valor;
    }
    db.insert("ZOLACERTO", "CODIGOESCRIT, CODIGOACERTO, DATAACERTO, VALORACERTO",
              {{escrit, acerto, data, recebido + Soma(retidos)}});
    std::vector<DbRow> movimentos = {{escrit, acerto, 1, doc, 1, 2, recebido}};
    for (double retido : retidos)
      movimentos.push_back({escrit, acerto, static_cast<int>(movimentos.size()) + 1, doc, 1, 1, retido});
    db.insert("ZOLACERTOCX",
              "CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGORECEBERCAB, ORIGEMCAIXA, TIPOMOVCAIXA, VALORCAIXA",
              movimentos);
  }

  // A receipt of a term invoice's receivable, with the values withheld at its settlement.
  void recebimento(int escrit, int numero, int seq, const char *data, double valor, const Retidos &retidos = {0}) {
    recebimentosDeUmAcerto(escrit, numero, data, {{seq, data, valor}}, retidos);
  }

  // The settlement of a cash invoice: its value and the values withheld.
  void acerto(int escrit, int numero, const char *data, double valor, const Retidos &retidos = {0}) {
    const int acerto = ++acertos_;
    db.insert("ZOLACERTO", "CODIGOESCRIT, CODIGOACERTO, DATAACERTO, VALORACERTO", {{escrit, acerto, data, valor}});
    std::vector<DbRow> movimentos = {{escrit, acerto, 1, 3, 2, valor - Soma(retidos)}};
    for (double retido : retidos)
      movimentos.push_back({escrit, acerto, static_cast<int>(movimentos.size()) + 1, 3, 1, retido});
    db.insert("ZOLACERTOCX", "CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, ORIGEMCAIXA, TIPOMOVCAIXA, VALORCAIXA",
              movimentos);
    std::vector<DbRow> notas;
    for (size_t caixa = 1; caixa <= movimentos.size(); ++caixa)
      notas.push_back({escrit, acerto, static_cast<int>(caixa), "A", numero});
    db.insert("ZOLACERTOCXTESSERVICONOTA", "CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, SERIENS, NUMERONS", notas);
  }

  // Each detail line's service and quantity, "4 2,5".
  Lista quantidadesImpressas(const test::Params &p) {
    Lista out;
    for (const TnrwRunEvent *e : run(p).Sections())
      if (e->section == 8)
        out.push_back(V(*e, "R1") + " " + V(*e, "R4"));
    return out;
  }

private:
  static double Soma(const Retidos &valores) {
    double soma = 0;
    for (double v : valores)
      soma += v;
    return soma;
  }
  int acertos_ = 0;
};

const test::Params kMarco = {{"pDataInicial", "01/03/2025"},
                             {"pDataFinal", "31/03/2025"},
                             {"pExibirCliente", "0"},
                             {"pQuebraPag", "0"},
                             {"pOrdenar", "0"},
                             {"pCodigoEscrit", ""},
                             {"pCodigoCliente", ""},
                             {"pCodigoServicoEscrit", ""},
                             {"pCodigoConta", ""}};
const test::Params kCliente = Com(kMarco, {{"pExibirCliente", "1"}});

// A line: code|description|account|quantity|received|%|withheld; a client
// header, a total, a grand total; "--" an immediate page end.
Lista Linhas(const TnrwRunRecord &r, bool paginas = false) {
  Lista out;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::PageEnd && paginas && e.detail == "immediate")
      out.push_back("--");
    if (e.kind != K::Section)
      continue;
    switch (e.section) {
    case 8:
      out.push_back(V(e, "R1") + "|" + V(e, "R2") + "|" + V(e, "R3") + "|" + V(e, "R4") + "|" + V(e, "R5") +
                    V(e, "R7") + "|" + V(e, "R6") + V(e, "R9") + "|" + V(e, "R10"));
      break;
    case 9:
      out.push_back("cliente " + V(e, "pDescrCliente"));
      break;
    case 10:
      out.push_back("total " + V(e, "R1") + "|" + V(e, "R2") + "|" + V(e, "R3"));
      break;
    case 11:
      out.push_back("geral " + V(e, "R1") + "|" + V(e, "R3"));
      break;
    default:
      break;
    }
  }
  return out;
}

// The received cell and the withheld cell of each line, "code received withheld".
Lista Valores(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 8)
      out.push_back(V(*e, "R1") + " " + V(*e, "R5") + V(*e, "R7") + " " + V(*e, "R10"));
  return out;
}

// The percentage cells of the lines, then the group total's.
Lista Percentuais(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 8)
      out.push_back(V(*e, "R6") + V(*e, "R9"));
    else if (e->section == 10)
      out.push_back("= " + V(*e, "R2"));
  return out;
}

} // namespace

// Each case in an office of its own: the withheld value of a receipt or of a
// cash invoice's settlement shared among the invoice's billing items by their
// value, the shares adding up to what was withheld; a reimbursement takes
// none.
TEST_F(ServicoRecebidoTest, WithheldValuesProratedPerItem) {
  struct Caso {
    const char *nome;
    bool aVista;
    double valorServico, retido;
    std::vector<Item> itens;
    Lista esperado;
  } casos[] = {
      {"an item that is the whole invoice keeps it whole", false, 100, 10, {{1, 100}}, {"1 100,00 10,00"}},
      {"30 of a 120 invoice with 12 withheld", false, 120, 12, {{1, 30}, {4, 90}}, {"1 30,00 3,00", "4 90,00 9,00"}},
      {"thirds: the cent left to the largest remainder",
       false,
       100,
       10,
       {{1, 33.33}, {4, 33.33}, {5, 33.34}},
       {"1 33,33 3,33", "4 33,33 3,33", "5 33,34 3,34"}},
      {"a half cent on each item: one takes it", false, 100, 0.05, {{1, 50}, {4, 50}}, {"1 50,00 0,03", "4 50,00 0,02"}},
      {"a reimbursement is outside the service value and takes no share",
       false,
       100,
       12,
       {{1, 100}, {2, 20}},
       {"1 100,00 12,00", "2 20,00 0,00"}},
      {"a cash invoice's settlement", true, 120, 12, {{1, 30}, {4, 90}}, {"1 30,00 3,00", "4 90,00 9,00"}},
      {"a cash invoice's reimbursement", true, 100, 12, {{1, 100}, {2, 20}}, {"1 100,00 12,00", "2 20,00 0,00"}},
      {"an invoice whose service value is 0: its items share by their value",
       false,
       0,
       5,
       {{1, 50}},
       {"1 50,00 5,00"}},
      {"nothing but reimbursements: equal parts", false, 0, 5, {{2, 30}, {2, 20}}, {"2 50,00 5,00"}},
  };
  int escrit = 100;
  for (Caso &c : casos) {
    double liquido = 0;
    for (const Item &i : c.itens)
      liquido += i.valor;
    if (c.aVista) {
      vista(++escrit, 1, 10, "2025-03-10", c.valorServico, liquido, c.itens);
      acerto(escrit, 1, "2025-03-10", liquido, {c.retido});
    } else {
      prazo(++escrit, 1, 10, "2025-03-01", c.valorServico, liquido, c.itens);
      recebimento(escrit, 1, 1, "2025-03-15", liquido, {c.retido});
    }
  }
  escrit = 100;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(Valores(run(Com(kMarco, {{"pCodigoEscrit", std::to_string(++escrit)}}))), c.esperado);
  }
}

// The shares of a receipt (of a cash invoice's settlement) over its
// invoice's items, deductions subtracted as the totals subtract them, add up
// to its withholding to the cent, in both layouts: rounding each share by
// itself made 30,00 over items of 100, 100 and 121 into 30,01, and a
// reimbursement's share made more than was withheld.
TEST_F(ServicoRecebidoTest, AReceiptsSharesAddUpToItsWithholding) {
  struct Caso {
    const char *nome;
    bool aVista;
    double retido;
    std::vector<Item> itens;
    Lista esperado;
  } casos[] = {
      {"30,00 over 100, 100 and 121", false, 30, {{1, 100}, {4, 100}, {5, 121}},
       {"1 100,00 9,35", "4 100,00 9,34", "5 121,00 11,31"}},
      {"with a reimbursement and a discount", false, 14.25, {{1, 1000}, {2, 150}, {3, 50}},
       {"1 1.000,00 15,00", "2 150,00 0,00", "3 (50,00) 0,75"}},
      {"a cash invoice with a reimbursement and a discount", true, 14.25, {{1, 600}, {4, 400}, {2, 150}, {3, 50}},
       {"1 600,00 9,00", "2 150,00 0,00", "3 (50,00) 0,75", "4 400,00 6,00"}},
      {"a discount of the whole billing shares by the billing", false, 3, {{1, 100}, {3, 100}},
       {"1 0,00 3,00", "3 (0,00) 0,00"}},
  };
  int escrit = 200;
  for (const Caso &c : casos) {
    double faturado = 0, liquido = 0;
    for (const Item &i : c.itens) {
      faturado += i.servico == 1 || i.servico >= 4 ? i.valor : 0;
      liquido += i.servico == 3 ? -i.valor : i.valor;
    }
    if (c.aVista) {
      vista(++escrit, 1, 10, "2025-03-10", faturado, liquido, c.itens);
      acerto(escrit, 1, "2025-03-10", liquido, {c.retido});
    } else {
      prazo(++escrit, 1, 10, "2025-03-01", faturado, liquido, c.itens);
      recebimento(escrit, 1, 1, "2025-03-15", liquido, {c.retido});
    }
  }
  escrit = 200;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string retido = FormatFloat("#,##0.00", c.retido);
    const test::Params p = Com(kMarco, {{"pCodigoEscrit", std::to_string(++escrit)}});
    const TnrwRunRecord &r = run(p);
    EXPECT_EQ(Valores(r), c.esperado);
    const std::string total = Linhas(r).back();
    EXPECT_EQ(total.substr(total.rfind('|') + 1), retido);
    EXPECT_EQ(Linhas(run(Com(p, {{"pExibirCliente", "1"}}))).back(), "geral " + [&] {
      double recebido = 0;
      for (const Item &i : c.itens)
        recebido += i.servico == 3 ? -i.valor : i.valor;
      return FormatFloat("#,##0.00", recebido);
    }() + "|" + retido);
  }
}

// A settlement of receipts of 10,00 with 0,02 withheld, or of 250,00 with
// 46,50, shared by what each received: the fourth receipt, the only one of
// the period, takes 0,00 (not -0,01) and 11,62 (not 11,61), as the receipts
// report shows it.
TEST_F(ServicoRecebidoTest, EqualReceiptsOfASettlementTakeSharesACentApartAtMost) {
  struct Caso {
    double valor, retido;
    const char *esperado;
  } casos[] = {{10, 0.02, "1 10,00 0,00"}, {250, 46.5, "1 250,00 11,62"}};
  int escrit = 0;
  for (const Caso &c : casos) {
    prazo(++escrit, 1, 10, "2025-02-01", 4 * c.valor, 4 * c.valor, {{1, 4 * c.valor}});
    recebimentosDeUmAcerto(escrit, 1, "2025-03-20",
                           {{1, "2025-02-10", c.valor},
                            {2, "2025-02-11", c.valor},
                            {3, "2025-02-12", c.valor},
                            {4, "2025-03-13", c.valor}},
                           {c.retido});
  }
  escrit = 0;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.esperado);
    EXPECT_EQ(Valores(run(Com(kMarco, {{"pCodigoEscrit", std::to_string(++escrit)}}))), Lista{c.esperado});
  }
}

// Every withheld movement of a settlement counts, equal ones too: 15,00,
// 15,00 and 10,00 withheld at a receipt or at a cash invoice's settlement
// are 40,00, shared by the items, in both layouts.
TEST_F(ServicoRecebidoTest, EqualWithheldMovementsAllCount) {
  prazo(1, 1, 10, "2025-03-01", 400, 400, {{1, 100}, {4, 300}});
  recebimento(1, 1, 1, "2025-03-15", 400, {15, 15, 10});
  vista(2, 1, 10, "2025-03-10", 400, 400, {{1, 100}, {4, 300}});
  acerto(2, 1, "2025-03-10", 400, {15, 15, 10});
  for (const test::Params &p : {kMarco, kCliente})
    for (const char *escrit : {"1", "2"}) {
      SCOPED_TRACE(p.at("pExibirCliente") + " " + escrit);
      const TnrwRunRecord &r = run(Com(p, {{"pCodigoEscrit", escrit}}));
      EXPECT_EQ(Valores(r), (Lista{"1 100,00 10,00", "4 300,00 30,00"}));
      EXPECT_EQ(Linhas(r).back(), p.at("pExibirCliente") == "1" ? "geral 400,00|40,00" : "total 400,00|100,0000|40,00");
    }
}

// A settlement of 970,00 over two receipts of one invoice (500,00 and
// 470,00) with two movements of 15,00 withheld 30,00, not 30,00 on each
// receipt: each receipt takes its share (15,46 and 14,54), shared in turn by
// the items. A receipt of the period takes its share alone when the other
// receipt of its settlement falls outside it.
TEST_F(ServicoRecebidoTest, ASettlementOfTwoReceiptsWithholdsItsTotalOnce) {
  struct Caso {
    const char *nome;
    const char *segundo; // the second receipt's date
    Lista esperado;
    std::string total;
  } casos[] = {
      {"both in the period", "2025-03-20", {"1 485,00 15,00", "4 485,00 15,00"}, "30,00"},
      {"the second after it", "2025-04-02", {"1 250,00 7,73", "4 250,00 7,73"}, "15,46"},
  };
  int escrit = 0;
  for (const Caso &c : casos) {
    prazo(++escrit, 1, 10, "2025-03-01", 970, 970, {{1, 485}, {4, 485}});
    recebimentosDeUmAcerto(escrit, 1, "2025-03-20", {{1, "2025-03-20", 500}, {2, c.segundo, 470}}, {15, 15});
  }
  escrit = 0;
  for (const Caso &c : casos) {
    ++escrit;
    for (const test::Params &p : {kMarco, kCliente}) {
      SCOPED_TRACE(std::string(c.nome) + (p.at("pExibirCliente") == "1" ? ", per client" : ", per service"));
      const TnrwRunRecord &r = run(Com(p, {{"pCodigoEscrit", std::to_string(escrit)}}));
      EXPECT_EQ(Valores(r), c.esperado);
      const std::string ultima = Linhas(r).back();
      EXPECT_EQ(ultima.substr(ultima.rfind('|') + 1), c.total);
    }
  }
}

// A receipt's withholding is shared over every item of its invoice before
// the service and account lists select their lines: a filter never changes
// a service's share. 10,00 withheld over items of 100,00 and 100,00 is 5,00
// each, with the filter too; an item worth 0,00 takes 0,00. In both layouts,
// for a receipt and for a cash invoice's settlement.
TEST_F(ServicoRecebidoTest, AFilterNeverChangesAServicesShare) {
  prazo(1, 1, 10, "2025-03-01", 200, 200, {{1, 100}, {4, 100}});
  recebimento(1, 1, 1, "2025-03-15", 200, {10});
  prazo(2, 1, 10, "2025-03-01", 200, 200, {{1, 0}, {4, 200}});
  recebimento(2, 1, 1, "2025-03-15", 200, {10});
  vista(3, 1, 10, "2025-03-10", 200, 200, {{1, 100}, {5, 100}});
  acerto(3, 1, "2025-03-10", 200, {10});
  struct Caso {
    const char *escrit;
    test::Params filtro;
    Lista esperado;
  } casos[] = {
      {"1", {{"pCodigoServicoEscrit", "1"}}, {"1 100,00 5,00"}},
      {"1", {{"pCodigoConta", "3101"}}, {"1 100,00 5,00"}},
      {"1", {{"pCodigoServicoEscrit", "4"}}, {"4 100,00 5,00"}},
      {"2", {{"pCodigoServicoEscrit", "1"}}, {"1 0,00 0,00"}},
      {"2", {{"pCodigoServicoEscrit", "1;4"}}, {"1 0,00 0,00", "4 200,00 10,00"}},
      {"3", {{"pCodigoServicoEscrit", "1-5"}, {"pCodigoConta", "3101"}}, {"1 100,00 5,00"}},
      {"3", {{"pCodigoConta", "3102"}}, {"5 100,00 5,00"}},
  };
  for (const test::Params &layout : {kMarco, kCliente})
    for (const Caso &c : casos) {
      SCOPED_TRACE(std::string(c.escrit) + " " + c.filtro.begin()->second +
                   (layout.at("pExibirCliente") == "1" ? ", per client" : ", per service"));
      EXPECT_EQ(Valores(run(Com(Com(layout, {{"pCodigoEscrit", c.escrit}}), c.filtro))), c.esperado);
    }
}

// Every total is the sum of the lines above it as they print: items of
// 10,05, 10,05 and 10,05 of an invoice that received 21,10 of its 30,15
// print 7,03 each and total 21,09, not 21,10, per service with the office
// break and per client, whose grand total adds the client totals; without
// the break each service of the two offices prints 14,07, and their total
// is 42,21, not 42,20.
TEST_F(ServicoRecebidoTest, TotalsAreTheSumOfTheirLines) {
  for (int escrit : {1, 2}) {
    prazo(escrit, 1, 10 * escrit, "2025-03-01", 30.15, 30.15, {{1, 10.05}, {4, 10.05}, {5, 10.05}});
    recebimento(escrit, 1, 1, "2025-03-15", 21.10, {1});
  }
  // Cents of a printed amount, a deduction's "(x)" negative.
  auto centavos = [](std::string t) {
    const bool negativo = t.find('(') != std::string::npos || t.find('-') != std::string::npos;
    std::string digitos;
    for (char c : t)
      if (c >= '0' && c <= '9')
        digitos += c;
    return (negativo ? -1 : 1) * std::stoll(digitos);
  };
  struct Caso {
    test::Params params;
    Lista totais; // received|withheld of each total
  } casos[] = {
      {kMarco, {"42,21|2,00"}}, // 14,07 a service
      {Com(kMarco, {{"pQuebraPag", "1"}}), {"21,09|1,00", "21,09|1,00"}},
      {kCliente, {"21,09|1,00", "21,09|1,00", "geral 42,18|2,00"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.params.at("pExibirCliente") + c.params.at("pQuebraPag"));
    Lista totais;
    long long recebido = 0, retido = 0, somaTotais = 0, somaRetidoTotais = 0;
    for (const std::string &l : Linhas(run(c.params))) {
      const size_t barra = l.rfind('|');
      if (l.rfind("total ", 0) == 0) {
        const std::string r1 = l.substr(6, l.find('|') - 6), r3 = l.substr(barra + 1);
        EXPECT_EQ(centavos(r1), recebido) << l;
        EXPECT_EQ(centavos(r3), retido) << l;
        somaTotais += recebido;
        somaRetidoTotais += retido;
        recebido = retido = 0;
        totais.push_back(r1 + "|" + r3);
      } else if (l.rfind("geral ", 0) == 0) {
        EXPECT_EQ(centavos(l.substr(6, barra - 6)), somaTotais) << l;
        EXPECT_EQ(centavos(l.substr(barra + 1)), somaRetidoTotais) << l;
        totais.push_back(l);
      } else if (l.rfind("cliente ", 0) != 0) {
        const Lista campos = [&] {
          Lista out;
          size_t de = 0;
          for (size_t ate; (ate = l.find('|', de)) != std::string::npos; de = ate + 1)
            out.push_back(l.substr(de, ate - de));
          out.push_back(l.substr(de));
          return out;
        }();
        recebido += centavos(campos.at(4));
        retido += centavos(campos.at(6));
      }
    }
    EXPECT_EQ(totais, c.totais);
  }
}

// Term invoices count by the date of each receipt; cash invoices by their
// issue date, with what a settlement dated in the period received (nothing
// when none is): "quantity received", or nothing for no line.
TEST_F(ServicoRecebidoTest, ReceiptsAndCashInvoicesOfThePeriod) {
  struct Caso {
    const char *nome;
    Lista esperado;
  } casos[] = {
      {"a receipt inside the period counts, the one after it not", {"1 60,00"}},
      {"a receipt before the period of an invoice issued in it", {}},
      {"a cash invoice settled in the period", {"1 200,00"}},
      {"a cash invoice settled after the period: its quantity, nothing received", {"1 0,00"}},
      {"a cash invoice issued before the period, settled in it", {}},
      {"two receipts in the period: two rows of the item", {"2 100,00"}},
  };
  prazo(101, 1, 10, "2025-02-20", 100, 100, {{1, 100}});
  recebimento(101, 1, 1, "2025-03-15", 60);
  recebimento(101, 1, 2, "2025-04-15", 40);
  prazo(102, 1, 10, "2025-03-10", 50, 50, {{1, 50}});
  recebimento(102, 1, 1, "2025-02-28", 50);
  vista(103, 1, 10, "2025-03-10", 200, 200, {{1, 200}});
  acerto(103, 1, "2025-03-10", 200);
  vista(104, 1, 10, "2025-03-12", 80, 80, {{1, 80}});
  acerto(104, 1, "2025-04-05", 80);
  vista(105, 1, 10, "2025-02-25", 70, 70, {{1, 70}});
  acerto(105, 1, "2025-03-01", 70);
  prazo(106, 1, 10, "2025-02-20", 100, 100, {{1, 100}});
  recebimento(106, 1, 1, "2025-03-05", 30);
  recebimento(106, 1, 2, "2025-03-25", 70);
  int escrit = 100;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    Lista linhas;
    for (const TnrwRunEvent *e : run(Com(kMarco, {{"pCodigoEscrit", std::to_string(++escrit)}})).Sections())
      if (e->section == 8)
        linhas.push_back(V(*e, "R4") + " " + V(*e, "R5"));
    EXPECT_EQ(linhas, c.esperado);
  }
}

// Three services worth a third each: 33,33 % twice, and the line closing
// the group takes what is left to 100.
TEST_F(ServicoRecebidoTest, ThreeThirdsCloseAtExactlyOneHundred) {
  prazo(1, 1, 10, "2025-03-01", 300, 300, {{1, 100}, {2, 100}, {4, 100}});
  recebimento(1, 1, 1, "2025-03-15", 300);
  EXPECT_EQ(Percentuais(run(kMarco)), (Lista{"33,3300", "33,3300", "33,3400", "= 100,0000"}));
}

// A deduction in parentheses, its withheld share never; the deduction
// closing a group takes what the billing lines stood above 100: (10,0000)
// after 110 %, (33,3400) after twice 66,67 % where its own share is 33,33 %.
// Totals subtract the deduction's received and withheld values: 5,00
// withheld on 110,00 billed less 10,00 of discount is 5,50 and 0,50.
TEST_F(ServicoRecebidoTest, ADeductionClosingAGroupBringsItTo100) {
  struct Caso {
    std::vector<Item> itens;
    double retido;
    Lista esperado;
  } casos[] = {
      {{{1, 110}, {3, 10}},
       5,
       {"1|Honorários|3101|1|110,00|110,0000|5,50", "3|Desconto|3301|1|(10,00)|(10,0000)|0,50",
        "total 100,00|100,0000|5,00"}},
      {{{1, 100}, {4, 100}, {3, 50}},
       0,
       {"1|Honorários|3101|1|100,00|66,6700|0,00", "4|Consultoria|3102|1|100,00|66,6700|0,00",
        "3|Desconto|3301|1|(50,00)|(33,3400)|0,00", "total 150,00|100,0000|0,00"}},
  };
  int escrit = 0;
  for (const Caso &c : casos) {
    double faturado = 0, deduzido = 0;
    for (const Item &i : c.itens)
      (i.servico == 3 ? deduzido : faturado) += i.valor;
    prazo(++escrit, 1, 10, "2025-03-01", faturado, faturado - deduzido, c.itens);
    recebimento(escrit, 1, 1, "2025-03-15", faturado - deduzido, {c.retido});
  }
  // Ordered by account: the deduction (3301) is its group's last line.
  escrit = 0;
  for (const Caso &c : casos)
    EXPECT_EQ(Linhas(run(Com(kMarco, {{"pCodigoEscrit", std::to_string(++escrit)}, {"pOrdenar", "2"}}))), c.esperado);
}

// The client layout with the office break: client 10 billed by two offices
// gets a block in each, with its header and total; the page ends between the
// offices, its numbering goes on; the grand total holds both offices.
TEST_F(ServicoRecebidoTest, ClientLayoutWithTheOfficeBreak) {
  prazo(1, 1, 10, "2025-03-01", 100, 100, {{1, 100}});
  recebimento(1, 1, 1, "2025-03-15", 100, {10});
  prazo(1, 2, 20, "2025-03-01", 40, 40, {{4, 40}});
  recebimento(1, 2, 1, "2025-03-15", 40);
  vista(2, 1, 10, "2025-03-10", 50, 50, {{1, 30}, {2, 20}});
  acerto(2, 1, "2025-03-10", 50, {5});
  const TnrwRunRecord &r = run(Com(kCliente, {{"pQuebraPag", "1"}}));
  EXPECT_EQ(Linhas(r, true), (Lista{
                                 "cliente 10 - Alfa Ltda",
                                 "1|Honorários|3101|1|100,00||10,00",
                                 "total 100,00||10,00",
                                 "cliente 20 - Beta SA",
                                 "4|Consultoria|3102|1|40,00||0,00",
                                 "total 40,00||0,00",
                                 "--",
                                 "cliente 10 - Alfa Ltda",
                                 "1|Honorários|3101|1|30,00||5,00",
                                 "2|Reembolso|3201|1|20,00||0,00",
                                 "total 50,00||5,00",
                                 "geral 190,00|15,00",
                             }));
  Lista cabecalhos;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 1)
      cabecalhos.push_back(std::to_string(e->pageNo) + " " + V(*e, "pDescrEscrit") + " " + V(*e, "pInscrFedEscrit") +
                           " [" + V(*e, "pTituloPercent") + "]");
  EXPECT_EQ(cabecalhos, (Lista{"1 0001 Escritório Centro CNPJ: 11222333000181 []",
                               "2 0002 Escritório Norte CNPJ: 44555666000199 []"}));
}

// A client's header stays with its first line, and a client whose lines go
// on over a page end is named again atop the next page, on pages of every
// height: the lines themselves are those of one long page.
TEST_F(ServicoRecebidoTest, AClientsHeaderStaysWithItsLinesOverPageEnds) {
  vista(1, 1, 10, "2025-03-10", 160, 160, {{1, 100}, {2, 20}, {4, 40}});
  acerto(1, 1, "2025-03-10", 160);
  vista(1, 2, 20, "2025-03-11", 80, 80, {{1, 50}, {4, 30}});
  acerto(1, 2, "2025-03-11", 80);
  const Lista inteiras = Linhas(run(kCliente));
  auto semCabecalhos = [](Lista linhas) {
    linhas.erase(std::remove_if(linhas.begin(), linhas.end(),
                                [](const std::string &l) { return l.rfind("cliente ", 0) == 0; }),
                 linhas.end());
    return linhas;
  };
  ASSERT_EQ(semCabecalhos(inteiras).size(), 8u) << "five lines, two totals and the grand total";
  for (int linhas = 9; linhas <= 15; ++linhas) {
    SCOPED_TRACE(std::to_string(linhas) + " lines a page");
    sessao().Report().PageSetup()->Lines = linhas;
    const TnrwRunRecord &r = run(kCliente);
    // From 12 lines a page takes the heading shown again, a line and the
    // total below its header: the total never stands alone under the heading.
    EXPECT_EQ(test::GruposPartidos(r, 9, {8, 10}, {}, linhas >= 12 ? std::set<int>{10} : std::set<int>{}), Lista{});
    EXPECT_EQ(semCabecalhos(Linhas(r)), semCabecalhos(inteiras));
  }
}

// The per-service layout with the office break: each office ends with its
// own total and a page end; there is no total over the offices. Without the
// break one block holds every office, under no office.
TEST_F(ServicoRecebidoTest, PerServiceLayoutWithAndWithoutTheOfficeBreak) {
  prazo(1, 1, 10, "2025-03-01", 100, 100, {{1, 75}, {4, 25}});
  recebimento(1, 1, 1, "2025-03-15", 100, {8});
  prazo(2, 1, 20, "2025-03-01", 60, 60, {{1, 60}});
  recebimento(2, 1, 1, "2025-03-15", 60);
  const TnrwRunRecord &r = run(Com(kMarco, {{"pQuebraPag", "1"}}));
  EXPECT_EQ(Linhas(r, true), (Lista{"1|Honorários|3101|1|75,00|75,0000|6,00", "4|Consultoria|3102|1|25,00|25,0000|2,00",
                                    "total 100,00|100,0000|8,00", "--", "1|Honorários|3101|1|60,00|100,0000|0,00",
                                    "total 60,00|100,0000|0,00"}));
  Lista cabecalhos;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 1)
      cabecalhos.push_back(std::to_string(e->pageNo) + " " + V(*e, "pDescrEscrit") + " [" + V(*e, "pTituloPercent") +
                           "]");
  EXPECT_EQ(cabecalhos, (Lista{"1 0001 Escritório Centro [%]", "2 0002 Escritório Norte [%]"}));

  const TnrwRunRecord &junto = run(kMarco);
  EXPECT_EQ(Linhas(junto, true), (Lista{"1|Honorários|3101|2|135,00|84,3800|6,00",
                                        "4|Consultoria|3102|1|25,00|15,6200|2,00", "total 160,00|100,0000|8,00"}));
  EXPECT_EQ(V(*junto.Sections()[0], "pDescrEscrit"), "");
  EXPECT_EQ(junto.Of(K::Progresso).size(), 2u) << "the load, then one group";
}

// Quantities past 2^31 (the column holds 11 integer digits) print whole,
// one item's or a service's sum, in both layouts.
TEST_F(ServicoRecebidoTest, LargeQuantitiesPrintWhole) {
  prazo(1, 1, 10, "2025-03-01", 100, 100, {{1, 60, 3000000035}, {4, 40, 2000000000}});
  recebimento(1, 1, 1, "2025-03-15", 100);
  prazo(1, 2, 10, "2025-03-01", 30, 30, {{4, 30, 2000000000}});
  recebimento(1, 2, 1, "2025-03-15", 30);
  for (const test::Params &p : {kMarco, kCliente}) {
    SCOPED_TRACE(p.at("pExibirCliente"));
    const Lista quantidades = quantidadesImpressas(p);
    const Lista esperado = p.at("pExibirCliente") == "1" ? Lista{"1 3000000035", "4 2000000000", "4 2000000000"}
                                                         : Lista{"1 3000000035", "4 4000000000"};
    EXPECT_EQ(quantidades, esperado);
  }
}

// A quantity prints exactly, to the column's four decimals, in a service's
// sum of 16 significant digits too, and every line keeps within its page on
// the largest quantity the column holds, of either sign.
TEST_F(ServicoRecebidoTest, QuantitiesPrintExactlyWithinThePage) {
  prazo(1, 1, 10, "2025-03-01", 100, 100, {{1, 60, 99999999999.9999}, {4, 40, -99999999999.9999}});
  recebimento(1, 1, 1, "2025-03-15", 100);
  prazo(1, 2, 10, "2025-03-01", 30, 30, {{1, 30, 4}});
  recebimento(1, 2, 1, "2025-03-15", 30);
  for (const test::Params &p : {kMarco, kCliente}) {
    SCOPED_TRACE(p.at("pExibirCliente"));
    const Lista esperado = p.at("pExibirCliente") == "1"
                               ? Lista{"1 99999999999,9999", "1 4", "4 -99999999999,9999"}
                               : Lista{"1 100000000003,9999", "4 -99999999999,9999"};
    EXPECT_EQ(quantidadesImpressas(p), esperado);
    EXPECT_EQ(test::LinhasLargas(run(p), "nTesORServicoRecebido", sessao().Report().Definition().pageColumns), Lista{});
  }
}

// A fraction of a quantity (half an hour) prints as it is, one item's or a
// service's sum, in both layouts.
TEST_F(ServicoRecebidoTest, FractionalQuantitiesPrintAsTheyAre) {
  prazo(1, 1, 10, "2025-03-01", 100, 100, {{1, 60, 2.5}, {4, 40, 0.5}});
  recebimento(1, 1, 1, "2025-03-15", 100);
  prazo(1, 2, 10, "2025-03-01", 30, 30, {{4, 30, 0.25}});
  recebimento(1, 2, 1, "2025-03-15", 30);
  for (const test::Params &p : {kMarco, kCliente}) {
    SCOPED_TRACE(p.at("pExibirCliente"));
    const Lista quantidades = quantidadesImpressas(p);
    const Lista esperado = p.at("pExibirCliente") == "1" ? Lista{"1 2,5", "4 0,5", "4 0,25"} : Lista{"1 2,5", "4 0,75"};
    EXPECT_EQ(quantidades, esperado);
  }
}

// Nothing in the period: the totals alone, at zero.
TEST_F(ServicoRecebidoTest, NoRowsPrintZeroTotals) {
  prazo(1, 1, 10, "2025-03-01", 100, 100, {{1, 100}});
  recebimento(1, 1, 1, "2025-04-15", 100);
  EXPECT_EQ(Linhas(run(kMarco)), (Lista{"total 0,00|0,0000|0,00"}));
  EXPECT_EQ(Linhas(run(Com(kMarco, {{"pQuebraPag", "1"}}))), (Lista{"total 0,00|0,0000|0,00"}));
  EXPECT_EQ(Linhas(run(kCliente)), (Lista{"geral 0,00|0,00"}));
}

// The settlement sub-select limits itself to one row as each engine writes it.
TEST_F(ServicoRecebidoTest, SettlementSubSelectByDialect) {
  const std::string corpo =
      " AC.ValorAcerto from ZolAcerto AC join ZolAcertoCXTesServicoNota AN on AN.CodigoEscrit = AC.CodigoEscrit "
      "and AN.CodigoAcerto = AC.CodigoAcerto where AC.CodigoEscrit = SI.CodigoEscrit and AN.SerieNS = SI.SerieNS "
      "and AN.NumeroNS = SI.NumeroNS and AC.DataAcerto between :pDataInicial and :pDataFinal";
  EXPECT_EQ(SqlAcertoNotaVista(2), "(select Top 1" + corpo + ") ");
  EXPECT_EQ(SqlAcertoNotaVista(3), "(select " + corpo + " limit 1) ");
  EXPECT_EQ(SqlAcertoNotaVista(1), "(select First 1" + corpo + ") ");
  EXPECT_EQ(SqlAcertoNotaVista(0), SqlAcertoNotaVista(1));

  // The run writes it for its connection's dialect; its values bound by
  // name: the period, then the withheld movement's kind and the cash
  // invoices' origin. The receipts' withheld values come from one more
  // statement: kind, the receipts' origin and the period.
  std::vector<StatementLogEntry> log;
  sessao();
  nDMConexao()->SetStatementLog(&log);
  run(kMarco);
  nDMConexao()->SetStatementLog(nullptr);
  ASSERT_EQ(log.size(), 2u);
  const std::string limite = PrepareSql(SqlAcertoNotaVista(nDMSQLDataSet()->PegarTipoCon())).sql;
  EXPECT_NE(log[0].sql.find("else " + limite + "end"), std::string::npos);
  auto valores = [](const StatementLogEntry &e) {
    std::string texto;
    for (const Variant &v : e.values)
      texto += (texto.empty() ? "" : " ") + VarToStr(v);
    return texto;
  };
  EXPECT_EQ(valores(log[0]), "01/03/2025 31/03/2025 1 3 01/03/2025 31/03/2025 01/03/2025 31/03/2025");
  EXPECT_EQ(valores(log[1]), "1 1 01/03/2025 31/03/2025");
}

// What the divisions by zero give: an invoice without a net value shares
// out nothing it received; a group that received nothing shows 0 % on every
// line and in its total.
TEST_F(ServicoRecebidoTest, DivisionsByZero) {
  vista(1, 1, 10, "2025-03-10", 50, 0, {{1, 50}, {3, 50}});
  acerto(1, 1, "2025-03-10", 20);
  vista(2, 1, 10, "2025-03-10", 40, 40, {{1, 10}, {4, 30}});
  for (const test::Params &p : {kMarco, kCliente}) {
    SCOPED_TRACE(p.at("pExibirCliente"));
    EXPECT_EQ(Valores(run(Com(p, {{"pCodigoEscrit", "1"}}))), (Lista{"1 0,00 0,00", "3 (0,00) 0,00"}));
  }
  EXPECT_EQ(Percentuais(run(Com(kMarco, {{"pCodigoEscrit", "2"}}))), (Lista{"0,0000", "0,0000", "= 0,0000"}));
}

// A service's received value is the sum of its items' parts, each taken from
// its own invoice: 50 billed on a fully received invoice of 100 and 1.000 on
// a cash invoice with nothing settled received 50,00 (not 1.100 ÷ 1.050 of
// the sums, 95,45); its share and the total follow. The client layout keeps
// the invoices apart by their values and gives the same figures.
TEST_F(ServicoRecebidoTest, AServiceReceivesWhatEachOfItsInvoicesReceived) {
  prazo(1, 1, 10, "2025-03-01", 100, 100, {{1, 50}, {2, 50}});
  recebimento(1, 1, 1, "2025-03-15", 100);
  vista(1, 2, 10, "2025-03-10", 1000, 1000, {{1, 1000}});
  EXPECT_EQ(Linhas(run(kMarco)), (Lista{"1|Honorários|3101|2|50,00|50,0000|0,00",
                                        "2|Reembolso|3201|1|50,00|50,0000|0,00", "total 100,00|100,0000|0,00"}));
  const TnrwRunRecord &r = run(kCliente);
  ASSERT_FALSE(r.Sections().empty());
  EXPECT_EQ(Linhas(r).back(), "geral 100,00|0,00");
}

// The order of the services in a block, and the four lists.
TEST_F(ServicoRecebidoTest, OrderAndLists) {
  vista(1, 1, 10, "2025-03-10", 10, 10, {{2, 10}});
  vista(1, 2, 20, "2025-03-10", 10, 10, {{4, 10}});
  vista(2, 3, 10, "2025-03-10", 10, 10, {{1, 10}});
  vista(2, 4, 20, "2025-03-10", 10, 10, {{3, 10}});
  struct Caso {
    test::Params params;
    std::string servicos;
  } casos[] = {
      {{{"pOrdenar", "0"}}, "1 2 3 4"},
      {{{"pOrdenar", "1"}}, "4 3 1 2"}, // Consultoria, Desconto, Honorários, Reembolso
      {{{"pOrdenar", "2"}}, "1 4 2 3"}, // 3101, 3102, 3201, 3301
      {{{"pOrdenar", "3"}}, "2 4 1 3"}, // as the rows came: office, invoice
      {{{"pCodigoEscrit", "2"}}, "1 3"},
      {{{"pCodigoCliente", " 20 "}}, "3 4"},
      {{{"pCodigoServicoEscrit", "1;3-4"}}, "1 3 4"},
      {{{"pCodigoConta", "3101-3199"}}, "1 4"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.servicos);
    std::string servicos;
    for (const TnrwRunEvent *e : run(Com(kMarco, c.params)).Sections())
      if (e->section == 8)
        servicos += (servicos.empty() ? "" : " ") + V(*e, "R1");
    EXPECT_EQ(servicos, c.servicos);
  }
  EXPECT_THROW(run(Com(kMarco, {{"pCodigoConta", "31x"}})), EConvertError);
  EXPECT_TRUE(session->Report().Record().Sections().empty());
}

// The class, its zebra sections and the progress frame's texts; a run that
// cannot be cancelled reports no position.
TEST_F(ServicoRecebidoTest, VersionZebraAndProgress) {
  vista(1, 1, 10, "2025-03-10", 20, 20, {{1, 10}, {4, 10}});
  vista(2, 1, 10, "2025-03-10", 10, 10, {{1, 10}});
  EXPECT_EQ(sessao().Versao(), "[versao: 1.0.0.0]");
  EXPECT_EQ(session->Instance().CriarListaSectionsParaZebrar(), (TIntArray{8, 9}));
  const TnrwRunRecord &r = run(Com(kMarco, {{"pQuebraPag", "1"}}));
  Lista textos;
  for (const TnrwRunEvent *e : r.Of(K::Progresso))
    textos.push_back(e->text);
  EXPECT_EQ(textos, (Lista{"Carregando Dados de Serviços Recebidos...", "Totalizando Serviços Recebidos...",
                           "Totalizando Serviços Recebidos..."}));
  EXPECT_TRUE(r.Of(K::Progress).empty());
  std::vector<bool> listras;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 8)
      listras.push_back(e->zebra);
  EXPECT_EQ(listras, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(run(kCliente).Of(K::Progresso).size(), 1u) << "the client layout totals as it prints";
}
