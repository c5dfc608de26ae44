// The run: the amount as typed made a money text (a mistyped amount is
// refused, never printed as 0,00), "municipality - state" of each lookup,
// section 8 once per copy. The dialog limits the typed texts to what the
// receipt has room for.
#include "nTesORReciboAvulso.h"

#include "engine/Dialog.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace nrw {

namespace {

struct TnLimite {
  const char *campo;
  int tamanho;
};
constexpr TnLimite kLimites[] = {{"pNomeReceb", 50}, {"pAssinatura", 50}, {"pProveniente", 100}, {"pEndereco", 60}};

// Money is never above a thousand billion here: more digits are a typing slip.
constexpr size_t kMaxDigitosInteiros = 12;

bool Digitos(const std::string &s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// An amount as a person types it: digits, thousands dots between groups of
// three ("1.234.567"), an optional decimal comma with one or two digits.
bool LerValor(const std::string &texto, double &valor) {
  const size_t virgula = texto.find(',');
  const std::string inteiro = texto.substr(0, virgula);
  const std::string decimais = virgula == std::string::npos ? std::string() : texto.substr(virgula + 1);
  if (virgula != std::string::npos && (!Digitos(decimais) || decimais.size() > 2))
    return false;
  std::string digitos;
  size_t inicio = 0;
  for (bool primeiro = true;; primeiro = false) {
    const size_t ponto = inteiro.find('.', inicio);
    const std::string grupo = inteiro.substr(inicio, ponto == std::string::npos ? std::string::npos : ponto - inicio);
    const bool agrupado = ponto != std::string::npos || !primeiro;
    if (!Digitos(grupo) || (agrupado && (primeiro ? grupo.size() > 3 : grupo.size() != 3)))
      return false;
    digitos += grupo;
    if (ponto == std::string::npos)
      break;
    inicio = ponto + 1;
  }
  if (digitos.size() > kMaxDigitosInteiros)
    return false;
  valor = StrToFloat(digitos + (decimais.empty() ? "" : "," + decimais));
  return true;
}

} // namespace

TnTesORReciboAvulso::TnTesORReciboAvulso(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORReciboAvulso::~TnTesORReciboAvulso() = default;

void TnTesORReciboAvulso::ImprimirInterno() {
  TnpqPowerParam *params = Report->GetParams();
  RepParam("pValor", Valor());
  RepParam("pCidadeEstado", CidadeEstado("pCidade"));
  RepParam("pCidadeEstado2", CidadeEstado("pCidade2"));
  const int vias = params->Param("pQuantidadeVia")->GetAsInteger();
  for (int via = 1; via <= vias; ++via) {
    RepParam("pNumeroVia", via);
    Report->RepPrintSection(8);
  }
}

// A blank amount is 0,00; any other text must be an amount.
std::string TnTesORReciboAvulso::Valor() const {
  TnpqParamItem *recibo = Report->GetParams()->Param("pRecibo");
  const std::string texto = Trim(recibo->GetAsString());
  double valor = 0;
  if (!texto.empty() && !LerValor(texto, valor))
    throw EnParam(recibo, "Valor do recibo inválido: '" + texto +
                              "'. Informe o valor com vírgula decimal e, se quiser, pontos de milhar (1.234,56).");
  return FormatFloat("#,##0.00", valor);
}

// "name - state" of the chosen municipality; empty without a choice.
std::string TnTesORReciboAvulso::CidadeEstado(const char *parametro) const {
  const TnpqPowerParam *params = Report->GetParams();
  const Variant nome = params->PegarValorLookup(parametro, "NomeMunic");
  const Variant estado = params->PegarValorLookup(parametro, "SiglaEstado");
  if (nome.isNull() || estado.isNull())
    return "";
  return VarToStr(nome) + " - " + VarToStr(estado);
}

// Without the inherited step: the lengths are all this dialog needs.
void TnTesORReciboAvulso::DepoisConfigurar(TWinControl *) {
  for (const TnLimite &limite : kLimites) {
    TnFraControle *controle = Report->EdFindFieldControl(limite.campo);
    if (!controle)
      continue;
    auto *editor = dynamic_cast<TnFraCtrlNDEdit *>(controle);
    if (!editor)
      throw EInvalidCast("Invalid class typecast");
    editor->Edit()->MaxLength = limite.tamanho;
  }
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORReciboAvulso)
