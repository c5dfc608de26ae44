#pragma once
// Invoice printing: the office's service invoices on the forms of the report
// definition, one form (or more, when the body overflows) per invoice and
// copy, each printed copy marked in the database (SERVICONOTA.IMPRESSANS).
// The one report that writes: it runs inside a read-write transaction that
// is committed on every way out, so copies marked before a cancel or an
// error stay marked.
//
//   nTesORImpressaoNotaFiscal.cpp          the run: offices, copy passes, marks
//   nTesORImpressaoNotaFiscalProvedor.cpp  the data provider and the NFS-e fields
//   nTesORImpressaoNotaFiscalCorpo.cpp     the body: item selection, the item
//                                          block, overflow onto a new form,
//                                          blank and spacer lines
//   nTesORImpressaoNotaFiscalTotais.cpp    a copy's values: due date, previous
//                                          balance with interest, taxes,
//                                          totals, header, deduction lines,
//                                          footer
//   nTesORImpressaoNotaFiscalDialogo.cpp   the dialog's rules
#include <memory>
#include <string>
#include <string_view>

#include "data/ClientDataSet.h"
#include "data/FieldDefinicao.h"
#include "engine/BaseDll.h"
#include "engine/Modules.h"
#include "rtl/DateTime.h"
#include "suite/CalculoInadimplencia.h"

namespace nrw {

// The invoice columns read by position, each kept in ix<column>.
#define NRW_NOTA_CAMPOS(X)                                                                                             \
  X(CodigoEmpresa)                                                                                                     \
  X(CodigoEstab) X(SerieNS) X(NumeroNS) X(DataEmissaoNS) X(DataBaseNS) X(VistaPrazo) X(BaseIRRF) X(BaseCSLL)           \
      X(BasePIS) X(BaseCOFINS) X(BaseISS) X(BaseINSS) X(ValorIRRF) X(ValorCSLL) X(ValorPIS) X(ValorCOFINS) X(ValorISS) \
          X(ValorINSS) X(ValorLiquido) X(ValorBruto) X(PeriodoNota) X(ValorServico) X(ValorBonif) X(ObservNota)        \
              X(NfseNumero) X(NfseCodigoVerif) X(NaturezaOperacaoComplem) X(RegimeEspecialTributacaoComplem)           \
                  X(SituacaoTributariaIPMComplem) X(CodigoTribMunicServicoComplem) X(CodigoCliente)                    \
                      X(NOMEFANTASIACLIENTE) X(RazaoSocialCliente) X(EmailCliente) X(LogradCliente)                    \
                          X(ComplEnderCliente) X(EnderecoCliente) X(NumEnderCliente) X(BairroEnderCliente)             \
                              X(SiglaEstado) X(DDDFoneCliente) X(NumeroFoneCliente) X(CepEnderCliente) X(InscrEstad)   \
                                  X(TipoInscr) X(InscrFederal) X(NumeroDctoCR) X(DataVctoCR) X(AliqISS) X(NomeMunic)   \
                                      X(BaseISSRetido) X(ValorISSRetido) X(AliqISSRetido) X(CodigoCaixaConta)          \
                                          X(CodigoCaixaContaSN) X(CaixaContaJuroMulta) X(OBSERVBAIXACLIENTE)           \
                                              X(AliqIRRF) X(AliqCSLL) X(AliqPIS) X(AliqCOFINS) X(AliqINSS)             \
                                                  X(numerocadmobcontrib) X(situacaocliente) X(localmunicprestacao)     \
                                                      X(DescrCaixaConta) X(TaxaJuroConta) X(TaxaMultaConta)

// The item columns read by position (the filter columns are read by name).
#define NRW_ITEM_CAMPOS(X)                                                                                     \
  X(QtdadeServNotaItem)                                                                                        \
  X(UnidServicoEscrit) X(TipoServico) X(ValorUnitServNotaItem) X(ValorTotalServNotaItem) X(DescrServicoEscrit) \
      X(CodigoServicoEscrit) X(CodigoMunicipal) X(ObsServNotaItem)

// The office's establishment, kept in ixEscrit<column>.
#define NRW_ESCRIT_CAMPOS(X)                                                                                   \
  X(NomeEstab)                                                                                                 \
  X(DescrTipoLograd) X(EnderecoEstab) X(NumEnderEstab) X(ComplEnderEstab) X(BairroEnderEstab) X(CepEnderEstab) \
      X(SiglaEstado) X(NomeMunic)

// The client company's open taxes (when listed).
#define NRW_IMPOSTO_CAMPOS(X) \
  X(ChaveControleImposto)     \
  X(DescrImposto) X(DataInicialApuracao) X(DataFinalApuracao) X(DataVctoImposto) X(Imprimiu) X(ValorImposto)

class TnTesORImpressaoNotaFiscal : public TnrwBaseDll {
public:
  explicit TnTesORImpressaoNotaFiscal(TnrwReport *_ARep);
  ~TnTesORImpressaoNotaFiscal() override;

