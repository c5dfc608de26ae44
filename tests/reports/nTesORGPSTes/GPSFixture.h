#pragma once
// The GPS report on a small database: office 1 (INSS code 2631, holiday
// table 1) at "Rua das Flores, 120 Sala 2", clients 10 "Beta Ltda" and 20
// "Alfa SA". The sibling GPS report is the runtime's stand-in, or a spy that
// keeps what it was handed (Espiao).
#include <map>
#include <string>
#include <vector>

#include "Escritorios.h"
#include "NotasServico.h"
#include "ReportFixture.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "providers/TnCadRRGPS.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"

namespace gps {

using namespace nrw;
using namespace nrw::test;
using K = TnrwRunEvent::Kind;

// What the spy sibling saw.
struct Visto {
  std::string modulo;                                        // the name it was made under
  std::vector<std::pair<std::string, std::string>> params;   // as set, in order
  std::string indice;                                        // the rows' order
  std::vector<std::map<std::string, std::string>> linhas;    // in that order, every column as text
  bool falhar = false;                                       // raise while printing
  int impressoes = 0, liberados = 0;
  bool origemViva = false; // when the module was freed, its rows still existed
};

inline Visto visto;

// A sibling that reads the rows through the reference like the real one, keeps them and prints nothing.
class Espiao : public TnDMReport {
public:
  explicit Espiao(std::string nome) { Report()->SetReportName(nome); }
  ~Espiao() override {
    ++visto.liberados;
    visto.origemViva = ref_ != 0 && Handles::lookup(ref_) != nullptr;
  }
  void Imprimir() override {
    ++visto.impressoes;
    visto.modulo = Report()->ReportName();
    const TnpqPowerParam &p = *Report()->GetParams();
    for (int i = 0; i < p.Count(); ++i)
      visto.params.emplace_back(p.Items(i)->Name(), p.Items(i)->Value());
    TnClientDataSet *ds = ReferencedObject<TnClientDataSet>("pReferClientDataSet", p.GetValues("pReferClientDataSet"));
    ref_ = Handles::refOf(ds);
    visto.indice = ds->IndexFieldNames();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      std::map<std::string, std::string> linha;
      for (int i = 0; i < ds->FieldCount(); ++i)
        linha[ds->Fields(i)->FieldName()] = ds->Fields(i)->AsString();
      visto.linhas.push_back(std::move(linha));
    }
    if (visto.falhar)
      throw EDatabaseError("falha na guia");
  }

private:
  int32_t ref_ = 0;
};

class GPSTest : public ReportFixture {
protected:
  GPSTest() : ReportFixture("nTesORGPSTes") {}
  void SetUp() override {
    InserirReferencias(db);
    InserirEscritorios(db, {Escritorio{}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, INSCRFEDERAL",
              {{10, "Beta Ltda", "10000000000110"}, {20, "Alfa SA", "20000000000120"}});
  }
  void TearDown() override {
    TnCadRRGPS::Registrar();
    ReportFixture::TearDown();
  }

  // The three sibling names answer with a spy from now on.
  void espionar() {
    visto = Visto{};
    for (const char *nome : {"nCadRRGPSGrafico", "nCadRRGPSPreImpresso", "nCadRRGPSContinuo"})
      RegisterModule(nome, [nome] { return std::unique_ptr<TObject>(std::make_unique<Espiao>(nome)); });
  }

  // The slips the sibling printed (its section 8).
  static std::vector<const TnrwRunEvent *> guias(const TnrwRunRecord &r) {
    std::vector<const TnrwRunEvent *> out;
    for (const TnrwRunEvent *e : r.Sections())
      if (e->section == 8)
        out.push_back(e);
    return out;
  }
  // One variable of every slip printed.
  static std::vector<std::string> valores(const TnrwRunRecord &r, const char *nome) {
    std::vector<std::string> out;
    for (const TnrwRunEvent *e : guias(r))
      out.push_back(V(*e, nome));
    return out;
  }
  // One column of every row the spy saw.
  static std::vector<std::string> colunas(const char *nome) {
    std::vector<std::string> out;
    for (const auto &l : visto.linhas)
      out.push_back(l.at(nome));
    return out;
  }
};

} // namespace gps
