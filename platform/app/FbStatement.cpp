/*
 * Wraps the Firebird client calls that run dynamic SQL. Status vectors become exceptions: FbError,
 * or FbNoAnswer when the connection was lost, with the conflicting transaction's number kept where
 * the engine gives one. Helpers start, commit and roll back transactions. FbStatement allocates
 * and prepares a statement, describes its columns and "?" values, and lays out its own buffers for
 * both. Execute binds each Variant, mostly through decimal text, and runs the statement. Fetch
 * then fills the column buffers row by row, and Value and its siblings convert them. ReadBlob
 * depends on the transaction that Execute remembered.
 */
#include "app/FbStatement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <type_traits>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/IsoDate.h"

namespace nrw {

// fb_interpret moves p forward one message per call, so the first call starts the text and each
// later one adds a line. The result is empty when the vector yields no message.
std::string FbStatusMessage(const ISC_STATUS *status) {
  char buf[4096];
  const ISC_STATUS *p = status;
  std::string msg;
  if (fb_interpret(buf, sizeof buf, &p) > 0)
    msg = buf;
  while (fb_interpret(buf, sizeof buf, &p) > 0)
    msg += "\n" + std::string(buf);
  return msg;
}

std::vector<FbStatusArg> FbStatusArgs(const ISC_STATUS *status) {
  std::vector<FbStatusArg> args;
  // Every argument is a kind followed by one value, except isc_arg_cstring, which takes two slots.
  // The walk stops at isc_arg_end, so a vector holding only the end gives no arguments.
  for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
    const ISC_STATUS type = *p++;
    if (type == isc_arg_cstring) { // a length, then the text
      // Only the text's address is kept; its length is skipped.
      args.push_back({type, p[1]});
      p += 2;
      continue;
    }
    args.push_back({type, *p++});
  }
  return args;
}

namespace {

// The transaction the status names as the one whose changes were in the way.
long long ConcurrentTransactionOf(const ISC_STATUS *status) {
  const std::vector<FbStatusArg> args = FbStatusArgs(status);
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].type != isc_arg_gds || args[i].value != isc_concurrent_transaction)
      continue;
    // The number is the argument just after the isc_concurrent_transaction code, given as a number
    // or as base-10 text. For [gds concurrent_transaction, number 1234] the result is 1234; a code
    // at the very end, or followed by any other kind, gives 0.
    if (i + 1 == args.size())
      return 0;
    if (args[i + 1].type == isc_arg_number)
      return args[i + 1].value;
    if (args[i + 1].type == isc_arg_string)
      return std::strtoll(reinterpret_cast<const char *>(args[i + 1].value), nullptr, 10);
    return 0;
  }
  return 0;
}

} // namespace

namespace {

// The status says the connection went under the call, not the engine's answer.
bool ConnectionLost(const ISC_STATUS *status) {
  // Every gds code in the vector is checked, not just the first, so a network code anywhere marks
  // the call as unanswered.
  for (const auto [type, value] : FbStatusArgs(status))
    if (type == isc_arg_gds && (value == isc_network_error || value == isc_net_read_err ||
                                value == isc_net_write_err || value == isc_conn_lost ||
                                value == isc_lost_db_connection || value == isc_att_shutdown ||
                                value == isc_shutdown || value == isc_net_server_shutdown))
      return true;
  return false;
}

} // namespace

void FbCheck(const ISC_STATUS *status) {
  // Only a vector that opens with a gds argument whose code is not zero is an error; success and
  // anything else return quietly.
  if (status[0] != 1 || status[1] == 0)
    return;
  // A lost connection is thrown as FbNoAnswer, which records no conflicting transaction.
  if (ConnectionLost(status))
    throw FbNoAnswer(FbStatusMessage(status), status[1]);
  throw FbError(FbStatusMessage(status), status[1], ConcurrentTransactionOf(status));
}

bool FbError::LockConflict() const {
  return code_ == isc_deadlock || code_ == isc_update_conflict || code_ == isc_lock_conflict ||
         code_ == isc_lock_timeout;
}

