// The services due for adjustment, run through the plug-in on the adjustment
// provider: lines with and without grouping by service, the totals (each
// line rounded for its service, exact for the period), pages per office, the
// provider's parameters, lifetime and errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GruposNaPagina.h"
#include "ReportFixture.h"
#include "app/Conexao.h"
#include "engine/Modules.h"
#include "providers/TnTesDPGerarDadosReajuste.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

using test::Com;
using test::Params;
using test::V;
using K = TnrwRunEvent::Kind;
using Lista = std::vector<std::string>;

const char *const kProvedor = "TnTesDPGerarDadosReajuste";

// The real provider, watched: the parameters it ran with, how many were made
// and freed, and a failure on demand.
struct Espiao {
  static inline Params recebidos;
  static inline int criados = 0, liberados = 0;
  static inline bool falhar = false;
};

class ProvedorEspiao : public TnTesDPGerarDadosReajuste {
public:
  ProvedorEspiao() { ++Espiao::criados; }
  ~ProvedorEspiao() override { ++Espiao::liberados; }
  void Executar() override {
    for (int i = 0; i < Params()->Count(); ++i)
      Espiao::recebidos[Params()->Items(i)->Name()] = Params()->Items(i)->Value();
    if (Espiao::falhar)
      throw Exception("o provedor falhou");
    TnTesDPGerarDadosReajuste::Executar();
  }
};

// Offices 1 and 2; clients Zeta (10) and Alfa (20); services never adjusted,
// yearly, so each falls due twelve months after its start. Two values carry
// a third decimal; the service 3 of each office is worth 0.
class ServicoFixoReajustar : public test::ReportFixture {
protected:
  ServicoFixoReajustar() : ReportFixture("nTesORServicoFixoReajustar") {}
  void SetUp() override {
    Espiao::recebidos.clear();
    Espiao::criados = Espiao::liberados = 0;
    Espiao::falhar = false;
    RegisterModuleClass<ProvedorEspiao>(kProvedor);
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}, {2, "Escritório Norte"}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Zeta Ltda"}, {20, "Alfa SA"}});
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT",
              {{1, "Honorários"}, {2, "Folha"}, {3, "Consultoria"}});
    // office, client, service, value, start
    db.insert("SERVICOFIXO",
              "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOMOEDA, VALORSERVICOFIXO, COMPETINICIALVALID, "
              "TEMPOREAJUSTE",
              {{1, 10, 1, 0, 1000.0, "2024-01-01", 12},
               {1, 20, 1, 0, 800.125, "2024-02-01", 12},
               {1, 20, 2, 0, 300.125, "2024-03-01", 12},
               {1, 10, 3, 0, 0.0, "2024-04-01", 12},
               {2, 20, 1, 0, 500.0, "2024-05-01", 12},
               {2, 10, 3, 0, 0.0, "2024-06-01", 12}});
  }
  void TearDown() override {
    RegisterModuleClass<TnTesDPGerarDadosReajuste>(kProvedor);
    ReportFixture::TearDown();
  }
  // The definition without pTipoQuebra (and with pTituloColunaServico).
  TnrwDefinition semQuebra() const {
    TnrwDefinition def = definicao();
    std::erase_if(def.parameters, [](const TnrwParamDef &p) { return p.name == "pTipoQuebra"; });
    return def;
  }
};

const Params k2025 = {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pConsiderarTempoReajuste", "1"}};

// The record as short lines: pages, service heads (H), lines (L), totals (T).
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
      out.push_back("page " + std::to_string(e.page) + " no " + std::to_string(e.pageNo) + " " + V(e, "D9"));
      break;
    case 10:
      out.push_back("H " + V(e, "D1") + " " + V(e, "D2"));
      break;
    case 8:
      out.push_back("L " + V(e, "D1") + "|" + V(e, "D2") + "|" + V(e, "D3") + "|" + V(e, "D4") + "|" + V(e, "D5") +
                    "|" + V(e, "D6") + "|" + V(e, "D7") + "|" + V(e, "D8"));
      break;
    case 9:
      out.push_back("T " + V(e, "D1") + " " + V(e, "D2"));
      break;
    case 11:
      out.push_back("-");
      break;
    default:
      out.push_back(std::to_string(e.section));
      break;
    }
  }
  return out;
}

