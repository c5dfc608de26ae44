/*
 * Maps a slip model to a sibling report name and creates that module. It then copies the module's
 * page setup into the caller's report, sets its parameters and prints it inside the owner's
 * output.
 */
#include "suite/RelatorioIrmao.h"

#include "engine/BaseDll.h"
#include "engine/Modules.h"
#include "engine/Report.h"

namespace nrw {

const TnNomesPorModelo kRelatoriosGPS = {"nCadRRGPSGrafico", "nCadRRGPSPreImpresso", "nCadRRGPSContinuo"};
const TnNomesPorModelo kRelatoriosDARF = {"nCadRRDarfGrafico", "nCadRRDarfPreImpresso", "nCadRRDarfContinuo"};

std::string NomeRelatorioIrmao(const TnNomesPorModelo &nomes, int modelo) {
  // The model is 1-based: modelo 2 on kRelatoriosGPS gives nomes[1], "nCadRRGPSPreImpresso", while
  // 0 or 4 give "".
  if (modelo < 1 || modelo > static_cast<int>(nomes.size()))
    return "";
  return nomes[static_cast<size_t>(modelo - 1)];
}

std::unique_ptr<TnDMReport> CriarRelatorioIrmao(const TnNomesPorModelo &nomes, int modelo) {
  const std::string nome = NomeRelatorioIrmao(nomes, modelo);
  // This return keeps CriarDMNovo from ever receiving an empty name.
  if (nome.empty())
    return nullptr;
  return ModuleAs<TnDMReport>(CriarDMNovo(nome, nullptr));
}

void CopiarPaginaIrmao(TnrwReport &destino, TnDMReport &modulo, bool comNome) {
  TnrwReport &irmao = *modulo.Report();
  if (comNome)
    destino.SetPageSetupName(irmao.PageSetupName());
  destino.PageSetup()->Assign(*irmao.PageSetup());
}

void DefinirParametrosIrmao(TnDMReport &modulo, TnParametrosIrmao parametros) {
  TnpqPowerParam *params = modulo.Report()->GetParams();
  for (const auto &[nome, valor] : parametros)
    params->SetValues(nome, valor);
}

void ImprimirIrmao(TnrwBaseDll &dono, TnDMReport &modulo, TnParametrosIrmao parametros) {
  // The parameters are set before RepInterno so the sibling reads them while printing.
  DefinirParametrosIrmao(modulo, parametros);
  dono.RepInterno(&modulo);
}

} // namespace nrw
