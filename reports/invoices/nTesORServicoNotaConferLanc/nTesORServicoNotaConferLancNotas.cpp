// Per invoice: its heading, its items, its tax lines and its net total; then
// the summary of every invoice printed, per service and per tax, with the
// grand total. Sums are unrounded.
#include "nTesORServicoNotaConferLanc.h"

#include "app/SQLDataSet.h"
#include "data/SqlLiterals.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

const char *const kTotalLiquido = "Total Líquido";
const char *const kIndiceItens = "SerieNS;NumeroNS";

// The summary keys of the taxes, deducted from the grand total.
bool EhImposto(const std::string &chave) {
  for (const char *imposto : {"COFINS", "CSLL", "INSS", "IRRF", "ISS", "PIS", "ISS Retido"})
    if (chave == imposto)
      return true;
  return false;
}

} // namespace

void TnTesORServicoNotaConferLanc::CriarResumoServicos() {
  cdsResumoServicos = std::make_unique<TnClientDataSet>();
  TFieldDefs &campos = cdsResumoServicos->FieldDefs();
  campos.Add("CODIGOSERVICO", ftString, 10);
  campos.Add("DESCRSERVICO", ftString, 50);
  campos.Add("QTD", ftInteger);
  campos.Add("VALOR", ftFloat);
  cdsResumoServicos->CreateDataSet();
  // Text order: the service codes (digits) come before the tax labels.
  cdsResumoServicos->SetIndexFieldNames("CODIGOSERVICO");
  ixCdsCodigoServico = cdsResumoServicos->FieldByName("CODIGOSERVICO")->Index();
  ixCdsDescrServico = cdsResumoServicos->FieldByName("DESCRSERVICO")->Index();
  ixCdsQtd = cdsResumoServicos->FieldByName("QTD")->Index();
  ixCdsValor = cdsResumoServicos->FieldByName("VALOR")->Index();
}

// QTD counts the lines added under a key; a key longer than the column is
// cut, and so found again under its first 10 characters.
void TnTesORServicoNotaConferLanc::AddToSummary(const std::string &codigo, const std::string &descricao, double valor) {
  TnClientDataSet &resumo = *cdsResumoServicos;
  if (resumo.FindKey({Variant(codigo)})) {
    resumo.Edit();
    resumo.Fields(ixCdsQtd)->SetAsInteger(resumo.Fields(ixCdsQtd)->AsInteger() + 1);
    resumo.Fields(ixCdsValor)->SetAsFloat(resumo.Fields(ixCdsValor)->AsFloat() + valor);
  } else {
    resumo.Append();
    resumo.Fields(ixCdsCodigoServico)->SetAsString(codigo);
    resumo.Fields(ixCdsQtd)->SetAsInteger(1);
    resumo.Fields(ixCdsValor)->SetAsFloat(valor);
    resumo.Fields(ixCdsDescrServico)->SetAsString(descricao);
  }
  resumo.Post();
}

void TnTesORServicoNotaConferLanc::AddTaxLine(double valor, const std::string &rotulo) {
  if (valor == 0)
    return;
  SetValues("pServico", Copy(rotulo, 1, 3));
  SetValues("pDescrServico", rotulo);
  SetValues("pQtd", "");
  SetValues("pValor", FormatFloat(FMascara, valor));
  RepPrintSection(9);
  AddToSummary(rotulo, rotulo, valor);
}

void TnTesORServicoNotaConferLanc::ImprimirNotas() {
  if (!cdsResumoServicos)
    CriarResumoServicos();
  TnClientDataSet &notas = *cdsServicoNota;
  int count = 0;
  const int total = notas.RecordCount();
  notas.First();
  while (!notas.Eof()) {
    SetValues("pCodigoNomeCliente", NotaTexto(ixCodigoCliente) + " " + NotaTexto(ixRazaoSocialCliente));
    SetValues("pPeriodo", NotaTexto(ixPeriodoNota));
    SetValues("pDataEmissao", NotaData(ixDataEmissao));
    SetValues("pDataVcto", NotaData(ixDataVcto));
    RepPrintSection(8);
    ImprimirItens();
    AddTaxLine(NotaValor(ixValorIRRF), "IRRF");
    AddTaxLine(NotaValor(ixValorINSS), "INSS");
    AddTaxLine(NotaValor(ixValorISS), "ISS");
    AddTaxLine(NotaValor(ixValorISSRetido), "ISS Retido");
    AddTaxLine(NotaValor(ixValorPIS), "PIS");
    AddTaxLine(NotaValor(ixValorCOFINS), "COFINS");
    AddTaxLine(NotaValor(ixValorCSLL), "CSLL");
    AddTaxLine(NotaValor(ixValorLiquido), kTotalLiquido);
    if (Report->CSLShowProgress(++count, total))
      break; // this invoice's section 10 is not printed
    notas.Next();
    RepPrintSection(10);
  }
}