void FbStartTransaction(isc_db_handle *db, isc_tr_handle *tr, bool readCommittedReadOnly, int lockWait) {
  // Read-only, read committed and record version, without waiting for locks.
  static const char kReader[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_nowait};
  ISC_STATUS_ARRAY st;
  if (readCommittedReadOnly) {
    isc_start_transaction(st, tr, 1, db, static_cast<unsigned short>(sizeof kReader), kReader);
  } else if (lockWait > 0) {
    // The engine's default, without its wait: the caller waits for rows
    // another transaction holds, as long as it was asked to (the engine's
    // bounded wait gives up as much as half a second early).
    static const char kWriter[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_nowait};
    isc_start_transaction(st, tr, 1, db, static_cast<unsigned short>(sizeof kWriter), kWriter);
  } else {
    // No parameter block, so the engine's default transaction.
    isc_start_transaction(st, tr, 1, db, 0, nullptr);
  }
  FbCheck(st);
}

void FbStartReadOnlyTransaction(isc_db_handle *db, isc_tr_handle *tr) {
  // Read-only concurrency with lock wait.
  static const char kReadOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
  ISC_STATUS_ARRAY st;
  isc_start_transaction(st, tr, 1, db, static_cast<unsigned short>(sizeof kReadOnly), kReadOnly);
  FbCheck(st);
}

void FbCommit(isc_tr_handle *tr) {
  // A null handle means no transaction is open, so there is nothing to commit.
  if (!*tr)
    return;
  ISC_STATUS_ARRAY st;
  isc_commit_transaction(st, tr);
  FbCheck(st);
}

// Every call that could throw sits in a try block or is a C call, because the function is
// noexcept.
bool FbRollback(isc_tr_handle *tr, std::string *why) noexcept {
  if (!*tr)
    return true;
  ISC_STATUS_ARRAY st;
  if (!isc_rollback_transaction(st, tr))
    return true;
  *tr = 0; // nothing more can end it: the engine drops it with the attachment
  if (why) {
    try {
      *why = FbStatusMessage(st);
    } catch (...) {
      // If building the message itself fails, the reason is left empty instead of escaping the
      // noexcept.
      why->clear();
    }
  }
  return false;
}

namespace {

// struct tm counts years from 1900 and months from 0. For example, year 1900 and month 1 are
// stored as 0 and 0.
std::tm MakeTm(int year, int month, int day, int hour, int min, int sec) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = min;
  t.tm_sec = sec;
  return t;
}

TDateTime DateOfTm(const std::tm &t) {
  TDateTime d = EncodeDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  // The time fraction is added only when the tm has a time part.
  if (t.tm_hour || t.tm_min || t.tm_sec)
    d += EncodeTime(t.tm_hour, t.tm_min, t.tm_sec, 0);
  return d;
}

// A double as plain decimal text with '.', to 15 significant digits, so that
// binary noise (2.0999999999999996) does not reach a money parameter.
std::string NumberText(double d) {
  if (!std::isfinite(d))
    throw EDatabaseError("A number that is not finite cannot be bound as a parameter value");
  if (d == 0)
    return "0";
  // magnitude counts the digits before the point, so the digits after it make 15 in all. For
  // 2.0999999999999996 the magnitude is 1, which gives 14 decimals and "2.10000000000000", trimmed
  // to "2.1". For 1e20 the decimals clamp to 0.
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(d)))) + 1;
  const int decimals = std::clamp(15 - magnitude, 0, 340);
  char buf[800];
  const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, decimals);
  std::string out(buf, r.ptr);
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0')
      out.pop_back();
    if (out.back() == '.')
      out.pop_back();
  }
  return out == "-0" ? "0" : out;
}

// Decimal text into an integer of type T, digits and one '.' after an
// optional sign; `scale` counts the digits after the point. Arithmetic wraps
// at T's width and an overflow is caught only where a step goes backwards:
// the conversion the reports' numeric parameters are written against.
template <class T> bool ParseDecimal(const char *s, T &out, int &scale) {
  using U = std::make_unsigned_t<T>;
  // The sign is applied to each digit, so a negative number grows downward: "-12" steps through 0,
  // -1, -12. On success, out holds the last value stored at a loop increment.
  int sign = 1;
  if (*s == '+')
    ++s;
  else if (*s == '-') {
    sign = -1;
    ++s;
  }
  scale = 0;
  bool period = false;
  T res = 0;
  for (out = 0; *s; ++s, out = res) {
    if (*s == '.') {
      if (period)
        return false;
      period = true;
      continue;
    }
    const int d = *s - '0';
    if (d < 0 || d > 9)
      return false;
    // res * 10 + d * sign, wrapping at T's width
    res = static_cast<T>(static_cast<U>(static_cast<U>(res) * 10u) + static_cast<U>(static_cast<T>(d * sign)));
    // With T unsigned, a negative digit wraps to a huge value and fails here. So "-5" parses only
    // as signed, while "-0" parses either way.
    if (sign == 1 ? res < out : res > out)
      return false;
    if (period)
      ++scale;
  }
  return true;
}

