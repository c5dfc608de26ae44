#include "app/RowFault.h"

#include <ibase.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Conexao.h"
#include "app/FbStatement.h"
#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "rtl/StrUtils.h"

namespace nrw {

namespace {

bool PlainName(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
    return false;
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; });
}

// A statement's words: names (a qualified one whole, upper case), numbers,
// operators; a quoted text or comment is "'".
struct Token {
  std::string text;
  bool name = false, number = false;
};

std::vector<Token> Tokens(const std::string &sql) {
  std::vector<Token> out;
  for (size_t i = 0; i < sql.size();) {
    const auto c = static_cast<unsigned char>(sql[i]);
    if (const size_t quoted = SqlQuotedLength(sql, i)) {
      out.push_back({"'"});
      i += quoted;
    } else if (std::isalpha(c) || c == '_') {
      size_t j = i;
      while (j < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[j])) ||
                                std::string_view("_$.").find(sql[j]) != std::string_view::npos))
        ++j;
      out.push_back({UpperCase(sql.substr(i, j - i)), true});
      i = j;
    } else if (std::isdigit(c)) {
      size_t j = i;
      while (j < sql.size() && (std::isdigit(static_cast<unsigned char>(sql[j])) || sql[j] == '.'))
        ++j;
      out.push_back({sql.substr(i, j - i), false, true});
      i = j;
    } else if (c > ' ') {
      const std::string two = sql.substr(i, 2);
      const bool pair = two == "<>" || two == "!=" || two == "<=" || two == ">=";
      out.push_back({pair ? two : std::string(1, sql[i])});
      i += pair ? 2 : 1;
    } else {
      ++i;
    }
  }
  return out;
}

// A column the statement reads, in a table it reads.
struct Place {
  std::string alias, table, column;
};

// Where a column reference of the statement may be: the table its alias
// names, or each table it reads for a reference without one.
std::vector<Place> PlacesOf(const std::string &ref, const std::vector<std::pair<std::string, std::string>> &tables) {
  std::vector<Place> places;
  const size_t dot = ref.rfind('.');
  const std::string alias = dot == std::string::npos ? "" : ref.substr(0, dot);
  const std::string column = dot == std::string::npos ? ref : ref.substr(dot + 1);
  if (!PlainName(column))
    return places;
  for (const auto &[table, by] : tables)
    if ((alias.empty() || alias == by) && PlainName(table) &&
        std::none_of(places.begin(), places.end(), [&name = table](const Place &p) { return p.table == name; }))
      places.push_back({by, table, column});
  return places;
}

// A column that may hold the value the statement could not read: as what
// it reads it, or in how many characters (a cast to a text).
struct Suspect {
  Place place;
  std::string readAs;
  int width = 0;
};

bool Compares(const Token &t) {
  static const char *const kOps[] = {"=", "<>", "!=", "<", ">", "<=", ">="};
  return std::any_of(std::begin(kOps), std::end(kOps), [&](const char *op) { return t.text == op; });
}

// What a cast to `type` reads a text as; "" for a text type.
std::string CastReadsAs(const std::string &type) {
  static const char *const kNumbers[] = {"SMALLINT", "INTEGER", "INT",    "BIGINT", "NUMERIC",
                                         "DECIMAL",  "FLOAT",   "DOUBLE", "REAL"};
  if (std::any_of(std::begin(kNumbers), std::end(kNumbers), [&](const char *n) { return type == n; }))
    return "a number";
  if (type == "DATE" || type == "TIMESTAMP" || type == "TIME")
    return "a date";
  return "";
}

