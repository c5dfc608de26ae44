#pragma once
// Result of a generation of variable services: the process that generated
// them hands over two lists by reference, the services it generated (grouped
// by runs of one client) and those it left out because it found no client
// (grouped by runs of one company and establishment). The report prints both
// with group and list totals; the lists stay the caller's, only their cursors
// move. Its own database reads are the office's name and, for the second
// list, one prepared query for the establishment names.
//
//   nTesORServVarGerado.cpp            the run, the lines and the generated list
//   nTesORServVarGeradoNaoGerados.cpp  the services not generated
#include <cstdint>
#include <string>

#include "engine/BaseDll.h"

namespace nrw {

class TField;
class TnClientDataSet;

class TnTesORServVarGerado : public TnrwBaseDll {
public:
  explicit TnTesORServVarGerado(TnrwReport *_ARep);
  ~TnTesORServVarGerado() override;

  static std::string Versao() { return "[versao: 1.0.0.0]"; }

  void ImprimirInterno() override;

private:
  // Quantities and totals of the group and of the list: plain sums.
  struct TnSomas {
    double qtdGrupo = 0, totalGrupo = 0, qtdLista = 0, totalLista = 0;
    void Somar(double qtd, double total);
    void ZerarGrupo() { qtdGrupo = totalGrupo = 0; }
  };
  // The service columns both lists share.
  struct TnColunas {
    TField *CodigoServicoEscrit, *DescrServicoEscrit, *ValorUnitServVar, *QtdadeServVar, *ValorTotalServVar;
    explicit TnColunas(const TnClientDataSet &ds);
  };

  void ImprimirTitulos(const std::string &chave);
  void ImprimirLinha(const std::string &chave, const TnColunas &c);
  void ImprimirTotal(const char *legenda, double quantidade, double total);
  void ImprimirTotalGrupo(const TnSomas &s);
  void ImprimirTotalLista(const TnSomas &s);
  void ImprimirGerados(TnClientDataSet &gerados);
  void ImprimirNaoGerados(TnClientDataSet &naoGerados);
};

} // namespace nrw