// The text as an integer parameter of `bytes` width and scale `sqlscale`.
template <class T> void StoreDecimal(const std::string &text, int sqlscale, void *dest) {
  using U = std::make_unsigned_t<T>;
  int scale = 0;
  T value{};
  U unsignedValue{};
  // The unsigned parse is tried first, so a text above T's signed maximum but within its unsigned
  // range is still taken, then cast to T.
  if (ParseDecimal<U>(text.c_str(), unsignedValue, scale))
    value = static_cast<T>(unsignedValue);
  else if (!ParseDecimal<T>(text.c_str(), value, scale))
    throw FbValueError("Could not parse decimal value.");
  // sqlscale is negative for a numeric column. For NUMERIC(15,2) and "98.999999", scale is 6 - 2 =
  // 4 and the divisor is 10^4, so 98999999 becomes 9899. For "5", scale is -2 and the multiplier
  // 100 gives 500.
  scale += sqlscale;
  unsigned long long multiplier = 1, divisor = 1;
  for (int i = 0; i > scale; --i)
    multiplier *= 10;
  for (int i = 0; i < scale; ++i)
    divisor *= 10;
  // value * multiplier / divisor in 64 bits, wrapping as the multiplication does
  const long long scaled =
      static_cast<long long>(static_cast<unsigned long long>(static_cast<long long>(value)) * multiplier);
  // Integer division truncates toward zero, which cuts off the extra digits.
  const T stored = static_cast<T>(scaled / static_cast<long long>(divisor));
  std::memcpy(dest, &stored, sizeof stored);
}

void EncodeTm(short sqltype, const std::tm &t, void *dest) {
  // The client encode functions take a non-const tm, so a copy is passed.
  std::tm copy = t;
  // The low bit of sqltype is the nullable flag, so it is masked off before the type is compared.
  switch (sqltype & ~1) {
  case SQL_TIMESTAMP:
    isc_encode_timestamp(&copy, static_cast<ISC_TIMESTAMP *>(dest));
    break;
  case SQL_TYPE_TIME:
    isc_encode_sql_time(&copy, static_cast<ISC_TIME *>(dest));
    break;
  case SQL_TYPE_DATE:
    isc_encode_sql_date(&copy, static_cast<ISC_DATE *>(dest));
    break;
  default:
    throw FbError("Unexpected type of date/time field (" + std::to_string(sqltype) + ")");
  }
}

std::tm TmOfText(const std::string &s, short sqltype) {
  IsoDateTime v;
  if (!((sqltype & ~1) == SQL_TYPE_TIME ? ParseIsoTime(s, v) : ParseIsoDate(s, true, v)))
    throw FbValueError("Could not parse timestamp value.");
  return MakeTm(v.year, v.month, v.day, v.hour, v.minute, v.second); // a time of day takes only its hours to seconds
}

// Room for a value of the described type, aligned for any of them.
size_t SlotSize(const XSQLVAR &v) {
  // A VARCHAR slot carries a 2-byte length prefix. Each slot holds at least a timestamp and is
  // rounded up to 8 bytes: VARCHAR(10) needs 12 bytes and gets 16, CHAR(3) gets 8.
  const size_t n = (v.sqltype & ~1) == SQL_VARYING ? static_cast<size_t>(v.sqllen) + 2 : static_cast<size_t>(v.sqllen);
  return (std::max<size_t>(n, sizeof(ISC_TIMESTAMP)) + 7) & ~size_t{7};
}

} // namespace

std::tm FbTmOf(TDateTime d) {
  int y, m, day, h, n, sec, ms;
  DecodeDate(d, y, m, day);
  // Milliseconds are decoded but dropped, since a tm holds whole seconds.
  DecodeTime(d, h, n, sec, ms);
  return MakeTm(y, m, day, h, n, sec);
}