// Columns the statement reads as a number or a date (compared with a
// number, cast), for a conversion fault; columns it casts to a text of
// `width` characters (any width when 0), for a truncation.
std::vector<Suspect> Suspects(const std::string &sql, bool truncation, int width) {
  const auto tables = SqlTables(sql);
  const std::vector<Token> t = Tokens(sql);
  const auto at = [&t](size_t k) -> const Token & {
    static const Token none;
    return k < t.size() ? t[k] : none;
  };
  const auto numberAt = [&](size_t k) { return at(k).number || (at(k).text == "-" && at(k + 1).number); };
  std::vector<Suspect> found;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!t[i].name)
      continue;
    const bool cast = i >= 2 && at(i - 2).text == "CAST" && at(i - 1).text == "(" && at(i + 1).text == "AS";
    std::string readAs;
    int castWidth = 0;
    if (truncation) {
      const std::string &type = at(i + 2).text;
      if (!cast || (type != "VARCHAR" && type != "CHAR" && type != "CHARACTER") || at(i + 3).text != "(" ||
          !at(i + 4).number)
        continue;
      castWidth = std::atoi(at(i + 4).text.c_str());
      if (width > 0 && castWidth != width)
        continue;
    } else if (cast) {
      readAs = CastReadsAs(at(i + 2).text);
    } else if ((Compares(at(i + 1)) && numberAt(i + 2)) || (i >= 2 && Compares(t[i - 1]) && t[i - 2].number) ||
               (at(i + 1).text == "IN" && at(i + 2).text == "(" && numberAt(i + 3))) {
      readAs = "a number";
    }
    if (!truncation && readAs.empty())
      continue;
    for (Place &p : PlacesOf(t[i].text, tables))
      found.push_back({std::move(p), readAs, castWidth});
  }
  return found;
}

// A read-only transaction of its own, rolled back at the end.
class Reader {
public:
  explicit Reader(TnDMConexao &conn) : db_(conn.DatabaseHandle()) { FbStartTransaction(db_, &tr_, true); }
  ~Reader() { FbRollback(&tr_); }
  Reader(const Reader &) = delete;
  Reader &operator=(const Reader &) = delete;

  // The first column of each row of `sql` with `values`, trimmed.
  std::vector<std::string> Names(const std::string &sql, const std::vector<Variant> &values) {
    FbStatement st(db_, &tr_, sql);
    st.Execute(&tr_, values);
    std::vector<std::string> names;
    while (st.Fetch())
      names.push_back(Trim(VarToStr(st.Value(0))));
    return names;
  }
  // The row of `sql`'s first result, every column; empty when none.
  std::vector<Variant> First(const std::string &sql, const std::vector<Variant> &values) {
    FbStatement st(db_, &tr_, sql);
    st.Execute(&tr_, values);
    std::vector<Variant> row;
    if (st.Fetch())
      for (int i = 0; i < st.ColumnCount(); ++i)
        row.push_back(st.Value(i));
    st.CloseCursor();
    return row;
  }

private:
  FbHandle *db_;
  FbHandle tr_ = 0;
};

// The columns that tell a row of `table` apart: its primary key, else its
// first three columns but `column`; none for a view or a procedure.
std::vector<std::string> KeyOf(Reader &r, const std::string &table, const std::string &column) {
  std::vector<std::string> key =
      r.Names("select s.RDB$FIELD_NAME from RDB$RELATION_CONSTRAINTS c join RDB$INDEX_SEGMENTS s "
              "on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME where c.RDB$RELATION_NAME = ? "
              "and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' order by s.RDB$FIELD_POSITION",
              {Variant(table)});
  if (key.empty())
    key = r.Names("select first 3 f.RDB$FIELD_NAME from RDB$RELATION_FIELDS f join RDB$RELATIONS t "
                  "on t.RDB$RELATION_NAME = f.RDB$RELATION_NAME where f.RDB$RELATION_NAME = ? "
                  "and t.RDB$VIEW_BLR is null and f.RDB$FIELD_NAME <> ? order by f.RDB$FIELD_POSITION",
                  {Variant(table), Variant(column)});
  if (!std::all_of(key.begin(), key.end(), [](const std::string &k) { return PlainName(k); }))
    key.clear();
  return key;
}

// A value as the message shows it: a text quoted, without its trailing blanks.
std::string Shown(const Variant &v) {
  if (v.type() == Variant::Type::String)
    return "'" + TrimRight(v.toString()) + "'";
  if (v.isNull() || v.isEmpty())
    return "nothing";
  return FieldText(v, ftDate);
}

std::string Said(const Suspect &s, const std::vector<std::pair<std::string, std::string>> &key,
                 const std::string &value) {
  std::string row;
  for (const auto &[name, shown] : key)
    row += (row.empty() ? "" : ", ") + name + " " + shown;
  return "the report reads " + s.place.table + "." + s.place.column +
         (s.width > 0 ? " in at most " + std::to_string(s.width) + " characters" : " as " + s.readAs) + ", and " +
         (row.empty() ? "a row" : "the row " + row) + " holds " + value + " there";
}

