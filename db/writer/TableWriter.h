#pragma once
// Row insertion into one table through one prepared statement, values given
// loosely (number, text, null) and converted to each column's declared type.
// Used by the test fixtures and the demo-data generator; the reports never write.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace soci {
class session;
}

namespace nrw {

// One cell of a row: null, integer, float or text. Dates are text
// "YYYY-MM-DD" (or "YYYY-MM-DD HH:MM:SS" for timestamps).
class DbValue {
public:
  enum class Kind { Null, Int, Float, Text };
  DbValue(std::nullptr_t = nullptr) {}
  DbValue(int v) : kind_(Kind::Int), int_(v) {}
  DbValue(long v) : kind_(Kind::Int), int_(v) {}
  DbValue(long long v) : kind_(Kind::Int), int_(v) {}
  DbValue(double v) : kind_(Kind::Float), float_(v) {}
  DbValue(const char *v) : kind_(v ? Kind::Text : Kind::Null), text_(v ? v : "") {}
  DbValue(std::string v) : kind_(Kind::Text), text_(std::move(v)) {}

  Kind kind() const { return kind_; }
  std::int64_t asInt() const { return int_; }
  double asFloat() const { return float_; }
  const std::string &asText() const { return text_; }
  std::string describe() const;

private:
  Kind kind_ = Kind::Null;
  std::int64_t int_ = 0;
  double float_ = 0;
  std::string text_;
};

using DbRow = std::vector<DbValue>;

// Prepares "insert into <table> (<columns>) values (?, ...)" once and runs it
// per row. Money columns (NUMERIC with scale) get the value rounded half away
// from zero to their scale, so 1.005 stores 1.01. A value that does not fit
// its column (text in an integer column, a malformed date, a wrong number of
// values) is an EDatabaseError naming table, column and value. Does not commit.
class TableWriter {
public:
  TableWriter(soci::session &session, const std::string &table, const std::string &columns);
  ~TableWriter();
  TableWriter(const TableWriter &) = delete;
  TableWriter &operator=(const TableWriter &) = delete;

  void insert(const DbRow &row);
  std::int64_t rowsWritten() const { return rows_; }

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::int64_t rows_ = 0;
};

// Rounds half away from zero to `decimals` places, guarding against binary
// representation (1.005 → 1.01).
double RoundHalfAway(double value, int decimals);

} // namespace nrw
