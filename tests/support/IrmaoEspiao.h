#pragma once
// The sibling slip reports (GPS, DARF) as the tax-slip reports' tests see
// them: the slips the real sibling printed into the run record, and a spy to
// register in the sibling's place that keeps the name it was made under and
// the values it was handed, reads what they refer to like the real one, prints
// nothing and may raise; the fixture puts the real sibling back (Registrar).
// IrmaoFixture checks the errors such a report passes to the host.
//
//   struct EspiaoGPS : EspiaoIrmao {
//     EspiaoGPS(const char *nome) : EspiaoIrmao(visto, nome) {}
//     const TObject *Ler(const TnpqPowerParam &p) override { ... }
//   };
//   Espionar<EspiaoGPS>(kRelatoriosGPS);
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ReportFixture.h"
#include "engine/Modules.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "engine/RunRecord.h"
#include "rtl/Exceptions.h"
#include "rtl/Object.h"
#include "suite/RelatorioIrmao.h"

namespace nrw::test {

// The slips the sibling printed (its section 8).
inline std::vector<const TnrwRunEvent *> Guias(const TnrwRunRecord &r) {
  std::vector<const TnrwRunEvent *> out;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 8)
      out.push_back(e);
  return out;
}

// One variable of every slip printed.
inline std::vector<std::string> Valores(const TnrwRunRecord &r, const char *nome) {
  std::vector<std::string> out;
  for (const TnrwRunEvent *e : Guias(r))
    out.push_back(TnrwRunRecord::ValueOf(*e, nome));
  return out;
}

// What a spy sibling saw.
struct VistoIrmao {
  std::string modulo;                                      // the name it was made under
  std::vector<std::pair<std::string, std::string>> params; // as set, in order (at its last print)
  bool falhar = false;                                     // raise while printing
  int impressoes = 0, liberados = 0;
  bool origemViva = false; // when the module was freed, what it read still existed
};

class EspiaoIrmao : public TnDMReport {
public:
  EspiaoIrmao(VistoIrmao &visto, const std::string &nome) : visto_(visto) { Report()->SetReportName(nome); }
  ~EspiaoIrmao() override {
    ++visto_.liberados;
    visto_.origemViva = ref_ != 0 && Handles::lookup(ref_) != nullptr;
  }
  void Imprimir() override {
    ++visto_.impressoes;
    visto_.modulo = Report()->ReportName();
    const TnpqPowerParam &p = *Report()->GetParams();
    visto_.params.clear();
    for (int i = 0; i < p.Count(); ++i)
      visto_.params.emplace_back(p.Items(i)->Name(), p.Items(i)->Value());
    ref_ = Handles::refOf(Ler(p));
    if (visto_.falhar)
      throw EDatabaseError("falha na guia");
  }

protected:
  // Reads what the parameters refer to; answers the object read.
  virtual const TObject *Ler(const TnpqPowerParam &p) = 0;

private:
  VistoIrmao &visto_;
  int32_t ref_ = 0;
};

// The sibling's names answer with a spy T (made with the name) from now on.
template <class T> void Espionar(const TnNomesPorModelo &nomes) {
  for (const char *nome : nomes)
    RegisterModule(nome, [nome] { return std::unique_ptr<TObject>(std::make_unique<T>(nome)); });
}

class IrmaoFixture : public ReportFixture {
protected:
  using ReportFixture::ReportFixture;

  // Each error reaches the caller after the origin and the module are freed
  // (the origin first): the sibling's (`espionar` puts in a spy that raises),
  // a blank or bad competence, and a module of another kind under the
  // sibling's name `irmao`. `parametros` gives the run of a competence; the
  // month 03/2025 must have slips.
  void errosDepoisDeLiberar(VistoIrmao &visto, const char *irmao, const std::function<void()> &espionar,
                            const std::function<Params(const char *compet)> &parametros) {
    run(parametros("01/01/2020")); // the host's report takes its reference in the first run
    const int vivos = Handles::count();

    espionar();
    visto.falhar = true;
    EXPECT_THROW(run(parametros("01/03/2025")), EDatabaseError);
    EXPECT_EQ(visto.impressoes, 1);
    EXPECT_EQ(visto.liberados, 1);
    EXPECT_FALSE(visto.origemViva) << "the origin goes first";
    EXPECT_EQ(Handles::count(), vivos);

    for (const char *compet : {"", "31/02/2025", "março"}) {
      SCOPED_TRACE(compet);
      EXPECT_THROW(run(parametros(compet)), EConvertError);
      EXPECT_TRUE(sessao().Report().Record().Sections().empty());
      EXPECT_EQ(Handles::count(), vivos);
    }

    RegisterModule(irmao, [] { return std::unique_ptr<TObject>(std::make_unique<TnDMPowerParam>()); });
    EXPECT_THROW(run(parametros("01/03/2025")), EInvalidCast);
    EXPECT_TRUE(sessao().Report().Record().Sections().empty());
    EXPECT_EQ(Handles::count(), vivos);
  }
};

} // namespace nrw::test
