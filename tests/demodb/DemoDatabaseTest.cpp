// The demo-data generator: its rows hang together the way the reports read
// them, every case the reports distinguish occurs, and the same arguments
// always give the same rows.
#include "RunCommand.h"
#include "app/Conexao.h"
#include "app/DatabaseFile.h"
#include "calc/CalcularDataVencimento.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "rtl/DateTime.h"

#include <gtest/gtest.h>
#include <soci/soci.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Adjacent string literals join at compile time, so the tool path is the build directory given by
// NRW_BINARY_DIR followed by the generator's relative path; nothing is looked up at run time.
const std::string kTool = NRW_BINARY_DIR "/db/nrw-demo-db";

// Runs the generator (its sanitizer build carries its leak suppressions).
nrw::test::CommandRun Generate(const std::string &arguments) {
  // The tool path is wrapped in single quotes so the command line reads it as one word even when
  // the build directory holds spaces. The arguments are appended as given, so each caller quotes
  // its own paths, as every caller in this file does. The returned run carries the exit status,
  // stdout and stderr that the tests check.
  return nrw::test::RunCommand("'" + kTool + "' " + arguments);
}

// Each instance owns one freshly made directory under the system temp folder and deletes it with
// everything inside when destroyed. Tests use it to keep generated databases and their side files
// out of each other's way.
class TempFolder {
public:
  TempFolder() {
    // mkdtemp replaces the trailing six X's in place, for example turning ".../nrw-demodb-XXXXXX"
    // into ".../nrw-demodb-a1B2c3". That is why the pattern lives in a writable std::string and is
    // passed through data() rather than c_str().
    std::string pattern = (fs::temp_directory_path() / "nrw-demodb-XXXXXX").string();
    // path_ is set only when the directory was really created; on failure it stays empty.
    if (mkdtemp(pattern.data()))
      path_ = pattern;
  }
  ~TempFolder() {
    // The error_code overload keeps the destructor from throwing. A folder that is already gone,
    // or was never made, is simply ignored.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // Only builds the path by joining the name onto the folder; it does not create the file.
  std::string file(const std::string &name) const { return (fs::path(path_) / name).string(); }

private:
  std::string path_;
};

// Renders one cell as text for hashing and for failure messages. NULL becomes "~" so it differs
// from an empty string. Doubles are printed with six fixed decimals, so 12.5 gives "12.500000".
// Dates keep only year, month and day: tm_year 125, tm_mon 0, tm_mday 3 gives "2025-01-03".
std::string CellText(const soci::row &r, std::size_t i) {
  if (r.get_indicator(i) == soci::i_null)
    return "~";
  switch (r.get_properties(i).get_data_type()) {
  case soci::dt_string:
    return r.get<std::string>(i);
  case soci::dt_integer:
    return std::to_string(r.get<int>(i));
  case soci::dt_long_long:
    return std::to_string(r.get<long long>(i));
  case soci::dt_unsigned_long_long:
    return std::to_string(r.get<unsigned long long>(i));
  case soci::dt_double: {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", r.get<double>(i));
    return buf;
  }
  case soci::dt_date: {
    const std::tm t = r.get<std::tm>(i);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return buf;
  }
  // Any other column type becomes "?", so the digest records that such a cell exists but not its
  // value.
  default:
    return "?";
  }
}

// Runs a query expected to yield one number, such as a count(*), and returns it. Every rule and
// case check in this file goes through here.
long Count(soci::session &s, const std::string &sql) {
  long n = 0;
  // In soci's syntax, the statement built by the comma expression runs when the full expression
  // ends, filling n from the first column.
  s << sql, soci::into(n);
  return n;
}

// FNV-1a over the cells of a query's rows, continuing from `h`; counts the rows.
std::uint64_t Fnv(soci::session &s, const std::string &sql, std::uint64_t h, long *count = nullptr) {
  // The rowset fetches rows lazily while the loop advances, so large tables are never held whole
  // in memory.
  soci::rowset<soci::row> rows = (s.prepare << sql);
  for (const soci::row &r : rows) {
    // Rows are counted only when the caller asks, which TableSums does to fill TableSum::rows.
    if (count)
      ++*count;
    for (std::size_t i = 0; i < r.size(); ++i) {
      // A "|" follows each cell so that cell boundaries enter the hash. Cells "ab","c" and
      // "a","bc" hash differently, and an empty cell still changes the value.
      for (unsigned char c : CellText(r, i) + "|") {
        // FNV-1a order: xor the byte in first, then multiply by the 64-bit FNV prime. Unsigned
        // overflow wraps modulo 2^64, which the language defines.
        h ^= c;
        h *= 1099511628211ull;
      }
    }
  }
  return h;
}

// The 64-bit FNV offset basis. Every fresh digest starts here, so a table with no rows sums to
// exactly this value.
constexpr std::uint64_t kFnvBasis = 1469598103934665603ull;

// A digest of the rows of the tables that carry the movements, in key order.
std::uint64_t Digest(const std::string &file) {
  // Opens a session of its own, so it can read a database other than the fixture's, as
  // SameArgumentsGiveTheSameRows does.
  soci::session s("firebird", nrw::FirebirdConnectString(file));
  std::uint64_t h = kFnvBasis;
  // Each query orders by its leading key columns, given by position, so row order does not depend
  // on storage. The hash runs on from one table to the next, so one number covers all seven
  // tables, and listing them in another order would change it.
  for (const char *sql : {"select * from CLIENTE order by 1", "select * from SERVICONOTA order by 1, 2, 3",
                          "select * from SERVICONOTAITEM order by 1, 2, 3, 4, 8",
                          "select * from CONTARECEBER order by 1, 2", "select * from CONTARECEBIDA order by 1, 2, 3",
                          "select * from IMPOSTOCONTROLE order by 1", "select * from COTACAO order by 1, 2"})
    h = Fnv(s, sql, h);
  return h;
}

// One table's entry in the expected-rows list: its name, how many rows it has, and the FNV digest
// of those rows.
struct TableSum {
  std::string table;
  long rows;
  std::uint64_t digest;
};

// A line of the table below, as it is written there.
std::string Line(const TableSum &t) {
  // Formats an entry exactly as it is written in EveryTableHoldsTheKnownRows, e.g. {"BANCO", 6,
  // 0x0f636368d78723d9ull},. This lets expected and actual be compared as strings and lets the
  // failure message be pasted back as source.
  char buf[128];
  std::snprintf(buf, sizeof buf, "{\"%s\", %ld, 0x%016llxull},", t.table.c_str(), t.rows,
                static_cast<unsigned long long>(t.digest));
  return buf;
}

// Every table's row count and digest, its rows ordered by all their columns
// but the blobs, which count by their hash.
std::vector<TableSum> TableSums(const std::string &file) {
  // Digests every user table found in the catalog rather than a fixed list, so a table the
  // generator starts to fill shows up as an extra line.
  soci::session s("firebird", nrw::FirebirdConnectString(file));
  // Keyed by table name. std::map iterates alphabetically, which matches the order of the expected
  // table and of the pasteable message.
  std::map<std::string, std::pair<std::string, std::string>> queries; // table → columns, order
  // Reads the catalog for user tables only: system flag 0, and views left out because their view
  // BLR is not null. Fields come in declared position order, so the column list follows each
  // table's layout.
  soci::rowset<soci::row> fields =
      (s.prepare
       << "select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE from RDB$RELATION_FIELDS rf "
          "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE join RDB$RELATIONS r on r.RDB$RELATION_NAME = "
          "rf.RDB$RELATION_NAME where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 and r.RDB$VIEW_BLR is null "
          "order by rf.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION");
  for (const soci::row &f : fields) {
    // The first field seen for a table creates its entry with two empty strings. Later fields of
    // the same table append to it.
    auto &[columns, order] = queries[f.get<std::string>(0)];
    const std::string name = f.get<std::string>(1);
    // Columns whose field type is the code the query treats as a blob are selected through the
    // database's hash() function and kept out of ORDER BY. For columns A, B (blob), C this gives
    // columns "A, hash(B), C" and order "A, C".
    const bool blob = f.get<int>(2) == 261;
    columns += (columns.empty() ? "" : ", ") + (blob ? "hash(" + name + ")" : name);
    if (!blob)
      order += (order.empty() ? "" : ", ") + name;
  }
  std::vector<TableSum> sums;
  for (const auto &[table, query] : queries) {
    TableSum sum{table, 0, 0};
    // Ordering by every non-blob column fixes row order even where keys tie. The per-table digest
    // starts fresh from kFnvBasis, so one table's change does not move another's value.
    sum.digest = Fnv(s, "select " + query.first + " from " + table + " order by " + query.second, kFnvBasis, &sum.rows);
    sums.push_back(sum);
  }
  return sums;
}

// All TEST_F cases share one generated database, built once per suite. The state is held in static
// pointers because SetUpTestSuite and TearDownTestSuite are static.
class DemoDatabase : public ::testing::Test {
protected:
  // Runs the generator once at scale 1 into the suite's temp folder. If the ASSERT fails, setup
  // returns early with summary_ still null, which PrintsOneSummaryLine checks before
  // dereferencing.
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    const nrw::test::CommandRun run = Generate("--out '" + folder_->file("demo.fdb") + "' --scale 1");
    ASSERT_EQ(run.status, 0) << run.err;
    // Standard output is kept for PrintsOneSummaryLine; the other tests read the database file
    // itself.
    summary_ = new std::string(run.out);
  }
  static void TearDownTestSuite() {
    delete summary_;
    // Deleting the folder removes the database and the return file written beside it.
    delete folder_;
  }
  // Must name the same file that SetUpTestSuite passed to --out.
  static std::string file() { return folder_->file("demo.fdb"); }