FbStatement::Xsqlda FbStatement::Describe(isc_stmt_handle *stmt, bool input, Xsqlda da) {
  ISC_STATUS_ARRAY st;
  // When the engine reports more items (sqld) than the descriptor has room for (sqln), a
  // descriptor sized exactly to sqld is allocated and the statement is described again.
  for (;;) {
    if (input)
      isc_dsql_describe_bind(st, stmt, SQLDA_VERSION1, da.get());
    else
      isc_dsql_describe(st, stmt, SQLDA_VERSION1, da.get());
    FbCheck(st);
    if (da->sqld <= da->sqln)
      return da;
    const short n = da->sqld;
    da.reset(static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n))));
    da->version = SQLDA_VERSION1;
    da->sqln = n;
  }
}

FbStatement::FbStatement(isc_db_handle *db, isc_tr_handle *tr, const std::string &sql) : db_(db), sql_(sql) {
  ISC_STATUS_ARRAY st;
  // Builds a zeroed descriptor with room for n items, released by XsqldaFree.
  auto make = [](short n) {
    Xsqlda d(static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n))));
    d->version = SQLDA_VERSION1;
    d->sqln = n;
    return d;
  };
  // The statement is allocated outside the try block, so a failure here leaves nothing to free.
  isc_dsql_allocate_statement(st, db, &stmt_);
  FbCheck(st);
  try {
    // Room for 32 columns first; prepare fills in the count it actually needs.
    out_ = make(32);
    // The text's length as its end (0): the engine judges how long a statement may be.
    isc_dsql_prepare(st, tr, &stmt_, 0, sql.c_str(), SQL_DIALECT_V6, out_.get());
    FbCheck(st);
    if (out_->sqld > out_->sqln)
      out_ = Describe(&stmt_, false, make(out_->sqld));
    // A text without markers takes no values; describing none costs the
    // engine as much as preparing a short statement.
    in_ = sql.find('?') == std::string::npos ? make(0) : Describe(&stmt_, true, make(8));
  } catch (...) {
    // A constructor that throws runs no destructor, so the statement handle is dropped here.
    isc_dsql_free_statement(st, &stmt_, DSQL_drop);
    throw;
  }

  // Columns: their kinds and buffers.
  const int n = out_->sqld;
  cols_.resize(static_cast<size_t>(n));
  size_t total = 0;
  std::vector<size_t> offsets;
  for (int i = 0; i < n; ++i) {
    XSQLVAR &v = out_->sqlvar[i];
    Column &c = cols_[static_cast<size_t>(i)];
    c.name.assign(v.aliasname, static_cast<size_t>(v.aliasname_length));
    switch (v.sqltype & ~1) {
    case SQL_TEXT:
    case SQL_VARYING:
      c.type = ftString;
      break;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
      c.type = ftDateTime;
      break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
      c.type = ftFloat;
      break;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
      // Scaled integers read as doubles, and tens becomes 10^-scale: scale -2 gives 100.
      c.type = v.sqlscale < 0 ? ftFloat : (v.sqltype & ~1) == SQL_INT64 ? ftLargeint : ftInteger;
      for (int k = 0; k > v.sqlscale; --k)
        c.tens *= 10;
      break;
    case SQL_BLOB:
      c.type = ftBlob;
      break;
    default:
      // As above, the handle must be dropped before throwing out of the constructor.
      isc_dsql_free_statement(st, &stmt_, DSQL_drop);
      throw FbError("Type of column [" + std::to_string(i + 1) + "] \"" + c.name +
                    "\" is not supported for dynamic queries");
    }
    offsets.push_back(total);
    total += SlotSize(v);
  }
  // Offsets are fixed before the buffer is sized, so the data pointers stay valid as long as
  // outBuf_ is not resized.
  outBuf_.assign(total, 0);
  outInd_.assign(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    out_->sqlvar[i].sqldata = outBuf_.data() + offsets[static_cast<size_t>(i)];
    // Every column gets an indicator; IsNull reads it only for nullable types.
    out_->sqlvar[i].sqlind = &outInd_[static_cast<size_t>(i)];
  }

  // Values: their described types, restored before each binding.
  const int m = in_->sqld;
  total = 0;
  offsets.clear();
  for (int i = 0; i < m; ++i) {
    const XSQLVAR &v = in_->sqlvar[i];
    // BindValue overwrites sqltype, sqllen and sqldata, and a text binding redirects them, so the
    // described values are kept here and restored before each binding.
    inTypes_.push_back(v.sqltype);
    inLens_.push_back(v.sqllen);
    offsets.push_back(total);
    total += SlotSize(v);
  }
  inBuf_.assign(total, 0);
  inInd_.assign(static_cast<size_t>(m), 0);
  inTexts_.resize(static_cast<size_t>(m));
  inOffsets_ = offsets;
  for (int i = 0; i < m; ++i)
    in_->sqlvar[i].sqldata = inBuf_.data() + offsets[static_cast<size_t>(i)];
}

