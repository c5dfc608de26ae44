// The bank-return report on rows handed over (mode 1): the header, the
// office caption, settled lines and totals, document values, rejected titles
// and their order, and bad input.
#include "RetornoFixture.h"

using namespace retorno;

namespace {

const Titulo kA1 = {.nossoNumero = "101", .documento = "A1", .pago = 100, .juro = 1.25, .multa = 2, .tarifa = 1.5};
const Titulo kA2 = {.nossoNumero = "102",
                    .documento = "A2",
                    .pago = 245.1,
                    .desconto = 4.9,
                    .tarifa = 2.35,
                    .cliente = 11,
                    .razao = "Beta SA",
                    .data = EncodeDate(2025, 12, 8)};

} // namespace

TEST_F(RetornoTest, SettledLinesTotalsAndHeader) {
  auto ds = Titulos({kA1, kA2});
  auto &r = run1(ds.get());
  EXPECT_EQ(Linhas(r),
            (Textos{"8", "9 0010 Alfa Ltda|A1|100,00|101|05/12/2025|100,00|3,25|0,00|1,50|0001 Escritório Centro",
                    "9 0011 Beta SA|A2|250,00|102|08/12/2025|245,10|0,00|4,90|2,35|0001 Escritório Centro",
                    // paid 345,10 - tariffs 3,85 + interest and fine 3,25
                    "12 2|350,00|345,10|3,25|4,90|3,85|344,50"}));
  EXPECT_EQ(valor("pImpBanco"), "341 Itaú Unibanco");
  EXPECT_EQ(valor("pImpAgencia"), "00456");
  EXPECT_EQ(valor("pImpContaBancaria"), "12345-6");
  EXPECT_EQ(valor("pImpCaixaConta"), "0003 Itaú - 0456-7");
  const auto sections = r.Sections();
  ASSERT_FALSE(sections.empty());
  EXPECT_EQ(sections.front()->section, 1);
  EXPECT_EQ(V(*sections.front(), "pImpEscritorio"), "0001 Escritório Centro");
  EXPECT_EQ(V(*sections.front(), "pImpBanco"), "341 Itaú Unibanco");
  EXPECT_TRUE(r.Of(TnrwRunEvent::Kind::PageEnd).empty());
  EXPECT_TRUE(r.Of(TnrwRunEvent::Kind::Progress).empty());
  EXPECT_TRUE(ds->Eof()) << "the handed-over rows stay the caller's, walked to the end";
}

// One office captions the header and every line with it; a second office
// (office 0 included) makes it "Financeiro" everywhere.
TEST_F(RetornoTest, OfficeCaption) {
  Titulo outro = kA2;
  outro.escritorio = 2;
  outro.nomeEscritorio = "Escritório Norte";
  outro.documento = "A1";
  Titulo semEscritorio = kA2;
  semEscritorio.escritorio = 0;
  semEscritorio.status = 1;
  struct Case {
    const char *what;
    std::vector<Titulo> titulos;
    const char *escritorio;
  } cases[] = {{"one office", {kA1, kA2}, "0001 Escritório Centro"},
               {"two offices", {kA1, outro}, "Financeiro"},
               {"an office-0 row", {kA1, semEscritorio}, "Financeiro"}};
  for (const auto &c : cases) {
    auto ds = Titulos(c.titulos);
    auto &r = run1(ds.get());
    for (const TnrwRunEvent *e : r.Sections()) {
      if (e->section == 1 || e->section == 9) {
        EXPECT_EQ(V(*e, "pImpEscritorio"), c.escritorio) << c.what << ", section " << e->section;
      }
    }
  }
}

