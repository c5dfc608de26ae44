#include "suite/MunicipioEscritorio.h"

#include "app/Queries.h"

namespace nrw {

TnMunicipioEscritorio::TnMunicipioEscritorio() = default;

TnMunicipioEscritorio::~TnMunicipioEscritorio() = default;

std::optional<std::string> TnMunicipioEscritorio::Municipio(int codigoEscrit) {
  auto it = FMunicipios.find(codigoEscrit);
  if (it == FMunicipios.end())
    it = FMunicipios.emplace(codigoEscrit, ler(codigoEscrit)).first;
  return it->second;
}

std::optional<std::string> TnMunicipioEscritorio::ler(int codigoEscrit) {
  const Variant escritorio = VarArrayOf({codigoEscrit});
  if (!curEscritorio)
    curEscritorio = ExecutarSQL(
        "select CodigoEmpresa, CodigoEstab from Escritorio  where CodigoEscrit = :pCodigoEscrit", escritorio);
  else
    RefreshSQL(curEscritorio.get(), escritorio, true);
  if (curEscritorio->IsEmpty() || curEscritorio->Fields(0)->IsNull())
    return std::nullopt;

  const Variant estab = VarArrayOf({curEscritorio->Fields(0)->Value(), curEscritorio->Fields(1)->Value()});
  if (!curEstab)
    curEstab = ExecutarSQL("select m.NomeMunic from Municipio m, ESTAB es where es.CodigoEmpresa = "
                           ":pCodigoEmpresa and es.CodigoEstab = :pCodigoEstab and es.SiglaEstado = "
                           "m.SiglaEstado and es.CodigoMunic = m.CodigoMunic",
                           estab);
  else
    RefreshSQL(curEstab.get(), estab, true);
  return curEstab->IsEmpty() ? "" : curEstab->Fields(0)->AsString();
}

void TnMunicipioEscritorio::Liberar() {
  DestruirSQL(curEstab);
  DestruirSQL(curEscritorio);
  FMunicipios.clear();
}

} // namespace nrw
