// The option lists of the dialog by remittance layout: fine, interest,
// occurrence and species of title. Texts, values and defaults are the
// provider's codes, kept exactly (en dashes, double blanks, trailing blanks).
#include "nTesORRemessa.h"

#include "engine/Dialog.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

// One species list is shared by up to three layouts, with the default value the editor takes.
struct TnListaEspecie {
  // Unused slots are zero, and EspeciesDoLayout skips them, so layout 0 (a blank or non-numeric
  // layout) matches no entry.
  int layouts[3]; // 0 ends the list
  const char *padrao;
  // Entries are "text=value" pairs separated by CRLF, the form SetNomesValores is given.
  const char *lista; // no line break after the last entry
};

// The first 22 species of the full list; layout 1 ends it with "Outros=23",
// layouts 3 and 27 with "Outros=99".
#define NRW_ESPECIES_COMPLETAS                       \
  "CH - Cheque=1\r\n"                                \
  "DM - Duplicata Mercantil=2\r\n"                   \
  "DMI - Duplicata Mercantil p/ Indicação=3\r\n"   \
  "DS - Duplicata de Serviço=4\r\n"                 \
  "DSI - Duplicata de Serviço p/ Indicação=5\r\n" \
  "DR - Duplicata Rural=6\r\n"                       \
  "LC - Letra de Cambio=7\r\n"                       \
  "NCC - Nota de Credito Comercial=8\r\n"            \
  "NCE - Nota de Credito A Exportação=9\r\n"       \
  "NCI - Nota de Credito Industrial=10\r\n"          \
  "NCR - Nota de Credito Rural=11\r\n"               \
  "NP - Nota Promissória=12\r\n"                    \
  "NPR - Nota Promissória Rural=13\r\n"             \
  "TM - Triplicata Mercantil=14\r\n"                 \
  "TS - Triplicata de Serviço=15\r\n"               \
  "NS - Nota de Seguro=16\r\n"                       \
  "RC - Recibo=17\r\n"                               \
  "FAT - Fatura=18\r\n"                              \
  "ND - Nota de Debito=19\r\n"                       \
  "AP - Apólice de Seguro=20\r\n"                   \
  "ME - Mensalidade Escolar=21\r\n"                  \
  "PC - Parcela de Consorcio=22\r\n"