// The header comes from the first row with an office, though the listing
// keeps the rows without one.
TEST_F(RetornoTest, TheHeaderSkipsRowsWithoutOffice) {
  Titulo desconhecido = {.nossoNumero = "900",
                         .documento = nullptr,
                         .pago = 5,
                         .status = 3,
                         .escritorio = 0,
                         .nomeEscritorio = "",
                         .cliente = 0,
                         .razao = "",
                         .banco = 237,
                         .nomeBanco = "Bradesco",
                         .caixaConta = Variant("5")};
  auto ds = Titulos({desconhecido, kA1});
  auto &r = run1(ds.get());
  EXPECT_EQ(valor("pImpBanco"), "341 Itaú Unibanco");
  EXPECT_EQ(valor("pImpCaixaConta"), "0003 Itaú - 0456-7");
  EXPECT_EQ(Linhas(r), (Textos{"8", "9 0010 Alfa Ltda|A1|100,00|101|05/12/2025|100,00|3,25|0,00|1,50|Financeiro",
                               "12 1|100,00|100,00|3,25|0,00|1,50|101,75", "10",
                               "11 |900||0,00|5,00|Documento/Valor não existente"}));

  // Only rows without office: the first row gives the header.
  auto so = Titulos({desconhecido});
  run1(so.get());
  EXPECT_EQ(valor("pImpBanco"), "237 Bradesco");
  EXPECT_EQ(valor("pImpEscritorio"), "0000 ");
}

// The document value: the receivable of the row's office and document, 0 for
// a tariff-only row, a blank document or a document no receivable has; the
// document reaches the SQL as a quoted literal.
TEST_F(RetornoTest, DocumentValues) {
  Titulo t = kA1;
  struct Case {
    const char *what, *documento;
    double pago, tarifa;
    int escritorio;
    const char *valor;
  } cases[] = {
      {"its receivable", "A1", 100, 1.5, 1, "100,00"},
      {"the row's office", "A1", 100, 1.5, 2, "80,00"},
      {"tariff-only", "A1", 0, 4.5, 1, "0,00"},
      {"nothing paid and no tariff", "A1", 0, 0, 1, "100,00"},
      {"no receivable", "Z9", 100, 1.5, 1, "0,00"},
      {"blank document", "  ", 100, 1.5, 1, "0,00"},
      {"a quote in the document", "O'1", 100, 1.5, 1, "42,00"},
      {"a document that is SQL", "x' or '1'='1", 100, 1.5, 1, "0,00"},
  };
  for (const auto &c : cases) {
    t.documento = c.documento;
    t.pago = c.pago;
    t.tarifa = c.tarifa;
    t.escritorio = c.escritorio;
    auto ds = Titulos({t});
    auto &r = run1(ds.get());
    const auto secoes = r.Sections();
    ASSERT_EQ(secoes.size(), 4u) << c.what;
    EXPECT_EQ(V(*secoes[2], "pImpValorDcto"), c.valor) << c.what;
    EXPECT_EQ(V(*secoes[3], "D1"), c.valor) << c.what;
  }
}

TEST_F(RetornoTest, ATariffOnlyRowAddsItsTariff) {
  Titulo tarifa = {.nossoNumero = "103", .documento = "A2", .pago = 0, .tarifa = 4.5};
  auto ds = Titulos({kA1, tarifa});
  auto &r = run1(ds.get());
  EXPECT_EQ(Linhas(r).back(), "12 2|100,00|100,00|3,25|0,00|6,00|97,25");
}

// Statuses 1 to 5 are rejected with their reasons; status 3 keeps no
// document, client or value. Sections 10 and 11 only when all are rejected.
TEST_F(RetornoTest, EveryRowRejected) {
  std::vector<Titulo> titulos;
  const char *nossos[] = {"201", "202", "203", "204", "205"};
  for (int s = 1; s <= 5; ++s)
    titulos.push_back({.nossoNumero = nossos[s - 1], .documento = "A1", .pago = 10.0 * s, .status = s});
  auto ds = Titulos(titulos);
  auto &r = run1(ds.get(), {{"pOrdem", "3"}});
  EXPECT_EQ(Linhas(r), (Textos{"10", "11 A1|201|0010 Alfa Ltda|100,00|10,00|Documento já quitado",
                               "11 A1|202|0010 Alfa Ltda|100,00|20,00|Registro já existe em Conta Recebida",
                               "11 |203||0,00|30,00|Documento/Valor não existente",
                               "11 A1|204|0010 Alfa Ltda|100,00|40,00|Nosso Número repetido no arq. retorno",
                               "11 A1|205|0010 Alfa Ltda|100,00|50,00|Falha na geração da transação"}));
  EXPECT_EQ(r.SectionNumbers(), (std::vector<int>{1, 10, 11, 11, 11, 11, 11}));
  EXPECT_EQ(valor("pTotalRegistro"), "") << "no totals without a settled line";
}

