// The labels: the ten label parameters from the office, the billing address
// or the client's own address, and one label (or the office's copies) each.
#include "nTesOREtiqueta.h"

#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"
#include "suite/LinhaEndereco.h"

namespace nrw {

namespace {

using TnNomes = std::array<const char *, TnTesOREtiqueta::kCamposEndereco>;

// Places of the street line's parts in the lists below; a label is 80 columns wide.
constexpr size_t kLograd = 1, kRua = 2, kNumero = 3, kComplemento = 4;
constexpr int kLarguraEtiqueta = 80;

const TnNomes kParametros = {"pCodigoCliente1", "pLograd",   "pEndereco",    "pNumEnder", "pComplEnder",
                             "pBairroEnder",    "pCepEnder", "pSiglaEstado", "pNomeMunic"};

const TnNomes kColunasCliente = {"CODIGOCLIENTE",   "LOGRADCLIENTE",     "ENDERECOCLIENTE",
                                 "NUMENDERCLIENTE", "COMPLENDERCLIENTE", "BAIRROENDERCLIENTE",
                                 "CEPENDERCLIENTE", "SIGLAESTADO",       "NOMEMUNIC"};

const TnNomes kColunasCobranca = {"CODIGOCLIENTE",    "LOGRADCOBRANCA",     "ENDERECOCOBRANCA",
                                  "NUMENDERCOBRANCA", "COMPLENDERCOBRANCA", "BAIRROENDERCOBRANCA",
                                  "CEPENDERCOBRANCA", "SIGLAESTADO",        "NOMEMUNIC"};

const TnNomes kColunasEscritorio = {"CODIGOESCRIT",  "DESCRTIPOLOGRAD", "ENDERECOESTAB",
                                    "NUMENDERESTAB", "COMPLENDERESTAB", "BAIRROENDERESTAB",
                                    "CEPENDERESTAB", "SIGLAESTADO",     "NOMEMUNIC"};

} // namespace

TnTesOREtiqueta::TnColunas TnTesOREtiqueta::Indices(const TnClientDataSet &ds, const TnNomes &nomes) {
  TnColunas indices{};
  for (int i = 0; i < kCamposEndereco; ++i)
    indices[static_cast<size_t>(i)] = ds.FieldByName(nomes[static_cast<size_t>(i)])->Index();
  return indices;
}

void TnTesOREtiqueta::LocalizarParametros() {
  TnpqPowerParam *params = Report->GetParams();
  FRazaoSocial = params->Add("pRazaoSocial");
  for (size_t i = 0; i < kParametros.size(); ++i)
    FEndereco[i] = params->Add(kParametros[i]);
}

// The texts as stored, nothing formatted or trimmed, except that a street
// line too long for the label's 80 columns, "{pLograd} {pEndereco},
// {pNumEnder} {pComplEnder}", gives up the street's end first, then the
// complement's: the number stays.
void TnTesOREtiqueta::DefinirEndereco(const TnClientDataSet &ds, const TnColunas &colunas) {
  std::array<std::string, kCamposEndereco> textos;
  for (size_t i = 0; i < textos.size(); ++i)
    textos[i] = ds.Fields(colunas[i])->AsString();
  TnEnderecoRua rua{textos[kLograd], textos[kRua], textos[kNumero], textos[kComplemento]};
  EncurtarRua(rua, ", ", kLarguraEtiqueta);
  textos[kRua] = std::move(rua.rua);
  textos[kComplemento] = std::move(rua.complemento);
  for (size_t i = 0; i < FEndereco.size(); ++i)
    FEndereco[i]->SetValue(textos[i]);
}

// Blank or not a number: one label per office; 0 or less: none.
void TnTesOREtiqueta::ImprimirEscritorios() {
  TnClientDataSet &ds = *FDados;
  const TnColunas colunas = Indices(ds, kColunasEscritorio);
  const int ixNome = ds.FieldByName("NOME")->Index();
  const int32_t copias = StrToIntDef(Trim(RepParam("pQuantCopia")), -1);
  const int total = ds.RecordCount();
  int contador = 0;
  for (ds.First(); !ds.Eof();) {
    DefinirEndereco(ds, colunas);
    FRazaoSocial->SetValue(ds.Fields(ixNome)->AsString());
    const int32_t etiquetas = copias == -1 ? 1 : copias;
    for (int32_t i = 0; i < etiquetas; ++i)
      Report->DllPrintLabel();
    ds.Next();
    // The labels always run to the end: a request to stop is not honoured.
    Report->CSLShowProgress(++contador, total);
  }
}

void TnTesOREtiqueta::ImprimirClientes() {
  TnClientDataSet &ds = *FDados;
  TnClientDataSet &cobranca = *FCobranca;
  const TnColunas doCliente = Indices(ds, kColunasCliente);
  const TnColunas daCobranca = Indices(cobranca, kColunasCobranca);
  const int ixRazaoSocial = ds.FieldByName("RAZAOSOCIALCLIENTE")->Index();
  const int ixCodigo = doCliente[0];
  const int total = ds.RecordCount();
  int contador = 0;
  for (ds.First(); !ds.Eof();) {
    FRazaoSocial->SetValue(ds.Fields(ixRazaoSocial)->AsString());
    if (cobranca.FindKey({Variant(ds.Fields(ixCodigo)->AsString())}))
      DefinirEndereco(cobranca, daCobranca);
    else
      DefinirEndereco(ds, doCliente);
    Report->DllPrintLabel();
    ds.Next();
    // The labels always run to the end: a request to stop is not honoured.
    Report->CSLShowProgress(++contador, total);
  }
}

} // namespace nrw
