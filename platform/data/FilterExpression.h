#pragma once
// Data-set filter texts:
//   expr   := term {OR term}
//   term   := factor {AND factor}
//   factor := NOT factor | '(' expr ')' | operand op operand
//           | operand IS [NOT] NULL | operand [NOT] IN '(' operand {',' operand} ')'
//   op     := = | <> | != | < | <= | > | >=
//   operand:= field | [field name] | number | 'text' ('' for a quote) | NULL
// Keywords and field names in any case. A literal compared with a field is
// taken in the field's type; a comparison with a Null value is false;
// "= NULL" means IS NULL. A bad text raises EDatabaseError.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "rtl/Variant.h"

namespace nrw {

class TField;

class FilterExpression {
public:
  // `resolve` answers the field of a name, or nullptr when there is none.
  static std::unique_ptr<FilterExpression> Parse(const std::string &text,
                                                 const std::function<TField *(const std::string &)> &resolve);
  ~FilterExpression();
  // True when the row (cells by field index) passes.
  bool Matches(std::span<const Variant> cells) const;
  // The "field = literal" comparisons joined by AND at the top of the text:
  // a row passes only when each of its fields equals its literal (taken in
  // the field's type), so they can select the candidates of a filter.
  struct Equality {
    int field;
    Variant value;
  };
  std::vector<Equality> Equalities() const;

  struct Node;

private:
  FilterExpression() = default;
  std::unique_ptr<Node> root_;
};

} // namespace nrw
