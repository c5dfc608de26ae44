// The run: the instruction check, the provider, then per slip its variables,
// the instructions with their macros expanded and section 8.
#include "nTesORBoletoPreImpressoBB.h"

#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Reference.h"
#include "rtl/Rtl.h"
#include "suite/InstrucoesBoleto.h"

namespace nrw {

namespace {

// Handed on to the provider under the same name, before pRelatorioProcesso.
const char *const kParametrosProvedor[] = {
    "pCodigoEscrit",    "pCodigoCliente", "pFiltroCliente",      "pCodigoCaixaConta",
    "pSerieNS",         "pNotaInicial",   "pNotaFinal",          "pNumeroDctoInicial",
    "pNumeroDctoFinal", "pNossoNumero",   "pNossoNumeroInicial", "pNossoNumeroFinal",
    "pOrdem",           "pBoletoGrafico", "pBoletoPreImpresso"};

} // namespace

TnTesORGerarBoletoPreImpressoBB::TnTesORGerarBoletoPreImpressoBB(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORGerarBoletoPreImpressoBB::~TnTesORGerarBoletoPreImpressoBB() = default;

void TnTesORGerarBoletoPreImpressoBB::ImprimirInterno() {
  // Both data sets belong to the provider, so their pointers are cleared together with releasing
  // it.
  const TnLiberarAoSair liberar([this] {
    FInformBoleto = FCaixaConta = nullptr;
    FProvedor.reset();
  });
  ImprimirTudo();
}

void TnTesORGerarBoletoPreImpressoBB::ImprimirTudo() {
  Report->MsgConfigurar({"Mensagem"});
  // Invalid instructions end the run before the provider is created.
  if (!InstrucoesValidas(RepParam("pInstrucoes"))) {
    Report->MsgMensagem(tmErro, "Atenção! Instruções inválidas!");
    return;
  }
  ExecutarProvedor();
  // A missing data set or no slips ends the run with nothing printed.
  if (!FInformBoleto || !FCaixaConta || FInformBoleto->IsEmpty())
    return;
  FInformBoleto->First();
  FCaixaConta->First();
  // Column indexes are looked up once, after the provider has run, and are then read on every row.
  LocalizarColunas();
  // The account's first row stands for every slip; an account without rows reads empty.
  const std::string taxaJuro = FCaixaConta->Fields(ixTaxaJuro)->AsString();
  const std::string taxaMulta = FCaixaConta->Fields(ixTaxaMulta)->AsString();
  while (!FInformBoleto->Eof()) {
    DefinirBoleto();
    // Interest and fine come from each slip's own value and the account's rates, and are expanded
    // into the instructions together with the protest days.
    const double valor = FInformBoleto->Fields(ixValorDocumento)->AsFloat();
    const double juro = ValorJuroBoleto(valor, taxaJuro);
    const double multa = ValorMultaBoleto(valor, taxaMulta);
    RepParam("pMemo", ExpandirInstrucoes(RepParam("pInstrucoes"), juro, multa, FDiasProtesto));
    // The variables keep the slip just filled while its section prints.
    FInformBoleto->Next();
    RepPrintSection(8);
  }
}

void TnTesORGerarBoletoPreImpressoBB::ExecutarProvedor() {
  // A new provider is created on each run and released by the guard in ImprimirInterno.
  FProvedor = ModuleAs<TnDMPowerParam>(CriarDMNovo("TnTesDPGerarBoleto", nullptr));
  TnpqPowerParam *params = FProvedor->Params();
  // Each listed parameter is copied under its own name.
  for (const char *nome : kParametrosProvedor)
    params->SetValues(nome, RepParam(nome));
  params->SetValues("pRelatorioProcesso", ReferenceText(Report));
  params->SetValues("pBancoValidar", RepParam("pBancoValidar"));
  // Blank or non-numeric text gives 0 protest days.
  FDiasProtesto = StrToIntDef(Trim(RepParam("pProtestar")), 0);
  RepParam("pDataProcess", DateToStr(Date()));

  // The data sets are fetched only after Executar.
  FProvedor->Executar();
  FInformBoleto = ModuleDataSet(*FProvedor, "cdsInformBoleto");
  FCaixaConta = ModuleDataSet(*FProvedor, "cdsCaixaConta");
}

void TnTesORGerarBoletoPreImpressoBB::LocalizarColunas() {
  const TnClientDataSet &ib = *FInformBoleto;
  ixDataDocumento = IndiceDe(ib, "DataDocumento");
  ixNumeroDcto = IndiceDe(ib, "NumeroDcto");
  ixDataVencimento = IndiceDe(ib, "DataVencimento");
  ixValorDocumento = IndiceDe(ib, "ValorDocumento");
  // FSacado finds its own columns here, and DefinirBoleto relies on them through Definir.
  FSacado.Localizar(ib);
  ixTaxaJuro = IndiceDe(*FCaixaConta, "TaxaJuroConta");
  ixTaxaMulta = IndiceDe(*FCaixaConta, "TaxaMultaConta");
}

std::string TnTesORGerarBoletoPreImpressoBB::Texto(int ix) const { return FInformBoleto->Fields(ix)->AsString(); }

void TnTesORGerarBoletoPreImpressoBB::DefinirBoleto() {
  RepParam("pDataDocumento", DateToStr(FInformBoleto->Fields(ixDataDocumento)->AsDateTime()));
  RepParam("pDataVencimento", DateToStr(FInformBoleto->Fields(ixDataVencimento)->AsDateTime()));
  RepParam("pNumeroDcto", Texto(ixNumeroDcto));
  RepParam("pValorDocumento", FormatFloat("##,###,##0.00", FInformBoleto->Fields(ixValorDocumento)->AsFloat()));
  FSacado.Definir(*FInformBoleto, *Report->GetParams());
}

} // namespace nrw

using nrw::TnTesORGerarBoletoPreImpressoBB;
NRW_REGISTER_REPORT(TnTesORGerarBoletoPreImpressoBB)
