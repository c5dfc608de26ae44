// The two tax statements, by tax and by company, run through their plug-ins
// on small databases: every case runs against both libraries, which swap the
// group head and the line's pair of variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GruposNaPagina.h"
#include "Render.h"
#include "ReportFixture.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

using namespace nrw;
using test::V;

namespace {

using Lista = std::vector<std::string>;

// One library: its names and which pair heads a group.
struct Extrato {
  const char *nome, *classe, *codigoCab, *nomeCab, *codigoLin, *nomeLin, *saldo;
  bool porEmpresa;
};

void PrintTo(const Extrato &x, std::ostream *os) { *os << x.nome; }

const Extrato kPorImposto{"nTesORExtratoImpImpostos",
                          "TnTesORExtratoImpImpostos",
                          "pCodigoImposto",
                          "pDescrImposto",
                          "pCodigoEmpresa",
                          "pNomeEmpresa",
                          "pSaldoImposto",
                          false};
const Extrato kPorEmpresa{"nTesORExtratoImpCliente", "TnTesORExtratoImpCliente",
                          "pCodigoEmpresa",          "pNomeEmpresa",
                          "pCodigoImposto",          "pDescrImposto",
                          "pSaldoEmpresa",           true};

// The definition's statement ordered by key alone: rows of one group need not
// come together.
const char *const kPorChave =
    "select IC.CODIGOEMPRESA, IC.CHAVECONTROLEIMPOSTO, IC.DATAVCTOIMPOSTO, IC.CODIGOIMPOSTO, IC.VALORIMPOSTO, "
    "IC.OBSERVIMPOSTOCONTROLE, E.NOMEEMPRESA, I.DESCRIMPOSTO from IMPOSTOCONTROLE IC "
    "left join EMPRESA E on E.CODIGOEMPRESA = IC.CODIGOEMPRESA "
    "left join IMPOSTO I on I.CODIGOIMPOSTO = IC.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = IC.VARIACAOIMPOSTO "
    "order by IC.CHAVECONTROLEIMPOSTO";

// Company 1 "Alfa" and 5 "Beta"; tax 5 "PIS" and 7 "COFINS".
class ExtratoImpTest : public test::ReportFixture, public ::testing::WithParamInterface<Extrato> {
protected:
  ExtratoImpTest() : ReportFixture(GetParam().nome) {}
  void SetUp() override {
    db.insert("EMPRESA", "CODIGOEMPRESA, NOMEEMPRESA", {{1, "Alfa"}, {5, "Beta"}});
    db.insert("IMPOSTO", "CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO", {{5, 1, "PIS"}, {7, 1, "COFINS"}});
  }

public:
  // key, company, tax, due date, value, note
  void obrigacoes(std::initializer_list<DbRow> rows) {
    std::vector<DbRow> out;
    for (DbRow r : rows) {
      r.insert(r.begin() + 3, 1); // variation
      out.push_back(r);
    }
    db.insert("IMPOSTOCONTROLE",
              "CHAVECONTROLEIMPOSTO, CODIGOEMPRESA, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAVCTOIMPOSTO, VALORIMPOSTO, "
              "OBSERVIMPOSTOCONTROLE",
              out);
  }
  // key, date, value, note
  void pagamentos(std::initializer_list<DbRow> rows) {
    db.insert("IMPOSTOBAIXA", "CHAVECONTROLEIMPOSTO, DATAPGTOIMPOSTO, VALORPGTOIMPOSTO, OBSERVIMPOSTOBAIXA", rows);
  }

protected:
  // The February 2026 due dates, from the definition's query or from `consulta`.
  TnrwRunRecord &extrato(const std::string &consulta = "") {
    if (!consulta.empty()) {
      TnrwDefinition def = definicao();
      def.query.sql = consulta;
      def.query.params.clear();
      sessao(def);
    }
    return run({{"pDataInicial", "01/02/2026"}, {"pDataFinal", "28/02/2026"}});
  }

  // Heads "H code name", lines "L date|code name|note|debit|credit|balance",
  // totals "T balance", with the library's own variables.
  Lista linhas(const TnrwRunRecord &r) const {
    const Extrato &x = GetParam();
    Lista out;
    for (const auto *e : r.Sections()) {
      if (e->section == 8)
        out.push_back("H " + V(*e, x.codigoCab) + " " + V(*e, x.nomeCab));
      else if (e->section == 9)
        out.push_back("L " + V(*e, "pDataLcto") + "|" + V(*e, x.codigoLin) + " " + V(*e, x.nomeLin) + "|" +
                      V(*e, "pObservacao") + "|" + V(*e, "pDebito") + "|" + V(*e, "pCredito") + "|" +
                      V(*e, "pSaldoAtual"));
      else if (e->section == 10)
        out.push_back("T " + V(*e, x.saldo));
    }
    return out;
  }

