#pragma once
// The suite's connection module: one Firebird session (embedded file or
// host:path) reached as connection 1. Statements outside an explicit
// transaction commit on their own; StartTransaction* opens an explicit one.
//
// The attachment and every statement go through the client library's own API
// (app/FbStatement.h). Closing never throws: a transaction that cannot be
// ended, or an attachment that cannot be detached (a database failing under
// the run, a server gone), is left to the engine, which drops it when the
// process ends. Outside an explicit transaction a query runs in a read-only
// read-committed transaction (it sees every commit made before it starts,
// as a transaction of its own would) and a command in one of its own,
// committed after it. While a report run is open (BeginRun ..
// EndRun, the report instance's lifetime) the query transaction stays open,
// each statement text is prepared once (the run's repeated texts reuse it),
// and the run's identical single-value lookups may be answered from memory
// until it writes anything, a transaction ends or the run ends.
#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/DatabaseFile.h"
#include "data/Field.h"
#include "rtl/Object.h"
#include "rtl/Variant.h"

namespace nrw {

class TnClientDataSet;
class FbStatement;

// The client library's handles (isc_db_handle, isc_tr_handle on 64-bit
// systems; checked where the library is included).
using FbHandle = unsigned int;

// One executed statement with its bound values, for benchmarking; for a
// query also its result's columns and how many of its ORDER BY items, from
// the first, its rows were put in the reader's order on after the fetch
// (app/Queries.h; 0 for rows read as fetched).
struct StatementLogEntry {
  std::string sql;
  std::vector<Variant> values;
  std::vector<TFieldDef> columns;
  size_t readerOrderKeys = 0;
};

class TnDMConexao : public TObject {
public:
  TnDMConexao();
  ~TnDMConexao() override;

  // A database file path or "host:path"; a file is opened as SYSDBA, a
  // server takes ISC_USER and ISC_PASSWORD. EDatabaseNotFound when there is
  // no such file; EOtherLockFolder when a process whose engine keeps its
  // locks in another folder has the file open (DatabaseFileClaim).
  void Open(const std::string &connectionText);
  // Never throws (see above).
  void Close() noexcept;
  bool Connected() const { return db_ != 0; }
  void CheckConnected() const; // ENotConnected when not connected

  // Transactions on a connection (only connection 1 exists). A nested start
  // goes on with the open transaction. Inside a read-only transaction only
  // queries run: a text that begins with another word, or that the engine
  // prepares as anything but a SELECT, is an EDatabaseError.
  void StartTransaction(int connection, bool = false, bool = false); // read-write
  void StartTransactionRO(int connection);                           // read-only
  void Commit(int connection);
  void CommitRO(int connection);
  void Rollback(int connection);
  void CommitAll(int connection);
  bool InTransaction() const { return inTransaction_; }
  bool InReadOnlyTransaction() const { return inTransaction_ && readOnly_; }

  // The host owns the run's transaction: from HoldCommits on, the run's
  // writes, and every statement after its first write or transaction, go to
  // one read-write transaction that a report's Commit (CommitAll, CommitRO)
  // leaves open. EndHeld ends it: committed once the run's output was
  // delivered, rolled back on any other way out; Close rolls it back.
  void HoldCommits();
  // EDatabaseError when the commit fails (the transaction is rolled back);
  // ECommitUnknown when its answer never came, the connection lost under it
  // (it may have been made). A rollback that fails raises nothing: see
  // RollbackFault.
  void EndHeld(bool commit);
  // Why the last rollback of the held transaction failed; "" when it did not.
  const std::string &RollbackFault() const { return rollbackFault_; }
  // What the run wrote so far undone, the writes still held: a later pass
  // of the run sees the database as the run found it.
  void RollbackHeld();
  bool Holding() const { return held_; }
  // A read-write transaction is held open (the run's own, or the one its
  // first write opened): what other runs' writes, and the engine's cleaning
  // of old record versions, may wait for.
  bool HoldingReadWrite() const { return held_ && explicit_ && !explicitReadOnly_; }
  // Statements other than queries run while holding.
  long long HeldWrites() const { return heldWrites_; }
  // Seconds a write waits for rows another transaction changed and has not
  // ended, at least (0: as long as it takes); then the write fails with
  // ELockConflict.
  void SetLockWait(int seconds) { lockWait_ = seconds; }

