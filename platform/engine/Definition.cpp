#include "engine/Definition.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/LineParts.h"
#include "rtl/Exceptions.h"
#include "rtl/RegularFile.h"
#include "rtl/StrUtils.h"

namespace nrw {

using nlohmann::json;

namespace {

template <class T> T get(const json &j, const char *key, T def) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null())
    return def;
  return it->get<T>();
}

// "pName=value", "pName<>value", values separated by "|"; blank for none.
TnrwCondition ParseCondition(const std::string &when) {
  TnrwCondition c;
  if (when.empty())
    return c;
  const size_t differs = when.find("<>");
  const size_t at = differs != std::string::npos ? differs : when.find('=');
  if (at == std::string::npos || at == 0)
    throw Exception("condition '" + when + "': expected NAME=VALUE or NAME<>VALUE");
  c.name = when.substr(0, at);
  const std::string values = when.substr(at + (differs != std::string::npos ? 2 : 1));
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

// Each group's heading is a section of the definition other than the page
// header, and no chain of headings comes back to where it started.
void CheckGroups(const std::vector<TnrwSectionDef> &sections) {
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
    const bool defined = std::any_of(sections.begin(), sections.end(),
                                     [&s](const TnrwSectionDef &o) { return o.number == s.groupHeader; });
    if (!defined)
      throw Exception(what + " is no section of the definition");
    if (s.groupHeader == 1)
      throw Exception(what + ": the page header heads no group");
    int at = s.groupHeader;
    for (size_t steps = 0; at != 0; at = headerOf(at))
      if (at == s.number || ++steps > sections.size())
        throw Exception(what + " heads a group that comes back to it");
  }
}

} // namespace

bool TnrwCondition::Holds(const std::string &text) const {
  if (name.empty())
    return true;
  const std::string t = Trim(text);
  const bool among = std::find(values.begin(), values.end(), t) != values.end();
  return among == equal;
}

TnrwDefinition ParseDefinition(const std::string &text, const std::string &origin) {
  TnrwDefinition d;
  try {
    json j = json::parse(text);
    if (!j.is_object())
      throw Exception("not a JSON object");
    d.name = get<std::string>(j, "name", "");
    d.title = get<std::string>(j, "title", "");
    if (auto p = j.find("page"); p != j.end()) {
      d.pageLines = get<int>(*p, "lines", d.pageLines);
      d.pageColumns = get<int>(*p, "columns", d.pageColumns);
    }
    if (d.pageLines <= 0)
      throw Exception("page lines must be positive");
    d.labelSection = get<int>(j, "labelSection", d.labelSection);
    for (const auto &s : j.value("sections", json::array())) {
      TnrwSectionDef sd;
      sd.number = s.at("number").get<int>();
      sd.height = get<int>(s, "height", 1);
      if (sd.height < 0)
        throw Exception("section " + std::to_string(sd.number) + ": negative height");
      sd.when = ParseCondition(get<std::string>(s, "when", ""));
      sd.keepWithNext = get<int>(s, "keepWithNext", 0);
      if (sd.keepWithNext < 0)
        throw Exception("section " + std::to_string(sd.number) + ": negative keepWithNext");
      sd.groupHeader = get<int>(s, "groupHeader", 0);
      for (const auto &l : s.value("lines", json::array())) {
        TnrwLineDef ld;
        if (l.is_string())
          ld.text = l.get<std::string>();
        else {
          ld.text = get<std::string>(l, "text", "");
          ld.align = get<std::string>(l, "align", "left");
          ld.width = get<int>(l, "width", 0);
          ld.wrap = get<bool>(l, "wrap", false);
          ld.wrapField = get<std::string>(l, "wrapField", "");
          if (!ld.wrapField.empty() && !WrappedField(ParseLineParts(ld.text), ld.wrapField))
            throw Exception("section " + std::to_string(sd.number) + ": wrapField '" + ld.wrapField +
                            "' is no sized text field {" + ld.wrapField + ":N} of its line");
          ld.wrapFiller = get<std::string>(l, "wrapFiller", "");
          if (!ld.wrapFiller.empty() && ld.wrapField.empty())
            throw Exception("section " + std::to_string(sd.number) + ": wrapFiller without a wrapField");
          ld.cutAtWord = get<bool>(l, "cutAtWord", false);
          ld.when = ParseCondition(get<std::string>(l, "when", ""));
        }
        sd.lines.push_back(std::move(ld));
      }
      d.sections.push_back(std::move(sd));
    }
    CheckGroups(d.sections);
    for (const auto &o : j.value("objects", json::array())) {
      TnrwObjectDef od;
      od.kind = get<std::string>(o, "kind", "label");
      if (od.kind != "label" && od.kind != "shape" && od.kind != "image" && od.kind != "chart")
        throw Exception("object kind '" + od.kind + "' unknown");
      od.name = o.at("name").get<std::string>();
      od.section = get<int>(o, "section", 0);
      od.caption = get<std::string>(o, "caption", "");
      od.variable = get<std::string>(o, "variable", "");
      if (!od.variable.empty() && od.kind != "label")
        throw Exception("object " + od.name + ": only a label shows a variable");
      od.visible = get<bool>(o, "visible", true);
      od.left = get<int>(o, "left", 0);
      od.width = get<int>(o, "width", 0);
      od.height = get<int>(o, "height", 0);
      od.bold = get<bool>(o, "bold", false);
      d.objects.push_back(std::move(od));
    }
    for (const auto &v : j.value("variables", json::array()))
      d.variables.push_back({v.at("name").get<std::string>(), get<std::string>(v, "text", "")});
    if (auto q = j.find("query"); q != j.end() && !q->is_null()) {
      d.query.sql = get<std::string>(*q, "sql", "");
      d.query.params = get<std::vector<std::string>>(*q, "params", {});
      d.query.indexFieldNames = get<std::string>(*q, "indexFieldNames", "");
    }
    for (const auto &p : j.value("parameters", json::array())) {
      TnrwParamDef pd;
      pd.name = p.at("name").get<std::string>();
      pd.caption = get<std::string>(p, "caption", "");
      pd.defaultValue = get<std::string>(p, "default", "");
      pd.kind = get<std::string>(p, "kind", "text");
      pd.group = get<std::string>(p, "group", "");
      pd.dictionary = get<std::string>(p, "dictionary", "");
      pd.options = get<std::vector<std::string>>(p, "options", {});
      pd.multiple = get<bool>(p, "multiple", false);
      pd.lookup = get<std::string>(p, "lookup", "");
      if (!pd.lookup.empty() && pd.kind != "lookup")
        throw Exception("parameter " + pd.name + ": only a lookup parameter names a lookup query");
      pd.maxLength = get<int>(p, "maxLength", 0);
      pd.maximum = get<int>(p, "maximum", 0);
      if (pd.maxLength < 0 || pd.maximum < 0)
        throw Exception("parameter " + pd.name + ": a negative limit");
      d.parameters.push_back(std::move(pd));
    }
  } catch (const json::exception &e) {
    throw Exception(origin + ": " + e.what());
  } catch (const Exception &e) {
    throw Exception(origin + ": " + e.what());
  }
  return d;
}

TnrwDefinition LoadDefinition(const std::string &path) {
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
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{f.fd};
  std::string text(static_cast<size_t>(f.size), '\0');
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = read(f.fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw Exception("cannot read report definition " + path + ": " + std::strerror(errno));
    if (n == 0)
      break; // cut meanwhile
    done += static_cast<size_t>(n);
  }
  text.resize(done);
  return ParseDefinition(text, path);
}

} // namespace nrw
