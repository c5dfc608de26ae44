// Field reads and writes: Null handling, conversions, text cut to size.
#include <gtest/gtest.h>

#include "DataSetFixture.h"

using namespace nrw;
using fixture::D;

TEST(FieldTest, ReadsOfStoredValues) {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->FieldDefs().Add("I", ftInteger);
  ds->FieldDefs().Add("S", ftString, 30);
  ds->FieldDefs().Add("F", ftFloat);
  ds->FieldDefs().Add("D", ftDate);
  ds->FieldDefs().Add("T", ftDateTime);
  ds->FieldDefs().Add("M", ftBCD);
  ds->CreateDataSet();
  ds->Append();
  ds->Post(); // every value Null
  ds->Append();
  ds->FieldByName("I")->SetAsInteger(-42);
  ds->FieldByName("S")->SetAsString("0");
  ds->FieldByName("F")->SetAsFloat(1.5);
  ds->FieldByName("D")->SetAsDateTime(EncodeDate(2024, 3, 5));
  ds->FieldByName("T")->SetAsDateTime(EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 0, 0));
  ds->FieldByName("M")->SetAsFloat(3);
  ds->Post();

  struct Case {
    const char *field;
    bool isNull;
    const char *text;
    int32_t integer;
    double number;
  };
  const Case nulls[] = {{"I", true, "", 0, 0}, {"S", true, "", 0, 0}, {"F", true, "", 0, 0},
                        {"D", true, "", 0, 0}, {"T", true, "", 0, 0}, {"M", true, "", 0, 0}};
  const Case values[] = {
      {"I", false, "-42", -42, -42},
      {"S", false, "0", 0, 0},
      {"F", false, "1,5", 2, 1.5},
      {"D", false, "05/03/2024", static_cast<int32_t>(EncodeDate(2024, 3, 5)), EncodeDate(2024, 3, 5)},
      {"T", false, "05/03/2024 14:30:00", static_cast<int32_t>(EncodeDate(2024, 3, 5)),
       EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 0, 0)},
      {"M", false, "3", 3, 3}};
  ds->First();
  for (const Case *row : {nulls, values}) {
    for (int i = 0; i < 6; ++i) {
      const Case &c = row[i];
      SCOPED_TRACE(std::string(c.field) + (c.isNull ? " null" : " value"));
      TField *f = ds->FieldByName(c.field);
      EXPECT_EQ(f->IsNull(), c.isNull);
      EXPECT_EQ(f->Value().isNull(), c.isNull);
      EXPECT_EQ(f->AsString(), c.text);
      EXPECT_EQ(f->AsInteger(), c.integer);
      EXPECT_DOUBLE_EQ(f->AsFloat(), c.number);
    }
    ds->Next();
  }
  ds->First();
  EXPECT_EQ(ds->FieldByName("D")->AsDateTime(), 0.0);
}

TEST(FieldTest, TextThatIsNoNumberRaisesOnNumericRead) {
  auto ds = fixture::Table({{1, "abc"}, {2, " 17 "}});
  EXPECT_THROW(ds->FieldByName("NOME")->AsInteger(), EConvertError);
  EXPECT_THROW(ds->FieldByName("NOME")->AsFloat(), EConvertError);
  ds->Next();
  EXPECT_EQ(ds->FieldByName("NOME")->AsInteger(), 17);
}

TEST(FieldTest, TextIsCutToTheFieldSizeInCharacters) {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->FieldDefs().Add("CHAVE", ftString, 10);
  ds->FieldDefs().Add("LIVRE", ftString);
  ds->CreateDataSet();
  ds->Append();
  ds->FieldByName("CHAVE")->SetAsString("Total Líquido");
  ds->FieldByName("LIVRE")->SetAsString("Total Líquido do período");
  ds->Post();
  EXPECT_EQ(ds->FieldByName("CHAVE")->AsString(), "Total Líqu");
  EXPECT_EQ(ds->FieldByName("LIVRE")->AsString(), "Total Líquido do período");
  ds->Edit();
  ds->FieldByName("CHAVE")->SetAsInteger(1234567890);
  ds->Post();
  EXPECT_EQ(ds->FieldByName("CHAVE")->AsString(), "1234567890");
}

TEST(FieldTest, ValuesAreConvertedToTheFieldType) {
  auto ds = fixture::Table({});
  ds->Append();
  ds->FieldByName("CODIGO")->SetAsString("15");
  ds->FieldByName("VALOR")->SetValue(Variant(7));
  ds->FieldByName("NOME")->SetAsFloat(2.5);
  ds->FieldByName("DATA")->SetAsString("29/02/2024");
  ds->Post();
  EXPECT_EQ(ds->FieldByName("CODIGO")->Value().type(), Variant::Type::Int);
  EXPECT_EQ(ds->FieldByName("VALOR")->Value().type(), Variant::Type::Float);
  EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "2,5");
  EXPECT_EQ(ds->FieldByName("DATA")->AsDateTime(), EncodeDate(2024, 2, 29));
  ds->Edit();
  EXPECT_THROW(ds->FieldByName("CODIGO")->SetAsString("x1"), EConvertError);
  ds->Cancel();
  EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 15); // a failed write loses nothing
}

TEST(FieldTest, FieldLookup) {
  auto ds = fixture::Table({{1, "a"}});
  EXPECT_EQ(ds->FieldByName("nome"), ds->FieldByName("NOME"));
  EXPECT_EQ(ds->FieldByName("Nome")->Index(), 1);
  EXPECT_EQ(ds->Fields(1), ds->FieldByName("NOME"));
  EXPECT_EQ(ds->FieldCount(), 4);
  EXPECT_EQ(ds->FindField("NADA"), nullptr);
  EXPECT_THROW(ds->Fields(4), ERangeError);
  try {
    ds->FieldByName("Parcela");
    FAIL();
  } catch (const EDatabaseError &e) {
    EXPECT_STREQ(e.what(), "Field 'Parcela' not found");
  }
  ds->FieldByName("VALOR")->SetVisible(false);
  EXPECT_FALSE(ds->FieldByName("VALOR")->Visible());
}

TEST(FieldTest, WritingOutsideEditIsAnError) {
  auto ds = fixture::Table({{1, "a"}});
  EXPECT_THROW(ds->FieldByName("NOME")->SetAsString("b"), EDatabaseError);
  EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "a");
}
