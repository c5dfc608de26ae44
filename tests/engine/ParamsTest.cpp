// The parameter set: values by name, items, and the readings the reports make
// of dialog parameters.
#include <gtest/gtest.h>

#include <cstdio>

#include "ReportProbe.h"
#include "engine/BaseDll.h"
#include "engine/Report.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

using namespace nrw;

using nrw::test::Probe;

// A name is matched without regard to case. Emptying a value keeps its item, so the count stays at
// one. Items past the end throw ERangeError rather than returning null.
TEST(Params, ValuesByNameInAnyCaseEmptyClears) {
  TnpqPowerParam p;
  EXPECT_EQ(p.GetValues("pNada"), "");
  p.SetValues("pDataInicial", "01/02/2024");
  EXPECT_EQ(p.GetValues("PDATAINICIAL"), "01/02/2024");
  p.SetValues("pdatainicial", "");
  EXPECT_EQ(p.GetValues("pDataInicial"), "");
  EXPECT_EQ(p.Count(), 1) << "one item, whatever the case";
  EXPECT_EQ(p.Items(0)->Name(), "pDataInicial");
  EXPECT_THROW(p.Items(1), ERangeError);

  // The test fixes the name limit: 128 characters are accepted, while 129 characters or an empty
  // name throw Exception.
  std::string longest(128, 'x');
  p.SetValues(longest, "ok");
  EXPECT_EQ(p.GetValues(longest), "ok");
  EXPECT_THROW(p.SetValues(longest + "y", "x"), Exception);
  EXPECT_THROW(p.SetValues("", "x"), Exception);
}

// Names are found through a table that grows as items are made: every name
// stays found, in any case, and names that differ only where the case fold
// does not reach stay apart.
TEST(Params, ManyNamesFoundInAnyCaseAcrossGrowth) {
  TnpqPowerParam p;
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) // 2 to 33 characters: every way a name ends in the hash
    names.push_back(std::string(1 + i % 30, static_cast<char>('a' + i % 26)) + IntToStr(i));
  for (size_t i = 0; i < names.size(); ++i) {
    p.SetValues(names[i], IntToStr(static_cast<int>(i)));
    // Each new name re-reads earlier ones in steps of 37. For i = 299 that is j = 0, 37, …, 296,
    // nine lookups. Names made before the table grew must still be found after it.
    for (size_t j = 0; j <= i; j += 37)
      ASSERT_EQ(p.GetValues(UpperCase(names[j])), IntToStr(static_cast<int>(j))) << names[j] << " after " << i;
  }
  EXPECT_EQ(p.Count(), 300);
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(p.Param(LowerCase(names[i]))->Name(), names[i]);

  struct Pair {
    std::string a, b;
  } apart[] = {
      {"p@", "p`"},              // 0x40 / 0x60: not letters
      {"pNome_", "pNome\x7f"},   // 0x5f / 0x7f
      {"pValor1", "pValor\x11"}, // a digit / a control character
      {"pValorTotalServ[", "pValorTotalServ{"},
      {"pValorTotalServNotaItemCol1", "pValorTotalServNotaItemCol2"},
  };
  // Both members of each pair must keep their own value. If their hashes or case-folded forms
  // collided, one write would overwrite the other.
  for (const auto &[a, b] : apart) {
    p.SetValues(a, "A");
    p.SetValues(b, "B");
    EXPECT_EQ(p.GetValues(a), "A") << a;
    EXPECT_EQ(p.GetValues(b), "B") << b;
  }
  // After Clear the old name reads empty. Setting it again makes a fresh item, so the count is
  // one.
  p.Clear();
  EXPECT_EQ(p.GetValues(names[5]), "");
  p.SetValues(names[5], "again");
  EXPECT_EQ(p.GetValues(UpperCase(names[5])), "again");
  EXPECT_EQ(p.Count(), 1);
}

