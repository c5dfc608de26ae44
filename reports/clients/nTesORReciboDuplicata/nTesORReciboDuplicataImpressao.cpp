// One receipt: the group's variables, the amount received with fine and
// interest (discount and fee are shown, never added), in figures and in
// words, the sentence in singular or plural, the date line, and section 8
// once per copy.
#include "nTesORReciboDuplicata.h"

#include "app/ValorPorExtenso.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {
const char *const kMascara = "#,##0.00";
const char *const kDataEmBranco = "_____ de ____________ de _____";
} // namespace

void TnTesORReciboDuplicata::ImprimirRecibo() {
  if (FQuantCopias <= 0)
    return;
  DefinirVariaveis();
  for (int copias = FQuantCopias; copias > 0; --copias)
    RepPrintSection(8);
}

void TnTesORReciboDuplicata::DefinirVariaveis() {
  const TnGrupoRecibo &g = FGrupo;
  RepParam("pCodigoCliente", IntToStr(g.codigoCliente));
  RepParam("pRazaoSocial", g.razaoSocial);
  RepParam("pValorCR", "R$ " + FormatFloat(kMascara, g.valorDocumentos));
  RepParam("pMulta", FormatFloat(kMascara, g.multa));
  RepParam("pDesconto", FormatFloat(kMascara, g.desconto));
  RepParam("pJuro", FormatFloat(kMascara, g.juro));
  RepParam("pDataVcto", FormatDateTime("dd/mm/yyyy", g.ultimaData));
  RepParam("pValorTarifa", FormatFloat(kMascara, g.tarifa));
  RepParam("pNumeroDctoCR", g.documentos);
  AValorReceb = g.recebido + g.multa + g.juro;
  RepParam("pValorReceb", "R$ " + FormatFloat(kMascara, AValorReceb));
  RepParam("pValorRecebExt", ValorPorExtenso(AValorReceb, "Real", "Reais"));
  RepParam("pTexto", Sentenca());
  RepParam("pDataExtenso", LinhaData());
}

// Built from the variables just set; two rows or more take the plural, even
// two receipts of one document.
std::string TnTesORReciboDuplicata::Sentenca() const {
  const TnGrupoRecibo &g = FGrupo;
  std::string texto =
      "Declaro que recebi(emos) de " + RepParam("pRazaoSocial") + ", a quantia de " + RepParam("pValorReceb");
  if (g.linhas < 2)
    texto +=
        " referente ao documento " + RepParam("pNumeroDctoCR") + " com valor original de " + RepParam("pValorCR") + ".";
  else
    texto += " referente aos documentos " + RepParam("pNumeroDctoCR") + " com valores originais de " +
             RepParam("pValorCR") + ".";
  if (g.multa > 0)
    texto += " Sendo que R$ " + FormatFloat(kMascara, g.multa) + " são referentes a multa.";
  if (g.juro > 0)
    texto +=
        " A quantia de R$ " + FormatFloat(kMascara, g.juro) + " é referente ao juro cobrado pelo atraso do pagamento. ";
  return texto;
}

// The latest receipt date written out by the definition's variable, or a
// line to fill in by hand (also when the receipts carry no date).
std::string TnTesORReciboDuplicata::LinhaData() const {
  if (RepParam("pImprimirData") != "1" || FGrupo.ultimaData == 0)
    return kDataEmBranco;
  const int indice = Report->IndexOfVar("cadvDataExtenso");
  return Report->EvalVar(indice, {FormatDateTime("dd/mm/yyyy", FGrupo.ultimaData)});
}

} // namespace nrw
