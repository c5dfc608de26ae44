// Item and value lines of an invoice, and the office's service summary: one
// row per service code with the signed sum of its items, one per tax with
// minus the sum of its values, every sum rounded at each addition.
#include "nTesORServicoNota.h"

#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {
const char *const kTotalNota = "Total da Nota";
} // namespace

// Discounts and credits (types below 0) are stored as positive amounts and
// print subtracted, as the summary takes them: an invoice's lines add up to
// its net value.
void TnTesORServicoNota::ImprimirItens() {
  TnClientDataSet &itens = *curItemsNota;
  for (itens.First(); !itens.Eof(); itens.Next()) {
    const std::string codigo = itens.Fields(ixCodigoServico)->AsString();
    const std::string descricao = itens.Fields(ixDescrServico)->AsString();
    const double sinal = itens.Fields(ixTipoServico)->AsInteger() < 0 ? -1 : 1;
    const double valorTotal = itens.Fields(ixValorTotal)->AsFloat() * sinal;
    RepParam("pCodigoServicoEscrit", codigo);
    RepParam("pDescrServicoEscrit", descricao + " " + itens.Fields(ixObsServNotaItem)->AsString());
    RepParam("pQtd", itens.Fields(ixQtd)->AsString());
    RepParam("pValorUnit", FormatFloat(FMascara, itens.Fields(ixValorUnit)->AsFloat() * sinal));
    RepParam("pValorTotal", FormatFloat(FMascara, valorTotal));
    RepPrintSection(10);
    AcumularResumo(codigo, descricao, RoundValor(valorTotal), false);
  }
}

void TnTesORServicoNota::ImprimirValores(const TnClientDataSet &notas) {
  ImprimirLinhaValor(notas.Fields(ixValorIRRF)->AsFloat(), "IRRF");
  ImprimirLinhaValor(notas.Fields(ixValorCSLL)->AsFloat(), "CSLL");
  ImprimirLinhaValor(notas.Fields(ixValorPIS)->AsFloat(), "PIS");
  ImprimirLinhaValor(notas.Fields(ixValorCOFINS)->AsFloat(), "COFINS");
  ImprimirLinhaValor(notas.Fields(ixValorINSS)->AsFloat(), "INSS");
  ImprimirLinhaValor(notas.Fields(ixValorISSRetido)->AsFloat(), "ISS Retido");
  ImprimirTotalNota(notas.Fields(ixValorLiquido)->AsFloat());
}

// A withheld tax prints subtracted, as the summary takes it.
void TnTesORServicoNota::ImprimirLinhaValor(double valor, const std::string &nome) {
  if (valor == 0)
    return;
  ImprimirValor(Copy(nome, 1, 4), Format("Valor do %s", {nome}), -valor);
  AcumularResumo(nome, nome, valor, true);
}

// The net value the lines above add up to. Its summary row is built but
// never printed (ImprimirResumo).
void TnTesORServicoNota::ImprimirTotalNota(double valor) {
  if (valor == 0)
    return;
  ImprimirValor("Tota", "Valor Líquido da Nota", valor);
  AcumularResumo(kTotalNota, kTotalNota, valor, true);
}

void TnTesORServicoNota::ImprimirValor(const std::string &codigo, const std::string &descricao, double valor) {
  RepParam("pCodigoServicoEscrit", codigo);
  RepParam("pDescrServicoEscrit", descricao);
  RepParam("pQtd", "");
  RepParam("pValorUnit", "");
  RepParam("pValorTotal", FormatFloat(FMascara, valor));
  RepPrintSection(10);
}

void TnTesORServicoNota::CriarResumoServicos() {
  cdsResumoServicos = std::make_unique<TnClientDataSet>();
  TFieldDefs &defs = cdsResumoServicos->FieldDefs();
  defs.Add("CODIGOSERVICO", ftString, 10);
  defs.Add("ORDEM", ftString, 50);
  defs.Add("DESCRSERVICO", ftString, 50);
  defs.Add("QTD", ftInteger);
  defs.Add("VALOR", ftFloat);
  cdsResumoServicos->CreateDataSet();
  cdsResumoServicos->SetIndexFieldNames("CODIGOSERVICO");
  const TnClientDataSet &r = *cdsResumoServicos;
  ixCdsCodigoServico = r.FieldByName("CODIGOSERVICO")->Index();
  ixCdsOrdem = r.FieldByName("ORDEM")->Index();
  ixCdsDescrServico = r.FieldByName("DESCRSERVICO")->Index();
  ixCdsQtd = r.FieldByName("QTD")->Index();
  ixCdsValor = r.FieldByName("VALOR")->Index();
}

// A deduction (a tax, or the invoice's total) goes in negated and sorts as
// "99"; a service sorts by its code as text.
void TnTesORServicoNota::AcumularResumo(const std::string &codigo, const std::string &descricao, double valor,
                                        bool deducao) {
  TnClientDataSet &r = *cdsResumoServicos;
  if (r.FindKey({Variant(codigo)})) {
    r.Edit();
    r.Fields(ixCdsQtd)->SetAsInteger(r.Fields(ixCdsQtd)->AsInteger() + 1);
    const double atual = r.Fields(ixCdsValor)->AsFloat();
    r.Fields(ixCdsValor)->SetAsFloat(RoundValor(deducao ? atual - valor : atual + valor));
  } else {
    r.Append();
    r.Fields(ixCdsCodigoServico)->SetAsString(codigo);
    r.Fields(ixCdsOrdem)->SetAsString(deducao ? "99" : codigo);
    r.Fields(ixCdsQtd)->SetAsInteger(1);
    r.Fields(ixCdsValor)->SetAsFloat(RoundValor(deducao ? -valor : valor));
    r.Fields(ixCdsDescrServico)->SetAsString(descricao);
  }
  r.Post();
}

// The office's summary on a page of its own, in ORDEM order (as text), without
// the invoices' totals; "Total Geral" is the services less the taxes.
void TnTesORServicoNota::ImprimirResumo() {
  Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnTesORServicoNota::CabecalhoPaginaResumo));
  if (!Report->CSLIsPageEnd())
    Report->SetCSLIsPageEnd(true);
  TnClientDataSet &r = *cdsResumoServicos;
  r.SetIndexFieldNames("ORDEM");
  int linhas = 0;
  double total = 0;
  for (r.First(); !r.Eof(); r.Next()) {
    const std::string descricao = r.Fields(ixCdsDescrServico)->AsString();
    if (Pos(kTotalNota, descricao) > 0)
      continue;
    ++linhas;
    const double valor = r.Fields(ixCdsValor)->AsFloat();
    total = RoundValor(total + valor);
    RepParam("pCodigoServicoEscrit", Copy(r.Fields(ixCdsCodigoServico)->AsString(), 1, 4));
    RepParam("pDescrServicoEscrit", descricao);
    RepParam("pQtd", r.Fields(ixCdsQtd)->AsString());
    RepParam("pValorTotal", FormatFloat(FMascara, valor));
    RepPrintSection(14);
  }
  RepParam("pCodigoServicoEscrit", "TOT");
  RepParam("pDescrServicoEscrit", "Total Geral");
  RepParam("pQtd", IntToStr(linhas));
  RepParam("pValorTotal", FormatFloat(FMascara, total));
  RepPrintSection(14);
  r.EmptyDataSet();
  r.SetIndexFieldNames("CODIGOSERVICO");
  Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnTesORServicoNota::CabecalhoPagina));
}

} // namespace nrw