const Lista kSemGrupos = {"page 1 no 1 0001 Escritório Centro",
                          "L 0020|Alfa SA|0001|Honorários|800,13|01/02/2024|12|01/02/2025",
                          "L 0020|Alfa SA|0002|Folha|300,13|01/03/2024|12|01/03/2025",
                          "L 0010|Zeta Ltda|0001|Honorários|1.000,00|01/01/2024|12|01/01/2025",
                          "L 0010|Zeta Ltda|0003|Consultoria|0,00|01/04/2024|12|01/04/2025",
                          "page number 1",
                          "page end",
                          "page 2 no 1 0002 Escritório Norte",
                          "L 0020|Alfa SA|0001|Honorários|500,00|01/05/2024|12|01/05/2025",
                          "L 0010|Zeta Ltda|0003|Consultoria|0,00|01/06/2024|12|01/06/2025",
                          "T 2.600,25 Período"};

} // namespace

// Without pTipoQuebra: no heads or service totals, the service on each line,
// the column titled "Serviço"; the period total adds the exact values
// (2.600,25, where the rounded ones would make 2.600,26).
TEST_F(ServicoFixoReajustar, WithoutGroupingEveryLineNamesItsService) {
  sessao(semQuebra());
  auto &r = run(k2025);
  EXPECT_EQ(Linhas(r), kSemGrupos);
  EXPECT_EQ(session->Report().GetParams()->GetValues("pTituloColunaServico"), "Serviço");
}

// Grouped: rows by office, service and client name; a head and a total per
// service, the total of rounded line values; zero-valued groups print 0,00,
// the last one too; the last total of an office before its page end.
TEST_F(ServicoFixoReajustar, GroupedByServiceWithATotalEach) {
  auto &r = run(Com(k2025, {{"pTipoQuebra", "1"}}));
  EXPECT_EQ(Linhas(r), (Lista{"page 1 no 1 0001 Escritório Centro",
                              "H 0001 Honorários",
                              "L 0020|Alfa SA|||800,13|01/02/2024|12|01/02/2025",
                              "L 0010|Zeta Ltda|||1.000,00|01/01/2024|12|01/01/2025",
                              "T 1.800,13 Serviço",
                              "-",
                              "H 0002 Folha",
                              "L 0020|Alfa SA|||300,13|01/03/2024|12|01/03/2025",
                              "T 300,13 Serviço",
                              "-",
                              "H 0003 Consultoria",
                              "L 0010|Zeta Ltda|||0,00|01/04/2024|12|01/04/2025",
                              "T 0,00 Serviço",
                              "-",
                              "page number 1",
                              "page end",
                              "page 2 no 1 0002 Escritório Norte",
                              "H 0001 Honorários",
                              "L 0020|Alfa SA|||500,00|01/05/2024|12|01/05/2025",
                              "T 500,00 Serviço",
                              "-",
                              "H 0003 Consultoria",
                              "L 0010|Zeta Ltda|||0,00|01/06/2024|12|01/06/2025",
                              "T 0,00 Serviço",
                              "-",
                              "T 2.600,25 Período"}));
  EXPECT_EQ(session->Report().GetParams()->GetValues("pTituloColunaServico"), "");
}

// 0 prints as without the parameter; 2 (or any other number) prints no heads,
// totals or order of its own, and leaves the service columns empty.
TEST_F(ServicoFixoReajustar, OtherGroupingNumbers) {
  EXPECT_EQ(Linhas(run(Com(k2025, {{"pTipoQuebra", "0"}}))), kSemGrupos);
  for (const char *quebra : {"2", "7"}) {
    SCOPED_TRACE(quebra);
    Lista esperado;
    for (std::string l : kSemGrupos) {
      if (l.rfind("L ", 0) == 0) {
        // D3 and D4 empty
        const size_t a = l.find('|', l.find('|') + 1);
        const size_t b = l.find('|', l.find('|', a + 1) + 1);
        l = l.substr(0, a + 1) + "|" + l.substr(b);
      }
      esperado.push_back(l);
    }
    EXPECT_EQ(Linhas(run(Com(k2025, {{"pTipoQuebra", quebra}}))), esperado);
    EXPECT_EQ(session->Report().GetParams()->GetValues("pTituloColunaServico"), "");
  }
}

// A last group of zero or negative values gets its total like every other
// group: printed after the walk, as no change of group closes it.
TEST_F(ServicoFixoReajustar, TheLastGroupAlwaysGetsItsTotal) {
  db.exec("update SERVICOFIXO set VALORSERVICOFIXO = -25 where CODIGOESCRIT = 2 and CODIGOSERVICOESCRIT = 3");
  auto &r = run(Com(k2025, {{"pTipoQuebra", "1"}, {"pCodigoEscrit", "2"}}));
  const Lista linhas = Linhas(r);
  ASSERT_GE(linhas.size(), 3u);
  EXPECT_EQ(Lista(linhas.end() - 3, linhas.end()), (Lista{"T -25,00 Serviço", "-", "T 475,00 Período"}));
}