FbStatement::~FbStatement() {
  ISC_STATUS_ARRAY st;
  // The status of the drop is not checked.
  isc_dsql_free_statement(st, &stmt_, DSQL_drop);
}

void FbStatement::BindValue(int i, const Variant &v) {
  XSQLVAR &var = in_->sqlvar[i];
  const short described = inTypes_[static_cast<size_t>(i)];
  const size_t k = static_cast<size_t>(i);
  // The nullable flag is set on every value so that a NULL can be sent whatever the parameter's
  // described type.
  var.sqltype = static_cast<short>(described | 1);
  var.sqllen = inLens_[k];
  var.sqlind = &inInd_[k];
  inInd_[k] = 0;
  char *slot = inBuf_.data() + inOffsets_[k];
  var.sqldata = slot;

  std::string text;
  switch (v.type()) {
  case Variant::Type::Empty:
  case Variant::Type::Null:
    // An indicator of -1 sends NULL; the slot's bytes are left as they are.
    inInd_[k] = -1;
    return;
  case Variant::Type::Array:
    throw EDatabaseError("An array cannot be bound as a parameter value");
  case Variant::Type::Date:
    // The date is encoded for the described type, so a date bound to any parameter that is not a
    // date or time reaches EncodeTm's FbError.
    EncodeTm(described, FbTmOf(v.toDate()), slot);
    return;
  case Variant::Type::Bool:
  case Variant::Type::Int:
    text = std::to_string(v.toInt64());
    break;
  case Variant::Type::Float:
    text = NumberText(v.toDouble());
    break;
  case Variant::Type::String:
    text = v.toString();
    break;
  }
  switch (described & ~1) {
  case SQL_TEXT:
  case SQL_VARYING:
    // sqllen is an ISC_SHORT, which caps a text parameter at 32767 bytes.
    if (text.size() > static_cast<size_t>(std::numeric_limits<ISC_SHORT>::max()))
      throw FbError("A text of " + std::to_string(text.size()) + " bytes cannot be bound as a parameter value");
    // The text lives in inTexts_[k] until the next binding, so its bytes are still there at
    // execute. It is sent as CHAR of its own length whether CHAR or VARCHAR was described.
    inTexts_[k] = std::move(text);
    var.sqltype = SQL_TEXT | 1;
    var.sqllen = static_cast<ISC_SHORT>(inTexts_[k].size());
    var.sqldata = inTexts_[k].data();
    return;
  case SQL_SHORT:
    StoreDecimal<short>(text, var.sqlscale, slot);
    return;
  case SQL_LONG:
    StoreDecimal<int>(text, var.sqlscale, slot);
    return;
  case SQL_INT64:
    StoreDecimal<long long>(text, var.sqlscale, slot);
    return;
  case SQL_TIMESTAMP:
  case SQL_TYPE_DATE:
  case SQL_TYPE_TIME:
    EncodeTm(described, TmOfText(text, described), slot);
    return;
  default:
    // Described types not listed, such as floating or blob parameters, are refused.
    throw FbError("Unexpected string type");
  }
}

