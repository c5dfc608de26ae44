#pragma once
// Variable services: the one-off services entered per client and later
// billed through invoices. Lists the services still pending (no invoice yet)
// or, in the generated mode, every service with the due date of the invoice
// it went into. The rows are the definition's own query (RepDataSet), sorted
// and filtered here, grouped by client or by service, optionally broken by
// office and by group, with group, office and grand totals.
//
// The column headings print through an after-section handler that the
// dialog installs on the report object and that calls the handler it found
// there. It prints the heading the last run of the same instance chose, so
// the host runs this report on the instance it made for the dialog.
//
//   nTesORServicoVariavel.cpp            the run, the order and the destructor
//   nTesORServicoVariavelLinhas.cpp      lines, group heads and totals
//   nTesORServicoVariavelVencimento.cpp  due dates of the generated mode
//   nTesORServicoVariavelDialogo.cpp     the page-heading handler and the option lists
#include <cstdint>
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "engine/Event.h"

namespace nrw {

class TField;

class TnTesORServicoVariavel : public TnrwBaseDll {
public:
  explicit TnTesORServicoVariavel(TnrwReport *_ARep);
  // Destroy: frees the due dates and puts back the handler found installed
  // when this instance's own is still on the report object.
  ~TnTesORServicoVariavel() override;

  static std::string Versao() { return "[versao: 1.0.0.0]"; }

  void ImprimirInterno() override;
  void DoParamChange(TObject *Sender, TnpqParamItem *_AParam) override;
  void DepoisConfigurar(TWinControl *_AParent) override;

  // After each printed section: the column headings after the page header
  // (section 1), then the handler installed before this one.
  void ImprimirCabecalhoPagina(TObject *_ASender, int _ASection);

private:
  // Due dates of the generated mode, keyed CODIGOESCRIT;NUMERODCTOCR: kept
  // from one generated run to the next (which replaces them) or to Destroy.
  std::unique_ptr<TnClientDataSet> FCurContasAReceber;
  int32_t FCabecalhoPagina = 0;     // 14 pending, 15 generated; 0 before a first run
  int32_t FDetalhe = 0;             // 9 / 12
  int32_t FDetalheTotal = 0;        // 10 / 13
  TnOnAfterSection FOnAfterSection; // the handler found installed

  // One run's state.
  struct TnExecucao {
    bool gerado = false; // pImprimirGerado 1
    int32_t quebraOrdenacao = 1, quebra = 0, ordenar = 1;
    bool baseIntegrada = false;
    int linha = 0, total = 0;
    int32_t ultimoGrupo = -1, ultimoEscrit = 0;
    double somaGrupo = 0, somaEscritorio = 0; // unrounded
    // RepDataSet's columns.
    TField *CodigoEscrit = nullptr, *Nome = nullptr, *CodigoCliente = nullptr, *RazaoSocialCliente = nullptr;
    TField *CodigoServicoEscrit = nullptr, *DescrServicoEscrit = nullptr, *TipoServico = nullptr;
    TField *Valorunitservvar = nullptr, *Valortotalservvar = nullptr, *NrNotaConcat = nullptr;
    // The due dates' columns (generated mode).
    TField *VistaPrazo = nullptr, *DataEmissaoNS = nullptr, *DataVctoCR = nullptr;

    bool PorCliente() const { return quebraOrdenacao == 1 || quebraOrdenacao == 2; }
    bool QuebraEscritorio() const { return quebra == 1 || quebra == 3; }
  };

  int32_t ParamInteiro(const std::string &nome, int32_t padrao) const;
  bool EhImprimirGerado() const;
  static std::string IndiceRepDataSet(const TnExecucao &e);
  void LerColunas(TnExecucao &e) const;

  // Lines (Linhas.cpp)
  void ImprimirLinhas(TnExecucao &e);
  void PreencherValoresLinha(const TnExecucao &e);
  double ValorLinha(const TnExecucao &e) const;
  bool Negativo(const TnExecucao &e) const;
  int32_t ChaveGrupo(const TnExecucao &e) const;
  std::string LegendaEscritorio(const TnExecucao &e) const;
  void ImprimirCabecalhoGrupo(const TnExecucao &e);
  void ImprimirDetalhe(const TnExecucao &e);
  void ImprimirTotalGrupo(TnExecucao &e);
  void ImprimirTotalEscritorio(TnExecucao &e);
  void PedirFimPagina();

  // Due dates (Vencimento.cpp)
  void AbrirContasAReceber(TnExecucao &e);
  void PreencherVencimento(const TnExecucao &e);
};

} // namespace nrw
