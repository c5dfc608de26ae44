// The chart of a definition: the report empties and fills its series, and
// each print of the chart's section keeps the chart as it stood then, in the
// record, in its JSON and on the text page.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Render.h"
#include "chart/Chart.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

using Linhas = std::vector<std::string>;

// Section 12 holds the chart and a caption line; section 10 a plain line.
TnrwDefinition grafico() {
  return ParseDefinition(R"({
    "name": "grafico", "page": {"lines": 60},
    "sections": [{"number": 1, "height": 1, "lines": ["Cabeçalho"]},
                 {"number": 10, "height": 1, "lines": ["Linha"]},
                 {"number": 12, "height": 10, "lines": ["Gráfico"]}],
    "objects": [{"kind": "chart", "name": "Gráfico1", "section": 12, "left": 10, "width": 500, "height": 300}]
  })");
}

const TnrwObjectState &Grafico(const TnrwRunEvent &e) {
  for (const TnrwObjectState &o : e.objects)
    if (o.name == "Gráfico1")
      return o;
  throw Exception("no chart in section " + std::to_string(e.section));
}

} // namespace

TEST(Chart, EachPrintKeepsTheChartAsItStood) {
  TnrwReport r(grafico());
  TnChart *chart = r.GraficoByName("Gráfico1")->Chart();
  TnChartSeries *serie = chart->GetSeries(0);
  serie->Add(1, "antes");
  serie->Clear();
  chart->Legend()->SetTitleText({"Legenda:"});
  serie->SetValueFormat("##,###,##0.00");
  EXPECT_EQ(serie->Add(1500.5, "Honorários", 0x0000FF), 0);
  EXPECT_EQ(serie->Add(-30, "Desconto"), 1);
  r.RepPrintSection(12);
  serie->Add(7, "Outros");
  r.RepPrintSection(12);

  auto s = r.Record().Sections();
  ASSERT_EQ(s.size(), 3u);
  const TnrwObjectState &primeiro = Grafico(*s[1]);
  EXPECT_STREQ(primeiro.kind, "chart");
  ASSERT_TRUE(primeiro.chart);
  EXPECT_EQ(primeiro.chart->Legend, Linhas{"Legenda:"});
  EXPECT_EQ(primeiro.chart->Format, "##,###,##0.00");
  ASSERT_EQ(primeiro.chart->Points.size(), 2u) << "the cleared point is gone, the later one not yet there";
  EXPECT_EQ(primeiro.chart->Points[0].Label, "Honorários");
  EXPECT_EQ(primeiro.chart->Points[0].Value, 1500.5);
  EXPECT_EQ(primeiro.chart->Points[0].Color, 0x0000FF);
  EXPECT_EQ(primeiro.chart->Points[1].Color, clPadraoGrafico) << "no colour: the chart picks one";
  EXPECT_EQ(Grafico(*s[2]).chart->Points.size(), 3u);
  EXPECT_FALSE(s[0]->objects.size()) << "the header holds no chart";
}

TEST(Chart, OneSeriesOnly) {
  TnChart chart;
  EXPECT_EQ(chart.SeriesCount(), 1);
  EXPECT_NE(chart.GetSeries(0), nullptr);
  EXPECT_THROW(chart.GetSeries(1), ERangeError);
  EXPECT_THROW(chart.GetSeries(-1), ERangeError);
}

TEST(Chart, TheJsonRecordCarriesLegendFormatAndPoints) {
  TnrwReport r(grafico());
  TnChart *chart = r.GraficoByName("Gráfico1")->Chart();
  chart->Legend()->SetTitleText({"Legenda:", "2025"});
  chart->GetSeries(0)->SetValueFormat("#,##0.00");
  chart->GetSeries(0)->Add(250.25, "Faturamento");
  r.RepPrintSection(12);
  auto doc = nlohmann::json::parse(r.Record().ToJson("grafico", "1"));
  EXPECT_EQ(doc["events"][1]["objects"][0], nlohmann::json::parse(R"({
    "name": "Gráfico1", "kind": "chart", "visible": true, "left": 10, "width": 500, "height": 300,
    "chart": {"legend": ["Legenda:", "2025"], "format": "#,##0.00",
              "points": [{"label": "Faturamento", "value": 250.25, "color": 536870912}]}})"));
}

// The text page: one line per point under the section's own lines, the value
// in the series' format (its own until the report sets one); a hidden chart
// lists nothing.
TEST(Chart, TheTextPageListsOneLinePerPoint) {
  struct Caso {
    const char *nome, *formato;
    bool visivel;
    Linhas linhas;
  } casos[] = {
      {"format set",
       "##,###,##0.00",
       true,
       {"Gráfico", "Honorários                                                  1.234,50",
        "Serviço de descrição bem mais longa que a coluna do gráfico            -30,00"}},
      {"default format",
       nullptr,
       true,
       {"Gráfico", "Honorários                                                   1.234,5",
        "Serviço de descrição bem mais longa que a coluna do gráfico               -30"}},
      {"hidden", "##,###,##0.00", false, {"Gráfico"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    TnrwReport r(grafico());
    TnpqGrafico *g = r.GraficoByName("Gráfico1");
    if (c.formato)
      g->Chart()->GetSeries(0)->SetValueFormat(c.formato);
    g->Chart()->GetSeries(0)->Add(1234.5, "Honorários");
    g->Chart()->GetSeries(0)->Add(-30, "Serviço de descrição bem mais longa que a coluna do gráfico");
    g->SetVisible(c.visivel);
    r.BeginPass();
    r.RepPrintSection(12);
    r.EndPass();
    Linhas esperado{"==== grafico - página 1 ====", "Cabeçalho"};
    esperado.insert(esperado.end(), c.linhas.begin(), c.linhas.end());
    std::string texto = host::RenderText(r.Record(), "grafico");
    Linhas linhas;
    for (size_t at = 0, nl; (nl = texto.find('\n', at)) != std::string::npos; at = nl + 1)
      linhas.push_back(texto.substr(at, nl - at));
    EXPECT_EQ(linhas, esperado);
  }
}