// Each layout number appears in only one entry, so the search order does not matter. A layout in
// no entry, such as 13 or 50, gets no species list. Each default is written exactly as one of its
// list's values, e.g. "04" with its zero for layouts 23 and 25.
const TnListaEspecie kEspecies[] = {
    {{1}, "2", NRW_ESPECIES_COMPLETAS "Outros=23"},
    {{3, 27}, "2", NRW_ESPECIES_COMPLETAS "Outros=99"},
    {{4},
     "2",
     "DM - Duplicata Mercantil=1\r\n"
     "NP - Nota Promissória=2\r\n"
     "DS - Duplicata de Prestação de Serviços=3\r\n"
     "NS - Nota de Seguro=5\r\n"
     "LC - Letra de Câmbio=6\r\n"
     "OU - Outros=9"},
    {{5},
     "2",
     "CH - Cheque=1\r\n"
     "DM - Duplicata Mercantil=2\r\n"
     "DMI - Duplicata Mercantil p/ Indicação=3\r\n"
     "DS - Duplicata de Serviço=4\r\n"
     "DSI - Duplicata de Serviço p/ Indicação=5\r\n"
     "DR - Duplicata Rural=6\r\n"
     "LC - Letra de Câmbio=7\r\n"
     "NCC - Nota de Crédito Comercial=8\r\n"
     "NCE - Nota de Crédito a Exportação=9\r\n"
     "NCI - Nota de Crédito Industrial=10\r\n"
     "NCR - Nota de Crédito Rural=11\r\n"
     "NP - Nota Promissória=12\r\n"
     "NPR - Nota Promissória Rural=13\r\n"
     "TM - Triplicata Mercantil=14\r\n"
     "TS - Triplicata de Serviço=15\r\n"
     "NS - Nota de Seguro=16\r\n"
     "RC - Recibo=17\r\n"
     "ND - Nota de Débito=19\r\n"
     "AP - Apólice de Seguro=20"},
    {{7},
     "A",
     "Duplicata Mercantil por Indicação (DMI)=A\r\n"
     "Duplicata Rural (DR)=B\r\n"
     "Nota Promissória (NP)=C\r\n"
     "Nota Promissória Rural (NR)=D\r\n"
     "Nota de Seguros (NS)=E\r\n"
     "Recibo (RC)=G\r\n"
     "Letra de Câmbio (LC)=H\r\n"
     "Nota de Débito (ND)=I\r\n"
     "Duplicata de Serviço por Indicação (DSI)=J\r\n"
     "Outros (OS)=K"},
    {{9},
     "1",
     "Duplicata=1\r\n"
     "Nota  Promissória=2\r\n"
     "Nota  de  Seguro=3\r\n"
     "Cobrança  Seriada=4\r\n"
     "Recibo=5\r\n"
     "Letra  de  Câmbio=10\r\n"
     "Duplicata  Prestação  de  Serviço=11\r\n"
     "Outros=99"},
    {{11},
     "1",
     "DM - Duplicata Mercantil=1\r\n"
     "NP - Nota Promissória=2\r\n"
     "RC - Recibo=5\r\n"
     "LC - Letra de Cambio=10\r\n"
     "DS - Duplicata de Serviço=11\r\n"
     "Outros=99"},
    {{15, 16},
     "12",
     "Duplicata=1\r\n"
     "Nota Promissória=2\r\n"
     "Nota de Seguro=3\r\n"
     "Cobrança Seriada=4\r\n"
     "Recibo=5\r\n"
     "Letras de Câmbio=10\r\n"
     "Nota de Débito=11\r\n"
     "Duplicata de Serviço=12\r\n"
     "Outros=99"},
    {{17},
     "2",
     "DM - Duplicata Mercantil=2\r\n"
     "DS - Duplicata de Serviço=4\r\n"
     "NP - Nota Promissória=12\r\n"
     "RC - Recibo=17\r\n"
     "AP - Apólice de Seguro=20"},
    {{19},
     "1",
     "Duplicata Mercantil=1\r\n"
     "Nota Promissória=2\r\n"
     "Nota de Seguro=3\r\n"
     "Mensalidade Escolar=4\r\n"
     "Recibo=5\r\n"
     "Contrato=6\r\n"
     "Cosseguros=7\r\n"
     "Duplicata de Serviço=8\r\n"
     "Letra de Câmbio=9\r\n"
     "Nota de Débitos=13\r\n"
     "Documento de Dívida=15\r\n"
     "Encargos Condominiais=16\r\n"
     "Conta de Prestação de Serviços=17\r\n"
     "Diversos=99"},
    {{21},
     "2",
     "DM - DUPLICATA MERCANTIL=2\r\n"
     "DS - DUPLICATA DE SERVIÇO=4\r\n"
     "DR - DUPLICATA RURAL=6\r\n"
     "LC - LETRA DE CÂMBIO=7\r\n"
     "NCC - NOTA DE CRÉDITO COMERCIAL=8\r\n"
     "NCI - NOTA DE CRÉDITO INDUSTRIAL=10\r\n"
     "NP - NOTA PROMISSÓRIA=12\r\n"
     "NPR - NOTA PROMISSÓRIA RURAL=13\r\n"
     "NS - NOTA DE SEGURO=16\r\n"
     "RC - RECIBO=17\r\n"
     "ND - NOTA DE DÉBITO=19\r\n"
     "AP - APÓLICE DE SEGURO=20\r\n"
     "OUTROS=99"},
    {{23, 25},
     "04",
     "Cobrança Direta=04\r\n"
     "Cobrança Escritural=06\r\n"
     "CCB=08"},
    {{24},
     "DM",
     "Apólice de Seguro=AP\r\n"
     "Dívida Ativa da União=DU\r\n"
     "Dívida Ativa do Estado=DE\r\n"
     "Dívida Ativa do Município=DP\r\n"
     "Duplicata Mercantil=DM\r\n"
     "Duplicata de Prest. Serviço=DS\r\n"
     "Letra de Cambio=LC\r\n"
     "Nota de Débito=ND\r\n"
     "Recibo=RC\r\n"
     "Nota de Seguro=SG\r\n"
     "Nota Promissoria=NP"},
    {{26, 28, 29},
     "02",
     "DM – Duplicata Mercantil=02\r\n"
     "DS – Duplicata de Serviço=04\r\n"
     "LC – Letra de Câmbio=07\r\n"
     "NP – Nota Promissória=12\r\n"
     "RC – Recibo=17\r\n"
     "ND – Nota de Débito=19\r\n"
     "NS – Nota de Serviço=20\r\n"
     "Outros=99"},
    {{31},
     "02",
     "CH - Cheque=01\r\n"
     "DM - Duplicata Mercantil=02\r\n"
     "DMI - Duplicata Mercantil p/ Indicação=03\r\n"
     "DS - Duplicata de Serviço=04\r\n"
     "DSI - Duplicata de Serviço p/ Indicação=05\r\n"
     "DR - Duplicata Rural=06\r\n"
     "LC - Letra de Câmbio=07\r\n"
     "NCC - Nota de Crédito Comercial=08\r\n"
     "NCE - Nota de Crédito a Exportação=09\r\n"
     "NCI - Nota de Crédito Industrial=10\r\n"
     "NCR - Nota de Crédito Rural=11\r\n"
     "NP - Nota Promissória=12\r\n"
     "NPR - Nota Promissória Rural=13\r\n"
     "TM - Triplicata Mercantil=14\r\n"
     "TS - Triplicata de Serviço=15\r\n"
     "NS - Nota de Seguro=16\r\n"
     "RC - Recibo=17\r\n"
     "FAT - Fatura=18\r\n"
     "ND - Nota de Débito=19\r\n"
     "AP - Apólice de Seguro=20\r\n"
     "ME - Mensalidade Escolar=21\r\n"
     "PC - Parcela de Consórcio=22\r\n"
     "NF - Nota Fiscal=23\r\n"
     "DD - Documento de Dívida=24\r\n"
     "CPR - Cédula de Produto Rural =25\r\n"
     "WA - Warrant=26\r\n"
     "DAE - Dívida Ativa de Estado=27\r\n"
     "DAM - Dívida Ativa de Município=28\r\n"
     "DAU - Dívida Ativa da União=29\r\n"
     "EC - Encargos Condominais=30\r\n"
     "OU - Outros=99"},
    {{84},
     "02",
     "Duplicata Mercantil=01 \r\n"
     "Nota Promissória=02 \r\n"
     "Nota de Seguro=03\r\n"
     "Cobrança Seriada=04\r\n"
     "Recibo=05\r\n"
     "Letras de Câmbio=10\r\n"
     "Nota de Débito=11\r\n"
     "Duplicata de Serviço=12\r\n"
     "Boleto de Proposta=30"},
};

