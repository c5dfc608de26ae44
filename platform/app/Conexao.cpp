#include "app/Conexao.h"

#include <cctype>
#include <type_traits>

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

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
// EDatabaseError) or rolled back.
void EndTransaction(FbHandle *tr, bool commit) {
  if (commit) {
    try {
      FbCommit(tr);
      return;
    } catch (const FbError &e) {
      FbRollback(tr);
      *tr = 0;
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
} // namespace

TnDMConexao::TnDMConexao() = default;

TnDMConexao::~TnDMConexao() {
  try {
    Close();
  } catch (...) {
    // nothing can be reported from a destructor
  }
}

void TnDMConexao::Open(const std::string &connectionText) {
  Close();
  if (connectionText.empty())
    throw EDatabaseError("No database given");
  if (connectionText.find('"') != std::string::npos &&
      (connectionText.find_first_of(kBlanks) != std::string::npos || connectionText[0] == '"'))
    throw EDatabaseError("A database path cannot hold a double quote with a blank, nor begin with one: " +
                         connectionText);
  PrepareEmbeddedEngine();
  try {
    session_ = std::make_unique<soci::session>(soci::firebird, FirebirdConnectString(connectionText));
  } catch (const soci::soci_error &e) {
    session_.reset();
    throw EDatabaseError("Cannot open database " + connectionText + ": " + e.what());
  }
  inTransaction_ = false;
  readOnly_ = false;
  held_ = false;
}

void TnDMConexao::Close() {
  if (!session_)
    return;
  ForgetPrepared();
  ForgetLookups();
  std::unique_ptr<soci::session> session = std::move(session_);
  inTransaction_ = false;
  readOnly_ = false;
  bool ended = true;
  for (FbHandle *tr : {&reader_, &command_, &explicit_}) {
    ended = EndQuietly(tr, !(held_ && tr == &explicit_)) && ended;
    *tr = 0;
  }
  held_ = false;
  // The session's destructor detaches, and a failure there ends the process:
  // destroy only a session that still reaches its database.
  try {
    ended = ended && session->is_connected();
  } catch (const soci::soci_error &) {
    ended = false;
  }
  if (!ended) {
    // A lost connection (a server gone, an engine shut down) cannot be
    // detached; its handles are left rather than ending the process.
    static_cast<void>(session.release());
    return;
  }
  session.reset();
}

bool TnDMConexao::Connected() const { return session_ != nullptr; }

soci::session &TnDMConexao::Session() {
  if (!session_)
    throw ENotConnected("Not connected to a database");
  return *session_;
}

FbHandle *TnDMConexao::DatabaseHandle() {
  return &static_cast<soci::firebird_session_backend *>(Session().get_backend())->dbhp_;
}

void TnDMConexao::CancelStatement() noexcept {
  if (!session_)
    return;
  ISC_STATUS_ARRAY st;
  fb_cancel_operation(st, &static_cast<soci::firebird_session_backend *>(session_->get_backend())->dbhp_,
                      fb_cancel_raise);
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
  }
  inTransaction_ = true;
  readOnly_ = readOnly;
}

void TnDMConexao::Commit(int) {
  Session();
  ForgetLookups();
  inTransaction_ = false;
  readOnly_ = false;
  if (!held_)
    EndTransaction(&explicit_, true);
}

void TnDMConexao::CommitRO(int connection) { Commit(connection); }
void TnDMConexao::CommitAll(int connection) { Commit(connection); }

void TnDMConexao::HoldCommits() {
  Session();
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
  if (session_)
    EndTransaction(&explicit_, commit);
}

void TnDMConexao::RollbackHeld() {
  if (!held_ || !session_)
    return;
  inTransaction_ = false;
  readOnly_ = false;
  ForgetLookups();
  if (explicit_)
    EndTransaction(&explicit_, false);
}

void TnDMConexao::Rollback(int) {
  Session();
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
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      const size_t e = sql.find('\n', i);
      i = e == std::string::npos ? sql.size() : e + 1;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      const size_t e = sql.find("*/", i + 2);
      i = e == std::string::npos ? sql.size() : e + 2;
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
  Session();
  CheckStop();
  if (InReadOnlyTransaction()) {
    if (!IsQueryWord(FirstWord(sql)))
      throw EDatabaseError("attempted update during read-only transaction");
  } else if (held_ && !IsQueryWord(FirstWord(sql))) {
    ++heldWrites_;
  }
}

void TnDMConexao::AfterStatement(bool ok) {
  if (inTransaction_ || !session_)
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
  }
  return tr;
}

FbStatement &TnDMConexao::PreparedStatement(const std::string &sql, FbHandle *transaction,
                                            std::unique_ptr<FbStatement> &owned) {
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
  if (session_ && !inTransaction_)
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
