// Lookup parameters whose definition names the query of their record: the
// record is read through the installed reader when asked for after the value
// changed, never for a blank value, and a failed read names the parameter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LookupRecords.h"
#include "engine/Dialog.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

// The query that pCidade's definition names; the fake reader answers rows only when handed exactly
// this text, and the text holds no double quote or backslash, so splicing it into the JSON at 147
// keeps that JSON valid.
const char *const kSql = "select NOMEMUNIC, SIGLAESTADO from MUNICIPIO where CODIGOMUNICIPIO = :pCidade";

// A reader that answers from a table and notes what it was asked.
class LookupRecord : public ::testing::Test {
protected:
  void SetUp() override {
    // Each value the engine asks for is appended to `asked`, before either failure flag is
    // checked, so tests can count reads, including failed ones; codes other than the two known
    // ones return an empty map.
    SetLookupReader([this](const std::string &sql, const std::string &value) {
      asked.push_back(value);
      // Checked before `fail`, so with both flags set the not-connected error is the one thrown.
      if (semConexao)
        throw ENotConnected("Not connected to a database");
      if (fail)
        throw EDatabaseError("conversion error from string \"" + value + "\"");
      std::map<std::string, Variant> record;
      if (sql == kSql && value == "3550308")
        record = {{"NOMEMUNIC", Variant("São Paulo")}, {"SIGLAESTADO", Variant("SP")}};
      if (sql == kSql && value == "3304557")
        record = {{"NOMEMUNIC", Variant("Rio de Janeiro")}, {"SIGLAESTADO", Variant("RJ")}};
      return record;
    });
    report.SetDefinition(ParseDefinition(std::string(R"({"name": "r", "parameters": [
      {"name": "pCidade", "kind": "lookup", "lookup": ")") +
                                         kSql + R"("},
      {"name": "pCliente", "kind": "lookup"}]})"));
  }
  // Puts back LerRegistroLookup so the fake reader, which captures this fixture's `this`, is not
  // left installed after the fixture is gone.
  void TearDown() override { SetLookupReader(&LerRegistroLookup); }

  // Asks for "NomeMunic" while the reader's keys are "NOMEMUNIC", so each passing check here also
  // shows the field name is matched regardless of case.
  std::string nome() const { return VarToStr(report.GetParams()->PegarValorLookup("pCidade", "NomeMunic")); }

  TnrwReport report;
  std::vector<std::string> asked;
  bool fail = false, semConexao = false;
};

} // namespace

TEST_F(LookupRecord, ReadWhenAskedAfterTheValueChanged) {
  TnpqPowerParam *p = report.GetParams();
  EXPECT_EQ(nome(), "") << "blank: no record, nothing read";
  EXPECT_TRUE(asked.empty());
  p->SetValues("pCidade", "3550308");
  EXPECT_TRUE(asked.empty()) << "read when asked, not when set";
  EXPECT_EQ(nome(), "São Paulo");
  EXPECT_EQ(VarToStr(p->PegarValorLookup("pCidade", "SIGLAESTADO")), "SP");
  EXPECT_EQ(asked.size(), 1u) << "read once per value";
  // Setting through SetAsInteger counts as a change too: the next ask reads "3304557".
  p->Param("pCidade")->SetAsInteger(3304557);
  EXPECT_EQ(nome(), "Rio de Janeiro");
  p->Param("pCidade")->SetValue("9999999");
  EXPECT_TRUE(p->PegarValorLookup("pCidade", "NomeMunic").isNull()) << "no row: no record";
  // A value of one space counts as blank: nothing is read, so `asked` ends with three entries.
  p->SetValues("pCidade", " ");
  EXPECT_TRUE(p->PegarValorLookup("pCidade", "NomeMunic").isNull()) << "blank again";
  EXPECT_EQ(asked, (std::vector<std::string>{"3550308", "3304557", "9999999"}));
}

TEST_F(LookupRecord, TheDialogsEditorSetsTheValueTheRecordFollows) {
  report.OpenDialog();
  report.EdFindFieldControl("pCidade")->SetText("3304557");
  EXPECT_EQ(nome(), "Rio de Janeiro");
}

TEST_F(LookupRecord, AFailedReadNamesTheParameterAndIsTriedAgain) {
  report.GetParams()->SetValues("pCidade", "abc");
  fail = true;
  try {
    nome();
    ADD_FAILURE() << "no error";
  } catch (const Exception &e) {
    // The reader's message comes back prefixed with the parameter's name.
    EXPECT_NE(std::string(e.what()).find("Parâmetro pCidade: conversion error"), std::string::npos) << e.what();
  }
  fail = false;
  semConexao = true;
  // The reader is asked again for "abc", so a failed read is not remembered; this error type
  // passes through unwrapped.
  EXPECT_THROW(nome(), ENotConnected) << "kept as it is: the host asks for a database";
  semConexao = false;
  report.GetParams()->SetValues("pCidade", "3550308");
  EXPECT_EQ(nome(), "São Paulo");
}

// Without a query the record is what was set by hand; a query is only for a lookup.
TEST_F(LookupRecord, ALookupWithoutQueryKeepsItsRecordAndOnlyLookupsNameOne) {
  TnpqPowerParam *p = report.GetParams();
  p->SetValues("pCliente", "12");
  // pCliente has no query, so its record is only what is set here, and changing its value at 209
  // leaves it as it was.
  p->Param("pCliente")->SetLookupRecord({{"NOME", Variant("Ana")}});
  p->SetValues("pCliente", "13");
  EXPECT_EQ(VarToStr(p->PegarValorLookup("pCliente", "NOME")), "Ana");
  EXPECT_TRUE(asked.empty());
  // A query on a parameter of kind "text" is refused when the definition is parsed.
  EXPECT_THROW(ParseDefinition(R"({"name": "r", "parameters": [
      {"name": "pCidade", "kind": "text", "lookup": "select 1 from RDB$DATABASE"}]})"),
               Exception);
}
