#pragma once
// Receivables and delinquent clients: the open titles of the offices' clients
// with their open value after receipts, interest and fine, totals per client
// (or due day), month, office and period; detail or totals-only printing.
//
//   nTesORContaReceber.cpp          the run, its queries, deduction and lookups
//   nTesORContaReceberJuro.cpp      interest and fine of a title
//   nTesORContaReceberImpressao.cpp both printing modes and their totals
//   nTesORContaReceberDialogo.cpp   the parameter dialog
#include <cstdint>
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "rtl/DateTime.h"
#include "suite/CalculoInadimplencia.h"
#include "suite/ContaContrato.h"

namespace nrw {

class TnTesORContaReceber : public TnrwBaseDll {
public:
  explicit TnTesORContaReceber(TnrwReport *_ARep);
  ~TnTesORContaReceber() override;

  static std::string Versao() { return "[versao: 1.1.31.0]"; }

  void ImprimirInterno() override;
  void DoParamChange(TObject *Sender, TnpqParamItem *_AParam) override;

private:
  enum TModelo : uint8_t { sContabil = 0, sFinanceiro = 1 };

  // Open value, interest and fine of a group, month, office or period.
  struct TnLinhaTotal {
    double Valor = 0, Juro = 0, Multa = 0;
    void Somar(double valor, double juro, double multa); // as the line prints them
    void Acumular(const TnLinhaTotal &outra);            // plain sum
    void Zerar() { *this = TnLinhaTotal(); }
    double Total() const { return Valor + Juro + Multa; }
  };

  // Run and queries
  void ImprimirTudo();
  void Liberar();
  void AbrirClientes();
  void AbrirTitulos();
  void AbrirRecebidas();
  void AbrirPeriodosNota();
  void AbaterRecebidas();
  std::string MontarGroupByRecebidas() const;
  std::string PegarNomeEscritorio(int codigoEscrit);
  std::string PegarDescricaoCaixaConta(int codigoCaixaConta);
  // The width of the extra column's field on the detail line (section 10).
  int LarguraCobrador() const;
  std::string PegarPeriodoNota(int codigoEscrit, int codigoCliente, int numeroNS, const std::string &serieNS);
  std::string MontarTitulo();

  // Interest and fine of the current title; `conta` is the cash account used.
  void CalcularJuroMulta(double &juro, double &multa, int &conta);

  // Printing
  void ImprimirApenasTotal();
  void ImprimirDetalhado();
  void CabecalhoApenasTotal(TObject *_ASender, int _ASection);
  void CabecalhoDetalhado(TObject *_ASender, int _ASection);
  bool OrdemPorVencimento() const { return FOrdenar == 7 || FOrdenar == 8; }
  void ImprimirTotal(int section, const std::string &descricao, const TnLinhaTotal &linha);
  // Moves to the next title: the one just done and how the next one differs from it.
  struct TnPasso;
  TnPasso AvancarTitulo();
  // After a group: the month, office and period totals it closes, in `section`.
  void ImprimirQuebras(int section, const TnPasso &p, TnLinhaTotal &mes, TnLinhaTotal &escritorio);
  void SetValues(const std::string &name, const std::string &value);
  int TituloInt(int ix) const;
  TDateTime TituloData(int ix) const;
  std::string TituloTexto(int ix) const;

  std::string FMascara;
  std::string FInclusionEscrit;
  std::string FInclusionEscritSN;
  std::string FInclusionCliente;
  std::string FInclusionClienteAlias;
  std::string FInclusionContaCaixaAlias;
  std::unique_ptr<TnCalculoInadimplencia> FCalculoInadimp;
  std::unique_ptr<TnClientDataSet> curEscritorio;
  std::unique_ptr<TnClientDataSet> cdsCaixaConta;
  std::unique_ptr<TnClientDataSet> cdsContaRecebida;
  std::unique_ptr<TnClientDataSet> cdsContaReceber;
  std::unique_ptr<TnClientDataSet> cdsCliente;
  std::unique_ptr<TnClientDataSet> curServicoNota;
  // Contract account of (office, client): a title without an account of its
  // own is charged with the rates of its own office's contract.
  TnContaContrato FContaContrato;
  TDateTime FDataBase = 0;
  TDateTime FDataInicial = 0;
  TDateTime FDataFinal = 0;
  bool FExibirObservacao = false;
  bool FQuebraPorEscrit = false;
  TModelo FModelo = sContabil;
  int FMoeda = 0;
  int FCodigoEscrit_PegarNome = 0;
  int FOrdenar = 1;
  int FImprimirColuna = 1;
  int FLarguraCobrador = 0; // the extra column's width, where a cash account keeps its account whole
  int FNumeroTitulosVencidos = 0;
  int FDataFiltrar = 0;
  std::string FColunaData;
  std::string FOrderBy;

  int ixCRCodigoCliente = 0, ixCRNumeroDctoCR = 0, ixCRSerieNS = 0, ixCRNumeroNS = 0, ixCRDataVctoCR = 0,
      ixCRDataEmiCR = 0, ixCRCodigoCaixaConta = 0, ixCRObserv = 0, ixCRValorCR = 0, ixCRCodigoEscrit = 0;
  int ixCCodigoCaixaConta = 0, ixCRazaoSocial = 0, ixCDDDFone = 0, ixCNumeroFone = 0;
  int ixRRCodigoEscrit = 0, ixRRCodigoCliente = 0, ixRRNumeroDctoCR = 0, ixRRValorCR = 0;
  int ixSNCNfseNumero = 0;
  int ixSnCODIGOESCRIT = 0, ixSnSERIENS = 0, ixSnNUMERONS = 0, ixSnCODIGOCLIENTE = 0, ixSnPERIODONOTA = 0;
};

} // namespace nrw
