// Parameter scanning and brace escapes, on the text alone.
#include <gtest/gtest.h>

#include "app/Queries.h"
#include "rtl/Exceptions.h"

using namespace nrw;

// Each case gives the text, the text with every named parameter outside quotes and comments turned
// into "?", the distinct names upper-cased in first-seen order, and one entry per "?" holding the
// index of its name. For example, ":pIni … :pFim … :PINI" gives the names PINI and PFIM and the
// occurrences 0, 1, 0, because names match without regard to case. A colon followed by a space or
// a digit stays as it is.
TEST(SqlTextTest, NamedParametersBecomePositional) {
  struct Case {
    const char *sql;
    const char *rewritten;
    std::vector<std::string> names;
    std::vector<int> occurrences;
  };
  const Case cases[] = {
      {"select * from T where A = :pA and B = :pB", "select * from T where A = ? and B = ?", {"PA", "PB"}, {0, 1}},
      {"where A between :pIni and :pFim or B = :PINI", "where A between ? and ? or B = ?", {"PINI", "PFIM"}, {0, 1, 0}},
      {"where A = ':x' and B = \":y\" and C = :z", "where A = ':x' and B = \":y\" and C = ?", {"Z"}, {0}},
      {"where A = 'it''s :x' and B = :b", "where A = 'it''s :x' and B = ?", {"B"}, {0}},
      {"select 1 -- :c\n, 2 /* :d */ from T where x = :e",
       "select 1 -- :c\n, 2 /* :d */ from T where x = ?",
       {"E"},
       {0}},
      {"select x from T", "select x from T", {}, {}},
      {"where A = :p_1$x", "where A = ?", {"P_1$X"}, {0}},
      {"where A = : x or B = :1", "where A = : x or B = :1", {}, {}},
      {"select a - :b / 2, c:d from T", "select a - ? / 2, c:d from T", {"B"}, {0}},
      {":a", "?", {"A"}, {0}},
      // q'' texts: a quote inside them ends nothing
      {"where A = q'{it's :x}' and B = :b", "where A = q'{it's :x}' and B = ?", {"B"}, {0}},
      {"where A = Q'(a)' || q'<:x'>' || q'!it's!' and B = :b",
       "where A = Q'(a)' || q'<:x'>' || q'!it's!' and B = ?",
       {"B"},
       {0}},
      // a q ending a name is no such text
      {"where SEQ'x' = :b", "where SEQ'x' = ?", {"B"}, {0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sql);
    // PrepareSql works on the text alone, with no connection needed.
    const PreparedSql p = PrepareSql(c.sql);
    EXPECT_EQ(p.sql, c.rewritten);
    EXPECT_EQ(p.names, c.names);
    EXPECT_EQ(p.occurrences, c.occurrences);
  }
}

// Brace escapes become engine syntax. EXTRACT(part, x) becomes EXTRACT(PART FROM x) with the part
// upper-cased, and concat(a, b) becomes a parenthesised "||". Nested escapes are rewritten as
// well, and an "fn" prefix is accepted. Braces inside quoted or q'' text are left alone.
TEST(SqlTextTest, BraceEscapes) {
  struct Case {
    const char *sql;
    const char *rewritten;
  };
  const Case cases[] = {
      {"select {EXTRACT(year, S.DATA)} from S", "select EXTRACT(YEAR FROM S.DATA) from S"},
      {"{EXTRACT(month, coalesce(A, B))}", "EXTRACT(MONTH FROM coalesce(A, B))"},
      {"{extract(Year,X)}", "EXTRACT(YEAR FROM X)"},
      {"{concat(A, B)}", "(A || B)"},
      {"{concat(A, ', ')}", "(A || ', ')"},
      {"{concat(cast(N as varchar(10)), {concat('/', S)})}", "(cast(N as varchar(10)) || ('/' || S))"},
      {"{fn concat(A, B)}", "(A || B)"},
      {"where X = '{concat(A, B)}'", "where X = '{concat(A, B)}'"},
      {"where X = q'{it's}' or Y = q'[{]'", "where X = q'{it's}' or Y = q'[{]'"},
      {"no escapes", "no escapes"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(RewriteEscapes(c.sql), c.rewritten);
  }
  // Each of these throws EDatabaseError: an extract part outside the accepted ones, a function
  // that is not an escape, an unclosed brace, and a concat with one argument.
  for (const char *bad : {"{EXTRACT(week, X)}", "{lower(A)}", "{concat(A, B)", "{concat(A)}"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(RewriteEscapes(bad), EDatabaseError);
  }
}

// An empty or null Variant gives no values. A scalar gives one value, and an array gives one value
// per element, null elements included.
TEST(SqlTextTest, ValuesOfTheValueArgument) {
  EXPECT_TRUE(ValuesOf(Variant()).empty());
  EXPECT_TRUE(ValuesOf(Variant::Null()).empty());
  EXPECT_EQ(ValuesOf(Variant(3)).size(), 1u);
  EXPECT_EQ(ValuesOf(VarArrayOf({1, "a", Variant::Null()})).size(), 3u);
}

// PegarSqlCampoNomeCompl finds the qualified source column of a result field in the select list
// and answers it upper-cased, whatever the case of the field name asked for.
TEST(SqlTextTest, QualifiedColumnOfAField) {
  const std::string sql =
      "select first 10 distinct S0_SERVICONOTA.SERIENS, sn.NumeroNS as NUMERO, cl.RAZAOSOCIALCLIENTE NOMECLI, "
      "sum(sn.VALORLIQUIDO) as TOTAL, CODIGOESCRIT, (select max(x.A) from X x) as SUB "
      "from SERVICONOTA S0_SERVICONOTA join CLIENTE cl on cl.CODIGOCLIENTE = S0_SERVICONOTA.CODIGOCLIENTE";
  struct Case {
    const char *field;
    const char *column;
  };
  // An empty answer covers an unqualified column, an aggregate, a subquery, an unknown name, and a
  // column's own name when an alias stands in for it.
  const Case cases[] = {{"SERIENS", "S0_SERVICONOTA.SERIENS"},
                        {"seriens", "S0_SERVICONOTA.SERIENS"},
                        {"NUMERO", "SN.NUMERONS"},
                        {"NumeroNS", ""}, // named by its alias only
                        {"NOMECLI", "CL.RAZAOSOCIALCLIENTE"},
                        {"TOTAL", ""},
                        {"CODIGOESCRIT", ""},
                        {"SUB", ""},
                        {"NADA", ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(PegarSqlCampoNomeCompl(sql, c.field), c.column);
  }
  // A statement with no select list answers empty too.
  EXPECT_EQ(PegarSqlCampoNomeCompl("update X set A = 1", "A"), "");
}
