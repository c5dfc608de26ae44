// Definition objects in the run's record: every label and shape of a printed
// section with its place as it stood at that print, and a label's text, also
// when the label shows a report variable.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Report.h"

using namespace nrw;

namespace {

// Section 10 holds a fixed caption, a label bound to the variable C1, a
// hidden label and a shape; section 8 a label of its own.
TnrwDefinition colunas() {
  return ParseDefinition(R"({
    "name": "colunas", "page": {"lines": 40},
    "sections": [{"number": 1, "height": 1},
                 {"number": 10, "height": 1, "lines": ["[{EtiTitulo}][{C1}][{EtiOculto}][{C2}]"]},
                 {"number": 8, "height": 1}],
    "objects": [{"name": "EtiTitulo", "section": 10, "caption": "Cliente", "left": 8, "width": 120,
                 "height": 17, "bold": true},
                {"name": "C1", "section": 10, "variable": "C1", "caption": "ignorado", "left": 164,
                 "width": 60, "height": 17},
                {"name": "EtiOculto", "section": 10, "caption": "x", "visible": false},
                {"kind": "shape", "name": "Linha", "section": 10, "left": 4, "width": 900, "height": 2},
                {"name": "R1", "section": 8, "variable": "R1"}]
  })");
}

const TnrwObjectState *Objeto(const TnrwRunEvent &e, const std::string &name) {
  for (const auto &o : e.objects)
    if (o.name == name)
      return &o;
  return nullptr;
}

} // namespace

TEST(ObjectGeometry, EverySectionObjectIsRecordedWithItsPlaceAndText) {
  TnrwReport r(colunas());
  r.GetParams()->SetValues("C1", "Janeiro");
  r.RepPrintSection(10);
  const TnrwRunEvent &e = *r.Record().Sections()[1];
  ASSERT_EQ(e.objects.size(), 4u) << "only the objects of the section printed";

  struct Case {
    std::string name, kind;
    bool visible;
    int left, width, height;
    std::string caption, variable;
  } cases[] = {
      {"EtiTitulo", "label", true, 8, 120, 17, "Cliente", ""},
      {"C1", "label", true, 164, 60, 17, "Janeiro", "C1"},
      {"EtiOculto", "label", false, 0, 0, 0, "x", ""},
      {"Linha", "shape", true, 4, 900, 2, "", ""},
  };
  for (const Case &c : cases) {
    const TnrwObjectState *o = Objeto(e, c.name);
    ASSERT_NE(o, nullptr) << c.name;
    EXPECT_EQ(o->kind, c.kind) << c.name;
    EXPECT_EQ(o->visible, c.visible) << c.name;
    EXPECT_EQ((std::vector<int>{o->left, o->width, o->height}), (std::vector<int>{c.left, c.width, c.height}))
        << c.name;
    EXPECT_EQ(o->caption, c.caption) << c.name;
    EXPECT_EQ(o->variable, c.variable) << c.name;
  }
  EXPECT_TRUE(Objeto(e, "EtiTitulo")->bold);
  // A label's text in a line: the variable's value; a hidden label is blank;
  // "{C2}" without a label of that name is the variable itself (empty here).
  EXPECT_EQ(e.lines, std::vector<std::string>{"[Cliente][Janeiro][][]"});
}

TEST(ObjectGeometry, EachPrintKeepsTheGeometryOfItsMoment) {
  TnrwReport r(colunas());
  r.GetParams()->SetValues("C1", "Janeiro");
  r.RepPrintSection(10);
  // Moved by name, as the reports do, and through RepObjProperty.
  r.LabelByName("C1")->SetLeft(228);
  r.RepObjProperty("Linha", "Width", Variant(450));
  r.RepObjProperty("EtiOculto", "Visible", Variant(true));
  r.RepObjProperty("C1", "Caption", Variant("sem efeito")); // the variable still wins
  r.GetParams()->SetValues("C1", "");
  r.RepPrintSection(10);

  auto s = r.Record().Sections();
  const TnrwRunEvent &antes = *s[1], &depois = *s[2];
  EXPECT_EQ(Objeto(antes, "C1")->left, 164);
  EXPECT_EQ(Objeto(antes, "C1")->caption, "Janeiro");
  EXPECT_EQ(Objeto(antes, "Linha")->width, 900);
  EXPECT_FALSE(Objeto(antes, "EtiOculto")->visible);
  EXPECT_EQ(Objeto(depois, "C1")->left, 228);
  EXPECT_EQ(Objeto(depois, "C1")->caption, "") << "an emptied variable shows nothing";
  EXPECT_EQ(Objeto(depois, "Linha")->width, 450);
  EXPECT_TRUE(Objeto(depois, "EtiOculto")->visible);
  EXPECT_EQ(depois.lines, std::vector<std::string>{"[Cliente][][x][]"});
  EXPECT_EQ(r.LabelText(*r.LabelByName("EtiTitulo")), "Cliente");
}

TEST(ObjectGeometry, TheJsonRecordCarriesPlaceAndText) {
  TnrwReport r(colunas());
  r.GetParams()->SetValues("C1", "Março");
  r.RepPrintSection(10);
  auto doc = nlohmann::json::parse(r.Record().ToJson("colunas", "1"));
  const auto &objs = doc["events"][1]["objects"];
  ASSERT_EQ(objs.size(), 4u);
  EXPECT_EQ(objs[1], nlohmann::json::parse(R"({"name": "C1", "kind": "label", "visible": true, "left": 164,
    "width": 60, "height": 17, "caption": "Março", "variable": "C1"})"));
  EXPECT_EQ(objs[3], nlohmann::json::parse(R"({"name": "Linha", "kind": "shape", "visible": true, "left": 4,
    "width": 900, "height": 2})"))
      << "a shape has no text";
  EXPECT_FALSE(objs[0].contains("variable"));
}
