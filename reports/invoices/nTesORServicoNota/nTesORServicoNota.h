#pragma once
// Invoice list: the invoices of the definition's own query, office by office,
// as one line each with office totals (layout 1), or each with its items,
// withheld taxes and total (any other layout), layout 2 adding after each
// office a summary of its services and taxes. Runs inside a read-write
// transaction, committed on every way out.
//
//   nTesORServicoNota.cpp        the run, the transaction, the item query and page headers
//   nTesORServicoNotaLinhas.cpp  item and value lines, the service summary
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"

namespace nrw {

class TnTesORServicoNota : public TnrwBaseDll {
public:
  explicit TnTesORServicoNota(TnrwReport *_ARep);
  ~TnTesORServicoNota() override;

  static std::string Versao() { return "[versao: 1.0.0.0]"; }

  void ImprimirInterno() override;

private:
  // Run and item query
  void ImprimirNotas(TnClientDataSet &notas);
  void Finalizar();
  void AbrirItensNota(int codigoEscrit, int numeroNS, const std::string &serieNS);
  void FinalizarEscritorio();
  void CabecalhoPagina(TObject *_ASender, int _ASection);
  void CabecalhoPaginaResumo(TObject *_ASender, int _ASection);

  // Lines and summary
  void ImprimirItens();
  void ImprimirValores(const TnClientDataSet &notas);
  void ImprimirLinhaValor(double valor, const std::string &nome);
  void ImprimirTotalNota(double valor);
  void ImprimirValor(const std::string &codigo, const std::string &descricao, double valor);
  void CriarResumoServicos();
  void AcumularResumo(const std::string &codigo, const std::string &descricao, double valor, bool deducao);
  void ImprimirResumo();

  int FModelo = 0;
  std::string FMascara;
  std::unique_ptr<TnClientDataSet> curItemsNota;
  std::unique_ptr<TnClientDataSet> cdsResumoServicos;
  // Layout 1: the office's sums, rounded at every addition.
  double FTotalLiquido = 0, FTotalBruto = 0, FTotalImpostos = 0;

  int ixCodigoServico = 0, ixDescrServico = 0, ixQtd = 0, ixValorUnit = 0, ixValorTotal = 0, ixObsServNotaItem = 0,
      ixTipoServico = 0;
  int ixValorLiquido = 0, ixValorBruto = 0, ixValorImpostos = 0;
  // The other columns the run reads from the definition's query.
  int ixSerieNS = 0, ixNumeroNS = 0, ixVistaPrazo = 0, ixDataVctoCR = 0, ixDataEmissaoNS = 0, ixCodigoEscrit = 0,
      ixValorIRRF = 0, ixValorCSLL = 0, ixValorPIS = 0, ixValorCOFINS = 0, ixValorINSS = 0, ixValorISSRetido = 0;
  int ixCdsCodigoServico = 0, ixCdsDescrServico = 0, ixCdsQtd = 0, ixCdsValor = 0, ixCdsOrdem = 0;
};

} // namespace nrw
