// The DARF origin apart from its query (the reports' tests run it): the
// combined-code flag, the title, what Gerar needs before it queries, and the
// origin found by its reference.
#include <gtest/gtest.h>

#include <string>

#include "data/ClientDataSet.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"
#include "rtl/Variant.h"
#include "suite/OrigemDARF.h"

using namespace nrw;

namespace {

TEST(OrigemDARF, TheCodeIsCombinedWhenTheSettingsHaveOneOtherThan0) {
  TnOrigemDarfPISCOFINSCSLL o;
  EXPECT_FALSE(o.CodigoAgrupado()) << "no settings";
  TnClientDataSet &cfg = *o.Configuracao();
  for (const auto &[valor, agrupado] :
       {std::pair{Variant::Null(), false}, {Variant(0), false}, {Variant(5952), true}}) {
    cfg.EmptyDataSet();
    cfg.Append();
    cfg.FieldByName("CodigoImpostoPISCOFINSCSLL")->SetValue(valor);
    cfg.Post();
    EXPECT_EQ(o.CodigoAgrupado(), agrupado);
  }
}

TEST(OrigemDARF, TheTitleAndWhatGerarNeedsBeforeItQueries) {
  TnrwReport report;
  TnOrigemDarfPISCOFINSCSLL o;
  o.Report = &report;
  TnpqPowerParam params;
  params.SetValues("pCompet", "10/03/2025");
  o.Params = &params;
  EXPECT_EQ(o.TituloDARF(), "");
  o.SetTituloDARF("COFINS");
  EXPECT_EQ(o.TituloDARF(), "COFINS");
  o.MostraMsg();
  EXPECT_TRUE(report.Record().Messages().empty());

  TnOrigemDarfIRRF semParametros;
  EXPECT_THROW(semParametros.Gerar(), Exception);
  params.SetValues("pCompet", "");
  EXPECT_THROW(o.Gerar(), EConvertError) << "the competence is read before any query";
}

TEST(OrigemDARF, TheOriginIsFoundByItsReferenceWhileItLives) {
  std::string texto;
  {
    TnOrigemDarfIRRF o;
    texto = ReferenceText(&o);
    EXPECT_EQ(ReferencedObject<TnOrigemDARF>("pReferClientDataSet", texto), &o);
  }
  EXPECT_THROW(ReferencedObject<TnOrigemDARF>("pReferClientDataSet", texto), Exception);
}

} // namespace
