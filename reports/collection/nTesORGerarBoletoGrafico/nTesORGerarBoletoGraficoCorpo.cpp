// The slip's body in detail mode (pDetalhaItens 0 or 1): the slip's upper
// part (section 8), a detail area of detail lines (section 9) and the lower
// part (section 10). The area lists the invoice's items and totals, or holds
// blank lines; each bank's layout gives its area its own number of lines,
// which four parameters override. With the company logo the area is
// shortened until it and the lower part fit on the page.
#include "nTesORGerarBoletoGrafico.h"

#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

const char *const kSqlNota =
    "select CODIGOESCRIT, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, VALORBRUTO, VALORIRRF, VALORCSLL, VALORPIS, "
    "VALORCOFINS, VALORINSS, VALORISSRETIDO, VALORLIQUIDO from ServicoNota where CodigoEscrit = :pCodigoEscrit and "
    "SerieNS = :pSerieNS and NumeroNS = :pNumeroNS ";

const char *const kSqlNotaItem =
    "select sni.CODIGOSERVICOESCRIT, se.DESCRSERVICOESCRIT, sni.QTDADESERVNOTAITEM, sni.VALORUNITSERVNOTAITEM, "
    "sni.VALORTOTALSERVNOTAITEM, sni.CODIGOMUNICIPAL, sni.OBSSERVNOTAITEM from ServicoNotaItem sni join "
    "ServicoEscrit se on sni.CodigoServicoEscrit = se.CodigoServicoEscrit where sni.CodigoEscrit = :pCodigoEscrit "
    "and sni.SerieNS = :pSerieSN and sni.NumeroNS = :pNumeroNS  order by 1";

const char *const kMascaraDetalhe = "#,##0.00";
const char *const kRotulosDetalhe[] = {"EtiD1", "EtiD2", "EtiD3", "EtiD4"};
const int kSecaoDetalhe = 9;

// Blank lines of a blank body, by bank.
int LinhasBrancoBanco(int banco) {
  switch (banco) {
  case 1:
  case 27:
  case 275:
  case 356:
  case 399:
  case 409:
    return 22;
  case 8:
  case 33:
  case 351:
  case 353:
    return 18;
  case 237:
  case 748:
    return 14;
  case 104:
    return 11;
  case 4:
    return 10;
  default:
    return 0;
  }
}

// The line counts of a detailed body: the most items printed with the
// totals (C), the area's lines (I), the limit above which the area is
// filled up (M).
struct TNumerosCorpo {
  int maxContRegistro = 0, maxItensSemImp = 0, minIntervalo = 0;
};

TNumerosCorpo NumerosBanco(int banco) {
  switch (banco) {
  case 1:
  case 27:
  case 275:
  case 356:
  case 399:
  case 409:
    return {18, 22, 19};
  case 8:
  case 33:
  case 341:
  case 351:
  case 353:
    return {14, 18, 15};
  case 237:
  case 748:
    return {10, 14, 11};
  case 84:
  case 104:
  case 136:
    return {7, 11, 8};
  case 422:
    return {1, 11, 8};
  default:
    return {};
  }
}

// Opens the query the first time, re-runs it in place after; true when just opened.
bool AbrirOuReexecutar(std::unique_ptr<TnClientDataSet> &ds, const char *sql, const Variant &valores) {
  if (ds) {
    RefreshSQL(ds.get(), valores, true);
    return false;
  }
  ds = ExecutarSQL(sql, valores);
  return true;
}

} // namespace

void TnTesORGerarBoletoGrafico::ImprimirBoletoComNota(int modo, int codigoEscrit, int banco, int numeroNS,
                                                      const std::string &serieNS) {
  if (Trim(serieNS).empty() || numeroNS == 0) {
    ImprimirCorpoBoleto(0, banco, false);
    return;
  }
  AbrirConsultasNota(codigoEscrit, numeroNS, serieNS);
  ImprimirCorpoBoleto(modo, banco, true);
}