  static TempFolder *folder_;
  static std::string *summary_;
};

// Both stay null until SetUpTestSuite runs, and summary_ stays null if generation failed.
TempFolder *DemoDatabase::folder_ = nullptr;
std::string *DemoDatabase::summary_ = nullptr;

TEST_F(DemoDatabase, PrintsOneSummaryLine) {
  // Guards against a failed suite setup, which leaves summary_ null.
  ASSERT_NE(summary_, nullptr);
  // These counts agree with the exact values checked elsewhere: 3 rows in ESCRITORIO and 36 in
  // CLIENTE at scale 1.
  EXPECT_NE(summary_->find("3 offices, 36 clients"), std::string::npos) << *summary_;
  // Exactly one newline means the generator printed one line and no more.
  EXPECT_EQ(std::count(summary_->begin(), summary_->end(), '\n'), 1) << *summary_;
  // After a successful run, no file with the ".building" suffix is left beside the database.
  EXPECT_FALSE(fs::exists(file() + ".building"));
}

// Each statement counts rows that break a rule the reports rely on.
TEST_F(DemoDatabase, RowsHangTogether) {
  // Each statement counts rows that break its rule, so every count must be 0; the rule's text
  // labels a failure.
  soci::session s("firebird", nrw::FirebirdConnectString(file()));
  // Some rules carry tolerances. "is distinct from" also catches a NULL sum, so a valid term
  // invoice with no receivables counts as broken. A receipt may come up to 10 days before its
  // receivable's issue. Document numbers are series plus number, with at most a "-" and one
  // character for an installment ("A12" or "A12-3"). Partners are checked only for company codes
  // above 3. Bank agencies run 0–9999, accounts 0–9999999, and portfolios are one or two digits.
  const std::vector<std::pair<const char *, const char *>> rules = {
      {"receivables of a valid term invoice sum to its net value",
       "select count(*) from SERVICONOTA sn where sn.VISTAPRAZO = 2 and sn.CANCELADANS = '0' and "
       "sn.VALORLIQUIDO is distinct from (select sum(cr.VALORCR) from CONTARECEBER cr where "
       "cr.CODIGOESCRIT = sn.CODIGOESCRIT and cr.SERIENS = sn.SERIENS and cr.NUMERONS = sn.NUMERONS)"},
      {"a variable service's total is its unit value times its quantity",
       "select count(*) from SERVICOVARIAVEL where VALORUNITSERVVAR is null or QTDADESERVVAR is null or "
       "VALORTOTALSERVVAR <> cast(VALORUNITSERVVAR * QTDADESERVVAR as numeric(14, 2))"},
      {"cash invoices have no receivable",
       "select count(*) from SERVICONOTA sn join CONTARECEBER cr on cr.CODIGOESCRIT = "
       "sn.CODIGOESCRIT and cr.SERIENS = sn.SERIENS and cr.NUMERONS = sn.NUMERONS where "
       "sn.VISTAPRAZO = 1"},
      {"a receivable is numbered by series and number, an installment with -n",
       "select count(*) from CONTARECEBER where SERIENS is not null and NUMERODCTOCR <> SERIENS || "
       "NUMERONS and NUMERODCTOCR not like SERIENS || NUMERONS || '-_'"},
      {"settled status exactly when receipts cover the value",
       "select count(*) from CONTARECEBER cr where (cr.STATUSCR = 3) <> (cr.VALORCR <= coalesce("
       "(select sum(cb.VALORRCTOCR + cb.DESCONTORCTOCR) from CONTARECEBIDA cb where "
       "cb.CODIGOESCRIT = cr.CODIGOESCRIT and cb.NUMERODCTOCR = cr.NUMERODCTOCR), 0))"},
      {"a settled receivable's receipts, less what they returned, pay its value",
       "select count(*) from CONTARECEBER cr where cr.STATUSCR = 3 and cr.VALORCR <> (select "
       "sum(cb.VALORRCTOCR + cb.DESCONTORCTOCR - cb.VALORDEVOLVER) from CONTARECEBIDA cb where "
       "cb.CODIGOESCRIT = cr.CODIGOESCRIT and cb.NUMERODCTOCR = cr.NUMERODCTOCR)"},
      {"gross value is the sum of the billing and reimbursement items",
       "select count(*) from SERVICONOTA sn where sn.VALORBRUTO <> (select sum(i.VALORTOTALSERVNOTAITEM) "
       "from SERVICONOTAITEM i join SERVICOESCRIT se on se.CODIGOSERVICOESCRIT = "
       "i.CODIGOSERVICOESCRIT where i.CODIGOESCRIT = sn.CODIGOESCRIT and i.SERIENS = sn.SERIENS and "
       "i.NUMERONS = sn.NUMERONS and se.TIPOSERVICO > 0)"},
      {"net value is gross less deductions and withheld taxes",
       "select count(*) from SERVICONOTA where VALORLIQUIDO <> VALORBRUTO - VALORBONIF - VALORIRRF - "
       "VALORPIS - VALORCOFINS - VALORCSLL - VALORISSRETIDO - VALORINSS"},
      {"a credit returned through an invoice is found by the receipts statement",
       "select count(*) from ContaRecebida cb left outer join ContaReceber cr on cb.CodigoEscrit = "
       "cr.CodigoEscrit and cb.NumeroDctoCR = cr.NumeroDctoCr left join ServicoVariavel vc on "
       "vc.CodigoEscrit = cb.CodigoEscrit and vc.CodigoServicoEscrit = cb.CodigoServicoEscritDev "
       "and vc.CodigoCliente = cr.CodigoCliente and vc.ValorTotalServVar = cb.ValorDevolver and "
       "vc.DataServVar = cb.DataRctoCR left join ServicoNota sn on sn.CodigoEscrit = "
       "cb.Codigoescrit and sn.SerieNS = vc.SerieNS and sn.NumeroNS = vc.NumeroNS where "
       "cb.OrigemDado = 4 and sn.DataEmissaoNS is null"},
      {"every invoice's client has a contract with the office",
       "select count(*) from SERVICONOTA sn where not exists (select 1 from SERVICOCONTRATO sc "
       "where sc.CODIGOESCRIT = sn.CODIGOESCRIT and sc.CODIGOCLIENTE = sn.CODIGOCLIENTE)"},
      {"no receipt before its receivable's issue",
       "select count(*) from CONTARECEBIDA cb join CONTARECEBER cr on cr.CODIGOESCRIT = "
       "cb.CODIGOESCRIT and cr.NUMERODCTOCR = cb.NUMERODCTOCR where cb.DATARCTOCR < cr.DATAEMISSAOCR - 10"},
      {"every settlement movement of a receipt names its receivable",
       "select count(*) from ZOLACERTOCX cx where cx.ORIGEMCAIXA = 1 and not exists (select 1 from "
       "CONTARECEBER cr where cr.CODIGOESCRIT = cx.CODIGOESCRIT and cr.NUMERODCTOCR = "
       "cx.CODIGORECEBERCAB)"},
      {"no client is billed before it started",
       "select count(*) from SERVICONOTA sn join CLIENTE c on c.CODIGOCLIENTE = sn.CODIGOCLIENTE where "
       "sn.DATAEMISSAONS < c.DATAINICIOATIVCLIENTE"},
      {"a client starting within the data starts in the month of its first invoice",
       "select count(*) from CLIENTE c where c.DATAINICIOATIVCLIENTE > '2024-01-01' and "
       "c.DATAINICIOATIVCLIENTE is distinct from (select min(dateadd(1 - extract(day from sn.DATAEMISSAONS) day "
       "to sn.DATAEMISSAONS)) from SERVICONOTA sn where sn.CODIGOCLIENTE = c.CODIGOCLIENTE)"},
      {"every bank account has its bank and its agency, account and portfolio",
       "select count(*) from CAIXACONTA cc where cc.CODIGOBANCO is not null and (cc.NUMEROAGENCIA is null "
       "or cc.NUMEROCONTA is null or cc.CARTEIRA is null or not exists (select 1 from BANCO b where "
       "b.CODIGOBANCO = cc.CODIGOBANCO))"},
      {"every bank account's agency, account and portfolio fit the slips' bar code",
       "select count(*) from CAIXACONTA cc where cc.CODIGOBANCO is not null and (cc.NUMEROAGENCIA not between 0 "
       "and 9999 or cc.NUMEROCONTA not between 0 and 9999999 or cc.CARTEIRA not similar to '[0-9]{1,2}')"},
      {"a receipt's money went into its receivable's account",
       "select count(*) from CONTARECEBIDA cb join CONTARECEBER cr on cr.CODIGOESCRIT = cb.CODIGOESCRIT and "
       "cr.NUMERODCTOCR = cb.NUMERODCTOCR where cb.CODIGOCAIXACONTA is distinct from cr.CODIGOCAIXACONTA"},
      {"a cash invoice's money went into its contract's account, a term invoice's through its receivables",
       "select count(*) from SERVICONOTA sn join SERVICOCONTRATO sc on sc.CODIGOESCRIT = sn.CODIGOESCRIT and "
       "sc.CODIGOCLIENTE = sn.CODIGOCLIENTE where sn.CODIGOCAIXACONTA is distinct from case when sn.VISTAPRAZO = 1 "
       "then sc.CODIGOCAIXACONTA end"},
      {"a billing address names a known town",
       "select count(*) from CLIENTECOBRANCA cc where not exists (select 1 from MUNICIPIO mu where "
       "mu.CODIGOMUNIC = cc.CODIGOMUNIC and mu.SIGLAESTADO = cc.SIGLAESTADO)"},
      {"partners only of company clients and offices",
       "select count(*) from SOCIO so where so.CODIGOEMPRESA > 3 and not exists (select 1 from CLIENTE cl where "
       "cl.CODIGOEMPRESA = so.CODIGOEMPRESA and cl.TIPOINSCR = 2)"},
      {"paid tax obligations have payments",
       "select count(*) from IMPOSTOCONTROLE ic where ic.STATUSIMPOSTO = 2 and not exists (select 1 "
       "from IMPOSTOBAIXA ib where ib.CHAVECONTROLEIMPOSTO = ic.CHAVECONTROLEIMPOSTO)"},
  };
  // EXPECT rather than ASSERT, so one run reports every broken rule and not just the first.
  for (const auto &[rule, sql] : rules)
    EXPECT_EQ(Count(s, sql), 0) << rule;
}

