// The adjustment provider stand-in: made by name, which services fall due in
// a period and when, its three switches, its order, its columns and its
// errors.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TestDatabase.h"
#include "app/Conexao.h"
#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "providers/TnTesDPGerarDadosReajuste.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

using Params = std::map<std::string, std::string>;

// Offices 1 and 2; clients Zeta (10), Alfa (20) and Gama (30, terminated).
class ReajusteProvider : public ::testing::Test {
protected:
  // Builds the fixture for each test: the client, service and fixed-service rows below, then the
  // application connection opened on the file they were written to.
  void SetUp() override {
    // Alfa (20) sorts before Zeta (10) by name, which is why the expected rows put client 20 first
    // within office 1; Gama's termination date keeps client 30 out unless ConsiderCliebaixa is 1.
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, DATABAIXACLIENTE",
              {{10, "Zeta Ltda", nullptr}, {20, "Alfa SA", nullptr}, {30, "Gama ME", "2025-06-30"}});
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT",
              {{1, "Honorários"}, {2, "Folha"}, {3, "Consultoria"}});
    // office, client, service, currency, value, start, end, last adjustment, interval
    db.insert("SERVICOFIXO",
              "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOMOEDA, VALORSERVICOFIXO, COMPETINICIALVALID, "
              "COMPETFINALVALID, COMPETULTIMOREAJUSTE, TEMPOREAJUSTE",
              {{1, 10, 1, 0, 1000.0, "2024-01-01", nullptr, "2025-01-01", 12},  // adjusted: next in 2026
               {1, 10, 2, 0, 500.0, "2024-03-01", nullptr, nullptr, 12},        // never adjusted
               {1, 20, 1, 0, 800.0, "2024-07-01", nullptr, nullptr, 6},         // every six months
               {1, 20, 2, 0, 300.0, "2024-05-01", nullptr, nullptr, nullptr},   // no interval
               {1, 20, 3, 0, 200.0, "2024-02-01", nullptr, nullptr, 0},         // interval 0
               {1, 30, 1, 0, 400.0, "2024-04-01", nullptr, nullptr, 12},        // terminated client
               {1, 10, 3, 1, 10.123456, "2024-06-01", nullptr, nullptr, 12},    // in dollars
               {2, 10, 1, 0, 700.0, "2024-08-01", "2025-06-30", nullptr, 12},   // ended before its date
               {2, 10, 2, 0, 650.0, "2024-09-01", "2025-09-30", nullptr, 12}}); // still valid on its date
    // The fixture's handle is closed before nDMConexao opens the same path, so the provider reads
    // these rows through the application connection.
    db.close();
    nDMConexao()->Open(db.path());
  }
  // Closing the connection after each test leaves the next SetUp to open a fresh one on its own
  // database.
  void TearDown() override { nDMConexao()->Close(); }

  // Creates the module by its class name, casts it to the parameter-bearing base and sets each
  // value as text. Nothing is parsed here: the bad-input test only expects errors from Executar.
  // Each call yields a new provider, so no value carries over between cases.
  std::unique_ptr<TnDMPowerParam> provider(const Params &params) {
    auto p = ModuleAs<TnDMPowerParam>(CriarDM("TnTesDPGerarDadosReajuste"));
    for (const auto &[name, value] : params)
      p->Params()->Param(name)->SetValue(value);
    return p;
  }

  // The rows live in the component named cdsDados; the registration test expects null here before
  // any run, and the bad-input test expects it to stay null after a failed run.
  static TnClientDataSet *dados(TnDMPowerParam &p) { return CDS(p.FindComponent("cdsDados")); }

  // "office/client/service date interval" per row, in their order.
  static std::string linhas(TnDMPowerParam &p) {
    // Entries are joined with commas and no leading comma, so a run without rows gives the empty
    // string the "nothing due" case expects; an entry reads like "1/20/1 01/01/2025 6".
    std::string out;
    TnClientDataSet *ds = dados(p);
    for (ds->First(); !ds->Eof(); ds->Next())
      out += (out.empty() ? "" : ",") + ds->FieldByName("CodigoEscrit")->AsString() + "/" +
             ds->FieldByName("CodigoCliente")->AsString() + "/" + ds->FieldByName("CodigoServicoEscrit")->AsString() +
             " " + FormatDateTime("dd/mm/yyyy", ds->FieldByName("DataReajuste")->AsDateTime()) + " " +
             ds->FieldByName("TempoReajuste")->AsString();
    return out;
  }

  test::TestDatabase db;
};

