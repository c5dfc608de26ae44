#include "data/FilterExpression.h"

#include "data/Field.h"
#include "data/Values.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

namespace nrw {

namespace {

enum class Tok { End, Ident, Number, String, Op, LParen, RParen, Comma };

struct Token {
  Tok kind = Tok::End;
  std::string text; // identifier / literal text / operator
  size_t pos = 0;
};

class Lexer {
public:
  explicit Lexer(const std::string &s) : s_(s) {}

  std::vector<Token> Run() {
    std::vector<Token> out;
    for (;;) {
      while (i_ < s_.size() && static_cast<unsigned char>(s_[i_]) <= ' ')
        ++i_;
      Token t;
      t.pos = i_;
      if (i_ >= s_.size()) {
        out.push_back(t);
        return out;
      }
      const char c = s_[i_];
      if (c == '(') {
        t.kind = Tok::LParen;
        ++i_;
      } else if (c == ')') {
        t.kind = Tok::RParen;
        ++i_;
      } else if (c == ',') {
        t.kind = Tok::Comma;
        ++i_;
      } else if (c == '\'') {
        t.kind = Tok::String;
        ++i_;
        for (;;) {
          if (i_ >= s_.size())
            Fail("unterminated text", t.pos);
          if (s_[i_] == '\'') {
            if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
              t.text += '\'';
              i_ += 2;
              continue;
            }
            ++i_;
            break;
          }
          t.text += s_[i_++];
        }
      } else if (c == '[') {
        t.kind = Tok::Ident;
        const size_t close = s_.find(']', i_);
        if (close == std::string::npos)
          Fail("missing ]", t.pos);
        t.text = s_.substr(i_ + 1, close - i_ - 1);
        i_ = close + 1;
      } else if (AsciiDigit(c) || (c == '.' && i_ + 1 < s_.size() && AsciiDigit(s_[i_ + 1]))) {
        t.kind = Tok::Number;
        const size_t from = i_;
        while (i_ < s_.size() && (AsciiDigit(s_[i_]) || s_[i_] == '.'))
          ++i_;
        t.text.assign(s_, from, i_ - from);
      } else if (c == '=' || c == '<' || c == '>' || c == '!') {
        t.kind = Tok::Op;
        t.text = c;
        ++i_;
        if (i_ < s_.size() && c != '=' && (s_[i_] == '=' || (c == '<' && s_[i_] == '>')))
          t.text += s_[i_++];
        if (t.text == "!")
          Fail("unknown operator", t.pos);
      } else if (c == '-') {
        t.kind = Tok::Op;
        t.text = "-";
        ++i_;
      } else if (AsciiLetter(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
        // A byte from 0x80 on is a letter of a name wherever it stands.
        t.kind = Tok::Ident;
        const size_t from = i_;
        while (i_ < s_.size() && (AsciiDigit(s_[i_]) || AsciiLetter(s_[i_]) || s_[i_] == '_' || s_[i_] == '.' ||
                                  static_cast<unsigned char>(s_[i_]) >= 0x80))
          ++i_;
        t.text.assign(s_, from, i_ - from);
      } else {
        Fail(std::string("unexpected character '") + c + "'", t.pos);
      }
      out.push_back(std::move(t));
    }
  }

  [[noreturn]] void Fail(const std::string &what, size_t pos) const {
    throw EDatabaseError("Invalid filter expression: " + what + " at position " + std::to_string(pos + 1) + " in \"" +
                         s_ + "\"");
  }

private:
  const std::string &s_;
  size_t i_ = 0;
};

enum class Cmp { Eq, Ne, Lt, Le, Gt, Ge };

} // namespace

struct FilterExpression::Node {
  enum class Kind { Or, And, Not, Compare, IsNull, In } kind;
  std::unique_ptr<Node> left, right;
  // Compare / IsNull / In: operands; field index -1 = literal
  int leftField = -1, rightField = -1;
  Variant leftValue, rightValue;
  Cmp op = Cmp::Eq;
  bool negate = false;
  std::vector<Variant> list;

  const Variant &Operand(std::span<const Variant> cells, int field, const Variant &lit) const {
    static const Variant null = Variant::Null();
    if (field < 0)
      return lit;
    return static_cast<size_t>(field) < cells.size() ? cells[static_cast<size_t>(field)] : null;
  }