// Tax obligations fall due as the slips make due dates: on a working day, the
// one before when the day is none; the withholdings on their slips' own day.
TEST_F(DemoDatabase, TaxObligationsFallDueOnWorkingDays) {
  soci::session s("firebird", nrw::FirebirdConnectString(file()));
  soci::rowset<soci::row> rows =
      (s.prepare << "select CHAVECONTROLEIMPOSTO, CODIGOIMPOSTO, DATAINICIALAPURACAO, DATAVCTOIMPOSTO from "
                    "IMPOSTOCONTROLE order by 1");
  // Turns a soci date into a TDateTime, undoing std::tm's offsets: tm_year counts from 1900 and
  // tm_mon from 0.
  auto data = [](const soci::row &r, std::size_t i) {
    const std::tm t = r.get<std::tm>(i);
    return nrw::EncodeDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  };
  // Counted so the test cannot pass on an empty table.
  long obrigacoes = 0;
  // Collects the key, tax code and due date of every offender, so a failure lists them all at
  // once.
  std::vector<std::string> fora;
  for (const soci::row &r : rows) {
    ++obrigacoes;
    const nrw::TDateTime vencimento = data(r, 3);
    const int imposto = r.get<int>(1);
    // Tax codes 1708 and 5952 are the only ones held to the slip's due-date calculation below.
    const bool retencao = imposto == 1708 || imposto == 5952;
    // Every due date must be a working day by DiaUtil. For the two withholding codes, it must also
    // equal what CalcularDataVencimento gives from the period's start date with the fixed
    // arguments shown.
    if (!nrw::DiaUtil(vencimento) ||
        (retencao && vencimento != nrw::CalcularDataVencimento(1, imposto, 1, data(r, 2), false, 1)))
      fora.push_back(CellText(r, 0) + " " + CellText(r, 1) + " " + CellText(r, 3));
  }
  EXPECT_GT(obrigacoes, 0);
  // Comparing against an empty vector makes gtest print the offending obligations on failure.
  EXPECT_EQ(fora, std::vector<std::string>{});
}

