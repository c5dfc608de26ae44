#include "data/SqlLiterals.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {
namespace {

using T = Variant::Type;

std::string numberLiteral(double v) {
  if (!std::isfinite(v))
    throw EConvertError("Valor numérico inválido para SQL");
  char buf[400];
  // Plain digits for amounts; an exponent only for sizes no amount reaches.
  auto fmt = std::fabs(v) < 1e15 ? std::chars_format::fixed : std::chars_format::scientific;
  auto res = std::to_chars(buf, buf + sizeof buf, v, fmt);
  std::string s(buf, res.ptr);
  return s == "-0" ? "0" : s;
}

std::string isoDateTime(TDateTime d, bool withTime) {
  int y, m, day, h, n, s, ms;
  DecodeDate(d, y, m, day);
  DecodeTime(d, h, n, s, ms);
  char buf[40];
  if (!withTime || (h == 0 && n == 0 && s == 0 && ms == 0))
    std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d'", y, m, day);
  else if (ms == 0)
    std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d %02d:%02d:%02d'", y, m, day, h, n, s);
  else
    std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d %02d:%02d:%02d.%03d'", y, m, day, h, n, s, ms);
  return buf;
}

[[noreturn]] void refuse(const Variant &value, const char *what) {
  std::string shown = value.type() == T::Array ? std::string("(array)") : VarToStr(value);
  throw EConvertError("'" + shown + "' is not a valid " + what + " value for SQL");
}

int64_t integerOf(const Variant &value) {
  switch (value.type()) {
  case T::Int:
  case T::Bool:
    return value.toInt64();
  case T::Float:
  case T::Date: {
    double v = value.toDouble();
    if (!std::isfinite(v) || v != std::trunc(v) || std::fabs(v) >= 9.2e18)
      refuse(value, "integer");
    return static_cast<int64_t>(v);
  }
  case T::String: {
    int64_t v;
    if (!TryStrToInt64(Trim(value.toString()), v))
      refuse(value, "integer");
    return v;
  }
  default:
    refuse(value, "integer");
  }
}

double floatOf(const Variant &value) {
  if (value.type() == T::String) {
    double v;
    if (!TryStrToFloat(value.toString(), v))
      refuse(value, "numeric");
    return v;
  }
  if (value.type() == T::Array)
    refuse(value, "numeric");
  return value.toDouble();
}

TDateTime dateOf(const Variant &value, bool withTime) {
  if (value.type() == T::String)
    return withTime ? StrToDateTime(value.toString()) : StrToDate(value.toString());
  if (value.type() == T::Float || value.type() == T::Date || value.type() == T::Int)
    return value.toDouble();
  refuse(value, "date");
}

bool validOperator(const std::string &op) {
  return op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

bool validColumnName(const std::string &name) {
  if (name.empty())
    return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
          c == '$'))
      return false;
  return true;
}

} // namespace

std::string ValorParaSQL(const Variant &value) {
  switch (value.type()) {
  case T::Empty:
  case T::Null:
    return "NULL";
  case T::Bool:
    return value.toBool() ? "1" : "0";
  case T::Int:
    return IntToStr(value.toInt64());
  case T::Float:
    return numberLiteral(value.toDouble());
  case T::Date:
    return isoDateTime(value.toDouble(), true);
  case T::String:
    return QuotedStr(value.toString());
  default:
    refuse(value, "scalar");
  }
}

std::string ValorParaSQL(const Variant &value, TFieldType type) {
  if (value.isNull() || value.isEmpty())
    return "NULL";
  switch (type) {
  case ftString:
    if (value.type() == T::Array)
      refuse(value, "text");
    return QuotedStr(value.type() == T::Date ? DateTimeToStr(value.toDouble()) : value.toString());
  case ftSmallint:
  case ftInteger:
  case ftLargeint:
    return IntToStr(integerOf(value));
  case ftFloat:
  case ftBCD:
    return numberLiteral(floatOf(value));
  case ftDate:
    return isoDateTime(DateOf(dateOf(value, false)), false);
  case ftDateTime:
    return isoDateTime(dateOf(value, true), true);
  case ftBoolean:
    if (value.type() == T::Array)
      refuse(value, "boolean");
    return value.toBool() ? "1" : "0";
  default:
    refuse(value, "literal");
  }
}

std::string ValorParaSQLCondicao(const std::string &fieldName, const Variant &value, TFieldType type,
                                 const std::string &op, bool pessoa) {
  if (!validOperator(op))
    throw EConvertError("Operador inválido para SQL: '" + op + "'");
  std::string column = pessoa ? std::string("CODIGOPESSOAFIN") : fieldName;
  if (!validColumnName(column))
    throw EConvertError("Nome de coluna inválido para SQL: '" + column + "'");
  return column + " " + op + " " + (pessoa ? ValorParaSQL(value, ftInteger) : ValorParaSQL(value, type));
}

std::string ValorParaFiltro(const Variant &value) {
  switch (value.type()) {
  case T::Empty:
  case T::Null:
    return "NULL";
  case T::Bool:
    return value.toBool() ? "1" : "0";
  case T::Int:
    return IntToStr(value.toInt64());
  case T::Float:
    return numberLiteral(value.toDouble());
  case T::Date:
    return QuotedStr(DateTimeToStr(value.toDouble()));
  case T::String:
    return QuotedStr(value.toString());
  default:
    refuse(value, "scalar");
  }
}

} // namespace nrw