  bool Eval(std::span<const Variant> cells) const {
    switch (kind) {
    case Kind::Or:
      return left->Eval(cells) || right->Eval(cells);
    case Kind::And:
      return left->Eval(cells) && right->Eval(cells);
    case Kind::Not:
      return !left->Eval(cells);
    case Kind::IsNull: {
      const Variant &v = Operand(cells, leftField, leftValue);
      return (v.isNull() || v.isEmpty()) != negate;
    }
    case Kind::In: {
      const Variant &v = Operand(cells, leftField, leftValue);
      if (v.isNull() || v.isEmpty())
        return false;
      bool found = false;
      for (const Variant &x : list)
        if (!x.isNull() && detail::CompareValues(v, x) == 0) {
          found = true;
          break;
        }
      return found != negate;
    }
    case Kind::Compare: {
      const Variant &a = Operand(cells, leftField, leftValue);
      const Variant &b = Operand(cells, rightField, rightValue);
      if (a.isNull() || a.isEmpty() || b.isNull() || b.isEmpty())
        return false;
      const int c = detail::CompareValues(a, b);
      switch (op) {
      case Cmp::Eq:
        return c == 0;
      case Cmp::Ne:
        return c != 0;
      case Cmp::Lt:
        return c < 0;
      case Cmp::Le:
        return c <= 0;
      case Cmp::Gt:
        return c > 0;
      case Cmp::Ge:
        return c >= 0;
      }
    }
    }
    return false;
  }
};

namespace {

using Node = FilterExpression::Node;

class Parser {
public:
  Parser(const std::string &text, const std::function<TField *(const std::string &)> &resolve)
      : text_(text), lexer_(text), resolve_(resolve) {
    toks_ = lexer_.Run();
  }

  std::unique_ptr<Node> Run() {
    auto n = Expr();
    if (Peek().kind != Tok::End)
      lexer_.Fail("unexpected '" + Describe(Peek()) + "'", Peek().pos);
    return n;
  }

private:
  struct Operand {
    TField *field = nullptr;
    Variant value;
    bool isNullLiteral = false;
  };

  const Token &Peek() const { return toks_[k_]; }
  const Token &Take() { return toks_[k_ < toks_.size() - 1 ? k_++ : k_]; }
  bool IsWord(const Token &t, const char *w) const { return t.kind == Tok::Ident && SameText(t.text, w); }
  static std::string Describe(const Token &t) {
    switch (t.kind) {
    case Tok::End:
      return "end of text";
    case Tok::LParen:
      return "(";
    case Tok::RParen:
      return ")";
    case Tok::Comma:
      return ",";
    case Tok::String:
      return "'" + t.text + "'";
    default:
      return t.text;
    }
  }

  std::unique_ptr<Node> Expr() {
    auto left = Term();
    while (IsWord(Peek(), "or")) {
      Take();
      auto n = std::make_unique<Node>();
      n->kind = Node::Kind::Or;
      n->left = std::move(left);
      n->right = Term();
      left = std::move(n);
    }
    return left;
  }

  std::unique_ptr<Node> Term() {
    auto left = Factor();
    while (IsWord(Peek(), "and")) {
      Take();
      auto n = std::make_unique<Node>();
      n->kind = Node::Kind::And;
      n->left = std::move(left);
      n->right = Factor();
      left = std::move(n);
    }
    return left;
  }

  std::unique_ptr<Node> Factor() {
    if (IsWord(Peek(), "not")) {
      Take();
      auto n = std::make_unique<Node>();
      n->kind = Node::Kind::Not;
      n->left = Factor();
      return n;
    }
    if (Peek().kind == Tok::LParen) {
      Take();
      auto n = Expr();
      Expect(Tok::RParen, ")");
      return n;
    }
    Operand a = ParseOperand();
    const Token &t = Peek();
    if (IsWord(t, "is")) {
      Take();
      auto n = std::make_unique<Node>();
      n->kind = Node::Kind::IsNull;
      if (IsWord(Peek(), "not")) {
        Take();
        n->negate = true;
      }
      if (!IsWord(Peek(), "null"))
        lexer_.Fail("NULL expected after IS", Peek().pos);
      Take();
      SetLeft(*n, a);
      return n;
    }
    bool negateIn = false;
    if (IsWord(t, "not")) {
      Take();
      negateIn = true;
      if (!IsWord(Peek(), "in"))
        lexer_.Fail("IN expected after NOT", Peek().pos);
    }
    if (IsWord(Peek(), "in")) {
      Take();
      auto n = std::make_unique<Node>();
      n->kind = Node::Kind::In;
      n->negate = negateIn;
      SetLeft(*n, a);
      Expect(Tok::LParen, "(");
      for (;;) {
        Operand x = ParseOperand();
        if (x.field)
          lexer_.Fail("a value expected in the IN list", toks_[k_ - 1].pos);
        n->list.push_back(a.field ? Typed(a.field, x.value) : x.value);
        if (Peek().kind == Tok::Comma) {
          Take();
          continue;
        }
        break;
      }
      Expect(Tok::RParen, ")");
      return n;
    }
    if (t.kind != Tok::Op || t.text == "-")
      lexer_.Fail("comparison expected, found '" + Describe(t) + "'", t.pos);
    const std::string op = Take().text;
    Operand b = ParseOperand();
    auto n = std::make_unique<Node>();
    if (a.isNullLiteral || b.isNullLiteral) {
      if (op != "=" && op != "<>" && op != "!=")
        lexer_.Fail("NULL compared with " + op, t.pos);
      n->kind = Node::Kind::IsNull;
      n->negate = op != "=";
      SetLeft(*n, a.isNullLiteral ? b : a);
      return n;
    }
    n->kind = Node::Kind::Compare;
    n->op = op == "="                  ? Cmp::Eq
            : op == "<>" || op == "!=" ? Cmp::Ne
            : op == "<"                ? Cmp::Lt
            : op == "<="               ? Cmp::Le
            : op == ">"                ? Cmp::Gt
                                       : Cmp::Ge;
    if (a.field && !b.field)
      b.value = Typed(a.field, b.value);
    else if (b.field && !a.field)
      a.value = Typed(b.field, a.value);
    SetLeft(*n, a);
    n->rightField = b.field ? b.field->Index() : -1;
    n->rightValue = b.value;
    return n;
  }

