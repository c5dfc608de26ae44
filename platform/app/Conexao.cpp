#include "app/Conexao.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <type_traits>

#include "app/DatabaseFile.h"
#include "app/FbStatement.h"
#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "rtl/Exceptions.h"
#include "rtl/Stop.h"
#include "rtl/StrUtils.h"

namespace nrw {

static_assert(std::is_same_v<FbHandle, isc_db_handle> && std::is_same_v<FbHandle, isc_tr_handle>);

namespace {
// Prepared statements a run keeps; the least recently used goes first.
constexpr size_t kMaxPrepared = 64;

// Ends a transaction: committed (a failed commit rolls it back and is an
// EDatabaseError) or rolled back. A commit whose answer never came may have
// been made: ECommitUnknown (the client library then calls the rollback
// done, whatever became of the transaction).
void EndTransaction(FbHandle *tr, bool commit) {
  if (commit) {
    try {
      FbCommit(tr);
      return;
    } catch (const FbError &e) {
      FbRollback(tr);
      *tr = 0;
      if (dynamic_cast<const FbNoAnswer *>(&e))
        throw ECommitUnknown(e.what());
      throw EDatabaseError(e.what());
    }
  }
  FbRollback(tr);
  *tr = 0;
}

// Commits (or, when `commit` is false or the commit fails, rolls back); false
// when even the rollback failed. Never throws.
bool EndQuietly(FbHandle *tr, bool commit) noexcept {
  if (commit) {
    try {
      FbCommit(tr);
      return true;
    } catch (const FbError &) {
      // nothing to keep: roll back
    }
  }
  return FbRollback(tr);
}
constexpr ISC_STATUS kWindowsFileNotFound = 2, kWindowsPathNotFound = 3;

// The engine could not open the database file because there is none: the
// operating system's "no such file", as a code or, from a server, as its
// text.
bool FileNotFound(const ISC_STATUS *status) {
  bool opening = false;
  for (const auto [type, value] : FbStatusArgs(status)) {
    if (type == isc_arg_gds)
      opening = value == isc_io_open_err;
    else if (!opening)
      continue;
    else if ((type == isc_arg_unix && value == ENOENT) ||
             (type == isc_arg_win32 && (value == kWindowsFileNotFound || value == kWindowsPathNotFound)))
      return true;
    else if (type == isc_arg_interpreted) {
      const char *text = reinterpret_cast<const char *>(value);
      if (std::strcmp(text, "No such file or directory") == 0 || std::strcmp(text, std::strerror(ENOENT)) == 0)
        return true;
    }
  }
  return false;
}
} // namespace

TnDMConexao::TnDMConexao() = default;

TnDMConexao::~TnDMConexao() { Close(); }

void TnDMConexao::Open(const std::string &connectionText) {
  Close();
  if (connectionText.empty())
    throw EDatabaseError("No database given");
  const std::string dpb = FirebirdAttachParameters(connectionText);
  if (!IsServerConnection(connectionText))
    if (const std::string why = claim_.Take(connectionText); !why.empty())
      throw EOtherLockFolder(why);
  ISC_STATUS_ARRAY st;
  FbHandle db = 0;
  // Marked before the stop is looked at: a stop from here on finds it
  // attaching, one before it ends the opening now.
  attaching_ = IsServerConnection(connectionText);
  if (StopSignal() != 0) {
    attaching_ = false;
    claim_.Release();
    CheckStop();
  }
  const bool failed =
      isc_attach_database(st, 0, connectionText.c_str(), &db, static_cast<short>(dpb.size()), dpb.data()) != 0;
  attaching_ = false;
  if (failed) {
    claim_.Release();
    const std::string why = "Cannot open database " + connectionText + ": " + FbStatusMessage(st);
    if (FileNotFound(st))
      throw EDatabaseNotFound(why);
    throw EDatabaseError(why);
  }
  db_ = db;
  server_ = IsServerConnection(connectionText);
  attached_ = db;
  inTransaction_ = false;
  readOnly_ = false;
  held_ = false;
}

void TnDMConexao::Close() noexcept {
  if (!db_)
    return;
  ForgetPrepared();
  ForgetLookups();
  inTransaction_ = false;
  readOnly_ = false;
  for (FbHandle *tr : {&reader_, &command_, &explicit_}) {
    EndQuietly(tr, !(held_ && tr == &explicit_));
    *tr = 0;
  }
  held_ = false;
  // An attachment that cannot be detached (a transaction the engine could
  // not end, a database that fails, a server gone) is left to the engine.
  ISC_STATUS_ARRAY st;
  isc_detach_database(st, &db_);
  db_ = 0;
  attached_ = 0;
  claim_.Release();
}

void TnDMConexao::CheckConnected() const {
  if (!db_)
    throw ENotConnected("Not connected to a database");
}

FbHandle *TnDMConexao::DatabaseHandle() {
  CheckConnected();
  return &db_;
}

void TnDMConexao::CancelStatement() noexcept {
  FbHandle db = attached_;
  if (!db)
    return;
  ISC_STATUS_ARRAY st;
  fb_cancel_operation(st, &db, fb_cancel_raise);
}

void TnDMConexao::DropServerConnection() noexcept {
  FbHandle db = attached_;
  if (!db || !server_)
    return;
  ISC_STATUS_ARRAY st;
  fb_cancel_operation(st, &db, fb_cancel_abort);
}

void TnDMConexao::EndReader(bool commit) {
  EndQuietly(&reader_, commit); // a read-only transaction has nothing to lose
  reader_ = 0;
}

void TnDMConexao::StartTransaction(int, bool, bool) { StartExplicit(false); }

// The engine's transaction is read-only, so that nothing a query reaches
// (a selectable procedure, an autonomous transaction in it) writes; every
// statement is also checked to be a query before it runs.
void TnDMConexao::StartTransactionRO(int) { StartExplicit(true); }

void TnDMConexao::StartExplicit(bool readOnly) {
  FbHandle *db = DatabaseHandle();
  if (inTransaction_)
    return;        // nested start: the open transaction goes on
  EndReader(true); // queries from now on run in the explicit transaction
  ForgetLookups();
  if (!explicit_) { // else a held one goes on
    try {
      if (readOnly)
        FbStartReadOnlyTransaction(db, &explicit_);
      else
        FbStartTransaction(db, &explicit_, false, lockWait_);
    } catch (const FbError &e) {
      throw EDatabaseError(e.what());
    }
    explicitReadOnly_ = readOnly;
  }
  inTransaction_ = true;
  readOnly_ = readOnly;
}

void TnDMConexao::Commit(int) {
  CheckConnected();
  ForgetLookups();
  inTransaction_ = false;
  readOnly_ = false;
  if (!held_)
    EndTransaction(&explicit_, true);
}

void TnDMConexao::CommitRO(int connection) { Commit(connection); }
void TnDMConexao::CommitAll(int connection) { Commit(connection); }

void TnDMConexao::HoldCommits() {
  CheckConnected();
  held_ = true;
  heldWrites_ = 0;
}

void TnDMConexao::EndHeld(bool commit) {
  if (!held_)
    return;
  held_ = false;
  inTransaction_ = false;
  readOnly_ = false;
  ForgetLookups();
  rollbackFault_.clear();
  if (!db_)
    return;
  if (commit)
    EndTransaction(&explicit_, true);
  else if (!FbRollback(&explicit_, &rollbackFault_) && rollbackFault_.empty())
    rollbackFault_ = "the rollback failed";
}

void TnDMConexao::RollbackHeld() {
  if (!held_ || !db_)
    return;
  inTransaction_ = false;
  readOnly_ = false;
  ForgetLookups();
  if (explicit_)
    EndTransaction(&explicit_, false);
}

void TnDMConexao::Rollback(int) {
  CheckConnected();
  ForgetLookups();
  inTransaction_ = false;
  readOnly_ = false;
  if (!explicit_)
    return;
  ISC_STATUS_ARRAY st;
  isc_rollback_transaction(st, &explicit_);
  if (st[0] == 1 && st[1] != 0) {
    explicit_ = 0;
    throw EDatabaseError(FbStatusMessage(st));
  }
}

namespace {
// The first word of a statement, after blanks, comments and parentheses.
std::string FirstWord(const std::string &sql) {
  size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (static_cast<unsigned char>(c) <= ' ' || c == '(') {
      ++i;
    } else if (sql.compare(i, 2, "--") == 0 || sql.compare(i, 2, "/*") == 0) {
      i += SqlQuotedLength(sql, i); // where the engine ends it
    } else {
      break;
    }
  }
  size_t j = i;
  while (j < sql.size() && (std::isalpha(static_cast<unsigned char>(sql[j])) || sql[j] == '_'))
    ++j;
  return UpperCase(sql.substr(i, j - i));
}

bool IsQueryWord(const std::string &w) { return w == "SELECT" || w == "WITH"; }
} // namespace

