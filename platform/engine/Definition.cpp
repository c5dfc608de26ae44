/*
 * Reads a report definition from JSON text into a TnrwDefinition and checks it. LoadDefinition
 * reads a regular file of bounded size and hands its text to Parse as a whole definition, while
 * ParseDefinition parses text without requiring the keys every report's definition holds. Parse
 * walks the top object through Keys, which records each key it is asked for so that Done can
 * refuse any key left unread. It builds sections, objects, variables, the query and parameters
 * with the Parse helpers, then runs the checks that span sections. JSON errors and the checks'
 * Exceptions leave Parse as one Exception prefixed with the origin, and LacksOf names the first
 * thing a given definition lacks of a report's own one.
 */
#include "engine/Definition.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/DefinitionJson.h"
#include "engine/LineParts.h"
#include "rtl/Exceptions.h"
#include "rtl/RegularFile.h"
#include "rtl/StrUtils.h"

namespace nrw {

using nlohmann::json;

namespace {

// What a JSON value is, as a message names it.
std::string KindOf(const json &v) {
  if (v.is_string())
    return "a text";
  if (v.is_boolean())
    return "true or false";
  // Integers are tested before is_number, which also holds for them: 3 is named a whole number,
  // and 3.5 a fraction.
  if (v.is_number_integer() || v.is_number_unsigned())
    return "a whole number";
  if (v.is_number())
    return "a fraction";
  if (v.is_array())
    return "a list";
  if (v.is_object())
    return "an object";
  return "null";
}

// One object of a definition, read key by key: a value of another kind than
// its key takes is refused naming the key, and so is a key nothing reads (a
// misspelt key would otherwise leave its default in place without a word).
class Keys {
public:
  // Keeps a reference to `j`, so the JSON must outlive the reader; `path` is empty for the top
  // object, whose keys then show bare.
  Keys(const json &j, std::string path) : j_(j), path_(std::move(path)) {}
  Keys(const Keys &) = delete;
  Keys &operator=(const Keys &) = delete;

  // The key's name as messages show it: "page.lines", "sections[2].height".
  std::string Name(const char *key) const { return path_.empty() ? key : path_ + "." + key; }
  [[noreturn]] void Refuse(const char *key, const std::string &why) const {
    throw Exception("\"" + Name(key) + "\" " + why);
  }
  // Asking counts as reading: find records the key whether it is present or not.
  bool Has(const char *key) { return find(key) != nullptr; }

