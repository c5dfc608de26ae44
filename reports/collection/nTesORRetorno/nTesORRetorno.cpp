// The run: the rows (handed over or from the provider's module), their
// order, whether they hold several offices, the header, then every row.
#include "nTesORRetorno.h"

#include "data/ClientDataSet.h"
#include "data/TextHelpers.h"
#include "engine/Modules.h"
#include "nrwBaseDllReg.h"
#include "rtl/Reference.h"
#include "rtl/Rtl.h"
#include "suite/CabecalhoBancario.h"

using namespace nrw;

namespace nrw {

namespace {} // namespace

// The constructor only hands the report to the base; the run starts in ImprimirInterno.
TnTesORRetorno::TnTesORRetorno(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORRetorno::~TnTesORRetorno() = default;

void TnTesORRetorno::ImprimirInterno() {
  // The guard's lambda calls Liberar, so the pointers into the module, the provider and the
  // rejected table are cleared however ImprimirTudo ends, a throw included.
  const TnLiberarAoSair liberar([this] { Liberar(); });
  ImprimirTudo();
}

// The rows stay their owner's: the module frees the provider's with it.
void TnTesORRetorno::Liberar() {
  // FDados is only borrowed, so it is nulled rather than freed.
  FDados = nullptr;
  FModulo.reset();
  FProvedor.reset();
  FRejeitados.reset();
  // These fields belong to FRejeitados, which the line above destroyed.
  FErNumeroDcto = FErNossoNumero = FErNomeCliente = FErValorCR = FErValorPago = FErMotivo = nullptr;
}

void TnTesORRetorno::ImprimirTudo() {
  // Every run starts from zero totals and no settled-lines header, so a second run on the same
  // object prints like the first.
  FVariosEscritorios = FCabecalhoLiquidados = false;
  FLinhas = 0;
  FTotalDcto = FTotalPago = FTotalMultaJuro = FTotalDesconto = FTotalTarifa = 0;

  // The order is read once and used twice: for the rows here (1 client code, 2 client name, 3
  // our-number, any other value keeps the arrival order) and for the rejected table at the end.
  const int ordem = StrToInt(RepParam("pOrdem"));
  // The rejected table exists before any row is read, so GuardarRejeitado can append from the
  // first row on.
  CriarRejeitados();
  // Only the value 1 takes the caller's rows; any other value, or text that is not a number (read
  // as 0), runs the provider on the dialog's file.
  if (StrToIntDef(RepParam("pRelatorioProcesso"), 0) == 1)
    FDados = ReferencedObject<TnClientDataSet>("pClientDataSet", RepParam("pClientDataSet"));
  else
    DadosDoProvedor();
  // Without rows nothing is printed, not even the header.
  if (!FDados)
    return;

  // Ordering comes before the office scan and the header, so both read the first row of the chosen
  // order.
  Ordenar(ordem);
  LocalizarColunas();
  // This must run before DefinirCabecalho, because Escritorio reads FVariosEscritorios.
  VerificarEscritorios();
  if (!FDados->IsEmpty()) {
    // The scan below moves the cursor; the bookmark brings it back to the first row for the print
    // loop.
    const TBookmark marca = FDados->GetBookmark();
    // The header skips rows without an office (titles the processing did not find).
    FDados->First();
    while (!FDados->Eof() && FDados->Fields(ixCodigoEscrit)->AsInteger() == 0)
      FDados->Next();
    // If every row has office 0, the header falls back to the first row.
    if (FDados->Eof())
      FDados->First();
    DefinirCabecalho();
    FDados->GotoBookmark(marca);
  }

  for (; !FDados->Eof(); FDados->Next()) {
    // The document value is looked up once per row and serves both the settled line and the
    // rejected entry.
    const double valorDcto = ValorDocumento();
    // The TipoInscr column carries the processing status: 0 prints a settled line, and any other
    // value is kept as a rejection with that status as its reason code.
    const int status = FDados->Fields(ixTipoInscr)->AsInteger();
    if (status == 0)
      ImprimirLiquidado(valorDcto);
    else
      GuardarRejeitado(status, valorDcto);
  }
  // Totals appear only when at least one settled line was printed.
  if (FLinhas > 0)
    ImprimirTotais();
  // Rejected titles always come last, after the totals.
  ImprimirRejeitados(ordem);
}

void TnTesORRetorno::CriarRejeitados() {
  FRejeitados = std::make_unique<TnClientDataSet>();
  TFieldDefs &defs = FRejeitados->FieldDefs();
  defs.Add("ERNUMERODCTOCR", ftString, 15);
  defs.Add("ERNOSSONUMERO", ftString, 17);
  defs.Add("ERNOMECLIENTE", ftString, 40);
  defs.Add("ERVALORCR", ftFloat);
  defs.Add("ERVALORPAGO", ftFloat);
  defs.Add("ERMOTIVO", ftInteger);
  FRejeitados->CreateDataSet();
  // This default index is replaced in ImprimirRejeitados by the one the order asks for.
  FRejeitados->SetIndexFieldNames("ERNOSSONUMERO");
  FErNumeroDcto = FRejeitados->FieldByName("ERNUMERODCTOCR");
  FErNossoNumero = FRejeitados->FieldByName("ERNOSSONUMERO");
  FErNomeCliente = FRejeitados->FieldByName("ERNOMECLIENTE");
  FErValorCR = FRejeitados->FieldByName("ERVALORCR");
  FErValorPago = FRejeitados->FieldByName("ERVALORPAGO");
  FErMotivo = FRejeitados->FieldByName("ERMOTIVO");
}

// The provider processes the file and leaves its rows to the module made next.
void TnTesORRetorno::DadosDoProvedor() {
  // The provider is created and executed before the module is created, because the module is what
  // carries the rows the provider produced.
  FProvedor = CriarDMNovoAs<TnDMPowerParam>("TnTesDPGerarRetorno");
  TnpqPowerParam *params = FProvedor->Params();
  params->Param("pCaminhoArquivo")->SetValue(RepParam("pCaminhoArquivo"));
  params->Param("pLayout")->SetValue(RepParam("pLayout"));
  params->Param("pRelatorioProcesso")->SetValue("1");
  FProvedor->Executar();
  FModulo = CriarDMNovoAs<TnDMClientDataSet>("TnTesDMRemessa");
  FDados = FModulo->ClientDataSet();
}

void TnTesORRetorno::Ordenar(int ordem) {
  switch (ordem) {
  case 1:
    FDados->SetIndexFieldNames("CODIGOCLIENTE");
    break;
  case 2:
    FDados->SetIndexFieldNames("RAZAOSOCIALCLIENTE");
    break;
  case 3:
    FDados->SetIndexFieldNames("NOSSONUMERO");
    break;
  default:
    break; // the rows stay in the order they came
  }
}

// The indexes are positions in FDados, found once after ordering and then used by every Fields(ix)
// read of the run.
void TnTesORRetorno::LocalizarColunas() {
  const TnClientDataSet &ds = *FDados;
  ixCodigoBanco = IndiceDe(ds, "CodigoBanco");
  ixNomeBanco = IndiceDe(ds, "NomeBanco");
  ixNumeroAgencia = IndiceDe(ds, "NumeroAgencia");
  ixNumeroConta = IndiceDe(ds, "NumeroConta");
  ixDigitoConta = IndiceDe(ds, "DigitoConta");
  ixCodigoCaixaConta = IndiceDe(ds, "CodigoCaixaConta");
  ixNumeroDctoCR = IndiceDe(ds, "NumeroDctoCR");
  ixNossoNumero = IndiceDe(ds, "NossoNumero");
  ixDataEmissaoCR = IndiceDe(ds, "DataEmissaoCR");
  ixValorCR = IndiceDe(ds, "ValorCR");
  ixTaxaJuroConta = IndiceDe(ds, "TaxaJuroConta");
  ixTaxaMultaConta = IndiceDe(ds, "TaxaMultaConta");
  ixDescontoConta = IndiceDe(ds, "DescontoConta");
  ixTarifaBancaria = IndiceDe(ds, "TarifaBancaria");
  ixCodigoEscrit = IndiceDe(ds, "CodigoEscrit");
  ixNomeEscrit = IndiceDe(ds, "NomeEscrit");
  ixTipoInscr = IndiceDe(ds, "TipoInscr");
  ixCodigoCliente = IndiceDe(ds, "CodigoCliente");
  ixRazaoSocialCliente = IndiceDe(ds, "RazaoSocialCliente");
}

// Several offices when any row's office differs from the first row's (a row
// of office 0 counts as another office); the cursor ends on the first row.
void TnTesORRetorno::VerificarEscritorios() {
  FDados->First();
  const int primeiro = FDados->Fields(ixCodigoEscrit)->AsInteger();
  FDados->SetSavePoint();
  // On a throw the save point is restored before rethrowing, so the cursor returns to the first
  // row on that path too.
  try {
    for (FDados->Next(); !FDados->Eof(); FDados->Next())
      if (FDados->Fields(ixCodigoEscrit)->AsInteger() != primeiro) {
        FVariosEscritorios = true;
        break;
      }
  } catch (...) {
    FDados->RestoreSavePoint();
    throw;
  }
  FDados->RestoreSavePoint();
}

void TnTesORRetorno::DefinirCabecalho() {
  // The bank fields come from the current row, which ImprimirTudo placed on the first row that has
  // an office.
  DefinirCabecalhoBancario(*this, {Texto(ixCodigoBanco), Texto(ixNomeBanco), Texto(ixNumeroAgencia),
                                   Texto(ixNumeroConta), Texto(ixDigitoConta), Texto(ixCodigoCaixaConta)});
  // This sets the header's office; ImprimirLiquidado sets the parameter again for each line.
  RepParam("pImpEscritorio", Escritorio());
}

std::string TnTesORRetorno::Texto(int ix) const { return FDados->Fields(ix)->AsString(); }

double TnTesORRetorno::Valor(int ix) const { return FDados->Fields(ix)->AsFloat(); }

std::string TnTesORRetorno::Escritorio() const {
  if (FVariosEscritorios)
    return "Financeiro";
  // For example, office 7 named Centro gives "0007 Centro".
  return PreencherEsquerda(Texto(ixCodigoEscrit), 4, '0') + " " + Texto(ixNomeEscrit);
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORRetorno)
