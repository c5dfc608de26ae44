/*
 * Prints DARF slips from a DARF origin. The module is built with the JSON definition below and
 * registered under three model names during static initialization. Imprimir reads the copy count,
 * the origin and the total flag from the report's parameters, then walks the origin's rows,
 * setting the variables the slip section reads and printing each row's copies until the rows end
 * or the user stops.
 */
#include "providers/TnCadRRDarf.h"

#include "data/ClientDataSet.h"
#include "engine/Report.h"
#include "rtl/DateTime.h"
#include "rtl/Reference.h"
#include "rtl/SysUtils.h"
#include "suite/OrigemDARF.h"
#include "suite/RelatorioIrmao.h"

namespace nrw {

namespace {

// One money mask for both the principal and the total.
const char *const kMascara = "##,###,##0.00";

// Section 8's lines read the variables Imprimir sets per row; pTitulo and pPeriodoApuracao also
// appear in section 1's page header.
const char *const kDefinicao = R"json({
  "name": "nCadRRDarf",
  "title": "DARF - Documento de Arrecadação de Receitas Federais",
  "page": {"lines": 66, "columns": 80},
  "sections": [
    {"number": 1, "height": 3, "lines": [
      {"text": "{#title:80}"},
      {"text": "Período de apuração {pPeriodoApuracao:10} {pTitulo:15} Impresso em {#printDate} Página {#pageNo:>3}"},
      {"text": ""}
    ]},
    {"number": 8, "height": 14, "lines": [
      {"text": "+-------------------------------------------+----------------------------------+"},
      {"text": "| MINISTÉRIO DA FAZENDA                     | 02 APURAÇÃO{pPeriodoApuracao:>21} |"},
      {"text": "| SECRETARIA DA RECEITA FEDERAL DO BRASIL   | 03 CPF/CNPJ {pInscricao:>20} |"},
      {"text": "| Documento de Arrecadação de Receitas      | 04 CÓDIGO DA RECEITA{pCodigoReceita:>12} |"},
      {"text": "| Federais - DARF {pTitulo:25} | 05 NÚMERO DE REFERÊNCIA          |"},
      {"text": "+-------------------------------------------+ 06 VENCIMENTO{pDataVcto:>19} |"},
      {"text": "| 01 NOME / TELEFONE                        | 07 PRINCIPAL{pValorPrincipal:>20} |"},
      {"text": "| {pNome:41} | 08 MULTA                         |", "cutAtWord": true},
      {"text": "|                                           | 09 JUROS E/OU ENCARGOS           |"},
      {"text": "| Retenção na fonte sobre os serviços       | 10 TOTAL{pValorTotal:>24} |"},
      {"text": "| tomados no período de apuração            | 11 AUTENTICAÇÃO BANCÁRIA         |"},
      {"text": "|                                           |                                  |"},
      {"text": "+-------------------------------------------+----------------------------------+"},
      {"text": ""}
    ]}
  ],
  "parameters": [
    {"name": "pQtdPaginas", "caption": "Cópias de cada guia", "kind": "integer"},
    {"name": "pImpValorTotal", "caption": "Imprimir o valor total", "kind": "flag"},
    {"name": "pReferClientDataSet", "caption": "Origem das guias (referência)", "kind": "text"}
  ]
})json";

// A date as "dd/mm/yyyy", formatted again only when it changes: the slips of
// a month share their period and mostly their due date.
class TnDataTexto {
public:
  const std::string &operator()(TDateTime data) {
    // The empty text forces formatting on the first call even when the first date equals the
    // initial 0.
    if (data != data_ || texto_.empty()) {
      data_ = data;
      texto_ = FormatDateTime("dd/mm/yyyy", data);
    }
    // The returned reference holds its text until a later call passes another date.
    return texto_;
  }

private:
  TDateTime data_ = 0;
  std::string texto_;
};

} // namespace

TnCadRRDarf::TnCadRRDarf(const TnModeloGuia &modelo) : TnDMRelatorioGuia(modelo, kDefinicao) {}

TnCadRRDarf::~TnCadRRDarf() = default;

const std::array<TnModeloGuia, 3> &TnCadRRDarf::Modelos() {
  // Static, so the models live as long as the program and the references kept by modules and
  // registrations stay valid.
  static const std::array<TnModeloGuia, 3> modelos = {{
      {kRelatoriosDARF[0], "DARF - Gráfico", "A4", 66, 80},
      {kRelatoriosDARF[1], "DARF - Formulário pré-impresso", "DARF pré-impresso", 66, 80},
      {kRelatoriosDARF[2], "DARF - Formulário contínuo", "Contínuo 80 colunas", 66, 80},
  }};
  return modelos;
}

bool TnCadRRDarf::Registrar() { return RegistrarModelosGuia<TnCadRRDarf>(Modelos()); }

void TnCadRRDarf::Imprimir() {
  TnpqPowerParam &params = *Report()->GetParams();
  // The copy count is read before the origin, so a count that is no integer raises even when the
  // origin is 0.
  const int copias = Copias("pQtdPaginas");
  TnOrigemDARF *origem = ReferencedObject<TnOrigemDARF>("pReferClientDataSet", params.GetValues("pReferClientDataSet"));
  // A null origin prints nothing.
  if (!origem)
    return;
  TnClientDataSet &ds = *origem->Dados();
  // The fields are looked up once before the loop; each row only reads them.
  TField *nome = ds.FieldByName("NOME");
  TField *inscricao = ds.FieldByName("INSCRICAO");
  TField *codigoReceita = ds.FieldByName("CODIGORECEITA");
  TField *periodo = ds.FieldByName("PERIODOAPURACAO");
  TField *dataVcto = ds.FieldByName("DATAVCTO");
  TField *valor = ds.FieldByName("VALORPRINCIPAL");
  const bool comTotal = params.GetValues("pImpValorTotal") == "1";
  // The title is the same for every slip of the origin, so it is set once.
  params.SetValues("pTitulo", origem->TituloDARF());
  // Total and position feed the progress; the position rises before the call, so the first slip is
  // 1 of total.
  const int total = ds.RecordCount();
  int posicao = 0;
  // Two caches, so the period and the due date each keep their own last text.
  TnDataTexto apuracao, vencimento;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    params.SetValues("pNome", nome->AsString());
    params.SetValues("pInscricao", inscricao->AsString());
    params.SetValues("pCodigoReceita", codigoReceita->AsString());
    params.SetValues("pPeriodoApuracao", apuracao(periodo->AsDateTime()));
    params.SetValues("pDataVcto", vencimento(dataVcto->AsDateTime()));
    const std::string principal = FormatFloat(kMascara, valor->AsFloat());
    params.SetValues("pValorPrincipal", principal);
    // With the flag off the total is set empty on each row, so no earlier value is printed.
    params.SetValues("pValorTotal", comTotal ? principal : "");
    // A stop ends the whole run, including the rows not yet printed.
    if (!ImprimirCopias(copias, ++posicao, total))
      return;
  }
}

namespace {
// Initialized at namespace scope, so registration happens during static initialization without any
// explicit call.
[[maybe_unused]] const bool nrwDarfRegistrado = TnCadRRDarf::Registrar();
} // namespace

} // namespace nrw
