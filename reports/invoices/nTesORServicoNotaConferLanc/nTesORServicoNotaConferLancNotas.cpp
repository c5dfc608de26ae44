// Per invoice: its heading, its items (those of 0 only with a note), its tax
// lines and its net total; then the summary of every invoice printed, per
// service and per tax, with the grand total. Sums are unrounded.
#include "nTesORServicoNotaConferLanc.h"

#include "app/SQLDataSet.h"
#include "data/SqlLiterals.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

const char *const kTotalLiquido = "Total Líquido";
// The tax lines' labels, made once: every invoice passes each of them.
const std::string kRotuloIRRF = "IRRF", kRotuloINSS = "INSS", kRotuloISS = "ISS", kRotuloISSRetido = "ISS Retido",
                  kRotuloPIS = "PIS", kRotuloCOFINS = "COFINS", kRotuloCSLL = "CSLL", kRotuloLiquido = kTotalLiquido;
const char *const kIndiceItens = "SerieNS;NumeroNS";

// The summary keys of the taxes, deducted from the grand total.
bool EhImposto(const std::string &chave) {
  for (const std::string *imposto :
       {&kRotuloIRRF, &kRotuloINSS, &kRotuloISS, &kRotuloISSRetido, &kRotuloPIS, &kRotuloCOFINS, &kRotuloCSLL})
    if (chave == *imposto)
      return true;
  return false;
}

} // namespace

// QTD counts the lines added under a key; a key longer than 10 characters
// is cut, and so found again under its first 10 characters.
void TnTesORServicoNotaConferLanc::AddToSummary(const std::string &codigo, std::string_view descricao, double valor) {
  // A key of at most 10 bytes is at most 10 characters: found without a copy.
  std::string cortada;
  const std::string_view chave = codigo.size() <= 10 ? std::string_view(codigo) : (cortada = Copy(codigo, 1, 10));
  if (auto achada = FResumoPorChave.find(chave); achada != FResumoPorChave.end()) {
    ++achada->second->qtd;
    achada->second->valor += valor;
    return;
  }
  auto linha = FResumo.try_emplace(std::string(chave)).first;
  FResumoPorChave.emplace(linha->first, &linha->second);
  linha->second.descricao = Copy(std::string(descricao), 1, 50);
  linha->second.qtd = 1;
  linha->second.valor = valor;
}

void TnTesORServicoNotaConferLanc::AddTaxLine(double valor, const std::string &rotulo) {
  if (valor == 0)
    return;
  TnpqPowerParam &params = *Report->GetParams();
  FVarServico.Set(params, Copy(rotulo, 1, 3));
  FVarDescrServico.Set(params, rotulo);
  FVarQtd.Set(params, "");
  FVarValor.Set(params, FormatFloat(FMascara, valor));
  RepPrintSection(9);
  AddToSummary(rotulo, rotulo, valor);
}

void TnTesORServicoNotaConferLanc::ImprimirNotas() {
  TnClientDataSet &notas = *cdsServicoNota;
  int count = 0;
  const int total = notas.RecordCount();
  notas.First();
  while (!notas.Eof()) {
    FLinha.assign(NotaTexto(ixCodigoCliente)).append(" ").append(NotaTexto(ixRazaoSocialCliente));
    SetValues("pCodigoNomeCliente", FLinha);
    SetValues("pPeriodo", NotaTexto(ixPeriodoNota));
    SetValues("pDataEmissao", NotaData(ixDataEmissao));
    SetValues("pDataVcto", NotaData(ixDataVcto));
    RepPrintSection(8);
    ImprimirItens();
    AddTaxLine(NotaValor(ixValorIRRF), kRotuloIRRF);
    AddTaxLine(NotaValor(ixValorINSS), kRotuloINSS);
    AddTaxLine(NotaValor(ixValorISS), kRotuloISS);
    AddTaxLine(NotaValor(ixValorISSRetido), kRotuloISSRetido);
    AddTaxLine(NotaValor(ixValorPIS), kRotuloPIS);
    AddTaxLine(NotaValor(ixValorCOFINS), kRotuloCOFINS);
    AddTaxLine(NotaValor(ixValorCSLL), kRotuloCSLL);
    AddTaxLine(NotaValor(ixValorLiquido), kRotuloLiquido);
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
  // The series as text, as the invoice's text cell holds it already.
  FChaveItens.resize(2);
  FChaveItens[0] = cdsServicoNota->Fields(ixSerieNS)->Value();
  if (FChaveItens[0].type() != Variant::Type::String)
    FChaveItens[0] = Variant(NotaTexto(ixSerieNS));
  FChaveItens[1] = Variant(NotaInt(ixNumeroNS));
  itens.SetRange(FChaveItens, FChaveItens);
  for (itens.First(); !itens.Eof(); itens.Next()) {
    const std::string codigo = itens.Fields(ixCodigoServicoEscrit)->AsString();
    // A text cell's bytes as they are: items are printed by the thousand.
    const Variant celula = itens.Fields(ixDescrServicoEscrit)->Value();
    std::string outra;
    const std::string_view descricao = celula.type() == Variant::Type::String
                                           ? celula.textView()
                                           : std::string_view(outra = itens.Fields(ixDescrServicoEscrit)->AsString());
    const double valor = itens.Fields(ixValorTotalServico)->AsFloat();
    TnpqPowerParam &params = *Report->GetParams();
    FVarServico.Set(params, codigo);
    const std::string obs = itens.Fields(ixObsServNotaItem)->AsString();
    FLinha.assign(descricao).append(" ").append(obs);
    FVarDescrServico.Set(params, FLinha);
    FVarQtd.Set(params, itens.Fields(ixQtdadeServicoEscrit)->AsString());
    FVarValor.Set(params, FormatFloat(FMascara, valor));
    // An item of 0 with a note is one the generation could not value (a
    // quote it lacks): shown, so that the check does not hide it.
    if (valor != 0 || !obs.empty())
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
  if (FResumo.empty())
    return;
  Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnTesORServicoNotaConferLanc::CabecalhoPaginaResumo));
  if (!Report->CSLIsPageEnd())
    Report->SetCSLIsPageEnd(true);
  int linhas = 0;
  double totalGeral = 0;
  for (const auto &[chave, linha] : FResumo) {
    const std::string &descricao = linha.descricao;
    if (Pos(kTotalLiquido, descricao) > 0)
      continue;
    const double valor = linha.valor;
    if (!EhImposto(chave) && ServicoSoma(chave)) {
      totalGeral += valor;
      SetValues("pMenos", "");
    } else {
      totalGeral -= valor;
      SetValues("pMenos", "(-)");
    }
    SetValues("pServico", Copy(chave, 1, 4));
    SetValues("pDescrServico", descricao);
    SetValues("pQtd", IntToStr(linha.qtd));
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