// Opened by the first slip with an invoice, re-run in place for the others.
void TnTesORGerarBoletoGrafico::AbrirConsultasNota(int codigoEscrit, int numeroNS, const std::string &serieNS) {
  const Variant valores = VarArrayOf({codigoEscrit, serieNS, numeroNS});
  if (AbrirOuReexecutar(curServicoNotaitem, kSqlNotaItem, valores)) {
    const TnClientDataSet &sni = *curServicoNotaitem;
    ixSniCODIGOSERVICOESCRIT = IndiceDe(sni, "CODIGOSERVICOESCRIT");
    ixSniDESCRSERVICOESCRIT = IndiceDe(sni, "DESCRSERVICOESCRIT");
    ixSniQTDADESERVNOTAITEM = IndiceDe(sni, "QTDADESERVNOTAITEM");
    ixSniVALORUNITSERVNOTAITEM = IndiceDe(sni, "VALORUNITSERVNOTAITEM");
    ixSniVALORTOTALSERVNOTAITEM = IndiceDe(sni, "VALORTOTALSERVNOTAITEM");
    ixSniCODIGOMUNICIPAL = IndiceDe(sni, "CODIGOMUNICIPAL");
    ixSniOBSSERVNOTAITEM = IndiceDe(sni, "OBSSERVNOTAITEM");
  }
  if (AbrirOuReexecutar(curServicoNota, kSqlNota, valores)) {
    const TnClientDataSet &sn = *curServicoNota;
    ixSnCODIGOESCRIT = IndiceDe(sn, "CODIGOESCRIT");
    ixSnCODIGOCLIENTE = IndiceDe(sn, "CODIGOCLIENTE");
    ixSnDATAEMISSAONS = IndiceDe(sn, "DATAEMISSAONS");
    ixSnDATABASENS = IndiceDe(sn, "DATABASENS");
    ixSnVALORBRUTO = IndiceDe(sn, "VALORBRUTO");
    ixSnVALORIRRF = IndiceDe(sn, "VALORIRRF");
    ixSnVALORCSLL = IndiceDe(sn, "VALORCSLL");
    ixSnVALORPIS = IndiceDe(sn, "VALORPIS");
    ixSnVALORCOFINS = IndiceDe(sn, "VALORCOFINS");
    ixSnVALORINSS = IndiceDe(sn, "VALORINSS");
    ixSnVALORISSRETIDO = IndiceDe(sn, "VALORISSRETIDO");
    ixSnVALORLIQUIDO = IndiceDe(sn, "VALORLIQUIDO");
  }
}

void TnTesORGerarBoletoGrafico::ImprimirCorpoBoleto(int modo, int banco, bool comNota) {
  RepPrintSection(8);
  if (modo == 0)
    ImprimirCorpoBranco(banco);
  else
    ImprimirCorpoDetalhado(banco);
  if (EhLayoutNotaFiscal() && comNota)
    ImprimirResumoNota();
  RepPrintSection(10);
}

void TnTesORGerarBoletoGrafico::ImprimirCorpoBranco(int banco) {
  const std::string brancos = Trim(RepParam("pMaxValorBrancoSemNF"));
  int linhas = brancos.empty() ? LinhasBrancoBanco(banco) : StrToIntDef(brancos, 0);
  LimparDetalhe();
  AjustarLogo(linhas);
  ImprimirLinhasBranco(linhas);
}

void TnTesORGerarBoletoGrafico::ImprimirCorpoDetalhado(int banco) {
  AJaImprimiuFim = false;
  AJaImprimiuImp = false;
  TNumerosCorpo numeros = NumerosBanco(banco);
  const std::string cont = Trim(RepParam("pMaxContRegistro")), itens = Trim(RepParam("pMaxItensSemImp")),
                    intervalo = Trim(RepParam("pMinIntervalo"));
  if (!cont.empty() && !itens.empty() && !intervalo.empty())
    numeros = {StrToIntDef(cont, 0), StrToIntDef(itens, 0), StrToIntDef(intervalo, 0)};
  const int C = numeros.maxContRegistro, I = numeros.maxItensSemImp, M = numeros.minIntervalo;
  int F = C;
  const int N = curServicoNotaitem->RecordCount();
  const bool layoutNota = EhLayoutNotaFiscal();

  curServicoNotaitem->First();
  curServicoNota->First();
  if (!layoutNota)
    ImprimirCabecalhoItens(kSecaoDetalhe);

  int k = 1, j = 1;
  for (; !curServicoNotaitem->Eof(); curServicoNotaitem->Next()) {
    ADescricaoServico = curServicoNotaitem->Fields(ixSniDESCRSERVICOESCRIT)->AsString() + " " +
                        curServicoNotaitem->Fields(ixSniOBSSERVNOTAITEM)->AsString();
    if (layoutNota) {
      if (j < I)
        ImprimirItemNota(kSecaoDetalhe);
      ++j;
    } else if (N <= C) {
      ImprimirItemNota(kSecaoDetalhe);
      ++k;
      if (k == C + 1) {
        ImprimirTotaisNota(kSecaoDetalhe);
        AJaImprimiuFim = true;
      }
    } else {
      // More items than the totals leave room for: the area takes the first ones, without totals.
      if (k < I) {
        ImprimirItemNota(kSecaoDetalhe);
        AJaImprimiuFim = true;
      }
      ++k;
    }
  }

  if (layoutNota) {
    LimparDetalhe();
    ImprimirLinhasBranco(I - j);
    return;
  }
  if (M < k && k < I) {
    LimparDetalhe();
    ImprimirLinhasBranco(I - k);
  }
  if (AJaImprimiuFim)
    return;
  ImprimirTotaisNota(kSecaoDetalhe);
  LimparDetalhe();
  // Without the gross and retained lines the area ends two lines short.
  if (!AJaImprimiuImp && k >= 2)
    k -= 2;
  AjustarLogo(F);
  if (k <= F)
    ImprimirLinhasBranco(F - k + 1);
}

