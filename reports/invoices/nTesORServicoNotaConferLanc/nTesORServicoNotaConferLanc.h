#pragma once
// Invoice-generation check: what the suite's invoice generation would make
// for the dialog's choices, run through the generation provider and printed
// as a listing (pTipo 1) or per invoice with its items and taxes, followed
// by a summary of services and taxes. It computes no invoice and writes
// nothing.
//
//   nTesORServicoNotaConferLanc.cpp          the run: provider, parameters, positions, caption
//   nTesORServicoNotaConferLancListagem.cpp  the listing and the page heading
//   nTesORServicoNotaConferLancNotas.cpp     the per-invoice layout and the summary
//   nTesORServicoNotaConferLancDialogo.cpp   the dialog's rules
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "engine/Modules.h"
#include "engine/ParamRef.h"

namespace nrw {

// The invoice columns read by position, each kept in ix<name>.
#define NRW_CONFER_NOTA_CAMPOS(X)                                                                               \
  X(CodigoEscrit, "CodigoEscrit")                                                                               \
  X(SerieNS, "SerieNS") X(NumeroNS, "NumeroNS") X(CodigoCliente, "CodigoCliente")                               \
      X(RazaoSocialCliente, "RazaoSocialCliente") X(PeriodoNota, "PeriodoNota") X(DataEmissao, "DataEmissaoNS") \
          X(DataBaseNS, "DataBaseNS") X(ValorLiquido, "ValorLiquido") X(ValorBruto, "ValorBruto")               \
              X(ValorIRRF, "ValorIRRF") X(ValorINSS, "ValorINSS") X(ValorISS, "ValorISS")                       \
                  X(ValorISSRetido, "ValorISSRetido") X(ValorPIS, "ValorPIS") X(ValorCOFINS, "ValorCOFINS")     \
                      X(ValorCSLL, "ValorCSLL") X(DataVcto, "DataVcto") X(CodigoCaixaConta, "CodigoCaixaConta")

#define NRW_CONFER_ITEM_CAMPOS(X)                                                          \
  X(CodigoServicoEscrit, "CodigoServicoEscrit")                                            \
  X(DescrServicoEscrit, "DescrServicoEscrit") X(QtdadeServicoEscrit, "QtdadeServNotaItem") \
      X(ValorTotalServico, "ValorTotalServNotaItem") X(ObsServNotaItem, "ObsServNotaItem")

class TnTesORServicoNotaConferLanc : public TnrwBaseDll {
public:
  explicit TnTesORServicoNotaConferLanc(TnrwReport *_ARep);
  ~TnTesORServicoNotaConferLanc() override;

  static std::string Versao() { return "[versao: 1.0.20.0]"; }

  void ImprimirInterno() override;
  void DoParamChange(TObject *Sender, TnpqParamItem *_AParam) override;
  void DoParamExit(TObject *Sender, TnpqParamItem *_AParam) override;

private:
  // --- the run (nTesORServicoNotaConferLanc.cpp) ---
  void Executar();
  void Liberar();
  void PassarParametrosProvedor();
  TnClientDataSet *ComponenteProvedor(const char *nome) const;
  void ObterPosicoes();
  void CarregarEscritorio();
  // pTipo, 1 when blank or not a number.
  int Tipo() const;
  void SetValues(std::string_view name, const std::string &value);
  std::string NotaTexto(int ix) const;
  int NotaInt(int ix) const;
  double NotaValor(int ix) const;
  std::string NotaData(int ix) const; // dd/mm/yyyy

  // --- the listing (nTesORServicoNotaConferLancListagem.cpp) ---
  void PrintListing(TnClientDataSet &notas);
  void CabecalhoPagina(TObject *_ASender, int _ASection);

  // --- per invoice and the summary (nTesORServicoNotaConferLancNotas.cpp) ---
  void ImprimirNotas();
  void ImprimirItens();
  void ImprimirResumo();
  void AddToSummary(const std::string &codigo, std::string_view descricao, double valor);
  void AddTaxLine(double valor, const std::string &rotulo);
  // The summary adds a service of a billing or reimbursement type and deducts
  // any other (0, a deduction type, or a service that does not exist).
  bool ServicoSoma(const std::string &codigo) const;
  void CabecalhoPaginaResumo(TObject *_ASender, int _ASection);

  // --- the dialog (nTesORServicoNotaConferLancDialogo.cpp) ---
  std::string TextoEditor(const std::string &nome) const;
  void DefinirEditor(const std::string &nome, const std::string &texto);
  void LimparEditor(const std::string &nome);
  void Ligar(const std::string &nome, bool habilitado, bool exigido);
  void SeguirFlag(const std::string &flag, const std::string &campo1, const std::string &campo2);
  void AlterouFormaPgto();
  void AlterouDesconsidDataVcto();
  void SaiuDataBase();

  std::string FMascara = "##,###,##0.00";
  // The item and tax lines' variables, written once per line.
  TnParamRef FVarServico{"pServico"}, FVarDescrServico{"pDescrServico"}, FVarQtd{"pQtd"}, FVarValor{"pValor"};
  // The summary per service code or tax label: the key cut to 10 characters
  // (the same key cut alike is one line), in byte order, so service codes
  // (digits) come before the labels; the description of its first line cut
  // to 50 characters, the lines added and their unrounded sum.
  struct TnLinhaResumo {
    std::string descricao;
    int qtd = 0;
    double valor = 0;
  };
  std::map<std::string, TnLinhaResumo, std::less<>> FResumo;
  // FResumo's lines by key, for the lines added: a summary line is found per
  // item and tax line of every invoice.
  std::unordered_map<std::string_view, TnLinhaResumo *> FResumoPorChave;
  // Kept across the invoices for their room: an invoice's item key, and a
  // line's text put together before it is set.
  std::vector<Variant> FChaveItens;
  std::string FLinha;
  std::unique_ptr<TnDMPowerParam> FProvedor;
  // The provider's result data sets (its own).
  TnClientDataSet *cdsServicoNota = nullptr;
  TnClientDataSet *cdsServicoNotaItem = nullptr;
  std::unique_ptr<TnClientDataSet> FEscritorio; // the office caption's query
  std::unique_ptr<TnClientDataSet> FCaixaConta; // the listing's cash-account query

#define NRW_IX(c, coluna) int ix##c = -1;
  NRW_CONFER_NOTA_CAMPOS(NRW_IX)
  NRW_CONFER_ITEM_CAMPOS(NRW_IX)
#undef NRW_IX
};

} // namespace nrw
