#pragma once
// The chart component a report definition may hold (object kind "chart"): a
// legend and one series of labelled values, the slices of a pie or the bars
// of a bar chart. The report empties and fills the series; the chart's kind,
// marks and layout are the definition's and are not modelled here.
//
// Nothing is drawn. When the section holding the chart prints, the engine
// keeps the chart's state in the run's record (TnChartState: the legend's
// title lines, the series' value format and its points) and the host writes
// it as text, one line per point: its label, then its value in the value
// format ("Honorários .... 1.234,56", see TnChartState::TextLines).
//
// The value format is a FormatFloat mask, "#,##0.###" until the report sets
// one. A point's colour is kept as the number given; clPadraoGrafico (2^29)
// asks the chart to pick one itself, as a point added without a colour does.
// Left out: more series than the first, axes, marks, titles, drawing.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace nrw {

using TColor = int32_t;
constexpr TColor clPadraoGrafico = 0x20000000;

struct TnChartPoint {
  std::string Label;
  double Value = 0;
  TColor Color = clPadraoGrafico;
};

// What a chart showed at one moment, as the run's record keeps it.
struct TnChartState {
  std::vector<std::string> Legend; // the legend's title lines
  std::string Format;              // the series' value format
  std::vector<TnChartPoint> Points;

  // One line per point: the label filled to 50 characters (a longer one
  // kept whole), a blank, the value in the value format right-aligned in 17.
  std::vector<std::string> TextLines() const;
};

class TnChartSeries {
public:
  void Clear() { points_.clear(); }
  // Appends a point; answers its index.
  int Add(double value, const std::string &label = "", TColor color = clPadraoGrafico);
  int Count() const { return static_cast<int>(points_.size()); }
  const std::vector<TnChartPoint> &Points() const { return points_; }
  const std::string &ValueFormat() const { return valueFormat_; }
  void SetValueFormat(const std::string &mask) { valueFormat_ = mask; }

private:
  std::vector<TnChartPoint> points_;
  std::string valueFormat_ = "#,##0.###";
};

class TnChartLegend {
public:
  const std::vector<std::string> &TitleText() const { return titleText_; }
  void SetTitleText(std::vector<std::string> lines) { titleText_ = std::move(lines); }

private:
  std::vector<std::string> titleText_;
};

class TnChart {
public:
  TnChartLegend *Legend() { return &legend_; }
  const TnChartLegend *Legend() const { return &legend_; }
  int SeriesCount() const { return 1; }
  // The series at `index`; ERangeError for any but 0.
  TnChartSeries *GetSeries(int index);
  TnChartState State() const;

private:
  TnChartLegend legend_;
  TnChartSeries series_;
};

} // namespace nrw