// The cases the reports tell apart all occur in the smallest demo.
TEST_F(DemoDatabase, CoversTheCasesTheReportsDistinguish) {
  soci::session s("firebird", nrw::FirebirdConnectString(file()));
  // Each query must find at least one row, showing that the scale-1 demo exercises the case. In
  // "each currency of every office", the outer HAVING returns its row, with 9, only when all three
  // offices have fixed services in each of currencies 1, 2 and 3. "Six decimals" finds values that
  // change when cast to two places, such as 10.123456.
  const std::vector<std::pair<const char *, const char *>> cases = {
      {"offices", "select count(*) from ESCRITORIO"},
      {"office names",
       "select count(*) from ESCRITORIO e join PESSOAFINANCEIRO p on p.CODIGOPESSOAFIN = e.CODIGOESCRIT"},
      {"default office addresses", "select count(*) from PESSOAENDERECO pe join VENDERECO ve on ve.CODIGOENDERECO = "
                                   "pe.CODIGOENDERECO where pe.PADRAO = 1 and pe.CODIGOPESSOAFIN <= 3"},
      {"individual clients", "select count(*) from CLIENTE where TIPOINSCR = 1"},
      {"company clients", "select count(*) from CLIENTE where TIPOINSCR = 2"},
      {"discharged clients", "select count(*) from CLIENTE where DATABAIXACLIENTE is not null"},
      {"clients who started within the data",
       "select count(*) from CLIENTE where DATAINICIOATIVCLIENTE > '2024-01-01'"},
      {"clients who started before the data",
       "select count(*) from CLIENTE where DATAINICIOATIVCLIENTE < '2024-01-01'"},
      {"billing addresses", "select count(*) from CLIENTECOBRANCA"},
      {"establishments without a state registration", "select count(*) from ESTAB where INSCRESTAD is null"},
      {"partners of client companies",
       "select count(*) from SOCIO so join CLIENTE cl on cl.CODIGOEMPRESA = so.CODIGOEMPRESA"},
      {"client companies with several partners", "select count(*) from CLIENTE cl where (select count(*) from SOCIO so "
                                                 "where so.CODIGOEMPRESA = cl.CODIGOEMPRESA) > 1"},
      {"client partners born in March", "select count(*) from SOCIO so join CLIENTE cl on cl.CODIGOEMPRESA = "
                                        "so.CODIGOEMPRESA where extract(month from so.DATANASC) = 3"},
      {"client companies founded in March",
       "select count(*) from CLIENTE where extract(month from DATAINICIOATIVCLIENTE) = 3"},
      {"term invoices", "select count(*) from SERVICONOTA where VISTAPRAZO = 2"},
      {"cash invoices", "select count(*) from SERVICONOTA where VISTAPRAZO = 1"},
      {"cancelled invoices", "select count(*) from SERVICONOTA where CANCELADANS <> '0'"},
      {"billing items", "select count(*) from SERVICONOTAITEM i join SERVICOESCRIT se on se.CODIGOSERVICOESCRIT = "
                        "i.CODIGOSERVICOESCRIT where se.TIPOSERVICO = 1"},
      {"reimbursement items", "select count(*) from SERVICONOTAITEM i join SERVICOESCRIT se on se.CODIGOSERVICOESCRIT "
                              "= i.CODIGOSERVICOESCRIT where se.TIPOSERVICO = 2"},
      {"bonus items", "select count(*) from SERVICONOTAITEM i join SERVICOESCRIT se on se.CODIGOSERVICOESCRIT = "
                      "i.CODIGOSERVICOESCRIT where se.TIPOSERVICO = -1"},
      {"credit items", "select count(*) from SERVICONOTAITEM i join SERVICOESCRIT se on se.CODIGOSERVICOESCRIT = "
                       "i.CODIGOSERVICOESCRIT where se.TIPOSERVICO = -2"},
      {"installments", "select count(*) from CONTARECEBER where NUMERODCTOCR like '%-%'"},
      {"receivables of cancelled invoices",
       "select count(*) from CONTARECEBER cr join SERVICONOTA sn on sn.CODIGOESCRIT = cr.CODIGOESCRIT and sn.SERIENS = "
       "cr.SERIENS and sn.NUMERONS = cr.NUMERONS where sn.CANCELADANS <> '0'"},
      {"open receivables", "select count(*) from CONTARECEBER where STATUSCR <> 3"},
      {"partly paid receivables", "select count(*) from CONTARECEBER where STATUSCR = 2"},
      {"late receipts with fine and interest",
       "select count(*) from CONTARECEBIDA where MULTARCTOCR > 0 and JURORCTOCR > 0 and DATARCTOCR > (select "
       "DATAVCTOCR from CONTARECEBER cr where cr.CODIGOESCRIT = CONTARECEBIDA.CODIGOESCRIT and cr.NUMERODCTOCR = "
       "CONTARECEBIDA.NUMERODCTOCR)"},
      {"receipts with discount", "select count(*) from CONTARECEBIDA where DESCONTORCTOCR > 0"},
      {"receipts with bank tariff", "select count(*) from CONTARECEBIDA where VALORTARIFA > 0"},
      {"tariff-only receipts", "select count(*) from CONTARECEBIDA where VALORRCTOCR = 0 and VALORTARIFA > 0"},
      {"credits returned through an invoice", "select count(*) from CONTARECEBIDA where ORIGEMDADO = 4"},
      {"receivables settled after their due date's year",
       "select count(*) from CONTARECEBIDA where extract(year from DATARCTOCR) = 2025"},
      {"withheld IRRF", "select count(*) from SERVICONOTA where VALORIRRF > 0"},
      {"withheld PIS/COFINS/CSLL",
       "select count(*) from SERVICONOTA where VALORPIS > 0 and VALORCOFINS > 0 and VALORCSLL > 0"},
      {"withheld ISS", "select count(*) from SERVICONOTA where VALORISSRETIDO > 0"},
      {"withheld INSS", "select count(*) from SERVICONOTA where VALORINSS > 0 and CANCELADANS = '0'"},
      {"accumulated tax bases", "select count(*) from SNBASEIMPDET"},
      {"NFS-e numbers", "select count(*) from SERVICONOTACOMPLEM where NFSENUMERO is not null"},
      {"withheld values in settlements", "select count(*) from ZOLACERTOCX where TIPOMOVCAIXA = 1"},
      {"cash invoice settlements", "select count(*) from ZOLACERTOCXTESSERVICONOTA"},
      {"receipt settlements", "select count(*) from ZOLACERTOCXTESCR"},
      {"fixed services without end", "select count(*) from SERVICOFIXO where COMPETFINALVALID is null"},
      {"fixed services that ended", "select count(*) from SERVICOFIXO where COMPETFINALVALID is not null"},
      {"fixed services in another currency", "select count(*) from SERVICOFIXO where CODIGOMOEDA <> 0"},
      {"fixed services in each currency of every office",
       "select count(*) from (select CODIGOESCRIT, CODIGOMOEDA from SERVICOFIXO where CODIGOMOEDA in (1, 2, 3) "
       "group by 1, 2 having count(*) > 0) having count(*) = 9"},
      {"fixed services with six decimals",
       "select count(*) from SERVICOFIXO where VALORSERVICOFIXO <> cast(VALORSERVICOFIXO as numeric(18, 2))"},
      {"fixed deductions", "select count(*) from SERVICOFIXO sf join SERVICOESCRIT se on se.CODIGOSERVICOESCRIT = "
                           "sf.CODIGOSERVICOESCRIT where se.TIPOSERVICO < 0"},
      {"fixed services starting during the data",
       "select count(*) from SERVICOFIXO where COMPETINICIALVALID > '2025-01-01'"},
      {"fixed services due for adjustment in 2025",
       "select count(*) from SERVICOFIXO where dateadd(month, coalesce(TEMPOREAJUSTE, 12), "
       "coalesce(COMPETULTIMOREAJUSTE, COMPETINICIALVALID)) between '2025-01-01' and '2025-12-31'"},
      {"fixed services due for adjustment in 2026",
       "select count(*) from SERVICOFIXO where dateadd(month, coalesce(TEMPOREAJUSTE, 12), "
       "coalesce(COMPETULTIMOREAJUSTE, COMPETINICIALVALID)) between '2026-01-01' and '2026-12-31'"},
      {"fees adjusted in January 2025",
       "select count(*) from SERVICOFIXO where COMPETULTIMOREAJUSTE = '2025-01-01' and "
       "VALORSERVICOFIXO > VALORANTERIORSERVICO"},
      {"variable services", "select count(*) from SERVICOVARIAVEL"},
      {"variable services not invoiced during the last year",
       "select count(*) from SERVICOVARIAVEL where SERIENS is null and DATASERVVAR between '2025-03-01' and "
       "'2025-12-31'"},
      {"variable services of terminated clients after they left",
       "select count(*) from SERVICOVARIAVEL sv join CLIENTE c on c.CODIGOCLIENTE = sv.CODIGOCLIENTE "
       "where sv.SERIENS is null and sv.DATASERVVAR > c.DATABAIXACLIENTE"},
      {"variable services invoiced with a due date in the period",
       "select count(*) from SERVICOVARIAVEL sv join CONTARECEBER cr on cr.CODIGOESCRIT = sv.CODIGOESCRIT and "
       "cr.NUMERODCTOCR = sv.SERIENS || cast(sv.NUMERONS as varchar(10)) where extract(month from cr.DATAEMISSAOCR) = "
       "extract(month from sv.DATASERVVAR)"},
      {"daily quotations", "select count(*) from COTACAO c join MOEDA m on m.CODIGOMOEDA = c.CODIGOMOEDA where "
                           "m.TIPOCOTACAO not in (2, 7)"},
      {"monthly quotations",
       "select count(*) from COTACAO c join MOEDA m on m.CODIGOMOEDA = c.CODIGOMOEDA where m.TIPOCOTACAO = 2"},
      {"yearly quotations",
       "select count(*) from COTACAO c join MOEDA m on m.CODIGOMOEDA = c.CODIGOMOEDA where m.TIPOCOTACAO = 7"},
      {"withholding statements", "select count(*) from IMPOSTOCONTROLE where CODIGOIMPOSTO in (1708, 5952)"},
      {"open tax obligations", "select count(*) from IMPOSTOCONTROLE where STATUSIMPOSTO = 1"},
      {"excluded tax obligations", "select count(*) from IMPOSTOCONTROLE where STATUSIMPOSTO = 3"},
      {"tax payments", "select count(*) from IMPOSTOBAIXA"},
      {"tax obligation notes", "select count(*) from IMPOSTOCONTROLE where OBSERVIMPOSTOCONTROLE is not null"},
      {"tax obligations paid in two parts",
       "select count(*) from IMPOSTOCONTROLE ic where (select count(*) from IMPOSTOBAIXA ib "
       "where ib.CHAVECONTROLEIMPOSTO = ic.CHAVECONTROLEIMPOSTO) = 2"},
      {"payment receipts", "select count(*) from ZOLRECIBOPAGAMENTOCP"},
      {"payment receipts charged to two accounts",
       "select count(*) from ZOLRECIBOPAGAMENTO re where (select count(distinct cp.CODIGOCONTA) from "
       "ZOLRECIBOPAGAMENTOCP rp join ZOLCONTAPAGARCAB cp on cp.CODIGOESCRIT = rp.CODIGOESCRIT and "
       "cp.CODIGOPAGARCAB = rp.CODIGOPAGARCAB where rp.CODIGOESCRIT = re.CODIGOESCRIT and "
       "rp.NUMERORECIBO = re.NUMERORECIBO) = 2"},
      {"clients paying several documents in one month",
       "select count(*) from (select cr.CODIGOESCRIT, cr.CODIGOCLIENTE, extract(year from rc.DATARCTOCR) y, "
       "extract(month from rc.DATARCTOCR) m from CONTARECEBIDA rc join CONTARECEBER cr on cr.CODIGOESCRIT = "
       "rc.CODIGOESCRIT and cr.NUMERODCTOCR = rc.NUMERODCTOCR group by 1, 2, 3, 4 "
       "having count(distinct rc.NUMERODCTOCR) > 1)"},
      {"bank accounts ready for collection",
       "select count(*) from CAIXACONTA cc join BANCO b on b.CODIGOBANCO = cc.CODIGOBANCO where cc.NUMEROAGENCIA is "
       "not null and cc.NUMEROCONTA is not null and cc.CARTEIRA is not null"},
      {"open receivables with an our-number",
       "select count(*) from CONTARECEBER where NOSSONUMERO is not null and STATUSCR <> 3"},
      {"client e-mails", "select count(*) from CLIENTE where EMAILCLIENTE is not null"},
      {"clients without e-mail", "select count(*) from CLIENTE where EMAILCLIENTE is null"},
      {"service units", "select count(*) from SERVICOESCRIT where UNIDSERVICOESCRIT is not null"},
      {"offices' NFS-e settings", "select count(*) from CFGESCRITORIO where NATUREZAOPERACAO is not null"},
      {"NFS-e verification codes", "select count(*) from SERVICONOTACOMPLEM where NFSECODIGOVERIF is not null and "
                                   "SITUACAOTRIBIPMCOMPLEM is not null"},
      {"NFS-e with ISS withheld", "select count(*) from SERVICONOTACOMPLEM where SITUACAOTRIBIPMCOMPLEM = 'R'"},
  };
  // A zero count means the smallest demo lacks that case; the label names it.
  for (const auto &[what, sql] : cases)
    EXPECT_GT(Count(s, sql), 0) << what;
  // Exactly three offices at scale 1, matching the printed summary.
  EXPECT_EQ(Count(s, "select count(*) from ESCRITORIO"), 3);
  // Each office's company must carry a logo longer than 54 bytes.
  EXPECT_EQ(Count(s, "select count(*) from ESCRITORIO e join EMPRESA emp on emp.CODIGOEMPRESA = e.CODIGOEMPRESA "
                     "where octet_length(emp.LOGOTIPOEMPRESA) > 54"),
            3)
      << "every office company has a logo";
  // Of the three office configuration rows, exactly one lacks each of these settings, so both the
  // configured and the unconfigured paths appear in the data.
  EXPECT_EQ(Count(s, "select count(*) from CFGESCRITORIO where CODIGOIMPOSTOPISCOFINSCSLL is null"), 1);
  EXPECT_EQ(Count(s, "select count(*) from CFGESCRITORIO where NATUREZAOPERACAO is null"), 1);
  // One office hands its invoices to the fiscal module under a standard description.
  EXPECT_EQ(Count(s, "select count(*) from CFGESCRITORIO where DESCRPADRAOSERVICOS is not null"), 1);
}

