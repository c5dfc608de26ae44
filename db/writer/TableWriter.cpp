#include "TableWriter.h"

#include "rtl/Exceptions.h"
#include "rtl/IsoDate.h"

#include <soci/soci.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace nrw {

namespace {

// Firebird's RDB$FIELD_TYPE codes.
enum FbType : int {
  fbSmallint = 7,
  fbInteger = 8,
  fbFloat = 10,
  fbDate = 12,
  fbTime = 13,
  fbChar = 14,
  fbBigint = 16,
  fbDouble = 27,
  fbTimestamp = 35,
  fbVarchar = 37,
  fbBlob = 261
};

enum class SlotKind { Int, Decimal, Float, Date, Timestamp, Text, Blob };

std::string Upper(std::string s) {
  for (auto &c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string &s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
    ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
    --e;
  return s.substr(b, e - b);
}

bool ParseInt(const std::string &text, long long &out) {
  std::string t = Trim(text);
  if (t.empty())
    return false;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  return ec == std::errc() && p == t.data() + t.size();
}

bool ParseDouble(const std::string &text, double &out) {
  std::string t = Trim(text);
  if (t.empty())
    return false;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  return ec == std::errc() && p == t.data() + t.size();
}

// "YYYY-MM-DD" or, when timeAllowed, with a time (rtl/IsoDate.h).
bool ParseDate(const std::string &text, bool timeAllowed, std::tm &out) {
  IsoDateTime v;
  if (!ParseIsoDate(text, timeAllowed, v))
    return false;
  out = std::tm{};
  out.tm_year = v.year - 1900;
  out.tm_mon = v.month - 1;
  out.tm_mday = v.day;
  out.tm_hour = v.hour;
  out.tm_min = v.minute;
  out.tm_sec = v.second;
  return true;
}

struct Column {
  std::string name;
  SlotKind kind = SlotKind::Text;
  int scale = 0; // decimals of a NUMERIC column
};

struct Slot {
  long long i = 0;
  double d = 0;
  std::string s;
  std::tm t{};
  std::unique_ptr<soci::blob> blob;
  soci::indicator ind = soci::i_ok;
};

} // namespace

double RoundHalfAway(double value, int decimals) {
  double factor = std::pow(10.0, decimals);
  double scaled = std::floor(std::fabs(value) * factor + 0.5 + 1e-9);
  return std::copysign(scaled / factor, value);
}

std::string DbValue::describe() const {
  switch (kind_) {
  case Kind::Null:
    return "null";
  case Kind::Int:
    return std::to_string(int_);
  case Kind::Float: {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", float_);
    return buf;
  }
  case Kind::Text:
    return "'" + text_ + "'";
  }
  return "";
}

struct TableWriter::Impl {
  soci::session &session;
  std::string table;
  std::string sql;
  std::vector<Column> columns;
  std::vector<Slot> slots;
  bool hasBlob = false;
  std::unique_ptr<soci::statement> statement;

  Impl(soci::session &s, std::string t) : session(s), table(std::move(t)) {}

  [[noreturn]] void fail(const Column &c, const DbValue &v, const char *why) const {
    throw EDatabaseError("Cannot store " + v.describe() + " in " + table + "." + c.name + ": " + why);
  }

