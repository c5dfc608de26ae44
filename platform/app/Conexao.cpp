#include "app/Conexao.h"

#include <cctype>

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include "app/DatabaseFile.h"
#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "rtl/Exceptions.h"
#include "rtl/Stop.h"
#include "rtl/StrUtils.h"

namespace nrw {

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
  if (connectionText.find_first_of(" '\"") != std::string::npos)
    throw EDatabaseError("Database path must not contain blanks or quotes: " + connectionText);
  PrepareEmbeddedEngine();
  try {
    session_ = std::make_unique<soci::session>(soci::firebird,
                                               FirebirdConnectString(connectionText));
  } catch (const soci::soci_error &e) {
    session_.reset();
    throw EDatabaseError("Cannot open database " + connectionText + ": " + e.what());
  }
  connectionText_ = connectionText;
  inTransaction_ = false;
  readOnly_ = false;
}

void TnDMConexao::Close() {
  if (!session_)
    return;
  std::unique_ptr<soci::session> session = std::move(session_);
  inTransaction_ = false;
  readOnly_ = false;
  bool ended = true;
  try {
    session->commit();
  } catch (const soci::soci_error &) {
    // a failed commit at close leaves nothing to keep
    try {
      session->rollback();
    } catch (const soci::soci_error &) {
      ended = false;
    }
  }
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

void TnDMConexao::StartTransaction(int, bool, bool) {
  soci::session &s = Session();
  if (inTransaction_)
    return; // nested start: the open transaction goes on
  try {
    s.commit(); // whatever ran before on its own
    s.begin();
  } catch (const soci::soci_error &e) {
    throw EDatabaseError(e.what());
  }
  inTransaction_ = true;
  readOnly_ = false;
}

void TnDMConexao::StartTransactionRO(int) {
  soci::session &s = Session();
  if (inTransaction_)
    return;
  try {
    s.commit();
  } catch (const soci::soci_error &e) {
    throw EDatabaseError(e.what());
  }
  // SOCI starts only read-write transactions, so a read-only one is kept
  // here: every statement is checked to be a query before it runs.
  try {
    s.begin();
  } catch (const soci::soci_error &e) {
    throw EDatabaseError(e.what());
  }
  inTransaction_ = true;
  readOnly_ = true;
}

void TnDMConexao::Commit(int) {
  soci::session &s = Session();
  try {
    s.commit();
  } catch (const soci::soci_error &e) {
    inTransaction_ = false;
    throw EDatabaseError(e.what());
  }
  inTransaction_ = false;
  readOnly_ = false;
}

void TnDMConexao::CommitRO(int connection) { Commit(connection); }
void TnDMConexao::CommitAll(int connection) { Commit(connection); }

void TnDMConexao::Rollback(int) {
  soci::session &s = Session();
  inTransaction_ = false;
  readOnly_ = false;
  try {
    s.rollback();
  } catch (const soci::soci_error &e) {
    throw EDatabaseError(e.what());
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
} // namespace

void TnDMConexao::BeforeStatement(const std::string &sql) {
  Session();
  CheckStop();
  if (InReadOnlyTransaction()) {
    const std::string w = FirstWord(sql);
    if (w != "SELECT" && w != "WITH")
      throw EDatabaseError("attempted update during read-only transaction");
  }
}

void TnDMConexao::AfterStatement(bool ok) {
  if (inTransaction_ || !session_)
    return;
  try {
    if (ok)
      session_->commit();
    else
      session_->rollback();
  } catch (const soci::soci_error &e) {
    if (ok)
      throw EDatabaseError(e.what());
  }
}

void TnDMConexao::LogStatement(const std::string &sql, const std::vector<Variant> &values) {
  if (log_)
    log_->push_back(StatementLogEntry{sql, values});
}

std::unique_ptr<TnClientDataSet> TnDMConexao::ExecuteQuery(const std::string &sql) {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->SetSQL(sql);
  const PreparedSql prep = PrepareSql(RewriteEscapes(sql));
  RunQueryInto(*ds, prep.sql, std::vector<Variant>(prep.occurrences.size(), Variant::Null()), this);
  return ds;
}

std::unique_ptr<TnClientDataSet> TnDMConexao::ExecuteQueryView(const std::string &sql) {
  return ExecuteQuery(sql);
}

} // namespace nrw

namespace nrw {

TnDMConexao *nDMConexao() {
  static TnDMConexao conexao;
  return &conexao;
}

} // namespace nrw
