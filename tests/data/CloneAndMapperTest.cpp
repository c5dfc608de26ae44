// Cloned cursors, separate copies, mappers and component ownership.
#include <gtest/gtest.h>

#include "DataSetFixture.h"
#include "app/Queries.h"

using namespace nrw;
using fixture::Column;

namespace {

struct TnMapperBase {
  TField *Codigo = nullptr;
  TField *Nome = nullptr;
  static int live;
  TnMapperBase() { ++live; }
  ~TnMapperBase() { --live; }
  static MapperMembers<TnMapperBase> Members() {
    return {{"Codigo", &TnMapperBase::Codigo}, {"NOME", &TnMapperBase::Nome}};
  }
};
int TnMapperBase::live = 0;

struct TnMapperDerived : TnMapperBase {
  TField *Valor = nullptr;
  TField *Ausente = nullptr;
  static MapperMembers<TnMapperDerived> Members() {
    return {{"Codigo", &TnMapperBase::Codigo},
            {"Nome", &TnMapperBase::Nome},
            {"valor", &TnMapperDerived::Valor},
            {"Ausente", &TnMapperDerived::Ausente}};
  }
};

} // namespace

TEST(CloneTest, CloneCursorSharesRowsWithItsOwnOrderAndPosition) {
  auto ds = fixture::Table({{3, "c"}, {1, "a"}, {2, "b"}});
  ds->SetIndexFieldNames("CODIGO");
  ds->Last();
  TnClientDataSet clone;
  clone.CloneCursor(ds.get(), true);
  EXPECT_EQ(clone.IndexFieldNames(), "");
  EXPECT_EQ(Column(clone), "3,1,2");
  clone.SetIndexFieldNames("NOME");
  clone.Last();
  EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 3); // each cursor moves on its own
  EXPECT_NE(clone.FieldByName("CODIGO"), ds->FieldByName("CODIGO"));

  clone.First();
  clone.Edit();
  clone.FieldByName("CODIGO")->SetAsInteger(10); // row "a"
  clone.Post();
  clone.Append();
  clone.FieldByName("CODIGO")->SetAsInteger(0);
  clone.FieldByName("NOME")->SetAsString("z");
  clone.Post();
  EXPECT_EQ(Column(*ds), "0,2,3,10"); // same rows, seen in the source's own order
  ds->First();
  ds->Delete(); // row "z" (0), deleted through the source
  EXPECT_EQ(Column(clone, "NOME"), "a,b,c");
}

TEST(CloneTest, CloneCursorCopiesSettingsUnlessReset) {
  auto ds = fixture::Table({{3, "c"}, {1, "a"}, {2, "b"}, {4, "d"}});
  ds->SetIndexFieldNames("CODIGO");
  ds->SetFilter("CODIGO <> 2");
  ds->SetFiltered(true);
  ds->SetRange({1}, {3});
  TnClientDataSet clone;
  clone.CloneCursor(ds.get());
  EXPECT_EQ(clone.IndexFieldNames(), "CODIGO");
  EXPECT_TRUE(clone.Filtered());
  EXPECT_EQ(Column(clone), "1,3");
  TnClientDataSet own;
  own.SetIndexFieldNames("NOME");
  own.CloneCursor(ds.get(), false, true);
  EXPECT_EQ(own.IndexFieldNames(), "NOME");
  EXPECT_FALSE(own.Filtered());
  EXPECT_EQ(Column(own), "1,2,3,4");
}

TEST(CloneTest, CloneCDSIsASeparateCopy) {
  auto ds = fixture::Table({{3, "c"}, {1, "a"}, {2, "b"}});
  ds->SetIndexFieldNames("CODIGO");
  ds->FieldByName("NOME")->SetVisible(false);
  auto copy = CloneCDS(ds.get());
  EXPECT_EQ(Column(*copy), "1,2,3");
  EXPECT_FALSE(copy->FieldByName("NOME")->Visible());
  copy->First();
  copy->Edit();
  copy->FieldByName("CODIGO")->SetAsInteger(7);
  copy->Post();
  copy->Append();
  copy->Post();
  EXPECT_EQ(Column(*ds), "1,2,3");
  ds.reset(); // the copy outlives its source
  EXPECT_EQ(copy->RecordCount(), 4);
  EXPECT_EQ(CloneCDS(nullptr), nullptr);
}

TEST(MapperTest, CachePerDataSetAndClass) {
  auto ds = fixture::Table({{1, "a", Variant::Null(), 2.5}});
  {
    auto other = fixture::Table({{2, "b"}});
    TnMapperDerived &m = ds->Mapper<TnMapperDerived>();
    EXPECT_EQ(&ds->Mapper<TnMapperDerived>(), &m);
    EXPECT_EQ(m.Codigo, ds->FieldByName("CODIGO"));
    EXPECT_EQ(m.Valor, ds->FieldByName("VALOR"));
    EXPECT_EQ(m.Ausente, nullptr); // column not selected: unbound, no error
    EXPECT_EQ(m.Valor->AsFloat(), 2.5);
    TnMapperBase &b = ds->Mapper<TnMapperBase>();
    EXPECT_NE(static_cast<void *>(&b), static_cast<void *>(&m));
    TnMapperDerived &m2 = other->Mapper<TnMapperDerived>();
    EXPECT_NE(&m2, &m);
    EXPECT_EQ(m2.Nome->AsString(), "b");
    EXPECT_EQ(ds->MapperCount(), 2);
    EXPECT_EQ(TnMapperBase::live, 3);
  }
  EXPECT_EQ(TnMapperBase::live, 2); // freed with its data set
  ds.reset();
  EXPECT_EQ(TnMapperBase::live, 0);
}

TEST(MapperTest, ReportOwnedMapperAndReadsFollowTheCursor) {
  auto ds = fixture::Table({{1, "a"}, {2, "b"}});
  TnMapperDerived own;
  MapearFields(ds.get(), own);
  std::string names;
  for (ds->First(); !ds->Eof(); ds->Next())
    names += own.Nome->AsString();
  EXPECT_EQ(names, "ab");
  FieldMapper().MapearFields(ds.get(), own);
  EXPECT_EQ(own.Codigo, ds->FieldByName("Codigo"));
}

TEST(ComponentTest, OwnerFreesAndFindsItsComponents) {
  auto owner = std::make_unique<TComponent>();
  auto *a = new TnClientDataSet(owner.get());
  a->SetName("cdsDados");
  auto *b = new TComponent(owner.get());
  b->SetName("Outro");
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->FindComponent("CDSDADOS"), a);
  EXPECT_EQ(owner->FindComponent("nada"), nullptr);
  EXPECT_EQ(CDS(owner->FindComponent("cdsDados")), a);
  EXPECT_THROW(CDS(b), EInvalidCast);
  EXPECT_EQ(CDS(nullptr), nullptr);
  delete b; // a freed component leaves its owner
  EXPECT_EQ(owner->ComponentCount(), 1);
  a->FieldDefs().Add("X", ftInteger);
  a->CreateDataSet();
  (void)a->Mapper<TnMapperBase>();
  owner.reset(); // frees a and its mapper
  EXPECT_EQ(TnMapperBase::live, 0);
}
