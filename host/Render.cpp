#include "Render.h"

#include <sstream>

#include "chart/Chart.h"

namespace nrw::host {

namespace {

std::string generic(const TnrwRunEvent &e) {
  std::string line = "[" + std::string(e.label ? "etiqueta " : "seção ") + std::to_string(e.section) + "]";
  for (const auto &[name, value] : e.values)
    line += " " + name + "=" + value;
  return line;
}

} // namespace

std::string RenderText(const TnrwRunRecord &record, const std::string &report) {
  std::ostringstream out;
  using K = TnrwRunEvent::Kind;
  int lastPage = 0;
  std::string lastReport = report;
  bool messages = false;
  for (const auto &e : record.events) {
    switch (e.kind) {
    case K::Pass:
      if (e.position > 1)
        out << "\n#### passada " << e.position << " ####\n";
      lastPage = 0;
      break;
    case K::NestedBegin:
      out << ">>> " << e.detail << "\n";
      lastPage = 0;
      break;
    case K::NestedEnd:
      out << "<<< " << e.detail << "\n";
      lastPage = -1;
      break;
    case K::Section:
      if (e.page != lastPage || e.report != lastReport) {
        if (lastPage > 0 && e.report == lastReport)
          out << "\f\n";
        out << "==== " << (e.report.empty() ? report : e.report) << " - página " << e.pageNo
            << " ====\n";
        lastPage = e.page;
        lastReport = e.report;
      }
      if (!e.defined)
        out << generic(e) << "\n";
      else
        for (const auto &line : e.lines)
          out << line << "\n";
      // A chart shows as its points, one line each, under the section's lines.
      for (const TnrwObjectState &o : e.objects)
        if (o.chart && o.visible)
          for (const std::string &line : o.chart->TextLines())
            out << line << "\n";
      break;
    case K::Message:
    case K::MessageBox:
      messages = true;
      break;
    default:
      break;
    }
  }
  if (messages) {
    out << "\nMensagens:\n";
    for (const auto &e : record.events) {
      if (e.kind == K::Message)
        out << (e.msgKind == 0 ? "Erro: " : "Aviso: ") << e.text << "\n";
      else if (e.kind == K::MessageBox)
        out << "Caixa de mensagem: " << e.text << "\n";
    }
  }
  return out.str();
}

} // namespace nrw::host
