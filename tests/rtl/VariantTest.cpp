// Variants as query values and lookup results: Null handling and conversions.
#include <gtest/gtest.h>

#include <memory>

#include "rtl/Exceptions.h"
#include "rtl/Variant.h"

using namespace nrw;

namespace {

// Only VarToStr turns Null into ""; every typed conversion raises EVariantTypeCastError.
TEST(Variant, NullRaisesOnConversionButNotInVarToStr) {
  Variant n = Variant::Null();
  EXPECT_TRUE(VarIsNull(n));
  EXPECT_EQ(VarToStr(n), "");
  EXPECT_THROW(n.toInt(), EVariantTypeCastError);
  EXPECT_THROW(n.toInt64(), EVariantTypeCastError);
  EXPECT_THROW(n.toString(), EVariantTypeCastError);
  EXPECT_THROW(n.toDouble(), EVariantTypeCastError);
  EXPECT_THROW(n.toDate(), EVariantTypeCastError);
  EXPECT_THROW(n.toBool(), EVariantTypeCastError);
}

// A default Variant is Empty, which is not Null. It converts quietly to 0 and to "".
TEST(Variant, EmptyIsZeroOrBlank) {
  Variant e;
  EXPECT_TRUE(VarIsEmpty(e));
  EXPECT_FALSE(VarIsNull(e));
  EXPECT_EQ(e.toInt(), 0);
  EXPECT_EQ(e.toDouble(), 0);
  EXPECT_EQ(e.toString(), "");
  EXPECT_EQ(VarToStr(e), "");
}

// Doubles print with a decimal comma and drop a zero fraction, so 3.0 gives "3". True prints as
// "True" and converts to 1.
TEST(Variant, ScalarConversions) {
  EXPECT_EQ(Variant(42).toString(), "42");
  EXPECT_EQ(Variant(1.5).toString(), "1,5");
  EXPECT_EQ(Variant(3.0).toString(), "3");
  EXPECT_EQ(Variant(true).toString(), "True");
  EXPECT_EQ(Variant(true).toInt(), 1);
  EXPECT_EQ(Variant(2.5).toInt(), 2); // half to even
  EXPECT_EQ(Variant(3.5).toInt(), 4);
  // Text converts to an int only as integer text. For doubles the decimal separator is the comma,
  // so "1,5" converts while "1.5" is refused.
  EXPECT_EQ(Variant("12").toInt(), 12);
  EXPECT_EQ(Variant(std::string("-7")).toInt64(), -7);
  EXPECT_DOUBLE_EQ(Variant("1,5").toDouble(), 1.5);
  EXPECT_DOUBLE_EQ(Variant(7).toDouble(), 7.0);
  EXPECT_EQ(Variant(int64_t{5000000000}).toInt64(), 5000000000);
  EXPECT_EQ(Variant(5000000000LL).toInt64(), 5000000000);
  // A value outside int's range gives a range error here, not a type-cast error.
  EXPECT_THROW(Variant(int64_t{5000000000}).toInt(), ERangeError);
  EXPECT_TRUE(Variant("true").toBool());
  EXPECT_FALSE(Variant(0).toBool());
}

TEST(Variant, BadTextRaisesTypeCastError) {
  EXPECT_THROW(Variant("abc").toInt(), EVariantTypeCastError);
  EXPECT_THROW(Variant("1,5").toInt(), EVariantTypeCastError);
  EXPECT_THROW(Variant("1.5").toDouble(), EVariantTypeCastError);
  EXPECT_THROW(Variant("").toDouble(), EVariantTypeCastError);
  EXPECT_THROW(Variant("x").toDate(), EVariantTypeCastError);
}

// A date Variant keeps its type but converts to the same double as the TDateTime. It prints as
// day/month/year, with the time added only when there is one. A plain double 45356.0 and the text
// "05/03/2024" both come back as d.
TEST(Variant, DatesAndDoubles) {
  TDateTime d = EncodeDate(2024, 3, 5);
  Variant v = Variant::FromDate(d);
  EXPECT_EQ(v.type(), Variant::Type::Date);
  EXPECT_EQ(v.toDouble(), d);
  EXPECT_EQ(v.toDate(), d);
  EXPECT_EQ(v.toString(), "05/03/2024");
  EXPECT_EQ(Variant::FromDate(d + EncodeTime(10, 30, 0, 0)).toString(), "05/03/2024 10:30:00");
  EXPECT_EQ(Variant(45356.0).toDate(), d);
  EXPECT_EQ(Variant("05/03/2024").toDate(), d);
}

// Valid indices run from 0 to size()-1. Either side beyond raises ERangeError. Scalar conversions
// on an array, and size() on a scalar, raise type-cast errors.
TEST(Variant, ArraysAreZeroBased) {
  Variant a = VarArrayOf({1, "x", Variant::Null()});
  EXPECT_TRUE(a.isArray());
  EXPECT_EQ(a.size(), 3);
  EXPECT_EQ(a[0].toInt(), 1);
  EXPECT_EQ(a[1].toString(), "x");
  EXPECT_TRUE(a[2].isNull());
  EXPECT_THROW(a[3], ERangeError);
  EXPECT_THROW(a[-1], ERangeError);
  EXPECT_THROW(a.toInt(), EVariantTypeCastError);
  EXPECT_THROW(Variant(1).size(), EVariantTypeCastError);
}

// A Null anywhere in the chain makes the whole result Null, which VarToStr then shows as "".
TEST(Variant, ConcatenationPropagatesNull) {
  Variant town("Curitiba"), state("PR");
  EXPECT_EQ(VarConcat(VarConcat(town, " - "), state).toString(), "Curitiba - PR");
  Variant r = VarConcat(VarConcat(Variant::Null(), " - "), state);
  EXPECT_TRUE(r.isNull());
  EXPECT_EQ(VarToStr(r), "");
}

// Numbers compare by value across int and double, but text never equals a number. Null equals Null
// yet not 0, and arrays compare element by element.
TEST(Variant, Equality) {
  EXPECT_EQ(Variant(1), Variant(1.0));
  EXPECT_EQ(Variant("a"), Variant(std::string("a")));
  EXPECT_FALSE(Variant("1") == Variant(1));
  EXPECT_EQ(Variant::Null(), Variant::Null());
  EXPECT_FALSE(Variant::Null() == Variant(0));
  EXPECT_EQ(VarArrayOf({1, "a"}), VarArrayOf({1, "a"}));
}

// Texts and arrays are shared between copies: each copy must keep its value
// after the others are assigned over, moved from or destroyed.
TEST(Variant, CopiesKeepTheirValueWhateverHappensToTheOthers) {
  // At 100 characters this is far past the 14 bytes kept in place, so it exercises the shared
  // form.
  const std::string longText(100, 'x');
  struct Case {
    const char *what;
    Variant value;
  } cases[] = {
      {"short text", Variant("abc")},
      {"long text", Variant(longText)},
      {"14 bytes", Variant(std::string(14, 'y'))}, // the longest kept in place
      {"15 bytes", Variant(std::string(15, 'z'))},
      {"blank text", Variant("")},
      {"text with NUL", Variant(std::string("a\0b", 3))},
      {"array", VarArrayOf({1, longText, Variant::Null()})},
      {"number", Variant(2.5)},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The reference value is copied before any of the other copies are changed.
    const Variant expected = c.value;
    auto copy = std::make_unique<Variant>(c.value);
    Variant assigned;
    // The source copy lives on the heap, so resetting it below destroys one sharer while assigned
    // still holds the value.
    assigned = *copy;
    const Variant &self = assigned;
    assigned = self; // self-assignment keeps the value
    copy.reset();
    EXPECT_EQ(assigned, expected);
    Variant moved = std::move(assigned);
    EXPECT_TRUE(assigned.isEmpty()); // NOLINT(bugprone-use-after-move): moved-from is Empty
    // Overwriting the case's own value drops the last other sharer before moved is checked.
    c.value = Variant(7);
    EXPECT_EQ(moved, expected);
    // textView compares the raw bytes, so the text holding NUL keeps all three bytes. A number has
    // an empty textView.
    EXPECT_EQ(moved.textView(), expected.textView());
  }
  EXPECT_EQ(Variant(std::string("a\0b", 3)).textView().size(), 3u);
  EXPECT_EQ(Variant(7).textView(), "");
}

} // namespace