void TnTesORGerarBoletoGrafico::ImprimirItemNota(int secao) {
  const TnClientDataSet &sni = *curServicoNotaitem;
  RepParam("D1", ADescricaoServico);
  RepParam("D2", sni.Fields(ixSniQTDADESERVNOTAITEM)->AsString());
  RepParam("D3", FormatFloat(kMascaraDetalhe, sni.Fields(ixSniVALORUNITSERVNOTAITEM)->AsFloat()));
  RepParam("D4", FormatFloat(kMascaraDetalhe, sni.Fields(ixSniVALORTOTALSERVNOTAITEM)->AsFloat()));
  RepParam("pCodigoMunicipal", sni.Fields(ixSniCODIGOMUNICIPAL)->AsString());
  RepPrintSection(secao);
}

double TnTesORGerarBoletoGrafico::ValorNota(int ix) const { return curServicoNota->Fields(ix)->AsFloat(); }

// pCodigoMunicipal keeps the last item's code on these lines.
void TnTesORGerarBoletoGrafico::ImprimirTotaisNota(int secao) {
  const double retido = ValorNota(ixSnVALORIRRF) + ValorNota(ixSnVALORCSLL) + ValorNota(ixSnVALORPIS) +
                        ValorNota(ixSnVALORCOFINS) + ValorNota(ixSnVALORINSS) + ValorNota(ixSnVALORISSRETIDO);
  for (const char *d : {"D1", "D2", "D3", "D4"})
    RepParam(d, std::string());
  // Whole reais, halves to the even one: retained taxes under R$ 0,51 show no lines.
  if (Round(retido) > 0) {
    RepParam("D3", "Valor Bruto");
    RepParam("D4", FormatFloat(kMascaraDetalhe, ValorNota(ixSnVALORBRUTO)));
    RepPrintSection(secao);
    RepParam("D3", "Impostos Retidos");
    RepParam("D4", FormatFloat(kMascaraDetalhe, retido));
    RepPrintSection(secao);
    AJaImprimiuImp = true;
  }
  RepParam("D3", "Valor Líquido");
  RepParam("D4", FormatFloat(kMascaraDetalhe, ValorNota(ixSnVALORLIQUIDO)));
  RepPrintSection(secao);
}

void TnTesORGerarBoletoGrafico::ImprimirCabecalhoItens(int secao) {
  auto estilo = [this](const TFontStyles &s) {
    for (const char *nome : kRotulosDetalhe)
      if (TnpqLabel *rotulo = Report->LabelByName(nome))
        rotulo->Font()->SetStyle(s);
  };
  estilo({fsBold});
  RepParam("D1", "Descrição Serviço");
  RepParam("D2", "Quantidade");
  RepParam("D3", "Valor Unitário");
  RepParam("D4", "Valor Total");
  RepPrintSection(secao);
  estilo({});
}

void TnTesORGerarBoletoGrafico::ImprimirResumoNota() {
  for (curServicoNota->First(); !curServicoNota->Eof(); curServicoNota->Next()) {
    RepParam("pValorBruto", FormatFloat(kMascaraDetalhe, ValorNota(ixSnVALORBRUTO)));
    RepParam("pValorLiquido", FormatFloat(kMascaraDetalhe, ValorNota(ixSnVALORLIQUIDO)));
    RepParam("pValorIRRF", FormatFloat(kMascaraDetalhe, ValorNota(ixSnVALORIRRF)));
    RepParam("pValorISSRetido", FormatFloat(kMascaraDetalhe, ValorNota(ixSnVALORISSRETIDO)));
    // INSS is not part of the summary.
    RepParam("pValorPCC", FormatFloat(kMascaraDetalhe,
                                      ValorNota(ixSnVALORCSLL) + ValorNota(ixSnVALORPIS) + ValorNota(ixSnVALORCOFINS)));
    RepPrintSection(11);
  }
}

void TnTesORGerarBoletoGrafico::LimparDetalhe() {
  for (const char *nome : {"D1", "D2", "D3", "D4", "pCodigoMunicipal"})
    RepParam(nome, std::string());
}

bool TnTesORGerarBoletoGrafico::EhLayoutNotaFiscal() const { return Trim(RepParam("pLayoutNotaFiscal")) == "1"; }

// With the logo the area shrinks until it and the lower part fit on the page;
// once they fit, one line prints here and the caller prints the rest from the
// count. The engine is asked at least once, whatever the count.
void TnTesORGerarBoletoGrafico::AjustarLogo(int &linhas) {
  if (!FImage || FImagemLogoEmpresaConfig != dsSim)
    return;
  do {
    if (Report->DllCanPrintSection({{kSecaoDetalhe, linhas}, {10, 1}})) {
      linhas -= 2;
      RepPrintSection(kSecaoDetalhe);
      return;
    }
    --linhas;
  } while (linhas > 0);
}

void TnTesORGerarBoletoGrafico::ImprimirLinhasBranco(int linhas) {
  for (int i = 0; i < linhas; ++i)
    RepPrintSection(kSecaoDetalhe);
}

} // namespace nrw
