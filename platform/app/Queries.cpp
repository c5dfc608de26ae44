#include "app/Queries.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <optional>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_map>

#include "app/Conexao.h"
#include "app/FbStatement.h"
#include "app/RowFault.h"
#include "data/Record.h"
#include "data/Values.h"
#include "rtl/Exceptions.h"
#include "rtl/Stop.h"
#include "rtl/StrUtils.h"

namespace nrw {

// ---- SQL text ----

std::string SqlForMessage(const std::string &sql) {
  constexpr int kShown = 200;
  if (Length(sql) <= kShown)
    return sql;
  return Copy(sql, 1, kShown) + "...";
}

namespace {

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// Just past the quote `q` that closes a text from `from` (a doubled one is
// part of the text), or npos.
size_t QuoteEnd(std::string_view s, size_t from, char q) {
  for (size_t j = from; j < s.size(); ++j) {
    if (s[j] != q)
      continue;
    if (j + 1 < s.size() && s[j + 1] == q) {
      ++j;
      continue;
    }
    return j + 1;
  }
  return std::string_view::npos;
}

// The closing delimiter of a q'' text opened by `open`.
char QDelimiterEnd(char open) {
  switch (open) {
  case '(':
    return ')';
  case '[':
    return ']';
  case '{':
    return '}';
  case '<':
    return '>';
  default:
    return open;
  }
}

} // namespace

size_t SqlQuotedLength(std::string_view s, size_t i, bool *closed) {
  const char c = s[i];
  size_t end = std::string_view::npos;
  if (c == '\'' && i > 0 && (s[i - 1] == 'q' || s[i - 1] == 'Q') && !(i > 1 && IsNameChar(s[i - 2]))) {
    // q'<d>...<d>': the text ends at its closing delimiter followed by a quote.
    if (i + 1 < s.size()) {
      const char close = QDelimiterEnd(s[i + 1]);
      for (size_t j = i + 2; j + 1 < s.size() && end == std::string_view::npos; ++j)
        if (s[j] == close && s[j + 1] == '\'')
          end = j + 2;
    }
  } else if (c == '\'' || c == '"') {
    end = QuoteEnd(s, i + 1, c);
  } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
    // The engine ends it at a carriage return as well as at a line feed.
    const size_t e = s.find_first_of("\r\n", i);
    end = e == std::string_view::npos ? s.size() : e;
  } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
    const size_t e = s.find("*/", i + 2);
    end = e == std::string_view::npos ? e : e + 2;
  } else {
    return 0;
  }
  if (closed)
    *closed = end != std::string_view::npos;
  return (end == std::string_view::npos ? s.size() : end) - i;
}

namespace {

size_t SkipQuoted(std::string_view s, size_t i) { return SqlQuotedLength(s, i); }

} // namespace

std::vector<std::pair<std::string, std::string>> SqlTables(const std::string &sql) {
  static const char *const kNotAlias[] = {"WHERE", "JOIN",    "LEFT",  "RIGHT",  "INNER",  "OUTER", "FULL", "CROSS",
                                          "ON",    "GROUP",   "ORDER", "UNION",  "HAVING", "ROWS",  "PLAN", "WITH",
                                          "FOR",   "NATURAL", "FETCH", "OFFSET", "SET",    "OF"};
  std::vector<std::string> words; // names, and every other character but blanks; quotes and comments as "'"
  for (size_t i = 0; i < sql.size();) {
    if (const size_t q = SkipQuoted(sql, i)) {
      words.emplace_back("'");
      i += q;
    } else if (IsNameChar(sql[i])) {
      size_t j = i;
      while (j < sql.size() && IsNameChar(sql[j]))
        ++j;
      words.push_back(UpperCase(sql.substr(i, j - i)));
      i = j;
    } else {
      if (static_cast<unsigned char>(sql[i]) > ' ')
        words.emplace_back(1, sql[i]);
      ++i;
    }
  }
  const auto name = [&](size_t k) {
    return k < words.size() && IsNameStart(words[k][0]) &&
           std::none_of(std::begin(kNotAlias), std::end(kNotAlias), [&](const char *w) { return words[k] == w; });
  };
  std::vector<std::pair<std::string, std::string>> tables;
  for (size_t k = 0; k + 1 < words.size(); ++k) {
    if ((words[k] != "FROM" && words[k] != "JOIN" && words[k] != "UPDATE") || !name(k + 1))
      continue;
    const size_t alias = k + 2 < words.size() && words[k + 2] == "AS" ? k + 3 : k + 2;
    tables.emplace_back(words[k + 1], name(alias) ? words[alias] : words[k + 1]);
  }
  return tables;
}

