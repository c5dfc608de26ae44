#pragma once
// Invoices integrated into the fiscal module: the rows of the definition's own
// query (one per invoice item) built into offices, invoices and items, each
// invoice adjusted after its office's rules, printed as one line per invoice
// with office totals (pTipo 1) or with items, value lines and a summary of
// services and taxes per office.
//
//   nTesORServicoNotaIntegradasFiscal.cpp           parameters, rows into the model, adjustments
//   nTesORServicoNotaIntegradasFiscalImpressao.cpp  both layouts and the summary
//   nTesORServicoNotaIntegradasFiscalModelo.*       the model and its operations
#include <memory>
#include <string>

#include "engine/BaseDll.h"
#include "nTesORServicoNotaIntegradasFiscalModelo.h"

namespace nrw {

class TnClientDataSet;

class TnTesORServicoNotaIntegradasFiscal : public TnrwBaseDll {
public:
  explicit TnTesORServicoNotaIntegradasFiscal(TnrwReport *_ARep);
  ~TnTesORServicoNotaIntegradasFiscal() override;

  static std::string Versao() { return "[versao: 1.1.83.0]"; }

  void ImprimirInterno() override;

private:
  // Parameters and model
  void CarregarParametros();
  void CarregarCdsServicoNota();
  void CriarMapperServicoNota();
  std::string MontarOrderBySQL() const;
  TRepEscritArray CriarRepEscritArray();
  TRepEscritArray CriarRepEscritArrayEAjustarItens();
  void LerLinhas(TRepEscritArray &escritorios);

  // Printing
  void ImprimirEscritorios(const TRepEscritArray &escritorios);
  void ImprimirNotaDetalhada(const TRepServicoNota &nota, TRepResumoMovimentacaoServicos &servicos,
                             TRepResumoMovimentacaoServicos &impostos);
  // A value line, "Valor do <name>" unless it has a caption of its own.
  void ImprimirImpostoComoItem(double _AValorImposto, const std::string &_ADescricaoImposto,
                               const std::string &_ALegenda = "");
  void ImprimirResumoMovimentacao(const TRepResumoMovimentacaoServicos &_ARepResumoMovimentacaoServicos,
                                  const TRepResumoMovimentacaoServicos &_ARepResumoMovimentacaoImpostos);
  void CabecalhoPagina(TObject *_ASender, int _ASection);

  TDateTime FDataInicial = 0;
  TDateTime FDataFinal = 0;
  std::string FTipo;
  TnClientDataSet *FCdsServicoNota = nullptr;
  std::unique_ptr<TMapperServicoNota> FMapperServicoNota;
};

} // namespace nrw
