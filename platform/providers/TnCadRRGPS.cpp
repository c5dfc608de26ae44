/*
 * Prints GPS slips from a client data set named by reference, registered like the DARF module
 * under three model names during static initialization. For each row Imprimir copies twelve text
 * columns, the due date and the INSS value into report parameters, then prints that row's copies
 * with progress until the rows end or the user stops.
 */
#include "providers/TnCadRRGPS.h"

#include "data/ClientDataSet.h"
#include "engine/Report.h"
#include "rtl/DateTime.h"
#include "rtl/Reference.h"
#include "rtl/SysUtils.h"
#include "suite/RelatorioIrmao.h"

namespace nrw {

namespace {

// One money mask for both the INSS value and the total.
const char *const kMascara = "##,###,##0.00";

// Columns copied as they stand into the variable of the same name with "p" in front.
const char *const kTextos[] = {
    "Nome",          "Endereco",         "Bairro",          "Cep",        "Municipio",  "UF", "NomeCliente",
    "Identificador", "InscricaoCliente", "CodigoPagamento", "NumeroNota", "Competencia"};

// Section 8's lines read each kTextos column as "p" plus its name, with pDataVencimento,
// pValorINSS and pValorTotal, all set per row by Imprimir.
const char *const kDefinicao = R"json({
  "name": "nCadRRGPS",
  "title": "Guia da Previdência Social - GPS",
  "page": {"lines": 66, "columns": 80},
  "sections": [
    {"number": 1, "height": 3, "lines": [
      {"text": "{#title:45} Impresso em {#printDate}  Página {#pageNo:>3}"},
      {"text": "Competência {pCompetencia}"},
      {"text": ""}
    ]},
    {"number": 8, "height": 15, "lines": [
      {"text": "+----------------------------------------------+-------------------------------+"},
      {"text": "| MINISTÉRIO DA PREVIDÊNCIA SOCIAL             | 3 CÓDIGO DE PAGAMENTO {pCodigoPagamento:>7} |"},
      {"text": "| GPS - GUIA DA PREVIDÊNCIA SOCIAL             | 4 COMPETÊNCIA {pCompetencia:>15} |"},
      {"text": "+----------------------------------------------+ 5 IDENTIFICADOR               |"},
      {"text": "| 1 NOME OU RAZÃO SOCIAL / ENDEREÇO            | {pIdentificador:>29} |"},
      {"text": "| {pNome:44} | 6 VALOR DO INSS{pValorINSS:>14} |"},
      {"text": "| {pEndereco:44} | 7                             |"},
      {"text": "| {pBairro:25} CEP {pCep:14} | 8                             |"},
      {"text": "| {pMunicipio:39} - {pUF:2} | 9 VALOR DE OUTRAS ENTIDADES   |"},
      {"text": "+----------------------------------------------+ 10 ATM, MULTA E JUROS         |"},
      {"text": "| 2 VENCIMENTO {pDataVencimento:>31} | 11 TOTAL{pValorTotal:>21} |"},
      {"text": "+----------------------------------------------+-------------------------------+"},
      {"text": "| Retido por {pNomeCliente:36} {pInscricaoCliente:18} NF {pNumeroNota:>6} |"},
      {"text": "+------------------------------------------------------------------------------+"},
      {"text": ""}
    ]}
  ],
  "parameters": [
    {"name": "pQtdPagina", "caption": "Cópias de cada guia", "kind": "integer"},
    {"name": "pImpValorTotal", "caption": "Imprimir o valor total", "kind": "flag"},
    {"name": "pReferClientDataSet", "caption": "Guias (referência)", "kind": "text"},
    {"name": "pDataInicial", "caption": "Data inicial", "kind": "text"},
    {"name": "pDataFinal", "caption": "Data final", "kind": "text"}
  ]
})json";

} // namespace

TnCadRRGPS::TnCadRRGPS(const TnModeloGuia &modelo) : TnDMRelatorioGuia(modelo, kDefinicao) {}

TnCadRRGPS::~TnCadRRGPS() = default;

const std::array<TnModeloGuia, 3> &TnCadRRGPS::Modelos() {
  // Static, so the references kept by modules and registrations stay valid for the whole program.
  static const std::array<TnModeloGuia, 3> modelos = {{
      {kRelatoriosGPS[0], "GPS - Gráfico", "A4", 66, 80},
      {kRelatoriosGPS[1], "GPS - Formulário pré-impresso", "GPS pré-impresso", 66, 80},
      {kRelatoriosGPS[2], "GPS - Formulário contínuo", "Contínuo 80 colunas", 66, 80},
  }};
  return modelos;
}

bool TnCadRRGPS::Registrar() { return RegistrarModelosGuia<TnCadRRGPS>(Modelos()); }

void TnCadRRGPS::Imprimir() {
  TnpqPowerParam &params = *Report()->GetParams();
  // The count comes from pQtdPagina and is read before the data set, so a count that is no integer
  // raises even when no data set is given.
  const int copias = Copias("pQtdPagina");
  TnClientDataSet *ds =
      ReferencedObject<TnClientDataSet>("pReferClientDataSet", params.GetValues("pReferClientDataSet"));
  // A null data set prints nothing.
  if (!ds)
    return;
  // One field per kTextos entry, at the same index, looked up once before the loop.
  TField *textos[std::size(kTextos)];
  for (size_t i = 0; i < std::size(kTextos); ++i)
    textos[i] = ds->FieldByName(kTextos[i]);
  TField *vencimento = ds->FieldByName("DataVencimento");
  TField *valor = ds->FieldByName("ValorINSS");
  const int total = ds->RecordCount();
  int posicao = 0;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    for (size_t i = 0; i < std::size(kTextos); ++i)
      params.SetValues(std::string("p") + kTextos[i], textos[i]->AsString());
    // Formatted again on every row.
    params.SetValues("pDataVencimento", FormatDateTime("dd/mm/yyyy", vencimento->AsDateTime()));
    const std::string inss = FormatFloat(kMascara, valor->AsFloat());
    params.SetValues("pValorINSS", inss);
    // The flag is read on each row; when it is off the total is set empty, so no earlier row's
    // value remains.
    params.SetValues("pValorTotal", params.GetValues("pImpValorTotal") == "1" ? inss : "");
    // A stop ends the whole run, including the rows not yet printed.
    if (!ImprimirCopias(copias, ++posicao, total))
      return;
  }
}

namespace {
// Initialized at namespace scope, so the three names are registered during static initialization
// without any explicit call.
[[maybe_unused]] const bool nrwGPSRegistrado = TnCadRRGPS::Registrar();
} // namespace

} // namespace nrw