namespace {

// The engine's line after `what` ("Column unknown" -> "C.TIPOINSCR"), "" when
// it has no such line.
std::string LineAfter(const std::string &engine, const std::string &what) {
  size_t at = engine.find(what + "\n");
  while (at != std::string::npos && at > 0 && engine[at - 1] != '\n')
    at = engine.find(what + "\n", at + 1);
  if (at == std::string::npos)
    return "";
  const size_t from = at + what.size() + 1;
  const size_t end = engine.find('\n', from);
  return engine.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// A line naming the table or column the database lacks, when that is why
// the statement failed: a database made for another version of the suite.
std::string MissingName(const std::string &engine, const std::string &sql) {
  if (const std::string table = LineAfter(engine, "Table unknown"); !table.empty())
    return "the database has no table " + table;
  const std::string column = LineAfter(engine, "Column unknown");
  if (column.empty())
    return "";
  const auto tables = SqlTables(sql);
  const size_t dot = column.rfind('.');
  if (dot != std::string::npos) {
    const std::string by = UpperCase(column.substr(0, dot)), name = column.substr(dot + 1);
    for (const auto &[table, alias] : tables)
      if (alias == by)
        return "the database's table " + table + " has no column " + name + " (" + column + ")";
    return "the database has no column " + column;
  }
  std::vector<std::string> read;
  for (const auto &[table, alias] : tables)
    if (std::find(read.begin(), read.end(), table) == read.end())
      read.push_back(table);
  if (read.empty())
    return "the database has no column " + column;
  if (read.size() == 1)
    return "the database's table " + read[0] + " has no column " + column;
  std::string names = read[0];
  for (size_t i = 1; i < read.size(); ++i)
    names += ", " + read[i];
  return "none of the tables " + names + " has a column " + column;
}

// The engine's text of a failed statement, with the statement; a table or
// column the database lacks is named on the first line. A value of a row
// that the statement could not read is told by its row instead.
std::string StatementFault(TnDMConexao &conn, const FbError &e, const std::string &sql) {
  if (std::string row = StatementRowFault(conn, e, sql); !row.empty())
    return row;
  const std::string missing = MissingName(e.what(), sql);
  return (missing.empty() ? "" : missing + "\n") + e.what() + "\nSQL: " + SqlForMessage(sql);
}

// Splits at commas outside parentheses and quotes.
std::vector<std::string> SplitTopLevel(const std::string &s) {
  std::vector<std::string> parts;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < s.size();) {
    if (size_t q = SkipQuoted(s, i)) {
      i += q;
      continue;
    }
    if (s[i] == '(')
      ++depth;
    else if (s[i] == ')')
      --depth;
    else if (s[i] == ',' && depth == 0) {
      parts.push_back(Trim(s.substr(start, i - start)));
      start = i + 1;
    }
    ++i;
  }
  parts.push_back(Trim(s.substr(start)));
  return parts;
}

std::string RewriteOneEscape(const std::string &body) {
  std::string inner = Trim(body);
  if (inner.size() > 3 && SameText(inner.substr(0, 3), "fn ")) // ODBC form {fn concat(...)}
    inner = Trim(inner.substr(3));
  const size_t open = inner.find('(');
  if (open == std::string::npos || inner.back() != ')')
    throw EDatabaseError("Unknown SQL escape {" + body + "}");
  const std::string fn = UpperCase(Trim(inner.substr(0, open)));
  const std::vector<std::string> args = SplitTopLevel(inner.substr(open + 1, inner.size() - open - 2));
  if (fn == "EXTRACT" && args.size() == 2) {
    const std::string part = UpperCase(args[0]);
    if (part == "YEAR" || part == "MONTH" || part == "DAY")
      return "EXTRACT(" + part + " FROM " + args[1] + ")";
  }
  if (fn == "CONCAT" && args.size() >= 2) {
    std::string out = "(" + args[0];
    for (size_t i = 1; i < args.size(); ++i)
      out += " || " + args[i];
    return out + ")";
  }
  throw EDatabaseError("Unknown SQL escape {" + body + "}");
}

} // namespace

