#include "ConversionFault.h"

#include <algorithm>
#include <vector>

#include "engine/Params.h"
#include "rtl/StrUtils.h"

namespace nrw::host {

std::string ConversionFault(const std::string &message, const std::optional<TnrwDefinition> &def,
                            const TnpqPowerParam &params, const std::string &param) {
  static const std::pair<const char *, std::vector<std::string>> kConversions[] = {
      {"' is not a valid date", {"date"}},
      {"' is not a valid integer value", {"integer", "reference"}},
  };
  if (!def || message.empty() || message[0] != '\'')
    return "";
  for (const auto &[tail, kinds] : kConversions) {
    const size_t end = message.rfind(tail);
    if (end == std::string::npos || end == 0)
      continue;
    const std::string text = Trim(message.substr(1, end - 1));
    std::string names;
    for (const TnrwParamDef &p : def->parameters) {
      if (std::find(kinds.begin(), kinds.end(), p.kind) == kinds.end() || Trim(params.GetValues(p.name)) != text ||
          (!param.empty() && !SameText(p.name, param)))
        continue;
      names += (names.empty() ? "" : " or ") + p.name + (p.caption.empty() ? "" : " (" + p.caption + ")");
    }
    if (!names.empty())
      return "--param " + names + ": " + message;
  }
  return "";
}

} // namespace nrw::host