// A name is remembered by its address: one buffer rewritten with other
// names (same length, other case, a shorter one) still finds each its own
// item, and a set cleared finds none of the items it had.
TEST(Params, NamesInOneBufferRewrittenFindTheirOwnItems) {
  TnpqPowerParam p;
  p.SetValues("pDataVctoNotaDia", "15");
  p.SetValues("pDataVctoNotaMes", "03");
  p.SetValues("pDataVcto", "x");
  char buffer[32];
  // Every call rewrites the same buffer and returns a view of it. So each lookup passes the same
  // address with different characters, and any lookup keyed on the address alone would return the
  // wrong item.
  auto in = [&buffer](const char *name) {
    std::snprintf(buffer, sizeof buffer, "%s", name);
    return std::string_view(buffer);
  };
  const struct {
    const char *name, *value;
  } cases[] = {
      {"pDataVctoNotaDia", "15"}, {"pDataVctoNotaMes", "03"}, {"PDATAVCTONOTADIA", "15"},
      {"pDataVctoNotaDia", "15"}, {"pDataVcto", "x"},         {"pDataVctoNotaAno", ""},
  };
  // A second round repeats the lookups after the first has run. Whatever the first round
  // remembered must still give each name its own value. The absent pDataVctoNotaAno must read
  // empty.
  for (int round = 0; round < 2; ++round)
    for (const auto &c : cases)
      EXPECT_EQ(p.GetValues(in(c.name)), c.value) << c.name;
  // A write through the shared buffer must change only pDataVctoNotaMes, leaving the neighbour
  // that shares its prefix untouched.
  p.SetValues(in("pDataVctoNotaMes"), "04");
  EXPECT_EQ(p.GetValues("pDataVctoNotaMes"), "04");
  EXPECT_EQ(p.GetValues("pDataVctoNotaDia"), "15");

  p.Clear();
  EXPECT_EQ(p.GetValues(in("pDataVctoNotaDia")), "");
  // Once cleared, a name that existed before must not resolve to its old item, even when passed
  // from the same buffer.
  EXPECT_EQ(p.ParamUnCheck(in("pDataVcto")), nullptr);
  p.SetValues(in("pDataVcto"), "y");
  EXPECT_EQ(p.GetValues("PDATAVCTO"), "y");
  EXPECT_EQ(p.Count(), 1);
}

TEST(Params, ParamCheckedUncheckedAndExists) {
  TnpqPowerParam p;
  p.SetValues("pModelo", "2");
  EXPECT_EQ(p.Param("PMODELO")->GetAsInteger(), 2);
  try {
    // With checking on, an unknown name throws Exception carrying the message checked below.
    p.Param("pFalta");
    FAIL();
  } catch (const Exception &e) {
    EXPECT_STREQ(e.what(), "Parâmetro pFalta não encontrado");
  }
  // With checking off, Param returns nullptr instead of throwing. ParamUnCheck returns nullptr
  // even with checking back on.
  p.SetCheckParam(false);
  EXPECT_EQ(p.Param("pFalta"), nullptr);
  p.SetCheckParam(true);
  EXPECT_EQ(p.ParamUnCheck("pFalta"), nullptr);
  EXPECT_TRUE(p.ParamExists("pmodelo"));
  EXPECT_FALSE(p.ParamExists("pFalta"));
}

TEST(Params, TypedItemReadingsUseDefaults) {
  struct Case {
    std::string text;
    int asInteger;
    TDateTime asDate;
    double asFloat;
  } cases[] = {
      {"", 0, 0, 0},           {"12", 12, 0, 12},
      {"abc", 0, 0, 0},        {"15/03/2024", 0, EncodeDate(2024, 3, 15), 0},
      {"31/02/2024", 0, 0, 0}, {"1234,5", 0, 0, 1234.5},
      {"-7", -7, 0, -7},
  };
  // Readings that fail give 0 and never throw. "31/02/2024" is not a real date, and "1234,5" is
  // not a whole number but reads as a float with the comma as the decimal mark. The text itself is
  // always returned unchanged.
  TnpqParamItem item("pX");
  for (const auto &c : cases) {
    item.SetValue(c.text);
    EXPECT_EQ(item.GetAsInteger(), c.asInteger) << c.text;
    EXPECT_EQ(item.GetAsDate(), c.asDate) << c.text;
    EXPECT_DOUBLE_EQ(item.GetAsFloat(), c.asFloat) << c.text;
    EXPECT_EQ(item.GetAsString(), c.text);
    EXPECT_EQ(item.GetText(), c.text);
  }
  // The setters write text: integers in decimal, dates as dd/mm/yyyy.
  item.SetAsInteger(-15);
  EXPECT_EQ(item.Value(), "-15");
  item.SetAsDate(EncodeDate(2024, 1, 5));
  EXPECT_EQ(item.Value(), "05/01/2024");
  item.SetAsString("");
  EXPECT_EQ(item.Value(), "");
}

