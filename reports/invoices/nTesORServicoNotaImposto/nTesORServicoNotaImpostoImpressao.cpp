// The walks by office or by client, the page headings, the invoice lines and
// the totals. Every fit test measures section 16, the gap between clients.
//
// A heading printed right before a total names the office and client of the
// rows that total closes, not the row the walk has already moved on to.
#include "nTesORServicoNotaImposto.h"

#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

const char *const kMascara = "#,##0.00";

// The eight amount variables of a line or a total, after the gross value.
const char *const kVariaveis[] = {"pINSS", "pISS", "pISSRet", "pIR", "pPIS", "pCOFINS", "pCSLL", "pTotal"};
// Their column titles in the office break.
const char *const kTitulos[] = {"INSS", "ISS", "ISSRet", "IRRF", "PIS", "COFINS", "CSLL", "Líquido"};

std::string Codigo(int codigo) { return FormatFloat("0000", codigo); }

} // namespace

bool TnTesORServicoNotaImposto::CabeSecao16() const { return Report->DllCanPrintSection(16); }

TnTesORServicoNotaImposto::TnCabecalho TnTesORServicoNotaImposto::LinhaAtual() const {
  return {Int(ixCODIGOESCRIT), Texto(ixNOMEESCRIT), Int(ixCODIGOCLIENTE), Texto(ixRAZAOSOCIALCLIENTE)};
}

bool TnTesORServicoNotaImposto::MudouEscritorio() const { return Int(ixCODIGOESCRIT) != FEscritAnterior; }

bool TnTesORServicoNotaImposto::MudouQuebra() const {
  return MudouEscritorio() || Int(ixCODIGOCLIENTE) != FClienteAnterior;
}

void TnTesORServicoNotaImposto::SetValor(const std::string &nome, double valor) {
  // Most taxes of most invoices are nil: their text needs no formatting.
  static const std::string zero = FormatFloat(kMascara, 0);
  RepParam(nome, valor == 0 ? zero : FormatFloat(kMascara, valor));
}

void TnTesORServicoNotaImposto::NovaPagina(const TnCabecalho &linha) {
  // No page end before the first heading; the numbering runs on.
  if (!FPrimeiraPagina)
    RepEndOfPage(true);
  FPrimeiraPagina = false;
  RepParam("pNomeEscrit", Codigo(linha.CodigoEscrit) + " " + linha.NomeEscrit);
  const bool porEscritorio = FQuebra == 1;
  RepParam("pDescTitulo", porEscritorio ? "NF.   Cliente" : "Cliente");
  RepParam("pDescVencimento", porEscritorio ? "Vencimento" : "");
  for (size_t i = 0; i < std::size(kVariaveis); ++i)
    RepParam(kVariaveis[i], porEscritorio ? kTitulos[i] : "");
  RepPrintSection(8);
  if (porEscritorio) {
    RepPrintSection(10);
    return;
  }
  RepPrintSection(9);
  RepPrintSection(10);
  RepParam("pNomeCliente", Codigo(linha.CodigoCliente) + "  " + linha.RazaoSocial);
  RepPrintSection(11);
}

void TnTesORServicoNotaImposto::CabecalhoCliente() {
  RepParam("pNomeCliente", Codigo(Int(ixCODIGOCLIENTE)) + " " + Texto(ixRAZAOSOCIALCLIENTE));
  if (CabeSecao16())
    RepPrintSection(11);
  else
    NovaPagina();
}

void TnTesORServicoNotaImposto::SomarTotais(TnTotais &totais) const {
  const int colunas[] = {ixVALORBRUTO, ixVALORINSS,   ixVALORISS,  ixVALORISSRETIDO, ixVALORIRRF,
                         ixVALORPIS,   ixVALORCOFINS, ixVALORCSLL, ixVALORLIQUIDO};
  for (size_t i = 0; i < totais.Valor.size(); ++i)
    totais.Valor[i] += Valor(colunas[i]);
}

