// SQL and filter literals: every value as a literal of its type, texts quoted.
#include <gtest/gtest.h>

#include "data/SqlLiterals.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

// Builds the date-only TDateTime used by the cases.
TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

// The literal follows the Variant's own type. Numeric text stays a quoted string ("0" gives
// "'0'"), and embedded quotes are doubled. Negative zero prints as "0", true as "1", and both null
// and empty Variants as NULL. Dates are ISO, adding the time only when it is nonzero and
// milliseconds only when present, as at the month's last instant.
TEST(ValorParaSQL, ByTheValuesOwnType) {
  const struct {
    Variant value;
    const char *expected;
  } cases[] = {
      {3, "3"},
      {-20, "-20"},
      {int64_t{12345678901}, "12345678901"},
      {"0", "'0'"},
      {"A", "'A'"},
      {"it's", "'it''s'"},
      {"'; drop table x; --", "'''; drop table x; --'"},
      {"", "''"},
      {1234.5, "1234.5"},
      {-0.01, "-0.01"},
      {0.0, "0"},
      {-0.0, "0"},
      {12345678.9, "12345678.9"},
      {true, "1"},
      {Variant::Null(), "NULL"},
      {Variant(), "NULL"},
      {Variant::FromDate(D(2024, 3, 5)), "'2024-03-05'"},
      {Variant::FromDate(D(2024, 3, 5) + EncodeTime(10, 30, 5, 0)), "'2024-03-05 10:30:05'"},
      {Variant::FromDate(EndOfTheMonth(D(2024, 2, 1))), "'2024-02-29 23:59:59.999'"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ValorParaSQL(c.value), c.expected) << VarToStr(c.value);
}

// Here the value is first converted to the field type. Text dates are day/month/year, and "24" is
// taken as 2024. "1,5" reads as 1.5, and a date field drops the time of day (+0.5 is noon). A
// datetime with no time prints as a date alone.
TEST(ValorParaSQL, ByFieldType) {
  const struct {
    Variant value;
    TFieldType type;
    const char *expected;
  } cases[] = {
      {0, ftString, "'0'"},
      {"123", ftString, "'123'"},
      {"O'Brien", ftString, "'O''Brien'"},
      {7, ftInteger, "7"},
      {"12", ftInteger, "12"},
      {" 12 ", ftInteger, "12"},
      {"-3", ftSmallint, "-3"},
      {5.0, ftInteger, "5"},
      {"1,5", ftFloat, "1.5"},
      {2.25, ftBCD, "2.25"},
      {"05/03/2024", ftDate, "'2024-03-05'"},
      {" 5/3/2024 ", ftDate, "'2024-03-05'"},
      {"05/03/24", ftDate, "'2024-03-05'"},
      {Variant::FromDate(D(2024, 3, 5) + 0.5), ftDate, "'2024-03-05'"},
      {D(2024, 12, 31), ftDate, "'2024-12-31'"},
      {"05/03/2024 10:30", ftDateTime, "'2024-03-05 10:30:00'"},
      {Variant::FromDate(D(2024, 3, 5)), ftDateTime, "'2024-03-05'"},
      {Variant::Null(), ftDate, "NULL"},
      {Variant::Null(), ftInteger, "NULL"},
      {true, ftBoolean, "1"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ValorParaSQL(c.value, c.type), c.expected) << VarToStr(c.value) << " type " << c.type;
}

// In these cases a fraction does not fit an integer, and "1.5" is refused as a float while "1,5"
// above is accepted. ISO text, 31 February and hour 25 are refused as dates, as are blob and
// unknown types. Arrays are refused by both overloads.
TEST(ValorParaSQL, ValuesThatDoNotConvertAreRefused) {
  const struct {
    Variant value;
    TFieldType type;
  } cases[] = {
      {"1 or 1=1", ftInteger},
      {"12a", ftInteger},
      {"", ftInteger},
      {1.5, ftInteger},
      {"1.5", ftFloat},
      {"abc", ftFloat},
      {"31/02/2024", ftDate},
      {"", ftDate},
      {"2024-03-05", ftDate},
      {"05/03/2024 25:00", ftDateTime},
      {"x", ftBlob},
      {1, ftUnknown},
      {VarArrayOf({1, 2}), ftInteger},
  };
  for (const auto &c : cases)
    EXPECT_THROW(ValorParaSQL(c.value, c.type), EConvertError) << c.type;
  EXPECT_THROW(ValorParaSQL(VarArrayOf({1})), EConvertError);
}

// A stand-in with the members the field overload reads.
struct FakeField {
  std::string name;
  Variant value;
  TFieldType type;
  // The field overload reads the field only through these three accessors.
  std::string FieldName() const { return name; }
  Variant Value() const { return value; }
  TFieldType DataType() const { return type; }
};

// With the flag true, CodigoEscrit is written as CODIGOPESSOAFIN. A null value gives "= NULL" as
// written. An operator with extra text is refused, and so is a field name holding blanks or ';'.
TEST(ValorParaSQL, ConditionFromAField) {
  FakeField escrit{"CodigoEscrit", 3, ftInteger};
  EXPECT_EQ(ValorParaSQL(escrit, "=", true), "CODIGOPESSOAFIN = 3");
  EXPECT_EQ(ValorParaSQL(escrit, ">=", false), "CodigoEscrit >= 3");
  FakeField serie{"SERIENS", "A", ftString};
  EXPECT_EQ(ValorParaSQL(serie, "=", false), "SERIENS = 'A'");
  FakeField none{"CodigoEscrit", Variant::Null(), ftInteger};
  EXPECT_EQ(ValorParaSQL(none, "=", true), "CODIGOPESSOAFIN = NULL");
  EXPECT_THROW(ValorParaSQL(escrit, "= 1 or 1 =", true), EConvertError);
  FakeField bad{"x; drop table y", 1, ftInteger};
  EXPECT_THROW(ValorParaSQL(bad, "=", false), EConvertError);
  FakeField textCode{"CodigoEscrit", "1 or 1=1", ftString};
  EXPECT_THROW(ValorParaSQL(textCode, "=", true), EConvertError); // a person code must be an integer
}

// Filter literals quote dates as day/month/year, unlike the ISO form used in SQL.
TEST(ValorParaFiltro, FilterLiterals) {
  EXPECT_EQ(ValorParaFiltro("A"), "'A'");
  EXPECT_EQ(ValorParaFiltro("it's"), "'it''s'");
  EXPECT_EQ(ValorParaFiltro(15), "15");
  EXPECT_EQ(ValorParaFiltro(-2), "-2");
  EXPECT_EQ(ValorParaFiltro(1.5), "1.5");
  EXPECT_EQ(ValorParaFiltro(Variant::Null()), "NULL");
  EXPECT_EQ(ValorParaFiltro(Variant::FromDate(D(2024, 3, 5))), "'05/03/2024'");
}

} // namespace