// Calendar year 2025 with each service's own interval; every case copies this map and overrides
// only its extra keys.
const Params k2025 = {
    {"DataIniReajuste", "01/01/2025"}, {"DataFimReajuste", "31/12/2025"}, {"ConsiderarTempoReajuste", "1"}};

} // namespace

// Checks that the name resolves to the real class, that exactly eight parameters exist, and that
// no result set exists until Executar.
TEST_F(ReajusteProvider, RegisteredUnderItsClassNameWithItsEightParameters) {
  EXPECT_TRUE(ModuleRegistered("TnTesDPGerarDadosReajuste"));
  auto p = provider({});
  EXPECT_NE(dynamic_cast<TnTesDPGerarDadosReajuste *>(p.get()), nullptr);
  EXPECT_EQ(p->Params()->Count(), 8);
  EXPECT_EQ(dados(*p), nullptr) << "no rows before a run";
}

// Due when the adjustment date falls in the period and the validity is still
// open then; in office, client name, service order.
TEST_F(ReajusteProvider, SelectsTheServicesDueInThePeriod) {
  // Each case names itself for SCOPED_TRACE, lists only the parameters it changes and gives the
  // expected rows. In "lists", "10-20" is a range and "2;3" a list, and 1/10/3 still drops out
  // because its currency is 1 and indexed services are off.
  struct Case {
    const char *what;
    Params extra;
    const char *rows;
  } cases[] = {
      {"2025, the services' own intervals",
       {},
       "1/20/1 01/01/2025 6,1/20/2 01/05/2025 12,1/20/3 01/02/2025 12,1/10/2 01/03/2025 12,2/10/2 01/09/2025 12"},
      {"every service yearly",
       {{"ConsiderarTempoReajuste", "0"}},
       "1/20/1 01/07/2025 12,1/20/2 01/05/2025 12,1/20/3 01/02/2025 12,1/10/2 01/03/2025 12,2/10/2 01/09/2025 12"},
      {"a switch is on only when 1",
       {{"ConsiderarTempoReajuste", "S"}},
       "1/20/1 01/07/2025 12,1/20/2 01/05/2025 12,1/20/3 01/02/2025 12,1/10/2 01/03/2025 12,2/10/2 01/09/2025 12"},
      {"terminated clients too",
       {{"ConsiderCliebaixa", "1"}},
       "1/20/1 01/01/2025 6,1/20/2 01/05/2025 12,1/20/3 01/02/2025 12,1/30/1 01/04/2025 12,1/10/2 01/03/2025 12,"
       "2/10/2 01/09/2025 12"},
      {"indexed currencies too",
       {{"ReajustarServicosIndexadosMoeda", "1"}},
       "1/20/1 01/01/2025 6,1/20/2 01/05/2025 12,1/20/3 01/02/2025 12,1/10/2 01/03/2025 12,1/10/3 01/06/2025 12,"
       "2/10/2 01/09/2025 12"},
      {"lists",
       {{"CodigoEscrit", "1"}, {"CodigoCliente", "10-20"}, {"CodigoServicoEscrit", "2;3"}},
       "1/20/2 01/05/2025 12,1/20/3 01/02/2025 12,1/10/2 01/03/2025 12"},
      {"blank start: open",
       {{"DataIniReajuste", ""}, {"DataFimReajuste", "31/03/2025"}},
       "1/20/1 01/01/2025 6,1/20/3 01/02/2025 12,1/10/2 01/03/2025 12"},
      {"blank end: open, the adjusted fee next year",
       {{"DataIniReajuste", "01/09/2025"}, {"DataFimReajuste", ""}},
       "1/10/1 01/01/2026 12,2/10/2 01/09/2025 12"},
      {"nothing due", {{"DataIniReajuste", "01/02/2026"}, {"DataFimReajuste", "28/02/2026"}}, ""},
  };
  // In the first case, 1/20/1 starts 2024-07-01 with interval 6 and was never adjusted, so it
  // falls due 01/01/2025. With ConsiderarTempoReajuste not 1, it falls due 01/07/2025 with 12
  // instead. 1/10/1 was adjusted 2025-01-01 every 12 months, so it stays out until 2026. 2/10/1
  // ended 2025-06-30, before its 2025-08-01 date, while 2/10/2's end of 2025-09-30 still covers
  // 01/09/2025. A null or 0 interval shows as 12.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from k2025 on every pass so one case's overrides never reach the next.
    Params params = k2025;
    for (const auto &[k, v] : c.extra)
      params[k] = v;
    auto p = provider(params);
    p->Executar();
    EXPECT_EQ(linhas(*p), c.rows);
  }
}

