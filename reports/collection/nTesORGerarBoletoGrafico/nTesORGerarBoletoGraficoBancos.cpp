// What each bank prints its own way: the document number with its NFS-e,
// the NFS-e line of bank 341, and the bank, agency, beneficiary-code and
// caption variants. The bank is the account's, the same for every slip.
#include "nTesORGerarBoletoGrafico.h"

#include "data/ClientDataSet.h"
#include "data/TextHelpers.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"
#include "suite/CodigoBeneficiarioCEF.h"

namespace nrw {

namespace {

// First n characters, left-padded with zeros to largura. For example, "12" with 3 gives "012", and
// "23712" with 3 gives "237".
std::string Primeiros(const std::string &texto, int n, int largura) {
  return PreencherEsquerda(Copy(texto, 1, n), largura, '0');
}

} // namespace

// The agency as an integer, padded to 4.
std::string TnTesORGerarBoletoGrafico::Agencia4() const {
  // Going through an integer drops leading zeros before re-padding; an agency longer than four
  // digits is not cut.
  return PreencherEsquerda(IntToStr(FCaixaConta->Fields(ixNumeroAgencia)->AsInteger()), 4, '0');
}

std::string TnTesORGerarBoletoGrafico::AgenciaCodigoBeneficiario() const {
  const std::string cedente = TextoConta(ixCodigoCedente);
  // A 7-digit CEF beneficiary code gets " / " (as in "0123 / 1234567"); other codes get ".".
  return Agencia4() + (EhCodigoBeneficiario7DigitosCEF(cedente) ? " / " : ".") + cedente;
}

std::string TnTesORGerarBoletoGrafico::MontarNumeroDcto() const {
  const std::string numero = Texto(ixNumeroDcto);
  const TField *nfse = FInformBoleto->Fields(ixNfseNumero);
  // Bank 341 shows the NFS-e on its own line through MontarNumeroNfse instead.
  if (FBanco == 341 || nfse->IsNull())
    return numero;
  // Whole: invoices numbered alike up to their eighth digit stay apart.
  return numero + " NFSe: " + nfse->AsString();
}

std::string TnTesORGerarBoletoGrafico::MontarNumeroNfse() const {
  const TField *nfse = FInformBoleto->Fields(ixNfseNumero);
  if (FBanco != 341 || nfse->IsNull())
    return "";
  // A definition without the parameter lists no NFS-e.
  TnpqPowerParam *params = Report->GetParams();
  // Parameter checking is off only for this lookup and restored right after.
  const bool checar = params->CheckParam();
  params->SetCheckParam(false);
  const TnpqParamItem *listar = params->Param("pListarNfse");
  params->SetCheckParam(checar);
  if (!listar || listar->GetAsInteger() != 1)
    return "";
  return "Número NFS-e: " + nfse->AsString();
}

void TnTesORGerarBoletoGrafico::DefinirVariantesBanco() {
  if (FBanco == 756)
    RepParam("pEspecieDocumentoExibir", Trim(Copy(RepParam("pEspecieDocumento"), 1, 5)));
  else if (FBanco == 85)
    RepParam("pEspecieDocumentoExibir", RepParam("pEspecieDocumento"));
  auto contaDigito = [this] { return TextoConta(ixNumeroConta) + "-" + TextoConta(ixDigitoConta); };
  if (FBanco == 422)
    RepParam("pCodigoCedente", contaDigito());

  switch (FBanco) {
  case 409:
    // Only tipo 1 uses the registered captions; any other value, 0 included, shows agency and
    // account.
    if (FTipoCobranca == 1) {
      RepParam("pTituloSemComRegistro", "Agência / Cód. Cedente");
      RepParam("pCob", "5539-5");
    } else {
      RepParam("pTituloSemComRegistro", "Agência / Conta");
      RepParam("pCodigoCedente", contaDigito());
      RepParam("pCob", "7744-5");
    }
    break;
  case 27:
    // Any tipo other than 336 or 1 leaves both bank-27 parameters as they were.
    if (FTipoCobranca == 336) {
      RepParam("pTituloAgenciaCodigoCedente", "Código Cedente");
      RepParam("pAgenciaCodigoCedente", Texto(ixConvenioBescTRX));
    } else if (FTipoCobranca == 1) {
      RepParam("pTituloAgenciaCodigoCedente", "Agência / Código Cedente");
      RepParam("pAgenciaCodigoCedente", Agencia4() + " / " + TextoConta(ixCodigoCedente));
    }
    break;
  case 748:
    RepParam("pNumeroAgencia",
             PreencherEsquerda(TextoConta(ixNumeroAgencia), 4, '0') + "." + PreencherEsquerda(ADigitoAgencia, 2, '0'));
    RepParam("pCodigoCedente", Primeiros(TextoConta(ixCodigoCedente), 5, 5));
    break;
  case 356:
  case 275:
    RepParam("pCodigoCedente", Primeiros(TextoConta(ixCodigoCedente), 7, 7));
    break;
  case 41:
    // The beneficiary code keeps only its digits, padded to 9.
    RepParam("pCodigoCedente", PreencherEsquerda(LimparStrToInteger(TextoConta(ixCodigoCedente), "0"), 9, '0'));
    break;
  case 8:
  case 351:
  case 353:
  case 33:
    // Three-digit bank code; only bank 33 appends "-7".
    RepParam("pCodigoBanco", Primeiros(TextoConta(ixCodigoBanco), 3, 3) + (FBanco == 33 ? "-7" : ""));
    break;
  case 756: {
    const std::string digito = Trim(ADigitoAgencia);
    // An empty digit hides the separator too.
    RepParam("pDigitoAgencia", digito.empty() ? std::string() : " / " + digito);
    break;
  }
  case 85:
    RepParam("pCodigoBanco", Primeiros(TextoConta(ixCodigoBanco), 3, 3) + "-1");
    break;
  default:
    break;
  }
}

} // namespace nrw