  // Expected lines written for the statement by tax ("{A}" the pair of company
  // 1 and tax 5, "{B}" the pair of company 5 and tax 7): "{A:g}" is the pair
  // that heads the group, "{A:l}" the one on the line.
  Lista esperado(const Lista &modelo) const {
    const bool porEmpresa = GetParam().porEmpresa;
    const std::string impA = "0005 PIS", empA = "0001 Alfa", impB = "0007 COFINS", empB = "0005 Beta";
    Lista out;
    for (std::string s : modelo) {
      s = StringReplace(s, "{A:g}", porEmpresa ? empA : impA, rfReplaceAll);
      s = StringReplace(s, "{A:l}", porEmpresa ? impA : empA, rfReplaceAll);
      s = StringReplace(s, "{B:g}", porEmpresa ? empB : impB, rfReplaceAll);
      s = StringReplace(s, "{B:l}", porEmpresa ? impB : empB, rfReplaceAll);
      out.push_back(s);
    }
    return out;
  }
};

} // namespace

TEST_P(ExtratoImpTest, ObligationsWithTheirPayments) {
  struct Caso {
    const char *nome;
    std::function<void(ExtratoImpTest &)> dados;
    const char *consulta;
    Lista modelo;
  } casos[] = {
      {"100 paid 60",
       [](ExtratoImpTest &t) {
         t.obrigacoes({{1, 1, 5, "2026-02-10", 100.0, "Fevereiro"}});
         t.pagamentos({{1, "2026-03-15", 60.0, "Parcial"}});
       },
       "",
       {"H {A:g}", "L 10/02/2026|{A:l}|Fevereiro|100,00|-|-100,00", "L 15/03/2026|{A:l}|Parcial|-|60,00|-40,00",
        "T -40,00"}},
      {"no payment",
       [](ExtratoImpTest &t) {
         t.obrigacoes({{1, 1, 5, "2026-02-10", 80.0, nullptr}});
       },
       "",
       {"H {A:g}", "L 10/02/2026|{A:l}||80,00|-|-80,00", "T -80,00"}},
      {"one group's rows together, each group from 0",
       [](ExtratoImpTest &t) {
         t.obrigacoes({{1, 1, 5, "2026-02-10", 10.0, nullptr},
                       {2, 1, 5, "2026-02-20", 20.0, nullptr},
                       {3, 5, 7, "2026-02-05", 5.0, nullptr}});
         t.pagamentos({{2, "2026-02-21", 20.0, nullptr}, {2, "2026-02-22", 1.5, nullptr}});
       },
       "",
       {"H {A:g}", "L 10/02/2026|{A:l}||10,00|-|-10,00", "L 20/02/2026|{A:l}||20,00|-|-30,00",
        "L 21/02/2026|{A:l}||-|20,00|-10,00", "L 22/02/2026|{A:l}||-|1,50|-8,50", "T -8,50", "H {B:g}",
        "L 05/02/2026|{B:l}||5,00|-|-5,00", "T -5,00"}},
      {"one key split by another",
       [](ExtratoImpTest &t) {
         t.obrigacoes({{1, 1, 5, "2026-02-10", 10.0, nullptr},
                       {2, 5, 7, "2026-02-05", 5.0, nullptr},
                       {3, 1, 5, "2026-02-20", 20.0, nullptr}});
       },
       kPorChave,
       {"H {A:g}", "L 10/02/2026|{A:l}||10,00|-|-10,00", "T -10,00", "H {B:g}", "L 05/02/2026|{B:l}||5,00|-|-5,00",
        "T -5,00", "H {A:g}", "L 20/02/2026|{A:l}||20,00|-|-20,00", "T -20,00"}},
      {"outside the period",
       [](ExtratoImpTest &t) {
         t.obrigacoes({{1, 1, 5, "2026-03-01", 10.0, nullptr}});
       },
       "",
       {}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    db.exec("delete from IMPOSTOBAIXA");
    db.exec("delete from IMPOSTOCONTROLE");
    c.dados(*this);
    EXPECT_EQ(linhas(extrato(c.consulta)), esperado(c.modelo));
    session.reset();
  }
}

// The payments come without a date limit, in the order the database keeps them.
TEST_P(ExtratoImpTest, EveryPaymentWhateverItsDate) {
  obrigacoes({{1, 1, 5, "2026-02-10", 100.0, nullptr}});
  pagamentos({{1, "2027-01-01", 10.0, "depois"}, {1, "2025-01-01", 20.0, "antes"}});
  EXPECT_EQ(linhas(extrato()),
            esperado({"H {A:g}", "L 10/02/2026|{A:l}||100,00|-|-100,00", "L 01/01/2027|{A:l}|depois|-|10,00|-90,00",
                      "L 01/01/2025|{A:l}|antes|-|20,00|-70,00", "T -70,00"}));
}

// A tax's name prints whole: where it is longer than its column, it goes on
// under itself.
TEST_P(ExtratoImpTest, ATaxsNamePrintsWhole) {
  db.insert("IMPOSTO", "CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO", {{9, 1, "Retenção de CSLL, COFINS e PIS/PASEP"}});
  obrigacoes({{1, 1, 9, "2026-02-10", 10.0, "Retenções sobre notas fiscais"}});
  Lista impressas;
  for (const auto *e : extrato().Sections())
    impressas.insert(impressas.end(), e->lines.begin(), e->lines.end());
  const auto linha = std::find_if(impressas.begin(), impressas.end(), [](const std::string &l) {
    return l.find("Retenção de CSLL, COFINS e") != std::string::npos;
  });
  ASSERT_NE(linha, impressas.end());
  const bool inteiro = linha->find("Retenção de CSLL, COFINS e PIS/PASEP") != std::string::npos;
  const bool emDuas = linha + 1 != impressas.end() && Trim(*(linha + 1)) == "PIS/PASEP";
  EXPECT_TRUE(inteiro || emDuas) << *linha;
}

TEST_P(ExtratoImpTest, LibraryAndPage) {
  const Extrato &x = GetParam();
  obrigacoes({{1, 1, 5, "2026-02-10", 1234.5, "Fevereiro"}});
  host::ReportSession &s = sessao();
  EXPECT_EQ(s.Versao(), "[versao: 1.0.9.0]");
  EXPECT_EQ(s.Library().ClassDll()->ClassName(), x.classe);
  const std::string texto = host::RenderText(extrato(), x.nome);
  const std::string cabecalho = x.porEmpresa ? "Empresa: 0001 - Alfa" : "Imposto: 0005 - PIS";
  std::string linha = x.porEmpresa ? "0005 PIS" : "0001 Alfa";
  linha.resize(41, ' ');
  for (const std::string &trecho :
       {std::string("Vencimentos de 01/02/2026 a 28/02/2026"), cabecalho,
        "\n10/02/2026 " + linha + "Fevereiro                             1.234,50               -       -1.234,50\n",
        std::string(x.porEmpresa ? "Saldo da empresa:" : "Saldo do imposto:") + "        -1.234,50\n"})
    EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
}

// A group's total stays on the page of its last line, on pages of every
// height: the heading shown again never stands above the total alone, and
// the lines are those of one long page.
TEST_P(ExtratoImpTest, AGroupsTotalStaysWithItsLastLine) {
  obrigacoes({{1, 1, 5, "2026-02-10", 10.0, nullptr},
              {2, 1, 5, "2026-02-11", 20.0, nullptr},
              {3, 1, 5, "2026-02-12", 30.0, nullptr},
              {4, 5, 7, "2026-02-13", 40.0, nullptr},
              {5, 5, 7, "2026-02-14", 50.0, nullptr}});
  pagamentos({{1, "2026-02-20", 10.0, nullptr}, {4, "2026-02-21", 5.0, nullptr}});
  const Lista inteiras = linhas(extrato());
  auto semCabecalhos = [](Lista l) {
    l.erase(std::remove_if(l.begin(), l.end(), [](const std::string &x) { return x.rfind("H ", 0) == 0; }), l.end());
    return l;
  };
  // From 10 lines a page takes the heading shown again, a line and the total.
  for (int altura = 10; altura <= 17; ++altura) {
    SCOPED_TRACE(std::to_string(altura) + " lines a page");
    sessao().Report().PageSetup()->Lines = altura;
    const TnrwRunRecord &r = extrato();
    EXPECT_EQ(test::GruposPartidos(r, 8, {9, 10}, {}, {10}), Lista{});
    EXPECT_EQ(semCabecalhos(linhas(r)), semCabecalhos(inteiras));
  }
}

TEST_P(ExtratoImpTest, EmptyQueryPrintsNothing) { EXPECT_TRUE(extrato().Sections().empty()); }

TEST_P(ExtratoImpTest, MissingColumnEndsTheRun) {
  obrigacoes({{1, 1, 5, "2026-02-10", 1.0, nullptr}});
  EXPECT_THROW(extrato("select CHAVECONTROLEIMPOSTO, CODIGOEMPRESA from IMPOSTOCONTROLE"), EDatabaseError);
}

INSTANTIATE_TEST_SUITE_P(Extratos, ExtratoImpTest, ::testing::Values(kPorImposto, kPorEmpresa),
                         [](const ::testing::TestParamInfo<Extrato> &info) {
                           return std::string(info.param.porEmpresa ? "PorEmpresa" : "PorImposto");
                         });
