#include "app/Queries.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <deque>

#include <soci/soci.h>

#include "app/Conexao.h"
#include "data/Record.h"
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

// Length of a quoted text, identifier or comment starting at i, or 0.
size_t SkipQuoted(const std::string &s, size_t i) {
  const char c = s[i];
  if (c == '\'' || c == '"') {
    size_t j = i + 1;
    while (j < s.size()) {
      if (s[j] == c) {
        if (j + 1 < s.size() && s[j + 1] == c) {
          j += 2;
          continue;
        }
        return j + 1 - i;
      }
      ++j;
    }
    return s.size() - i;
  }
  if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
    const size_t e = s.find('\n', i);
    return (e == std::string::npos ? s.size() : e) - i;
  }
  if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
    const size_t e = s.find("*/", i + 2);
    return (e == std::string::npos ? s.size() : e + 2) - i;
  }
  return 0;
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
  PreparedSql p;
  p.sql.reserve(sql.size());
  for (size_t i = 0; i < sql.size();) {
    if (size_t q = SkipQuoted(sql, i)) {
      p.sql.append(sql, i, q);
      i += q;
      continue;
    }
    if (sql[i] == ':' && i + 1 < sql.size() && IsNameStart(sql[i + 1]) &&
        !(i > 0 && IsNameChar(sql[i - 1]))) {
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
    std::vector<std::string> words;
    std::string cur;
    for (size_t i = 0; i <= rawItem.size(); ++i) {
      if (i == rawItem.size() || static_cast<unsigned char>(rawItem[i]) <= ' ') {
        if (!cur.empty())
          words.push_back(cur);
        cur.clear();
      } else {
        cur += rawItem[i];
      }
    }
    // Leading row-limit and set words of the first item.
    while (words.size() > 1 && (SameText(words[0], "first") || SameText(words[0], "skip")) )
      words.erase(words.begin(), words.begin() + 2);
    while (!words.empty() && (SameText(words[0], "distinct") || SameText(words[0], "all")))
      words.erase(words.begin());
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

std::tm TmOf(TDateTime d) {
  int y, m, day, h, n, s, ms;
  DecodeDate(d, y, m, day);
  DecodeTime(d, h, n, s, ms);
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = day;
  t.tm_hour = h;
  t.tm_min = n;
  t.tm_sec = s;
  return t;
}

TDateTime DateOfTm(const std::tm &t) {
  TDateTime d = EncodeDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  if (t.tm_hour || t.tm_min || t.tm_sec)
    d += EncodeTime(t.tm_hour, t.tm_min, t.tm_sec, 0);
  return d;
}

// A double as plain decimal text with '.', to 15 significant digits, so that
// binary noise (2.0999999999999996) does not reach a money parameter, which
// the engine would truncate to its scale.
std::string NumberText(double d) {
  if (!std::isfinite(d))
    throw EDatabaseError("A number that is not finite cannot be bound as a parameter value");
  if (d == 0)
    return "0";
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(d)))) + 1;
  const int decimals = std::clamp(15 - magnitude, 0, 340);
  char buf[800];
  const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, decimals);
  std::string out(buf, r.ptr);
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0')
      out.pop_back();
    if (out.back() == '.')
      out.pop_back();
  }
  return out == "-0" ? "0" : out;
}

// Values bound to a statement; they must outlive its execution.
struct Bindings {
  std::deque<std::string> texts;
  std::deque<std::tm> dates;
  std::deque<soci::indicator> inds;

  template <class Stmt, class U> static void Add(Stmt &st, U &&u) {
    if constexpr (std::is_same_v<Stmt, soci::statement>)
      st.exchange(u);
    else
      st, u;
  }

  template <class Stmt> void Bind(Stmt &st, const std::vector<Variant> &values) {
    for (const Variant &v : values) {
      switch (v.type()) {
      case Variant::Type::Empty:
      case Variant::Type::Null:
        texts.emplace_back();
        inds.push_back(soci::i_null);
        Add(st, soci::use(texts.back(), inds.back()));
        break;
      // Numbers travel as text: the engine converts text to the parameter's
      // own type (integer, money, text), which a typed binding cannot.
      case Variant::Type::Bool:
      case Variant::Type::Int:
        texts.push_back(std::to_string(v.toInt64()));
        Add(st, soci::use(texts.back()));
        break;
      case Variant::Type::Float:
        texts.push_back(NumberText(v.toDouble()));
        Add(st, soci::use(texts.back()));
        break;
      case Variant::Type::Date:
        dates.push_back(TmOf(v.toDate()));
        Add(st, soci::use(dates.back()));
        break;
      case Variant::Type::String:
        texts.push_back(v.toString());
        Add(st, soci::use(texts.back()));
        break;
      case Variant::Type::Array:
        throw EDatabaseError("An array cannot be bound as a parameter value");
      }
    }
  }
};

