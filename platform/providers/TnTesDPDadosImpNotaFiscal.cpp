/*
 * Feeds the invoice report from six in-memory data sets that the constructor creates once and
 * every run refreshes in place. Their columns come from the Coluna tables, which serve both as
 * field definitions (Tabela) and, through Select, as the select list of each office query, so a
 * column's name is also its SQL alias. Executar picks one of three runs from the parameters. The
 * office run builds its statements with Comando, which adds placeholders and bound values side by
 * side, and loads them through Carregar. The previous-balance run keeps each client's open
 * receivables in abertos_ until the next office run drops them.
 */
#include "providers/TnTesDPDadosImpNotaFiscal.h"

#include <functional>
#include <map>
#include <utility>

#include "app/Queries.h"
#include "data/Inclusion.h"
#include "data/Record.h"
#include "providers/ComponentesProvedor.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

// Name given to the component table built in Tabela.
const char *const kNome = "TnTesDPDadosImpNotaFiscal";

// One result column: its name and type become the field definition, and its expression, when
// present, is selected under that name.
struct Coluna {
  const char *nome;
  TFieldType tipo;
  const char *expressao; // in the office query; nullptr for columns made in memory
};

// The ISS base: services less bonuses, not below 0.
#define NRW_BASE "(SN.VALORSERVICO - coalesce(SN.VALORBONIF, 0))"
// Example: services 1000 with bonus 200 give 800, while bonus 1200 gives -200 and so a base of 0.
// A null bonus counts as 0 through coalesce.
#define NRW_BASE_ISS "case when " NRW_BASE " > 0 then " NRW_BASE " else 0 end"
// Rate of a value on a base in percent: value 40 on base 800 gives 40 * 100 / 800 = 5.00. A base
// of 0, a null base or a null value makes the case yield 0 instead of dividing.
#define NRW_ALIQ(valor, base) \
  "case when " base " > 0 and " valor " is not null then cast(" valor " * 100 / " base " as numeric(9, 2)) else 0 end"