std::string RewriteEscapes(const std::string &sql) {
  if (sql.find('{') == std::string::npos)
    return sql;
  std::string out;
  out.reserve(sql.size());
  for (size_t i = 0; i < sql.size();) {
    if (size_t q = SkipQuoted(sql, i)) {
      out.append(sql, i, q);
      i += q;
      continue;
    }
    if (sql[i] != '{') {
      out += sql[i++];
      continue;
    }
    // Find the matching brace; inner escapes are rewritten first.
    int depth = 0;
    size_t j = i;
    for (; j < sql.size(); ++j) {
      if (size_t q = SkipQuoted(sql, j)) {
        j += q - 1;
        continue;
      }
      if (sql[j] == '{')
        ++depth;
      else if (sql[j] == '}' && --depth == 0)
        break;
    }
    if (j >= sql.size())
      throw EDatabaseError("Unclosed SQL escape at position " + std::to_string(i + 1));
    out += RewriteOneEscape(RewriteEscapes(sql.substr(i + 1, j - i - 1)));
    i = j + 1;
  }
  return out;
}

PreparedSql PrepareSql(const std::string &sql) {
  // Statements run again and again, some of many kilobytes: the text between
  // the characters that may start a quote, a comment or a name is copied in
  // one piece.
  static constexpr auto kSpecial = [] {
    std::array<bool, 256> special{};
    for (unsigned char c : std::string_view("'\"-/:"))
      special[c] = true;
    return special;
  }();
  PreparedSql p;
  p.sql.reserve(sql.size());
  for (size_t i = 0; i < sql.size();) {
    size_t plain = i;
    while (plain < sql.size() && !kSpecial[static_cast<unsigned char>(sql[plain])])
      ++plain;
    if (plain > i) {
      p.sql.append(sql, i, plain - i);
      i = plain;
      continue;
    }
    if (size_t q = SkipQuoted(sql, i)) {
      p.sql.append(sql, i, q);
      i += q;
      continue;
    }
    if (sql[i] == ':' && i + 1 < sql.size() && IsNameStart(sql[i + 1]) && !(i > 0 && IsNameChar(sql[i - 1]))) {
      size_t j = i + 1;
      while (j < sql.size() && IsNameChar(sql[j]))
        ++j;
      const std::string name = UpperCase(sql.substr(i + 1, j - i - 1));
      size_t k = 0;
      while (k < p.names.size() && p.names[k] != name)
        ++k;
      if (k == p.names.size())
        p.names.push_back(name);
      p.occurrences.push_back(static_cast<int>(k));
      p.sql += '?';
      i = j;
      continue;
    }
    p.sql += sql[i++];
  }
  return p;
}

namespace {

// Position of the keyword `word` at parenthesis depth 0 from `from`, outside
// quotes and comments, as a whole word; npos when absent.
size_t FindTopLevelWord(const std::string &s, const std::string &word, size_t from) {
  int depth = 0;
  for (size_t i = from; i < s.size();) {
    if (size_t q = SkipQuoted(s, i)) {
      i += q;
      continue;
    }
    const char c = s[i];
    if (c == '(')
      ++depth;
    else if (c == ')')
      --depth;
    else if (depth == 0 && (i == 0 || !IsNameChar(s[i - 1])) && i + word.size() <= s.size() &&
             SameText(s.substr(i, word.size()), word) &&
             (i + word.size() == s.size() || !IsNameChar(s[i + word.size()])))
      return i;
    ++i;
  }
  return std::string::npos;
}

// The words of a text, split at blanks and line ends.
std::vector<std::string> Palavras(const std::string &text) {
  std::vector<std::string> words;
  std::string cur;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || static_cast<unsigned char>(text[i]) <= ' ') {
      if (!cur.empty())
        words.push_back(cur);
      cur.clear();
    } else {
      cur += text[i];
    }
  }
  return words;
}

// How many of a select list's first words are its row limit and set words
// ("first 10", "skip 5", "distinct", "all"), which no item is made of.
size_t PalavrasDeConjunto(const std::vector<std::string> &words) {
  size_t n = 0;
  while (n + 1 < words.size() && (SameText(words[n], "first") || SameText(words[n], "skip")))
    n += 2;
  while (n < words.size() && (SameText(words[n], "distinct") || SameText(words[n], "all")))
    ++n;
  return n;
}

bool IsPlainName(const std::string &s) {
  if (s.empty() || !IsNameStart(s[0]))
    return false;
  for (char c : s)
    if (!IsNameChar(c))
      return false;
  return true;
}

} // namespace