  static std::string Versao() { return "[versao: 1.1.4.0]"; }

  void ImprimirInterno() override;
  void DoParamChange(TObject *Sender, TnpqParamItem *_AParam) override;
  void DepoisConfigurar(TWinControl *_AParent) override;

  // The print model, from the definition's name; only ipSimples prints
  // differently (a blank line clears the item variables, an overflowing body
  // ends the page at once).
  enum TnModeloImpressao { ipContinuo, ipLogotipo, ipGrafico, ipSimples };

private:
  // --- the run (nTesORImpressaoNotaFiscal.cpp) ---
  void ImprimirTudo();
  void Liberar();
  void LerParametrosIniciais();
  TnModeloImpressao ObterModeloImpressao() const;
  static std::string SqlDadosEscritorio();
  void AbrirDadosEscritorio(int codigoEscrit);
  void ObterIndicesCampos();
  // One pass over the current invoice: skips it, or prints one copy and marks it.
  void PassagemNota();
  // The account the cash-account filter compares: the first that is not null.
  int ContaCaixaNota() const;
  // The steps of one copy, in the order they print.
  void ImprimirViaNota();
  void MarcarNotaImpressa();
  void IntervaloEntreNotas();
  int CodigoEscritAtual() const;
  // pData of a footer: the issue date, or a blank to fill in by hand.
  std::string DataRodape() const;

  // --- the data provider and NFS-e fields (nTesORImpressaoNotaFiscalProvedor.cpp) ---
  void CriarProvedor();
  void PassarParametrosProvedor();
  void CarregarServicosMunicipais();
  // The office run; false when the provider reports a cancel.
  bool ExecutarProvedorEscritorio();
  void ObterResultadosProvedor();
  TnClientDataSet *ComponenteProvedor(const char *nome) const;
  // The runs for one invoice: the client's balance before `dataVcto`, and
  // what was received in part on the invoice (results in curSaldoAnterior,
  // cdsSaldoAnteriorPorNota and cdsRecParcial).
  void ExecutarProvedorSaldoAnterior(TDateTime dataVcto, int codigoCliente);
  void ExecutarProvedorRecebimentoParcial(int codigoCliente, const std::string &serieNS, int numeroNS);
  void PreencherConfiguracaoNFSe();
  void PreencherComplementoNFSe();
  std::string ItemListaServico();
  static std::string DescricaoDefinicao(const std::string &codigo, const TnFieldDefinicao *definicao);