// Columns of cdsServico in the order the data set defines them, with the macros above spliced into
// the literals at compile time. The aliases SN, C, PF, E, M, SNC, SC, CR, CX, CFG and MO are those
// of the joins built in ExecutarEscritorio, so a new column must use one of them.
const std::vector<Coluna> kServico = {
    {"CodigoEmpresa", ftInteger, "C.CODIGOEMPRESA"},
    {"CodigoEstab", ftInteger, "coalesce(PF.CODIGOESTAB, 1)"},
    {"SerieNS", ftString, "SN.SERIENS"},
    {"NumeroNS", ftInteger, "SN.NUMERONS"},
    {"DataEmissaoNS", ftDateTime, "SN.DATAEMISSAONS"},
    {"DataBaseNS", ftDateTime, "SN.DATABASENS"},
    {"VistaPrazo", ftInteger, "SN.VISTAPRAZO"},
    {"BaseIRRF", ftFloat, "SN.BASEIRRF"},
    {"BaseCSLL", ftFloat, "SN.BASECSLL"},
    {"BasePIS", ftFloat, "SN.BASEPIS"},
    {"BaseCOFINS", ftFloat, "SN.BASECOFINS"},
    {"BaseISS", ftFloat, NRW_BASE_ISS},
    {"BaseINSS", ftFloat, "case when SN.VALORINSS > 0 then " NRW_BASE_ISS " else 0 end"},
    {"ValorIRRF", ftFloat, "SN.VALORIRRF"},
    {"ValorCSLL", ftFloat, "SN.VALORCSLL"},
    {"ValorPIS", ftFloat, "SN.VALORPIS"},
    {"ValorCOFINS", ftFloat, "SN.VALORCOFINS"},
    {"ValorISS", ftFloat, "SN.VALORISS"},
    {"ValorINSS", ftFloat, "SN.VALORINSS"},
    {"ValorLiquido", ftFloat, "SN.VALORLIQUIDO"},
    {"ValorBruto", ftFloat, "SN.VALORBRUTO"},
    {"PeriodoNota", ftString, "SN.PERIODONOTA"},
    {"ValorServico", ftFloat, "SN.VALORSERVICO"},
    {"ValorBonif", ftFloat, "SN.VALORBONIF"},
    {"ObservNota", ftString, "SN.OBSERVNOTA"},
    {"NfseNumero", ftString, "SNC.NFSENUMERO"},
    {"NfseCodigoVerif", ftString, "SNC.NFSECODIGOVERIF"},
    {"NaturezaOperacaoComplem", ftInteger, "SNC.NATUREZAOPERACAOCOMPLEM"},
    {"RegimeEspecialTributacaoComplem", ftInteger, "SNC.REGIMEESPECIALTRIBCOMPLEM"},
    {"SituacaoTributariaIPMComplem", ftString, "SNC.SITUACAOTRIBIPMCOMPLEM"},
    {"CodigoTribMunicServicoComplem", ftString, "SNC.CODIGOTRIBMUNICCOMPLEM"},
    {"CodigoCliente", ftInteger, "SN.CODIGOCLIENTE"},
    {"NOMEFANTASIACLIENTE", ftString, "C.NOMEFANTASIACLIENTE"},
    {"RazaoSocialCliente", ftString, "C.RAZAOSOCIALCLIENTE"},
    {"EmailCliente", ftString, "C.EMAILCLIENTE"},
    {"LogradCliente", ftString, "C.LOGRADCLIENTE"},
    {"ComplEnderCliente", ftString, "C.COMPLENDERCLIENTE"},
    {"EnderecoCliente", ftString, "C.ENDERECOCLIENTE"},
    {"NumEnderCliente", ftString, "C.NUMENDERCLIENTE"},
    {"BairroEnderCliente", ftString, "C.BAIRROENDERCLIENTE"},
    {"SiglaEstado", ftString, "C.SIGLAESTADO"},
    {"DDDFoneCliente", ftString, "C.DDDFONECLIENTE"},
    {"NumeroFoneCliente", ftString, "C.NUMEROFONECLIENTE"},
    {"CepEnderCliente", ftString, "C.CEPENDERCLIENTE"},
    {"InscrEstad", ftString, "E.INSCRESTAD"},
    {"TipoInscr", ftInteger, "C.TIPOINSCR"},
    {"InscrFederal", ftString, "C.INSCRFEDERAL"},
    {"NumeroDctoCR", ftString, "CR.NUMERODCTOCR"},
    {"DataVctoCR", ftDateTime, "CR.DATAVCTOCR"},
    {"AliqISS", ftFloat, NRW_ALIQ("SN.VALORISS", NRW_BASE)},
    {"NomeMunic", ftString, "M.NOMEMUNIC"},
    {"BaseISSRetido", ftFloat, "case when SN.VALORISSRETIDO > 0 then " NRW_BASE_ISS " else 0 end"},
    {"ValorISSRetido", ftFloat, "SN.VALORISSRETIDO"},
    {"AliqISSRetido", ftFloat, NRW_ALIQ("SN.VALORISSRETIDO", NRW_BASE)},
    {"CodigoCaixaConta", ftInteger, "CR.CODIGOCAIXACONTA"},
    {"CodigoCaixaContaSN", ftInteger, "SN.CODIGOCAIXACONTA"},
    {"CaixaContaJuroMulta", ftInteger, "SC.CODIGOCAIXACONTA"},
    {"OBSERVBAIXACLIENTE", ftString, "cast(null as varchar(200))"},
    {"AliqIRRF", ftFloat, NRW_ALIQ("SN.VALORIRRF", "SN.BASEIRRF")},
    {"AliqCSLL", ftFloat, NRW_ALIQ("SN.VALORCSLL", "SN.BASECSLL")},
    {"AliqPIS", ftFloat, NRW_ALIQ("SN.VALORPIS", "SN.BASEPIS")},
    {"AliqCOFINS", ftFloat, NRW_ALIQ("SN.VALORCOFINS", "SN.BASECOFINS")},
    {"AliqINSS", ftFloat, NRW_ALIQ("SN.VALORINSS", NRW_BASE)},
    {"numerocadmobcontrib", ftString, "E.INSCRMUNIC"},
    {"situacaocliente", ftInteger, "case when C.TIPOINSCR = 2 then 4 else 0 end"},
    {"localmunicprestacao", ftString, "MO.NOMEMUNIC"},
    {"DescrCaixaConta", ftString, "CX.DESCRCAIXACONTA"},
    {"TaxaJuroConta", ftFloat, "CX.PERCJUROMESCAIXACONTA"},
    {"TaxaMultaConta", ftFloat, "CX.PERCMULTACAIXACONTA"},
    {"INSCRMUNIC", ftString, "E.INSCRMUNIC"},
    {"NATUREZAOPERACAO", ftSmallint, "CFG.NATUREZAOPERACAO"},
    {"REGIMEESPECIALTRIBUTACAO", ftSmallint, "CFG.REGIMEESPECIALTRIBUTACAO"},
    {"SITUACAOTRIBUTARIAIPM", ftString, "CFG.SITUACAOTRIBUTARIAIPM"},
};