// The bank return beside the database: office 1's account 3, paid in
// December 2025, with a tariff-only line and one title of each rejection
// the demo shows (settled, unknown, repeated).
TEST_F(DemoDatabase, AReturnFileBesideTheDatabase) {
  // The generator writes this bank return next to the database. The check below requires it to
  // begin with the line "CAIXA;3".
  const std::string text = nrw::test::Slurp(file() + ".retorno.txt");
  ASSERT_EQ(text.rfind("CAIXA;3\n", 0), 0u) << text;
  // The modules below work through the shared connection, so it is opened on the demo database
  // first and closed only after the modules are released.
  nrw::nDMConexao()->Open(file());
  // Runs the module that imports the return file at the given path. Afterwards the remittance
  // module's dataset holds one row per title it read.
  auto provider = nrw::CriarDMNovoAs<nrw::TnDMPowerParam>("TnTesDPGerarRetorno");
  provider->Params()->Param("pCaminhoArquivo")->SetValue(file() + ".retorno.txt");
  provider->Executar();
  auto module = nrw::CriarDMNovoAs<nrw::TnDMClientDataSet>("TnTesDMRemessa");
  nrw::TnClientDataSet &rows = *module->ClientDataSet();
  std::map<int, int> statuses;
  int tariffOnly = 0, late = 0, early = 0, otherMonth = 0, otherOffice = 0;
  // The status of each row is read from the TIPOINSCR field of this dataset. Booleans add as 0 or
  // 1 to the counters.
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const int status = rows.FieldByName("TIPOINSCR")->AsInteger();
    ++statuses[status];
    tariffOnly +=
        status == 0 && rows.FieldByName("VALORCR")->AsFloat() == 0 && rows.FieldByName("TARIFABANCARIA")->AsFloat() > 0;
    late += rows.FieldByName("TAXAMULTACONTA")->AsFloat() > 0;
    early += rows.FieldByName("DESCONTOCONTA")->AsFloat() > 0;
    const double date = rows.FieldByName("DATAEMISSAOCR")->AsDateTime();
    // Any issue date outside 1–31 December 2025 counts against the month.
    otherMonth += date < nrw::EncodeDate(2025, 12, 1) || date > nrw::EncodeDate(2025, 12, 31);
    // Rows with status 3 are exempt from the office check; every other row must belong to office
    // 1.
    otherOffice += status != 3 && rows.FieldByName("CODIGOESCRIT")->AsInteger() != 1;
  }
  // Release order matters: module first, then provider, then the connection they use.
  module.reset();
  provider.reset();
  nrw::nDMConexao()->Close();
  // Expect at least three status-0 rows, exactly one each of statuses 1, 3 and 4, and none of
  // status 2. Exactly one status-0 line carries only a tariff.
  EXPECT_GE(statuses[0], 3);
  EXPECT_EQ(statuses[1], 1);
  EXPECT_EQ(statuses[2], 0);
  EXPECT_EQ(statuses[3], 1);
  EXPECT_EQ(statuses[4], 1);
  EXPECT_EQ(tariffOnly, 1);
  EXPECT_GT(late, 0);
  EXPECT_GT(early, 0);
  EXPECT_EQ(otherMonth, 0);
  EXPECT_EQ(otherOffice, 0);
}

