// The receipt for payments made run through its plug-in: the selection by
// office, settlement and payable, a page per copy, the accounts of a
// receipt, the amount in words on two padded lines, the office's address and
// the place and date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportFixture.h"
#include "app/Conexao.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

using test::Com;
using test::Params;
using test::V;
using K = TnrwRunEvent::Kind;
using Lista = std::vector<std::string>;

const std::string kEstrelas = [] {
  std::string s;
  for (int i = 0; i < 58; ++i)
    s += " *";
  return s;
}();

// Office 1 (default address in São Paulo) pays supplier 501 three accounts
// on receipt 1 (settlement 10), supplier 502 a reversal on receipt 2
// (settlement 11), a large sum on receipt 3 and a payable of an unknown
// account on receipt 4. Office 2 has no default address.
class ReciboPagamento : public test::ReportFixture {
protected:
  ReciboPagamento() : ReportFixture("nTesORReciboTransacaoPagamento") {}
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME, INSCFEDERAL",
              {{1, "Escritório Centro", "11222333000181"},
               {2, "Escritório Norte", "44555666000199"},
               {501, "Imobiliária Sol", "55666777000188"},
               {502, "Luz e Força SA", "99888777000166"}});
    db.insert("TIPOLOGRADOURO", "CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD", {{1, "Rua"}});
    db.insert("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, CODIGOMUNICIPIO, NOMEMUNIC", {{1, "SP", 3550308, "São Paulo"}});
    db.insert("ENDERECO", "CODIGOENDERECO, CODIGOTIPOLOGRAD, LOGRADOURO, CODIGOMUNIC, SIGLAESTADO",
              {{1, 1, "Direita", 1, "SP"}, {2, 1, "Velha", 1, "SP"}});
    db.insert("PESSOAENDERECO", "CODIGOPESSOAFIN, CODIGOENDERECO, NRENDERECO, PADRAO",
              {{1, 1, "100", 1}, {2, 2, "5", 0}});
    db.insert("ZOLCONTA", "CODIGOCONTA, DESCRCONTA", {{1, "Aluguel"}, {2, "Energia"}, {3, "Telefone"}});
    db.insert("ZOLCONTAPAGARCAB", "CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, CODIGOCONTA",
              {{1, 1, 501, 1},
               {1, 2, 501, 2},
               {1, 3, 501, 3},
               {1, 4, 502, 2},
               {1, 5, 501, 1},
               {1, 6, 501, 99},
               {2, 1, 502, 2}});
    db.insert("ZOLCONTAPAGARBAIXA",
              "CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA, DATALANCAMENTOBAIXA, VALORBAIXA",
              {{1, 1, 1, 1, "2025-03-10", 1000.0},
               {1, 2, 1, 1, "2025-03-12", 250.5},
               {1, 3, 1, 1, "2025-03-11", 80.0},
               {1, 4, 1, 1, "2025-03-05", -50.0},
               {1, 5, 1, 1, "2025-04-01", 777777777.77},
               {1, 6, 1, 1, "2025-04-02", 10.0},
               {2, 1, 1, 1, "2025-03-10", 30.0}});
    db.insert("ZOLRECIBOPAGAMENTO", "CODIGOESCRIT, NUMERORECIBO, CODIGOACERTO",
              {{1, 1, 10}, {1, 2, 11}, {1, 3, 12}, {1, 4, 13}, {2, 1, 20}});
    db.insert("ZOLRECIBOPAGAMENTOCP", "CODIGOESCRIT, NUMERORECIBO, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA",
              {{1, 1, 1, 1, 1},
               {1, 1, 2, 1, 1},
               {1, 1, 3, 1, 1},
               {1, 2, 4, 1, 1},
               {1, 3, 5, 1, 1},
               {1, 4, 6, 1, 1},
               {2, 1, 1, 1, 1}});
  }
};

const Params kEscritorio1 = {{"pCodigoEscrit", "1"},  {"pCodigoAcerto", ""},   {"pCodigoPagar", ""},
                             {"pCodigoPagarCab", ""}, {"pCodigoPagBaixa", ""}, {"pQuantidadeCopia", ""}};

// Sections after the header and page ends: "8 account", "9 account", "10", "end".
Lista Folhas(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == K::PageEnd)
      out.push_back("end " + e.detail);
    if (e.kind != K::Section || e.section == 1)
      continue;
    if (e.section == 10)
      out.push_back("10 " + V(e, "pValorBaixa") + " via " + V(e, "pNumeroVia"));
    else
      out.push_back(std::to_string(e.section) + " " + V(e, "pDescricaoBaixa"));
  }
  return out;
}