// The first row, in its key's order, that holds a value `s` could not read
// (`text` for a conversion): what the message says, "" when none does.
std::string Locate(Reader &r, const Suspect &s, const std::string &text) {
  const std::vector<std::string> key = KeyOf(r, s.place.table, s.place.column);
  std::string columns, order;
  for (size_t k = 0; k < key.size(); ++k) {
    columns += key[k] + ", ";
    order += (k ? ", " : " order by ") + std::to_string(k + 1);
  }
  const std::string &c = s.place.column;
  const std::string where = s.width > 0 ? "char_length(trim(trailing from (" + c + " || ''))) > ?" : c + " = ?";
  const std::vector<Variant> row =
      r.First("select first 1 " + columns + c + " from " + s.place.table + " where " + where + order,
              {s.width > 0 ? Variant(static_cast<int64_t>(s.width)) : Variant(text)});
  if (row.empty())
    return "";
  std::vector<std::pair<std::string, std::string>> shown;
  for (size_t k = 0; k < key.size(); ++k)
    shown.emplace_back(key[k], Shown(row[k]));
  return Said(s, shown, Shown(row.back()));
}

// The line of the engine's text after `prefix`, "" when none.
std::string LineAfter(const std::string &text, const std::string &prefix) {
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    if (text.compare(at, prefix.size(), prefix) == 0)
      return text.substr(at + prefix.size(), end - at - prefix.size());
    at = end + 1;
  }
  return "";
}

// A field's value, told by the row of the table its column comes from.
std::string FieldFault(const TField &field, const char *readAs) {
  const TnClientDataSet *ds = field.DataSet();
  TnDMConexao &conn = *nDMConexao();
  if (!ds || ds->SQL().empty() || !conn.Connected())
    return "";
  const std::string sql = ds->SQL();
  const std::string origin = PegarSqlCampoNomeCompl(sql, field.FieldName());
  const size_t dot = origin.rfind('.');
  if (dot == std::string::npos)
    return "";
  const std::string alias = origin.substr(0, dot);
  Suspect s{{alias, "", origin.substr(dot + 1)}, readAs, 0};
  for (const auto &[table, by] : SqlTables(sql))
    if (by == alias)
      s.place.table = table;
  if (!PlainName(s.place.table))
    return "";
  Reader r(conn);
  std::vector<std::pair<std::string, std::string>> key;
  for (const std::string &k : KeyOf(r, s.place.table, s.place.column))
    for (int i = 0; i < ds->FieldCount(); ++i)
      if (const TField *f = ds->Fields(i); PegarSqlCampoNomeCompl(sql, f->FieldName()) == alias + "." + k) {
        key.emplace_back(k, Shown(f->Value()));
        break;
      }
  return Said(s, key, Shown(field.Value()));
}

[[maybe_unused]] const bool fieldFaultInstalled = (SetFieldFaultText(FieldFault), true);

} // namespace

std::string StatementRowFault(TnDMConexao &conn, const FbError &e, const std::string &sql) {
  const std::string text = e.what();
  const bool truncation = e.Code() == isc_arith_except && text.find("\nstring right truncation") != std::string::npos;
  std::string value;
  if (e.Code() == isc_convert_error) {
    value = LineAfter(text, "conversion error from string \"");
    if (value.empty() || value.back() != '"')
      return "";
    value.pop_back();
  } else if (!truncation) {
    return "";
  }
  try {
    // "expected length 10, actual 11": the cast that cut it.
    const std::string expected = LineAfter(text, "expected length ");
    const int width = truncation ? std::atoi(expected.c_str()) : 0;
    std::vector<Suspect> suspects = Suspects(sql, truncation, width);
    if (suspects.empty() && width > 0)
      suspects = Suspects(sql, true, 0);
    if (suspects.empty())
      return "";
    Reader r(conn);
    for (const Suspect &s : suspects) {
      try {
        if (std::string said = Locate(r, s, value); !said.empty())
          return said;
      } catch (const FbError &) {
        // not a column that holds such a value (a number compared with a text)
      }
    }
  } catch (const std::exception &) {
    // the engine's own text stands
  }
  return "";
}

} // namespace nrw