#undef NRW_ALIQ
#undef NRW_BASE_ISS
#undef NRW_BASE

// Maps the stored service types 1, 2, -1 and -2 to 1 to 4, and any other value to null. It stays
// defined past kItens because the item ordering in ExecutarEscritorio reuses it.
#define NRW_TIPO_SERVICO "case SE.TIPOSERVICO when 1 then 1 when 2 then 2 when -1 then 3 when -2 then 4 end"

// Columns of cdsItemsNota; the aliases I, SN and SE are those of the item statement.
const std::vector<Coluna> kItens = {
    {"CodigoEscrit", ftInteger, "I.CODIGOESCRIT"},
    {"NumeroNS", ftInteger, "I.NUMERONS"},
    {"SerieNS", ftString, "I.SERIENS"},
    {"QtdadeServNotaItem", ftFloat, "I.QTDADESERVNOTAITEM"},
    {"UnidServicoEscrit", ftString, "SE.UNIDSERVICOESCRIT"},
    {"TipoServico", ftInteger, NRW_TIPO_SERVICO},
    {"ValorUnitServNotaItem", ftFloat, "I.VALORUNITSERVNOTAITEM"},
    {"ValorTotalServNotaItem", ftFloat, "I.VALORTOTALSERVNOTAITEM"},
    {"DescrServicoEscrit", ftString, "SE.DESCRSERVICOESCRIT"},
    {"CodigoServicoEscrit", ftInteger, "I.CODIGOSERVICOESCRIT"},
    {"CodigoMunicipal", ftInteger, "I.CODIGOMUNICIPAL"},
    {"CodigoMunicipServico", ftString, "cast(I.CODIGOMUNICIPAL as varchar(20))"},
    {"ObsServNotaItem", ftString, "I.OBSSERVNOTAITEM"},
};

// Columns of cdsImposto. Imprimiu always starts at 0, and the aliases IC and IMP come from the tax
// statement.
const std::vector<Coluna> kImposto = {
    {"ChaveControleImposto", ftInteger, "IC.CHAVECONTROLEIMPOSTO"},
    {"DescrImposto", ftString, "IMP.DESCRIMPOSTO"},
    {"DataInicialApuracao", ftDateTime, "IC.DATAINICIALAPURACAO"},
    {"DataFinalApuracao", ftDateTime, "IC.DATAFINALAPURACAO"},
    {"DataVctoImposto", ftDateTime, "IC.DATAVCTOIMPOSTO"},
    {"Imprimiu", ftInteger, "cast(0 as smallint)"},
    {"ValorImposto", ftFloat, "IC.VALORIMPOSTO"},
    {"CodigoEmpresa", ftInteger, "IC.CODIGOEMPRESA"},
    {"CodigoEstab", ftInteger, "IC.CODIGOESTAB"},
};

// Tables without expressions are never passed to Select, which concatenates each expression.
// SaldoAnterior gets its single row written by ExecutarSaldoAnterior.
const std::vector<Coluna> kSaldo = {{"SaldoAnterior", ftFloat, nullptr}};

// Fields of cdsSaldoAnteriorPorNota. Their names match the aliases of the balance statement, whose
// columns are the ones loaded into it.
const std::vector<Coluna> kSaldoPorNota = {{"CodigoCaixaConta", ftInteger, nullptr},
                                           {"Valor", ftFloat, nullptr},
                                           {"DataEmissao", ftDateTime, nullptr},
                                           {"NumeroDctoCR", ftString, nullptr}};

// ValorRecParcial matches the alias written by hand in the partial-receipt statement.
const std::vector<Coluna> kRecParcial = {{"ValorRecParcial", ftFloat, nullptr}};

struct Componente {
  const char *nome;
  const std::vector<Coluna> *colunas;
};

