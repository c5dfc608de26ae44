#include "engine/QueryMarkers.h"

#include <cctype>

#include "data/Inclusion.h"
#include "engine/Params.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

namespace nrw {

namespace {

const std::string kMarker = "{INCLUSION(";

bool IsColumnName(const std::string &s) {
  if (s.empty() || s.front() == '.' || s.back() == '.')
    return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' && c != '.')
      return false;
  return true;
}

} // namespace

std::string ExpandInclusionMarkers(const std::string &sql, const TnpqPowerParam &params) {
  const std::string upper = UpperCase(sql);
  size_t at = upper.find(kMarker);
  if (at == std::string::npos)
    return sql;
  std::string out;
  size_t from = 0;
  for (; at != std::string::npos; at = upper.find(kMarker, from)) {
    const size_t close = sql.find(")}", at);
    if (close == std::string::npos)
      throw Exception("Marcador de inclusão sem fim na consulta: " + sql.substr(at, 40));
    const std::string inner = sql.substr(at + kMarker.size(), close - at - kMarker.size());
    const std::string marker = sql.substr(at, close + 2 - at);
    const size_t comma = inner.find(',');
    const std::string column = Trim(inner.substr(0, comma));
    const std::string name = comma == std::string::npos ? "" : Trim(inner.substr(comma + 1));
    if (!IsColumnName(column) || name.empty() || name.find(',') != std::string::npos)
      throw Exception("Marcador de inclusão inválido na consulta: " + marker);
    std::string condition;
    try {
      condition = FilterInterval(column, params.GetValues(name), tiCodigo, true, 0);
    } catch (const EConvertError &e) {
      throw EConvertError(name + ": " + e.what());
    }
    out.append(sql, from, at - from);
    out += condition;
    from = close + 2;
  }
  out.append(sql, from, std::string::npos);
  return out;
}

} // namespace nrw