// The scale-1 office, table by table: whatever moves a row of it (a change
// to the generator, another compiler) shows here. When the change is meant,
// the message holds the table to put in place of this one.
TEST_F(DemoDatabase, EveryTableHoldsTheKnownRows) {
  // Pasted from this test's own failure message. When a generator change is intended, replace the
  // whole list with the printed one.
  const std::vector<TableSum> expected = {
      {"BANCO", 6, 0x0f636368d78723d9ull},
      {"CAIXACONTA", 9, 0x7a005fde5aaf4456ull},
      {"CFGEMPRESACAD", 3, 0x1e5ab7b46c970394ull},
      {"CFGESCRITORIO", 3, 0xd73c0be826ccef34ull},
      {"CLIENTE", 36, 0xe913374ba58c3ff7ull},
      {"CLIENTECOBRANCA", 2, 0xf9d73e0261a377c2ull},
      {"CONTADOR", 2, 0x0ba9f1085f067805ull},
      {"CONTARECEBER", 787, 0xeef1b5d5b879e812ull},
      {"CONTARECEBIDA", 800, 0xce36acedfaa60984ull},
      {"COTACAO", 550, 0xae10bd205e31370eull},
      {"EMPRESA", 39, 0x1f4c2d64cc3a0e11ull},
      {"ENDERECO", 11, 0x1ea94beba37eec8dull},
      {"ESCRITORIO", 3, 0xb3de724812fd380eull},
      {"ESTAB", 44, 0x80e154c91deaaf0cull},
      {"IMPOSTO", 10, 0xa73043e6fa3e54daull},
      {"IMPOSTOBAIXA", 1861, 0x5a5f768c10fcb698ull},
      {"IMPOSTOCONTROLE", 2189, 0x5c2bace453a94c95ull},
      {"MOEDA", 3, 0x89e7445cd9f7a2e9ull},
      {"MUNICIPIO", 18, 0xe81af5a5114a0ef3ull},
      {"OPCAOSISTEMA", 1, 0x4a659840d51a08dfull},
      {"PESSOAENDERECO", 11, 0xdebc90ab1256722dull},
      {"PESSOAFINANCEIRO", 44, 0x4c9b8bd18415205dull},
      {"SERVICOCONTRATO", 37, 0x7b5fdda2be02f6f2ull},
      {"SERVICOESCRIT", 12, 0x4076428f57ff084aull},
      {"SERVICOFIXO", 91, 0xa43562956f26264aull},
      {"SERVICOMUNICIPAL", 5, 0x13a720f84a585241ull},
      {"SERVICONOTA", 870, 0xaf7a9f447156ff37ull},
      {"SERVICONOTACOMPLEM", 870, 0xe2b27174ee645168ull},
      {"SERVICONOTAITEM", 1998, 0xe4d2fc5bf1f3431bull},
      {"SERVICOVARIAVEL", 341, 0xbca22a08a10590e1ull},
      {"SNBASEIMPDET", 36, 0x9349526dfdebe55bull},
      {"SOCIO", 63, 0x5d20988dcd57d737ull},
      {"TIPOLOGRADOURO", 6, 0x9068dff401f37b3aull},
      {"ZOLACERTO", 1398, 0x428cc3f98613666cull},
      {"ZOLACERTOCX", 1259, 0x98ec5914741ae274ull},
      {"ZOLACERTOCXTESCR", 784, 0xca8dfdf595868b0cull},
      {"ZOLACERTOCXTESSERVICONOTA", 263, 0xe23411817516559dull},
      {"ZOLCONTA", 7, 0xe7b1a3dfaf0a93fcull},
      {"ZOLCONTAPAGARBAIXA", 504, 0x041cca064b230190ull},
      {"ZOLCONTAPAGARCAB", 504, 0x09ac84ad35325e9cull},
      {"ZOLRECIBOPAGAMENTO", 432, 0x31ff044c289411deull},
      {"ZOLRECIBOPAGAMENTOCP", 504, 0x0b09b7c56ba42b11ull},
  };
  // Keyed by table, so expected and actual are compared as formatted lines and a mismatch shows
  // both in the same form.
  std::map<std::string, std::string> want, got;
  for (const TableSum &t : expected)
    want[t.table] = Line(t);
  // Collects the current lines, indented like the list above, for pasting.
  std::string now;
  for (const TableSum &t : TableSums(file())) {
    got[t.table] = Line(t);
    now += "      " + Line(t) + "\n";
  }
  // A table that has disappeared compares against "", so it fails under its own name.
  for (const auto &[table, line] : want)
    EXPECT_EQ(got.count(table) ? got[table] : "", line) << table;
  // A table that appears but is not expected fails showing its full line.
  for (const auto &[table, line] : got)
    EXPECT_EQ(want.count(table), 1u) << line;
  // HasFailure covers only this test so far; the whole current table is printed just when
  // something differed.
  if (HasFailure())
    ADD_FAILURE() << "the office's tables now:\n" << now;
}