// Order matters: the constructor assigns the created data sets to its members by position,
// cdsServico first and cdsImposto last.
const Componente kComponentes[] = {
    {"cdsServico", &kServico},       {"cdsItemsNota", &kItens},
    {"cdsSaldoAnterior", &kSaldo},   {"cdsSaldoAnteriorPorNota", &kSaldoPorNota},
    {"cdsRecParcial", &kRecParcial}, {"cdsImposto", &kImposto},
};

// Builds "select expr name, ..." from a table; the first two kItens entries give "select
// I.CODIGOESCRIT CodigoEscrit, I.NUMERONS NumeroNS". There is no trailing space, so callers append
// text that starts with a space.
std::string Select(const std::vector<Coluna> &colunas) {
  std::string sql = "select ";
  for (size_t i = 0; i < colunas.size(); ++i)
    sql += std::string(i ? ", " : "") + colunas[i].expressao + " " + colunas[i].nome;
  return sql;
}

// A statement with its bound values, each name used once, in order.
struct Comando {
  std::string sql;
  std::vector<Variant> valores;
  // Appends raw SQL text; bound values go only through Valor.
  Comando &operator<<(const std::string &texto) {
    sql += texto;
    return *this;
  }
  // Writes the placeholder and pushes its value together, so the nth placeholder in sql lines up
  // with the nth entry of valores.
  void Valor(const std::string &nome, Variant valor) {
    sql += ":" + nome;
    valores.push_back(std::move(valor));
  }
};

// Replaces the rows of `ds` (the same object) with the statement's.
void Carregar(TnClientDataSet *ds, const Comando &c) {
  // The text is set first so that the refresh runs the new statement with the collected values
  // passed as one array.
  ds->SetSQL(c.sql);
  RefreshSQL(ds, Variant::Array(c.valores));
}

} // namespace

namespace {

// The components' columns, from the tables above.
const TnComponentesProvedor &Tabela() {
  // Built once on first use and shared by the static accessors and the constructor.
  static const TnComponentesProvedor tabela = [] {
    std::vector<TnComponentesProvedor::Componente> componentes;
    for (const Componente &c : kComponentes) {
      std::vector<TFieldDef> campos;
      for (const Coluna &col : *c.colunas)
        campos.push_back(TFieldDef{col.nome, col.tipo, 0, false});
      componentes.emplace_back(c.nome, std::move(campos));
    }
    return TnComponentesProvedor(kNome, std::move(componentes));
  }();
  return tabela;
}

} // namespace

// Names come from the shared table, so they always match the names the constructor hands to
// CriarComponente.
const std::vector<std::string> &TnTesDPDadosImpNotaFiscal::Componentes() { return Tabela().Nomes(); }

const std::vector<TFieldDef> &TnTesDPDadosImpNotaFiscal::Campos(const std::string &componente) {
  return Tabela().Campos(componente);
}

const std::vector<std::string> &TnTesDPDadosImpNotaFiscal::Parametros() {
  // The constructor adds each name here to Params; a parameter a run reads that is missing here
  // would not be registered.
  static const std::vector<std::string> nomes = {"pSerie",
                                                 "pNotaInicial",
                                                 "pNotaFinal",
                                                 "pListarImpostos",
                                                 "pDemonsSaldoAnt",
                                                 "pReferReport",
                                                 "pDataInicial",
                                                 "pDataFinal",
                                                 "pSepararTipoServ",
                                                 "pOrdenacaoServ",
                                                 "pSomenteNaoImpressas",
                                                 "pDataEmissao",
                                                 "pDataIniImpressa",
                                                 "pDataFinImpressa",
                                                 "pSerieNSParcial",
                                                 "pNumeroNSParcial",
                                                 "pImprimiParcial",
                                                 "pCodigoCliente",
                                                 "pCodigoEscrit",
                                                 "pDemonsSaldoAntInterno",
                                                 "pExibirCancelada",
                                                 "pDataSaldoAnt",
                                                 "pCodigoClienteSaldoAnt"};
  return nomes;
}

const std::vector<std::string> &TnTesDPDadosImpNotaFiscal::CamposCodificados() {
  // Each of these gets its own definition object in the constructor, so each must be a kServico
  // column for FieldByName to find it.
  static const std::vector<std::string> nomes = {"NATUREZAOPERACAO", "REGIMEESPECIALTRIBUTACAO",
                                                 "SITUACAOTRIBUTARIAIPM"};
  return nomes;
}

