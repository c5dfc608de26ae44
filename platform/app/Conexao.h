#pragma once
// The suite's connection module: one Firebird session (embedded file or
// host:path) reached as connection 1. Statements outside an explicit
// transaction commit on their own; StartTransaction* opens an explicit one.
#include <memory>
#include <string>
#include <vector>

#include "rtl/Object.h"
#include "rtl/Variant.h"

namespace soci {
class session;
}

namespace nrw {

class TnClientDataSet;

// One executed statement with its bound values, for benchmarking.
struct StatementLogEntry {
  std::string sql;
  std::vector<Variant> values;
};

class TnDMConexao : public TObject {
public:
  TnDMConexao();
  ~TnDMConexao() override;

  // A database file path or "host:path"; opened as SYSDBA.
  void Open(const std::string &connectionText);
  void Close();
  bool Connected() const;
  const std::string &ConnectionText() const { return connectionText_; }
  soci::session &Session(); // EDatabaseError when not connected

  // Transactions on a connection (only connection 1 exists). A nested start
  // goes on with the open transaction. Inside a read-only transaction only
  // queries (SELECT / WITH) run; any other statement is an EDatabaseError.
  void StartTransaction(int connection, bool = false, bool = false); // read-write
  void StartTransactionRO(int connection);                           // read-only
  void Commit(int connection);
  void CommitRO(int connection);
  void Rollback(int connection);
  void CommitAll(int connection);
  bool InTransaction() const { return inTransaction_; }
  bool InReadOnlyTransaction() const { return inTransaction_ && readOnly_; }

  // A query's rows as a data set owned by the caller.
  std::unique_ptr<TnClientDataSet> ExecuteQuery(const std::string &sql);
  std::unique_ptr<TnClientDataSet> ExecuteQueryView(const std::string &sql);
  // Runs a statement without result rows; answers the rows affected.
  long long ExecuteCommand(const std::string &sql, const std::vector<Variant> &values = {});

  // The connection object other components bind to.
  TnDMConexao *SQLConnection() { return this; }

  // Statement log (not owned); nullptr stops logging.
  void SetStatementLog(std::vector<StatementLogEntry> *log) { log_ = log; }
  void LogStatement(const std::string &sql, const std::vector<Variant> &values);

  // Called around each statement: refuses a write inside a read-only
  // transaction; afterwards commits (or rolls back) when no explicit
  // transaction is open.
  void BeforeStatement(const std::string &sql);
  void AfterStatement(bool ok);

  // SQL dialect of the connection's engine family, as PegarTipoCon answers.
  int TipoCon() const { return 1; }

private:
  std::unique_ptr<soci::session> session_;
  std::string connectionText_;
  bool inTransaction_ = false;
  bool readOnly_ = false;
  std::vector<StatementLogEntry> *log_ = nullptr;
};

// The process's connection module (created on first use, never nullptr).
TnDMConexao *nDMConexao();

} // namespace nrw