#undef NRW_ESPECIES_COMPLETAS

// Layout 9's list for an emission kind other than 1.
const TnListaEspecie kEspeciesLayout9OutraEmissao = {{9},
                                                     "21",
                                                     "Duplicata=21\r\n"
                                                     "Nota Promissória=22\r\n"
                                                     "Nota de Seguro=23\r\n"
                                                     "Cobrança Seriada=24\r\n"
                                                     "Recibo=25\r\n"
                                                     "Letra de Câmbio=30\r\n"
                                                     "Duplicata Prestação de Serviço=31\r\n"
                                                     "Outros=39"};

// The search returns the first entry that names the layout, or null when none does. For example,
// 27 finds the second entry, which ends with "Outros=99" and defaults to "2".
const TnListaEspecie *EspeciesDoLayout(int layout) {
  for (const TnListaEspecie &e : kEspecies)
    for (int l : e.layouts)
      if (l != 0 && l == layout)
        return &e;
  return nullptr;
}

// Layouts 13 and 30 get this list.
const char *const kOcorrenciasCompletas = "Registro de Títulos=01\r\n"
                                          "Solicitação de Baixa=02\r\n"
                                          "Concessão de Abatimento=04\r\n"
                                          "Cancelamento de Abatimento=05\r\n"
                                          "Alteração de Vencimento=06\r\n"
                                          "Alteração de Seu Número=08\r\n"
                                          "Instrução para Protestar=09\r\n"
                                          "Instrução para Sustar Protesto=10\r\n"
                                          "Instrução para Dispensar Juros=11\r\n"
                                          "Alteração de Pagador=12\r\n"
                                          "Alteração de Outros Dados=31\r\n"
                                          "Baixa - Pagamento Direto ao Beneficiário=34";