struct TnTesDPDadosImpNotaFiscal::Abertos {
  struct Linha {
    bool semData; // a null due date is never before a date
    // Holds 0 when semData is set, so readers test the flag first.
    TDateTime data;
    std::vector<Variant> celulas;
  };
  std::vector<TFieldDef> colunas;
  std::map<std::pair<int, int>, std::vector<Linha>> porCliente; // (office, client): oldest first
  // Reused for every client's read; only the copied cells outlive it.
  TnClientDataSet leitura;
};

TnTesDPDadosImpNotaFiscal::TnTesDPDadosImpNotaFiscal() {
  // Parameters come first, then the six data sets, then the coded-field definitions, which need
  // servico_ to exist.
  for (const std::string &p : Parametros())
    Params()->Add(p);
  // Sized for six: Componentes() yields the kComponentes entries, and the indices below follow
  // that order.
  TnClientDataSet *sets[6];
  size_t n = 0;
  for (const std::string &nome : Componentes())
    sets[n++] = CriarComponente(*this, nome, Campos(nome));
  servico_ = sets[0];
  itens_ = sets[1];
  saldo_ = sets[2];
  saldoPorNota_ = sets[3];
  recParcial_ = sets[4];
  imposto_ = sets[5];
  // A re-run keeps these field objects (their names stay), and so their definitions.
  for (const std::string &campo : CamposCodificados()) {
    // unique_ptr keeps each definition's address fixed while definicoes_ grows, so the raw pointer
    // handed to the field stays valid for the provider's life.
    definicoes_.push_back(std::make_unique<TnFieldDefinicao>());
    servico_->FieldByName(campo)->SetDefinicao(definicoes_.back().get());
  }
}

TnTesDPDadosImpNotaFiscal::~TnTesDPDadosImpNotaFiscal() = default;

std::string TnTesDPDadosImpNotaFiscal::Param(const char *name) const {
  // Params() is not const, hence the cast.
  return const_cast<TnTesDPDadosImpNotaFiscal *>(this)->Params()->GetValues(name);
}

void TnTesDPDadosImpNotaFiscal::Executar() {
  // The checks run in this order, so pDemonsSaldoAntInterno "1" wins even when pImprimiParcial is
  // also "1".
  if (Param("pDemonsSaldoAntInterno") == "1")
    ExecutarSaldoAnterior();
  else if (Param("pImprimiParcial") == "1")
    ExecutarRecebimentoParcial();
  else
    ExecutarEscritorio();
}

namespace {

// The conditions on the office's invoices (alias SN), bound values in order.
void FiltroNotas(Comando &c, const std::function<std::string(const char *)> &param) {
  // Used by all three office statements, so their invoice sets agree. Each call appends its own
  // copy of the bound values.
  c << " where SN.CODIGOESCRIT = ";
  // pCodigoEscrit is required: StrToInt raises on a blank or non-numeric text before any statement
  // runs.
  c.Valor("pCodigoEscrit", StrToInt(param("pCodigoEscrit")));
  if (param("pExibirCancelada") != "1")
    c << " and SN.CANCELADANS = '0'";
  // Optional filters: a blank text after Trim adds neither a condition nor a value, so
  // placeholders and values stay paired.
  auto data = [&](const char *nome, const char *condicao) {
    const std::string texto = Trim(param(nome));
    if (texto.empty())
      return;
    c << condicao;
    c.Valor(nome, Variant::FromDate(StrToDate(texto)));
  };
  auto inteiro = [&](const char *nome, const char *condicao) {
    const std::string texto = Trim(param(nome));
    if (texto.empty())
      return;
    c << condicao;
    c.Valor(nome, StrToInt(texto));
  };
  data("pDataEmissao", " and SN.DATAEMISSAONS = ");
  // The series is compared as given, without Trim, unlike the other filters.
  if (!param("pSerie").empty()) {
    c << " and SN.SERIENS = ";
    c.Valor("pSerie", param("pSerie"));
  }
  inteiro("pNotaInicial", " and SN.NUMERONS >= ");
  inteiro("pNotaFinal", " and SN.NUMERONS <= ");
  data("pDataIniImpressa", " and SN.DATAEMISSAONS >= ");
  data("pDataFinImpressa", " and SN.DATAEMISSAONS <= ");
  // FilterInterval's condition is appended as plain text, so it adds no bound value.
  c << FilterInterval("SN.CODIGOCLIENTE", param("pCodigoCliente"), tiCodigo, true, 0);
  if (param("pSomenteNaoImpressas") == "1")
    c << " and coalesce(SN.IMPRESSANS, 0) <> 1";
}

} // namespace

