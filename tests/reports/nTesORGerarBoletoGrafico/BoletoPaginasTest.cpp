// Pages and bodies: one slip a page, two a sheet, the detail-mode body, and
// the back side run inside the slip's output (made and freed per slip, its
// errors shown and passed over, its office address read again).
#include "BoletoFixture.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LarguraFormulario.h"
#include "ReportSession.h"
#include "app/Conexao.h"

using namespace boleto;

TEST_F(BoletoTest, PageFlow) {
  struct Case {
    const char *what;
    int boletos;
    Params params;
    const char *fluxo;
  } cases[] = {
      {"one a page", 3, {}, "8 E 8 E 8 E"},
      {"two a sheet, odd", 3, {{"pDuasFolhas", "1"}}, "8 9 E 8"},
      {"two a sheet, even", 4, {{"pDuasFolhas", " 1 "}}, "8 9 E 8 9 E"},
      {"detail 1", 2, {{"pDetalhaItens", "1"}}, "8 9*22 10 E 8 9*22 10 E"},
      {"detail 0", 2, {{"pDetalhaItens", " 0 "}}, "8 9*22 10 E 8 9*22 10 E"},
      {"detail, two a sheet: no page end of the run",
       3,
       {{"pDetalhaItens", "1"}, {"pDuasFolhas", "1"}},
       "8 9*22 10 8 9*9 overflow 9*13 10 8 9*22 overflow 10"},
      // The second slip's area never fits beside the first: the fit leaves it no line.
      {"detail, two a sheet, logo",
       2,
       {{"pDetalhaItens", "1"}, {"pDuasFolhas", "1"}, {"pImagemLogoEmpresaConfig", "1"}},
       "8 9*21 10 8 overflow 10"},
      {"detail mode not valid", 2, {{"pDetalhaItens", "2"}}, "8 E 8 E"},
      {"detail mode not a number", 3, {{"pDetalhaItens", "x"}, {"pDuasFolhas", "1"}}, "8 9 E 8"},
      {"back side", 3, {{"pImprimirFrenteVerso", "1"}}, "8 [ 8 9 10 ] E 8 [ 8 9 10 ] E 8 [ 8 9 10 ] E"},
      {"back side, two a sheet",
       3,
       {{"pImprimirFrenteVerso", "1"}, {"pDuasFolhas", "1"}},
       "8 [ 8 9 10 ] 9 E [ 8 9 10 ] 8 [ 8 9 10 ]"},
      {"back side, detail", 1, {{"pImprimirFrenteVerso", "1"}, {"pDetalhaItens", "0"}}, "8 9*22 10 [ 8 9 10 ] E"},
      {"no back side", 2, {{"pImprimirFrenteVerso", "x"}}, "8 E 8 E"},
  };
  versoFalso();
  for (const auto &c : cases) {
    Verso::Limpar();
    Params p = test::Com(
        {{"pDuasFolhas", "0"}, {"pDetalhaItens", ""}, {"pImprimirFrenteVerso", "0"}, {"pImagemLogoEmpresaConfig", "0"}},
        c.params);
    TnrwRunRecord &r = slips(std::vector<Boleto>(static_cast<size_t>(c.boletos)), p);
    EXPECT_EQ(Fluxo(r), c.fluxo) << c.what;
    EXPECT_EQ(Verso::liberados, Verso::criados) << c.what;
  }
}

