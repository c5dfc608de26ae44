// Re-running a query in place, and the data set around it.
#include "QueryFixture.h"

#include "app/Queries.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

// Fields for ds->Mapper. The test expects NomeCli to stay null because the statement has no column
// of that name, while NumeroDctoCR and ValorCR are read through the mapper after each re-run.
struct TnMapperConta {
  TField *NumeroDctoCR = nullptr;
  TField *ValorCR = nullptr;
  TField *NomeCli = nullptr;
  static MapperMembers<TnMapperConta> Members() {
    return {{"NumeroDctoCR", &TnMapperConta::NumeroDctoCR},
            {"ValorCR", &TnMapperConta::ValorCR},
            {"NomeCli", &TnMapperConta::NomeCli}};
  }
};

const char *kSql = "select CR.NUMERODCTOCR, CR.VALORCR, CR.CODIGOCLIENTE from CONTARECEBER CR "
                   "where CR.CODIGOESCRIT = :pEscrit order by CR.NUMERODCTOCR";

} // namespace

// With escrit 2 the rows are c=30 (client 5), d=40 (client 6) and e=50 (client 7). The filter
// drops d and the VALORCR index orders the rest, hence "c=30 e=50". The same TField, mapper and
// index name must survive the re-run, and the cursor is expected on record 1 even though Last was
// called first.
TEST_F(QueryTest, RefreshKeepsFieldsMappersIndexAndFilter) {
  db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, VALORCR, CODIGOCLIENTE",
            {{1, "a", 1.0, 5}, {1, "b", 2.0, 6}, {2, "c", 30.0, 5}, {2, "d", 40.0, 6}, {2, "e", 50.0, 7}});
  auto ds = ExecutarSQL(kSql, VarArrayOf({1}));
  TField *valor = ds->FieldByName("VALORCR");
  TnMapperConta &m = ds->Mapper<TnMapperConta>();
  EXPECT_EQ(m.NomeCli, nullptr);
  ds->SetIndexFieldNames("VALORCR");
  ds->SetFilter("CODIGOCLIENTE <> 6");
  ds->SetFiltered(true);
  ds->Last();

  RefreshSQL(ds.get(), VarArrayOf({2}), true);
  EXPECT_EQ(ds->FieldByName("VALORCR"), valor);
  EXPECT_EQ(&ds->Mapper<TnMapperConta>(), &m);
  EXPECT_EQ(m.ValorCR, valor);
  EXPECT_EQ(ds->IndexFieldNames(), "VALORCR");
  EXPECT_TRUE(ds->Filtered());
  EXPECT_EQ(ds->RecNo(), 1);
  std::string seen;
  for (; !ds->Eof(); ds->Next())
    seen += m.NumeroDctoCR->AsString() + "=" + m.ValorCR->AsString() + " ";
  EXPECT_EQ(seen, "c=30 e=50 ");
  EXPECT_EQ(ds->SQL(), kSql);

  // A range does not survive a re-run.
  ds->SetRange({30.0}, {30.0});
  // A range on 30 alone would leave only c. A count of 2 (c and e) shows the range is gone while
  // the CODIGOCLIENTE <> 6 filter still holds.
  RefreshSQL(ds.get(), VarArrayOf({2}));
  EXPECT_EQ(ds->RecordCount(), 2);
  // New rows in the database show after a re-run.
  db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, VALORCR, CODIGOCLIENTE", {{2, "f", 1.0, 8}});
  // Row f has VALORCR 1.0, below 30 and 50, so the VALORCR index puts it on the current record.
  RefreshSQL(ds.get(), VarArrayOf({2}));
  EXPECT_EQ(m.NumeroDctoCR->AsString(), "f");
}

// Edits, including those to the computed VALORIMPOSTO and Tipo columns, change only the data set,
// and the table still counts 1 row. ValorImposto and TIPO show that field names match without
// regard to case.
TEST_F(QueryTest, QueryResultsAreEditableInMemoryOnly) {
  db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, VALORCR", {{1, "a", 1.0}});
  auto ds = ExecutarSQL("select NUMERODCTOCR, VALORCR, cast(0 as Numeric(14,2)) as VALORIMPOSTO, "
                        "CAST('0' as SmallInt) Tipo from CONTARECEBER",
                        Variant());
  ds->Edit();
  ds->FieldByName("ValorImposto")->SetAsFloat(0.15);
  ds->Post();
  ds->Append();
  ds->FieldByName("NUMERODCTOCR")->SetAsString("novo");
  ds->FieldByName("TIPO")->SetAsInteger(1);
  ds->Post();
  EXPECT_EQ(ds->RecordCount(), 2);
  ds->First();
  EXPECT_EQ(ds->FieldByName("VALORIMPOSTO")->AsFloat(), 0.15);
  EXPECT_EQ(db.scalarText("select count(*) from CONTARECEBER"), "1");
}

// The clone keeps both rows after its source is destroyed. Its first record is A because the
// statement orders by CODIGOCLIENTE and A has code 1, though it was inserted second.
TEST_F(QueryTest, DestruirSQLAndClones) {
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{2, "B"}, {1, "A"}});
  auto ds = ExecutarSQL("select * from CLIENTE order by CODIGOCLIENTE", Variant());
  auto copy = CloneCDS(ds.get());
  DestruirSQL(ds);
  EXPECT_EQ(ds, nullptr);
  DestruirSQL(ds); // an empty variable is accepted
  EXPECT_EQ(copy->RecordCount(), 2);
  EXPECT_EQ(copy->FieldByName("RAZAOSOCIALCLIENTE")->AsString(), "A");
  EXPECT_THROW(RefreshSQL(nullptr, Variant()), EDatabaseError);
}