// The last adjustment, or the validity start of a service never adjusted;
// the value with its six decimals; a second run hands over its own rows.
TEST_F(ReajusteProvider, AnswersTheNineColumns) {
  // Only client 10 in June 2025, with indexed currencies on, leaves the dollar service 1/10/3. It
  // was never adjusted, so its last adjustment shows its validity start, 01/06/2024, and with
  // interval 12 it falls due 01/06/2025.
  auto p = provider({{"DataIniReajuste", "01/06/2025"},
                     {"DataFimReajuste", "30/06/2025"},
                     {"ReajustarServicosIndexadosMoeda", "1"},
                     {"CodigoCliente", "10"}});
  p->Executar();
  TnClientDataSet *ds = dados(*p);
  ASSERT_EQ(ds->RecordCount(), 1);
  std::string linha;
  for (const char *c : {"CodigoEscrit", "CodigoCliente", "CodigoServicoEscrit", "DescrServicoEscrit",
                        "RazaoSocialCliente", "CompetUltimoReajuste", "TempoReajuste", "DataReajuste"})
    linha += ds->FieldByName(c)->AsString() + "|";
  EXPECT_EQ(linha, "1|10|3|Consultoria|Zeta Ltda|01/06/2024|12|01/06/2025|");
  EXPECT_DOUBLE_EQ(ds->FieldByName("ValorServicoFixo")->AsFloat(), 10.123456);

  // The same provider runs again for January 2026: now 1/10/1 is due, and its CompetUltimoReajuste
  // is the recorded 01/01/2025 rather than a validity start.
  p->Params()->Param("DataIniReajuste")->SetValue("01/01/2026");
  p->Params()->Param("DataFimReajuste")->SetValue("31/01/2026");
  p->Executar();
  EXPECT_EQ(linhas(*p), "1/10/1 01/01/2026 12");
  EXPECT_EQ(dados(*p)->FieldByName("CompetUltimoReajuste")->AsString(), "01/01/2025");
}

// Each case runs a fresh provider with one bad value: 31/02 is no calendar day, the ISO form is
// not dd/mm/aaaa, and the list parameters accept neither letters nor free text.
TEST_F(ReajusteProvider, BadDatesAndListsNameTheParameter) {
  struct Case {
    Params params;
    const char *message;
  } cases[] = {
      {{{"DataIniReajuste", "31/02/2025"}}, "Reajuste: DataIniReajuste '31/02/2025' não é uma data (dd/mm/aaaa)."},
      {{{"DataFimReajuste", "2025-12-31"}}, "Reajuste: DataFimReajuste '2025-12-31' não é uma data (dd/mm/aaaa)."},
      {{{"CodigoCliente", "1;x"}}, "Reajuste: CodigoCliente: "},
      {{{"CodigoEscrit", "1 or 1=1"}}, "Reajuste: CodigoEscrit: "},
  };
  for (const Case &c : cases) {
    auto p = provider(c.params);
    try {
      p->Executar();
      ADD_FAILURE() << c.message;
    } catch (const EConvertError &e) {
      // rfind from position 0 can only match at the start, so this is a prefix test; the list
      // messages are checked only up to the parameter name.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
    // A failed run must leave cdsDados absent, with no partial rows.
    EXPECT_EQ(dados(*p), nullptr) << "no rows";
  }
}