void TnDMConexao::BeforeStatement(const std::string &sql) {
  CheckConnected();
  CheckStop();
  if (InReadOnlyTransaction()) {
    if (!IsQueryWord(FirstWord(sql)))
      throw EDatabaseError("attempted update during read-only transaction");
  } else if (held_ && !IsQueryWord(FirstWord(sql))) {
    ++heldWrites_;
  }
}

void TnDMConexao::AfterStatement(bool ok) {
  if (inTransaction_ || !db_)
    return;
  if (command_)
    EndTransaction(&command_, ok);
  if (!InRun())
    EndReader(ok);
}

FbHandle *TnDMConexao::StatementTransaction(bool query) {
  FbHandle *db = DatabaseHandle();
  if (inTransaction_ || (held_ && explicit_))
    return &explicit_;
  // A held run's write outside a transaction of its own joins the held one.
  FbHandle *tr = query ? &reader_ : held_ ? &explicit_ : &command_;
  if (!*tr) {
    try {
      FbStartTransaction(db, tr, query, lockWait_);
    } catch (const FbError &e) {
      throw EDatabaseError(e.what());
    }
    if (tr == &explicit_)
      explicitReadOnly_ = false;
  }
  return tr;
}

FbStatement &TnDMConexao::PreparedStatement(const std::string &sql, FbHandle *transaction,
                                            std::unique_ptr<FbStatement> &owned) {
  FbStatement &st = Prepared(sql, transaction, owned);
  // The text's first word was read before; the engine tells what it made of
  // the whole text.
  if (InReadOnlyTransaction() && !st.Selects())
    throw EDatabaseError("only a SELECT runs in a read-only transaction, and the engine prepared this text as "
                         "another kind of statement");
  return st;
}

