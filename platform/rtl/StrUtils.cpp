#include "rtl/StrUtils.h"

#include <cctype>

namespace nrw {

int CompareText(const std::string &a, const std::string &b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = std::toupper(static_cast<unsigned char>(a[i]));
    int cb = std::toupper(static_cast<unsigned char>(b[i]));
    if (ca != cb)
      return ca - cb;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool SameText(const std::string &a, const std::string &b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

} // namespace nrw
