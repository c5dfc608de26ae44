// nrw-bench: for each case, the whole report run as report-host runs it
// (output discarded) against the SQL that run executed, replayed with the
// same values through the same connection and fetched completely.
//
//   nrw-bench --db FILE [--plugins DIR] [--runs N] [--case NAME]... [--statements] [--format text|json]
//   nrw-bench --list   (name, report, then each parameter as NAME=VALUE)
//
// One line per case on standard output, fields "name=value" separated by tabs:
// case, rows and fetched_kb (what the run's statements delivered), statements,
// sections, report_ms and sql_ms (medians), ratio (the median of the runs'
// report / SQL; a case runs at least --runs pairs, short ones more, until
// they took a second), native_ms and ratio_native (the same against the statements
// run through Firebird's own client API, the floor any data layer has),
// written_kb (what the process wrote during a report run: the engine's sort
// files, with the few database pages a run writes), remembered (single-value
// lookups the first run had answered from memory), maxrss_kb (the process's
// peak).
//
// With --format text|json the runs are rendered as report-host renders them,
// into a sink that discards the output: each case alternates runs of
// --format none and of that format, and prints format, none_ms and
// format_ms (medians), ratio_format (the median of each pair's format /
// none), base_kb, none_peak_kb and format_peak_kb (each kind of run's peak
// of the process), output_kb (what one run rendered) and maxrss_kb.
#include <ibase.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "HandedDataSets.h"
#include "ReportSession.h"
#include "RunOutput.h"
#include "app/Conexao.h"
#include "app/FbStatement.h"
#include "app/Queries.h"
#include "engine/Definition.h"
#include "engine/Modules.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace fs = std::filesystem;
using namespace nrw;