  // --- the body (nTesORImpressaoNotaFiscalCorpo.cpp) ---
  // "CodigoEscrit = .. and NumeroNS = .. and SerieNS = '..'" of the current invoice.
  std::string FiltroNota() const;
  // The items of the current invoice (with a second block, of the first
  // block's types only), then those of the second block.
  void FiltrarItensNota();
  void FiltrarItensSegundoBloco();
  void FiltrarItens(const std::string &filtro);
  // The condition on the service types of the first or the second block.
  std::string FiltroTipoServico(bool segundoBloco) const;
  double ValorOcultoRessarcimento();
  static bool EhRessarcimento(int tipo);
  // A bonus or discount (3) or a credit of the previous month (4): stored as
  // a positive amount, it prints subtracted, in its line and in the
  // subtotals, so that the lines add up to the invoice's value.
  static bool EhDeducao(int tipo);
  bool DeveImprimirItem(int tipo) const;
  std::string DescricaoTipoServico(int tipo) const;
  bool TemDescricaoTipoServico(int tipo) const;
  static bool ExisteNaLista(const std::string &lista, int codigo);
  void ImprimirItensNota();
  void ImprimirCabecalhoGrupo(int tipo);
  void ImprimirLinhaItem(int tipo);
  void ImprimirSubTotalGrupo();
  // A body line through the overflow test: one amount column (section 9) or
  // two (section 12). The caller counts it.
  void ImprimirItem();
  void ImprimirItemDuasColunas();
  void ImprimirLinhaComQuebra(int secao);
  // The blank lines that fill the body, then the second item block.
  void CompletarCorpo();
  void ImprimirLinhasEmBranco(int quantidade);
  void ImprimirLinhaEmBranco();
  void ImprimirLinhaEspacadora();
  void ExibirObjetosLinhaEmBranco(bool visivel);
  void LimparCamposItem();

  // --- a copy's values, header, deduction lines, footer (nTesORImpressaoNotaFiscalTotais.cpp) ---
  void LerParametrosVia();
  void DefinirInscricoesMunicipais();
  // The issue date of a cash invoice, else its receivable's due date (0 when none).
  TDateTime DataVencimentoNota() const;
  void DefinirDataVencimento();
  // `nomes`: the variables of the day, month, month in words, year and two-digit year.
  void DefinirPartesData(const char *const (&nomes)[5], TDateTime data, bool vazio);
  void LimparDatasNota(); // both dates' parts, blank
  void CalcularSaldoAnterior();
  void CalcularJuroMultaSaldoAnterior();
  void CalcularImpostosClientes();
  // What was paid of a tax, all its payments together.
  double PagamentosImposto(int chave);
  bool ImpostoAListar() const;
  void CalcularTotais();
  void LerImpostosRetidos();
  void DefinirCabecalhoAntesDoLiquido();
  void DefinirCabecalhoDepoisDoLiquido();
  void DefinirAliquotas();
  // pObservNotaLinha1 and pObservNotaLinha2: the observation's lines on the footer.
  void DefinirLinhasObservacao();
  std::string EnderecoCompletoCliente() const;
  std::string TelefoneCliente() const;
  static std::string SituacaoCliente(int situacao);
  double TaxaJuroMensal() const;
  void ImprimirLinhasSaldoAnterior();
  void ImprimirRecebimentoParcial();
  void ImprimirLinhasRetidos();
  void ImprimirLinhasImpostosClientes();
  // The variables of a body line that is no item's (balance, receipt, tax).
  void DefinirLinhaSemItem(const std::string &descricao, const std::string &quantidade);
  // Such a line in one amount column, through the overflow test.
  void ImprimirDeducao(const std::string &descricao, const std::string &quantidade, double valor);
  void DefinirRodape();
  std::string Valor(double valor) const; // with the money mask

  // --- the dialog (nTesORImpressaoNotaFiscalDialogo.cpp) ---
  bool ExisteParametro(const std::string &nome) const;
  void AjustarListaImpostos();
  void AjustarListaImpostosClientes();
  void AjustarEntradaPriCol(const std::string &legenda, const std::string &valor, bool manter);
  void HabilitarCampo(const std::string &nome, bool ligado);

  // --- helpers ---
  void SetValues(std::string_view name, const std::string &value);
  std::string NotaTexto(int ix) const;
  int NotaInt(int ix) const;
  double NotaValor(int ix) const;
  TDateTime NotaData(int ix) const;
  bool NotaNula(int ix) const;

