#pragma once
// One Firebird statement through the client library's own API: allocated,
// prepared and described once, then executed as often as asked with
// positional values, its rows fetched into buffers of its own.
//
// Values bind as the reports' statements expect them: numbers travel as
// decimal text, which a numeric parameter takes truncated to its scale
// ("98.999999" is 98.99 for NUMERIC(15,2)); a text parameter takes the whole
// text (the engine refuses one longer than the column); a date/time
// parameter takes a date value or "YYYY-MM-DD[ HH:MM:SS]" text; NULL binds
// anywhere. Other pairings are an FbError.
//
// Columns read as the data layer's field types: texts (CHAR padded to its
// length), integers, 64-bit integers, doubles (scaled numbers divided by their
// power of ten), dates (to the second) and blobs (their bytes). Leaves out
// arrays, booleans and other types the schema does not use: describing one is
// an FbError naming the column.
#include <ibase.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/FieldType.h"
#include "rtl/DateTime.h"
#include "rtl/Variant.h"

namespace nrw {

// A failed client call or a value the statement cannot take; the text is
// the engine's lines joined with "\n".
class FbError : public std::runtime_error {
public:
  explicit FbError(const std::string &message, ISC_STATUS code = 0, long long concurrent = 0)
      : std::runtime_error(message), code_(code), concurrent_(concurrent) {}
  // The engine's first error code (0 for a fault found here).
  ISC_STATUS Code() const { return code_; }
  // Rows another transaction changed and kept: a deadlock, an update
  // conflict, a lock wait that ran out.
  bool LockConflict() const;
  // The number of that other transaction, when the engine named it; else 0.
  long long ConcurrentTransaction() const { return concurrent_; }

private:
  ISC_STATUS code_;
  long long concurrent_;
};

// A call whose answer never came: the connection to the engine was lost
// under it (a server gone, the connection dropped, the attachment shut
// down), so what it asked may or may not have been done.
class FbNoAnswer : public FbError {
public:
  using FbError::FbError;
};

// A value the statement cannot take (a text that is no number for a numeric
// parameter).
class FbValueError : public FbError {
public:
  using FbError::FbError;
};

// The message of a failed client call.
std::string FbStatusMessage(const ISC_STATUS *status);

// One argument of a status vector: its kind (isc_arg_gds, isc_arg_number,
// isc_arg_unix, ...) and its value (a code, a number, or a text's address;
// a counted text, isc_arg_cstring, gives its address and no end).
struct FbStatusArg {
  ISC_STATUS type;
  ISC_STATUS value;
};

// The arguments of `status`, in order, up to its end.
std::vector<FbStatusArg> FbStatusArgs(const ISC_STATUS *status);

// Throws FbError when `status` holds an error (FbNoAnswer for a lost
// connection).
void FbCheck(const ISC_STATUS *status);

// Starts a transaction on `db`: a concurrency read-write one, whose writes
// wait for rows another transaction changed until it ends (lockWait 0) or
// not at all (lockWait > 0: the caller waits, TnDMConexao::ExecuteCommand),
// or, with `readCommittedReadOnly`, a read-only read-committed one
// that sees each commit as it happens and costs the engine next to nothing
// to keep.
void FbStartTransaction(isc_db_handle *db, isc_tr_handle *tr, bool readCommittedReadOnly, int lockWait = 0);
// A read-only concurrency transaction: the engine itself refuses every
// write made in it, an autonomous transaction's included.
void FbStartReadOnlyTransaction(isc_db_handle *db, isc_tr_handle *tr);
// A date as the client library's broken-down time, to the second.
std::tm FbTmOf(TDateTime d);

void FbCommit(isc_tr_handle *tr); // no-op on a null handle
// Rolls back and clears the handle (no-op on a null one); false, with the
// engine's reason in `why` when given, when the rollback failed, as when the
// attachment is gone or the database cannot be written. Never throws.
bool FbRollback(isc_tr_handle *tr, std::string *why = nullptr) noexcept;

class FbStatement {
public:
  // Allocates and prepares `sql` ("?" for values) in `tr` and describes its
  // values and columns.
  FbStatement(isc_db_handle *db, isc_tr_handle *tr, const std::string &sql);
  ~FbStatement();
  FbStatement(const FbStatement &) = delete;
  FbStatement &operator=(const FbStatement &) = delete;

  const std::string &Sql() const { return sql_; }
  // What the engine prepared is a SELECT (FOR UPDATE included), as it
  // tells: not an EXECUTE BLOCK that returns nothing, nor a write. A
  // selectable EXECUTE BLOCK is a select to the engine. Asked once.
  bool Selects();
  int ColumnCount() const { return static_cast<int>(cols_.size()); }
  const std::string &ColumnName(int i) const { return cols_[static_cast<size_t>(i)].name; }
  TFieldType ColumnType(int i) const { return cols_[static_cast<size_t>(i)].type; }
  int ValueCount() const { return in_ ? in_->sqld : 0; }

  // Binds one value per "?" and runs the statement in `tr`; a statement with
  // columns opens its cursor (an open one is closed first).
  void Execute(isc_tr_handle *tr, const std::vector<Variant> &values);
  // The next row into the buffers; false at the end (the cursor is closed).
  bool Fetch();
  void CloseCursor();
  // Rows a command inserted, updated or deleted.
  long long AffectedRows();

  // The current row's value of column i; blobs are read through the
  // transaction the statement ran in.
  bool IsNull(int i) const;
  Variant Value(int i);
  // The bytes of a text column's value on the current row; false for NULL or
  // a column of another type.
  bool Text(int i, std::string_view &text) const;
  // The value of a whole-number column of at most 32 bits on the current
  // row; false for NULL or a column of another type or scale.
  bool Integer(int i, int32_t &value) const;
  // Bytes of the value as fetched: numbers and dates at their width, texts
  // and blobs at their length (a blob is read to measure it), NULL nothing.
  long long ValueBytes(int i);

private:
  struct Column {
    std::string name;
    TFieldType type = ftString;
    double tens = 1;  // scaled numbers: 10^-scale
    Variant lastText; // the text read last: repeated texts share one copy
  };
  struct XsqldaFree {
    void operator()(XSQLDA *d) const { std::free(d); }
  };
  using Xsqlda = std::unique_ptr<XSQLDA, XsqldaFree>;

  static Xsqlda Describe(isc_stmt_handle *stmt, bool input, Xsqlda da);
  // What the engine answers about the statement for one isc_info_sql_* item:
  // the bytes after the item and their count, "" when it gives none.
  std::string Info(char item);
  void BindValue(int i, const Variant &v);
  std::string ReadBlob(int i);

  isc_db_handle *db_;
  isc_tr_handle *tr_ = nullptr;
  isc_stmt_handle stmt_ = 0;
  std::string sql_;
  Xsqlda out_, in_;
  std::vector<Column> cols_;
  std::vector<char> outBuf_, inBuf_;
  std::vector<short> outInd_, inInd_;
  std::vector<short> inTypes_, inLens_; // described types and lengths of the values
  std::vector<size_t> inOffsets_;
  std::vector<std::string> inTexts_;
  bool cursorOpen_ = false;
  int type_ = 0; // isc_info_sql_stmt_*, 0 until asked
};

} // namespace nrw