void TnTesORServicoNotaImposto::ValoresLinha() {
  if (FQuebra == 1) {
    RepParam("pNomeCliente", Codigo(Int(ixCODIGOCLIENTE)) + " " + Texto(ixRAZAOSOCIALCLIENTE));
  } else {
    RepParam("pReferencia", Texto(ixPERIODONOTA));
    RepParam("pSerie", Texto(ixSERIENS));
    SetValor("pValorBruto", Valor(ixVALORBRUTO));
  }
  RepParam("pNumeroNF", Texto(ixNUMERONS));
  // A cash invoice has no receivable: it falls due when issued.
  const std::string emissao = Texto(ixDATAEMISSAONS);
  const std::string vencimento = Texto(ixDATAVCTOCR);
  RepParam("pVencimento", Trim(vencimento).empty() ? emissao : vencimento);
  RepParam("pEmissao", emissao);
  const int colunas[] = {ixVALORINSS, ixVALORISS,    ixVALORISSRETIDO, ixVALORIRRF,
                         ixVALORPIS,  ixVALORCOFINS, ixVALORCSLL,      ixVALORLIQUIDO};
  for (size_t i = 0; i < std::size(kVariaveis); ++i)
    SetValor(kVariaveis[i], Valor(colunas[i]));
}

void TnTesORServicoNotaImposto::ImprimirLinha() {
  ValoresLinha();
  if (FQuebra == 1) {
    RepPrintSection(15);
  } else {
    if (!CabeSecao16()) {
      // The heading overwrites the line's values: set them again.
      NovaPagina();
      ValoresLinha();
    }
    RepPrintSection(12);
  }
  if (FDetalhaNFAcum)
    ImprimirNotasAcumuladas();
}

void TnTesORServicoNotaImposto::ValoresTotal(const TnTotais &totais, const std::string &descricao) {
  RepParam("pDescTotal", descricao);
  if (FQuebra == 1)
    RepParam("pValorBruto", "");
  else
    SetValor("pValorBruto", totais.Valor[0]);
  for (size_t i = 0; i < std::size(kVariaveis); ++i)
    SetValor(kVariaveis[i], totais.Valor[i + 1]);
}

void TnTesORServicoNotaImposto::ImprimirTotal(const TnTotais &totais, const std::string &descricao) {
  ValoresTotal(totais, descricao);
  if (!CabeSecao16()) {
    NovaPagina(FLinhaAnterior);
    ValoresTotal(totais, descricao);
  }
  RepPrintSection(14);
}

void TnTesORServicoNotaImposto::QuebraEscritorio() {
  if (MudouQuebra())
    NovaPagina();
  for (;;) {
    SomarTotais(FTotEscrit);
    SomarTotais(FTotGeral);
    ImprimirLinha();
    Avancar();
    // The office of the row just printed: the next row's, or the one whose total follows.
    if (!CabeSecao16())
      NovaPagina(FLinhaAnterior);
    const bool fim = cdsPrincipal->Eof();
    // A change of client alone does nothing.
    if (!fim && !MudouEscritorio())
      continue;
    RepPrintSection(13);
    ImprimirTotal(FTotEscrit, "Total do Escritório:");
    FTotEscrit.Zerar();
    if (fim)
      break;
    NovaPagina(); // each office starts on a new page
  }
  RepPrintSection(17);
  ImprimirTotal(FTotGeral, "Total Geral:");
}

void TnTesORServicoNotaImposto::QuebraCliente() {
  // Page mode 1: every client on a page of its own, with client totals only.
  const bool soCliente = FQuebraPagina == 1;
  if (MudouQuebra())
    NovaPagina();
  for (;;) {
    SomarTotais(FTotCliente);
    if (!soCliente) {
      SomarTotais(FTotEscrit);
      SomarTotais(FTotGeral);
    }
    ImprimirLinha();
    Avancar();
    const bool fim = cdsPrincipal->Eof();
    if (!fim && !MudouQuebra())
      continue;

    const bool mudouEscrit = !fim && MudouEscritorio();
    if (CabeSecao16())
      RepPrintSection(13);
    else
      NovaPagina(FLinhaAnterior);
    ImprimirTotal(FTotCliente, "Total Cliente:");
    FTotCliente.Zerar();
    if ((mudouEscrit || fim) && !soCliente) {
      RepPrintSection(17);
      ImprimirTotal(FTotEscrit, "Total do Escritório:");
      FTotEscrit.Zerar();
    }
    if (!fim && (soCliente || mudouEscrit)) {
      NovaPagina(); // the heading names the new client
      continue;
    }
    if (!CabeSecao16())
      NovaPagina();
    else
      RepPrintSection(fim ? 17 : 16);
    if (!fim)
      CabecalhoCliente(); // a new client of the same office
    if (!CabeSecao16())
      NovaPagina();
    if (fim)
      break;
  }
  if (!soCliente)
    ImprimirTotal(FTotGeral, "Total Geral:");
}

} // namespace nrw