// Every line keeps to the list's 132 columns; a client's name and a
// service's description too long for their fields end at a word's end, and
// grouped by service the client's name takes the service's columns.
TEST_F(ServicoFixoReajustar, EveryLineKeepsToItsPageAndNamesEndAtAWordsEnd) {
  db.exec("update PESSOAFINANCEIRO set NOME = 'Escritório Escritório Escritório Escritório Escritório Escritório "
          "Escritório Escritório Escritório' where CODIGOPESSOAFIN = 1");
  db.exec("update CLIENTE set RAZAOSOCIALCLIENTE = 'Teixeira & Nunes Clínica Odontológica Ltda - EPP' where "
          "CODIGOCLIENTE = 10");
  db.exec("update CLIENTE set RAZAOSOCIALCLIENTE = 'Distribuidora Distribuidora Distribuidora Distribuidora "
          "Distribuidora Distribuidora Distribuidora' where CODIGOCLIENTE = 20");
  db.exec("update SERVICOESCRIT set DESCRSERVICOESCRIT = 'Departamento pessoal e folha de pagamento' where "
          "CODIGOSERVICOESCRIT = 2");
  struct Caso {
    const char *quebra;
    Lista linhas; // each line up to its value
  } casos[] = {
      {"0",
       {"0020 Distribuidora Distribuidora Distribuidora    0001 Honorários                                800,13",
        "0020 Distribuidora Distribuidora Distribuidora    0002 Departamento pessoal e folha de           300,13",
        "0010 Teixeira & Nunes Clínica Odontológica Ltda   0001 Honorários                              1.000,00",
        "0010 Teixeira & Nunes Clínica Odontológica Ltda   0003 Consultoria                                 0,00",
        "0020 Distribuidora Distribuidora Distribuidora    0001 Honorários                                500,00",
        "0010 Teixeira & Nunes Clínica Odontológica Ltda   0003 Consultoria                                 0,00"}},
      {"1",
       {"0020 Distribuidora Distribuidora Distribuidora Distribuidora Distribuidora Distribuidora         800,13",
        "0010 Teixeira & Nunes Clínica Odontológica Ltda - EPP                                          1.000,00",
        "0020 Distribuidora Distribuidora Distribuidora Distribuidora Distribuidora Distribuidora         300,13",
        "0010 Teixeira & Nunes Clínica Odontológica Ltda - EPP                                              0,00",
        "0020 Distribuidora Distribuidora Distribuidora Distribuidora Distribuidora Distribuidora         500,00",
        "0010 Teixeira & Nunes Clínica Odontológica Ltda - EPP                                              0,00"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.quebra);
    auto &r = run(Com(k2025, {{"pTipoQuebra", c.quebra}}));
    Lista linhas;
    for (const TnrwRunEvent *e : r.Sections()) {
      for (const std::string &linha : e->lines)
        EXPECT_LE(Length(linha), 132) << linha;
      if (e->section == 8)
        linhas.push_back(TrimRight(Copy(e->lines.at(0), 1, 103)));
    }
    EXPECT_EQ(linhas, c.linhas);
  }
}

// The eight report parameters reach the provider as they were typed, and the
// provider decides: here one client, terminated clients and every interval
// taken as twelve months.
TEST_F(ServicoFixoReajustar, TheProviderGetsTheEightParameters) {
  const Params p = {{"pCodigoEscrit", "1;2"},          {"pCodigoCliente", "20"},
                    {"pCodigoServicoEscrit", "1-2"},   {"pDataInicial", "01/02/2025"},
                    {"pDataFinal", "31/05/2025"},      {"pConsiderarClientesBaixados", "1"},
                    {"pConsiderarTempoReajuste", "0"}, {"pReajustarServicosIndexadosMoeda", "1"}};
  auto &r = run(p);
  EXPECT_EQ(Espiao::recebidos, (Params{{"CodigoEscrit", "1;2"},
                                       {"CodigoCliente", "20"},
                                       {"CodigoServicoEscrit", "1-2"},
                                       {"DataIniReajuste", "01/02/2025"},
                                       {"DataFimReajuste", "31/05/2025"},
                                       {"ConsiderCliebaixa", "1"},
                                       {"ConsiderarTempoReajuste", "0"},
                                       {"ReajustarServicosIndexadosMoeda", "1"}}));
  Lista linhas;
  for (const std::string &l : Linhas(r))
    if (l[0] == 'L')
      linhas.push_back(l.substr(0, l.find('|')) + " " + l.substr(l.rfind('|') + 1));
  EXPECT_EQ(linhas, (Lista{"L 0020 01/02/2025", "L 0020 01/03/2025", "L 0020 01/05/2025"}));
  EXPECT_EQ(Espiao::criados, 1);
  EXPECT_EQ(Espiao::liberados, 1);
}

// One provider query and the office caption once per office; progress per
// line, a stop ignored.
TEST_F(ServicoFixoReajustar, QueriesAndProgress) {
  std::vector<StatementLogEntry> log;
  sessao();
  nDMConexao()->SetStatementLog(&log);
  session->Report().SetProgressHandler([](int, int) { return true; });
  auto &r = run(Com(k2025, {{"pTipoQuebra", "1"}}));
  int provedor = 0, escritorio = 0;
  for (const StatementLogEntry &e : log) {
    provedor += e.sql.find("from SERVICOFIXO") != std::string::npos;
    escritorio += e.sql.find("from PessoaFinanceiro") != std::string::npos;
  }
  EXPECT_EQ(provedor, 1);
  EXPECT_EQ(escritorio, 2);
  EXPECT_EQ(r.Of(K::Progress).size(), 6u);
  EXPECT_EQ(Linhas(r).back(), "T 2.600,25 Período") << "the stop changes nothing";
}

TEST_F(ServicoFixoReajustar, NothingDuePrintsNothing) {
  auto &r = run({{"pDataInicial", "01/01/2030"}, {"pDataFinal", "31/12/2030"}});
  EXPECT_TRUE(r.Sections().empty());
  EXPECT_TRUE(r.Of(K::Progress).empty());
  EXPECT_EQ(Espiao::liberados, Espiao::criados);
}

// The provider's error (its own, or of a bad parameter) reaches the host
// after the provider is freed; nothing was printed.
TEST_F(ServicoFixoReajustar, ProviderErrorsReachTheHost) {
  Espiao::falhar = true;
  EXPECT_THROW(run(k2025), Exception);
  EXPECT_TRUE(session->Report().Record().Sections().empty());
  Espiao::falhar = false;
  EXPECT_THROW(run(Com(k2025, {{"pDataFinal", "31/02/2025"}})), EConvertError);
  EXPECT_THROW(run(Com(k2025, {{"pCodigoCliente", "1 or 1=1"}})), EConvertError);
  EXPECT_EQ(Espiao::criados, 3);
  EXPECT_EQ(Espiao::liberados, 3);
}

// A provider that hands over no "cdsDados" ends the run with a message that
// says so, instead of reading rows that are not there.
TEST_F(ServicoFixoReajustar, AProviderWithoutRowsIsAClearError) {
  RegisterModule(kProvedor, [] {
    auto p = std::make_unique<TnDMPowerParam>();
    for (const char *nome :
         {"CodigoEscrit", "CodigoCliente", "CodigoServicoEscrit", "DataIniReajuste", "DataFimReajuste",
          "ConsiderCliebaixa", "ConsiderarTempoReajuste", "ReajustarServicosIndexadosMoeda"})
      p->Params()->Add(nome);
    return std::unique_ptr<TObject>(std::move(p));
  });
  try {
    run(k2025);
    ADD_FAILURE() << "no error";
  } catch (const Exception &e) {
    EXPECT_EQ(std::string(e.what()), "TnTesDPGerarDadosReajuste não entregou os dados (cdsDados).");
  }
  EXPECT_TRUE(session->Report().Record().Sections().empty());
}

// A service's head stays with its first line, and a service whose lines go
// on over a page end is named again atop the next page: the lines
// themselves are those of one long page.
TEST_F(ServicoFixoReajustar, AServicesHeadStaysWithItsLinesOverPageEnds) {
  db.exec("update SERVICOFIXO set CODIGOESCRIT = 1");
  const Params agrupado = Com(k2025, {{"pTipoQuebra", "1"}});
  auto semCabecalhos = [](Lista linhas) {
    std::erase_if(linhas, [](const std::string &l) { return l[0] != 'L' && l[0] != 'T'; });
    return linhas;
  };
  const Lista inteiras = semCabecalhos(Linhas(run(agrupado)));
  for (int linhas = 8; linhas <= 13; ++linhas) {
    SCOPED_TRACE(std::to_string(linhas) + " lines a page");
    sessao().Report().PageSetup()->Lines = linhas;
    auto &r = run(agrupado);
    // From 9 lines a page takes the head shown again, a line and the total.
    EXPECT_EQ(test::GruposPartidos(r, 10, {8, 9}, {}, linhas >= 9 ? std::set<int>{9} : std::set<int>{}), Lista{});
    EXPECT_EQ(semCabecalhos(Linhas(r)), inteiras);
  }
}