void TnTesDPDadosImpNotaFiscal::ExecutarEscritorio() {
  // Drops the balance cache, so later balance runs read the receivables again after this office
  // run.
  abertos_.reset();
  auto param = [this](const char *nome) { return Param(nome); };

  Comando notas;
  // The CR join takes one receivable per invoice: the sub-select returns the first document by due
  // date, then by number, so an invoice with receivables due 10/03 and 10/04 gets the 10/03 one.
  // CX falls back to the contract's account when that receivable has none.
  notas << Select(kServico)
        << " from SERVICONOTA SN"
           " left join CLIENTE C on C.CODIGOCLIENTE = SN.CODIGOCLIENTE"
           " left join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = SN.CODIGOCLIENTE"
           " left join ESTAB E on E.CODIGOEMPRESA = C.CODIGOEMPRESA and E.CODIGOESTAB = coalesce(PF.CODIGOESTAB, 1)"
           " left join MUNICIPIO M on M.CODIGOMUNIC = C.CODIGOMUNIC and M.SIGLAESTADO = C.SIGLAESTADO"
           " left join SERVICONOTACOMPLEM SNC on SNC.CODIGOESCRIT = SN.CODIGOESCRIT and SNC.SERIENS = SN.SERIENS"
           " and SNC.NUMERONS = SN.NUMERONS"
           " left join SERVICOCONTRATO SC on SC.CODIGOESCRIT = SN.CODIGOESCRIT and SC.CODIGOCLIENTE = SN.CODIGOCLIENTE"
           " left join CONTARECEBER CR on CR.CODIGOESCRIT = SN.CODIGOESCRIT and CR.NUMERODCTOCR ="
           " (select first 1 CR2.NUMERODCTOCR from CONTARECEBER CR2 where CR2.CODIGOESCRIT = SN.CODIGOESCRIT"
           " and CR2.SERIENS = SN.SERIENS and CR2.NUMERONS = SN.NUMERONS order by CR2.DATAVCTOCR, CR2.NUMERODCTOCR)"
           " left join CAIXACONTA CX on CX.CODIGOCAIXACONTA = coalesce(CR.CODIGOCAIXACONTA, SC.CODIGOCAIXACONTA)"
           " left join CFGESCRITORIO CFG on CFG.CODIGOESCRIT = SN.CODIGOESCRIT"
           " left join ESCRITORIO ESC on ESC.CODIGOESCRIT = SN.CODIGOESCRIT"
           " left join ESTAB EO on EO.CODIGOEMPRESA = ESC.CODIGOEMPRESA and EO.CODIGOESTAB = ESC.CODIGOESTAB"
           " left join MUNICIPIO MO on MO.CODIGOMUNIC = EO.CODIGOMUNIC and MO.SIGLAESTADO = EO.SIGLAESTADO";
  FiltroNotas(notas, param);
  notas << " order by SN.SERIENS, SN.NUMERONS";

  Comando itens;
  // Items join their invoice so that FiltroNotas' SN conditions select the same invoices as
  // cdsServico.
  itens << Select(kItens)
        << " from SERVICONOTAITEM I"
           " join SERVICONOTA SN on SN.CODIGOESCRIT = I.CODIGOESCRIT and SN.SERIENS = I.SERIENS"
           " and SN.NUMERONS = I.NUMERONS"
           " left join SERVICOESCRIT SE on SE.CODIGOSERVICOESCRIT = I.CODIGOSERVICOESCRIT";
  FiltroNotas(itens, param);
  itens << " order by I.SERIENS, I.NUMERONS";
  // Sorting by the mapped type puts types 1 to 4 in that order within each invoice.
  if (param("pSepararTipoServ") == "1")
    itens << ", " NRW_TIPO_SERVICO;
  itens << (param("pOrdenacaoServ") == "2" ? ", SE.DESCRSERVICOESCRIT, I.CODIGOSERVICOESCRIT"
                                           : ", I.CODIGOSERVICOESCRIT")
        << ", I.VALORTOTALSERVNOTAITEM";

  // Both loads run before the tax check, so they happen even when no taxes are listed.
  Carregar(servico_, notas);
  Carregar(itens_, itens);

  // A blank or non-numeric text gives 0, which, like any value other than 1 or 2, leaves
  // cdsImposto unrefreshed with the rows of its last load.
  const int listar = StrToIntDef(param("pListarImpostos"), 0);
  if (listar != 1 && listar != 2)
    return;
  Comando impostos;
  // The inner select yields each company and establishment of the selected invoices' clients once,
  // so a company with many invoices does not repeat its taxes.
  impostos << Select(kImposto)
           << " from (select distinct C.CODIGOEMPRESA EMPRESA, coalesce(PF.CODIGOESTAB, 1) ESTAB"
              " from SERVICONOTA SN join CLIENTE C on C.CODIGOCLIENTE = SN.CODIGOCLIENTE"
              " left join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = SN.CODIGOCLIENTE";
  FiltroNotas(impostos, param);
  impostos << ") K join IMPOSTOCONTROLE IC on IC.CODIGOEMPRESA = K.EMPRESA and IC.CODIGOESTAB = K.ESTAB"
              " left join IMPOSTO IMP on IMP.CODIGOIMPOSTO = IC.CODIGOIMPOSTO"
              " and IMP.VARIACAOIMPOSTO = IC.VARIACAOIMPOSTO"
              " where IC.STATUSIMPOSTO in (1, 2)";
  // Only mode 1 bounds the due date; mode 2 lists every obligation with status 1 or 2.
  if (listar == 1) {
    for (const auto &[nome, condicao] : {std::pair{"pDataInicial", " and IC.DATAVCTOIMPOSTO >= "},
                                         std::pair{"pDataFinal", " and IC.DATAVCTOIMPOSTO <= "}}) {
      const std::string texto = Trim(param(nome));
      if (texto.empty())
        continue;
      impostos << condicao;
      impostos.Valor(nome, Variant::FromDate(StrToDate(texto)));
    }
  }
  impostos << " order by IC.CODIGOEMPRESA, IC.CODIGOESTAB, IC.DATAVCTOIMPOSTO, IC.CHAVECONTROLEIMPOSTO";
  Carregar(imposto_, impostos);
}

