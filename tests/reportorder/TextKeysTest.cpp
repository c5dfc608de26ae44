// Every statement a report orders by a text (a name, a description, a
// document) gives its rows in the order a reader expects: each bench case's
// report runs on the demo office, the first case of each report under every
// value of its choices (every two choices' values together at least once),
// with its statements logged; each top-level ORDER BY item that is a text
// must lie among the items the rows were put in the reader's order on after
// the fetch (app/Queries.h). An item whose type neither the schema nor the
// result tells counts as a text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "HandedDataSets.h"
#include "ReportSession.h"
#include "RunCommand.h"
#include "app/Conexao.h"
#include "app/Queries.h"
#include "engine/Definition.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

namespace fs = std::filesystem;
using namespace nrw;

namespace {

using Params = std::map<std::string, std::string>;

// A bench case as `nrw-bench --list` gives it.
struct Caso {
  std::string nome, relatorio;
  Params params;
  std::vector<host::DataSetArg> dados;
};

std::vector<Caso> CasosDoBench(const std::string &db) {
  const auto lista = test::RunCommand("'" NRW_BINARY_DIR "/bench/nrw-bench' --list");
  EXPECT_EQ(lista.status, 0) << lista.err;
  std::vector<Caso> casos;
  std::istringstream linhas(lista.out);
  for (std::string linha; std::getline(linhas, linha);) {
    std::vector<std::string> campos;
    std::istringstream in(linha);
    for (std::string campo; std::getline(in, campo, '\t');)
      campos.push_back(campo);
    if (campos.size() < 2)
      continue;
    Caso c{campos[0], campos[1], {}, {}};
    for (size_t i = 2; i < campos.size(); ++i) {
      std::string campo = campos[i];
      if (const size_t at = campo.find("{db}"); at != std::string::npos)
        campo.replace(at, 4, db);
      const size_t igual = campo.find('=');
      if (campo[0] == '@')
        c.dados.push_back({campo.substr(1, igual - 1), campo.substr(igual + 1)});
      else
        c.params[campo.substr(0, igual)] = campo.substr(igual + 1);
    }
    casos.push_back(std::move(c));
  }
  return casos;
}

// A choice of the dialog and its values, the one the case runs with first.
struct Escolha {
  std::string nome;
  std::vector<std::string> valores;
};

std::vector<Escolha> Escolhas(const TnrwDefinition &def, const Params &params) {
  std::vector<Escolha> escolhas;
  for (const TnrwParamDef &p : def.parameters) {
    Escolha e{p.name, {}};
    if (p.kind == "flag")
      e.valores = {"0", "1"};
    else if (p.kind == "options")
      for (const std::string &opcao : p.options)
        e.valores.push_back(opcao.substr(opcao.rfind('=') + 1));
    if (e.valores.size() < 2)
      continue;
    const auto dado = params.find(p.name);
    const std::string primeiro = dado != params.end() ? dado->second : p.defaultValue;
    if (const auto at = std::find(e.valores.begin(), e.valores.end(), primeiro); at != e.valores.end())
      std::rotate(e.valores.begin(), at, at + 1);
    escolhas.push_back(std::move(e));
  }
  return escolhas;
}

// Value sets, each choice's first value where nothing else is asked, until
// every two choices have had every pair of their values together (a single
// choice every value): picked greedily, each set taking the values that
// meet the most pairs not yet met.
std::vector<std::vector<size_t>> Combinacoes(const std::vector<Escolha> &escolhas) {
  const size_t n = escolhas.size();
  std::set<std::vector<size_t>> faltam; // {i, a, j, b}, i < j; {i, a} for a single choice
  for (size_t i = 0; i < n; ++i) {
    for (size_t a = 0; a < escolhas[i].valores.size(); ++a) {
      if (n == 1)
        faltam.insert({i, a});
      for (size_t j = i + 1; j < n; ++j)
        for (size_t b = 0; b < escolhas[j].valores.size(); ++b)
          faltam.insert({i, a, j, b});
    }
  }
  std::vector<std::vector<size_t>> combinacoes = {std::vector<size_t>(n, 0)};
  auto cobrir = [&](const std::vector<size_t> &c) {
    for (size_t i = 0; i < n; ++i) {
      faltam.erase({i, c[i]});
      for (size_t j = i + 1; j < n; ++j)
        faltam.erase({i, c[i], j, c[j]});
    }
  };
  cobrir(combinacoes[0]);
  while (!faltam.empty()) {
    const std::vector<size_t> &par = *faltam.begin();
    std::vector<size_t> c(n, 0);
    std::vector<bool> fixo(n, false);
    c[par[0]] = par[1];
    fixo[par[0]] = true;
    if (par.size() == 4) {
      c[par[2]] = par[3];
      fixo[par[2]] = true;
    }
    for (size_t k = 0; k < n; ++k) {
      if (fixo[k])
        continue;
      size_t melhor = 0, novos = 0;
      for (size_t v = 0; v < escolhas[k].valores.size(); ++v) {
        size_t conta = 0;
        for (size_t i = 0; i < n; ++i)
          if (fixo[i])
            conta += faltam.count(i < k ? std::vector<size_t>{i, c[i], k, v} : std::vector<size_t>{k, v, i, c[i]});
        if (conta > novos) {
          melhor = v;
          novos = conta;
        }
      }
      c[k] = melhor;
      fixo[k] = true;
    }
    cobrir(c);
    combinacoes.push_back(std::move(c));
  }
  return combinacoes;
}

// The items of a statement's last ORDER BY outside parentheses and quotes.
std::vector<std::string> ItensOrdem(const std::string &sql) {
  std::string plano; // the statement with what is inside parentheses and quotes blanked
  int nivel = 0;
  char aspa = 0;
  for (char ch : sql) {
    if (aspa) {
      aspa = ch == aspa ? 0 : aspa;
      plano += ' ';
    } else if (ch == '\'' || ch == '"') {
      aspa = ch;
      plano += ' ';
    } else {
      nivel += ch == '(' ? 1 : ch == ')' ? -1 : 0;
      const bool branco = nivel > 0 || ch == ')' || static_cast<unsigned char>(ch) <= ' ';
      plano += branco ? ' ' : static_cast<char>(AsciiUpper(static_cast<unsigned char>(ch)));
    }
  }
  size_t ordem = std::string::npos;
  for (size_t at = plano.find("ORDER"); at != std::string::npos; at = plano.find("ORDER", at + 5))
    if ((at == 0 || plano[at - 1] <= ' ') && plano.compare(plano.find_first_not_of(' ', at + 5), 3, "BY ") == 0)
      ordem = at;
  if (ordem == std::string::npos)
    return {};
  const size_t inicio = plano.find("BY", ordem) + 2;
  std::vector<std::string> itens;
  size_t de = inicio;
  for (size_t i = inicio; i <= plano.size(); ++i)
    if (i == plano.size() || plano[i] == ',') {
      itens.push_back(Trim(sql.substr(de, i - de)));
      de = i + 1;
    }
  return itens;
}

// Whether the rows of a statement keep only some of them (FIRST, SKIP, ROWS,
// FETCH outside parentheses): which rows depends on the database's order.
bool LimitaLinhas(const std::string &sql) {
  std::string palavras = " ";
  int nivel = 0;
  for (char ch : sql) {
    nivel += ch == '(' ? 1 : ch == ')' ? -1 : 0;
    const bool letra = AsciiLetter(ch) || AsciiDigit(ch) || ch == '_' || ch == '$';
    palavras += nivel == 0 && letra ? static_cast<char>(AsciiUpper(static_cast<unsigned char>(ch))) : ' ';
  }
  palavras += ' ';
  for (const char *limite : {" FIRST ", " SKIP ", " ROWS ", " FETCH "})
    if (palavras.find(limite) != std::string::npos)
      return true;
  return false;
}

enum class Tipo { Texto, Outro, Desconhecido };

class TextKeys : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/nrw-reportorder-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    pasta_ = pattern;
    db_ = (pasta_ / "office.fdb").string();
    const auto feito = test::RunCommand("'" NRW_BINARY_DIR "/db/nrw-demo-db' --out '" + db_ + "' --scale 1");
    ASSERT_EQ(feito.status, 0) << feito.err;
    nDMConexao()->Open(db_);
    host::InstallPluginModuleResolver(Plugins());
    // Every column of the schema by name: no name is a text in one table and not in another.
    auto colunas = ExecutarSQL("select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE from RDB$RELATION_FIELDS rf "
                               "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                               "where coalesce(rf.RDB$SYSTEM_FLAG, 0) = 0",
                               Variant());
    for (colunas->First(); !colunas->Eof(); colunas->Next()) {
      const int tipo = colunas->Fields(1)->AsInteger();
      esquema_[colunas->Fields(0)->AsString()] = tipo == 14 || tipo == 37 || tipo == 261 ? Tipo::Texto : Tipo::Outro;
    }
  }
  void TearDown() override {
    nDMConexao()->SetStatementLog(nullptr);
    nDMConexao()->Close();
    std::error_code ec;
    fs::remove_all(pasta_, ec);
  }

  static std::string Plugins() { return NRW_BINARY_DIR "/plugins"; }

  // One run as report-host runs it; false when the report or its dialog
  // refused the values (the statements run until then stay in the log).
  static bool Rodar(const Caso &c, const Params &params, std::vector<StatementLogEntry> &log) {
    std::optional<TnrwDefinition> def;
    if (const std::string caminho = host::DefinitionPath(Plugins(), c.relatorio); fs::exists(caminho))
      def = LoadDefinition(caminho);
    try {
      host::ReportSession sessao(host::PluginPath(Plugins(), c.relatorio), def);
      sessao.Report().Record().KeepEvents(false);
      sessao.OpenDialog();
      for (const auto &[nome, valor] : params)
        sessao.SetParam(nome, valor);
      host::HandedDataSets dados;
      nDMConexao()->SetStatementLog(&log);
      if (!dados.Open(c.dados).empty())
        throw Exception("handed rows");
      dados.Hand(sessao);
      sessao.OpenQuery();
      sessao.Run();
    } catch (const std::exception &) {
      nDMConexao()->SetStatementLog(nullptr);
      if (nDMConexao()->InTransaction())
        nDMConexao()->Rollback(1);
      return false;
    }
    nDMConexao()->SetStatementLog(nullptr);
    return true;
  }

  // An ORDER BY item's type: a position or a name of the result by its
  // column, a column of the schema by its name; anything else unknown.
  Tipo TipoDe(const StatementLogEntry &e, const std::string &item) const {
    std::vector<std::string> palavras;
    std::istringstream in(item);
    for (std::string p; in >> p;)
      palavras.push_back(UpperCase(p));
    if (palavras.empty() || palavras.size() > 2 ||
        (palavras.size() == 2 && palavras[1] != "ASC" && palavras[1] != "DESC" && palavras[1] != "ASCENDING" &&
         palavras[1] != "DESCENDING"))
      return Tipo::Desconhecido;
    const std::string &chave = palavras[0];
    auto doResultado = [](const TFieldDef &d) { return d.DataType == ftString ? Tipo::Texto : Tipo::Outro; };
    if (std::all_of(chave.begin(), chave.end(), AsciiDigit)) {
      const size_t n = std::stoul(chave);
      return n >= 1 && n <= e.columns.size() ? doResultado(e.columns[n - 1]) : Tipo::Desconhecido;
    }
    if (chave.find('.') == std::string::npos)
      for (const TFieldDef &d : e.columns)
        if (UpperCase(d.Name) == chave)
          return doResultado(d);
    const auto coluna = esquema_.find(chave.substr(chave.find('.') + 1));
    return coluna == esquema_.end() ? Tipo::Desconhecido : coluna->second;
  }

  fs::path pasta_;
  std::string db_;
  std::map<std::string, Tipo> esquema_;
};

} // namespace

