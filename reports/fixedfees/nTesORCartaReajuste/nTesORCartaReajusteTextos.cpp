// The letter's texts: the date line (once), the reference, client and
// footer (per letter) and the body, written as the office has always sent it.
#include "nTesORCartaReajuste.h"

#include "app/SQLDataSet.h"
#include "data/SqlLiterals.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

// Each pair of these separates the paragraphs of the letter's body.
const char *const kQuebra = "\r\n";

// A column of the office's row; "" when the office has none.
std::string Coluna(const TnClientDataSet &escritorio, const char *nome) {
  // With no office row every column is empty, so the footer still prints its separators.
  return escritorio.IsEmpty() ? "" : escritorio.FieldByName(nome)->AsString();
}

} // namespace

void TnTesORCartaReajuste::MontarDataExtenso() {
  // The city comes from the default address (PADRAO = '1') of the person whose code equals the
  // office code, given as municipality name and state abbreviation.
  const Variant cidade = nDMSQLDataSet()->PegarValorCampo(
      "PESSOAENDERECO PE inner join VENDERECO VE on PE.CODIGOENDERECO = VE.CODIGOENDERECO",
      "VE.NOMEMUNIC || ' ' || VE.SIGLAESTADO",
      "PE.CODIGOPESSOAFIN = " + ValorParaSQL(Variant(FCodigoEscrit)) +
          " and PE.PADRAO = " + ValorParaSQL(Variant(std::string("1"))));
  // The result is the city followed by ", d de mmmm de yyyy" formatted from the letter date.
  RepParam("pDataExtenso", VarToStr(cidade) + FormatDateTime(", d \"de\" mmmm \"de\" yyyy", FDataCarta));
}

void TnTesORCartaReajuste::MontarCabecalhoRodape() {
  const TnClientDataSet &e = *FCdsEscritorio;
  // The reference line is the dialog's subject with "Ref.: " in front.
  RepParam("pTextoEtiqueta", "Ref.: " + RepParam("pAssunto"));
  RepParam("pNomeCliente", FCdsDadosReajuste->FieldByName("NOME")->AsString());
  // The footer joins the office's address, phone and web page, using the fixed separators shown.
  RepParam("pTextoRodape", "End: " + Coluna(e, "ENDERECOESTAB") + ", " + Coluna(e, "NUMENDERESTAB") + "-" +
                               Coluna(e, "COMPLENDERESTAB") + " " + Coluna(e, "BAIRROENDERESTAB") + " " +
                               Coluna(e, "NOMEMUNIC") + "-" + Coluna(e, "SIGLAESTADO") + " " + Coluna(e, "NUMEROFONE") +
                               " " + Coluna(e, "PAGINAINTERNET"));
}

void TnTesORCartaReajuste::MontarTextoCarta() {
  // The percentage is printed with four decimal places, so 5.5 appears as 5.5000 (with the
  // report's decimal separator).
  const std::string texto =
      std::string("      Por meio desta agradecemos a parceria, e aproveitamos para lhes informar para que vossa "
                  "empresa continue primando por qualidade e excelência na prestação dos serviços, a partir deste "
                  "mês o valor de vossos serviços junto a empresa ") +
      Coluna(*FCdsEscritorio, "NOMEESTAB") + " será reajustado em " + FormatFloat("0.0000", FPercentualReajuste) +
      "% cujo índice utilizado é " + RepParam("pIndiceMonetario") + "." + kQuebra + kQuebra +
      "      Salientamos que, o reajuste é previsto em cláusula contratual, " +
      "aplicável a cada vigência contratual." + kQuebra + kQuebra + "      Certos de sua compreensão, nos " +
      "colocamos a seu dispor para sanar qualquer dúvida que por ventura houver.";
  // The body is stored in pTextoMemo through the report's parameters, and section 8 then prints
  // the letter.
  Report->GetParams()->SetValues("pTextoMemo", texto);
  RepPrintSection(8);
}

} // namespace nrw