// The readings reports make of dialog text, one row per kind of parameter.
TEST(Params, ReadingsOfDialogParameters) {
  TnrwReport report;
  Probe rep(&report);
  enum Kind { Option, Strict, Flag, DateDef0, CodeList, Amount };
  struct Case {
    Kind kind;
    std::string text;
    int def;            // option default
    std::string expect; // the reading as text; "raise" for a conversion error
  } cases[] = {
      {Option, "", 1, "1"},
      {Option, "3", 1, "3"},
      {Option, "x", 0, "0"},
      {Option, "", -1, "-1"},
      {Option, "2", 14, "2"},
      {Option, "1,5", 12, "12"},
      {Strict, "7", 0, "7"},
      {Strict, "", 0, "raise"},
      {Strict, "7a", 0, "raise"},
      {Flag, "1", 0, "on"},
      {Flag, "0", 0, "off"},
      {Flag, "", 0, "off"},
      {Flag, "S", 0, "off"},
      {Flag, "2", 0, "off"},
      {DateDef0, "", 0, "0"},
      {DateDef0, "10/05/2024", 0, "45422"},
      {DateDef0, "2024-05-10", 0, "0"},
      {CodeList, "", 0, ""},
      {CodeList, "   ", 0, ""},
      {CodeList, " 1;3-5 ", 0, "1;3-5"},
      {Amount, "", 0, "0"},
      {Amount, "10,5", 0, "10,5"},
      {Amount, "x", 0, "0"},
  };
  // Each case first writes its text through RepParam, so every reading starts from that case's
  // value alone.
  for (const auto &c : cases) {
    rep.RepParam("pValor", c.text);
    std::string got;
    try {
      switch (c.kind) {
      case Option:
        // StrToIntDef falls back to the case's default on empty or non-integer text, so "1,5"
        // gives 12.
        got = IntToStr(StrToIntDef(rep.RepParam("pValor"), c.def));
        break;
      case Strict:
        // StrToInt raises EConvertError on "" and "7a". The catch below turns that into "raise".
        got = IntToStr(StrToInt(rep.RepParam("pValor")));
        break;
      case Flag:
        // Only the exact text "1" counts as on. "2", "S" and empty are off.
        got = rep.RepParam("pValor") == "1" ? "on" : "off";
        break;
      case DateDef0:
        // A dd/mm/yyyy date becomes its TDateTime day serial as printed by FloatToStr. The ISO
        // form is not read and gives the default 0.
        got = FloatToStr(StrToDateDef(rep.RepParam("pValor"), 0));
        break;
      case CodeList:
        // Trim strips only the outer spaces, so the inner "1;3-5" survives as typed.
        got = Trim(rep.RepParam("pValor"));
        break;
      case Amount:
        got = FloatToStr(StrToFloatDef(rep.RepParam("pValor"), 0));
        break;
      }
    } catch (const EConvertError &) {
      got = "raise";
    }
    EXPECT_EQ(got, c.expect) << "kind " << c.kind << " text '" << c.text << "'";
  }
}

TEST(Params, RepParamReadsAndSetsTheSameValues) {
  TnrwReport report;
  Probe rep(&report);
  // An unknown parameter reads as empty text, not an error.
  EXPECT_EQ(rep.RepParam("pDesconhecido"), "");
  // The integer overload of RepParam stores decimal text in the report's parameter set, visible
  // there under any case.
  rep.RepParam("R1", -42);
  EXPECT_EQ(report.GetParams()->GetValues("r1"), "-42");
  report.GetParams()->SetValues("pNome", "Ana");
  EXPECT_EQ(rep.RepParam("PNOME"), "Ana");
  rep.RepParam("pNome", "");
  EXPECT_EQ(report.GetParams()->GetValues("pNome"), "");
}

TEST(Params, LookupColumnOfTheChosenRecord) {
  TnpqPowerParam p;
  // The lookup gives a null Variant in three cases: an unknown parameter, a parameter with no
  // lookup record, and a column the record lacks. Column names match in any case.
  EXPECT_TRUE(p.PegarValorLookup("pCliente", "NOME").isNull()) << "unknown parameter";
  p.SetValues("pCliente", "12");
  EXPECT_TRUE(p.PegarValorLookup("pCliente", "NOME").isNull()) << "no choice";
  p.Param("pCliente")->SetLookupRecord({{"NOME", Variant("Ana")}, {"CODIGO", Variant(12)}});
  EXPECT_EQ(p.PegarValorLookup("pCliente", "nome").toString(), "Ana");
  EXPECT_EQ(p.PegarValorLookup("pCliente", "CODIGO").toInt(), 12);
  EXPECT_TRUE(p.PegarValorLookup("pCliente", "OUTRA").isNull());
}