TEST_F(TextKeys, EveryReportsStatementsOrderTextsAsAReaderExpects) {
  const std::vector<Caso> casos = CasosDoBench(db_);
  std::set<std::string> relatorios, rodados;
  std::map<std::string, std::string> falhas; // statement -> what and where
  size_t ordenados = 0;
  for (const Caso &c : casos) {
    std::vector<Escolha> escolhas;
    if (const std::string caminho = host::DefinitionPath(Plugins(), c.relatorio); fs::exists(caminho))
      escolhas = Escolhas(LoadDefinition(caminho), c.params);
    // A report's choices are varied from its first case; its other cases run as they are.
    const bool variar = relatorios.insert(c.relatorio).second;
    const std::vector<std::vector<size_t>> combinacoes =
        variar ? Combinacoes(escolhas) : std::vector<std::vector<size_t>>{std::vector<size_t>(escolhas.size(), 0)};
    for (const std::vector<size_t> &combinacao : combinacoes) {
      Params params = c.params;
      std::string onde = c.nome;
      for (size_t i = 0; i < escolhas.size(); ++i)
        if (combinacao[i] != 0 || !c.params.count(escolhas[i].nome)) {
          params[escolhas[i].nome] = escolhas[i].valores[combinacao[i]];
          onde += " " + escolhas[i].nome + "=" + params[escolhas[i].nome];
        }
      std::vector<StatementLogEntry> log;
      if (Rodar(c, params, log))
        rodados.insert(c.relatorio);
      for (const StatementLogEntry &e : log) {
        const std::vector<std::string> itens = ItensOrdem(e.sql);
        if (itens.empty() || falhas.count(e.sql))
          continue;
        ++ordenados;
        for (size_t i = 0; i < itens.size(); ++i) {
          const Tipo tipo = TipoDe(e, itens[i]);
          if (tipo == Tipo::Outro || (i < e.readerOrderKeys && !LimitaLinhas(e.sql)))
            continue;
          falhas[e.sql] = std::string(tipo == Tipo::Texto ? "text key " : "key of no known type ") + itens[i] +
                          " left in the database's order (" + onde + ")";
          break;
        }
      }
    }
  }
  EXPECT_EQ(rodados, relatorios) << "every report ran at least once";
  EXPECT_GT(ordenados, 1000u) << "statements that order their rows";
  for (const auto &[sql, falha] : falhas)
    ADD_FAILURE() << falha << "\n  " << sql;
}