TFieldType FieldTypeOf(soci::data_type t) {
  switch (t) {
  case soci::dt_integer:
    return ftInteger;
  case soci::dt_long_long:
  case soci::dt_unsigned_long_long:
    return ftLargeint;
  case soci::dt_double:
    return ftFloat;
  case soci::dt_date:
    return ftDateTime;
  case soci::dt_blob:
    return ftBlob;
  default:
    return ftString;
  }
}

// One result column: its type and the variable it is fetched into.
struct Column {
  soci::data_type type = soci::dt_string;
  soci::indicator ind = soci::i_ok;
  int i = 0;
  long long ll = 0;
  unsigned long long ull = 0;
  double d = 0;
  std::string s;
  std::tm tm{};
  std::unique_ptr<soci::blob> blob;
  // The text read last: a column sorted or grouped by it (a client's name on
  // each of its rows) repeats it, and the rows then share one copy.
  Variant lastText;

  void Bind(soci::session &session, soci::statement &st) {
    switch (type) {
    case soci::dt_integer:
      st.exchange(soci::into(i, ind));
      break;
    case soci::dt_long_long:
      st.exchange(soci::into(ll, ind));
      break;
    case soci::dt_unsigned_long_long:
      st.exchange(soci::into(ull, ind));
      break;
    case soci::dt_double:
      st.exchange(soci::into(d, ind));
      break;
    case soci::dt_date:
      st.exchange(soci::into(tm, ind));
      break;
    case soci::dt_blob:
      blob = std::make_unique<soci::blob>(session);
      st.exchange(soci::into(*blob, ind));
      break;
    default:
      st.exchange(soci::into(s, ind));
      break;
    }
  }

  Variant Value() {
    if (ind == soci::i_null)
      return Variant::Null();
    switch (type) {
    case soci::dt_integer:
      return Variant(static_cast<int64_t>(i));
    case soci::dt_long_long:
      return Variant(static_cast<int64_t>(ll));
    case soci::dt_unsigned_long_long:
      return Variant(static_cast<int64_t>(ull));
    case soci::dt_double:
      return Variant(d);
    case soci::dt_date:
      return Variant::FromDate(DateOfTm(tm));
    case soci::dt_blob: {
      std::string bytes(blob->get_len(), '\0');
      if (!bytes.empty())
        blob->read(0, bytes.data(), bytes.size());
      return Variant(std::move(bytes));
    }
    default:
      if (lastText.textView() != s || lastText.type() != Variant::Type::String)
        lastText = Variant(s);
      return lastText;
    }
  }
};

TnDMConexao *ConnectionOf(TObject *connection) {
  if (!connection)
    return nDMConexao();
  if (auto *c = dynamic_cast<TnDMConexao *>(connection))
    return c;
  throw EInvalidCast("The connection given is not a connection module");
}

} // namespace