std::string PegarSqlCampoNomeCompl(const std::string &sql, const std::string &fieldName) {
  const size_t sel = FindTopLevelWord(sql, "select", 0);
  if (sel == std::string::npos)
    return "";
  const size_t from = FindTopLevelWord(sql, "from", sel + 6);
  std::string list = sql.substr(sel + 6, from == std::string::npos ? std::string::npos : from - sel - 6);
  for (const std::string &rawItem : SplitTopLevel(list)) {
    // Words of the item: expression [as] alias.
    std::vector<std::string> words = Palavras(rawItem);
    words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(PalavrasDeConjunto(words)));
    if (words.empty())
      continue;
    std::string expr = words[0], alias;
    if (words.size() == 3 && SameText(words[1], "as"))
      alias = words[2];
    else if (words.size() == 2)
      alias = words[1];
    else if (words.size() != 1)
      expr.clear(); // an expression with blanks
    const size_t dot = expr.find('.');
    const std::string column = dot == std::string::npos ? expr : expr.substr(dot + 1);
    const std::string name = alias.empty() ? column : alias;
    if (!SameText(name, fieldName))
      continue;
    if (dot == std::string::npos || !IsPlainName(expr.substr(0, dot)) || !IsPlainName(column))
      return "";
    return UpperCase(expr);
  }
  return "";
}

std::vector<Variant> ValuesOf(const Variant &values) {
  if (values.isEmpty() || values.isNull())
    return {};
  if (values.isArray())
    return values.items();
  return {values};
}

namespace {

std::vector<Variant> PositionalValues(const PreparedSql &p, const std::vector<Variant> &byName) {
  std::vector<Variant> out;
  out.reserve(p.occurrences.size());
  for (int k : p.occurrences)
    out.push_back(static_cast<size_t>(k) < byName.size() ? byName[static_cast<size_t>(k)] : Variant::Null());
  return out;
}

TnDMConexao *ConnectionOf(TObject *connection) {
  if (!connection)
    return nDMConexao();
  if (auto *c = dynamic_cast<TnDMConexao *>(connection))
    return c;
  throw EInvalidCast("The connection given is not a connection module");
}

// Runs a query through `conn`'s prepared statement of its text; `onRow`
// sees every row. Fills `columns` with the result's fields.
template <class OnRow>
void RunStatement(TnDMConexao *conn, const std::string &sql, const std::vector<Variant> &values,
                  std::vector<TFieldDef> &columns, OnRow &&onRow) {
  conn->BeforeStatement(sql);
  try {
    FbHandle *tr = conn->StatementTransaction(true);
    std::unique_ptr<FbStatement> owned;
    FbStatement &st = conn->PreparedStatement(sql, tr, owned);
    for (int k = 0; k < st.ColumnCount(); ++k) {
      // Unnamed expressions may share a name; later ones get a suffix.
      const std::string &name = st.ColumnName(k);
      std::string unique = name;
      for (int m = 1;; ++m) {
        bool clash = false;
        for (const TFieldDef &c : columns)
          clash = clash || SameText(c.Name, unique);
        if (!clash)
          break;
        unique = name + "_" + std::to_string(m);
      }
      columns.push_back(TFieldDef{unique, st.ColumnType(k), 0, false});
    }
    st.Execute(tr, values);
    for (unsigned rows = 1; st.Fetch(); ++rows) {
      // A reader that answers false has read enough: the rest is not fetched.
      if constexpr (std::is_same_v<decltype(onRow(st)), bool>) {
        if (!onRow(st)) {
          st.CloseCursor();
          break;
        }
      } else {
        onRow(st);
      }
      if (rows % 1024 == 0 && StopSignal() != 0) {
        st.CloseCursor();
        break;
      }
    }
  } catch (const FbValueError &e) {
    conn->AfterStatement(false);
    throw EBindError(StatementFault(*conn, e, sql));
  } catch (const FbError &e) {
    conn->AfterStatement(false);
    throw EDatabaseError(StatementFault(*conn, e, sql));
  } catch (...) {
    conn->AfterStatement(false);
    throw;
  }
  if (StopSignal() != 0) {
    conn->AfterStatement(false);
    CheckStop();
  }
  conn->AfterStatement(true);
}

// ---- the order of a result ----

// A top-level ORDER BY item: a column of the result and its direction.
struct ChaveOrdem {
  size_t coluna;
  bool desc;
};

// A text with its runs of blanks outside quotes made one blank, for telling
// whether two expressions are written alike.
std::string Compacto(const std::string &text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (const size_t q = SkipQuoted(text, i)) {
      out.append(text, i, q);
      i += q;
    } else if (static_cast<unsigned char>(text[i]) <= ' ') {
      if (!out.empty() && out.back() != ' ')
        out += ' ';
      ++i;
    } else {
      out += text[i++];
    }
  }
  return Trim(out);
}

