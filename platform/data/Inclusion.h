#pragma once
// Inclusion lists: the dialog's text of codes and code ranges, such as
// "1;3;10-20" or "-2..-1, 5", turned into a condition on one column.
//
// Syntax: items separated by ';' or ','; blanks around items and empty items
// are ignored. An item is an integer or a range "a-b" or "a..b" (a <= b); a
// '-' right before a number's digits is its sign, so "-2-5" is -2..5 and
// "-5--2" is -5..-2. Anything else raises EConvertError naming the item, so
// no text but integer literals ever reaches the condition.
//
// The condition is "(COL = 1 or COL = 3 or (COL >= 10 and COL <= 20))" with
// the column text repeated exactly as given; it is valid SQL and a valid
// data-set filter. Codes and ranges that touch or overlap are merged first
// ("1;2;3;5-9;8" gives 1-3 and 5-9) and the terms come in ascending order. A
// list that still has more than kMaxInclusionTerms terms is refused: the
// database engine's parser overflows its stack on a condition of some twenty
// thousand terms, and a few thousand already cost seconds per statement. The
// inclusion kinds, the reserved argument, the mode and the extra number do not
// change the condition. Messages quote at most 80 characters of an item.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace nrw {

enum TnTipoInclusao { tiCodigo = 0, tiDescricao = 1 };

// A set of inclusion kinds: FilterInterval(col, text, tiCodigo, ...) or
// {tiCodigo, tiDescricao}.
class TnTiposInclusao {
public:
  constexpr TnTiposInclusao() = default;
  constexpr TnTiposInclusao(TnTipoInclusao kind) : bits_(1u << kind) {}
  constexpr TnTiposInclusao(std::initializer_list<TnTipoInclusao> kinds) {
    for (TnTipoInclusao k : kinds)
      bits_ |= 1u << k;
  }
  constexpr bool Contains(TnTipoInclusao kind) const { return bits_ & (1u << kind); }

private:
  unsigned bits_ = 0;
};

struct TnIntervaloInclusao {
  int64_t low, high; // equal for a single code
};

constexpr int kMaxInclusionTerms = 2000;

// The items of an inclusion text in their order; none for a blank text.
std::vector<TnIntervaloInclusao> ParseInclusion(const std::string &text);
// The same ranges ascending, those that touch or overlap merged into one.
std::vector<TnIntervaloInclusao> MergeInclusion(std::vector<TnIntervaloInclusao> items);
// ParseInclusion then MergeInclusion; EConvertError beyond kMaxInclusionTerms.
std::vector<TnIntervaloInclusao> InclusionTerms(const std::string &text);

// "" for a blank text; with `flag` the condition is preceded by " and ".
std::string FilterInterval(const std::string &column, const std::string &text, TnTiposInclusao kinds, int reserved,
                           bool flag, int mode, int extra = 0);
// The same without the reserved argument: (column, text, kinds, flag, mode[, extra]).
std::string FilterInterval(const std::string &column, const std::string &text, TnTiposInclusao kinds, bool flag,
                           int mode, int extra = 0);

// True when `value` is one of the codes or inside one of the ranges; false for
// a blank text.
bool CheckInInclusion(int64_t value, const std::string &text, TnTiposInclusao kinds = tiCodigo);

} // namespace nrw
