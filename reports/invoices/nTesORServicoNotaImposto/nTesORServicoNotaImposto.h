#pragma once
// Taxes per invoice: the valid invoices issued in a period with their gross
// value, the seven taxes on them and their net value, by office or by client,
// with client, office and grand totals; on request, under each invoice, the
// earlier invoices whose tax bases it accumulated.
//
//   nTesORServicoNotaImposto.cpp           the run and its queries
//   nTesORServicoNotaImpostoImpressao.cpp  the walks by office or client, pages and totals
//   nTesORServicoNotaImpostoAcumuladas.cpp the accumulated invoices under an invoice
//   nTesORServicoNotaImpostoDialogo.cpp    the parameter dialog
#include <array>
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "rtl/DateTime.h"

namespace nrw {

class TnTesORServicoNotaImposto : public TnrwBaseDll {
public:
  explicit TnTesORServicoNotaImposto(TnrwReport *_ARep);
  ~TnTesORServicoNotaImposto() override;

  static std::string Versao() { return "[versao: 1.1.15.0]"; }

  void ImprimirInterno() override;
  void DoParamChange(TObject *Sender, TnpqParamItem *_AParam) override;

private:
  // Gross, INSS, ISS, ISS withheld, IRRF, PIS, COFINS, CSLL and net: unrounded sums.
  struct TnTotais {
    std::array<double, 9> Valor{};
    void Zerar() { Valor.fill(0); }
  };

  // What a page heading names: the office and the client of a row.
  struct TnCabecalho {
    int CodigoEscrit = 0;
    std::string NomeEscrit;
    int CodigoCliente = 0;
    std::string RazaoSocial;
  };

  // --- run and queries (nTesORServicoNotaImposto.cpp) ---
  void Executar();
  void LerParametros();
  void CarregarDados();
  void CarregarBasesAcumuladas(const std::string &condicaoEscrit);
  void Liberar();
  // Remembers the row as the previous one, moves on and shows the progress.
  void Avancar();
  int Int(int ix) const;
  std::string Texto(int ix) const;
  double Valor(int ix) const;

  // --- walks, pages and totals (nTesORServicoNotaImpostoImpressao.cpp) ---
  void QuebraEscritorio();
  void QuebraCliente();
  bool CabeSecao16() const;
  TnCabecalho LinhaAtual() const;
  // The page end and heading; `linha` names the office and client it shows.
  void NovaPagina(const TnCabecalho &linha);
  void NovaPagina() { NovaPagina(LinhaAtual()); }
  void CabecalhoCliente();
  void SomarTotais(TnTotais &totais) const;
  void ImprimirLinha();
  void ValoresLinha();
  void ImprimirTotal(const TnTotais &totais, const std::string &descricao);
  void ValoresTotal(const TnTotais &totais, const std::string &descricao);
  bool MudouQuebra() const;
  bool MudouEscritorio() const;
  void SetValor(const std::string &nome, double valor);

  // --- accumulated invoices (nTesORServicoNotaImpostoAcumuladas.cpp) ---
  void ImprimirNotasAcumuladas();

  std::unique_ptr<TnClientDataSet> cdsPrincipal;
  std::unique_ptr<TnClientDataSet> CmdSNBaseImp;
  std::unique_ptr<TnClientDataSet> cdsClone;

  int ixCODIGOESCRIT = 0, ixCODIGOCLIENTE = 0, ixSERIENS = 0, ixNUMERONS = 0, ixDATAEMISSAONS = 0, ixVISTAPRAZO = 0,
      ixVALORLIQUIDO = 0, ixVALORBRUTO = 0, ixPERIODONOTA = 0, ixVALORIRRF = 0, ixVALORCSLL = 0, ixVALORPIS = 0,
      ixVALORCOFINS = 0, ixVALORISS = 0, ixVALORINSS = 0, ixVALORISSRETIDO = 0, ixRAZAOSOCIALCLIENTE = 0,
      ixNOMEESCRIT = 0, ixDATAVCTOCR = 0, ixBASEIRRF = 0, ixBASEPIS = 0, ixBASECofins = 0, ixBASECSLL = 0;

  // State of one run
  TDateTime FDataInicial = 0;
  TDateTime FDataFinal = 0;
  int FQuebra = 1;
  int FQuebraPagina = 2;
  bool FDetalhaNFAcum = false;
  bool FPrimeiraPagina = true;
  int FEscritAnterior = 0;
  int FClienteAnterior = 0;
  // The row printed last, for a heading over the total that closes its group.
  TnCabecalho FLinhaAnterior;
  int FCount = 0;
  int FTotal = 0;
  TnTotais FTotCliente, FTotEscrit, FTotGeral;
};

} // namespace nrw