// What the statement's select list says of its result's columns, read when
// an ORDER BY item is none of them by position, name or qualified column:
// the expression each column is made of (none when the list holds a "*", so
// that its items are not the columns one for one, or the statement is a
// union, whose columns no one branch makes), and the pairs of columns its
// WHERE makes equal on every row (conditions joined by AND alone, each a
// column = a column).
class LeituraSelect {
public:
  LeituraSelect(const std::string &sql, size_t colunas) {
    const size_t select = FindTopLevelWord(sql, "select", 0);
    const size_t from = select == std::string::npos ? select : FindTopLevelWord(sql, "from", select + 6);
    if (from == std::string::npos || FindTopLevelWord(sql, "union", 0) != std::string::npos)
      return;
    for (const std::string &item : SplitTopLevel(sql.substr(select + 6, from - select - 6))) {
      std::string texto = Compacto(item);
      // The first item's row limit and set words, each followed by one blank.
      for (size_t n = PalavrasDeConjunto(Palavras(texto)); n > 0 && texto.find(' ') != std::string::npos; --n)
        texto.erase(0, texto.find(' ') + 1);
      if (texto.empty() || texto == "*" || EndsWith(texto, ".*"))
        return;
      // Its alias: a last word that is a plain name after "as" or after a
      // word that closes an expression.
      const size_t ultimo = texto.rfind(' ');
      if (ultimo != std::string::npos) {
        const std::string alias = texto.substr(ultimo + 1);
        std::string antes = texto.substr(0, ultimo);
        const std::string anterior = antes.substr(antes.rfind(' ') == std::string::npos ? 0 : antes.rfind(' ') + 1);
        if (IsPlainName(alias) && !SameText(alias, "end") && (SameText(anterior, "as") || !EsperaOperando(anterior))) {
          if (SameText(anterior, "as") && antes.size() > anterior.size())
            antes.resize(antes.size() - anterior.size() - 1);
          texto = antes;
        }
      }
      expressoes_.push_back(texto);
    }
    if (expressoes_.size() != colunas) {
      expressoes_.clear();
      return;
    }
    size_t where = FindTopLevelWord(sql, "where", from);
    if (where == std::string::npos)
      return;
    where += 5;
    size_t fim = sql.size();
    for (const char *depois : {"group", "having", "order", "plan", "rows", "window", "offset", "fetch"})
      fim = std::min(fim, FindTopLevelWord(sql, depois, where));
    const std::string condicao = sql.substr(where, fim - where);
    if (FindTopLevelWord(condicao, "or", 0) != std::string::npos)
      return;
    for (size_t de = 0, e;; de = e + 3) {
      e = FindTopLevelWord(condicao, "and", de);
      const std::vector<std::string> lados = Palavras(condicao.substr(de, e == std::string::npos ? e : e - de));
      if (lados.size() == 3 && lados[1] == "=" && IsColumnRef(lados[0]) && IsColumnRef(lados[2]))
        iguais_.emplace_back(lados[0], lados[2]);
      if (e == std::string::npos)
        break;
    }
  }

  // The column made of exactly `expressao` (blanks aside), or of the plain
  // name a qualified `expressao` names (that name alone in a select list is
  // the one column its sources have of that name); npos when none is.
  size_t ColunaDe(const std::string &expressao) const {
    const std::string texto = Compacto(expressao);
    const size_t dot = texto.find('.');
    const std::string nome = dot != std::string::npos && IsColumnRef(texto) ? texto.substr(dot + 1) : std::string();
    for (size_t i = 0; i < expressoes_.size(); ++i)
      if (expressoes_[i] == texto || (!nome.empty() && SameText(expressoes_[i], nome)))
        return i;
    return std::string::npos;
  }

  // The columns the WHERE makes equal to `coluna` on every row.
  std::vector<std::string> IguaisA(const std::string &coluna) const {
    std::vector<std::string> out;
    for (const auto &[a, b] : iguais_)
      if (SameText(a, coluna))
        out.push_back(b);
      else if (SameText(b, coluna))
        out.push_back(a);
    return out;
  }

private:
  static bool EndsWith(const std::string &s, const std::string &end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  }
  // A word after which an expression goes on (an operator or a keyword
  // that takes one): a plain name after it is part of it, no alias.
  static bool EsperaOperando(const std::string &w) {
    for (const char *palavra : {"case", "when", "then", "else", "and", "or", "not", "is", "in", "like", "between",
                                "similar", "to", "from", "containing", "starting", "with", "collate"})
      if (SameText(w, palavra))
        return true;
    return !w.empty() && std::string("=<>+-*/|,(").find(w.back()) != std::string::npos;
  }
  // A column: a plain name, or one qualified by a plain name.
  static bool IsColumnRef(const std::string &s) {
    const size_t dot = s.find('.');
    return dot == std::string::npos ? IsPlainName(s) : IsPlainName(s.substr(0, dot)) && IsPlainName(s.substr(dot + 1));
  }

