// The run: the transaction, the walk over offices and invoices, the copy
// passes, the mark of each printed copy, progress and the clean-up.
#include "nTesORImpressaoNotaFiscal.h"

#include <algorithm>

#include "app/Conexao.h"
#include "app/Queries.h"
#include "app/SQLDataSet.h"
#include "app/Transacao.h"
#include "data/Inclusion.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

namespace nrw {

TnTesORImpressaoNotaFiscal::TnTesORImpressaoNotaFiscal(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORImpressaoNotaFiscal::~TnTesORImpressaoNotaFiscal() = default;

void TnTesORImpressaoNotaFiscal::SetValues(std::string_view name, const std::string &value) {
  Report->GetParams()->SetValues(name, value);
}

std::string TnTesORImpressaoNotaFiscal::NotaTexto(int ix) const { return curNotaFiscal->Fields(ix)->AsString(); }
int TnTesORImpressaoNotaFiscal::NotaInt(int ix) const { return curNotaFiscal->Fields(ix)->AsInteger(); }
double TnTesORImpressaoNotaFiscal::NotaValor(int ix) const { return curNotaFiscal->Fields(ix)->AsFloat(); }
TDateTime TnTesORImpressaoNotaFiscal::NotaData(int ix) const { return curNotaFiscal->Fields(ix)->AsDateTime(); }
bool TnTesORImpressaoNotaFiscal::NotaNula(int ix) const { return curNotaFiscal->Fields(ix)->IsNull(); }

int TnTesORImpressaoNotaFiscal::CodigoEscritAtual() const { return RepDataSet()->Fields(ixCodigoEscrit)->AsInteger(); }

// The transaction is opened only when there is an office, and committed on
// every way out after everything the run made is freed.
void TnTesORImpressaoNotaFiscal::ImprimirInterno() {
  TnClientDataSet *escritorios = RepDataSet();
  curDadosEscrit.reset();
  if (!escritorios || escritorios->IsEmpty())
    return;
  escritorios->First();
  TnTransacao transacao(*nDMConexao()); // the marks made so far are kept
  {
    const TnLiberarAoSair liberar([this] { Liberar(); });
    ImprimirTudo();
  }
  transacao.Confirmar();
}

void TnTesORImpressaoNotaFiscal::Liberar() {
  DestruirSQL(cdsServicosMunicipaisLei116);
  curNotaFiscal = curItemNota = curSaldoAnterior = cdsSaldoAnteriorPorNota = cdsRecParcial = curImpostos = nullptr;
  FProvedor.reset();
  DestruirSQL(curImpostoBaixa);
  FCalculoInadimp.reset();
  DestruirSQL(curDadosEscrit);
}

void TnTesORImpressaoNotaFiscal::LerParametrosIniciais() {
  TnpqPowerParam *params = Report->GetParams();
  auto texto = [params](const char *nome) { return params->GetValues(nome); };
  // A form without body lines is no form: it takes one.
  FNumeroMaxItens = std::max(1, StrToIntDef(texto("pQuantItensNota"), 12));
  // Fewer than one copy would never end an invoice: one is printed.
  FCopiasRestantes = std::max(1, StrToIntDef(texto("pQuantCopias"), 1));
  FNumeroVia = 0;
  FImprimirImpItens = StrToIntDef(texto("pImprimirImpItens"), 0);
  FMoeda = StrToIntDef(texto("pCodigoMoeda"), 0);
  FOcultarRessarcimento = StrToIntDef(texto("pOcultarRessarcimento"), 0) == 1;
  // A second-block list that does not read leaves the one block.
  try {
    FTipoServicoSegundoBloco = Trim(texto("pTipoServicoSegundaColula"));
    InclusionTerms(FTipoServicoSegundoBloco);
    FModeloItensSeparados = !FTipoServicoSegundoBloco.empty();
    FLinhasSegundoBloco = StrToIntDef(texto("pQtdItensSegundaColuna"), 3);
  } catch (const Exception &) {
    FTipoServicoSegundoBloco.clear();
    FModeloItensSeparados = false;
    FLinhasSegundoBloco = 0;
  }
  FModoColunas = texto("pColunas");
  if (Trim(FModoColunas).empty())
    FModoColunas = "1";
  FListaPriCol = texto("pPriCol");
  FSepararTipoServ = texto("pSepararTipoServ") == "1";
  for (int tipo = 1; tipo <= 4; ++tipo)
    FDescrTipoServ[tipo - 1] = texto(("pDescrTipoServ" + IntToStr(tipo)).c_str());
  LerParametrosVia();
}

TnTesORImpressaoNotaFiscal::TnModeloImpressao TnTesORImpressaoNotaFiscal::ObterModeloImpressao() const {
  const std::string nome = UpperCase(Report->ReportName());
  // The logo model's name contains the graphic one's: it is tested first.
  if (Pos("NTESRRRECIBONOTAFISCALGRAFLOGOTIPO", nome) > 0)
    return ipLogotipo;
  if (Pos("NTESRRRECIBONOTAFISCALGRAF", nome) > 0)
    return ipGrafico;
  if (Pos("NTESRRRECIBONOTAFISCALCONT", nome) > 0)
    return ipContinuo;
  return ipSimples;
}

std::string TnTesORImpressaoNotaFiscal::SqlDadosEscritorio() {
  return "select ESC.CODIGOEMPRESA, ESC.CODIGOESTAB, EST.NOMEESTAB, TL.DESCRTIPOLOGRAD, EST.ENDERECOESTAB, "
         "EST.NUMENDERESTAB, EST.COMPLENDERESTAB, EST.BAIRROENDERESTAB, EST.CEPENDERESTAB, EST.SIGLAESTADO, "
         "MU.NOMEMUNIC, EST.INSCRMUNIC from ESCRITORIO ESC left join ESTAB EST on ESC.CODIGOEMPRESA = "
         "EST.CODIGOEMPRESA and ESC.CODIGOESTAB = EST.CODIGOESTAB join TIPOLOGRADOURO  TL on "
         "TL.CODIGOTIPOLOGRAD = EST.CODIGOTIPOLOGRAD join MUNICIPIO MU on EST.CODIGOMUNIC = MU.CODIGOMUNIC and "
         "EST.SIGLAESTADO = MU.SIGLAESTADO where ESC.CODIGOESCRIT = :pCodigoEscrit order by 1 ";
}

// Prepared once: later offices re-run the same data set.
void TnTesORImpressaoNotaFiscal::AbrirDadosEscritorio(int codigoEscrit) {
  if (!curDadosEscrit)
    curDadosEscrit = ExecutarSQL(SqlDadosEscritorio(), VarArrayOf({codigoEscrit}));
  else
    RefreshSQL(curDadosEscrit.get(), VarArrayOf({codigoEscrit}), true);
}

// A column missing from its data set ends the run (FieldByName raises).
void TnTesORImpressaoNotaFiscal::ObterIndicesCampos() {
  const TnClientDataSet &escrit = *curDadosEscrit, &notas = *curNotaFiscal, &itens = *curItemNota;
#define NRW_IX_DE(ds, prefixo, c) ix##prefixo##c = ds.FieldByName(#c)->Index();
#define NRW_IX_ESCRIT(c) NRW_IX_DE(escrit, Escrit, c)
#define NRW_IX_NOTA(c) NRW_IX_DE(notas, , c)
#define NRW_IX_ITEM(c) NRW_IX_DE(itens, , c)
  NRW_ESCRIT_CAMPOS(NRW_IX_ESCRIT)
  NRW_NOTA_CAMPOS(NRW_IX_NOTA)
  NRW_ITEM_CAMPOS(NRW_IX_ITEM)
  if (curImpostos) {
    const TnClientDataSet &impostos = *curImpostos;
#define NRW_IX_IMPOSTO(c) NRW_IX_DE(impostos, , c)
    NRW_IMPOSTO_CAMPOS(NRW_IX_IMPOSTO)
#undef NRW_IX_IMPOSTO
  }
#undef NRW_IX_ITEM
#undef NRW_IX_NOTA
#undef NRW_IX_ESCRIT
#undef NRW_IX_DE
  if (curSaldoAnterior)
    ixValorReceber = curSaldoAnterior->FieldByName("SaldoAnterior")->Index();
}

void TnTesORImpressaoNotaFiscal::ImprimirTudo() {
  TnClientDataSet &escritorios = *RepDataSet();
  FModeloImpressao = ObterModeloImpressao();
  int progresso = 0;
  const int total = escritorios.RecordCount();
  ixCodigoEscrit = escritorios.FieldByName("CodigoEscrit")->Index();
  LerParametrosIniciais();

  CriarProvedor();
  PassarParametrosProvedor();
  CarregarServicosMunicipais();

  for (; !escritorios.Eof(); escritorios.Next()) {
    if (!ExecutarProvedorEscritorio())
      return; // cancelled: what was printed stays printed and marked
    AbrirDadosEscritorio(CodigoEscritAtual());
    ObterResultadosProvedor();
    if (curNotaFiscal->IsEmpty())
      continue; // no progress for an office without invoices
    LimparDatasNota();
    ObterIndicesCampos();
    FCodigoCaixaContaTela = StrToIntDef(RepParam("pCodigoCaixaContaTela"), 0);
    curNotaFiscal->First();
    while (!curNotaFiscal->Eof())
      PassagemNota();
    if (Report->CSLShowProgress(++progresso, total))
      return; // the user asked to stop: the offices printed so far stay
  }
}

// The invoice's account: its receivable's, else its own (where a cash
// invoice's money went), else its contract's.
int TnTesORImpressaoNotaFiscal::ContaCaixaNota() const {
  for (int ix : {ixCodigoCaixaConta, ixCodigoCaixaContaSN, ixCaixaContaJuroMulta})
    if (!NotaNula(ix))
      return NotaInt(ix);
  return 0;
}

void TnTesORImpressaoNotaFiscal::PassagemNota() {
  PreencherComplementoNFSe();
  if (FCodigoCaixaContaTela != 0 && FCodigoCaixaContaTela != ContaCaixaNota()) {
    curNotaFiscal->Next(); // another account's invoice: not printed, not counted
    return;
  }
  ++k;
  ImprimirViaNota();
  MarcarNotaImpressa();
  IntervaloEntreNotas();
  if (FCopiasRestantes <= 0) {
    FCopiasRestantes = std::max(1, StrToIntDef(RepParam("pQuantCopias"), 1));
    FNumeroVia = 0;
    curNotaFiscal->Next();
  }
  if (RepParam("pNota") == "1")
    Report->SetCSLIsPageEnd(true); // every copy on a page of its own
}

// The copy's steps in print order: its values first (due date, previous
// balance with interest, client taxes, totals), then the items are selected
// before the header, whose amounts leave the hidden reimbursements out; the
// body holds the previous balance, the item block, the partial receipt, the
// withheld and the client taxes, then the blank lines and the second block;
// the footer and a spacer close the copy.
void TnTesORImpressaoNotaFiscal::ImprimirViaNota() {
  DefinirInscricoesMunicipais();
  FVia.dataVcto = DataVencimentoNota();
  DefinirDataVencimento();
  FCountItens = 0;
  ASomaJuroMulta = 0;
  CalcularSaldoAnterior();
  CalcularImpostosClientes();
  CalcularTotais();
  ++FNumeroVia;
  --FCopiasRestantes;
  LerImpostosRetidos();
  FiltrarItensNota();

  DefinirCabecalhoAntesDoLiquido();
  FVlrOcultoRessarcimento = ValorOcultoRessarcimento();
  DefinirCabecalhoDepoisDoLiquido();
  RepPrintSection(8);
  ImprimirLinhasSaldoAnterior();

  FGrupoAtual = 0;
  FSubTotal = FSubTotalCol1 = FSubTotalCol2 = 0;
  // A copy without items shows its own column subtotals, not the last copy's.
  if (FModoColunas == "2") {
    SetValues("pSubTotalRodapeCol1", Valor(0));
    SetValues("pSubTotalRodapeCol2", Valor(0));
  }
  // The items' current row: the first item, or the last one after the walk
  // for hidden reimbursements.
  SetValues("pCodigoMunicipServico", curItemNota->FieldByName("CodigoMunicipServico")->AsString());
  ImprimirItensNota();
  SetValues("pCodigoMunicipServico", "");
  ImprimirRecebimentoParcial();
  SetValues("pCodigoMunicipal", "");
  SetValues("pCodigoServicoEscrit", "");
  ImprimirLinhasRetidos();
  ImprimirLinhasImpostosClientes();
  CompletarCorpo();

  DefinirRodape();
  RepPrintSection(10);
  ImprimirLinhaEspacadora();
}

std::string TnTesORImpressaoNotaFiscal::DataRodape() const {
  return RepParam("pImprimirData") == "1" ? NotaTexto(ixDataEmissaoNS) : "_____/______/______";
}

// Every printed copy marks its invoice, inside the run's transaction.
void TnTesORImpressaoNotaFiscal::MarcarNotaImpressa() {
  TnSQLDataSet *comando = nDMSQLDataSet()->SQLDataSet();
  comando->SetCommandText(
      " update SERVICONOTA set IMPRESSANS = 1 where CODIGOESCRIT = " + IntToStr(CodigoEscritAtual()) +
      " and SERIENS = " + QuotedStr(NotaTexto(ixSerieNS)) + " and NUMERONS = " + IntToStr(NotaInt(ixNumeroNS)));
  comando->ExecSQL(false);
}

// Two invoices per sheet: the first copy of each pair is followed by the gap.
void TnTesORImpressaoNotaFiscal::IntervaloEntreNotas() {
  const std::string linhas = RepParam("pLinhasMeioRel");
  if (Trim(linhas).empty())
    return;
  if (k == 2) {
    k = 0;
    return;
  }
  for (int i = StrToIntDef(linhas, 1); i > 0; --i)
    ImprimirLinhaEmBranco();
}

} // namespace nrw

using nrw::TnTesORImpressaoNotaFiscal;
NRW_REGISTER_REPORT(TnTesORImpressaoNotaFiscal)