TEST_F(DemoDatabase, SameArgumentsGiveTheSameRows) {
  // A separate folder, so these databases never overwrite the fixture's and are removed when the
  // test ends.
  TempFolder other;
  // Same arguments as the suite setup. The resulting digest and return file must match the
  // fixture's exactly.
  const nrw::test::CommandRun again = Generate("--out '" + other.file("again.fdb") + "' --scale 1");
  ASSERT_EQ(again.status, 0) << again.err;
  // Only the seed differs, and that must change the digested rows.
  const nrw::test::CommandRun seeded = Generate("--out '" + other.file("seed.fdb") + "' --scale 1 --seed 7");
  ASSERT_EQ(seeded.status, 0) << seeded.err;
  const std::uint64_t first = Digest(file());
  EXPECT_EQ(Digest(other.file("again.fdb")), first);
  EXPECT_EQ(nrw::test::Slurp(other.file("again.fdb") + ".retorno.txt"), nrw::test::Slurp(file() + ".retorno.txt"));
  // Only inequality of the seven-table digest is required; the seeded return file is not compared.
  EXPECT_NE(Digest(other.file("seed.fdb")), first);
}

TEST(DemoDatabaseArguments, HelpTellsTheUsage) {
  TempFolder folder;
  const std::string out = folder.file("x.fdb");
  // Help is also asked for after --out, and it must still win: usage on stdout, exit status 0,
  // nothing on stderr, and no database file written.
  for (const std::string &arguments : {std::string("--help"), std::string("-h"), "--out '" + out + "' --help"}) {
    const nrw::test::CommandRun run = Generate(arguments);
    EXPECT_EQ(run.status, 0) << arguments << "\n" << run.err;
    // rfind with position 0 succeeds only when the output starts with the usage line.
    EXPECT_EQ(run.out.rfind("usage: nrw-demo-db --out FILE", 0), 0u) << arguments << "\n" << run.out;
    EXPECT_NE(run.out.find("  --scale N "), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "") << arguments;
    EXPECT_FALSE(fs::exists(out)) << arguments;
  }
}

