// The listing: one line per invoice with its cash account, net, gross and
// withheld amounts, and a totals line, printed also after a stop.
#include "nTesORServicoNotaConferLanc.h"

#include "app/Queries.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

// Called after each section through the run's after-section hook; section 1 brings the heading, 14
// for the listing and 11 for the per-invoice layout.
void TnTesORServicoNotaConferLanc::CabecalhoPagina(TObject *, int _ASection) {
  if (_ASection == 1)
    RepPrintSection(Tipo() == 1 ? 14 : 11);
}

// The withheld amount leaves the office's own ISS out. Sums are unrounded.
void TnTesORServicoNotaConferLanc::PrintListing(TnClientDataSet &notas) {
  notas.First();
  const int total = notas.RecordCount();
  int count = 0;
  double somaLiquido = 0, somaBruto = 0, somaRetido = 0;
  // Opened once with the first invoice's account and refreshed per row below, so each line's D7
  // reads its own invoice's account.
  FCaixaConta = ExecutarSQL("select DescrCaixaConta from CaixaConta  where CodigoCaixaConta = :pCodigoCaixaConta",
                            VarArrayOf({NotaInt(ixCodigoCaixaConta)}));
  while (!notas.Eof()) {
    RefreshSQL(FCaixaConta.get(), VarArrayOf({NotaInt(ixCodigoCaixaConta)}), true);
    const double liquido = NotaValor(ixValorLiquido), bruto = NotaValor(ixValorBruto);
    const double retido = NotaValor(ixValorIRRF) + NotaValor(ixValorINSS) + NotaValor(ixValorPIS) +
                          NotaValor(ixValorCOFINS) + NotaValor(ixValorCSLL) + NotaValor(ixValorISSRetido);
    SetValues("D1", NotaTexto(ixCodigoCliente));
    SetValues("D2", NotaTexto(ixRazaoSocialCliente));
    SetValues("D3", NotaTexto(ixPeriodoNota));
    SetValues("D4", FormatFloat(FMascara, liquido));
    SetValues("D5", NotaData(ixDataEmissao));
    SetValues("D6", NotaData(ixDataVcto));
    SetValues("D7", FCaixaConta->IsEmpty() ? "" : FCaixaConta->Fields(0)->AsString());
    SetValues("D8", FormatFloat(FMascara, bruto));
    SetValues("D9", FormatFloat(FMascara, retido));
    somaLiquido += liquido;
    somaBruto += bruto;
    somaRetido += retido;
    RepPrintSection(15);
    // Checked after the line is printed and summed, so on a stop the totals include the last
    // printed invoice.
    if (Report->CSLShowProgress(++count, total))
      break;
    notas.Next();
  }
  // The totals reuse the line's D4, D8 and D9; D1 to D3 and D5 to D7 still hold the last invoice's
  // values.
  SetValues("D4", FormatFloat(FMascara, somaLiquido));
  SetValues("D8", FormatFloat(FMascara, somaBruto));
  SetValues("D9", FormatFloat(FMascara, somaRetido));
  RepPrintSection(16);
  // Liberar destroys it too, for a run that leaves by an exception.
  DestruirSQL(FCaixaConta);
}

} // namespace nrw
