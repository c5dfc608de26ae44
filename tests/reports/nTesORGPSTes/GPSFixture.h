#pragma once
// The GPS report on a small database: office 1 (INSS code 2631, holiday
// table 1) at "Rua das Flores, 120 Sala 2", clients 10 "Beta Ltda" and 20
// "Alfa SA". The sibling GPS report is the runtime's stand-in, or a spy that
// keeps what it was handed and the rows it read (Espiao).
#include <map>
#include <string>
#include <vector>

#include "Escritorios.h"
#include "IrmaoEspiao.h"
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

// What the spy sibling saw, and the rows it read.
struct Visto : VistoIrmao {
  std::string indice;                                     // the rows' order
  std::vector<std::map<std::string, std::string>> linhas; // in that order, every column as text
};

inline Visto visto;

// A sibling that reads the rows through the reference like the real one and keeps them.
class Espiao : public EspiaoIrmao {
public:
  explicit Espiao(const char *nome) : EspiaoIrmao(visto, nome) {}

protected:
  const TObject *Ler(const TnpqPowerParam &p) override {
    TnClientDataSet *ds = ReferencedObject<TnClientDataSet>("pReferClientDataSet", p.GetValues("pReferClientDataSet"));
    visto.indice = ds->IndexFieldNames();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      std::map<std::string, std::string> linha;
      for (int i = 0; i < ds->FieldCount(); ++i)
        linha[ds->Fields(i)->FieldName()] = ds->Fields(i)->AsString();
      visto.linhas.push_back(std::move(linha));
    }
    return ds;
  }
};

class GPSTest : public IrmaoFixture {
protected:
  GPSTest() : IrmaoFixture("nTesORGPSTes") {}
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
    Espionar<Espiao>(kRelatoriosGPS);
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
