#pragma once
// Receipt for bills received: the receipts an office gives its clients for
// the receivables they paid. The receipt rows come from the provider
// "TnTesDPGerarReciboDuplicata", run once per office of the definition's
// query; they become receipts one per row, or one per run of a client's rows,
// each printed in as many copies as asked.
//
//   nTesORReciboDuplicata.cpp           the run: the provider, the offices, the groups
//   nTesORReciboDuplicataImpressao.cpp  one receipt: its variables, sentence, date line, copies
//   nTesORReciboDuplicataDialogo.cpp    the dialog: no apostrophe in the document number
#include <memory>
#include <string>

#include "engine/BaseDll.h"
#include "rtl/DateTime.h"

namespace nrw {

class TnClientDataSet;
class TnDMPowerParam;

class TnTesORReciboDuplicata : public TnrwBaseDll {
public:
  explicit TnTesORReciboDuplicata(TnrwReport *_ARep);
  ~TnTesORReciboDuplicata() override;

  static std::string Versao() { return "[versao: 1.0.13.0]"; }

  void ImprimirInterno() override;
  void DoParamChange(TObject *Sender, TnpqParamItem *_AParam) override;
  void DepoisConfigurar(TWinControl *_AParent) override;

private:
  // The receipt under construction: one client's rows (or one row).
  struct TnGrupoRecibo {
    int codigoCliente = 0;
    std::string razaoSocial;
    double recebido = 0, multa = 0, desconto = 0, juro = 0, tarifa = 0;
    double valorDocumentos = 0; // each document's value once while its rows follow each other
    TDateTime ultimaData = 0;   // the latest receipt date
    std::string documentos;     // "," between documents
    std::string ultimoDocumento;
    int linhas = 0;
  };

  // Run (nTesORReciboDuplicata.cpp)
  void ImprimirEscritorios();
  bool ExecutarProvedor(const std::string &codigoEscrit);
  void LocalizarColunas();
  void ImprimirRecibosEscritorio();
  void Acumular();
  void FecharGrupo();
  void Liberar();

  // One receipt (nTesORReciboDuplicataImpressao.cpp)
  void ImprimirRecibo();
  void DefinirVariaveis();
  std::string Sentenca() const;
  std::string LinhaData() const;

  // Dialog (nTesORReciboDuplicataDialogo.cpp)
  void FiltrarApostrofos(TObject *Sender, std::string &texto);

  int ixCodigoEscrit = 0;
  int ixNumeroDctoCR = 0, ixDataRctoCr = 0, ixValorRctoCR = 0, ixMultaRctoCR = 0, ixJuroRctoCR = 0,
      ixDescontoRctoCR = 0, ixValorTarifa = 0, ixObservRcto = 0, ixCodigoCliente = 0, ixRazaoSocialCliente = 0,
      ixValorCr = 0;
  double AValorReceb = 0;
  TnClientDataSet *curRecibo = nullptr; // the provider's
  std::unique_ptr<TnDMPowerParam> FProvedor;
  TnGrupoRecibo FGrupo;
  int FQuantCopias = 1;
  bool FAgrupar = false;
};

} // namespace nrw
