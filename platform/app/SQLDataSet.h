#pragma once
// The shared SQL module (single-value lookups, next codes, the command
// component) and the query component TnSQLDataSet.
#include <memory>
#include <string>
#include <vector>

#include "data/ClientDataSet.h"
#include "rtl/Variant.h"

namespace nrw {

class TnDMConexao;

class TParam {
public:
  explicit TParam(std::string name) : name_(std::move(name)) {}
  const std::string &Name() const { return name_; }
  const Variant &Value() const { return value_; }
  void SetValue(const Variant &v) { value_ = v; }
  void SetAsString(const std::string &v) { value_ = Variant(v); }
  void SetAsInteger(int32_t v) { value_ = Variant(static_cast<int>(v)); }
  void SetAsFloat(double v) { value_ = Variant(v); }
  void SetAsDate(TDateTime v) { value_ = Variant::FromDate(v); }
  void SetAsDateTime(TDateTime v) { value_ = Variant::FromDate(v); }
  void Clear() { value_ = Variant::Null(); }
  std::string AsString() const { return VarToStr(value_); }

private:
  std::string name_;
  Variant value_ = Variant::Null();
};

class TParams {
public:
  int Count() const { return static_cast<int>(items_.size()); }
  TParam &Items(int i);                         // ERangeError outside
  TParam &ParamByName(const std::string &name); // EDatabaseError "Parameter 'X' not found"
  TParam *FindParam(const std::string &name);
  void Clear() { items_.clear(); }
  // Makes the list the statement's distinct parameter names, keeping values of kept names.
  void Assign(const std::vector<std::string> &names);

private:
  std::vector<std::unique_ptr<TParam>> items_;
};

// A query component bound to a connection: CommandText, Params, Open/ExecSQL.
class TnSQLDataSet : public TnClientDataSet {
public:
  explicit TnSQLDataSet(TComponent *owner = nullptr);
  ~TnSQLDataSet() override;

  void SetSQLConnection(TnDMConexao *connection) { connection_ = connection; }
  TnDMConexao *SQLConnection() const { return connection_; }
  const std::string &CommandText() const { return commandText_; }
  void SetCommandText(const std::string &sql);
  void SetPrepared(bool prepared) { prepared_ = prepared; }
  bool Prepared() const { return prepared_; }
  TParams &Params() { return params_; }

  void Open() override; // runs CommandText with Params
  void Close() override { TnClientDataSet::Close(); }
  long long ExecSQL(bool executeDirect = false); // statement without rows; rows affected

private:
  std::vector<Variant> BoundValues() const;
  TnDMConexao *connection_ = nullptr;
  std::string commandText_;
  bool prepared_ = false;
  TParams params_;
};

class TnDMSQLDataSet : public TObject {
public:
  TnDMSQLDataSet();
  ~TnDMSQLDataSet() override;

  // select <fields> from <from> where <where>, first row: Null when no row,
  // one field -> its value, several -> a 0-based array.
  Variant PegarValorCampo(const std::string &from, const std::string &fields, const std::string &where);
  // max(field) over the rows of the condition, plus `increment`, at least
  // start + increment (start + increment when there are no rows).
  int32_t PegarProximoCodigo(const std::string &table, const std::string &field, const std::string &where,
                             int start = 0, int increment = 1);
  int PegarTipoCon();
  // The command component for statements without rows, on connection 1.
  TnSQLDataSet *SQLDataSet();

private:
  std::unique_ptr<TnSQLDataSet> command_;
};

TnDMSQLDataSet *nDMSQLDataSet();

} // namespace nrw