// A status outside 1 to 5 keeps the reason printed before it.
TEST_F(RetornoTest, AnUnknownStatusKeepsThePreviousReason) {
  auto ds = Titulos({{.nossoNumero = "301", .documento = "A1", .pago = 1, .status = 4},
                     {.nossoNumero = "302", .documento = "A1", .pago = 2, .status = 9}});
  auto &r = run1(ds.get(), {{"pOrdem", "3"}});
  const auto linhas = Linhas(r);
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[2], "11 A1|302|0010 Alfa Ltda|100,00|2,00|Nosso Número repetido no arq. retorno");
}

// Section 8 once, before the first settled line, wherever it falls.
TEST_F(RetornoTest, SectionOrder) {
  Titulo rejeitado = kA2;
  rejeitado.status = 1;
  auto ds = Titulos({rejeitado, kA1, kA2});
  auto &r = run1(ds.get());
  EXPECT_EQ(r.SectionNumbers(), (std::vector<int>{1, 8, 9, 9, 12, 10, 11}));
}

// Rejected titles by client text under orders 1 and 2 (untitled ones first),
// by our-number otherwise; settled lines by the order's column.
TEST_F(RetornoTest, Orders) {
  const std::vector<Titulo> titulos = {
      {.nossoNumero = "305", .documento = "A1", .pago = 1, .status = 1, .cliente = 7, .razao = "Zeta"},
      {.nossoNumero = "301", .documento = nullptr, .pago = 2, .status = 3, .escritorio = 0, .cliente = 0, .razao = ""},
      {.nossoNumero = "303", .documento = "A2", .pago = 3, .status = 2, .cliente = 12, .razao = "Alfa"},
      {.nossoNumero = "302", .documento = "A1", .pago = 4, .status = 0, .cliente = 12, .razao = "Alfa"},
      {.nossoNumero = "304", .documento = "A2", .pago = 5, .status = 0, .cliente = 7, .razao = "Zeta"},
  };
  struct Case {
    const char *ordem, *liquidados, *rejeitados;
  } cases[] = {{"1", "304,302", "301,305,303"},
               {"2", "302,304", "301,305,303"},
               {"3", "302,304", "301,303,305"},
               {"0", "302,304", "301,303,305"}};
  for (const auto &c : cases) {
    auto ds = Titulos(titulos);
    auto &r = run1(ds.get(), {{"pOrdem", c.ordem}});
    std::string liquidados, rejeitados;
    for (const TnrwRunEvent *e : r.Sections()) {
      std::string &lista = e->section == 9 ? liquidados : rejeitados;
      if (e->section == 9 || e->section == 11)
        lista += (lista.empty() ? "" : ",") + V(*e, "pImpNossoNumero");
    }
    EXPECT_EQ(liquidados, c.liquidados) << "pOrdem " << c.ordem;
    EXPECT_EQ(rejeitados, c.rejeitados) << "pOrdem " << c.ordem;
  }
}

// The rejected client text is cut at 40 characters, not bytes; settled
// lines keep the whole name.
TEST_F(RetornoTest, LongAccentedClientNames) {
  const std::string nome = "Ação Têxtil Índigo Comércio e Exportação Ltda"; // 45 characters, 53 bytes
  Titulo t = kA1;
  t.razao = nome.c_str();
  Titulo rejeitado = t;
  rejeitado.status = 1;
  auto ds = Titulos({t, rejeitado});
  auto &r = run1(ds.get());
  std::string liquidado, cortado;
  for (const TnrwRunEvent *e : r.Sections()) {
    if (e->section == 9)
      liquidado = V(*e, "pImpCliente");
    if (e->section == 11)
      cortado = V(*e, "pImpCliente");
  }
  EXPECT_EQ(liquidado, "0010 " + nome);
  EXPECT_EQ(cortado, "0010 Ação Têxtil Índigo Comércio e Expor");
}

// Plain sums: three payments of 0,004 total 0,01, where rounding each would give 0,00.
TEST_F(RetornoTest, TotalsAreUnroundedSums) {
  Titulo t = {.nossoNumero = "1", .documento = " ", .pago = 0.004, .juro = 0.002, .multa = 0.002};
  auto ds = Titulos({t, t, t});
  auto &r = run1(ds.get());
  EXPECT_EQ(Linhas(r).back(), "12 3|0,00|0,01|0,01|0,00|0,00|0,02");
}