TEST_F(BoletoTest, EachBackSideGetsItsOwnModule) {
  versoFalso();
  Boleto a, b;
  b.sacado = "Beta SA";
  b.complemento = "";
  std::vector<StatementLogEntry> log;
  nDMConexao()->SetStatementLog(&log);
  slips({a, b, a}, {{"pImprimirFrenteVerso", "1"}});
  nDMConexao()->SetStatementLog(nullptr);
  EXPECT_EQ(Verso::criados, 3);
  EXPECT_EQ(Verso::liberados, 3);
  ASSERT_EQ(Verso::valores.size(), 3u);
  EXPECT_EQ(Verso::valores[0],
            (std::vector<std::string>{"Escritório Centro", "11222333000181", "Rua das Flores 100 Sala 2",
                                      "Bairro: Centro", "01001000", "São Paulo - SP", "Alfa Ltda", "44555666000172",
                                      "Av. Brasil 9 Loja 1", "Bairro: Jardins", "01400000", "São Paulo - SP"}));
  EXPECT_EQ(Verso::valores[1][6], "Beta SA");
  EXPECT_EQ(Verso::valores[1][8], "Av. Brasil 9 ") << "no complement: a blank after the number";
  // The office address: asked for once for the run and once more for each
  // back side; the data layer answers a run's repeated lookup from memory,
  // so the database is asked once.
  size_t enderecos = 0;
  for (const auto &e : log)
    enderecos += e.sql.find("ESCRITORIO ET") != std::string::npos;
  EXPECT_EQ(enderecos, 1u);
}

// An office address without municipality: the back side gets the office's name alone.
TEST_F(BoletoTest, BackSideOfAnOfficeWithoutMunicipality) {
  versoFalso();
  Provedor::boletos = {Boleto()};
  run({{"pCodigoEscrit", "2"}, {"pImprimirFrenteVerso", "1"}});
  ASSERT_EQ(Verso::valores.size(), 1u);
  const auto &r = Verso::valores[0];
  EXPECT_EQ(r[0], "Escritório Centro");
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(r[static_cast<size_t>(i)], "") << "R" << i + 1;
  EXPECT_EQ(r[6], "Alfa Ltda");
  EXPECT_EQ(r[11], "São Paulo - SP");
}

TEST_F(BoletoTest, AFailingBackSideIsShownAndTheSlipsGoOn) {
  versoFalso();
  Verso::falharNo = 2;
  TnrwRunRecord &r = slips({Boleto(), Boleto(), Boleto()}, {{"pImprimirFrenteVerso", "1"}});
  EXPECT_EQ(Fluxo(r), "8 [ 8 9 10 ] E 8 [ ! E 8 [ 8 9 10 ] E");
  const auto caixas = r.Of(K::MessageBox);
  ASSERT_EQ(caixas.size(), 1u);
  EXPECT_EQ(caixas[0]->text, "verso falhou");
  EXPECT_EQ(Verso::criados, 3);
  EXPECT_EQ(Verso::liberados, 3);
}

// A back side that cannot be made ends the run, after the provider is freed.
TEST_F(BoletoTest, AnUnknownBackSideEndsTheRun) {
  Provedor::boletos = {Boleto(), Boleto()};
  try {
    run({{"pCodigoEscrit", "1"}, {"pImprimirFrenteVerso", "1"}});
    ADD_FAILURE() << "the run went on";
  } catch (const Exception &e) {
    EXPECT_EQ(std::string(e.what()), std::string("Módulo não registrado: ") + kVerso);
  }
  EXPECT_EQ(Fluxo(sessao().Report().Record()), "8");
  EXPECT_EQ(Provedor::liberados, 1);
}

// The real back side, found as the host finds plug-ins.
TEST_F(BoletoTest, TheBackSideReport) {
  host::InstallPluginModuleResolver(test::PluginsDir());
  TnrwRunRecord &r = slips({Boleto()}, {{"pImprimirFrenteVerso", "1"}});
  EXPECT_EQ(Fluxo(r), "8 [ 8 9 10 ] E");
  std::vector<const TnrwRunEvent *> verso;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->report == kVerso && e->section >= 8)
      verso.push_back(e);
  ASSERT_EQ(verso.size(), 3u);
  EXPECT_EQ(V(*verso[0], "R1"), "Escritório Centro");
  EXPECT_EQ(V(*verso[0], "R6"), "São Paulo - SP");
  EXPECT_EQ(V(*verso[1], "R9"), "Av. Brasil 9 Loja 1");
  EXPECT_NE(verso[0]->lines[2].find("Escritório Centro"), std::string::npos);
  EXPECT_NE(verso[1]->lines[3].find("Av. Brasil 9 Loja 1"), std::string::npos);
}

