#pragma once
// Running queries into in-memory data sets.
//
// SQL text: ":name" parameters (outside quotes and comments, any case) take
// one value per distinct name in order of first appearance; every occurrence
// of a name takes its value; extra values are ignored; a name without a
// value is bound as NULL. Brace escapes are rewritten for Firebird:
// {EXTRACT(year, X)} -> EXTRACT(YEAR FROM X), {EXTRACT(month, X)},
// {concat(A, B)} -> (A || B).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/ClientDataSet.h"
#include "rtl/Variant.h"

namespace nrw {

class TnDMConexao;

// A query's result, fully fetched, editable, indexable and clonable.
// `values` is VarArrayOf({...}), a single value, or Variant() / Null for none.
std::unique_ptr<TnClientDataSet> ExecutarSQL(const std::string &sql, const Variant &values);
// Re-runs the data set's statement in place with new values.
void RefreshSQL(TnClientDataSet *ds, const Variant &values, bool = true);
void DestruirSQL(std::unique_ptr<TnClientDataSet> &ds);
std::unique_ptr<TnClientDataSet> CloneCDS(TnClientDataSet *ds);
TnClientDataSet *CDS(TComponent *component); // EInvalidCast when not one

// The qualified column ("TABLE.COLUMN", upper case) of the top-level select
// item that yields the field `fieldName` (by alias, or by column name when
// the item has none); "" when that item is an expression or there is none.
std::string PegarSqlCampoNomeCompl(const std::string &sql, const std::string &fieldName);

// Statement preparation, exposed for tests and the command component.
struct PreparedSql {
  std::string sql;                // ":name" replaced by "?"
  std::vector<std::string> names; // distinct names, order of first appearance (upper case)
  std::vector<int> occurrences;   // per "?", the index into names
};
PreparedSql PrepareSql(const std::string &sql);
std::string RewriteEscapes(const std::string &sql);
// Bytes of the quoted text, quoted name or comment that starts at sql[i]:
// '...' (a quote doubled inside it), q'<d>...<d>' (a q'' text, whose
// delimiters ( [ { < close with ) ] } >, counted from its quote, the q
// before it being a name's letter to a scan), "...", -- to the line's end
// (a carriage return or a line feed, as the engine reads it), /* ... */; 0
// when none starts there. `closed` tells whether it ends before
// the text does.
size_t SqlQuotedLength(std::string_view sql, size_t i, bool *closed = nullptr);
// The tables a statement names after FROM, JOIN and UPDATE, each with the
// name the statement calls it by ("from CLIENTE C", "join CLIENTE as C",
// "from CLIENTE"), upper case.
std::vector<std::pair<std::string, std::string>> SqlTables(const std::string &sql);
// A statement as an error message quotes it: its first 200 characters, then
// "..." when it is longer (lists of codes make statements of many kilobytes).
std::string SqlForMessage(const std::string &sql);
// The values of a Variant argument: array items, one value, or none.
std::vector<Variant> ValuesOf(const Variant &values);

// Runs a query (positional values per "?") into `ds`, through `conn`
// (nDMConexao() when nullptr). When the statement's ORDER BY opens with
// columns of the result (each ASC or DESC) and one of them is a text, the
// rows come in the order a reader expects (data/TextOrder.h) on those
// columns rather than the database's order of bytes; ties keep the
// database's order. An item names a column by its position or name, as the
// qualified column a select item yields, as the very expression a select
// item is made of, as a qualified column whose plain name is a select item
// (a derived table's column), or as a column the WHERE makes equal to one of
// those on every row (its conditions joined by AND alone). Other ORDER BYs
// (from their first other item on), and statements limiting their rows
// (FIRST, SKIP, ROWS, FETCH), keep the database's order.
void RunQueryInto(TnClientDataSet &ds, const std::string &sql, const std::vector<Variant> &values,
                  TnDMConexao *conn = nullptr);
// What a query delivered: rows, and the bytes of their values as fetched
// (integers, reals and dates at their width, texts and blobs at their length,
// nulls nothing).
struct FetchTotals {
  long long rows = 0;
  long long bytes = 0;
};
// Runs a query the same way (logged alike) and answers its first row's
// values in column order, without a data set; false when it has no row.
bool FirstRow(const std::string &sql, const std::vector<Variant> &values, std::vector<Variant> &row,
              TnDMConexao *conn = nullptr);
// A query's row as it is fetched, read as a data set's fields would answer
// it; it holds until the next row.
class FbStatement;
class TnQueryRow {
public:
  TnQueryRow(FbStatement &st, const std::vector<TFieldDef> &columns) : st_(st), columns_(columns) {}
  int Count() const { return static_cast<int>(columns_.size()); }
  const TFieldDef &Column(int i) const { return columns_[static_cast<size_t>(i)]; }
  Variant Value(int i) const; // Null for NULL
  bool IsNull(int i) const;
  std::string AsString(int i) const;
  // A text column's bytes without a copy (empty for NULL); AsString's text
  // for a column of another type is not available here: "".
  std::string_view Text(int i) const;
  int32_t AsInteger(int i) const;
  double AsFloat(int i) const;
  TDateTime AsDateTime(int i) const;

private:
  FbStatement &st_;
  const std::vector<TFieldDef> &columns_;
};
// Runs a query as ExecutarSQL does (values, escapes, logged alike) and hands
// every row to `onRow` as it is fetched, keeping none: for a reader that
// copies the rows into structures of its own.
void LerSQL(const std::string &sql, const Variant &values, const std::function<void(const TnQueryRow &)> &onRow,
            TObject *connection = nullptr);
// Runs a query the same way and fetches every row into the columns'
// variables, keeping none. Not logged.
FetchTotals FetchAllRows(const std::string &sql, const std::vector<Variant> &values, TnDMConexao *conn = nullptr);

} // namespace nrw