  // A query's rows as a data set owned by the caller.
  std::unique_ptr<TnClientDataSet> ExecuteQuery(const std::string &sql);
  std::unique_ptr<TnClientDataSet> ExecuteQueryView(const std::string &sql);
  // Runs a statement without result rows; answers the rows affected. Rows
  // another transaction holds are an ELockConflict, which tells whether that
  // one was still open when the wait for it ran out.
  long long ExecuteCommand(const std::string &sql, const std::vector<Variant> &values = {});

  // The connection object other components bind to.
  TnDMConexao *SQLConnection() { return this; }

  // Statement log (not owned); nullptr stops logging.
  void SetStatementLog(std::vector<StatementLogEntry> *log) { log_ = log; }
  // Answers the entry's place in the log, npos when there is no log.
  size_t LogStatement(const std::string &sql, const std::vector<Variant> &values);
  void LogResult(size_t entry, const std::vector<TFieldDef> &columns, size_t readerOrderKeys);

  // Called around each statement: refuses a write inside a read-only
  // transaction; afterwards commits (or rolls back) when no explicit
  // transaction is open.
  void BeforeStatement(const std::string &sql);
  void AfterStatement(bool ok);

  // SQL dialect of the connection's engine family, as PegarTipoCon answers.
  int TipoCon() const { return 1; }

  // A report run's scope. A nested one (a sibling report's run) keeps the
  // prepared statements and the query transaction but remembers lookups of
  // its own. EndRun of the outer one frees the prepared statements and ends
  // the query transaction. Never throws.
  void BeginRun();
  void EndRun() noexcept;
  bool InRun() const { return !lookups_.empty(); }

  // For the data layer: the attachment; the transaction the next statement
  // runs in (started when needed; AfterStatement ends it outside a run and
  // an explicit transaction); the prepared statement of `sql`: the run's own
  // for a query or DML text, else one made into `owned` for this execution.
  FbHandle *DatabaseHandle();
  // From another thread while a statement runs: the engine breaks it off
  // with an error. Nothing happens when none runs.
  void CancelStatement() noexcept;
  // From another thread: a server's attachment is closed on this side at
  // once, so that a call waiting for a server that stopped answering (which
  // takes no cancel) fails now, as every later one does; the server rolls
  // back what the attachment held when it sees the connection gone.
  // Nothing happens for a file.
  void DropServerConnection() noexcept;
  // Open is waiting for a server to attach: nothing can break that off.
  bool AttachingToServer() const noexcept { return attaching_; }
  FbHandle *StatementTransaction(bool query);
  FbStatement &PreparedStatement(const std::string &sql, FbHandle *transaction, std::unique_ptr<FbStatement> &owned);

  // Single-value lookups answered within the run: nullptr when unknown.
  const Variant *RememberedLookup(const std::string &sql);
  void RememberLookup(const std::string &sql, const Variant &value);
  void ForgetLookups();
  // Lookups answered from memory since the connection opened.
  long long RememberedLookupHits() const { return lookupHits_; }

private:
  FbStatement &Prepared(const std::string &sql, FbHandle *transaction, std::unique_ptr<FbStatement> &owned);
  // Whether the engine still counts transaction `id` as open (true when it
  // cannot tell).
  bool TransactionActive(long long id) noexcept;
  void StartExplicit(bool readOnly);
  void ForgetPrepared();
  void EndReader(bool commit);

  FbHandle db_ = 0;
  std::atomic<FbHandle> attached_{0}; // db_, for other threads
  std::atomic<bool> server_{false}, attaching_{false};
  DatabaseFileClaim claim_; // a file's, while it is open
  std::string rollbackFault_;
  bool inTransaction_ = false;
  bool readOnly_ = false;
  bool held_ = false;
  long long heldWrites_ = 0;
  int lockWait_ = 0;
  std::vector<StatementLogEntry> *log_ = nullptr;
  FbHandle explicit_ = 0; // StartTransaction*
  FbHandle reader_ = 0;   // queries outside it
  FbHandle command_ = 0;  // a command outside it
  bool explicitReadOnly_ = false;
  // The run's prepared statements, most recently used first.
  std::list<std::unique_ptr<FbStatement>> prepared_;
  std::unordered_map<std::string, std::list<std::unique_ptr<FbStatement>>::iterator> preparedByText_;
  std::vector<std::unordered_map<std::string, Variant>> lookups_; // one per open run
  long long lookupHits_ = 0;
};

// The process's connection module (created on first use, never nullptr).
TnDMConexao *nDMConexao();

} // namespace nrw