  void SetLeft(Node &n, const Operand &a) {
    n.leftField = a.field ? a.field->Index() : -1;
    n.leftValue = a.value;
  }

  Variant Typed(TField *field, const Variant &v) {
    try {
      return field->Convert(v);
    } catch (const Exception &e) {
      throw EDatabaseError("Invalid filter expression: " + VarToStr(v) + " does not fit field '" + field->FieldName() +
                           "' in \"" + text_ + "\"");
    }
  }

  void Expect(Tok kind, const char *what) {
    if (Peek().kind != kind)
      lexer_.Fail(std::string("'") + what + "' expected, found '" + Describe(Peek()) + "'", Peek().pos);
    Take();
  }

  Operand ParseOperand() {
    const Token &first = Take();
    const bool negative = first.kind == Tok::Op && first.text == "-";
    const Token &t = negative ? Take() : first;
    if (negative && t.kind != Tok::Number)
      lexer_.Fail("number expected after '-'", t.pos);
    Operand o;
    switch (t.kind) {
    case Tok::Number: {
      const std::string s = (negative ? "-" : "") + t.text;
      if (t.text.find('.') == std::string::npos) {
        o.value = Variant(static_cast<int64_t>(std::stoll(s)));
      } else {
        double d = 0;
        if (!detail::ParseNumber(s, d))
          lexer_.Fail("bad number '" + s + "'", t.pos);
        o.value = Variant(d);
      }
      return o;
    }
    case Tok::String:
      o.value = Variant(t.text);
      return o;
    case Tok::Ident:
      if (SameText(t.text, "null")) {
        o.isNullLiteral = true;
        o.value = Variant::Null();
        return o;
      }
      if (SameText(t.text, "and") || SameText(t.text, "or") || SameText(t.text, "not") || SameText(t.text, "is") ||
          SameText(t.text, "in"))
        lexer_.Fail("value expected, found '" + t.text + "'", t.pos);
      o.field = resolve_(t.text);
      if (!o.field)
        throw EDatabaseError("Field '" + t.text + "' not found");
      return o;
    default:
      lexer_.Fail("value expected, found '" + Describe(t) + "'", t.pos);
    }
  }

  const std::string &text_;
  Lexer lexer_;
  const std::function<TField *(const std::string &)> &resolve_;
  std::vector<Token> toks_;
  size_t k_ = 0;
};

} // namespace

FilterExpression::~FilterExpression() = default;

std::unique_ptr<FilterExpression> FilterExpression::Parse(const std::string &text,
                                                          const std::function<TField *(const std::string &)> &resolve) {
  std::unique_ptr<FilterExpression> e(new FilterExpression());
  if (Trim(text).empty())
    return e; // no condition: every row passes
  try {
    e->root_ = Parser(text, resolve).Run();
  } catch (const std::out_of_range &) {
    throw EDatabaseError("Invalid filter expression: number out of range in \"" + text + "\"");
  }
  return e;
}

bool FilterExpression::Matches(std::span<const Variant> cells) const { return !root_ || root_->Eval(cells); }

namespace {
void CollectEqualities(const Node *n, std::vector<FilterExpression::Equality> &out) {
  if (!n)
    return;
  if (n->kind == Node::Kind::And) {
    CollectEqualities(n->left.get(), out);
    CollectEqualities(n->right.get(), out);
    return;
  }
  if (n->kind != Node::Kind::Compare || n->op != Cmp::Eq || (n->leftField < 0) == (n->rightField < 0))
    return;
  const Variant &literal = n->leftField < 0 ? n->leftValue : n->rightValue;
  if (!literal.isNull() && !literal.isEmpty())
    out.push_back({n->leftField >= 0 ? n->leftField : n->rightField, literal});
}
} // namespace

std::vector<FilterExpression::Equality> FilterExpression::Equalities() const {
  std::vector<Equality> out;
  CollectEqualities(root_.get(), out);
  return out;
}

} // namespace nrw