FbStatement &TnDMConexao::Prepared(const std::string &sql, FbHandle *transaction, std::unique_ptr<FbStatement> &owned) {
  FbHandle *db = DatabaseHandle();
  // Only a run's queries and writes with parameters are kept: a kept text
  // needs no other test.
  if (auto it = preparedByText_.find(sql); it != preparedByText_.end()) {
    prepared_.splice(prepared_.begin(), prepared_, it->second);
    return *prepared_.front();
  }
  const std::string w = FirstWord(sql);
  const bool query = IsQueryWord(w);
  const bool dml = query || w == "INSERT" || w == "UPDATE" || w == "DELETE";
  if (!dml) {
    // A change of the schema may need the objects that the kept statements
    // and the query transaction use.
    ForgetPrepared();
    if (transaction != &reader_)
      EndReader(true);
  }
  // A write whose values are written into its text (the invoice printer's
  // marks) comes back with other values, never the same text: kept, it would
  // only push the run's queries out, and the engine's memory of each kept
  // statement goes cold before it is freed.
  const bool literalWrite = !query && sql.find('?') == std::string::npos;
  if (!InRun() || !dml || literalWrite) {
    owned = std::make_unique<FbStatement>(db, transaction, sql);
    return *owned;
  }
  auto statement = std::make_unique<FbStatement>(db, transaction, sql);
  if (prepared_.size() >= kMaxPrepared) {
    preparedByText_.erase(prepared_.back()->Sql());
    prepared_.pop_back();
  }
  prepared_.push_front(std::move(statement));
  preparedByText_.emplace(sql, prepared_.begin());
  return *prepared_.front();
}

