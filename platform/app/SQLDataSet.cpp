/*
 * Implements the parameter list, the query component and the shared SQL module. TnSQLDataSet keeps
 * its command text and a TParams whose names come from PrepareSql of the escape-rewritten text.
 * Open turns those by-name values into one value per "?" and runs RunQueryInto on its own
 * connection, or nDMConexao() when it has none. ExecSQL hands the unprepared text and the values,
 * in name order, to the connection. TnDMSQLDataSet builds lookup and max statements, remembers
 * lookups on the connection, and creates its command component on first use.
 */
#include "app/SQLDataSet.h"

#include "app/Conexao.h"
#include "app/Queries.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

namespace nrw {

// ---- TParams ----

TParam &TParams::Items(int i) {
  if (i < 0 || i >= Count())
    throw ERangeError("List index out of bounds (" + std::to_string(i) + ")");
  return *items_[static_cast<size_t>(i)];
}

TParam *TParams::FindParam(const std::string &name) {
  for (auto &p : items_)
    if (SameText(p->Name(), name))
      return p.get();
  return nullptr;
}

TParam &TParams::ParamByName(const std::string &name) {
  if (TParam *p = FindParam(name))
    return *p;
  throw EDatabaseError("Parameter '" + name + "' not found");
}

// Builds a new list in the order of `names`, moving in an old TParam whose name matches
// case-insensitively so its value survives; unmatched old params are dropped and moved-from slots
// become null, hence the `old &&` test. Example: old [A=1, B=2], names [B, C] gives [B=2, C=Null].
void TParams::Assign(const std::vector<std::string> &names) {
  std::vector<std::unique_ptr<TParam>> next;
  for (const std::string &n : names) {
    std::unique_ptr<TParam> p;
    for (auto &old : items_)
      if (old && SameText(old->Name(), n))
        p = std::move(old);
    next.push_back(p ? std::move(p) : std::make_unique<TParam>(n));
  }
  items_ = std::move(next);
}

// ---- TnSQLDataSet ----

TnSQLDataSet::TnSQLDataSet(TComponent *owner) : TnClientDataSet(owner) {}
TnSQLDataSet::~TnSQLDataSet() = default;

void TnSQLDataSet::SetCommandText(const std::string &sql) {
  if (Active())
    Close();
  commandText_ = sql;
  // The parameter list is rebuilt from the new text, which is why an open result is closed first.
  params_.Assign(PrepareSql(RewriteEscapes(sql)).names);
}

// Values come in Params order, which is PrepareSql's order of first appearance, so an index from
// `occurrences` selects the right one.
std::vector<Variant> TnSQLDataSet::BoundValues() const {
  std::vector<Variant> values;
  for (int i = 0; i < params_.Count(); ++i)
    values.push_back(const_cast<TParams &>(params_).Items(i).Value());
  return values;
}

void TnSQLDataSet::Open() {
  if (Active())
    return;
  if (Trim(commandText_).empty())
    throw EDatabaseError("No SQL statement available");
  const PreparedSql prep = PrepareSql(RewriteEscapes(commandText_));
  const std::vector<Variant> byName = BoundValues();
  std::vector<Variant> positional;
  // Example: "a = :X or b = :X and c = :Y" gives names [X, Y] and occurrences [0, 0, 1], so the
  // positional values are [X, X, Y]; an index past the list binds Null.
  for (int k : prep.occurrences)
    positional.push_back(static_cast<size_t>(k) < byName.size() ? byName[static_cast<size_t>(k)] : Variant::Null());
  SetSQL(commandText_);
  RunQueryInto(*this, prep.sql, positional, connection_ ? connection_ : nDMConexao());
}

long long TnSQLDataSet::ExecSQL(bool) {
  if (Trim(commandText_).empty())
    throw EDatabaseError("No SQL statement available");
  TnDMConexao *conn = connection_ ? connection_ : nDMConexao();
  return conn->ExecuteCommand(commandText_, BoundValues());
}

// ---- TnDMSQLDataSet ----

TnDMSQLDataSet::TnDMSQLDataSet() = default;
TnDMSQLDataSet::~TnDMSQLDataSet() = default;

Variant TnDMSQLDataSet::PegarValorCampo(const std::string &from, const std::string &fields, const std::string &where) {
  // The memo is keyed on this exact statement text, and a Null answer is remembered too, so a
  // repeated miss does not query again.
  const std::string sql = "select first 1 " + fields + " from " + from + " where " + where;
  TnDMConexao *conn = nDMConexao();
  if (const Variant *known = conn->RememberedLookup(sql))
    return *known;
  std::vector<Variant> row;
  Variant value = Variant::Null();
  if (FirstRow(sql, {}, row, conn))
    value = row.size() == 1 ? row[0] : Variant::Array(std::move(row));
  conn->RememberLookup(sql, value);
  return value;
}

int32_t TnDMSQLDataSet::PegarProximoCodigo(const std::string &table, const std::string &field, const std::string &where,
                                           int start, int increment) {
  std::string sql = "select max(" + field + ") from " + table;
  if (!Trim(where).empty())
    sql += " where " + where;
  // Not remembered: a next code is asked for to be written.
  std::vector<Variant> row;
  const Variant v = FirstRow(sql, {}, row) ? row[0] : Variant::Null();
  // Example with start 0 and increment 1: max 7 gives 8; no rows or a null max gives 1; max -5
  // gives 1.
  const int64_t top = v.isNull() ? start : std::max<int64_t>(start, v.toInt64());
  const int64_t next = top + increment;
  // The sum is checked in 64 bits before it is narrowed, so a max near INT32_MAX raises instead of
  // wrapping.
  if (next > INT32_MAX || next < INT32_MIN)
    throw ERangeError("Next code of " + table + "." + field + " is out of range");
  return static_cast<int32_t>(next);
}

int TnDMSQLDataSet::PegarTipoCon() { return nDMConexao()->TipoCon(); }

TnSQLDataSet *TnDMSQLDataSet::SQLDataSet() {
  // Bound to whatever nDMConexao() returns at the first call; later calls reuse that component.
  if (!command_) {
    command_ = std::make_unique<TnSQLDataSet>();
    command_->SetSQLConnection(nDMConexao());
  }
  return command_.get();
}

TnDMSQLDataSet *nDMSQLDataSet() {
  static TnDMSQLDataSet module;
  return &module;
}

} // namespace nrw