  std::vector<std::string> expressoes_;
  std::vector<std::pair<std::string, std::string>> iguais_;
};

// The result column an ORDER BY key names: a position, the name of a
// column, or the qualified column a select item yields; failing those, the
// column the select list makes of that very expression, or of a column the
// WHERE makes equal to it; npos for anything else.
size_t ColunaOrdem(const std::string &sql, const std::vector<TFieldDef> &columns, const std::string &key,
                   std::optional<LeituraSelect> &leitura) {
  if (!key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const size_t n = key.size() <= 4 ? std::stoul(key) : 0;
    return n >= 1 && n <= columns.size() ? n - 1 : std::string::npos;
  }
  const size_t dot = key.find('.');
  auto porNome = [&](const std::string &nome) {
    const size_t ponto = nome.find('.');
    for (size_t i = 0; i < columns.size(); ++i)
      if (ponto == std::string::npos ? IsPlainName(nome) && SameText(columns[i].Name, nome)
                                     : PegarSqlCampoNomeCompl(sql, columns[i].Name) == UpperCase(nome))
        return i;
    return std::string::npos;
  };
  if (key.find(' ') == std::string::npos)
    if (const size_t i = porNome(key); i != std::string::npos)
      return i;
  if (!leitura)
    leitura.emplace(sql, columns.size());
  if (const size_t i = leitura->ColunaDe(key); i != std::string::npos)
    return i;
  // A plain name in the WHERE is a column of a source, never a select
  // item's alias: it is found only as a select item made of it.
  if (dot != std::string::npos || IsPlainName(key))
    for (const std::string &igual : leitura->IguaisA(key))
      for (const size_t i :
           {igual.find('.') != std::string::npos ? porNome(igual) : std::string::npos, leitura->ColunaDe(igual)})
        if (i != std::string::npos)
          return i;
  return std::string::npos;
}

// The keys of the statement's top-level ORDER BY up to its first item that is
// anything but a column named as above with its direction (a collation, a
// placement of nulls, an expression no column is made of): the rows a stable
// sort on those keys leaves tied come in the order of the later items
// already. Empty when the statement limits its rows (FIRST, SKIP, ROWS,
// OFFSET ... FETCH): which rows it keeps depends on the database's order.
std::vector<ChaveOrdem> ChavesOrdem(const std::string &sql, const std::vector<TFieldDef> &columns) {
  size_t order = std::string::npos;
  for (size_t at = FindTopLevelWord(sql, "order", 0); at != std::string::npos;
       at = FindTopLevelWord(sql, "order", at + 5))
    order = at;
  if (order == std::string::npos)
    return {};
  const size_t by = FindTopLevelWord(sql, "by", order + 5);
  const size_t select = FindTopLevelWord(sql, "select", 0);
  if (by == std::string::npos || !Trim(sql.substr(order + 5, by - order - 5)).empty() || select == std::string::npos)
    return {};
  for (const char *limite : {"first", "skip", "rows", "fetch"})
    if (FindTopLevelWord(sql, limite, select) != std::string::npos)
      return {};
  std::vector<ChaveOrdem> chaves;
  std::optional<LeituraSelect> leitura;
  for (const std::string &item : SplitTopLevel(sql.substr(by + 2))) {
    std::string key = Compacto(item);
    const size_t ultimo = key.rfind(' ');
    const std::string direcao = ultimo == std::string::npos ? std::string() : key.substr(ultimo + 1);
    const bool desc = SameText(direcao, "desc") || SameText(direcao, "descending");
    if (desc || SameText(direcao, "asc") || SameText(direcao, "ascending"))
      key.resize(ultimo);
    const size_t coluna = key.empty() ? std::string::npos : ColunaOrdem(sql, columns, key, leitura);
    if (coluna == std::string::npos)
      break;
    chaves.push_back({coluna, desc});
  }
  return chaves;
}