TEST(DemoDatabaseArguments, BadArgumentsAreRefusedAndLeaveNoFile) {
  TempFolder folder;
  const std::string out = folder.file("x.fdb");
  // Usage errors exit with 2: no --out, a scale of 0 or not a number, a negative seed, an unknown
  // option, or an option missing its value. A schema file that does not exist exits with 1.
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 2},
      {"--scale 2", 2},
      {"--out '" + out + "' --scale 0", 2},
      {"--out '" + out + "' --scale ten", 2},
      {"--out '" + out + "' --seed -1", 2},
      {"--out '" + out + "' --colour blue", 2},
      {"--out '" + out + "' --scale", 2},
      {"--out '" + out + "' --schema '" + folder.file("missing.sql") + "'", 1},
  };
  for (const auto &[arguments, code] : cases) {
    const nrw::test::CommandRun run = Generate(arguments);
    EXPECT_EQ(run.status, code) << arguments << "\n" << run.err;
    // Every refusal names the tool on stderr and leaves stdout empty.
    EXPECT_NE(run.err.find("nrw-demo-db: "), std::string::npos) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    // Neither the target nor its ".building" file may be left behind, including when the schema
    // file is missing.
    EXPECT_FALSE(fs::exists(out)) << arguments;
    EXPECT_FALSE(fs::exists(out + ".building")) << arguments;
  }
}

} // namespace
