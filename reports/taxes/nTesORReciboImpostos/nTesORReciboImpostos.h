#pragma once
// Tax receipts: for each client company with tax obligations falling due in
// the period, receipt forms listing the obligations under a head with the
// company's and establishment's data, a foot with the total and a date. A
// company with more obligations than a form holds continues on further forms;
// each company's receipts print the chosen number of copies.
//
//   nTesORReciboImpostos.cpp            the run, its parameters and queries
//   nTesORReciboImpostosFormulario.cpp  head, lines, filler lines and feet
//   nTesORReciboImpostosDialogo.cpp     the parameter dialog
#include <memory>
#include <set>
#include <string>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "rtl/DateTime.h"

namespace nrw {

class TnTesORReciboImpostos : public TnrwBaseDll {
public:
  explicit TnTesORReciboImpostos(TnrwReport *_ARep);
  ~TnTesORReciboImpostos() override;

  static std::string Versao() { return "[versao: 1.1.28.0]"; }

  void ImprimirInterno() override;
  void DepoisConfigurar(TWinControl *_AParent) override;

  // Filter handler of the obligation-key lookup: obligations with status 3
  // cannot be picked.
  void DoDepoisCriarFiltroCHAVECONTROLEIMPOSTO(TObject *Sender, std::string &_AFiltro);

private:
  // Run and queries
  void ImprimirTudo();
  void Liberar();
  std::string MontarCondicaoEmpresa() const;
  void AbrirEmpresas();
  void AbrirImpostos(int codigoEmpresa);
  void AbrirMunicipio();
  double ValorPago(int chave);
  void AvisarCadastros();

  // Receipt forms
  void ImprimirRecibo(int codigoEmpresa);
  void PreencherDadosCliente();
  std::string MontarEnderecoCompleto() const;
  std::string MontarTelefone() const;
  void OrdenarLinhas();
  void ImprimirLinhaImposto();
  void ImprimirRodape(const std::string &valorTotalGeral);
  std::string Texto(int ix) const;

  std::unique_ptr<TnClientDataSet> curEmpresa;
  std::unique_ptr<TnClientDataSet> curImpostos;
  std::unique_ptr<TnClientDataSet> curValorPago;
  std::unique_ptr<TnClientDataSet> curMunicCliente;

  TDateTime FDataInicial = 0;
  TDateTime FDataFinal = 0;
  int FQuantItensNota = 14;
  int FQuantCopias = 1;
  int FOrdenacao = -1;
  bool FListarEventos = false;
  bool FImprimirData = false;
  std::string FCondicaoChave;
  int FContLinha = 0;
  double FValorTotal = 0;
  std::set<std::string> FAvisos; // the warnings posted in this run

  int ixEmpCodigoEmpresa = 0;
  int ixCodigoEmpresa = 0, ixChave = 0, ixDescrImposto = 0, ixDataInicial = 0, ixDataFinal = 0, ixDataVcto = 0,
      ixValorImposto = 0, ixNomeEstab = 0, ixEmail = 0, ixLograd = 0, ixEndereco = 0, ixComplEnder = 0, ixNumEnder = 0,
      ixBairroEnder = 0, ixSiglaEstado = 0, ixCodigoMunic = 0, ixDDDFone = 0, ixNumeroFone = 0, ixCepEnder = 0,
      ixInscrEstad = 0, ixTipoInscr = 0, ixInscrFederal = 0;
  int ixCodigoImposto = 0, ixVariacao = 0, ixCodigoEstab = 0, ixImpostoCadastrado = 0, ixEstabCadastrado = 0,
      ixTipoLograd = 0, ixTipoLogradCadastrado = 0;
  int ixNomeMunicCliente = 0;
};

} // namespace nrw