// ChavesOrdem of a statement: it runs again and again with other values, so
// its keys are read once, for the last statements up to a megabyte of text.
const std::vector<ChaveOrdem> &ChavesLidas(const std::string &sql, const std::vector<TFieldDef> &columns) {
  thread_local std::unordered_map<std::string, std::vector<ChaveOrdem>> lidas;
  thread_local size_t bytes = 0;
  auto lida = lidas.find(sql);
  if (lida == lidas.end()) {
    if (bytes + sql.size() > (1u << 20)) {
      lidas.clear();
      bytes = 0;
    }
    bytes += sql.size();
    lida = lidas.emplace(sql, ChavesOrdem(sql, columns)).first;
  }
  return lida->second;
}

// The database orders texts by their bytes: rows a statement orders by a
// text come in the order a reader expects instead (data/TextOrder.h), as the
// data sets' indexes order them; ties keep the database's order.
void OrdenarComoLeitor(const std::string &sql, const std::vector<TFieldDef> &columns, detail::RecordBatch &rows) {
  if (rows.rows.size() < 2 ||
      std::none_of(columns.begin(), columns.end(), [](const TFieldDef &c) { return c.DataType == ftString; }))
    return;
  const std::vector<ChaveOrdem> &chaves = ChavesLidas(sql, columns);
  if (std::none_of(chaves.begin(), chaves.end(),
                   [&](const ChaveOrdem &k) { return columns[k.coluna].DataType == ftString; }))
    return;
  auto antes = [&](const detail::RecordPtr &a, const detail::RecordPtr &b) {
    for (const ChaveOrdem &k : chaves)
      if (const int c = detail::CompareValues(a->cells()[k.coluna], b->cells()[k.coluna]))
        return k.desc ? c > 0 : c < 0;
    return false;
  };
  if (!std::is_sorted(rows.rows.begin(), rows.rows.end(), antes))
    std::stable_sort(rows.rows.begin(), rows.rows.end(), antes);
}

} // namespace

void RunQueryInto(TnClientDataSet &ds, const std::string &sql, const std::vector<Variant> &values, TnDMConexao *conn) {
  if (!conn)
    conn = nDMConexao();
  const size_t logged = conn->LogStatement(sql, values);
  std::vector<TFieldDef> columns;
  detail::RecordBatch rows;
  RunStatement(conn, sql, values, columns, [&](FbStatement &st) {
    rows.Emplace(static_cast<size_t>(st.ColumnCount()), [&st](size_t i) { return st.Value(static_cast<int>(i)); });
  });
  OrdenarComoLeitor(sql, columns, rows);
  if (logged != std::string::npos)
    conn->LogResult(logged, columns, ChavesLidas(sql, columns).size());
  ds.LoadRows(columns, std::move(rows));
}

bool FirstRow(const std::string &sql, const std::vector<Variant> &values, std::vector<Variant> &row,
              TnDMConexao *conn) {
  if (!conn)
    conn = nDMConexao();
  const size_t logged = conn->LogStatement(sql, values);
  std::vector<TFieldDef> columns;
  bool found = false;
  RunStatement(conn, sql, values, columns, [&](FbStatement &st) {
    found = true;
    row.resize(static_cast<size_t>(st.ColumnCount()));
    for (int i = 0; i < st.ColumnCount(); ++i)
      row[static_cast<size_t>(i)] = st.Value(i);
    return false;
  });
  conn->LogResult(logged, columns, 0);
  return found;
}

Variant TnQueryRow::Value(int i) const { return st_.Value(i); }
bool TnQueryRow::IsNull(int i) const { return st_.IsNull(i); }
std::string TnQueryRow::AsString(int i) const {
  if (std::string_view text; st_.Text(i, text))
    return std::string(text);
  return FieldText(Value(i), Column(i).DataType);
}
std::string_view TnQueryRow::Text(int i) const {
  std::string_view text;
  return st_.Text(i, text) ? text : std::string_view();
}
int32_t TnQueryRow::AsInteger(int i) const {
  if (int32_t n = 0; st_.Integer(i, n))
    return n;
  return FieldInteger(Value(i));
}
double TnQueryRow::AsFloat(int i) const { return FieldFloat(Value(i)); }
TDateTime TnQueryRow::AsDateTime(int i) const { return FieldDateTime(Value(i)); }

