// Inclusion-list markers in a definition's query.
#include <gtest/gtest.h>

#include "engine/Params.h"
#include "engine/QueryMarkers.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

// The marker sits between "1 = 1 " and " order by 1", so an expansion appears as " and (...)"
// between two blanks, and a list that expands to nothing leaves those two blanks side by side.
const std::string kSql = "select * from ESCRITORIO e where 1 = 1 {inclusion(e.CODIGOESCRIT, pCodigoEscrit)} order by 1";

// Puts the list text into pCodigoEscrit and expands every marker of `sql` against those
// parameters.
std::string Expandir(const std::string &sql, const std::string &lista) {
  TnpqPowerParam params;
  params.SetValues("pCodigoEscrit", lista);
  return ExpandInclusionMarkers(sql, params);
}

} // namespace

TEST(QueryMarkers, ListBecomesTheConditionAndBlankBecomesNothing) {
  struct Caso {
    const char *lista, *sql;
  } casos[] = {
      {"1;3-4", "select * from ESCRITORIO e where 1 = 1  and (e.CODIGOESCRIT = 1 or (e.CODIGOESCRIT >= 3 and "
                "e.CODIGOESCRIT <= 4)) order by 1"},
      {"", "select * from ESCRITORIO e where 1 = 1  order by 1"},
      {"  ; ", "select * from ESCRITORIO e where 1 = 1  order by 1"},
  };
  // Traced for "1;3-4": the single 1 gives "= 1", the range 3-4 gives ">= 3 and <= 4", and the
  // parts are joined by "or" inside one parenthesis; a list of only blanks and semicolons gives
  // nothing.
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.lista);
    EXPECT_EQ(Expandir(kSql, c.lista), c.sql);
  }
  // Any case in the marker and the name; every marker expands; text without one is kept.
  EXPECT_EQ(Expandir("a {INCLUSION( X , PCODIGOESCRIT )} b {Inclusion(Y,pCodigoEscrit)}", "2"),
            "a  and (X = 2) b  and (Y = 2)");
  EXPECT_EQ(Expandir("select 1 from RDB$DATABASE", "2"), "select 1 from RDB$DATABASE");
}

TEST(QueryMarkers, HostileListIsRefusedNamingTheParameter) {
  // A parenthesis with words, a second statement after a semicolon, and a range whose start
  // exceeds its end.
  for (const char *lista : {"1) or (1=1", "1; drop table ESCRITORIO", "5-2"}) {
    SCOPED_TRACE(lista);
    try {
      Expandir(kSql, lista);
      FAIL() << "no error";
    } catch (const EConvertError &e) {
      // rfind with position 0 checks that the message begins with the parameter's name.
      EXPECT_EQ(std::string(e.what()).rfind("pCodigoEscrit: ", 0), 0u) << e.what();
    }
  }
}

TEST(QueryMarkers, MalformedMarkerIsAnError) {
  for (const char *sql :
       {"where 1 = 1 {inclusion(e.CODIGOESCRIT, pCodigoEscrit}", "{inclusion(e.CODIGOESCRIT)}",
        "{inclusion(, pCodigoEscrit)}", "{inclusion(e.X or 1=1, pCodigoEscrit)}", "{inclusion(X, pA, pB)}"}) {
    SCOPED_TRACE(sql);
    // Unclosed marker, one argument, an empty column, a column that is an expression, and three
    // arguments all raise.
    EXPECT_THROW(Expandir(sql, "1"), Exception);
  }
}