const TnrwRunEvent *Secao(const TnrwRunRecord &r, int section, int nth = 0) {
  for (const TnrwRunEvent &e : r.events)
    if (e.kind == K::Section && e.section == section && nth-- == 0)
      return &e;
  return nullptr;
}

} // namespace

// Section 8 with the first account, 9 with each further one, ";" after all
// but the last, section 10, and the page ended.
TEST_F(ReciboPagamento, AReceiptChargedToThreeAccounts) {
  auto &r = run(Com(kEscritorio1, {{"pCodigoAcerto", "10"}}));
  EXPECT_EQ(Folhas(r), (Lista{"8 Aluguel;", "9 Energia;", "9 Telefone", "10 1.330,50 via 1", "end immediate"}));
  const TnrwRunEvent &e = *Secao(r, 10);
  EXPECT_EQ(V(e, "pNomeEscrit"), "Escritório Centro");
  EXPECT_EQ(V(e, "pInscrFederalEcrit"), "11222333000181");
  EXPECT_EQ(V(e, "pLogradEscrit"), "Rua Direita 100");
  EXPECT_EQ(V(e, "pMunicEscrit"), "São Paulo SP");
  EXPECT_EQ(V(e, "pNomeFornecedor"), "Imobiliária Sol");
  EXPECT_EQ(V(e, "pIncrFederalFornecedor"), "55666777000188");
  EXPECT_EQ(r.Count(K::Message), 0);
}

// The place of "place and date" is the office's municipality, not its name.
TEST_F(ReciboPagamento, PlaceAndDateInTheOfficesMunicipality) {
  auto &r = run(Com(kEscritorio1, {{"pCodigoAcerto", "10"}}));
  EXPECT_EQ(V(*Secao(r, 10), "pLocalData"), "São Paulo SP, 12 de março de 2025") << "the latest payment's date";
}

TEST_F(ReciboPagamento, CopiesEachOnItsOwnPage) {
  struct Case {
    const char *copias;
    Lista vias;
  } cases[] = {{"", {"1"}}, {"0", {"1"}}, {"-3", {"1"}}, {"x", {"1"}}, {"2", {"1", "2"}}};
  for (const auto &c : cases) {
    auto &r = run(Com(kEscritorio1, {{"pCodigoAcerto", "11"}, {"pQuantidadeCopia", c.copias}}));
    Lista vias;
    for (const TnrwRunEvent &e : r.events)
      if (e.kind == K::Section && e.section == 8)
        vias.push_back(V(e, "pNumeroVia"));
    EXPECT_EQ(vias, c.vias) << "copies '" << c.copias << "'";
    EXPECT_EQ(r.pages, static_cast<int>(c.vias.size())) << c.copias;
  }
}

// Words that fit in 95 characters: line 1 padded to 115 or 116 characters,
// line 2 all " *"; longer words wrap between words into line 2.
TEST_F(ReciboPagamento, TheAmountInWordsOnTwoPaddedLines) {
  struct Case {
    const char *acerto, *linha1, *linha2;
  } cases[] = {
      {"10", "mil trezentos e trinta Reais e cinquenta centavos", ""},
      {"12", "setecentos e setenta e sete milhões setecentos e setenta e sete mil setecentos e setenta e sete",
       "Reais e setenta e sete centavos"},
  };
  for (const auto &c : cases) {
    auto &r = run(Com(kEscritorio1, {{"pCodigoAcerto", c.acerto}}));
    const TnrwRunEvent &e = *Secao(r, 8);
    for (const auto &[nome, inicio] : {std::pair{"pValoBaixaStrLinha1", c.linha1}, {"pValoBaixaStrLinha2", c.linha2}}) {
      const std::string linha = V(e, nome);
      EXPECT_EQ(linha.substr(0, std::string(inicio).size()), inicio) << c.acerto;
      const int tamanho = Length(linha);
      EXPECT_TRUE(tamanho == 115 || tamanho == 116) << nome << ": " << tamanho;
      EXPECT_EQ(linha.substr(std::string(inicio).size()),
                kEstrelas.substr(0, linha.size() - std::string(inicio).size()));
    }
  }
  auto &r = run(Com(kEscritorio1, {{"pCodigoAcerto", "10"}}));
  EXPECT_EQ(V(*Secao(r, 8), "pValoBaixaStrLinha2"), kEstrelas);
}