// Every other layout, 0 included, gets this list.
const char *const kOcorrenciasBasicas = "Inclusão=01\r\n"
                                        "Pedido de baixa=02\r\n"
                                        "Alteração de vencimento=06\r\n"
                                        "Pedido de Protesto=09\r\n"
                                        "Sustar protesto e baixar título=18\r\n"
                                        "Sustar protesto e manter carteira=19";

} // namespace

// Layout 17 drops "Sem Multa=0", so 1 and 2 remain. The default "1" is Valor Fixo in both versions
// of the list.
void TnTesORRemessa::ConfiguraComboMulta() {
  std::string lista = "Valor Fixo=1\r\nPercentual=2\r\n";
  if (NumeroLayout() != 17)
    lista = "Sem Multa=0\r\n" + lista;
  AtribuirLista("pMulta", lista, "1");
}

// Layout 17 adds codes 4 to 6 to the three common ones; the default stays "1".
void TnTesORRemessa::ConfigurarComboJuro() {
  std::string lista = "Valor por Dia=1\r\nTaxa Mensal=2\r\nIsento=3\r\n";
  if (NumeroLayout() == 17)
    lista += "Utilizar comissão permanência do Banco por dia de atraso=4\r\n"
             "Tolerância valor por dia (cobrar juros a partir de)=5\r\n"
             "Tolerância taxa mensal (cobrar juros a partir de)=6\r\n";
  AtribuirLista("pJuro", lista, "1");
}

// The editor's state is saved before the list is rebuilt and restored afterwards, also when
// AtribuirLista throws, after which the exception goes on. So whatever SalvarEstado keeps survives
// the reload and the default "01".
void TnTesORRemessa::ConfigurarParametroIdentificacaoOcorrencia() {
  const int layout = NumeroLayout();
  const char *lista = layout == 13 || layout == 30 ? kOcorrenciasCompletas : kOcorrenciasBasicas;
  if (TnFraControle *ed = Editor("pIdentificacaoOcorrencia")) {
    ed->SalvarEstado();
    try {
      AtribuirLista("pIdentificacaoOcorrencia", lista, "01");
    } catch (...) {
      ed->RestaurarEstado();
      throw;
    }
    ed->RestaurarEstado();
  }
  const int l = NumeroLayout();
  // The editor is enabled and required for layouts 13, 16 and 30 only. Layout 16 gets the basic
  // list even so.
  Ligar("pIdentificacaoOcorrencia", l == 13 || l == 16 || l == 30);
}

// Empties the species list; a layout without a list of its own keeps it
// empty, its editor neither reloaded nor given a value.
void TnTesORRemessa::ConfigurarComboEspecie(int tipoEmissao) {
  // Clearing first means a layout without a list is left with an empty list rather than the
  // previous layout's.
  if (TnFraControle *ed = Editor("pEspecieTitulo"))
    ed->GetFieldDefinicaoValido()->SetNomesValores("");
  const int layout = NumeroLayout();
  // Layout 9's alternative list is used only when tipoEmissao is not 1. ReagirLayout passes 1, so
  // from there layout 9 gets its table entry, defaulting to "1".
  const TnListaEspecie *especies =
      tipoEmissao != 1 && layout == 9 ? &kEspeciesLayout9OutraEmissao : EspeciesDoLayout(layout);
  if (especies)
    AtribuirListaEspecie(especies->lista, especies->padrao);
  // Layouts 13 and 50 are emptied once more and disabled. Every other layout leaves the editor
  // enabled and required, including one that found no list above.
  HabilitarEspecie(NumeroLayout());
}

} // namespace nrw
