#pragma once
// Small offices whose invoices the invoice printer prints through its
// plug-in, read back as compact lines per printed section:
//   "8 A 000001 1"   header: series, number, copy
//   "10"             footer
//   "11"             blank body line;  "11-" the spacer, its objects hidden
//   "|"              a page end
// and the printed marks, read through a connection of their own, so that
// only committed marks show.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ReportSession.h"
#include "TestDatabase.h"
#include "app/Conexao.h"
#include "engine/Definition.h"
#include "engine/Report.h"

namespace impressao {

using nrw::TnrwRunEvent;
using Params = std::map<std::string, std::string>;
using Lines = std::vector<std::string>;

inline const std::string kPlugins = std::string(NRW_BINARY_DIR) + "/plugins";
inline const char *const kNome = "nTesORImpressaoNotaFiscal";

inline std::string V(const TnrwRunEvent &e, const char *name) { return nrw::TnrwRunRecord::ValueOf(e, name); }

class Impressao : public ::testing::Test {
protected:
  nrw::test::TestDatabase db;
  std::unique_ptr<nrw::host::ReportSession> session;
  // Changes to the definition before the session is made.
  std::function<void(nrw::TnrwDefinition &)> definicao;

  void TearDown() override {
    session.reset();
    nrw::nDMConexao()->Close();
  }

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
      db.commit();
      nrw::nDMConexao()->Open(db.path());
      nrw::TnrwDefinition def = nrw::LoadDefinition(nrw::host::DefinitionPath(kPlugins, kNome));
      if (definicao)
        definicao(def);
      session = std::make_unique<nrw::host::ReportSession>(nrw::host::PluginPath(kPlugins, kNome), def);
      session->Report().SetPrintDate(nrw::EncodeDate(2025, 3, 10));
    }
    return *session;
  }

  // One run through Imprimir; pNota "0" unless given, so the lines are not
  // broken by page ends.
  const nrw::TnrwRunRecord &Run(Params params) {
    nrw::host::ReportSession &s = Sessao();
    if (!params.count("pNota"))
      params["pNota"] = "0";
    for (const auto &[name, value] : params)
      s.Report().GetParams()->SetValues(name, value);
    s.Report().Record().Clear();
    s.OpenQuery();
    s.Run();
    return s.Report().Record();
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
    if (e.kind != TnrwRunEvent::Kind::Section || e.section == 1) // overflow page ends are the layout's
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