// The words are those of the absolute amount; the figures keep the sign.
TEST_F(ReciboPagamento, ANegativeSum) {
  auto &r = run(Com(kEscritorio1, {{"pCodigoAcerto", "11"}}));
  const TnrwRunEvent &e = *Secao(r, 8);
  EXPECT_EQ(V(e, "pValorBaixa"), "-50,00");
  EXPECT_EQ(V(e, "pValoBaixaStrLinha1").substr(0, 16), "cinquenta Reais ");
  EXPECT_EQ(V(*Secao(r, 10), "pNomeFornecedor"), "Luz e Força SA");
}

// A receipt whose payable has no account prints section 8 once, empty.
TEST_F(ReciboPagamento, AReceiptWithoutAccountRows) {
  auto &r = run(Com(kEscritorio1, {{"pCodigoAcerto", "13"}}));
  EXPECT_EQ(Folhas(r), (Lista{"8 ", "10 10,00 via 1", "end immediate"}));
}

// Every receipt of the office in number order, or those covering a payable.
TEST_F(ReciboPagamento, SelectionByOfficeSettlementAndPayable) {
  struct Case {
    Params params;
    Lista valores;
  } cases[] = {
      {{}, {"1.330,50", "-50,00", "777.777.777,77", "10,00"}},
      {{{"pCodigoAcerto", "12"}}, {"777.777.777,77"}},
      {{{"pCodigoPagarCab", "2"}}, {"1.330,50"}},
      {{{"pCodigoPagarCab", "4"}, {"pCodigoPagar", "1"}, {"pCodigoPagBaixa", "1"}}, {"-50,00"}},
      {{{"pCodigoPagarCab", "2"}, {"pCodigoAcerto", "11"}}, {}},
      {{{"pCodigoPagarCab", "abc"}, {"pCodigoAcerto", "-1"}}, {"1.330,50", "-50,00", "777.777.777,77", "10,00"}},
      {{{"pCodigoEscrit", "9"}}, {}},
  };
  for (const auto &c : cases) {
    auto &r = run(Com(kEscritorio1, c.params));
    Lista valores;
    for (const TnrwRunEvent &e : r.events)
      if (e.kind == K::Section && e.section == 10)
        valores.push_back(V(e, "pValorBaixa"));
    EXPECT_EQ(valores, c.valores);
    EXPECT_EQ(r.Count(K::Message), 0);
  }
}

// No receipt covers the payable: the list "0" selects nothing; three queries.
TEST_F(ReciboPagamento, APayableWithoutReceiptSelectsReceiptZero) {
  std::vector<StatementLogEntry> log;
  sessao();
  nDMConexao()->SetStatementLog(&log);
  auto &r = run(Com(kEscritorio1, {{"pCodigoPagar", "7"}}));
  EXPECT_EQ(r.Count(K::Section), 0);
  EXPECT_EQ(r.Count(K::Message), 0);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[0].sql.find("RP.CODIGOPAGAR = 7"), std::string::npos) << log[0].sql;
  for (size_t i = 1; i < log.size(); ++i)
    EXPECT_NE(log[i].sql.find("(RE.NUMERORECIBO = 0)"), std::string::npos) << log[i].sql;
}

// Once per run, and the receipts print with single blanks for the address.
TEST_F(ReciboPagamento, AnOfficeWithoutDefaultAddress) {
  auto &r = run(Com(kEscritorio1, {{"pCodigoEscrit", "2"}, {"pQuantidadeCopia", "2"}}));
  ASSERT_EQ(r.Count(K::Message), 1);
  for (const TnrwRunEvent &e : r.events)
    if (e.kind == K::Message) {
      EXPECT_EQ(e.msgKind, tmAviso);
      EXPECT_EQ(e.text, "Escritório 2 - Escritório Norte, não possuí endereço padrão cadastrado, verifique!");
    }
  const TnrwRunEvent &e = *Secao(r, 10, 1);
  EXPECT_EQ(V(e, "pNumeroVia"), "2");
  EXPECT_EQ(V(e, "pLogradEscrit"), " ");
  EXPECT_EQ(V(e, "pMunicEscrit"), " ");
  EXPECT_EQ(V(e, "pLocalData"), " , 10 de março de 2025");
}
