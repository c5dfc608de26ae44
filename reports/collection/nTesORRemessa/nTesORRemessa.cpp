// The run: the rows (handed over or from the provider), their order, the
// header from the first row, one line per title and the totals.
#include "nTesORRemessa.h"

#include "data/ClientDataSet.h"
#include "data/TextHelpers.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Reference.h"
#include "rtl/Rtl.h"
#include "suite/CabecalhoBancario.h"
#include "suite/ContaCobranca.h"

using namespace nrw;

namespace nrw {

namespace {

// Two decimals are always shown and thousands are grouped, with the format's own marks. Each
// title's value and the final total use the same mask, so 1234.5 shows as 1,234.50 in both places.
const char *const kMascara = "##,###,##0.00";

// Handed on to the provider in this order, each with the report's own value.
const char *const kParametrosProvedor[] = {"pCodigoEscrit",
                                           "pContaCaixa",
                                           "pData",
                                           "pSerieNS",
                                           "pNotaInicial",
                                           "pNotaFinal",
                                           "pNumeroDctoInicial",
                                           "pNumeroDctoFinal",
                                           "pMensagem",
                                           "pCaminhoArquivo",
                                           "pCarteira",
                                           "pTipoCobranca",
                                           "pPostagemTitulo",
                                           "pLayout",
                                           "pEmissaoBoleto",
                                           "pNossoNumero",
                                           "pJuro",
                                           "pMulta",
                                           "pAceite",
                                           "pProtesto",
                                           "pProtestoDias"};

} // namespace

TnTesORRemessa::TnTesORRemessa(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORRemessa::~TnTesORRemessa() = default;

// The guard runs Liberar however ImprimirTudo ends, an exception included. So no provider module
// outlives the run, and FDados never keeps pointing at rows of a freed provider.
void TnTesORRemessa::ImprimirInterno() {
  const TnLiberarAoSair liberar([this] { Liberar(); });
  ImprimirTudo();
}

// The rows stay their owner's: only the provider is ours.
void TnTesORRemessa::Liberar() {
  // The borrowed pointer is cleared before the provider goes, because freeing the provider may
  // free the rows FDados points at.
  FDados = nullptr;
  FProvedor.reset();
}

void TnTesORRemessa::ImprimirTudo() {
  // StrToInt throws on a pOrdem that is not a number, before any rows are fetched. Values 1 to 4
  // choose a sort in Ordenar; any other number keeps the rows as they came.
  const int ordem = StrToInt(RepParam("pOrdem"));
  // The test ignores case, so "p" also takes the rows by reference from the process that started
  // the report.
  if (UpperCase(RepParam("pRelatorioProcesso")) == "P")
    FDados = ReferencedObject<TnClientDataSet>("pClientDataSet", RepParam("pClientDataSet"));
  else
    FDados = DadosDoProvedor();
  // Either source can yield no dataset; then nothing prints, not even the totals.
  if (!FDados)
    return;

  if (!FDados->Active())
    FDados->Open();
  // Sorting comes before First, so the walk starts at the first row of the new order.
  Ordenar(ordem);
  FDados->First();
  LocalizarColunas();

  const std::string carteira = RepParam("pCarteira");
  int registros = 0;
  double total = 0;
  // On an empty dataset the account check, the header and the lines are skipped; the totals are
  // still set, to 0 and 0.00.
  if (!FDados->IsEmpty()) {
    ConferirContas(carteira);
    DefinirCabecalho();
    // The cursor moves on before section 8 prints. This works because DefinirLinha has already
    // copied the row into report parameters.
    for (FDados->First(); !FDados->Eof();) {
      DefinirLinha(carteira);
      ++registros;
      total += FDados->Fields(ixValorCR)->AsFloat();
      FDados->Next();
      RepPrintSection(8);
    }
  }
  RepParam("pTotalRegistro", registros);
  RepParam("pTotalValor", FormatFloat(kMascara, total));
  // Only a dataset with rows prints section 9, though the totals parameters above are set either
  // way.
  if (FDados->RecordCount() != 0)
    RepPrintSection(9);
}

TnClientDataSet *TnTesORRemessa::DadosDoProvedor() {
  // The provider is created by name and stays owned by FProvedor until Liberar.
  FProvedor = ModuleAs<TnDMPowerParam>(CriarDM("TnTesDPGerarRemessa", nullptr, ""));
  TnpqPowerParam *params = FProvedor->Params();
  // Each listed parameter passes to the provider's parameter of the same name with the report's
  // current value.
  for (const char *nome : kParametrosProvedor)
    params->Param(nome)->SetValue(RepParam(nome));
  // The report itself, as the slips hand theirs: where the provider names a title it leaves out.
  params->Param("pRelatorioProcesso")->SetValue(ReferenceText(Report));
  FProvedor->Executar();
  // The rows are found through the reference text the provider leaves in pCds. They stay the
  // provider's.
  return ReferencedObject<TnClientDataSet>("pCds", params->Param("pCds")->GetText());
}

void TnTesORRemessa::Ordenar(int ordem) {
  // Every key ends with the due date, so the titles of one client or one our-number come in due
  // order.
  switch (ordem) {
  case 1:
    FDados->SetIndexFieldNames("CODIGOCLIENTE;DATAVCTOCR");
    break;
  case 2:
    FDados->SetIndexFieldNames("RAZAOSOCIALCLIENTE;DATAVCTOCR");
    break;
  case 3:
    FDados->SetIndexFieldNames("NOSSONUMERO;DATAVCTOCR");
    break;
  case 4:
    FDados->SetIndexFieldNames("DATAVCTOCR");
    break;
  default:
    break; // the rows stay in the order they came
  }
}

// Column positions are looked up by name once per run; every later read goes by index.
void TnTesORRemessa::LocalizarColunas() {
  const TnClientDataSet &ds = *FDados;
  ixCodigoBanco = IndiceDe(ds, "CodigoBanco");
  ixNomeBanco = IndiceDe(ds, "NomeBanco");
  ixNumeroAgencia = IndiceDe(ds, "NumeroAgencia");
  ixNumeroConta = IndiceDe(ds, "NumeroConta");
  ixDigitoConta = IndiceDe(ds, "DigitoConta");
  ixCodigoCaixaConta = IndiceDe(ds, "CodigoCaixaConta");
  ixCodigoCliente = IndiceDe(ds, "CodigoCliente");
  ixRazaoSocialCLiente = IndiceDe(ds, "RazaoSocialCliente");
  ixNumeroDctoCR = IndiceDe(ds, "NumeroDctoCR");
  ixNossoNumero = IndiceDe(ds, "NossoNumero");
  ixDataEmissaoCR = IndiceDe(ds, "DataEmissaoCR");
  ixDataVctoCR = IndiceDe(ds, "DataVctoCR");
  ixValorCR = IndiceDe(ds, "ValorCR");
  ixCodigoEscrit = IndiceDe(ds, "CodigoEscrit");
  ixNomeEscrit = IndiceDe(ds, "NomeEscrit");
}

std::string TnTesORRemessa::Texto(int ix) const { return FDados->Fields(ix)->AsString(); }

// The bank refuses a remittance whose account it cannot read, as the slips
// refuse it: every row's, before any line prints.
void TnTesORRemessa::ConferirContas(const std::string &carteira) {
  // Every row is checked before any line prints, then the cursor is rewound for the header and the
  // walk.
  for (FDados->First(); !FDados->Eof(); FDados->Next())
    ConferirContaRemessa({Texto(ixCodigoCaixaConta), true, Texto(ixCodigoBanco), Texto(ixNumeroAgencia), "",
                          Texto(ixNumeroConta), Texto(ixDigitoConta)},
                         carteira);
  FDados->First();
}

// Bank, agency and accounts of the first row, which stand for the whole remittance.
void TnTesORRemessa::DefinirCabecalho() {
  // The cursor sits on the first row here, because ConferirContas has just rewound it.
  DefinirCabecalhoBancario(*this, {Texto(ixCodigoBanco), Texto(ixNomeBanco), Texto(ixNumeroAgencia),
                                   Texto(ixNumeroConta), Texto(ixDigitoConta), Texto(ixCodigoCaixaConta)});
}

void TnTesORRemessa::DefinirLinha(const std::string &carteira) {
  const std::string nossoNumero = Texto(ixNossoNumero);
  // The client code is padded with zeros to four places, e.g. 7 becomes "0007 " followed by the
  // name.
  RepParam("pImpCliente", PreencherEsquerda(Texto(ixCodigoCliente), 4, '0') + " " + Texto(ixRazaoSocialCLiente));
  RepParam("pImpNumeroDcto", Texto(ixNumeroDctoCR));
  // For bank 341 the our-number is rebuilt from the wallet, the first eight characters and the
  // last one. With wallet 109 and our-number 123456789, the result is 109/12345678-9.
  if (FDados->Fields(ixCodigoBanco)->AsInteger() == 341)
    RepParam("pImpNossoNumero",
             carteira + "/" + Copy(nossoNumero, 1, 8) + "-" + Copy(nossoNumero, Length(nossoNumero), 1));
  else
    RepParam("pImpNossoNumero", nossoNumero);
  RepParam("pImpDataEmissao", DateToStr(FDados->Fields(ixDataEmissaoCR)->AsDateTime()));
  RepParam("pImpDataVcto", DateToStr(FDados->Fields(ixDataVctoCR)->AsDateTime()));
  RepParam("pImpValor", FormatFloat(kMascara, FDados->Fields(ixValorCR)->AsFloat()));
  RepParam("pImpEscritorio", PreencherEsquerda(Texto(ixCodigoEscrit), 4, '0') + " " + Texto(ixNomeEscrit));
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORRemessa)