void LerSQL(const std::string &sql, const Variant &values, const std::function<void(const TnQueryRow &)> &onRow,
            TObject *connection) {
  TnDMConexao *conn = ConnectionOf(connection);
  const PreparedSql prep = PrepareSql(RewriteEscapes(sql));
  const std::vector<Variant> bound = PositionalValues(prep, ValuesOf(values));
  const size_t logged = conn->LogStatement(prep.sql, bound);
  std::vector<TFieldDef> columns;
  RunStatement(conn, prep.sql, bound, columns, [&](FbStatement &st) { onRow(TnQueryRow(st, columns)); });
  conn->LogResult(logged, columns, 0);
}

FetchTotals FetchAllRows(const std::string &sql, const std::vector<Variant> &values, TnDMConexao *conn) {
  if (!conn)
    conn = nDMConexao();
  std::vector<TFieldDef> columns;
  FetchTotals totals;
  RunStatement(conn, sql, values, columns, [&](FbStatement &st) {
    for (int i = 0; i < st.ColumnCount(); ++i)
      totals.bytes += st.ValueBytes(i);
    ++totals.rows;
  });
  return totals;
}

long long TnDMConexao::ExecuteCommand(const std::string &sql, const std::vector<Variant> &values) {
  CheckConnected();
  const PreparedSql prep = PrepareSql(RewriteEscapes(sql));
  const std::vector<Variant> bound = PositionalValues(prep, values);
  LogStatement(prep.sql, bound);
  long long affected = 0;
  BeforeStatement(prep.sql);
  ForgetLookups(); // what the run looked up may change
  const auto started = std::chrono::steady_clock::now();
  try {
    FbHandle *tr = StatementTransaction(false);
    std::unique_ptr<FbStatement> owned;
    FbStatement &st = PreparedStatement(prep.sql, tr, owned);
    // Rows another transaction holds are asked for again until the wait
    // runs out: the engine's own bounded wait may give up before it.
    for (;;) {
      try {
        st.Execute(tr, bound);
        break;
      } catch (const FbError &e) {
        if (!e.LockConflict() || lockWait_ <= 0 || e.ConcurrentTransaction() == 0 ||
            std::chrono::steady_clock::now() - started >= std::chrono::seconds(lockWait_) ||
            !TransactionActive(e.ConcurrentTransaction()))
          throw;
        for (int i = 0; i < 10 && std::chrono::steady_clock::now() - started < std::chrono::seconds(lockWait_); ++i) {
          CheckStop();
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
      }
    }
    st.CloseCursor();
    affected = st.AffectedRows();
  } catch (const FbValueError &e) {
    AfterStatement(false);
    throw EBindError(StatementFault(*this, e, prep.sql));
  } catch (const FbError &e) {
    AfterStatement(false);
    const std::string message = StatementFault(*this, e, prep.sql);
    // The engine says the same whether its wait ran out or the transaction
    // holding the rows committed meanwhile: that one is asked after.
    if (e.LockConflict())
      throw ELockConflict(message, e.ConcurrentTransaction() != 0 && TransactionActive(e.ConcurrentTransaction()));
    throw EDatabaseError(message);
  } catch (...) {
    AfterStatement(false);
    throw;
  }
  AfterStatement(true);
  return affected;
}

std::unique_ptr<TnClientDataSet> ExecutarSQL(const std::string &sql, const Variant &values) {
  const PreparedSql prep = PrepareSql(RewriteEscapes(sql));
  auto ds = std::make_unique<TnClientDataSet>();
  ds->SetSQL(sql);
  RunQueryInto(*ds, prep.sql, PositionalValues(prep, ValuesOf(values)), nullptr);
  return ds;
}

void RefreshSQL(TnClientDataSet *ds, const Variant &values, bool) {
  if (!ds)
    throw EDatabaseError("RefreshSQL needs a data set");
  if (ds->SQL().empty())
    throw EDatabaseError("RefreshSQL: the data set was not opened from a query");
  const PreparedSql prep = PrepareSql(RewriteEscapes(ds->SQL()));
  RunQueryInto(*ds, prep.sql, PositionalValues(prep, ValuesOf(values)), nullptr);
}

void DestruirSQL(std::unique_ptr<TnClientDataSet> &ds) { ds.reset(); }

std::unique_ptr<TnClientDataSet> CloneCDS(TnClientDataSet *ds) {
  if (!ds)
    return nullptr;
  auto copy = std::make_unique<TnClientDataSet>();
  copy->CopyFrom(*ds);
  return copy;
}

TnClientDataSet *CDS(TComponent *component) {
  if (!component)
    return nullptr;
  if (auto *ds = dynamic_cast<TnClientDataSet *>(component))
    return ds;
  throw EInvalidCast("Invalid class typecast");
}

} // namespace nrw
