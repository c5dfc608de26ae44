#pragma once
// Starting one of the sibling module's slip reports inside a report's own
// output: the GPS and DARF reports choose the sibling by their slip model,
// make it by name, take its page setup, hand it their values and print it
// with RepInterno. The caller owns the module and frees it after whatever the
// sibling reads through its parameters (the origin).
//
//   FModulo = CriarRelatorioIrmao(kRelatoriosGPS, modelo);
//   if (FModulo) {
//     CopiarPaginaIrmao(*Report, *FModulo, false);
//     ImprimirIrmao(*this, *FModulo, {{"pQtdPagina", ...}, ...});
//   }
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace nrw {

class TnDMReport;
class TnrwBaseDll;
class TnrwReport;

// The report names by model: 1 graphic, 2 pre-printed form, 3 continuous form.
using TnNomesPorModelo = std::array<const char *, 3>;

// The sibling GPS slip reports (providers/TnCadRRGPS.h registers them).
extern const TnNomesPorModelo kRelatoriosGPS;
// The sibling DARF slip reports (providers/TnCadRRDarf.h registers them).
extern const TnNomesPorModelo kRelatoriosDARF;

// The name for `modelo`; "" outside 1 to 3.
std::string NomeRelatorioIrmao(const TnNomesPorModelo &nomes, int modelo);

// The sibling for `modelo` made with CriarDMNovo and taken as a TnDMReport:
// another kind of module raises EInvalidCast (and is freed), an unknown name
// the module registry's error. nullptr outside 1 to 3.
std::unique_ptr<TnDMReport> CriarRelatorioIrmao(const TnNomesPorModelo &nomes, int modelo);

// `destino` takes the sibling report's PageSetup, and its PageSetupName when `comNome`.
void CopiarPaginaIrmao(TnrwReport &destino, TnDMReport &modulo, bool comNome);

using TnParametrosIrmao = std::initializer_list<std::pair<const char *, std::string>>;

// Sets the sibling report's parameters, in the order given.
void DefinirParametrosIrmao(TnDMReport &modulo, TnParametrosIrmao parametros);

// Sets the parameters, then prints the sibling into `dono`'s output
// (RepInterno); the sibling's errors reach the caller.
void ImprimirIrmao(TnrwBaseDll &dono, TnDMReport &modulo, TnParametrosIrmao parametros);

} // namespace nrw
