#pragma once
// Graphic bank slips: one slip per row of the slip provider, with the
// issuing office, the payer, amounts, dates, the bank's own fields, bar code
// and digitable line, and the instructions with their macros expanded; one
// slip a page or two a sheet, optionally with the slip's back side.
//
//   nTesORGerarBoletoGrafico.cpp        the run: checks, provider, slips, pages
//   nTesORGerarBoletoGraficoBancos.cpp  what each bank prints its own way
//   nTesORGerarBoletoGraficoCorpo.cpp   the body in detail mode: invoice items
//                                       or blank lines, fitted to the logo
//   nTesORGerarBoletoGraficoVerso.cpp   the back side, run inside this report
//   nTesORGerarBoletoGraficoDialogo.cpp the parameter dialog
#include <memory>
#include <string>

#include "engine/BaseDll.h"
#include "suite/DialogoBoleto.h"
#include "suite/DicSimNao.h"
#include "suite/SacadoBoleto.h"

namespace nrw {

class TnClientDataSet;
class TnDMPowerParam;
class TnDMReport;
class TnpqImage;

class TnTesORGerarBoletoGrafico : public TnrwBaseDll {
public:
  explicit TnTesORGerarBoletoGrafico(TnrwReport *_ARep);
  ~TnTesORGerarBoletoGrafico() override;

  static std::string Versao() { return "[versao: 1.1.9.0]"; }

  void ImprimirInterno() override;

  // Dialog
  void AntesConfigurar(TWinControl *_AParent) override;
  void DepoisConfigurar(TWinControl *_AParent) override;
  void DoParamChange(TObject *Sender, TnpqParamItem *_AParam) override;
  void DoParamEnter(TObject *Sender, TnpqParamItem *_AParam) override;
  void DoParamExit(TObject *Sender, TnpqParamItem *_AParam) override;
  void actTAXAJURO(TObject *Sender);
  void actTAXAMULTA(TObject *Sender);
  void actDIAVCTO(TObject *Sender);
  void DoDepoisCriarFiltroNUMERONS(TObject *Sender, std::string &_AFiltro);
  void DoDepoisCriarFiltroNUMERODCTOCR(TObject *Sender, std::string &_AFiltro);

private:
  // Dialog: the macro menu, pick list and tool button, and the lookups' filters.
  TnMacrosInstrucoes FMacros;
  void ProporNossoNumero();
  void FiltrarEscritorio(std::string &_AFiltro) const;

  // The issuing office's address, as the office lookup answers it.
  struct TEnderecoEscrit {
    std::string Logradouro, Endereco, Numero, Complemento, Bairro, SiglaEstado, NomeMunic, Cep;
  };
  enum class TFolha { Primeira, Segunda };

  // Run
  void ImprimirTudo();
  void Liberar();
  void CarregarLogo();
  bool ValidarNumeroDcto();
  void LerOpcoesLayout();
  void ExecutarProvedor();
  void LocalizarColunas();
  TEnderecoEscrit CarregarEnderecoEscrit() const;
  void DefinirEscritorio();
  void DefinirBoleto();
  void DefinirInstrucoes();
  void ImprimirBoleto();
  std::string Texto(int ix) const;
  std::string TextoConta(int ix) const;
  bool TemParametro(const std::string &nome) const;

  // Bank fields
  std::string Agencia4() const;
  std::string AgenciaCodigoBeneficiario() const;
  std::string MontarNumeroDcto() const;
  std::string MontarNumeroNfse() const;
  void DefinirVariantesBanco();

  // Body in detail mode (invoice detail block)
  void ImprimirBoletoComNota(int modo, int codigoEscrit, int banco, int numeroNS, const std::string &serieNS);
  void AbrirConsultasNota(int codigoEscrit, int numeroNS, const std::string &serieNS);
  void ImprimirCorpoBoleto(int modo, int banco, bool comNota);
  void ImprimirCorpoBranco(int banco);
  void ImprimirCorpoDetalhado(int banco);
  void ImprimirItemNota(int secao);
  void ImprimirTotaisNota(int secao);
  void ImprimirCabecalhoItens(int secao);
  void ImprimirResumoNota();
  void LimparDetalhe();
  bool EhLayoutNotaFiscal() const;
  void AjustarLogo(int &linhas);
  void ImprimirLinhasBranco(int linhas);
  double ValorNota(int ix) const;

  // Back side
  void ImprimirVerso();
  void PreencherVersoEscritorio();
  void PreencherVersoSacado();

  std::string ADescricaoServico; // the item being printed
  std::string ADigitoAgencia;
  // The invoice queries of the detail block, kept from slip to slip.
  std::unique_ptr<TnClientDataSet> curServicoNota;
  std::unique_ptr<TnClientDataSet> curServicoNotaitem;
  std::unique_ptr<TnDMPowerParam> FProvedor;
  TnClientDataSet *FInformBoleto = nullptr; // the provider's
  TnClientDataSet *FCaixaConta = nullptr;   // the provider's
  bool AJaImprimiuFim = false;              // no totals or closing blank lines due any more
  bool AJaImprimiuImp = false;              // the gross and retained-tax lines printed
  TDicSimNao FImagemLogoEmpresaConfig = dsNao;
  TnpqImage *FImage = nullptr;
  std::unique_ptr<TnDMReport> FDMReport;

  // Values fixed for the run
  std::string FMascara;
  std::string FDataProcess; // today, for every slip
  int FDiasProtesto = 0;
  int FDetalhaItens = 0;
  bool FDetalheValido = false;
  bool FDuasFolhas = false;
  int FTipoCobranca = 0;
  int FBanco = 0; // the account's, for every slip
  bool FPrefixoNossoNumero = false;
  TFolha FFolha = TFolha::Primeira;

  TnSacadoBoleto FSacado{kSacadoGrafico};
  int ixDigitaoCobranca = 0, ixDataDocumento = 0, ixNumeroDcto = 0, ixDataVencimento = 0, ixValorDocumento = 0,
      ixNossoNumero = 0, ixEnderEscritorio = 0, ixLinhaDigitavel = 0, ixCodigoBarra = 0, ixNomeEscritorio = 0,
      ixInscrEscritorio = 0, ixNumeroNS = 0, ixSerieNS = 0, ixCarteira = 0, ixConvenioBescTRX = 0, ixNfseNumero = 0;
  int ixTaxaJuro = 0, ixTaxaMulta = 0, ixCodigoBanco = 0, ixNumeroAgencia = 0, ixDigitoAgencia = 0,
      ixPostoBeneficiario = 0, ixNumeroConta = 0, ixDigitoConta = 0, ixCodigoCedente = 0;
  // Columns of the invoice query (ixSn...) and of its item query (ixSni...).
  int ixSnCODIGOESCRIT = 0, ixSnCODIGOCLIENTE = 0, ixSnDATAEMISSAONS = 0, ixSnDATABASENS = 0, ixSnVALORBRUTO = 0,
      ixSnVALORIRRF = 0, ixSnVALORCSLL = 0, ixSnVALORPIS = 0, ixSnVALORCOFINS = 0, ixSnVALORINSS = 0,
      ixSnVALORISSRETIDO = 0, ixSnVALORLIQUIDO = 0;
  int ixSniCODIGOSERVICOESCRIT = 0, ixSniDESCRSERVICOESCRIT = 0, ixSniQTDADESERVNOTAITEM = 0,
      ixSniVALORUNITSERVNOTAITEM = 0, ixSniVALORTOTALSERVNOTAITEM = 0, ixSniCODIGOMUNICIPAL = 0,
      ixSniOBSSERVNOTAITEM = 0;
};

} // namespace nrw
