// Every line a README report line prints keeps within its page: each
// command of the README's catalogue (and the statement scripts/demo.sh
// prints) runs as report-host runs it, on the demo office and then on the
// same office with its texts at their columns' lengths, and every line of
// its pages, its charts' points and its message list is measured in
// characters as the text pages show them, against the page columns of the
// report that printed it (a nested report's own).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "HandedDataSets.h"
#include "Render.h"
#include "ReportSession.h"
#include "RunCommand.h"
#include "app/Conexao.h"
#include "app/Queries.h"
#include "chart/Chart.h"
#include "engine/Definition.h"
#include "engine/Modules.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

namespace fs = std::filesystem;
using namespace nrw;

namespace {

std::string Ler(const std::string &caminho) {
  std::ifstream in(caminho);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The words of a shell command as the shell splits them: blanks separate,
// quotes group (and go), a backslash before a line break joins the lines,
// "#" starting a word comments out the rest of its line.
std::vector<std::string> Palavras(const std::string &comando) {
  std::vector<std::string> palavras;
  std::string palavra;
  bool temPalavra = false;
  char aspa = 0;
  for (size_t i = 0; i < comando.size(); ++i) {
    const char c = comando[i];
    if (aspa) {
      if (c == aspa)
        aspa = 0;
      else
        palavra += c;
      continue;
    }
    if (c == '\\' && i + 1 < comando.size() && comando[i + 1] == '\n') {
      ++i;
      continue;
    }
    if (c == '"' || c == '\'') {
      aspa = c;
      temPalavra = true;
    } else if (c == '#' && !temPalavra) {
      i = comando.find('\n', i);
      if (i == std::string::npos)
        break;
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (temPalavra)
        palavras.push_back(palavra);
      palavra.clear();
      temPalavra = false;
    } else {
      palavra += c;
      temPalavra = true;
    }
  }
  if (temPalavra)
    palavras.push_back(palavra);
  return palavras;
}

// The commands of `texto` that start with `inicio` on their own line, each
// with its continuation lines (a line ending in a backslash, or a quote
// still open).
std::vector<std::string> Comandos(const std::string &texto, const std::string &inicio) {
  std::vector<std::string> comandos;
  std::istringstream linhas(texto);
  std::string comando;
  bool aberta = false;
  for (std::string linha; std::getline(linhas, linha);) {
    if (!aberta) {
      const std::string t = Trim(linha);
      if (t.rfind(inicio, 0) != 0)
        continue;
      comando.clear();
    }
    comando += linha + "\n";
    size_t aspas = 0;
    for (char c : comando)
      aspas += c == '"';
    aberta = aspas % 2 == 1 || (!linha.empty() && linha.back() == '\\');
    if (!aberta)
      comandos.push_back(comando);
  }
  return comandos;
}

struct LinhaReadme {
  std::string texto; // as the README writes it, to name it
  host::Options opcoes;
};

// Every report line of the README's catalogue on database `db`: the
// statement's lines give scripts/demo.sh's arguments after its own.
std::vector<LinhaReadme> LinhasDoReadme(const std::string &db) {
  const std::string readme = Ler(NRW_SOURCE_DIR "/README.md");
  const size_t de = readme.find("### The catalogue");
  const size_t ate = readme.find("\n## ", de);
  EXPECT_NE(de, std::string::npos);
  const std::string catalogo = readme.substr(de, ate - de);
  const std::vector<std::string> demo = Comandos(Ler(NRW_SOURCE_DIR "/scripts/demo.sh"), "exec ");
  EXPECT_EQ(demo.size(), 1u);
  std::vector<std::string> doDemo = Palavras(demo.at(0));
  doDemo.erase(doDemo.begin()); // "exec"
  doDemo.pop_back();            // "$@"
  std::vector<std::string> comandos = Comandos(catalogo, "build-release/host/report-host run ");
  for (const std::string &c : Comandos(catalogo, "scripts/demo.sh"))
    comandos.push_back(c);
  comandos.push_back("scripts/demo.sh\n");
  std::vector<LinhaReadme> linhas;
  for (const std::string &c : comandos) {
    std::vector<std::string> palavras = Palavras(c);
    if (palavras.at(0) == "scripts/demo.sh") {
      palavras.erase(palavras.begin());
      palavras.insert(palavras.begin(), doDemo.begin(), doDemo.end());
    }
    std::vector<std::string> args;
    for (size_t i = 1; i < palavras.size(); ++i) // after the program's name
      args.push_back(StringReplace(palavras[i], "demo/demo.fdb", db, rfReplaceAll));
    args.insert(args.begin(), "report-host");
    std::vector<char *> argv;
    for (std::string &a : args)
      argv.push_back(a.data());
    std::string texto; // on one line
    for (const std::string &p : Palavras(c))
      for (const std::string &w : Palavras(StringReplace(p, "\n", " ", rfReplaceAll)))
        texto += (texto.empty() ? "" : " ") + w;
    LinhaReadme l{texto, {}};
    l.opcoes = host::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    linhas.push_back(std::move(l));
  }
  return linhas;
}

// Fills every text of the open database that holds a letter to its column's
// declared length with multi-byte text, but for the columns of an index
// (keys and what joins on them): a code written in digits keeps its meaning.
void TextosCheios() {
  auto colunas = ExecutarSQL(
      "select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME), f.RDB$CHARACTER_LENGTH "
      "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
      "join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
      "where coalesce(rf.RDB$SYSTEM_FLAG, 0) = 0 and r.RDB$VIEW_BLR is null and f.RDB$COMPUTED_BLR is null "
      "and f.RDB$FIELD_TYPE in (14, 37) and not exists (select 1 from RDB$INDEX_SEGMENTS s "
      "join RDB$INDICES i on i.RDB$INDEX_NAME = s.RDB$INDEX_NAME "
      "where i.RDB$RELATION_NAME = rf.RDB$RELATION_NAME and s.RDB$FIELD_NAME = rf.RDB$FIELD_NAME)",
      Variant());
  std::string enchimento;
  while (Length(enchimento) < 1000)
    enchimento += " Conceição Ávila Nóbrega Ünterß Ação";
  std::vector<Variant> valor;
  valor.push_back(Variant(Copy(enchimento, 1, 1000)));
  int preenchidas = 0;
  nDMConexao()->StartTransaction(1);
  for (colunas->First(); !colunas->Eof(); colunas->Next()) {
    const std::string tabela = colunas->Fields(0)->AsString(), coluna = colunas->Fields(1)->AsString();
    const int tamanho = colunas->Fields(2)->AsInteger();
    preenchidas += nDMConexao()->ExecuteCommand("update " + tabela + " set " + coluna + " = substring(trim(" +
                                                    coluna + ") || cast(:enchimento as varchar(1000)) from 1 for " + std::to_string(tamanho) +
                                                    ") where " + coluna + " similar to '%[[:ALPHA:]]%'",
                                                valor) > 0;
  }
  nDMConexao()->Commit(1);
  EXPECT_GT(preenchidas, 40) << "text columns filled";
}

struct Largura {
  int colunas = 0, linhas = 0, maior = 0;
  std::string exemplo;
};

class PageWidth : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/nrw-pagewidth-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    pasta_ = pattern;
    db_ = (pasta_ / "demo.fdb").string();
    const auto feito = test::RunCommand("'" NRW_BINARY_DIR "/db/nrw-demo-db' --out '" + db_ + "' --scale 1");
    ASSERT_EQ(feito.status, 0) << feito.err;
    host::InstallPluginModuleResolver(Plugins());
  }
  void TearDown() override {
    nDMConexao()->Close();
    std::error_code ec;
    fs::remove_all(pasta_, ec);
  }

