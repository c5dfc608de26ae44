#include "chart/Chart.h"

#include <algorithm>

#include "data/TextHelpers.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {
constexpr int kLabelWidth = 50, kValueWidth = 17;
} // namespace

int TnChartSeries::Add(double value, const std::string &label, TColor color) {
  points_.push_back({label, value, color});
  return Count() - 1;
}

TnChartSeries *TnChart::GetSeries(int index) {
  if (index != 0)
    throw ERangeError("Índice de série fora dos limites: " + IntToStr(index));
  return &series_;
}

TnChartState TnChart::State() const { return {legend_.TitleText(), series_.ValueFormat(), series_.Points()}; }

std::vector<std::string> TnChartState::TextLines() const {
  std::vector<std::string> out;
  out.reserve(Points.size());
  for (const TnChartPoint &p : Points) {
    std::string line = p.Label;
    line.append(static_cast<size_t>(std::max(0, kLabelWidth - Length(p.Label))), ' ');
    out.push_back(line + " " + PreencherEsquerda(FormatFloat(Format, p.Value), kValueWidth, ' '));
  }
  return out;
}

} // namespace nrw