// An office that does not read as an integer ends the run in the office
// scan, which still puts the cursor back on the first row.
TEST_F(RetornoTest, TheOfficeScanRestoresTheCursorOnError) {
  test::Colunas colunas = ColunasRetorno();
  for (auto &[nome, tipo] : colunas)
    if (std::string(nome) == "CODIGOESCRIT")
      tipo = ftString;
  auto ds = Titulos({kA1, kA2, kA2}, "", colunas);
  ds->Next();
  ds->Edit();
  ds->FieldByName("CODIGOESCRIT")->SetAsString("x");
  ds->Post();
  ds->Last();
  EXPECT_THROW(run1(ds.get()), EConvertError);
  EXPECT_EQ(ds->RecNo(), 1);
  EXPECT_TRUE(session->Report().Record().Sections().empty());
}

TEST_F(RetornoTest, AnEmptySetPrintsNothing) {
  auto ds = Titulos({});
  auto &r = run1(ds.get());
  EXPECT_TRUE(r.Sections().empty());
  EXPECT_EQ(valor("pImpBanco"), "");
  EXPECT_EQ(valor("pTotalRegistro"), "");
}

// Blank or non-numeric texts fail with the conversion error before anything
// prints; references that name no live data set fail with the reference
// error; 0 prints and sets nothing.
TEST_F(RetornoTest, BadOrdersAndReferences) {
  auto ds = Titulos({kA1});
  auto freed = Titulos({});
  const std::string freedRef = ReferenceText(freed.get());
  freed.reset();
  const std::string reportRef = ReferenceText(&sessao().Report());
  const std::pair<Params, std::string> cases[] = {
      {{{"pOrdem", ""}}, "conversão: '' is not a valid integer value"},
      {{{"pOrdem", "x"}}, "conversão: 'x' is not a valid integer value"},
      {{{"pClientDataSet", ""}}, "conversão: '' is not a valid integer value"},
      {{{"pClientDataSet", "abc"}}, "conversão: 'abc' is not a valid integer value"},
      {{{"pClientDataSet", "12345"}},
       "erro: Parâmetro pClientDataSet: a referência 12345 não é de um TnClientDataSet existente"},
      {{{"pClientDataSet", freedRef}},
       "erro: Parâmetro pClientDataSet: a referência " + freedRef + " não é de um TnClientDataSet existente"},
      {{{"pClientDataSet", reportRef}},
       "erro: Parâmetro pClientDataSet: a referência " + reportRef + " não é de um TnClientDataSet existente"},
  };
  for (auto [params, erro] : cases) {
    params.emplace("pClientDataSet", ReferenceText(ds.get()));
    params.emplace("pOrdem", "1");
    params.emplace("pRelatorioProcesso", "1");
    EXPECT_EQ(test::ErroDe([&, &params = params] { run(params); }), erro);
    EXPECT_TRUE(session->Report().Record().Sections().empty()) << erro;
  }

  run({{"pOrdem", "1"}, {"pRelatorioProcesso", "1"}, {"pClientDataSet", "0"}});
  EXPECT_TRUE(session->Report().Record().Sections().empty());
  EXPECT_EQ(valor("pImpBanco"), "");
}

TEST_F(RetornoTest, AMissingColumnFailsBeforeAnyLine) {
  auto ds = Titulos({kA1}, "TIPOINSCR");
  EXPECT_THROW(run1(ds.get()), EDatabaseError);
  EXPECT_TRUE(session->Report().Record().Sections().empty());
}

// One account lookup per run and one receivable lookup per row with a document.
TEST_F(RetornoTest, LookupsPerRun) {
  Titulo tarifa = {.nossoNumero = "103", .documento = "A2", .pago = 0, .tarifa = 4.5};
  auto ds = Titulos({kA1, kA2, tarifa});
  sessao();
  std::vector<StatementLogEntry> log;
  nDMConexao()->SetStatementLog(&log);
  run1(ds.get());
  nDMConexao()->SetStatementLog(nullptr);
  int contas = 0, recebiveis = 0;
  for (const auto &e : log) {
    contas += e.sql.find("CAIXACONTA") != std::string::npos;
    recebiveis += e.sql.find("CONTARECEBER") != std::string::npos;
  }
  EXPECT_EQ(contas, 1);
  EXPECT_EQ(recebiveis, 2);
  EXPECT_EQ(log.size(), 3u);
}