  static std::string Plugins() { return NRW_BINARY_DIR "/plugins"; }

  // The page columns of a report the run named: the one it ran, or a
  // nested one made by name as the run made it.
  int Colunas(const std::string &relatorio) {
    if (const auto at = colunas_.find(relatorio); at != colunas_.end())
      return at->second;
    const auto modulo = ModuleAs<TnDMReport>(CriarDMNovo(relatorio));
    return colunas_[relatorio] = modulo->Report()->Definition().pageColumns;
  }

  // What a run prints wider than its page, by report, measured as it prints.
  class Medidor : public TnrwRunSink {
  public:
    Medidor(PageWidth &teste, std::string principal) : teste_(teste), principal_(std::move(principal)) {}
    bool LinesOnly() const override { return true; }
    void Add(const TnrwRunEvent &e) override {
      const std::string &relatorio = e.report.empty() ? principal_ : e.report;
      if (e.kind == TnrwRunEvent::Kind::Section) {
        for (const std::string &linha : e.lines)
          Medir(relatorio, linha);
        for (const TnrwObjectState &obj : e.objects)
          if (obj.chart && obj.visible)
            for (const std::string &linha : obj.chart->TextLines())
              Medir(relatorio, linha);
      } else if (e.kind == TnrwRunEvent::Kind::Message || e.kind == TnrwRunEvent::Kind::MessageBox)
        mensagens_.Add(e);
    }
    // The message list as the text pages show it, under the report's width.
    void MedirMensagens() {
      mensagens_.Finish();
      std::istringstream linhas(lista_.text);
      bool naLista = false;
      for (std::string linha; std::getline(linhas, linha);) {
        if (naLista)
          Medir(principal_, linha);
        naLista = naLista || linha == "Mensagens:";
      }
    }
    std::map<std::string, Largura> largas;