  // Pair counter of two invoices per sheet: counts copies, back to 0 after
  // each pair while the gap is in use; kept across offices and runs.
  int k = 0;
  int FNumeroMaxItens = 12;
  int FCountItens = 0;
  int FMoeda = 0;
  bool FOcultarRessarcimento = false;
  double FVlrOcultoRessarcimento = 0;
  bool FModeloItensSeparados = false;
  double ASomaJuroMulta = 0;
  std::unique_ptr<TnCalculoInadimplencia> FCalculoInadimp;
  TnModeloImpressao FModeloImpressao = ipSimples;
  int FOpcao = 0;

  std::unique_ptr<TnClientDataSet> curDadosEscrit;
  // The provider's result data sets (its own; nullptr when not in use).
  TnClientDataSet *curNotaFiscal = nullptr;
  TnClientDataSet *curItemNota = nullptr;
  TnClientDataSet *curSaldoAnterior = nullptr;
  TnClientDataSet *cdsSaldoAnteriorPorNota = nullptr;
  TnClientDataSet *cdsRecParcial = nullptr;
  TnClientDataSet *curImpostos = nullptr;
  std::unique_ptr<TnClientDataSet> curImpostoBaixa;
  std::unique_ptr<TnClientDataSet> cdsServicosMunicipaisLei116;
  std::unique_ptr<TnDMPowerParam> FProvedor;

  // Values of the run that its routines share.
  std::string FMascara = "##,###,##0.00";
  std::string FModoColunas = "1";       // pColunas, "1" when blank
  std::string FListaPriCol;             // pPriCol
  int FCopiasRestantes = 1;             // copies still to print after the current one
  int FNumeroVia = 0;                   // the current copy's number
  int FImprimirImpItens = 0;            // pImprimirImpItens
  int FLinhasSegundoBloco = 3;          // pQtdItensSegundaColuna
  int FCodigoCaixaContaTela = 0;        // pCodigoCaixaContaTela of the current office
  int FDemonsSaldoAnterior = 0;         // pDemonsSaldoAnterior
  int FListarImpostos = 0;              // pListarImpostos
  std::string FTipoServicoSegundoBloco; // pTipoServicoSegundaColula, trimmed
  bool FSepararTipoServ = false;        // pSepararTipoServ "1": items grouped by type
  std::string FDescrTipoServ[4];        // pDescrTipoServ1..4, as given

  // Parameters of a copy's values.
  int FCalcularJuros = 0;      // pCalcularJuros
  int FTipoCalculo = 1;        // pTipo
  std::string FDescrRetido[7]; // the withheld-tax texts, trimmed or default

  // The values of the current copy, worked out before its header.
  struct TnValoresVia {
    TDateTime dataVcto = 0;
    bool saldoEmUso = false; // the previous balance is shown
    double saldoAnterior = 0;
    double impostosClientes = 0; // open client taxes less their payments
    double totalNota = 0;
    double totalComJuros = 0;
    double recebimentoParcial = 0;
    std::string contaCaixa; // the printed cash account
    double retido[7] = {};  // IRRF, CSLL, PIS, COFINS, ISS, INSS, PIS/COFINS/CSLL
  } FVia;

  // The item block's state: the type of the last item handled (0 before the
  // first block of a copy) and the amounts since the last group caption.
  int FGrupoAtual = 0;
  double FSubTotal = 0, FSubTotalCol1 = 0, FSubTotalCol2 = 0;

#define NRW_IX(c) int ix##c = -1;
#define NRW_IX_ESCRIT(c) int ixEscrit##c = -1;
  NRW_NOTA_CAMPOS(NRW_IX)
  NRW_ITEM_CAMPOS(NRW_IX)
  NRW_IMPOSTO_CAMPOS(NRW_IX)
  NRW_ESCRIT_CAMPOS(NRW_IX_ESCRIT)
#undef NRW_IX_ESCRIT
#undef NRW_IX
  int ixCodigoEscrit = -1; // the office code in the report's own data set
  int ixValorReceber = -1; // "SaldoAnterior" of the previous balance
};

} // namespace nrw