#undef NRW_TIPO_SERVICO

void TnTesDPDadosImpNotaFiscal::ExecutarSaldoAnterior() {
  if (!abertos_)
    abertos_ = std::make_unique<Abertos>();
  // This is the cache key. Both codes go through StrToInt, so a blank one raises before anything
  // is read.
  const std::pair<int, int> chave{StrToInt(Param("pCodigoEscrit")), StrToInt(Param("pCodigoClienteSaldoAnt"))};
  auto lidos = abertos_->porCliente.find(chave);
  // The first request for this client in the office run reads all its open receivables, whatever
  // their due date.
  if (lidos == abertos_->porCliente.end()) {
    Comando c;
    c << "select CodigoCaixaConta, Valor, DataEmissao, NumeroDctoCR from (select CR.CODIGOCAIXACONTA CodigoCaixaConta,"
         " CR.VALORCR - coalesce((select sum(coalesce(CB.VALORRCTOCR, 0) + coalesce(CB.DESCONTORCTOCR, 0))"
         " from CONTARECEBIDA CB where CB.CODIGOESCRIT = CR.CODIGOESCRIT and CB.NUMERODCTOCR = CR.NUMERODCTOCR), 0)"
         " Valor, CR.DATAVCTOCR DataEmissao, CR.NUMERODCTOCR NumeroDctoCR from CONTARECEBER CR"
         " where CR.CODIGOESCRIT = ";
    c.Valor("pCodigoEscrit", chave.first);
    c << " and CR.CODIGOCLIENTE = ";
    c.Valor("pCodigoClienteSaldoAnt", chave.second);
    c << ") T where T.Valor > 0 order by T.DataEmissao, T.NumeroDctoCR";
    TnClientDataSet &ds = abertos_->leitura;
    Carregar(&ds, c);
    // The column layout is taken from the first read only and reused for every client.
    if (abertos_->colunas.empty())
      abertos_->colunas = ds.FieldDefs().Items();
    std::vector<Abertos::Linha> linhas;
    const TField *data = ds.FieldByName("DataEmissao");
    for (ds.First(); !ds.Eof(); ds.Next()) {
      // A null date is flagged and stored as 0 so that the later filter can skip it.
      Abertos::Linha &a =
          linhas.emplace_back(Abertos::Linha{data->IsNull(), data->IsNull() ? 0 : data->AsDateTime(), {}});
      for (int i = 0; i < ds.FieldCount(); ++i)
        a.celulas.push_back(ds.Fields(i)->Value());
    }
    lidos = abertos_->porCliente.emplace(chave, std::move(linhas)).first;
  }

  const std::string texto = Trim(Param("pDataSaldoAnt"));
  // A blank pDataSaldoAnt gives 0, so no receivable with a real date passes and the balance is 0.
  const TDateTime antesDe = texto.empty() ? 0 : StrToDate(texto);
  detail::RecordBatch linhas;
  std::vector<Variant> celulas;
  // Rows keep their cached order of due date, then document. Cached rows due 05/01, 20/01 and
  // 10/02 with pDataSaldoAnt 01/02 give the first two. A row due exactly 01/02 is left out because
  // the comparison is strict.
  for (const Abertos::Linha &a : lidos->second)
    if (!a.semData && a.data < antesDe) {
      // The cache entry is const here, so its cells are copied and stay available for the client's
      // next invoice.
      celulas = a.celulas;
      linhas.Add(celulas);
    }
  saldoPorNota_->LoadRows(abertos_->colunas, std::move(linhas));

  double soma = 0;
  TField *valor = saldoPorNota_->FieldByName("Valor");
  for (saldoPorNota_->First(); !saldoPorNota_->Eof(); saldoPorNota_->Next())
    soma = RoundValor(soma + valor->AsFloat(), 2);
  // Rewinds so that the report starts at the first receivable.
  saldoPorNota_->First();
  // cdsSaldoAnterior always ends with exactly one row, which is 0 when no receivable passed the
  // filter.
  saldo_->EmptyDataSet();
  saldo_->Append();
  saldo_->FieldByName("SaldoAnterior")->SetAsFloat(soma);
  saldo_->Post();
  saldo_->First();
}