  private:
    void Medir(const std::string &relatorio, const std::string &texto) {
      visto_.clear();
      host::AppendPrintable(visto_, texto);
      const int colunas = teste_.Colunas(relatorio), n = Length(visto_);
      if (n <= colunas)
        return;
      Largura &w = largas[relatorio];
      w.colunas = colunas;
      ++w.linhas;
      if (n > w.maior) {
        w.maior = n;
        w.exemplo = visto_;
      }
    }
    PageWidth &teste_;
    std::string principal_, visto_;
    TnrwTextBuffer lista_;
    host::TextPages mensagens_{principal_, principal_, lista_, teste_.Colunas(principal_)};
  };

  struct Resultado {
    std::string erro; // "" when the run ended well
    std::map<std::string, Largura> largas;
  };

  // Runs `l` as report-host runs it, its writes undone afterwards.
  Resultado Rodar(const LinhaReadme &l) {
    const host::Options &o = l.opcoes;
    std::optional<TnrwDefinition> def;
    if (const std::string caminho = host::DefinitionPath(Plugins(), o.name); fs::exists(caminho))
      def = LoadDefinition(caminho);
    host::ReportSession sessao(host::PluginPath(Plugins(), o.name), def);
    const std::string principal = sessao.Report().ReportName();
    colunas_[principal] = sessao.Report().Definition().pageColumns;
    Medidor medidor(*this, principal);
    sessao.Report().Record().StreamTo(&medidor);
    std::string erro;
    try {
      host::HandedDataSets dados;
      if (std::string falha = dados.Open(o.datasets); !falha.empty())
        throw Exception(falha);
      sessao.OpenDialog();
      for (const auto &[nome, valor] : o.params)
        sessao.SetParam(nome, valor);
      dados.Hand(sessao);
      nDMConexao()->HoldCommits();
      sessao.OpenQuery();
      if (o.passes > 1)
        sessao.RunPasses(o.passes, [] { nDMConexao()->RollbackHeld(); });
      else
        sessao.Run();
    } catch (const std::exception &e) {
      erro = e.what();
    }
    nDMConexao()->EndHeld(false);
    sessao.Report().Record().StreamTo(nullptr);
    medidor.MedirMensagens();
    return {erro, medidor.largas};
  }

  // Every README line on the open database; each that fails or prints wider
  // than its page is a failure naming it and its widest line.
  void TodasAsLinhas(const std::string &escritorio) {
    const std::vector<LinhaReadme> linhas = LinhasDoReadme(db_);
    ASSERT_GT(linhas.size(), 60u) << "README report lines";
    for (const LinhaReadme &l : linhas) {
      const Resultado r = Rodar(l);
      if (!r.erro.empty())
        ADD_FAILURE() << escritorio << ": " << l.texto << "\n  failed: " << r.erro;
      for (const auto &[relatorio, w] : r.largas)
        ADD_FAILURE() << escritorio << ": " << l.texto << "\n  " << relatorio << ": " << w.linhas
                      << " lines wider than its " << w.colunas << " columns, the widest " << w.maior << ":\n  "
                      << w.exemplo;
    }
  }

  fs::path pasta_;
  std::string db_;
  std::map<std::string, int> colunas_;
};

} // namespace

TEST_F(PageWidth, EveryReadmeLineKeepsToItsPagesOnTheDemoOfficeAndWithFullTexts) {
  nDMConexao()->Open(db_);
  TodasAsLinhas("demo office");
  TextosCheios();
  TodasAsLinhas("texts at their columns' lengths");
}
