#pragma once
// The town of an office's establishment, where the office dates and signs
// its letters and declarations.
//
// Two lookup statements (the office's company and establishment, then the
// establishment's town), opened on the first call and re-run with new values
// after that; the answers are kept per office for the life of the object (a
// run), so each office is read once.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/ClientDataSet.h"

namespace nrw {

class TnMunicipioEscritorio {
public:
  TnMunicipioEscritorio();
  ~TnMunicipioEscritorio();

  // None when the office has no company; "" when its establishment or the
  // establishment's town is unknown.
  std::optional<std::string> Municipio(int codigoEscrit);
  // Releases the lookups and forgets the answers.
  void Liberar();

private:
  std::optional<std::string> ler(int codigoEscrit);
  std::unique_ptr<TnClientDataSet> curEscritorio;
  std::unique_ptr<TnClientDataSet> curEstab;
  std::map<int, std::optional<std::string>> FMunicipios;
};

} // namespace nrw