namespace {

// Runs a query through `conn`, each column fetched into a variable of its
// own type; `onRow` sees every row. Fills `columns` with the result's fields.
template <class OnRow>
void RunStatement(TnDMConexao *conn, const std::string &sql, const std::vector<Variant> &values,
                  std::vector<TFieldDef> &columns, OnRow &&onRow) {
  soci::session &session = conn->Session();
  conn->BeforeStatement(sql);
  try {
    soci::statement st(session);
    st.alloc();
    st.prepare(sql);
    // Types come from the statement's description, so each column is
    // fetched into a variable of its own type (blobs included).
    soci::details::statement_backend *backend = st.get_backend();
    const int n = backend->prepare_for_describe();
    std::vector<Column> cols(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
      std::string name;
      try {
        backend->describe_column(k + 1, cols[static_cast<size_t>(k)].type, name);
      } catch (const soci::soci_error &e) {
        // Binary blobs are left undescribed by the back-end; they are read
        // through a blob handle. The column name is in the message.
        const std::string msg = e.get_error_message();
        const size_t q1 = msg.find('"'), q2 = q1 == std::string::npos ? q1 : msg.find('"', q1 + 1);
        if (msg.find("not supported for dynamic queries") == std::string::npos || q2 == std::string::npos)
          throw;
        name = msg.substr(q1 + 1, q2 - q1 - 1);
        cols[static_cast<size_t>(k)].type = soci::dt_blob;
      }
      // Unnamed expressions may share a name; later ones get a suffix.
      std::string unique = name;
      for (int m = 1;; ++m) {
        bool clash = false;
        for (const TFieldDef &c : columns)
          clash = clash || SameText(c.Name, unique);
        if (!clash)
          break;
        unique = name + "_" + std::to_string(m);
      }
      columns.push_back(TFieldDef{unique, FieldTypeOf(cols[static_cast<size_t>(k)].type), 0, false});
    }
    for (Column &c : cols)
      c.Bind(session, st);
    Bindings b;
    b.Bind(st, values);
    st.define_and_bind();
    bool got = st.execute(true);
    for (unsigned rows = 1; got; ++rows) {
      onRow(cols);
      if (rows % 1024 == 0 && StopSignal() != 0)
        break;
      got = st.fetch();
    }
  } catch (const soci::soci_error &e) {
    conn->AfterStatement(false);
    throw EDatabaseError(e.get_error_message() + "\nSQL: " + SqlForMessage(sql));
  }
  if (StopSignal() != 0) {
    conn->AfterStatement(false);
    CheckStop();
  }
  conn->AfterStatement(true);
}

} // namespace

void RunQueryInto(TnClientDataSet &ds, const std::string &sql, const std::vector<Variant> &values,
                  TnDMConexao *conn) {
  if (!conn)
    conn = nDMConexao();
  conn->LogStatement(sql, values);
  std::vector<TFieldDef> columns;
  detail::RecordBatch rows;
  std::vector<Variant> cells;
  RunStatement(conn, sql, values, columns, [&](std::vector<Column> &cols) {
    cells.resize(cols.size());
    for (size_t i = 0; i < cols.size(); ++i)
      cells[i] = cols[i].Value();
    rows.Add(cells);
  });
  ds.LoadRows(columns, std::move(rows));
}

FetchTotals FetchAllRows(const std::string &sql, const std::vector<Variant> &values, TnDMConexao *conn) {
  if (!conn)
    conn = nDMConexao();
  std::vector<TFieldDef> columns;
  FetchTotals totals;
  RunStatement(conn, sql, values, columns, [&](std::vector<Column> &cols) {
    for (Column &c : cols) {
      if (c.ind == soci::i_null)
        continue;
      switch (c.type) {
      case soci::dt_integer:
        totals.bytes += 4;
        break;
      case soci::dt_long_long:
      case soci::dt_unsigned_long_long:
      case soci::dt_double:
      case soci::dt_date:
        totals.bytes += 8;
        break;
      case soci::dt_blob:
        totals.bytes += static_cast<long long>(c.blob->get_len()); // a blob's bytes come with a read of their own
        c.Value();
        break;
      default:
        totals.bytes += static_cast<long long>(c.s.size());
        break;
      }
    }
    ++totals.rows;
  });
  return totals;
}

long long TnDMConexao::ExecuteCommand(const std::string &sql, const std::vector<Variant> &values) {
  soci::session &s = Session();
  const PreparedSql prep = PrepareSql(RewriteEscapes(sql));
  const std::vector<Variant> bound = PositionalValues(prep, values);
  LogStatement(prep.sql, bound);
  long long affected = 0;
  BeforeStatement(prep.sql);
  try {
    Bindings b;
    soci::details::prepare_temp_type pt = (s.prepare << prep.sql);
    b.Bind(pt, bound);
    soci::statement st(pt);
    st.execute(true);
    affected = st.get_affected_rows();
  } catch (const soci::soci_error &e) {
    AfterStatement(false);
    throw EDatabaseError(e.get_error_message() + "\nSQL: " + SqlForMessage(prep.sql));
  }
  AfterStatement(true);
  return affected;
}

std::unique_ptr<TnClientDataSet> ExecutarSQL(const std::string &sql, const Variant &values, bool, bool, int,
                                             const std::string &, TObject *connection, bool) {
  TnDMConexao *conn = ConnectionOf(connection);
  const PreparedSql prep = PrepareSql(RewriteEscapes(sql));
  auto ds = std::make_unique<TnClientDataSet>();
  ds->SetSQL(sql);
  RunQueryInto(*ds, prep.sql, PositionalValues(prep, ValuesOf(values)), conn);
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