// The invoice's items, selected by series and number: a range of the items
// indexed on both (ties keep the provider's order), found without reading
// every item per invoice.
void TnTesORServicoNotaConferLanc::ImprimirItens() {
  TnClientDataSet &itens = *cdsServicoNotaItem;
  if (itens.IndexFieldNames() != kIndiceItens)
    itens.SetIndexFieldNames(kIndiceItens);
  const std::vector<Variant> chave = {Variant(NotaTexto(ixSerieNS)), Variant(NotaInt(ixNumeroNS))};
  itens.SetRange(chave, chave);
  for (itens.First(); !itens.Eof(); itens.Next()) {
    const std::string codigo = itens.Fields(ixCodigoServicoEscrit)->AsString();
    const std::string descricao = itens.Fields(ixDescrServicoEscrit)->AsString();
    const double valor = itens.Fields(ixValorTotalServico)->AsFloat();
    SetValues("pServico", codigo);
    SetValues("pDescrServico", descricao + " " + itens.Fields(ixObsServNotaItem)->AsString());
    SetValues("pQtd", itens.Fields(ixQtdadeServicoEscrit)->AsString());
    SetValues("pValor", FormatFloat(FMascara, valor));
    if (valor != 0)
      RepPrintSection(9);
    AddToSummary(codigo, descricao, valor);
  }
}

bool TnTesORServicoNotaConferLanc::ServicoSoma(const std::string &codigo) const {
  const Variant tipo = nDMSQLDataSet()->PegarValorCampo("SERVICOESCRIT", "TIPOSERVICO",
                                                        " CODIGOSERVICOESCRIT = " + ValorParaSQL(Variant(codigo)));
  return !VarIsNull(tipo) && tipo.toInt() > 0;
}

void TnTesORServicoNotaConferLanc::CabecalhoPaginaResumo(TObject *, int _ASection) {
  if (_ASection == 1)
    RepPrintSection(12);
}

// Every tax line of the invoices is deducted; their "Total Líquido" rows are
// not counted again.
void TnTesORServicoNotaConferLanc::ImprimirResumo() {
  if (!cdsResumoServicos || cdsResumoServicos->IsEmpty())
    return;
  Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnTesORServicoNotaConferLanc::CabecalhoPaginaResumo));
  if (!Report->CSLIsPageEnd())
    Report->SetCSLIsPageEnd(true);
  TnClientDataSet &resumo = *cdsResumoServicos;
  int linhas = 0;
  double totalGeral = 0;
  for (resumo.First(); !resumo.Eof(); resumo.Next()) {
    const std::string chave = resumo.Fields(ixCdsCodigoServico)->AsString();
    const std::string descricao = resumo.Fields(ixCdsDescrServico)->AsString();
    if (Pos(kTotalLiquido, descricao) > 0)
      continue;
    const double valor = resumo.Fields(ixCdsValor)->AsFloat();
    if (!EhImposto(chave) && ServicoSoma(chave)) {
      totalGeral += valor;
      SetValues("pMenos", "");
    } else {
      totalGeral -= valor;
      SetValues("pMenos", "(-)");
    }
    SetValues("pServico", Copy(chave, 1, 4));
    SetValues("pDescrServico", descricao);
    SetValues("pQtd", resumo.Fields(ixCdsQtd)->AsString());
    SetValues("pValor", FormatFloat(FMascara, valor));
    if (valor != 0) {
      RepPrintSection(13);
      ++linhas;
    }
  }
  SetValues("pServico", "TOT");
  SetValues("pDescrServico", "Total Geral");
  SetValues("pQtd", IntToStr(linhas));
  SetValues("pValor", FormatFloat(FMascara, totalGeral));
  SetValues("pMenos", "");
  if (totalGeral != 0)
    RepPrintSection(13);
}

} // namespace nrw