// Every column of the office's and the payer's addresses at its full
// length: each line of the slip and of its back side keeps to the 100
// columns of its form, and both street numbers stay whole on both.
TEST_F(BoletoTest, LongAddressesStayOnTheirForm) {
  using test::TextoCheio;
  host::InstallPluginModuleResolver(test::PluginsDir());
  db.exec("update TIPOLOGRADOURO set DESCRTIPOLOGRAD = '" + TextoCheio("Estrada Vicinal ", 20) + "'");
  db.exec("update MUNICIPIO set NOMEMUNIC = '" + TextoCheio("São José dos Campos ", 60) + "'");
  db.exec("update ESTAB set ENDERECOESTAB = '" + TextoCheio("Avenida Brigadeiro Faria Lima ", 100) +
          "', NUMENDERESTAB = '0987654321', COMPLENDERESTAB = '" + TextoCheio("Conjunto Ã ", 60) +
          "', BAIRROENDERESTAB = '" + TextoCheio("Jardim Paulistano ", 60) + "' where CODIGOESTAB = 1");
  Boleto b;
  test::EnderecoCheio().Em(b);
  TnrwRunRecord &r = slips({b}, {{"pImprimirFrenteVerso", "1"}});
  EXPECT_EQ(test::LinhasLargas(r, kNome, 100), std::vector<std::string>{});
  EXPECT_EQ(test::LinhasLargas(r, kVerso, 100), std::vector<std::string>{});
  // The office's number on its slip line and on the back side; the payer's likewise.
  struct {
    const char *numero;
    int frente, verso; // lines that show it
  } numeros[] = {{" 0987654321 ", 1, 1}, {", 1234567890 ", 1, 0}, {" 1234567890 ", 1, 1}};
  for (const auto &n : numeros) {
    int frente = 0, verso = 0;
    for (const TnrwRunEvent *e : r.Sections())
      for (const std::string &l : e->lines)
        if (l.find(n.numero) != std::string::npos)
          ++(e->report == kVerso ? verso : frente);
    EXPECT_EQ(frente, n.frente) << n.numero;
    EXPECT_EQ(verso, n.verso) << n.numero;
  }
}

// A back side's definition is read once a run: every back side of a run
// prints as the file was when the run first read it, and the next run reads
// the file again.
TEST_F(BoletoTest, TheBackSideDefinitionIsReadOnceARun) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("nrw-verso-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const char *ext : {".so", ".json"})
    fs::copy_file(fs::path(test::PluginsDir()) / (std::string(kVerso) + ext), dir / (std::string(kVerso) + ext),
                  fs::copy_options::overwrite_existing);
  host::InstallPluginModuleResolver(dir.string());
  // Takes the back sides' captions; the first one changes the file.
  struct Legendas : TnrwRunSink {
    fs::path json;
    bool mudar = true;
    std::vector<std::string> vistas;
    void Add(const TnrwRunEvent &e) override {
      if (e.kind != TnrwRunEvent::Kind::Section || e.report != kVerso || e.section != 8 || e.lines.empty())
        return;
      vistas.push_back(Trim(e.lines[0]));
      if (!std::exchange(mudar, false))
        return;
      std::stringstream texto;
      texto << std::ifstream(json).rdbuf();
      std::string t = texto.str();
      const std::string antes = "\"Beneficiário\"";
      t.replace(t.find(antes), antes.size(), "\"Cedente\"");
      std::ofstream(json, std::ios::trunc) << t;
      fs::last_write_time(json, fs::last_write_time(json) + std::chrono::hours(1));
    }
  } legendas;
  legendas.json = dir / (std::string(kVerso) + ".json");
  sessao().Report().Record().StreamTo(&legendas);
  slips({Boleto(), Boleto(), Boleto()}, {{"pImprimirFrenteVerso", "1"}});
  const std::vector<std::string> primeira = legendas.vistas;
  legendas.vistas.clear();
  slips({Boleto(), Boleto()}, {{"pImprimirFrenteVerso", "1"}});
  sessao().Report().Record().StreamTo(nullptr);
  std::error_code ec;
  fs::remove_all(dir, ec);
  EXPECT_EQ(primeira, (std::vector<std::string>(3, "Beneficiário")));
  EXPECT_EQ(legendas.vistas, (std::vector<std::string>(2, "Cedente")));
}
