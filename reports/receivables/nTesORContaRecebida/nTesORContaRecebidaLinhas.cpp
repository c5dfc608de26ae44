// The walk over the receipts and cash invoices: the amounts of each line,
// the line, the day totals and the grand total (per office with pQuebra "2").
//
// The prorated amounts, the received share and the balance are rounded to 2
// decimals; the open value and the sums of the totals are not.
#include "nTesORContaRecebida.h"

#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

double R2(double valor) { return RoundValor(valor, 2); }

// A quotient over a zero divisor counts as 0: an invoice or receivable
// without value has no share to prorate by.
double Quociente(double dividendo, double divisor) { return divisor == 0 ? 0 : dividendo / divisor; }

// An amount wider than its column (1.000.000.000,00 and more) would push the
// line past the page: the line's amounts, or the total's, then print on two
// lines, every other one on the second, each still ending where its column
// ends.
constexpr size_t kLarguraValor = 14;
constexpr const char *kValoresLargos = "pValoresLargos";

} // namespace

void TnTesORContaRecebida::ImprimirRecebimentos(TnClientDataSet *servicosNota) {
  TnClientDataSet &contas = *FCurConta;
  const TnMapperContas &m = *FMapRecebimento;
  const bool porEscritorio = RepParam("pQuebra") == "2";
  const int total = contas.RecordCount();
  int feitas = 0;
  // The breaks compare the next row with the last printed one: a row the
  // service filter leaves out neither closes nor hides a total.
  bool diaAberto = false, escritorioAberto = false;
  TDateTime dataImpressa = 0;
  int escritorioImpresso = 0;

  contas.First();
  while (!contas.Eof()) {
    RepParam("pNomeEscritorio", TituloEscritorio());
    TnValores v{};
    if (ValoresLinha(servicosNota, v)) {
      ImprimirLinha(v);
      dataImpressa = m.DataRctoCR->AsDateTime();
      escritorioImpresso = m.CodigoEscrit->AsInteger();
      diaAberto = escritorioAberto = true;
    }
    if (Report->CSLShowProgress(++feitas, total))
      return;

    contas.Next();
    const bool fim = contas.Eof();
    const bool outraData = fim || m.DataRctoCR->AsDateTime() != dataImpressa;
    const bool outroEscritorio = fim || m.CodigoEscrit->AsInteger() != escritorioImpresso;
    if (porEscritorio) {
      if (diaAberto && (outraData || outroEscritorio)) {
        ImprimirTotal("Total do Dia", FTotalDia);
        diaAberto = false;
      }
      if (escritorioAberto && outroEscritorio) {
        ImprimirTotalGeral();
        escritorioAberto = false;
      }
    } else {
      if (diaAberto && outraData) {
        ImprimirTotal("Total do Dia", FTotalDia);
        diaAberto = false;
      }
      if (fim)
        ImprimirTotalGeral();
    }
  }
}

bool TnTesORContaRecebida::ValoresLinha(TnClientDataSet *servicosNota, TnValores &v) {
  const TnMapperContas &m = *FMapRecebimento;
  const bool aVista = m.VistaPrazo->AsInteger() == 1;
  if (!aVista && servicosNota) {
    if (!ValoresServico(*servicosNota, v))
      return false;
  } else {
    v[vRecebido] = m.ValorRctoCR->AsFloat();
    v[vDesconto] = m.DescontoRctoCR->AsFloat();
    v[vDevolver] = m.ValorDevolver->AsFloat();
    v[vMultaJuro] = m.MultaJuro->AsFloat();
    v[vTarifa] = m.ValorTarifa->AsFloat();
  }

  if (aVista) {
    v[vAberto] = m.ValorCR->AsFloat();
    v[vSaldo] = 0;
    v[vRetido] = m.ValorRetido->AsFloat();
  } else {
    v[vAberto] = SomenteTarifa(v) ? 0
                                  : m.ValorCR->AsFloat() -
                                        SomaRecebidoAnterior(m.CodigoEscrit->AsInteger(), m.SeqCR->AsInteger(),
                                                             m.NumeroDctoCR->AsString(), m.DataRctoCR->AsDateTime());
    v[vSaldo] = R2(v[vAberto] - v[vRecebido] - v[vDesconto]);
    if (v[vSaldo] < 0)
      v[vSaldo] = 0;
    v[vRetido] = ImpostoRetidoDocumento();
  }
  v[vRecebidoMultaJuro] = v[vRecebido] + v[vMultaJuro];
  return true;
}

