#pragma once
// Small offices whose invoices the invoice printer prints through its
// plug-in, read back as compact lines per printed section:
//   "8 000001 1"   header: number, copy
//   "10"           footer
//   "11"           blank body line;  "11-" the spacer, its objects hidden
//   "|"            a page end the report asked for (not the layout's)
// and the printed marks, read through the fixture's own connection, so that
// only committed marks show.
#include <functional>
#include <string>
#include <vector>

#include "ReportFixture.h"

namespace impressao {

using nrw::TnrwRunEvent;
using nrw::test::Params;
using nrw::test::V;
using Lines = std::vector<std::string>;

inline const char *const kNome = "nTesORImpressaoNotaFiscal";

class Impressao : public nrw::test::ReportFixture {
protected:
  Impressao() : ReportFixture(kNome) {}

  // Changes to the definition before the session is made.
  std::function<void(nrw::TnrwDefinition &)> ajustarDefinicao;

  void CriarEscritorios(const std::vector<int> &codigos) {
    for (int c : codigos)
      db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{c, c, 1}});
  }
  // office, series, number, client, issue date, printed mark, cancelled
  void Notas(std::initializer_list<nrw::DbRow> rows) {
    db.insert("SERVICONOTA", "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, IMPRESSANS, CANCELADANS",
              rows);
  }

  nrw::host::ReportSession &Sessao() {
    if (!session) {
      nrw::TnrwDefinition def = definicao();
      if (ajustarDefinicao)
        ajustarDefinicao(def);
      sessao(def);
    }
    return *session;
  }

  // One run through Imprimir; pNota "0" unless given, so that the lines are
  // not broken by page ends, and a body of one line unless given, so that
  // at most one blank line fills it.
  const nrw::TnrwRunRecord &Run(Params params) {
    Sessao();
    params.emplace("pNota", "0");
    params.emplace("pQuantItensNota", "1");
    return run(params);
  }

  // "office/series/number=mark" of every invoice, committed ones only.
  std::string Marcas() {
    db.commit();
    return db.scalarText("select cast(list(CODIGOESCRIT || '/' || SERIENS || '/' || NUMERONS || '=' || "
                         "coalesce(IMPRESSANS, 0), ' ') as varchar(4000)) from (select * from SERVICONOTA "
                         "order by CODIGOESCRIT, SERIENS, NUMERONS)");
  }
};

inline Lines Linhas(const nrw::TnrwRunRecord &r) {
  Lines out;
  for (const TnrwRunEvent &e : r.events) {
    if (e.kind == TnrwRunEvent::Kind::PageEnd && e.detail != "overflow") {
      out.push_back("|");
      continue;
    }
    if (e.kind != TnrwRunEvent::Kind::Section || e.section == 1)
      continue;
    if (e.section == 8) {
      out.push_back("8 " + V(e, "pNumeroNota") + " " + V(e, "pNumeroVia"));
    } else if (e.section == 11) {
      bool visivel = true;
      for (const auto &o : e.objects)
        visivel = visivel && o.visible;
      out.push_back(visivel ? "11" : "11-");
    } else {
      out.push_back(std::to_string(e.section));
    }
  }
  return out;
}

} // namespace impressao
