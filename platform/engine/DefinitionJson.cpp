/*
 * Parses a definition's text with the JSON library's event-driven parser and builds the tree
 * itself, so it can refuse a key repeated in one object and put parse errors in its own words.
 * Document receives each event and places each value or new container through slot. It keeps a
 * stack of open containers whose keys and list positions give a repeated key its path. A handler
 * that refuses stores its message in fault_ and returns false, which stops the parse, and Read
 * raises that message as an Exception.
 */
#include "engine/DefinitionJson.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

namespace nrw {

using nlohmann::json;

namespace {

// The document built event by event, its open objects and lists kept to
// name a key given twice by its path.
class Document : public nlohmann::json_sax<json> {
public:
  explicit Document(const std::string &text) : text_(text) {}

  json Read() {
    // sax_parse returns false when a handler returned false, and each handler that does so sets
    // fault_ first.
    if (!json::sax_parse(text_, this))
      throw Exception(fault_);
    return std::move(root_);
  }

  bool null() override { return value(nullptr); }
  bool boolean(bool v) override { return value(v); }
  bool number_integer(number_integer_t v) override { return value(v); }
  bool number_unsigned(number_unsigned_t v) override { return value(v); }
  bool number_float(number_float_t v, const string_t &) override { return value(v); }
  bool string(string_t &v) override { return value(std::move(v)); }
  bool binary(binary_t &) override { return value(nullptr); }
  bool start_object(std::size_t) override { return open(json::object()); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t &k) override {
    // Keys arrive only inside objects, so an open object is on the stack. Values are stored as
    // they arrive, so a key already in this object was given before in it.
    Open &o = open_.back();
    if (o.node->contains(k)) {
      fault_ = "\"" + Path(k) + "\" is given twice: a key is given once";
      return false;
    }
    o.key = k;
    return true;
  }
  bool parse_error(std::size_t position, const std::string &, const nlohmann::detail::exception &e) override {
    fault_ = "not JSON: " + Where(position) + ": " + Fault(e.what());
    return false;
  }

private:
  // An object or list being read: its node, and where the next value goes.
  struct Open {
    json *node;
    std::string key;
    size_t index = 0;
  };

  // The key's name as messages show it: "page.lines", "sections[2].height".
  std::string Path(const std::string &last) const {
    std::string path;
    for (size_t i = 0; i < open_.size(); ++i) {
      const Open &o = open_[i];
      // Each container but the innermost adds the key or position under which its open child sits,
      // and the innermost, an object, adds the repeated key. For
      // {"sections":[{},{},{"height":1,"height":2}]} the stack holds the root (key sections), the
      // list (index 2) and the third object, which gives "sections[2].height".
      const bool inner = i + 1 < open_.size();
      if (o.node->is_array() && inner)
        path += "[" + std::to_string(o.index) + "]";
      else if (o.node->is_object())
        path += (path.empty() ? "" : ".") + (inner ? o.key : last);
    }
    return path;
  }
  // Where the next value goes: the root, a list's end, an object's key.
  json *slot(json &&v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Open &o = open_.back();
    if (o.node->is_array()) {
      o.node->push_back(std::move(v));
      return &o.node->back();
    }
    json &at = (*o.node)[o.key];
    at = std::move(v);
    return &at;
  }
  bool value(json &&v) {
    slot(std::move(v));
    // A list's index counts the values already in it, so it is the position of the next one;
    // objects need no count.
    if (!open_.empty() && open_.back().node->is_array())
      ++open_.back().index;
    return true;
  }
  bool open(json &&v) {
    json *node = slot(std::move(v));
    // The parent list's index is raised in close, not here, so Path shows this container's own
    // position while it is open.
    open_.push_back({node, "", 0});
    return true;
  }
  bool close() {
    open_.pop_back();
    if (!open_.empty() && open_.back().node->is_array())
      ++open_.back().index;
    return true;
  }

  // "line 3, column 12" of the character read last, byte `position` (from 1) of the text.
  std::string Where(std::size_t position) const {
    // at is the 0-based offset of that character, clamped to the end of the text.
    const size_t at = std::min(position > 0 ? position - 1 : 0, text_.size());
    const size_t lineStart = at == 0 ? std::string::npos : text_.rfind('\n', at - 1);
    const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    const long line = 1 + std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(from), '\n');
    return "line " + std::to_string(line) + ", column " + std::to_string(1 + Length(text_.substr(from, at - from)));
  }
  // What belongs there and what was found, in words, from the parser's text
  // ("... - unexpected '}'; expected string literal").
  static std::string Fault(const std::string &what) {
    static const std::pair<const char *, const char *> kTokens[] = {
        {"string literal", "a key in double quotes"},
        {"':'", "':' after the key"},
        {"'}'", "',' or the object's closing '}'"},
        {"']'", "',' or the list's closing ']'"},
        {"'[', '{', or a literal",
         "a value (a text in double quotes, a number, true, false, null, a list or an object)"},
        {"end of input", "nothing after the definition's object"},
    };
    static const std::pair<const char *, const char *> kFound[] = {
        {"string literal", "a text"}, {"number literal", "a number"}, {"true literal", "true"},
        {"false literal", "false"},   {"null literal", "null"},       {"end of input", "the end of the text"},
    };
    // When the parser names the token it wanted, its message ends with "; expected " and that
    // token; 11 is the length of that marker.
    const size_t at = what.rfind("; expected ");
    std::string expected = at == std::string::npos ? "" : what.substr(at + 11);
    for (const auto &[name, words] : kTokens)
      if (expected == name)
        expected = words;
    // 14 is the length of " - unexpected ", and the found token runs from there to the "; expected
    // " part. A token missing from the tables, such as '}', stays as the parser wrote it, so "...
    // - unexpected '}'; expected string literal" becomes "expected a key in double quotes, found
    // '}'".
    const size_t unexpected = what.find(" - unexpected ");
    if (unexpected != std::string::npos) {
      std::string found =
          what.substr(unexpected + 14, at == std::string::npos ? std::string::npos : at - unexpected - 14);
      for (const auto &[name, words] : kFound)
        if (found == name)
          found = words;
      return expected.empty() ? "unexpected " + found : "expected " + expected + ", found " + found;
    }
    // A message with no unexpected token is classed by the first of these phrases it contains,
    // checked in this order.
    std::string fault = "a word that is no JSON";
    if (what.find("invalid literal") != std::string::npos)
      fault = "a word that is no value (a text takes double quotes)";
    else if (what.find("control character") != std::string::npos)
      fault = "a text holds a control character (a line break, a tab) that must be escaped";
    else if (what.find("missing closing quote") != std::string::npos)
      fault = "a text lacks its closing quote";
    else if (what.find("number") != std::string::npos)
      fault = "a number that is no JSON number";
    return expected.empty() ? fault : fault + "; expected " + expected;
  }

  // Held by reference, so the text must outlive the Document, as it does during
  // ReadDefinitionJson's call.
  const std::string &text_;
  json root_;
  std::vector<Open> open_;
  std::string fault_;
};

} // namespace

json ReadDefinitionJson(const std::string &text) { return Document(text).Read(); }

} // namespace nrw