namespace {

struct Case {
  std::string name, report;
  std::vector<std::pair<std::string, std::string>> params;
  // Rows handed over by reference (report-host --dataset). Their query is
  // timed with the run and replayed with its statements: it is the data
  // such a report prints.
  std::vector<std::pair<std::string, std::string>> datasets = {};
};

// A full year, every office and client (the summary: the months around one base date).
const std::vector<Case> &Cases() {
  static const std::vector<Case> cases = {
      {"statement-1",
       "nTesORExtratoMovimento",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pModelo", "1"}, {"pQuebra", "1"}}},
      {"statement-1-office",
       "nTesORExtratoMovimento",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pModelo", "1"}, {"pQuebra", "2"}}},
      {"statement-3",
       "nTesORExtratoMovimento",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pModelo", "3"}, {"pQuebra", "1"}}},
      {"statement-3-office",
       "nTesORExtratoMovimento",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pModelo", "3"}, {"pQuebra", "2"}}},
      {"receivables-detail",
       "nTesORContaReceber",
       {{"pDataFiltrar", "1"},
        {"pDataInicial", "01/01/2025"},
        {"pDataFinal", "31/12/2025"},
        {"pCalcularJuros", "1"},
        {"pDataBase", "31/01/2026"},
        {"pApenasTotal", "0"}}},
      {"receivables-totals",
       "nTesORContaReceber",
       {{"pDataFiltrar", "1"},
        {"pDataInicial", "01/01/2025"},
        {"pDataFinal", "31/12/2025"},
        {"pCalcularJuros", "1"},
        {"pDataBase", "31/01/2026"},
        {"pApenasTotal", "1"}}},
      {"summary-monthly",
       "nTesORDemonstContasReceb",
       {{"pDataBase", "15/06/2025"}, {"pEhRelMensal", "1"}, {"pQuebraEscrit", "2"}}},
      {"summary-quarter",
       "nTesORDemonstContasReceb",
       {{"pDataBase", "15/06/2025"}, {"pEhRelMensal", "0"}, {"pQuebraEscrit", "1"}}},
      {"letter",
       "nTesORCartaInadimplente",
       {{"pDataFinal", "31/12/2025"},
        {"pCalcularJuros", "1"},
        {"pDataBase", "31/01/2026"},
        {"pDataEmissao", "31/01/2026"}}},
      {"followup-receivables",
       "nTesORAcompanhamentoClientes",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pQuebra", "1"}}},
      {"followup-receipts",
       "nTesORAcompanhamentoClientes",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pInformacao", "2"}}},
      {"declaration",
       "nTesORQuitacaoDebito",
       {{"pAno", "01/01/2025"}, {"pOrdenar", "2"}, {"pDebitoAbertoQuestionado", "1"}}},
      {"billing-month-office",
       "nTesORTotalFaturadoMensalCliente",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pModeloImprimir", "0"}, {"pQuebra", "0"}}},
      {"services-columns",
       "nTesORServicoNotaItemColunas",
       {{"pDataIni", "01/01/2025"}, {"pDataFim", "31/12/2025"}, {"pModelo", "1"}, {"pListar", "1"}}},
      {"remittance",
       "nTesORRemessa",
       {{"pCodigoEscrit", "1"},
        {"pContaCaixa", "3"},
        {"pData", "01/01/2025"},
        {"pOrdem", "3"},
        {"pLayout", "15"},
        {"pCarteira", "109"}}},
      {"our-numbers", "nTesORConferNossoNumero", {}},
      {"receipts", "nTesORContaRecebida", {{"pDataIni", "01/01/2025"}, {"pDataFim", "31/12/2025"}, {"pQuebra", "2"}}},
      {"receipts-services",
       "nTesORContaRecebida",
       {{"pDataIni", "01/01/2025"}, {"pDataFim", "31/12/2025"}, {"pQuebra", "2"}, {"pCodigoServicoEscrit", "1"}}},
      // Every invoice issued in 2025, each copy marked printed.
      {"invoices-print",
       "nTesORImpressaoNotaFiscal",
       {{"pFiltro", "3"}, {"pDataIniImpressa", "01/01/2025"}, {"pDataFinImpressa", "31/12/2025"}}},
      {"invoice-taxes",
       "nTesORServicoNotaImposto",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pQuebra", "1"}, {"pDatalhaNFAcum", "1"}}},
      {"income-statement", "nTesORInformeRendimento", {{"pAnoBase", "01/01/2025"}}},
      {"services-received",
       "nTesORServicoRecebido",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pExibirCliente", "0"}, {"pQuebraPag", "1"}}},
      {"services-received-client",
       "nTesORServicoRecebido",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pExibirCliente", "1"}, {"pQuebraPag", "0"}}},
      {"fixed-services",
       "nTesORServicoFixoRelacao",
       {{"pQuebra", "1"},
        {"pDataInicial", "01/01/2025"},
        {"pDataFinal", "31/12/2025"},
        {"pDataCotacao", "15/03/2025"}}},
      {"contracts", "nTesORContrato", {{"pListarSF", "1"}, {"pDataBase", "01/01/2024"}}},
      {"invoice-list-2",
       "nTesORServicoNota",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pModelo", "2"}}},
      {"invoices-integrated",
       "nTesORServicoNotaIntegradasFiscal",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pTipo", "2"}}},
      {"tax-receipts",
       "nTesORReciboImpostos",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pListarEventos", "1"}}},
      {"tax-balance", "nTesORBalancVerifimp", {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}}},
      {"tax-statement-tax", "nTesORExtratoImpImpostos", {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}}},
      {"tax-statement-company",
       "nTesORExtratoImpCliente",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}}},
      {"slips", "nTesORGerarBoletoGrafico", {{"pCodigoEscrit", "1"}, {"pCodigoCaixaConta", "3"}}},
      {"adjustments-due",
       "nTesORServicoFixoReajustar",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pTipoQuebra", "1"}}},
      {"adjusted-services",
       "nTesORServicoFixoReajustado",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/01/2025"}, {"pQuebraPag", "2"}}},
      // The December return of office 1's account 3, written beside the database.
      {"bank-return", "nTesORRetorno", {{"pCaminhoArquivo", "{db}.retorno.txt"}, {"pOrdem", "3"}}},
      // The INSS withheld in March 2025, every office, through the sibling GPS report.
      {"gps", "nTesORGPSTes", {{"pCompet", "01/03/2025"}, {"pModelo", "1"}}},
      // One label per receivable issued in 2025, then one per client.
      {"labels-receivables",
       "nTesOREtiqueta",
       {{"pOpcao", "6"}, {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}}},
      {"labels-clients", "nTesOREtiqueta", {{"pOpcao", "1"}}},
      // What generating January 2026 would make for every contract: fixed and pending variable services.
      {"generation-check",
       "nTesORServicoNotaConferLanc",
       {{"pDataBase", "30/01/2026"},
        {"pGerarValoresServicoVariavel", "1"},
        {"pDataInicial", "01/01/2026"},
        {"pDataFinal", "31/01/2026"},
        {"pTipo", "2"}}},
      // The same as a listing: the cash account looked up again for every invoice.
      {"generation-check-listing",
       "nTesORServicoNotaConferLanc",
       {{"pDataBase", "30/01/2026"},
        {"pGerarValoresServicoVariavel", "1"},
        {"pDataInicial", "01/01/2026"},
        {"pDataFinal", "31/01/2026"},
        {"pTipo", "1"}}},
      // Receipts of bills received in 2025, one per client and office.
      {"receipts-bills",
       "nTesORReciboDuplicata",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pAgruparReciboDuplicata", "1"}}},
      {"receipts-payments", "nTesORReciboTransacaoPagamento", {{"pCodigoEscrit", "1"}}},
      {"slips-detail",
       "nTesORGerarBoletoGrafico",
       {{"pCodigoEscrit", "1"}, {"pCodigoCaixaConta", "3"}, {"pDetalhaItens", "1"}}},
      // Each slip followed by its back side, the nested report nTesRRBoletoGraficoBANCOOBVerso: where
      // the back side's office and payer are read from the database.
      {"slips-back",
       "nTesORGerarBoletoGrafico",
       {{"pCodigoEscrit", "1"}, {"pCodigoCaixaConta", "2"}, {"pCarteira", "17"}, {"pImprimirFrenteVerso", "1"}}},
      // The back side alone, as the slip report fills it (the README's run): it reads no database, so
      // the case gives its own time only, with no SQL to compare.
      {"back-side",
       "nTesRRBoletoGraficoBANCOOBVerso",
       {{"R1", "Escritório Contábil Central"},
        {"R2", "12.345.678/0001-90"},
        {"R3", "Rua Augusta, 1500"},
        {"R4", "Bairro: Consolação"},
        {"R5", "01304-001"},
        {"R6", "São Paulo - SP"},
        {"R7", "Padaria Estrela Ltda"},
        {"R8", "98.765.432/0001-10"},
        {"R9", "Av. Paulista, 900"},
        {"R10", "Bairro: Bela Vista"},
        {"R11", "01310-100"},
        {"R12", "São Paulo - SP"}}},
      // Every client: the sheet, the list with terminated clients, the sheet with columns to fill in.
      {"clients-sheet", "nTesORCliente", {{"pTipo", "1"}}},
      {"clients-list", "nTesORCliente", {{"pTipo", "2"}, {"pClienteBaixados", "1"}}},
      {"clients-columns",
       "nTesORClienteColuna",
       {{"pCol1", "Janeiro"}, {"pCol2", "Fevereiro"}, {"pCol3", "Março"}, {"pOrdenar", "2"}}},
      // A year of anniversaries and partners' birthdays.
      {"anniversaries", "nTesORClienteAniversariante", {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}}},
      // One receipt of two copies: the cities are read from the database.
      {"receipt-single",
       "nTesORReciboAvulso",
       {{"pNomeReceb", "Maria da Silva"},
        {"pRecibo", "1.250,00"},
        {"pProveniente", "aluguel da sala 12"},
        {"pEndereco", "Rua das Flores, 120"},
        {"pCidade", "3550308"},
        {"pCidade2", "3509502"},
        {"pAssinatura", "João Pereira"},
        {"pQuantidadeVia", "2"}}},
      // Office 1's adjustment letters of a year's adjusted fees.
      {"adjustment-letters",
       "nTesORCartaReajuste",
       {{"pCodigoEscrit", "1"},
        {"pDataReajusteInicial", "01/01/2025"},
        {"pDataReajusteFinal", "31/12/2025"},
        {"pPercentualReajuste", "3,83"},
        {"pIndiceMonetario", "IPCA"},
        {"pDataCartaReajuste", "02/01/2025"}}},
      // DARF slips of the client companies' open taxes of 2025, handed over as rows.
      {"darf-handed",
       "nTesORImpressaoDARF",
       {{"pQtdPaginas", "2"}},
       {{"pReferClientDataSet",
         "select e.NOMEEMPRESA Nome, est.DDDFONE || ' ' || est.NUMEROFONE Telefone, ic.DATAFINALAPURACAO "
         "PeriodoApuracao, est.INSCRFEDERAL Inscricao, lpad(ic.CODIGOIMPOSTO, 4, '0') CodigoReceita, 0 "
         "NumeroReferencia, ic.DATAVCTOIMPOSTO DataVcto, ic.VALORIMPOSTO ValorPrincipal, 0 ValorMulta, 0 "
         "ValorJurosEncargos, ic.VALORIMPOSTO ValorTotal, ic.OBSERVIMPOSTOCONTROLE Observacao, i.DESCRIMPOSTO "
         "TipoImposto, 0 BaseCalculo, 0 ValorMinimo from IMPOSTOCONTROLE ic join EMPRESA e on e.CODIGOEMPRESA = "
         "ic.CODIGOEMPRESA join ESTAB est on est.CODIGOEMPRESA = ic.CODIGOEMPRESA and est.CODIGOESTAB = "
         "ic.CODIGOESTAB join IMPOSTO i on i.CODIGOIMPOSTO = ic.CODIGOIMPOSTO and i.VARIACAOIMPOSTO = "
         "ic.VARIACAOIMPOSTO where ic.DATAFINALAPURACAO between '2025-01-01' and '2025-12-31' and "
         "ic.STATUSIMPOSTO = 1 order by e.NOMEEMPRESA"}}},
      // Office 1's variable services of 2025 as a generation hands them over: invoiced, and left out for
      // terminated clients.
      {"variable-generated",
       "nTesORServVarGerado",
       {{"pCodigoEscrit", "1"}},
       {{"pReferCDS",
         "select sv.CODIGOCLIENTE, c.RAZAOSOCIALCLIENTE, sv.CODIGOSERVICOESCRIT, se.DESCRSERVICOESCRIT, "
         "sv.VALORUNITSERVVAR, sv.QTDADESERVVAR, sv.VALORTOTALSERVVAR from SERVICOVARIAVEL sv join CLIENTE c on "
         "c.CODIGOCLIENTE = sv.CODIGOCLIENTE join SERVICOESCRIT se on se.CODIGOSERVICOESCRIT = "
         "sv.CODIGOSERVICOESCRIT where sv.CODIGOESCRIT = 1 and sv.SERIENS is not null and sv.DATASERVVAR between "
         "'2025-01-01' and '2025-12-31' order by sv.CODIGOCLIENTE, sv.CODIGOSERVICOESCRIT"},
        {"pReferCDSNaoGerado",
         "select c.CODIGOEMPRESA, 1 CODIGOESTAB, sv.CODIGOSERVICOESCRIT, se.DESCRSERVICOESCRIT, "
         "sv.VALORUNITSERVVAR, sv.QTDADESERVVAR, sv.VALORTOTALSERVVAR from SERVICOVARIAVEL sv join CLIENTE c on "
         "c.CODIGOCLIENTE = sv.CODIGOCLIENTE join SERVICOESCRIT se on se.CODIGOSERVICOESCRIT = "
         "sv.CODIGOSERVICOESCRIT where sv.CODIGOESCRIT = 1 and sv.SERIENS is null and sv.DATASERVVAR > "
         "c.DATABAIXACLIENTE order by c.CODIGOEMPRESA"}}},
      // Every variable service of 2025 with its invoice's due date, one office per page.
      {"variable-services",
       "nTesORServicoVariavel",
       {{"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}, {"pImprimirGerado", "1"}, {"pQuebra", "1"}}},
      {"slips-preprinted", "nTesORBoletoPreImpressoBB", {{"pCodigoEscrit", "1"}, {"pCodigoCaixaConta", "2"}}},
      // The withholdings of March 2025, every office, through the sibling DARF report.
      {"darf-pcc", "nTesORDarfPISCOFINSCSLL", {{"pCompet", "01/03/2025"}, {"pModelo", "1"}}},
      {"darf-irrf", "nTesORDarfIRRF", {{"pCompet", "01/03/2025"}, {"pModelo", "1"}}},
      {"services-billed-type",
       "nTesORServicoNotaItem",
       {{"pDataIni", "01/01/2025"}, {"pDataFim", "31/12/2025"}, {"pOrdenar", "3"}, {"pTipo", "3"}}},
      // Every invoice with a receivable falling due in 2025 (or, without one, issued in it).
      {"services-billed-due",
       "nTesORServicoNotaItem",
       {{"pDataIni", "01/01/2025"}, {"pDataFim", "31/12/2025"}, {"pOrdenar", "1"}, {"pDataFiltrar", "1"}}},
      {"invoices-print-balance",
       "nTesORImpressaoNotaFiscal",
       {{"pFiltro", "3"},
        {"pDataIniImpressa", "01/01/2025"},
        {"pDataFinImpressa", "31/12/2025"},
        {"pDemonsSaldoAnterior", "1"},
        {"pCalcularJuros", "1"}}},
      // The client taxes of one month: the payments are read for every copy.
      {"invoices-print-taxes",
       "nTesORImpressaoNotaFiscal",
       {{"pFiltro", "3"},
        {"pDataIniImpressa", "01/08/2025"},
        {"pDataFinImpressa", "31/08/2025"},
        {"pListarImpostos", "1"},
        {"pDataInicial", "01/08/2025"},
        {"pDataFinal", "31/08/2025"}}},
  };
  return cases;
}

using Clock = std::chrono::steady_clock;

std::string gDb;          // --db; "{db}" in a case's value stands for it
bool gStatements = false; // --statements: each query's time and rows on standard error

std::string Expand(std::string value) {
  if (const size_t at = value.find("{db}"); at != std::string::npos)
    value.replace(at, 4, gDb);
  return value;
}

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string DefaultPluginDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("plugins") : (exe.parent_path().parent_path() / "plugins").string();
}

// Peak resident memory of one phase of the process: freed heap goes back to
// the system, the kernel's high-water mark is reset to the current size, and
// after the phase the mark is its peak. -1 where the kernel cannot reset it.
bool ResetPeak() {
  malloc_trim(0);
  std::ofstream f("/proc/self/clear_refs");
  f << "5";
  f.close();
  return static_cast<bool>(f);
}

long PeakKb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// The peaks of two kinds of run, each measured alone in a pass of its own
// before the timed runs, which then take the heap as the allocator leaves it.
// {-1, -1} where the kernel cannot reset the mark.
template <class First, class Second> std::pair<long, long> PeaksOf(First first, Second second) {
  if (!ResetPeak())
    return {-1, -1};
  first();
  const long a = PeakKb();
  ResetPeak();
  second();
  return {a, PeakKb()};
}

struct ReportRun {
  double ms = 0;
  size_t sections = 0;
  long long rendered = 0; // bytes of output
};

// Output that is only counted.
struct Discard : TnrwTextSink {
  long long bytes = 0;
  void Write(std::string_view text) override { bytes += static_cast<long long>(text.size()); }
};

// One run on a fresh session, as report-host runs it (through Imprimir, or on
// the dialog's instance when its handler stays installed), its output rendered
// in `format` into a sink that discards it; `log` (when given) receives its
// statements.
ReportRun RunReport(const Case &c, const std::string &pluginDir, std::vector<StatementLogEntry> *log,
                    const std::string &format = "none") {
  const std::string plugin = host::PluginPath(pluginDir, c.report);
  const std::string defPath = host::DefinitionPath(pluginDir, c.report);
  std::optional<TnrwDefinition> def;
  if (fs::exists(defPath))
    def = LoadDefinition(defPath);
  host::ReportSession session(plugin, def);
  session.Report().Record().KeepEvents(false); // as report-host --format none
  Discard discard;
  std::optional<host::RunOutput> output;
  if (format != "none") {
    output.emplace(format, 1, session, discard);
    session.Report().Record().StreamTo(&*output);
  }
  session.OpenDialog();
  for (const auto &[name, value] : c.params)
    session.SetParam(name, Expand(value));
  host::HandedDataSets handed;
  std::vector<host::DataSetArg> args;
  for (const auto &[param, sql] : c.datasets)
    args.push_back({param, sql});
  nDMConexao()->SetStatementLog(log);
  ReportRun r;
  const auto t0 = Clock::now();
  try {
    if (std::string why = handed.Open(args); !why.empty())
      throw std::runtime_error(why);
    handed.Hand(session);
    session.OpenQuery();
    session.Run();
    if (output)
      output->Finish();
  } catch (...) {
    nDMConexao()->SetStatementLog(nullptr);
    session.Report().Record().StreamTo(nullptr);
    throw;
  }
  r.ms = MsSince(t0);
  r.rendered = discard.bytes;
  session.Report().Record().StreamTo(nullptr);
  nDMConexao()->SetStatementLog(nullptr);
  r.sections = session.Report().Record().Count(TnrwRunEvent::Kind::Section);
  return r;
}

bool IsQuery(const std::string &sql) {
  const std::string head = UpperCase(Trim(sql.substr(0, std::min<size_t>(sql.size(), 16))));
  return head.rfind("SELECT", 0) == 0 || head.rfind("WITH", 0) == 0;
}

// A statement the replay runs as a command: one that is no query and binds
// no values (the invoice printer's marks carry theirs as literals).
bool IsCommand(const StatementLogEntry &e) { return !IsQuery(e.sql) && e.values.empty(); }

// The run's queries again, fetched completely and kept nowhere, and its
// commands, inside one transaction as the run ran them.
FetchTotals ReplaySql(const std::vector<StatementLogEntry> &log, double &ms) {
  FetchTotals all;
  const bool writes = std::any_of(log.begin(), log.end(), IsCommand);
  const auto t0 = Clock::now();
  // A run's scope, as the report's statements had: texts prepared once.
  nDMConexao()->BeginRun();
  struct EndRun {
    ~EndRun() { nDMConexao()->EndRun(); }
  } endRun;
  if (writes)
    nDMConexao()->StartTransaction(1);
  for (const auto &entry : log)
    if (IsQuery(entry.sql)) {
      const auto t1 = Clock::now();
      const FetchTotals one = FetchAllRows(entry.sql, entry.values);
      all.rows += one.rows;
      all.bytes += one.bytes;
      if (gStatements)
        std::fprintf(stderr, "%9.1f ms %8lld rows  %s\n", MsSince(t1), one.rows, entry.sql.substr(0, 160).c_str());
    } else if (IsCommand(entry)) {
      nDMConexao()->ExecuteCommand(entry.sql);
    }
  if (writes)
    nDMConexao()->Commit(1);
  ms = MsSince(t0);
  return all;
}

// The run's statements through Firebird's own client API on the run's
// attachment, in one transaction: each text prepared once, executed with
// its values, every row fetched (blob contents read), nothing else.
// Values go as the types they have (texts, 64-bit integers, doubles,
// timestamps) for the engine to convert.
class NativeReplay {
public:
  explicit NativeReplay(isc_db_handle *db) : db_(db) {}
  ~NativeReplay() {
    ISC_STATUS_ARRAY st;
    for (auto &[sql, s] : statements_)
      isc_dsql_free_statement(st, &s.handle, DSQL_drop);
  }

  long long Run(const std::vector<StatementLogEntry> &log) {
    ISC_STATUS_ARRAY st;
    isc_tr_handle tr = 0;
    Check(isc_start_transaction(st, &tr, 1, db_, 0, nullptr), st);
    long long rows = 0;
    std::unordered_map<std::string, int> uses; // a statement is freed after its text's last use
    for (const auto &entry : log)
      ++uses[entry.sql];
    try {
      for (const auto &entry : log) {
        const auto t1 = Clock::now();
        if (IsQuery(entry.sql) || IsCommand(entry)) {
          const long long n = Execute(tr, entry);
          rows += n;
          if (gStatements)
            std::fprintf(stderr, "native %9.1f ms %8lld rows  %s\n", MsSince(t1), n, entry.sql.substr(0, 160).c_str());
        }
        if (--uses[entry.sql] == 0)
          if (auto it = statements_.find(entry.sql); it != statements_.end()) {
            isc_dsql_free_statement(st, &it->second.handle, DSQL_drop);
            statements_.erase(it);
          }
      }
    } catch (...) {
      isc_rollback_transaction(st, &tr);
      throw;
    }
    Check(isc_commit_transaction(st, &tr), st);
    return rows;
  }

private:
  struct Statement {
    isc_stmt_handle handle = 0;
    std::unique_ptr<XSQLDA, decltype(&std::free)> out{nullptr, &std::free};
    std::vector<char> buffer;
    std::vector<short> nulls;
  };

  static void Check(ISC_STATUS failed, const ISC_STATUS *st) {
    if (failed)
      throw std::runtime_error(FbStatusMessage(st));
  }

  static XSQLDA *NewXsqlda(short n) {
    auto *d = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
    d->version = SQLDA_VERSION1;
    d->sqln = n;
    return d;
  }

  Statement &Prepared(isc_tr_handle &tr, const std::string &sql) {
    auto [it, fresh] = statements_.try_emplace(sql);
    Statement &s = it->second;
    if (!fresh)
      return s;
    ISC_STATUS_ARRAY st;
    try {
      Check(isc_dsql_allocate_statement(st, db_, &s.handle), st);
      s.out.reset(NewXsqlda(64));
      Check(isc_dsql_prepare(st, &tr, &s.handle, static_cast<unsigned short>(sql.size()), sql.data(), SQL_DIALECT_V6,
                             s.out.get()),
            st);
      if (s.out->sqld > s.out->sqln) {
        s.out.reset(NewXsqlda(s.out->sqld));
        Check(isc_dsql_describe(st, &s.handle, SQLDA_VERSION1, s.out.get()), st);
      }
    } catch (...) {
      isc_dsql_free_statement(st, &s.handle, DSQL_drop);
      statements_.erase(it);
      throw;
    }
    size_t size = 0;
    std::vector<size_t> at;
    for (int i = 0; i < s.out->sqld; ++i) {
      const XSQLVAR &v = s.out->sqlvar[i];
      at.push_back(size);
      size += (static_cast<size_t>(v.sqllen) + 2 + 7) & ~size_t{7};
    }
    s.buffer.resize(size);
    s.nulls.resize(static_cast<size_t>(s.out->sqld));
    for (int i = 0; i < s.out->sqld; ++i) {
      s.out->sqlvar[i].sqldata = s.buffer.data() + at[static_cast<size_t>(i)];
      s.out->sqlvar[i].sqlind = &s.nulls[static_cast<size_t>(i)];
    }
    return s;
  }

  long long Execute(isc_tr_handle &tr, const StatementLogEntry &e) {
    Statement &s = Prepared(tr, e.sql);
    // The values, each as the type it has.
    const size_t n = e.values.size();
    std::unique_ptr<XSQLDA, decltype(&std::free)> in(n ? NewXsqlda(static_cast<short>(n)) : nullptr, &std::free);
    std::vector<std::string> texts(n);
    std::vector<int64_t> ints(n);
    std::vector<double> reals(n);
    std::vector<ISC_TIMESTAMP> stamps(n);
    std::vector<short> nulls(n, 0);
    if (in)
      in->sqld = static_cast<short>(n);
    for (size_t i = 0; i < n; ++i) {
      XSQLVAR &v = in->sqlvar[i];
      const Variant &x = e.values[i];
      v.sqlind = &nulls[i];
      v.sqlscale = 0;
      switch (x.type()) {
      case Variant::Type::Int:
      case Variant::Type::Bool:
        ints[i] = x.toInt64();
        v.sqltype = SQL_INT64 + 1;
        v.sqllen = 8;
        v.sqldata = reinterpret_cast<char *>(&ints[i]);
        break;
      case Variant::Type::Float:
        reals[i] = x.toDouble();
        v.sqltype = SQL_DOUBLE + 1;
        v.sqllen = 8;
        v.sqldata = reinterpret_cast<char *>(&reals[i]);
        break;
      case Variant::Type::Date: {
        std::tm t = FbTmOf(x.toDate());
        isc_encode_timestamp(&t, &stamps[i]);
        v.sqltype = SQL_TIMESTAMP + 1;
        v.sqllen = sizeof(ISC_TIMESTAMP);
        v.sqldata = reinterpret_cast<char *>(&stamps[i]);
        break;
      }
      case Variant::Type::String:
        texts[i] = x.toString();
        v.sqltype = SQL_TEXT + 1;
        v.sqlsubtype = 4; // UTF8
        v.sqllen = static_cast<short>(texts[i].size());
        v.sqldata = texts[i].data();
        break;
      default: // NULL
        nulls[i] = -1;
        v.sqltype = SQL_TEXT + 1;
        v.sqllen = 0;
        v.sqldata = texts[i].data();
        break;
      }
    }
    ISC_STATUS_ARRAY st;
    Check(isc_dsql_execute(st, &tr, &s.handle, SQL_DIALECT_V6, in.get()), st);
    if (s.out->sqld == 0)
      return 0;
    long long rows = 0;
    ISC_STATUS r;
    while ((r = isc_dsql_fetch(st, &s.handle, SQL_DIALECT_V6, s.out.get())) == 0) {
      ++rows;
      for (int i = 0; i < s.out->sqld; ++i) {
        const XSQLVAR &v = s.out->sqlvar[i];
        if ((v.sqltype & ~1) == SQL_BLOB && !((v.sqltype & 1) && *v.sqlind < 0))
          ReadBlob(tr, reinterpret_cast<ISC_QUAD *>(v.sqldata));
      }
    }
    if (r != 100)
      Check(r, st);
    Check(isc_dsql_free_statement(st, &s.handle, DSQL_close), st);
    return rows;
  }

  void ReadBlob(isc_tr_handle &tr, ISC_QUAD *id) {
    ISC_STATUS_ARRAY st;
    isc_blob_handle blob = 0;
    Check(isc_open_blob2(st, db_, &tr, &blob, id, 0, nullptr), st);
    char buf[32768];
    unsigned short got = 0;
    ISC_STATUS r;
    while ((r = isc_get_segment(st, &blob, &got, sizeof buf, buf)) == 0 || r == isc_segment) {
    }
    isc_close_blob(st, &blob);
  }

  isc_db_handle *db_;
  std::unordered_map<std::string, Statement> statements_;
};

double ReplayNative(const std::vector<StatementLogEntry> &log, long long *rows = nullptr) {
  const auto t0 = Clock::now();
  const long long n = NativeReplay(nDMConexao()->DatabaseHandle()).Run(log);
  if (rows)
    *rows = n;
  return MsSince(t0);
}

// Bytes the process has written through write calls so far.
long long WrittenBytes() {
  std::ifstream f("/proc/self/io");
  std::string key;
  long long value = 0;
  while (f >> key >> value)
    if (key == "wchar:")
      return value;
  return -1;
}

int Bench(const Case &c, const std::string &pluginDir, int runs) {
  // The first run records the statements and warms the caches; it is not counted.
  std::vector<StatementLogEntry> log;
  const long long hits0 = nDMConexao()->RememberedLookupHits();
  const ReportRun first = RunReport(c, pluginDir, &log);
  const long long remembered = nDMConexao()->RememberedLookupHits() - hits0;
  size_t queries = std::count_if(log.begin(), log.end(), [](const auto &e) { return IsQuery(e.sql); });
  const size_t commands = std::count_if(log.begin(), log.end(), IsCommand);
  if (queries + commands != log.size())
    std::fprintf(stderr, "nrw-bench: %s: %zu statements with values that are not queries are not replayed\n",
                 c.name.c_str(), log.size() - queries - commands);
  double ms = 0;
  const FetchTotals fetched = ReplaySql(log, ms);
  // The floor fetches what the data layer fetched, or it is no floor.
  long long nativeRows = 0;
  ReplayNative(log, &nativeRows);
  if (nativeRows != fetched.rows)
    std::fprintf(stderr, "nrw-bench: %s: the native replay fetched %lld rows, the data layer %lld\n", c.name.c_str(),
                 nativeRows, fetched.rows);
  gStatements = false;
  // Report and SQL alternate, and the ratio is the median of each pair's:
  // a slow spell of the machine then weighs on both sides of a pair alike.
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru); // the peak so far: the first run and its replay
  // The process without any run's memory (libraries, the database engine's
  // cache, the statement log), then the peak of each kind of run, from a
  // pass of their own: what a report holds shows as its peak above the SQL's.
  ResetPeak();
  const long base = PeakKb();
  const auto [reportPeak, sqlPeak] = PeaksOf([&] { RunReport(c, pluginDir, nullptr); },
                                              [&] {
                                                if (!log.empty())
                                                  ReplaySql(log, ms);
                                              });
  // The timed runs take the heap as the allocator leaves it, as a host's
  // runs do: a trim before each would have the report fault every page of
  // its rows in again, a cost the native replay, which holds no rows, never
  // pays.
  std::vector<double> report, sql, ratios, native, nativeRatios;
  long long written = 0;
  // A short case runs more pairs, until they took a second (99 at most): a
  // run of a tenth of a millisecond varies by a fifth from one run to the next.
  double spent = 0;
  for (int i = 0; i < runs || (spent < 1000 && i < 99); ++i) {
    const long long w0 = WrittenBytes();
    report.push_back(RunReport(c, pluginDir, nullptr).ms);
    written = std::max(written, WrittenBytes() - w0);
    // A run without statements (a report printing what it was handed) has
    // nothing to compare with: its SQL times and ratios stay 0.
    ms = 0;
    if (!log.empty())
      ReplaySql(log, ms);
    sql.push_back(ms);
    ratios.push_back(ms > 0 ? report.back() / ms : 0.0);
    native.push_back(log.empty() ? 0.0 : ReplayNative(log));
    nativeRatios.push_back(native.back() > 0 ? report.back() / native.back() : 0.0);
    spent += report.back() + ms + native.back();
  }
  const double r = Median(report), s = Median(sql);
  std::printf(
      "case=%s\trows=%lld\tfetched_kb=%lld\tstatements=%zu\tsections=%zu\treport_ms=%.1f\tsql_ms=%.1f\tratio=%.2f\t"
      "native_ms=%.1f\tratio_native=%.2f\twritten_kb=%lld\tremembered=%lld\t"
      "base_kb=%ld\treport_peak_kb=%ld\tsql_peak_kb=%ld\tmaxrss_kb=%ld\n",
      c.name.c_str(), fetched.rows, fetched.bytes / 1024, queries + commands, first.sections, r, s, Median(ratios),
      Median(native), Median(nativeRatios), written / 1024, remembered, base, reportPeak, sqlPeak, ru.ru_maxrss);
  std::fflush(stdout);
  return 0;
}

// Runs of --format none and of `format` alternate; each pair's ratio counts.
int BenchFormat(const Case &c, const std::string &pluginDir, int runs, const std::string &format) {
  RunReport(c, pluginDir, nullptr, format); // warms the caches; not counted
  ResetPeak();
  const long base = PeakKb();
  const auto [nonePeak, formatPeak] =
      PeaksOf([&] { RunReport(c, pluginDir, nullptr); }, [&] { RunReport(c, pluginDir, nullptr, format); });
  std::vector<double> none, rendered, ratios;
  long long output = 0;
  double spent = 0;
  for (int i = 0; i < runs || (spent < 1000 && i < 99); ++i) {
    none.push_back(RunReport(c, pluginDir, nullptr).ms);
    const ReportRun r = RunReport(c, pluginDir, nullptr, format);
    rendered.push_back(r.ms);
    output = r.rendered;
    ratios.push_back(none.back() > 0 ? r.ms / none.back() : 0.0);
    spent += none.back() + r.ms;
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("case=%s\tformat=%s\tnone_ms=%.1f\tformat_ms=%.1f\tratio_format=%.2f\tbase_kb=%ld\tnone_peak_kb=%ld\t"
              "format_peak_kb=%ld\toutput_kb=%lld\tmaxrss_kb=%ld\n",
              c.name.c_str(), format.c_str(), Median(none), Median(rendered), Median(ratios), base, nonePeak,
              formatPeak, output / 1024, ru.ru_maxrss);
  std::fflush(stdout);
  return 0;
}

const char *const kUsage = "usage: nrw-bench --db FILE [--plugins DIR] [--runs N] [--case NAME]... [--statements]\n"
                           "                 [--format text|json]\n"
                           "       nrw-bench --list\n";

} // namespace

int main(int argc, char **argv) {
  std::string db, pluginDir = DefaultPluginDir(), format = "none";
  int runs = 5;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "nrw-bench: %s needs a value\n%s", a.c_str(), kUsage);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--list") {
      for (const auto &c : Cases()) {
        std::printf("%s\t%s", c.name.c_str(), c.report.c_str());
        for (const auto &[name, value] : c.params)
          std::printf("\t%s=%s", name.c_str(), value.c_str());
        for (const auto &[name, sql] : c.datasets)
          std::printf("\t@%s=%s", name.c_str(), sql.c_str());
        std::printf("\n");
      }
      return 0;
    } else if (a == "--db")
      db = value();
    else if (a == "--plugins")
      pluginDir = value();
    else if (a == "--runs") {
      const std::string v = value();
      if (!TryStrToInt(v, runs) || runs < 1 || runs > 99) {
        std::fprintf(stderr, "nrw-bench: --runs must be a number from 1 to 99, not '%s'\n", v.c_str());
        return 2;
      }
    } else if (a == "--statements")
      gStatements = true;
    else if (a == "--format") {
      format = value();
      if (format != "none" && format != "text" && format != "json") {
        std::fprintf(stderr, "nrw-bench: --format must be none, text or json, not '%s'\n", format.c_str());
        return 2;
      }
    } else if (a == "--case")
      names.push_back(value());
    else {
      std::fprintf(stderr, "nrw-bench: unexpected argument '%s'\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  if (db.empty()) {
    std::fprintf(stderr, "nrw-bench: --db FILE is needed\n%s", kUsage);
    return 2;
  }
  std::vector<const Case *> chosen;
  for (const auto &c : Cases())
    if (names.empty() || std::find(names.begin(), names.end(), c.name) != names.end())
      chosen.push_back(&c);
  if (chosen.size() < std::max<size_t>(names.size(), 1)) {
    std::fprintf(stderr, "nrw-bench: unknown case among the ones asked for (see --list)\n");
    return 2;
  }
  int status = 0;
  gDb = db;
  try {
    nDMConexao()->Open(db);
    host::InstallPluginModuleResolver(pluginDir);
    for (const Case *c : chosen) {
      try {
        if (format == "none")
          Bench(*c, pluginDir, runs);
        else
          BenchFormat(*c, pluginDir, runs, format);
      } catch (const std::exception &e) {
        std::fprintf(stderr, "nrw-bench: %s: %s\n", c->name.c_str(), e.what());
        status = 1;
      }
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "nrw-bench: %s\n", e.what());
    status = 1;
  }
  try {
    nDMConexao()->Close();
  } catch (const std::exception &e) {
    std::fprintf(stderr, "nrw-bench: closing the database: %s\n", e.what());
  }
  return status;
}