void FbStatement::Execute(isc_tr_handle *tr, const std::vector<Variant> &values) {
  if (cursorOpen_)
    CloseCursor();
  if (static_cast<int>(values.size()) != ValueCount())
    throw FbError("The statement takes " + std::to_string(ValueCount()) + " values; " + std::to_string(values.size()) +
                  " were given");
  for (int i = 0; i < ValueCount(); ++i)
    BindValue(i, values[static_cast<size_t>(i)]);
  // ReadBlob opens blobs through this transaction.
  tr_ = tr;
  ISC_STATUS_ARRAY st;
  // With no values, a null descriptor is passed.
  isc_dsql_execute(st, tr, &stmt_, SQL_DIALECT_V6, ValueCount() ? in_.get() : nullptr);
  FbCheck(st);
  // Only a statement with columns leaves a cursor to fetch from.
  cursorOpen_ = !cols_.empty();
}

bool FbStatement::Fetch() {
  if (!cursorOpen_)
    return false;
  ISC_STATUS_ARRAY st;
  const ISC_STATUS r = isc_dsql_fetch(st, &stmt_, SQL_DIALECT_V6, out_.get());
  // 100 is the client's end-of-cursor code; any other failure goes through FbCheck.
  if (r == 100) {
    CloseCursor();
    return false;
  }
  FbCheck(st);
  return true;
}

void FbStatement::CloseCursor() {
  if (!cursorOpen_)
    return;
  // The flag is cleared first, and the close's status is not checked.
  cursorOpen_ = false;
  ISC_STATUS_ARRAY st;
  isc_dsql_free_statement(st, &stmt_, DSQL_close); // a cursor its transaction's end closed already: nothing to do
}

std::string FbStatement::Info(char item) {
  ISC_STATUS_ARRAY st;
  char res[256];
  // The answer is laid out as the item byte, a 2-byte little-endian length, then that many bytes.
  isc_dsql_sql_info(st, &stmt_, 1, &item, sizeof res, res);
  FbCheck(st);
  // Any other first byte, such as isc_info_end, means the engine gave no value for the item.
  if (res[0] != item)
    return "";
  return std::string(res + 3, static_cast<size_t>(isc_vax_integer(res + 1, 2)));
}

bool FbStatement::Selects() {
  // type_ stays 0 until the first call, so the engine is asked only once.
  if (type_ == 0) {
    const std::string type = Info(isc_info_sql_stmt_type);
    if (type.empty())
      throw FbError("The engine did not tell the statement's type");
    type_ = static_cast<int>(isc_vax_integer(type.data(), static_cast<short>(type.size())));
  }
  return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd;
}

long long FbStatement::AffectedRows() {
  const std::string records = Info(isc_info_sql_records);
  const char *p = records.data(), *end = p + records.size();
  long long count = 0;
  // The records answer holds one sub-item per kind of count, each with a 2-byte length and a
  // value. All except the select count are summed: an update of 3 rows reports update 3 and select
  // 3, giving 3.
  while (p < end && *p != isc_info_end) {
    const char item = *p++;
    const short len = static_cast<short>(isc_vax_integer(p, 2));
    p += 2;
    if (item != isc_info_req_select_count)
      count += isc_vax_integer(p, len);
    p += len;
  }
  return count;
}

bool FbStatement::IsNull(int i) const {
  const XSQLVAR &v = out_->sqlvar[i];
  // The indicator is consulted only when the column's type carries the nullable bit.
  return (v.sqltype & 1) && *v.sqlind < 0;
}

namespace {
// The bytes of a fetched text column's value.
std::string_view TextOf(const XSQLVAR &v) {
  // A VARCHAR's first two bytes hold its length; a CHAR spans its whole sqllen, padding included.
  return (v.sqltype & ~1) == SQL_VARYING
             ? std::string_view(v.sqldata + 2, static_cast<size_t>(*reinterpret_cast<const short *>(v.sqldata)))
             : std::string_view(v.sqldata, static_cast<size_t>(v.sqllen));
}
} // namespace

bool FbStatement::Text(int i, std::string_view &text) const {
  const XSQLVAR &v = out_->sqlvar[i];
  const int type = v.sqltype & ~1;
  if ((type != SQL_TEXT && type != SQL_VARYING) || IsNull(i))
    return false;
  text = TextOf(v);
  return true;
}

bool FbStatement::Integer(int i, int32_t &value) const {
  const XSQLVAR &v = out_->sqlvar[i];
  const int type = v.sqltype & ~1;
  // 64-bit and scaled columns return false, so callers fall back to Value.
  if ((type != SQL_LONG && type != SQL_SHORT) || v.sqlscale != 0 || IsNull(i))
    return false;
  value =
      type == SQL_LONG ? *reinterpret_cast<const int32_t *>(v.sqldata) : *reinterpret_cast<const int16_t *>(v.sqldata);
  return true;
}

