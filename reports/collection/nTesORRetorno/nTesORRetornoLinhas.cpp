// The lines: each settled title printed with its document value, the totals
// after them, the rejected titles gathered in a table and printed last with
// their reasons.
#include "nTesORRetorno.h"

#include "app/SQLDataSet.h"
#include "data/ClientDataSet.h"
#include "data/TextHelpers.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

const char *const kMascara = "##,###,##0.00";

// The reason of a rejected title; nullptr for a status the processing does not give.
const char *Motivo(int status) {
  switch (status) {
  case 1:
    return "Documento já quitado";
  case 2:
    return "Registro já existe em Conta Recebida";
  case 3:
    return "Documento/Valor não existente";
  case 4:
    return "Nosso Número repetido no arq. retorno";
  case 5:
    return "Falha na geração da transação";
  default:
    return nullptr;
  }
}

std::string Dinheiro(double valor) { return FormatFloat(kMascara, valor); }

} // namespace

// The face value of the row's document: 0 for a tariff-only row, a blank
// document or a document no receivable of the row's office has.
double TnTesORRetorno::ValorDocumento() const {
  if (Valor(ixValorCR) == 0 && Valor(ixTarifaBancaria) > 0)
    return 0;
  const std::string documento = Texto(ixNumeroDctoCR);
  if (Trim(documento).empty())
    return 0;
  // The document reaches the SQL only as a quoted literal.
  const Variant valor =
      nDMSQLDataSet()->PegarValorCampo("CONTARECEBER", "VALORCR",
                                       "CODIGOESCRIT = " + IntToStr(FDados->Fields(ixCodigoEscrit)->AsInteger()) +
                                           " and NUMERODCTOCR = " + QuotedStr(documento));
  return valor.isNull() ? 0 : valor.toDouble();
}

void TnTesORRetorno::ImprimirLiquidado(double valorDcto) {
  if (!FCabecalhoLiquidados) {
    RepPrintSection(8);
    FCabecalhoLiquidados = true;
  }
  const double multaJuro = Valor(ixTaxaJuroConta) + Valor(ixTaxaMultaConta);
  RepParam("pImpCliente", PreencherEsquerda(IntToStr(FDados->Fields(ixCodigoCliente)->AsInteger()), 4, '0') + " " +
                              Texto(ixRazaoSocialCliente));
  RepParam("pImpNumeroDcto", Texto(ixNumeroDctoCR));
  RepParam("pImpValorDcto", Dinheiro(valorDcto));
  RepParam("pImpNossoNumero", Texto(ixNossoNumero));
  RepParam("pImpValorPago", Dinheiro(Valor(ixValorCR)));
  RepParam("pImpDataRcto", DateToStr(FDados->Fields(ixDataEmissaoCR)->AsDateTime()));
  RepParam("pImpMultaJuro", Dinheiro(multaJuro));
  RepParam("pImpDesconto", Dinheiro(Valor(ixDescontoConta)));
  RepParam("pImpTarifa", Dinheiro(Valor(ixTarifaBancaria)));
  RepParam("pImpEscritorio", Escritorio());
  ++FLinhas;
  FTotalDcto += valorDcto;
  FTotalPago += Valor(ixValorCR);
  FTotalMultaJuro += multaJuro;
  FTotalDesconto += Valor(ixDescontoConta);
  FTotalTarifa += Valor(ixTarifaBancaria);
  RepPrintSection(9);
}

// A title the processing did not find (status 3) keeps only its our-number and amount paid.
void TnTesORRetorno::GuardarRejeitado(int status, double valorDcto) {
  FRejeitados->Append();
  FErNossoNumero->SetAsString(Texto(ixNossoNumero));
  FErValorPago->SetAsFloat(Valor(ixValorCR));
  FErMotivo->SetAsInteger(status);
  if (status != 3) {
    FErNumeroDcto->SetAsString(Texto(ixNumeroDctoCR));
    FErNomeCliente->SetAsString(PreencherEsquerda(IntToStr(FDados->Fields(ixCodigoCliente)->AsInteger()), 4, '0') +
                                " " + Texto(ixRazaoSocialCliente));
    FErValorCR->SetAsFloat(valorDcto);
  }
  FRejeitados->Post();
}

void TnTesORRetorno::ImprimirTotais() {
  RepParam("pTotalRegistro", FLinhas);
  RepParam("D1", Dinheiro(FTotalDcto));
  RepParam("D2", Dinheiro(FTotalPago));
  RepParam("D3", Dinheiro(FTotalMultaJuro));
  RepParam("D4", Dinheiro(FTotalDesconto));
  RepParam("D5", Dinheiro(FTotalTarifa));
  RepParam("pTotalValor", Dinheiro(FTotalPago - FTotalTarifa + FTotalMultaJuro));
  RepPrintSection(12);
}

// By client text for orders 1 and 2 (it begins with the zero-padded code, so
// titles without a client come first), else by our-number.
void TnTesORRetorno::ImprimirRejeitados(int ordem) {
  FRejeitados->SetIndexFieldNames(ordem == 1 || ordem == 2 ? "ERNOMECLIENTE" : "ERNOSSONUMERO");
  FRejeitados->First();
  if (FRejeitados->IsEmpty())
    return;
  RepPrintSection(10);
  for (; !FRejeitados->Eof(); FRejeitados->Next()) {
    RepParam("pImpNumeroDcto", FErNumeroDcto->AsString());
    RepParam("pImpNossoNumero", FErNossoNumero->AsString());
    RepParam("pImpCliente", FErNomeCliente->AsString());
    RepParam("pImpValorDcto", Dinheiro(FErValorCR->AsFloat()));
    RepParam("pImpValorPago", Dinheiro(FErValorPago->AsFloat()));
    if (const char *motivo = Motivo(FErMotivo->AsInteger()))
      RepParam("pMotivo", motivo); // another status leaves the previous reason
    RepPrintSection(11);
  }
}

} // namespace nrw
