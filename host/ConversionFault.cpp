/*
 * Turns a run-time library's conversion error into one that names the report parameters it came
 * from. An unquoted message is tied only to `param` when the definition declares it. A quoted one
 * is matched by its tail to the parameter kinds that convert such text, and every parameter of
 * those kinds whose trimmed value equals the quoted text is named. "" means no parameter could be
 * named.
 */
#include "ConversionFault.h"

#include <algorithm>
#include <vector>

#include "engine/Params.h"
#include "rtl/StrUtils.h"

namespace nrw::host {

namespace {

std::string Named(const TnrwParamDef &p) { return p.name + (p.caption.empty() ? "" : " (" + p.caption + ")"); }

} // namespace

std::string ConversionFault(const std::string &message, const std::optional<TnrwDefinition> &def,
                            const TnpqPowerParam &params, const std::string &param) {
  static const std::pair<const char *, std::vector<std::string>> kConversions[] = {
      {"' is not a valid date", {"date"}},
      {"' is not a valid integer value", {"integer", "reference"}},
  };
  if (!def || message.empty())
    return "";
  // A conversion of its own that names the parameter (a provider's, of the
  // value the report handed it under the same name) says what it expected.
  if (message[0] != '\'') {
    for (const TnrwParamDef &p : def->parameters)
      if (!param.empty() && SameText(p.name, param))
        return "--param " + Named(p) + ": " + message;
    return "";
  }
  for (const auto &[tail, kinds] : kConversions) {
    const size_t end = message.rfind(tail);
    if (end == std::string::npos || end == 0)
      continue;
    // For "'' is not a valid date", end is 1, so text is "" and blank date parameters match.
    const std::string text = Trim(message.substr(1, end - 1));
    std::string names;
    for (const TnrwParamDef &p : def->parameters) {
      if (std::find(kinds.begin(), kinds.end(), p.kind) == kinds.end() || Trim(params.GetValues(p.name)) != text ||
          (!param.empty() && !SameText(p.name, param)))
        continue;
      // Several matches are joined, as "pA or pB (Caption)".
      names += (names.empty() ? "" : " or ") + Named(p);
    }
    if (!names.empty())
      return "--param " + names + ": " + message;
  }
  return "";
}

} // namespace nrw::host