Variant FbStatement::Value(int i) {
  if (IsNull(i))
    return Variant::Null();
  XSQLVAR &v = out_->sqlvar[i];
  Column &c = cols_[static_cast<size_t>(i)];
  const char *data = v.sqldata;
  switch (v.sqltype & ~1) {
  case SQL_TEXT:
  case SQL_VARYING: {
    const std::string_view text = TextOf(v);
    // If the bytes match the previous row's text, the same Variant is returned instead of a new
    // copy.
    if (c.lastText.type() != Variant::Type::String || c.lastText.textView() != text)
      c.lastText = Variant::FromText(text);
    return c.lastText;
  }
  case SQL_TYPE_DATE:
  case SQL_TYPE_TIME:
  case SQL_TIMESTAMP: {
    std::tm t{};
    if ((v.sqltype & ~1) == SQL_TIMESTAMP)
      isc_decode_timestamp(reinterpret_cast<ISC_TIMESTAMP *>(v.sqldata), &t);
    else if ((v.sqltype & ~1) == SQL_TYPE_DATE)
      isc_decode_sql_date(reinterpret_cast<ISC_DATE *>(v.sqldata), &t);
    else
      isc_decode_sql_time(reinterpret_cast<ISC_TIME *>(v.sqldata), &t);
    return Variant::FromDate(DateOfTm(t));
  }
  case SQL_FLOAT:
    return Variant(static_cast<double>(*reinterpret_cast<const float *>(data)));
  case SQL_DOUBLE:
    return Variant(*reinterpret_cast<const double *>(data));
  case SQL_SHORT:
  case SQL_LONG:
  case SQL_INT64: {
    const int64_t n = (v.sqltype & ~1) == SQL_SHORT  ? *reinterpret_cast<const int16_t *>(data)
                      : (v.sqltype & ~1) == SQL_LONG ? *reinterpret_cast<const int32_t *>(data)
                                                     : *reinterpret_cast<const int64_t *>(data);
    if (v.sqlscale < 0)
      return Variant(static_cast<double>(n) / c.tens);
    return Variant(n);
  }
  default: // SQL_BLOB
    return Variant(ReadBlob(i));
  }
}

long long FbStatement::ValueBytes(int i) {
  if (IsNull(i))
    return 0;
  const XSQLVAR &v = out_->sqlvar[i];
  switch (v.sqltype & ~1) {
  case SQL_TEXT:
    return v.sqllen;
  case SQL_VARYING:
    return *reinterpret_cast<const short *>(v.sqldata);
  case SQL_SHORT:
  case SQL_LONG:
    return v.sqlscale < 0 ? 8 : 4; // as the data layer holds them
  case SQL_BLOB:
    // The whole blob is read just to count its bytes.
    return static_cast<long long>(ReadBlob(i).size());
  default:
    // Dates, floats and 64-bit integers count 8 bytes.
    return 8;
  }
}

std::string FbStatement::ReadBlob(int i) {
  ISC_STATUS_ARRAY st;
  isc_blob_handle blob = 0;
  // The column's buffer holds the blob id, which is opened on db_ through the transaction of the
  // last Execute.
  isc_open_blob2(st, db_, tr_, &blob, reinterpret_cast<ISC_QUAD *>(out_->sqlvar[i].sqldata), 0, nullptr);
  FbCheck(st);
  std::string bytes;
  char buf[32768];
  for (;;) {
    unsigned short got = 0;
    const ISC_STATUS r = isc_get_segment(st, &blob, &got, sizeof buf, buf);
    // isc_segment means the buffer filled with only part of a segment and more remains; any other
    // nonzero code ends the loop.
    if (r != 0 && r != isc_segment)
      break;
    bytes.append(buf, got);
  }
  // Reaching the end of the blob reports isc_segstr_eof; any other code is a failure.
  const bool eof = st[1] == isc_segstr_eof;
  // The message is taken before isc_close_blob, which reuses the same status vector.
  std::string message = eof ? std::string() : FbStatusMessage(st);
  isc_close_blob(st, &blob);
  if (!eof)
    throw FbError(message);
  return bytes;
}

} // namespace nrw
