#pragma once
// Bank-return report: the titles a processed return settled (one line each
// with document value, amount paid, interest and fine, discount and tariff,
// then the totals) and those it rejected, each with the reason. The rows come
// from the process that started the report (mode 1, by reference in
// pClientDataSet) or from the return provider run on the dialog's file,
// through the data module made after it; the report owns neither.
//
//   nTesORRetorno.cpp        the run: rows, order, office scan and header
//   nTesORRetornoLinhas.cpp  settled lines, totals and the rejected titles
#include <memory>
#include <string>

#include "engine/BaseDll.h"

namespace nrw {

class TField;
class TnClientDataSet;
class TnDMClientDataSet;
class TnDMPowerParam;

class TnTesORRetorno : public TnrwBaseDll {
public:
  explicit TnTesORRetorno(TnrwReport *_ARep);
  ~TnTesORRetorno() override;

  static std::string Versao() { return "[versao: 1.0.13.0]"; }

  void ImprimirInterno() override;

private:
  // Run
  void ImprimirTudo();
  void Liberar();
  void CriarRejeitados();
  void DadosDoProvedor();
  void Ordenar(int ordem);
  void LocalizarColunas();
  void VerificarEscritorios();
  void DefinirCabecalho();
  std::string Texto(int ix) const;
  double Valor(int ix) const;
  std::string Escritorio() const;

  // Lines
  double ValorDocumento() const;
  void ImprimirLiquidado(double valorDcto);
  void GuardarRejeitado(int status, double valorDcto);
  void ImprimirTotais();
  void ImprimirRejeitados(int ordem);

  TnClientDataSet *FDados = nullptr; // the module's or the starting process's, never ours
  int ixCodigoBanco = 0, ixNomeBanco = 0, ixNumeroAgencia = 0, ixNumeroConta = 0, ixDigitoConta = 0,
      ixCodigoCaixaConta = 0, ixNumeroDctoCR = 0, ixNossoNumero = 0, ixDataEmissaoCR = 0, ixValorCR = 0,
      ixTaxaJuroConta = 0, ixTaxaMultaConta = 0, ixDescontoConta = 0, ixTarifaBancaria = 0, ixCodigoEscrit = 0,
      ixNomeEscrit = 0, ixTipoInscr = 0, ixCodigoCliente = 0, ixRazaoSocialCliente = 0;

  std::unique_ptr<TnDMPowerParam> FProvedor;
  std::unique_ptr<TnDMClientDataSet> FModulo;
  std::unique_ptr<TnClientDataSet> FRejeitados;
  // The rejected-title table's fields, found once.
  TField *FErNumeroDcto = nullptr, *FErNossoNumero = nullptr, *FErNomeCliente = nullptr, *FErValorCR = nullptr,
         *FErValorPago = nullptr, *FErMotivo = nullptr;

  // Run state
  bool FVariosEscritorios = false;
  bool FCabecalhoLiquidados = false;
  int FLinhas = 0;
  double FTotalDcto = 0, FTotalPago = 0, FTotalMultaJuro = 0, FTotalDesconto = 0, FTotalTarifa = 0;
};

} // namespace nrw