  // An absent key yields `def`; a present one of another kind, null included, is refused rather
  // than defaulted.
  std::string Text(const char *key, const std::string &def = "") {
    const json *v = find(key);
    if (!v)
      return def;
    if (!v->is_string())
      wrongKind(key, "a text", *v);
    return v->get<std::string>();
  }
  int Int(const char *key, int def) {
    const json *v = find(key);
    if (!v)
      return def;
    if (!v->is_number_integer() && !v->is_number_unsigned())
      wrongKind(key, "a whole number", *v);
    // An unsigned value above INT_MAX is refused here, before it is read as long long: 3000000000
    // stops at this test.
    if (v->is_number_unsigned() && v->get<unsigned long long>() > INT_MAX)
      Refuse(key, "is out of range");
    // Signed values are checked against int's range before the cast: -3000000000 is refused and -5
    // passes.
    const long long n = v->get<long long>();
    if (n < INT_MIN || n > INT_MAX)
      Refuse(key, "is out of range");
    return static_cast<int>(n);
  }
  // Has tells absent from present, so a present 0 gives 0 rather than none; the 0 passed to Int is
  // never used, because the key is known to be present.
  std::optional<int> OptionalInt(const char *key) {
    if (!Has(key))
      return std::nullopt;
    return Int(key, 0);
  }
  bool Flag(const char *key, bool def) {
    const json *v = find(key);
    if (!v)
      return def;
    if (!v->is_boolean())
      wrongKind(key, "true or false", *v);
    return v->get<bool>();
  }
  std::vector<std::string> Texts(const char *key) {
    std::vector<std::string> out;
    // A non-text element is refused naming the list's key, not the element's index.
    for (const json &v : List(key)) {
      if (!v.is_string())
        Refuse(key, "must be a list of texts: one is " + KindOf(v));
      out.push_back(v.get<std::string>());
    }
    return out;
  }
  // The key's list, empty when absent.
  const json &List(const char *key) {
    // A static empty array lets an absent key return a reference that stays valid after the call,
    // so callers loop over it the same way.
    static const json none = json::array();
    const json *v = find(key);
    if (!v)
      return none;
    if (!v->is_array())
      wrongKind(key, "a list", *v);
    return *v;
  }
  // The key's object, nullptr when absent.
  const json *Object(const char *key) {
    const json *v = find(key);
    if (v && !v->is_object())
      wrongKind(key, "an object", *v);
    return v;
  }
  // Every key must have been read.
  void Done() const {
    // Compares each present key with the names recorded by find, so a key that only Has asked for
    // also counts as read.
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (std::find(read_.begin(), read_.end(), it.key()) == read_.end())
        throw Exception("unknown key \"" + Name(it.key().c_str()) + "\"");
  }

private:
  const json *find(const char *key) {
    // Records the key before looking it up, so Done can only fail on a present key that no reader
    // asked for.
    read_.emplace_back(key);
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }
  [[noreturn]] void wrongKind(const char *key, const char *kind, const json &v) const {
    Refuse(key, std::string("must be ") + kind + ", not " + KindOf(v));
  }
  const json &j_;
  std::string path_;
  std::vector<std::string> read_;
};

// An element of a list: an object, read as `path`.
const json &Element(const json &v, const std::string &path) {
  // Used for list elements, which have no key of their own, so the path, such as "sections[2]",
  // names them in the message.
  if (!v.is_object())
    throw Exception("\"" + path + "\" must be an object, not " + KindOf(v));
  return v;
}

std::string At(const char *list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// "pName=value", "pName<>value", values separated by "|"; blank for none.
TnrwCondition ParseCondition(const std::string &when) {
  TnrwCondition c;
  if (when.empty())
    return c;
  // "<>" is looked for first, so "pModelo<>1" splits there; only when it is absent does "="
  // decide.
  const size_t differs = when.find("<>");
  const size_t at = differs != std::string::npos ? differs : when.find('=');
  // A missing operator, or one at position 0 with no parameter name before it, is refused: "=1"
  // and "<>1" both fail.
  if (at == std::string::npos || at == 0)
    throw Exception("condition '" + when + "': expected NAME=VALUE or NAME<>VALUE");
  c.name = when.substr(0, at);
  // Skips the operator's 2 or 1 characters. Example: "pModelo<>0|1" gives the name "pModelo", the
  // values "0" and "1", each trimmed, and equal false.
  const std::string values = when.substr(at + (differs != std::string::npos ? 2 : 1));
  // Every piece between bars is kept, empty ones too: "pX=" gives the single value "", which holds
  // for a blank text.
  for (size_t from = 0;;) {
    const size_t bar = values.find('|', from);
    c.values.push_back(Trim(values.substr(from, bar == std::string::npos ? std::string::npos : bar - from)));
    if (bar == std::string::npos)
      break;
    from = bar + 1;
  }
  c.equal = differs == std::string::npos;
  return c;
}

// The first section of that number; none when the definition lacks it.
const TnrwSectionDef *Numbered(const std::vector<TnrwSectionDef> &sections, int number) {
  // Only the first variant of a number is returned, so the checks that use it see that variant's
  // fields alone.
  for (const TnrwSectionDef &s : sections)
    if (s.number == number)
      return &s;
  return nullptr;
}

// Each group's heading is a section of the definition other than the page
// header, and no chain of headings comes back to where it started; a
// heading is continued as a section of the definition other than the page's
// header and footer.
void CheckGroups(const std::vector<TnrwSectionDef> &sections) {
  // Answers the groupHeader of the first variant of `number` that names one, or 0 when none does;
  // this ends the walk below.
  auto headerOf = [&sections](int number) {
    for (const TnrwSectionDef &s : sections)
      if (s.number == number && s.groupHeader != 0)
        return s.groupHeader;
    return 0;
  };
  for (const TnrwSectionDef &s : sections) {
    if (s.groupHeader == 0)
      continue;
    const std::string what = "section " + std::to_string(s.number) + ": groupHeader " + std::to_string(s.groupHeader);
    if (!Numbered(sections, s.groupHeader))
      throw Exception(what + " is no section of the definition");
    if (s.groupHeader == 1)
      throw Exception(what + ": the page header heads no group");
    // Walks the chain of headings upward. Example: 9 headed by 12 and 12 headed by 9; from 9, at
    // becomes 12, then headerOf(12) is 9, the section itself, so it is refused. The step count
    // stops a loop that never passes through `s`.
    int at = s.groupHeader;
    for (size_t steps = 0; at != 0; at = headerOf(at))
      if (at == s.number || ++steps > sections.size())
        throw Exception(what + " heads a group that comes back to it");
  }
  for (const TnrwSectionDef &s : sections) {
    if (s.continuedAs == 0)
      continue;
    const std::string what = "section " + std::to_string(s.number) + ": continuedAs " + std::to_string(s.continuedAs);
    // continuedAs is only taken on a section that some section names as its groupHeader.
    if (std::none_of(sections.begin(), sections.end(),
                     [&s](const TnrwSectionDef &o) { return o.groupHeader == s.number; }))
      throw Exception(what + ", but it heads no group");
    if (!Numbered(sections, s.continuedAs))
      throw Exception(what + " is no section of the definition");
    if (s.continuedAs == 1 || s.continuedAs == kPageFooter)
      throw Exception(what + ": the page's header and footer stand for no heading");
  }
}

// A continuation is a section of the definition that prints in the body,
// and it continues none itself.
void CheckContinuations(const std::vector<TnrwSectionDef> &sections) {
  for (const TnrwSectionDef &s : sections) {
    if (s.continuation == 0)
      continue;
    const std::string what =
        "section " + std::to_string(s.number) + ": continuation " + std::to_string(s.continuation);
    // 1, the footer and the section's own number are refused before the lookup.
    if (s.continuation == 1 || s.continuation == kPageFooter || s.continuation == s.number)
      throw Exception(what + " is the page header, the page footer or the section itself");
    const TnrwSectionDef *found = Numbered(sections, s.continuation);
    if (!found)
      throw Exception(what + " is no section of the definition");
    // Only the first variant Numbered finds is checked; a target with a continuation of its own is
    // refused, so continuations stay one level deep.
    if (found->continuation != 0)
      throw Exception(what + " continues another section itself");
  }
}

// The page header and footer print on every page, whatever the parameters:
// laid out under conditions only, a page where none holds would show their
// values raw.
void CheckPageBands(const std::vector<TnrwSectionDef> &sections) {
  // Runs once for the header (1) and once for the footer. `first` keeps the first variant's index
  // for the message, and `plain` turns true at any variant without a condition; a band the
  // definition lacks passes.
  for (const int band : {1, kPageFooter}) {
    std::optional<size_t> first;
    bool plain = false;
    for (size_t i = 0; i < sections.size(); ++i)
      if (sections[i].number == band) {
        first = first.value_or(i);
        plain = plain || sections[i].when.name.empty();
      }
    // Example: a header laid out twice, under pModelo=1 and pModelo<>1, is still refused, since
    // each variant has a condition.
    if (first && !plain)
      throw Exception("\"" + At("sections", *first) + ".when\": section " + std::to_string(band) + ", the page " +
                      (band == 1 ? "header" : "footer") +
                      ", prints on every page: one of its variants has no condition");
  }
}

} // namespace

bool TnrwCondition::Holds(const std::string &text) const {
  if (name.empty())
    return true;
  // Trims the text but not the values, which ParseCondition trimmed already. Example: values "0"
  // and "1" with equal false and the text " 1 ": among is true, so the condition does not hold.
  const std::string t = Trim(text);
  const bool among = std::find(values.begin(), values.end(), t) != values.end();
  return among == equal;
}

namespace {

// A line's fields and width keep within the page: a wider one would only
// be blanks past its edge, and a width of millions a line of that many.
void CheckWidths(const TnrwLineDef &ld, int columns, const std::string &path) {
  // Only a line's width and each part's width are compared with the columns; a width of 0 always
  // passes.
  if (ld.width > columns)
    throw Exception("\"" + path + ".width\" is " + std::to_string(ld.width) + ", wider than the page's " +
                    std::to_string(columns) + " columns");
  // Each part is checked on its own, so several fields together may still exceed the page.
  for (const TnrwLinePart &part : ParseLineParts(ld.text))
    if (part.width > columns)
      throw Exception("\"" + path + "\" has a field {" + part.text + ":" + (part.right ? ">" : "") +
                      std::to_string(part.width) + "} wider than the page's " + std::to_string(columns) + " columns");
}

TnrwSectionDef ParseSection(const json &j, const std::string &path, int columns, bool whole) {
  // Sections are read against the page's columns, so Parse reads the page before them.
  Keys s(Element(j, path), path);
  TnrwSectionDef sd;
  // A section without a number is refused here rather than numbered 0.
  if (!s.Has("number"))
    s.Refuse("number", "is missing");
  sd.number = s.Int("number", 0);
  // A height of 0 is accepted; only a negative one is refused.
  sd.height = s.Int("height", 1);
  if (sd.height < 0)
    throw Exception("section " + std::to_string(sd.number) + ": negative height");
  sd.when = ParseCondition(s.Text("when"));
  sd.keepWithNext = s.Int("keepWithNext", 0);
  if (sd.keepWithNext < 0)
    throw Exception("section " + std::to_string(sd.number) + ": negative keepWithNext");
  sd.groupHeader = s.Int("groupHeader", 0);
  sd.continuedAs = s.Int("continuedAs", 0);
  sd.closesGroup = s.Flag("closesGroup", false);
  if (sd.closesGroup && sd.groupHeader == 0)
    throw Exception("section " + std::to_string(sd.number) + ": closesGroup, but it names no groupHeader");
  sd.continuation = s.Int("continuation", 0);
  const json &lines = s.List("lines");
  // Only a whole definition needs lines; the message tells an empty list from an absent one.
  if (whole && lines.empty())
    s.Refuse("lines", s.Has("lines") ? "is empty: a section lays out at least one line (\"\" for a blank one)"
                                     : "is missing: a section lays out at least one line (\"\" for a blank one)");
  for (size_t i = 0; i < lines.size(); ++i) {
    TnrwLineDef ld;
    const std::string at = path + "." + At("lines", i);
    // A plain text line takes every other field's default (left, width 0, no wrap, no condition)
    // but is still checked against the columns.
    if (lines[i].is_string()) {
      ld.text = lines[i].get<std::string>();
      CheckWidths(ld, columns, at);
      sd.lines.push_back(std::move(ld));
      continue;
    }
    Keys l(Element(lines[i], at), at);
    ld.text = l.Text("text");
    ld.align = l.Text("align", "left");
    if (ld.align != "left" && ld.align != "right" && ld.align != "center")
      l.Refuse("align", "must be left, right or center, not '" + ld.align + "'");
    ld.width = l.Int("width", 0);
    ld.wrap = l.Flag("wrap", false);
    ld.wrapField = l.Text("wrapField");
    // wrapField must name a field of the line's own text that WrappedField finds among its parts.
    if (!ld.wrapField.empty() && !WrappedField(ParseLineParts(ld.text), ld.wrapField))
      throw Exception("section " + std::to_string(sd.number) + ": wrapField '" + ld.wrapField +
                      "' is no sized text field {" + ld.wrapField + ":N} of its line");
    ld.wrapFiller = l.Text("wrapFiller");
    if (!ld.wrapFiller.empty() && ld.wrapField.empty())
      throw Exception("section " + std::to_string(sd.number) + ": wrapFiller without a wrapField");
    ld.cutAtWord = l.Flag("cutAtWord", false);
    ld.when = ParseCondition(l.Text("when"));
    // Unknown keys are refused before the widths are checked, so a misspelt key is reported first.
    l.Done();
    CheckWidths(ld, columns, at);
    sd.lines.push_back(std::move(ld));
  }
  s.Done();
  return sd;
}

TnrwObjectDef ParseObject(const json &j, const std::string &path) {
  Keys o(Element(j, path), path);
  TnrwObjectDef od;
  // An absent kind means label; any kind other than the four listed is refused.
  od.kind = o.Text("kind", "label");
  if (od.kind != "label" && od.kind != "shape" && od.kind != "image" && od.kind != "chart")
    throw Exception("object kind '" + od.kind + "' unknown");
  if (!o.Has("name"))
    o.Refuse("name", "is missing");
  od.name = o.Text("name");
  od.section = o.Int("section", 0);
  od.caption = o.Text("caption");
  od.variable = o.Text("variable");
  if (!od.variable.empty() && od.kind != "label")
    throw Exception("object " + od.name + ": only a label shows a variable");
  od.visible = o.Flag("visible", true);
  od.left = o.Int("left", 0);
  od.width = o.Int("width", 0);
  od.height = o.Int("height", 0);
  od.bold = o.Flag("bold", false);
  o.Done();
  return od;
}

TnrwParamDef ParseParameter(const json &j, const std::string &path) {
  Keys p(Element(j, path), path);
  TnrwParamDef pd;
  if (!p.Has("name"))
    p.Refuse("name", "is missing");
  pd.name = p.Text("name");
  pd.caption = p.Text("caption");
  pd.defaultValue = p.Text("default");
  pd.kind = p.Text("kind", "text");
  static const char *const kKinds[] = {"text",    "edit", "lookup",    "options", "date",
                                       "integer", "flag", "reference", "list"};
  // The kind must be one of the nine in kKinds; an absent one means text.
  if (std::none_of(std::begin(kKinds), std::end(kKinds), [&pd](const char *k) { return pd.kind == k; }))
    p.Refuse("kind", "is '" + pd.kind +
                         "': a parameter's kind is text, edit, lookup, options, date, integer, flag, "
                         "reference or list");
  pd.group = p.Text("group");
  pd.dictionary = p.Text("dictionary");
  pd.options = p.Texts("options");
  pd.multiple = p.Flag("multiple", false);
  pd.lookup = p.Text("lookup");
  if (!pd.lookup.empty() && pd.kind != "lookup")
    throw Exception("parameter " + pd.name + ": only a lookup parameter names a lookup query");
  pd.maxLength = p.Int("maxLength", 0);
  pd.maximum = p.Int("maximum", 0);
  if (pd.maxLength < 0 || pd.maximum < 0)
    throw Exception("parameter " + pd.name + ": a negative limit");
  pd.minimum = p.OptionalInt("minimum");
  // A maximum of 0 sets no limit, so the least is compared only with a positive maximum: minimum 5
  // passes with maximum 0 and is refused with maximum 3.
  if (pd.minimum && pd.maximum > 0 && *pd.minimum > pd.maximum)
    throw Exception("parameter " + pd.name + ": its least is above its most");
  p.Done();
  return pd;
}

// The tallest variant of section `number`; 0 when the definition lacks it.
int TallestOf(const TnrwDefinition &d, int number) {
  // Every variant counts, since any of them may print: heights 3 and 5 give 5.
  int tallest = 0;
  for (const TnrwSectionDef &s : d.sections)
    if (s.number == number)
      tallest = std::max(tallest, s.height);
  return tallest;
}

// `whole`: a report's definition, which holds what every one holds.
TnrwDefinition Parse(const std::string &text, const std::string &origin, bool whole) {
  TnrwDefinition d;
  try {
    json j = ReadDefinitionJson(text);
    if (!j.is_object())
      throw Exception("not a JSON object");
    Keys top(j, "");
    // A whole definition must hold these four keys; Has marks them read, so top.Done accepts them.
    if (whole) {
      if (!top.Has("title"))
        top.Refuse("title", "is missing: every definition says what its report is");
      if (!top.Has("page"))
        top.Refuse("page", "is missing: every definition gives its page's lines and columns");
      if (!top.Has("sections"))
        top.Refuse("sections", "is missing: every definition lays out the sections its report prints");
      if (!top.Has("parameters"))
        top.Refuse("parameters", "is missing: every definition declares its report's parameters ([] for none)");
    }
    d.name = top.Text("name");
    d.title = top.Text("title");
    // Trimmed, so a title of blanks counts as blank.
    if (whole && Trim(d.title).empty())
      top.Refuse("title", "is blank: every definition says what its report is");
    // Without a page object the defaults of 66 lines and 80 columns stay; inside one, lines and
    // columns may each be left out unless the definition is whole.
    if (const json *page = top.Object("page")) {
      Keys p(*page, "page");
      if (whole && !p.Has("lines"))
        p.Refuse("lines", "is missing: every page has its lines");
      if (whole && !p.Has("columns"))
        p.Refuse("columns", "is missing: every page has its columns");
      d.pageLines = p.Int("lines", d.pageLines);
      d.pageColumns = p.Int("columns", d.pageColumns);
      p.Done();
    }
    // Checked whether the page was given or not, and before the sections are measured against the
    // columns.
    if (d.pageLines <= 0)
      throw Exception("page lines must be positive");
    if (d.pageColumns <= 0)
      throw Exception("page columns must be positive");
    d.passes = top.Int("passes", d.passes);
    if (d.passes < 1 || d.passes > 9)
      top.Refuse("passes", "must be from 1 to 9");
    d.labelSection = top.Int("labelSection", d.labelSection);
    const json &sections = top.List("sections");
    for (size_t i = 0; i < sections.size(); ++i)
      d.sections.push_back(ParseSection(sections[i], At("sections", i), d.pageColumns, whole));
    // These checks run only after every section is read, since a heading or continuation may come
    // later in the list.
    CheckGroups(d.sections);
    CheckContinuations(d.sections);
    CheckPageBands(d.sections);
    // Only a footer taller than 0 is checked, with the tallest variants counted. Example: 60 lines
    // with a header of 5 and a footer of 55 leave none and are refused; a footer of 54 leaves one
    // line.
    if (TallestOf(d, kPageFooter) > 0 && TallestOf(d, 1) + TallestOf(d, kPageFooter) >= d.pageLines)
      throw Exception("the page footer (section " + std::to_string(kPageFooter) +
                      ") and the page header leave no line of the page");
    const json &objects = top.List("objects");
    for (size_t i = 0; i < objects.size(); ++i)
      d.objects.push_back(ParseObject(objects[i], At("objects", i)));
    const json &variables = top.List("variables");
    for (size_t i = 0; i < variables.size(); ++i) {
      const std::string at = At("variables", i);
      Keys v(Element(variables[i], at), at);
      if (!v.Has("name"))
        v.Refuse("name", "is missing");
      d.variables.push_back({v.Text("name"), v.Text("text")});
      v.Done();
    }
    if (const json *query = top.Object("query")) {
      Keys q(*query, "query");
      d.query.sql = q.Text("sql");
      d.query.params = q.Texts("params");
      d.query.indexFieldNames = q.Text("indexFieldNames");
      q.Done();
    }
    const json &parameters = top.List("parameters");
    for (size_t i = 0; i < parameters.size(); ++i) {
      d.parameters.push_back(ParseParameter(parameters[i], At("parameters", i)));
      const std::string &name = d.parameters.back().name;
      // Each new parameter is compared by SameText with every one before it, so the message names
      // both positions.
      for (size_t k = 0; k < i; ++k)
        if (SameText(d.parameters[k].name, name))
          throw Exception("\"" + At("parameters", i) + ".name\" declares " + name + " again (as " +
                          At("parameters", k) + " does): a parameter is declared once");
    }
    // Runs last, once every reader of the top object has asked for its keys.
    top.Done();
  } catch (const json::exception &e) {
    throw Exception(origin + ": " + e.what());
  } catch (const Exception &e) {
    throw Exception(origin + ": " + e.what());
  }
  return d;
}

} // namespace

TnrwDefinition ParseDefinition(const std::string &text, const std::string &origin) {
  // Not whole: title, page, sections and parameters may be absent, and sections may hold no lines;
  // every other check still applies.
  return Parse(text, origin, false);
}

namespace {

// Whether a line of the definition shows `name` ("{name}", "{name:N}").
bool Shows(const TnrwDefinition &d, const std::string &name) {
  // Searches every line of every variant and stops at the first Name part whose text matches
  // exactly.
  for (const TnrwSectionDef &s : d.sections)
    for (const TnrwLineDef &l : s.lines)
      for (const TnrwLinePart &part : ParseLineParts(l.text))
        if (part.kind == TnrwLinePart::Kind::Name && part.text == name)
          return true;
  return false;
}

} // namespace

std::string LacksOf(const TnrwDefinition &given, const TnrwDefinition &own) {
  // The checks run in this order and only the first lack found is returned: sections, parameters,
  // objects, then the query; a section counts when any variant of the given definition has its
  // number.
  for (const TnrwSectionDef &s : own.sections)
    if (std::none_of(given.sections.begin(), given.sections.end(),
                     [&](const TnrwSectionDef &g) { return g.number == s.number; }))
      return "\"sections\" has no section " + std::to_string(s.number) + ", which the report prints";
  for (const TnrwParamDef &p : own.parameters)
    if (std::none_of(given.parameters.begin(), given.parameters.end(),
                     [&](const TnrwParamDef &g) { return SameText(g.name, p.name); }))
      return "\"parameters\" has no " + p.name + ", which the report reads";
  // An object the report itself looks up, or one the given lines show as
  // the report's own do: without it they would show a blank.
  for (const TnrwObjectDef &o : own.objects)
    if ((Shows(given, o.name) || !Shows(own, o.name)) &&
        std::none_of(given.objects.begin(), given.objects.end(),
                     [&](const TnrwObjectDef &g) { return SameText(g.name, o.name); }))
      return "\"objects\" has no " + o.name + ", which the report shows";
  // Only a report with its own query needs one in the given definition, and a blank sql counts as
  // missing.
  if (!own.query.sql.empty() && Trim(given.query.sql).empty())
    return "\"query.sql\" is missing: the report prints the rows its definition's query reads";
  return "";
}

TnrwDefinition LoadDefinition(const std::string &path) {
  // The fault OpenRegularFile reports is handled before anything is read, so a file that is too
  // large or not regular never reaches the read loop.
  const TnRegularFile f = OpenRegularFile(path, kMaxDefinitionBytes);
  switch (f.fault) {
  case TnRegularFile::Fault::None:
    break;
  case TnRegularFile::Fault::CannotOpen:
    throw Exception("cannot read report definition " + path + ": " + std::strerror(f.error));
  case TnRegularFile::Fault::NotRegular:
    throw Exception("report definition " + path + " is not a regular file");
  case TnRegularFile::Fault::TooLarge:
    throw Exception("report definition " + path + " holds " + std::to_string(f.size) +
                    " bytes: a definition holds at most " + std::to_string(kMaxDefinitionBytes));
  }
  // Closes the descriptor on every way out below, including a read error and an exception from
  // Parse.
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{f.fd};
  // The buffer is sized from the size found at open, so a file that grew since is read only that
  // far.
  std::string text(static_cast<size_t>(f.size), '\0');
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = read(f.fd, text.data() + done, text.size() - done);
    // A read interrupted by a signal is retried; any other failure is reported with errno's text.
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw Exception("cannot read report definition " + path + ": " + std::strerror(errno));
    if (n == 0)
      break; // cut meanwhile
    done += static_cast<size_t>(n);
  }
  // Drops what a file that was cut meanwhile left unfilled, so Parse sees only the bytes read.
  text.resize(done);
  return Parse(text, path, true);
}

} // namespace nrw
