// The slip's back side: the report "nTesRRBoletoGraficoBANCOOBVerso", made by
// name for each slip, given the office (R1-R6) and the payer (R7-R12) and
// printed into this report's output.
#include "nTesORGerarBoletoGrafico.h"

#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"
#include "suite/LinhaEndereco.h"

namespace nrw {

namespace {

// R3 and R9 hold 100 characters: a long street gives way to the number and
// the complement.
std::string LinhaVerso(TnEnderecoRua rua) {
  EncurtarRua(rua, " ", 100);
  return LinhaRua(rua, " ");
}

} // namespace

void TnTesORGerarBoletoGrafico::ImprimirVerso() {
  // A module that cannot be made ends the run.
  FDMReport = ModuleAs<TnDMReport>(CriarDM("nTesRRBoletoGraficoBANCOOBVerso", nullptr, ""));
  try {
    PreencherVersoEscritorio();
    PreencherVersoSacado();
    RepInterno(FDMReport.get());
  } catch (const EAbort &) {
    FDMReport.reset();
    throw; // a stop asked by the user is no back-side error
  } catch (const std::exception &e) {
    Report->ShowMessage(e.what());
  }
  FDMReport.reset();
}

// The office's name, and its address when the address names a municipality;
// the address is read again for each back side.
void TnTesORGerarBoletoGrafico::PreencherVersoEscritorio() {
  TnpqPowerParam *r = FDMReport->Report()->GetParams();
  r->SetValues("R1", Texto(ixNomeEscritorio));
  const TEnderecoEscrit e = CarregarEnderecoEscrit();
  if (Trim(e.NomeMunic).empty())
    return;
  r->SetValues("R2", Texto(ixInscrEscritorio));
  r->SetValues("R3", LinhaVerso({e.Logradouro, e.Endereco, e.Numero, e.Complemento}));
  r->SetValues("R4", "Bairro: " + e.Bairro);
  r->SetValues("R5", e.Cep);
  r->SetValues("R6", e.NomeMunic + " - " + e.SiglaEstado);
}

void TnTesORGerarBoletoGrafico::PreencherVersoSacado() {
  TnpqPowerParam *r = FDMReport->Report()->GetParams();
  auto sacado = [this](const char *coluna) { return Texto(FSacado.Indice(coluna)); };
  r->SetValues("R7", sacado("Sacado"));
  r->SetValues("R8", sacado("InscrFederalSacado"));
  r->SetValues("R9", LinhaVerso({sacado("LogradSacado"), sacado("EnderSacado"), sacado("NumEnderSacado"),
                                 sacado("ComplEnderSacado")}));
  r->SetValues("R10", "Bairro: " + sacado("BairroEnderSacado"));
  r->SetValues("R11", sacado("CepEnderSacado"));
  r->SetValues("R12", sacado("MunicSacado") + " - " + sacado("EstadoSacado"));
}

} // namespace nrw
