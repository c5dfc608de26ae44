// The slip's back side on its own: its three sections with R1-R12 as
// given, no page end of its own and no parameter read.
#include "ReportFixture.h"

#include "engine/Params.h"

using namespace nrw;
using test::V;

namespace {

class VersoTest : public test::ReportFixture {
protected:
  VersoTest() : ReportFixture("nTesRRBoletoGraficoBANCOOBVerso") {}
};

} // namespace

TEST_F(VersoTest, PrintsItsThreeSectionsWithTheValuesGiven) {
  EXPECT_EQ(sessao().Versao(), "[versao: 1.0.0.0]");
  TnrwRunRecord &r =
      run({{"R1", "Escritório Centro"}, {"R5", "01001000"}, {"R7", "Alfa Ltda"}, {"R12", "Uberaba - MG"}});
  EXPECT_EQ(r.SectionNumbers(), (std::vector<int>{1, 8, 9, 10}));
  EXPECT_TRUE(r.Of(TnrwRunEvent::Kind::PageEnd).empty());
  const auto s = r.Sections();
  EXPECT_EQ(V(*s[1], "R1"), "Escritório Centro");
  EXPECT_EQ(s[1]->lines[2].rfind("Escritório Centro ", 0), 0u);
  EXPECT_NE(s[1]->lines[4].find("CEP 01001000"), std::string::npos);
  EXPECT_EQ(s[2]->lines[2].substr(0, 9), "Alfa Ltda");
  EXPECT_EQ(s[2]->lines[5].substr(0, 12), "Uberaba - MG");
}

TEST_F(VersoTest, DialogHooksDoNothing) {
  auto &instance = sessao().Instance();
  TnpqParamItem item("R1");
  item.SetValue("x");
  instance.DoParamChange(nullptr, &item);
  instance.DoParamEnter(nullptr, &item);
  instance.DoParamExit(nullptr, &item);
  EXPECT_EQ(sessao().Report().GetParams()->GetValues("R1"), "");
}