  void loadColumns(const std::string &columnList) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= columnList.size()) {
      size_t comma = columnList.find(',', start);
      if (comma == std::string::npos)
        comma = columnList.size();
      std::string name = Upper(Trim(columnList.substr(start, comma - start)));
      if (name.empty())
        throw EDatabaseError("Empty column name in the list for " + table);
      names.push_back(name);
      start = comma + 1;
    }
    for (const std::string &name : names) {
      int type = 0, scale = 0;
      soci::indicator scaleInd = soci::i_ok;
      std::string relation = table, field = name;
      soci::statement st = (session.prepare << "select f.RDB$FIELD_TYPE, f.RDB$FIELD_SCALE "
                                               "from RDB$RELATION_FIELDS rf join RDB$FIELDS f "
                                               "on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                               "where rf.RDB$RELATION_NAME = :t and "
                                               "rf.RDB$FIELD_NAME = :f",
                            soci::use(relation), soci::use(field), soci::into(type), soci::into(scale, scaleInd));
      st.execute(true);
      if (!st.got_data())
        throw EDatabaseError("Unknown column " + table + "." + name);
      Column c;
      c.name = name;
      if (scaleInd == soci::i_null)
        scale = 0;
      switch (type) {
      case fbSmallint:
      case fbInteger:
      case fbBigint:
        c.kind = scale < 0 ? SlotKind::Decimal : SlotKind::Int;
        c.scale = -scale;
        break;
      case fbFloat:
      case fbDouble:
        c.kind = SlotKind::Float;
        break;
      case fbDate:
        c.kind = SlotKind::Date;
        break;
      case fbTimestamp:
        c.kind = SlotKind::Timestamp;
        break;
      case fbChar:
      case fbVarchar:
        c.kind = SlotKind::Text;
        break;
      case fbBlob:
        c.kind = SlotKind::Blob;
        hasBlob = true;
        break;
      default:
        throw EDatabaseError("Unsupported column type of " + table + "." + name);
      }
      columns.push_back(c);
    }
    slots = std::vector<Slot>(columns.size());
    sql = "insert into " + table + " (";
    std::string values;
    for (size_t i = 0; i < columns.size(); ++i) {
      sql += (i ? ", " : "") + columns[i].name;
      values += (i ? ", :c" : ":c") + std::to_string(i);
    }
    sql += ") values (" + values + ")";
  }

  void fill(size_t index, const DbValue &v) {
    const Column &c = columns[index];
    Slot &slot = slots[index];
    slot.ind = soci::i_ok;
    if (v.kind() == DbValue::Kind::Null) {
      slot.ind = soci::i_null;
      return;
    }
    switch (c.kind) {
    case SlotKind::Int:
      if (v.kind() == DbValue::Kind::Int)
        slot.i = v.asInt();
      else if (v.kind() == DbValue::Kind::Float && std::trunc(v.asFloat()) == v.asFloat())
        slot.i = static_cast<long long>(v.asFloat());
      else if (v.kind() != DbValue::Kind::Text || !ParseInt(v.asText(), slot.i))
        fail(c, v, "not an integer");
      break;
    case SlotKind::Decimal:
    case SlotKind::Float: {
      double d = 0;
      if (v.kind() == DbValue::Kind::Int)
        d = static_cast<double>(v.asInt());
      else if (v.kind() == DbValue::Kind::Float)
        d = v.asFloat();
      else if (!ParseDouble(v.asText(), d))
        fail(c, v, "not a number");
      if (!std::isfinite(d))
        fail(c, v, "not a finite number");
      slot.d = c.kind == SlotKind::Decimal ? RoundHalfAway(d, c.scale) : d;
      break;
    }
    case SlotKind::Date:
    case SlotKind::Timestamp:
      if (v.kind() != DbValue::Kind::Text || !ParseDate(v.asText(), c.kind == SlotKind::Timestamp, slot.t))
        fail(c, v, "not a date (YYYY-MM-DD)");
      break;
    case SlotKind::Text:
      if (v.kind() == DbValue::Kind::Text)
        slot.s = v.asText();
      else if (v.kind() == DbValue::Kind::Int)
        slot.s = std::to_string(v.asInt());
      else
        fail(c, v, "a number given for a text column");
      break;
    case SlotKind::Blob:
      if (v.kind() != DbValue::Kind::Text)
        fail(c, v, "only text fills a blob");
      slot.s = v.asText();
      break;
    }
  }

  void prepare() {
    statement = std::make_unique<soci::statement>(session);
    for (size_t i = 0; i < columns.size(); ++i) {
      Slot &slot = slots[i];
      switch (columns[i].kind) {
      case SlotKind::Int:
        statement->exchange(soci::use(slot.i, slot.ind));
        break;
      case SlotKind::Decimal:
      case SlotKind::Float:
        statement->exchange(soci::use(slot.d, slot.ind));
        break;
      case SlotKind::Date:
      case SlotKind::Timestamp:
        statement->exchange(soci::use(slot.t, slot.ind));
        break;
      case SlotKind::Text:
        statement->exchange(soci::use(slot.s, slot.ind));
        break;
      case SlotKind::Blob:
        // A blob is written anew for every row.
        slot.blob = std::make_unique<soci::blob>(session);
        if (slot.ind == soci::i_ok && !slot.s.empty())
          slot.blob->write(0, slot.s.data(), slot.s.size());
        statement->exchange(soci::use(*slot.blob, slot.ind));
        break;
      }
    }
    statement->alloc();
    statement->prepare(sql);
    statement->define_and_bind();
  }
};

TableWriter::TableWriter(soci::session &session, const std::string &table, const std::string &columns)
    : impl_(std::make_unique<Impl>(session, Upper(Trim(table)))) {
  impl_->loadColumns(columns);
}

TableWriter::~TableWriter() = default;

void TableWriter::insert(const DbRow &row) {
  if (row.size() != impl_->columns.size())
    throw EDatabaseError("Row " + std::to_string(rows_ + 1) + " for " + impl_->table + " has " +
                         std::to_string(row.size()) + " values for " + std::to_string(impl_->columns.size()) +
                         " columns");
  for (size_t i = 0; i < row.size(); ++i)
    impl_->fill(i, row[i]);
  try {
    if (impl_->hasBlob || !impl_->statement)
      impl_->prepare();
    impl_->statement->execute(true);
  } catch (const soci::soci_error &e) {
    impl_->statement.reset();
    throw EDatabaseError(std::string("Insert into ") + impl_->table + " failed: " + e.what());
  }
  ++rows_;
}

} // namespace nrw