void TnTesDPDadosImpNotaFiscal::ExecutarRecebimentoParcial() {
  // The same three values in each sub-select: bound once per name.
  const std::string nota = "CR.CODIGOESCRIT = :pCodigoEscrit and CR.SERIENS = :pSerieNSParcial"
                           " and CR.NUMERONS = :pNumeroNSParcial";
  Comando c;
  // Example: total 1000 and receipts of 300 with no discount give RECEBIDO 300 and QUITADO 300,
  // below 1000, so 300. Receipts of 900 plus a discount of 100 make QUITADO 1000, not below TOTAL,
  // so 0. With no receipts the sums are null, the condition is not true and the row holds 0.
  // RDB$DATABASE supplies the single row.
  c << "select case when T.RECEBIDO > 0 and T.QUITADO < T.TOTAL then T.RECEBIDO else 0 end ValorRecParcial"
       " from (select (select sum(coalesce(CB.VALORRCTOCR, 0)) from CONTARECEBIDA CB join CONTARECEBER CR"
       " on CR.CODIGOESCRIT = CB.CODIGOESCRIT and CR.NUMERODCTOCR = CB.NUMERODCTOCR where " +
           nota +
           ") RECEBIDO, (select sum(coalesce(CB.VALORRCTOCR, 0) + coalesce(CB.DESCONTORCTOCR, 0)) from CONTARECEBIDA CB"
           " join CONTARECEBER CR on CR.CODIGOESCRIT = CB.CODIGOESCRIT and CR.NUMERODCTOCR = CB.NUMERODCTOCR where " +
           nota + ") QUITADO, (select sum(CR.VALORCR) from CONTARECEBER CR where " + nota +
           ") TOTAL from RDB$DATABASE) T";
  // The values follow the first appearance of each name in nota: office, series, then number.
  c.valores = {StrToInt(Param("pCodigoEscrit")), Param("pSerieNSParcial"), StrToInt(Param("pNumeroNSParcial"))};
  Carregar(recParcial_, c);
}

// Registers the module under its class name when the runtime loads.
NRW_REGISTER_MODULE(TnTesDPDadosImpNotaFiscal)

} // namespace nrw
