// Object references read from parameter text: strict, 0 for none, and only
// a live object of the expected class.
#include <gtest/gtest.h>

#include <memory>

#include "rtl/Exceptions.h"
#include "rtl/Reference.h"

using namespace nrw;

namespace {
// Derivado derives from Alvo, and Outro shares only TObject with it. One lookup for Alvo can thus
// be tried with the class itself, a subclass and an unrelated class.
struct Alvo : TObject {};
struct Derivado : Alvo {};
struct Outro : TObject {};
} // namespace

TEST(Reference, LiveObjectsOfTheExpectedClass) {
  Alvo alvo;
  Derivado derivado;
  // ReferenceText gives the text that ReferencedObject reads back, and the round trip yields the
  // same pointer.
  EXPECT_EQ(ReferencedObject<Alvo>("pCds", ReferenceText(&alvo)), &alvo);
  EXPECT_EQ(ReferencedObject<Alvo>("pCds", ReferenceText(&derivado)), &derivado) << "a derived class is one";
  // For this lookup, "0" is not an error: it yields nullptr.
  EXPECT_EQ(ReferencedObject<Alvo>("pCds", "0"), nullptr) << "0 is no object";
  EXPECT_EQ(ReferenceText(nullptr), "0");
}

// It names the parameter, for a caller that has several blank ones.
TEST(Reference, TextsThatAreNoIntegerRaiseTheConversionError) {
  // The texts are empty, blank, letters, trailing junk, a decimal, and more digits than a 32-bit
  // int holds.
  for (const char *text : {"", " ", "abc", "12x", "1.5", "99999999999"}) {
    EXPECT_THROW(ReferencedObject<Alvo>("pClientDataSet", text), EConvertError) << "'" << text << "'";
    // The handler catches EReferenceConvertError to read Param(). A conversion error of any other
    // type would escape the try and fail the test.
    try {
      ReferencedObject<Alvo>("pClientDataSet", text);
    } catch (const EReferenceConvertError &e) {
      EXPECT_EQ(e.Param(), "pClientDataSet");
      EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

TEST(Reference, UnknownFreedAndOtherClassReferencesNameParameterAndValue) {
  Outro outro;
  // The text is taken while the object lives and is then freed, so the text names a dead object.
  auto freed = std::make_unique<Alvo>();
  const std::string freedRef = ReferenceText(freed.get());
  freed.reset();
  for (const std::string &text : {std::string("12345"), std::string("-7"), freedRef, ReferenceText(&outro)}) {
    // If a conversion error were thrown here, the EConvertError handler would take it and report a
    // failure. These cases must raise an EReferenceError outside that handler.
    try {
      ReferencedObject<Alvo>("pClientDataSet", text);
      ADD_FAILURE() << text << " was accepted";
    } catch (const EConvertError &) {
      ADD_FAILURE() << text << " is an integer";
    } catch (const EReferenceError &e) {
      EXPECT_EQ(e.Param(), "pClientDataSet");
      EXPECT_EQ(std::string(e.what()),
                "Parâmetro pClientDataSet: a referência " + text + " não é de um Alvo existente");
    }
  }
}

// The required form returns a reference. It refuses "0" with the same error and message as a stale
// reference, while "x" still gets the conversion error.
TEST(Reference, ARequiredReferenceRefusesZeroAsItRefusesAStaleOne) {
  Alvo alvo;
  EXPECT_EQ(&RequiredReferencedObject<Alvo>("pReferCDS", ReferenceText(&alvo)), &alvo);
  try {
    RequiredReferencedObject<Alvo>("pReferCDS", "0");
    ADD_FAILURE() << "0 was accepted";
  } catch (const EConvertError &) {
    ADD_FAILURE() << "0 is an integer";
  } catch (const EReferenceError &e) {
    EXPECT_EQ(e.Param(), "pReferCDS");
    EXPECT_STREQ(e.what(), "Parâmetro pReferCDS: a referência 0 não é de um Alvo existente");
  }
  EXPECT_THROW(RequiredReferencedObject<Alvo>("pReferCDS", "x"), EConvertError);
}