TEST(Params, DefinitionParametersGetTheirDefaultsAndKeepValuesSet) {
  auto def = ParseDefinition(R"({"name": "x", "parameters": [
    {"name": "pOrdenar", "caption": "Ordem", "default": "1", "group": "Opções", "dictionary": "ORDEM"},
    {"name": "pDataFinal", "kind": "date"}]})");
  TnrwReport report;
  // The value set before SetDefinition survives it, while pOrdenar, never set, takes its default
  // "1" along with its group and dictionary.
  report.GetParams()->SetValues("pDataFinal", "31/12/2024");
  report.SetDefinition(def);
  auto *p = report.GetParams();
  EXPECT_EQ(p->GetValues("pOrdenar"), "1");
  EXPECT_EQ(p->Param("pOrdenar")->Grupo(), "Opções");
  EXPECT_EQ(p->Param("pOrdenar")->Dicionario(), "ORDEM");
  EXPECT_EQ(p->GetValues("pDataFinal"), "31/12/2024");
  EXPECT_EQ(p->Param("pDataFinal")->Controle(), nullptr) << "no dialog open";
}

// Changes counts what alters a value: writing the same text again does not.
TEST(Params, ChangesCountAlteredValuesOnly) {
  TnpqPowerParam p;
  // The counter moves only on a real change. Writing "1" again under another case, or
  // SetAsInteger(1) whose text is also "1", leaves it alone.
  const uint64_t inicio = p.Changes();
  p.SetValues("pA", "1");
  const uint64_t feito = p.Changes();
  EXPECT_GT(feito, inicio) << "an item made";
  p.SetValues("pa", "1");
  p.Param("pA")->SetAsInteger(1);
  EXPECT_EQ(p.Changes(), feito);
  p.Param("pA")->SetAsString("2");
  EXPECT_GT(p.Changes(), feito);
  // An item's Stamp equals the counter value of its last change. Clear advances the counter too.
  EXPECT_EQ(p.Param("pA")->Stamp(), p.Changes());
  const uint64_t antes = p.Changes();
  p.Clear();
  EXPECT_GT(p.Changes(), antes);
}

// Each printed section records the non-empty values of that moment, also
// after an item is cleared, emptied or set back, and sections printed
// while nothing changed share their pairs.
TEST(Params, SectionsRecordTheValuesOfTheirMoment) {
  TnrwReport r;
  // The lambda copies the pairs of the most recently printed section, in the order they are
  // stored.
  auto valores = [&r]() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto &[k, v] : r.Record().Sections().back()->values)
      out.emplace_back(k, v);
    return out;
  };
  using V = std::vector<std::pair<std::string, std::string>>;
  r.GetParams()->SetValues("pA", "1");
  r.GetParams()->SetValues("pB", "2");
  r.RepPrintSection(8);
  EXPECT_EQ(valores(), (V{{"pA", "1"}, {"pB", "2"}}));
  r.RepPrintSection(8);
  auto secoes = r.Record().Sections();
  // Two sections printed with no change in between point at the same first pair, so they share one
  // store of values.
  EXPECT_EQ(&*secoes[0]->values.begin(), &*secoes[1]->values.begin()) << "shared while unchanged";
  r.GetParams()->SetValues("pA", "");
  r.GetParams()->SetValues("pC", "3");
  r.RepPrintSection(8);
  // The emptied pA is left out of the section, and the new pC is included.
  EXPECT_EQ(valores(), (V{{"pB", "2"}, {"pC", "3"}}));
  r.GetParams()->SetValues("pA", "4");
  // Writing pB's same value is no change. pA set back to "4" reappears.
  r.GetParams()->SetValues("pB", "2");
  r.RepPrintSection(8);
  EXPECT_EQ(valores(), (V{{"pA", "4"}, {"pB", "2"}, {"pC", "3"}}));
  // After Clear, only the value set afterwards is recorded.
  r.GetParams()->Clear();
  r.GetParams()->SetValues("pD", "5");
  r.RepPrintSection(8);
  EXPECT_EQ(valores(), (V{{"pD", "5"}}));
}