// The listed services' share of a term receipt: the invoice's services are
// walked from its first service row.
bool TnTesORContaRecebida::ValoresServico(TnClientDataSet &servicosNota, TnValores &v) {
  const TnMapperContas &m = *FMapRecebimento;
  const TnMapperServicoNota &s = *FMapServicoNotas;
  const int escritorio = m.CodigoEscrit->AsInteger();
  const std::string serie = m.SerieNS->AsString();
  const int numero = m.NumeroNS->AsInteger();
  if (!servicosNota.FindKey({Variant(escritorio), Variant(serie), Variant(numero)}))
    return false;

  const double base = R2(s.ValorLiquido->AsFloat() + s.ValorBonif->AsFloat());
  const double liquido = s.ValorLiquido->AsFloat();
  double parte = 0;
  while (!servicosNota.Eof() && s.CodigoEscrit->AsInteger() == escritorio && s.SerieNS->AsString() == serie &&
         s.NumeroNS->AsInteger() == numero) {
    parte = R2(parte + R2(Quociente(s.ValorTotalServNotaItem->AsFloat(), s.ValorServico->AsFloat()) * base));
    servicosNota.Next();
  }

  const double valorCR = m.ValorCR->AsFloat();
  const double percentual = Quociente((m.ValorRctoCR->AsFloat() + m.DescontoRctoCR->AsFloat()) * 100, valorCR);
  v[vDesconto] = R2(Quociente(m.DescontoRctoCR->AsFloat() * parte, base));
  v[vDevolver] = R2(Quociente(m.ValorDevolver->AsFloat() * parte, base));
  v[vMultaJuro] = R2(Quociente(m.MultaJuro->AsFloat() * parte, base));
  v[vTarifa] = R2(Quociente(m.ValorTarifa->AsFloat() * parte, base));
  // An installment carries its part of the invoice.
  if (Pos("-", m.NumeroDctoCR->AsString()) > 0)
    parte = parte * Quociente(valorCR * 100, liquido) / 100;
  v[vRecebido] = R2(parte * percentual / 100 - v[vDesconto]);
  return true;
}

void TnTesORContaRecebida::ImprimirLinha(const TnValores &v) {
  const TnMapperContas &m = *FMapRecebimento;
  RepParam("R1D0", FormatDateTime("dd/mm/yyyy", m.DataRctoCR->AsDateTime()));
  RepParam("R2D0", IntToStr(m.CodigoCliente->AsInteger()));
  RepParam("R3D0", m.RazaoSocialCliente->AsString());
  RepParam("R4D0", m.NumeroDctoCR->AsString());
  RepParam("R5D0", FormatDateTime("dd/mm/yyyy", m.DataVctoCR->AsDateTime()));
  static const TnValor kColunas[] = {vAberto, vRecebido, vSaldo, vMultaJuro, vDesconto, vTarifa, vDevolver, vRetido};
  int coluna = 6;
  bool largos = false;
  for (TnValor valor : kColunas) {
    const std::string texto = FormatFloat(FMascara, v[valor]);
    largos = largos || texto.size() > kLarguraValor;
    RepParam("R" + std::to_string(coluna++) + "D0", texto);
  }
  RepParam(kValoresLargos, largos ? "1" : "");
  RepParam("pNfse", Trim(m.NfseNumero->AsString()));

  // The grand total counts a document's open value at its first line and
  // keeps the balance after its latest.
  const Variant escritorio(m.CodigoEscrit->AsInteger()), documento(m.NumeroDctoCR->AsString());
  const bool contado = FCdsDoc->FindKey({escritorio, documento});
  for (int i = 0; i < vQuantidade; ++i) {
    FTotalDia[i] += v[i];
    if (!contado || (i != vSaldo && i != vAberto))
      FTotalGeral[i] += v[i];
  }
  if (contado)
    FTotalGeral[vSaldo] = FTotalGeral[vSaldo] - v[vAberto] + v[vSaldo];

  RepParam("pParcial", v[vAberto] > v[vRecebidoMultaJuro] + v[vDesconto] ? "P" : "");
  RepPrintSection(8);
  if (!SomenteTarifa(v)) {
    FCdsDoc->Append();
    FCdsDoc->Fields(0)->SetValue(escritorio);
    FCdsDoc->Fields(1)->SetValue(documento);
    FCdsDoc->Post();
  }
}

void TnTesORContaRecebida::ImprimirTotal(const std::string &descricao, TnValores &total) {
  RepParam("pDescrTotal", descricao);
  bool largos = false;
  for (int i = 0; i < vQuantidade; ++i) {
    const std::string texto = FormatFloat(FMascara, total[i]);
    // Received with fine and interest has a line of its own.
    largos = largos || (i != vRecebidoMultaJuro && texto.size() > kLarguraValor);
    RepParam("R" + std::to_string(i + 1), texto);
    total[i] = 0;
  }
  RepParam(kValoresLargos, largos ? "1" : "");
  RepPrintSection(9);
}

void TnTesORContaRecebida::ImprimirTotalGeral() {
  ImprimirTotal("Total Geral", FTotalGeral);
  Report->SetCSLIsPageEnd(true);
  Report->SetPageNo(0);
}

} // namespace nrw