bool TnDMConexao::TransactionActive(long long id) noexcept {
  FbHandle tr = 0;
  try {
    // A transaction of its own: the engine's monitoring tables are as of
    // the first look a transaction takes at them.
    FbStartTransaction(DatabaseHandle(), &tr, true);
    bool active = false;
    {
      FbStatement st(&db_, &tr, "select 1 from MON$TRANSACTIONS where MON$TRANSACTION_ID = ?");
      st.Execute(&tr, {Variant(static_cast<int64_t>(id))});
      active = st.Fetch();
      st.CloseCursor();
    }
    FbRollback(&tr);
    return active;
  } catch (const std::exception &) {
    FbRollback(&tr);
    return true;
  }
}

void TnDMConexao::ForgetPrepared() {
  preparedByText_.clear();
  prepared_.clear();
}

void TnDMConexao::BeginRun() { lookups_.emplace_back(); }

void TnDMConexao::EndRun() noexcept {
  if (lookups_.empty())
    return;
  lookups_.pop_back();
  if (!lookups_.empty())
    return;
  ForgetPrepared();
  if (db_ && !inTransaction_)
    EndReader(true);
}

void TnDMConexao::ForgetLookups() {
  for (auto &run : lookups_)
    run.clear();
}

const Variant *TnDMConexao::RememberedLookup(const std::string &sql) {
  if (!InRun())
    return nullptr;
  const auto it = lookups_.back().find(sql);
  if (it == lookups_.back().end())
    return nullptr;
  ++lookupHits_;
  return &it->second;
}

void TnDMConexao::RememberLookup(const std::string &sql, const Variant &value) {
  if (InRun())
    lookups_.back()[sql] = value;
}

size_t TnDMConexao::LogStatement(const std::string &sql, const std::vector<Variant> &values) {
  if (!log_)
    return std::string::npos;
  log_->push_back(StatementLogEntry{sql, values, {}, 0});
  return log_->size() - 1;
}

void TnDMConexao::LogResult(size_t entry, const std::vector<TFieldDef> &columns, size_t readerOrderKeys) {
  if (!log_ || entry >= log_->size())
    return;
  (*log_)[entry].columns = columns;
  (*log_)[entry].readerOrderKeys = readerOrderKeys;
}

std::unique_ptr<TnClientDataSet> TnDMConexao::ExecuteQuery(const std::string &sql) {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->SetSQL(sql);
  const PreparedSql prep = PrepareSql(RewriteEscapes(sql));
  RunQueryInto(*ds, prep.sql, std::vector<Variant>(prep.occurrences.size(), Variant::Null()), this);
  return ds;
}

std::unique_ptr<TnClientDataSet> TnDMConexao::ExecuteQueryView(const std::string &sql) { return ExecuteQuery(sql); }

} // namespace nrw

namespace nrw {

TnDMConexao *nDMConexao() {
  static TnDMConexao conexao;
  return &conexao;
}

namespace {
// A report instance's lifetime is one run of the connection.
[[maybe_unused]] const bool runHooksInstalled =
    (SetRunHooks([] { nDMConexao()->BeginRun(); }, []() noexcept { nDMConexao()->EndRun(); }), true);
} // namespace

} // namespace nrw
