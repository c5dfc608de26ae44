// Statements as the reports write them, run against the schema: every name
// they use must resolve, unqualified names must stay unambiguous, and the
// casts, concatenations and groupings must be accepted by the engine.
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <soci/soci.h>

#include <cctype>
#include <ctime>
#include <map>
#include <string>
#include <variant>
#include <vector>

using nrw::test::TestDatabase;

namespace {

using Param = std::variant<int, std::tm>;

// std::tm stores offsets: Date(2024, 3, 1) gives tm_year 124, tm_mon 2 and tm_mday 1.
// Value-initialisation leaves the time fields and tm_isdst at zero.
std::tm Date(int y, int m, int d) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  return t;
}

// Runs `sql`, binding one value per distinct :name in order of first
// appearance (every occurrence of a name takes its value); answers the row count.
int RunCounting(soci::session &s, const std::string &sql, const std::vector<Param> &values) {
  // rewritten is the SQL with each :name replaced by a positional '?'. order lists the distinct
  // names by first appearance, which is also the order of `values`. positions gives, for each '?'
  // in text order, that name's index in order.
  std::string rewritten;
  std::vector<std::string> order;
  std::vector<size_t> positions;
  for (size_t i = 0; i < sql.size();) {
    char c = sql[i];
    // A single-quoted literal is copied whole, so a colon inside text is never taken as a
    // parameter. A doubled quote closes and reopens the literal, and is still copied through. An
    // unclosed literal runs to the end of the text.
    if (c == '\'') {
      size_t e = sql.find('\'', i + 1);
      e = e == std::string::npos ? sql.size() : e + 1;
      rewritten.append(sql, i, e - i);
      i = e;
    } else if (c == ':' && i + 1 < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i + 1]))) {
      size_t e = i + 1;
      while (e < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[e])) || sql[e] == '_'))
        ++e;
      std::string name = sql.substr(i + 1, e - i - 1);
      // Names are uppercased, so :pDataInicial and :PDATAINICIAL share one value.
      for (auto &ch : name)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      size_t k = 0;
      while (k < order.size() && order[k] != name)
        ++k;
      if (k == order.size())
        order.push_back(name);
      // Example from the open-titles statement: the names appear as :pDataFinal, :pDataInicial,
      // :pDataFinal, :pDataInicial. That gives order {PDATAFINAL, PDATAINICIAL} and positions
      // {0,1,0,1}, and values {fim, ini} are bound as fim, ini, fim, ini.
      positions.push_back(k);
      rewritten += '?';
      i = e;
    } else {
      rewritten += c;
      ++i;
    }
  }
  // A mismatch is reported but the statement still runs. Any name without a value is bound as int
  // 0 below.
  EXPECT_EQ(order.size(), values.size()) << "values for " << sql;
  // bound holds one copy per placeholder and is filled completely before any soci::use takes a
  // reference to its elements. Any later growth could move those elements.
  std::vector<Param> bound;
  for (size_t k : positions)
    bound.push_back(k < values.size() ? values[k] : Param{0});

  soci::statement st(s);
  // Not const, because soci::use binds to the element itself.
  for (Param &p : bound) {
    if (auto *i = std::get_if<int>(&p))
      st.exchange(soci::use(*i));
    else
      st.exchange(soci::use(std::get<std::tm>(p)));
  }
  // A soci::row accepts any select list, so no column types need declaring just to count rows.
  soci::row row;
  st.exchange(soci::into(row));
  // Uses soci::statement's explicit sequence: register the exchanges, then alloc, prepare the
  // rewritten text, and define_and_bind, before execute.
  st.alloc();
  st.prepare(rewritten);
  st.define_and_bind();
  int rows = 0;
  // execute(true) fetches the first row and reports whether one came; each later fetch adds one
  // more. No rows leaves the count at 0.
  if (st.execute(true)) {
    do
      ++rows;
    while (st.fetch());
  }
  return rows;
}

// Appended inside statements so that line breaks sit between clauses, and the engine must treat
// them as whitespace.
const std::string CRLF = "\r\n";

// values follows the order of first appearance of distinct parameter names, as RunCounting
// expects, not the count of placeholders.
struct Smoke {
  const char *name;
  std::string sql;
  std::vector<Param> values;
  int rowsWithData; // rows once the small office below is loaded
};

// Statements are built fresh on each call, and ini to fim spans 2024. itemJoins links invoices to
// their items and services. validity keeps only invoices whose text flag CanceladaNS is '0'.
// titles ends in "where cr." and each user appends a column name to finish the condition.
std::vector<Smoke> Statements() {
  const std::tm ini = Date(2024, 1, 1), fim = Date(2024, 12, 31);
  const std::string itemJoins = std::string("from ServicoNota sn ") + "inner join ServicoNotaItem sni " +
                                "on sn.CodigoEscrit = sni.CodigoEscrit " + "and sn.SerieNS = sni.SerieNS " +
                                "and sn.NumeroNS = sni.NumeroNS " + "inner join ServicoEscrit se " +
                                "on sni.CodigoServicoEscrit = se.CodigoServicoEscrit ";
  const std::string validity = " and sn.CanceladaNS = '0'";
  // Splits item totals by the sign of TipoServico: negative services, such as the discount, go to
  // ValorCreditoBonif and all others go to ValorBruto. Every column it selects without an
  // aggregate must also appear in perInvoiceGroup.
  const std::string perInvoice =
      "select sn.SerieNS, sn.NumeroNS, sn.CodigoCliente, sn.DataEmissaoNS, sum(case when "
      "se.TipoServico < 0 then 0 else sni.VALORTOTALSERVNOTAITEM end) ValorBruto, "
      "sum(coalesce(case when se.TipoServico < 0 then sni.VALORTOTALSERVNOTAITEM else 0 end, 0)) "
      "ValorCreditoBonif, sn.ValorLiquido, sn.ValorIRRF, sn.ValorCSLL, sn.ValorPIS, "
      "sn.ValorCOFINS, sn.ValorINSS, sn.ValorISSRetido, sn.VistaPrazo, sn.CodigoEscrit, "
      "sn.Observnota Observacao, cast(0 as Integer) NotaCalculada from ServicoNota sn join "
      "ServicoNotaItem sni on sni.CodigoEscrit = sn.CodigoEscrit and sni.SerieNs = sn.SerieNs "
      "and sni.NumeroNs = sn.NumeroNs join ServicoEscrit se on se.CodigoServicoEscrit = "
      "sni.CodigoServicoEscrit where sn.CodigoEscrit = :pCodigoEscrit  and sn.DataEmissaoNS "
      "between :pDataInicial and :pDataFinal ";
  const std::string perInvoiceGroup =
      "group by sn.SerieNS,sn.NumeroNS,sn.CodigoCliente,sn.DataEmissaoNS,sn.ValorLiquido,"
      "sn.ValorIRRF,sn.ValorCSLL,sn.ValorPIS,sn.ValorCOFINS,sn.ValorINSS,sn.ValorISSRetido,"
      "sn.VistaPrazo,sn.CodigoEscrit,sn.Observnota ";
  const std::string titles =
      "select sc.CodigoEscrit,  cr.CodigoCliente,  c.RazaoSocialCliente,  cr.NumeroDctoCR,  "
      "cr.SERIENS,  cr.NUMERONS,  cr.DataVctoCR,  cr.CodigoCaixaConta,  cr.OBSERVCR,  "
      "sum(cr.ValorCR) ValorCR,  cr.DataEmissaoCR, snc.NfseNumero from ContaReceber cr join "
      "ServicoContrato sc on cr.CodigoEscrit = sc.CodigoEscrit and cr.CodigoCliente = "
      "sc.CodigoCliente join Cliente c on sc.CodigoCliente = c.CodigoCliente left join "
      "SERVICONOTACOMPLEM snc on snc.CODIGOESCRIT = cr.CODIGOESCRIT and snc.SERIENS = cr.SERIENS "
      "and snc.NUMERONS = cr.NUMERONS where cr.";
  const std::string titlesGroup = std::string("group by sc.CodigoEscrit, cr.CodigoCliente,") +
                                  " c.RazaoSocialCliente, " + "cr.NumeroDctoCR, " + "cr.SERIENS, " + "cr.NUMERONS, " +
                                  "cr.DataEmissaoCR, " + "snc.NfseNumero, " + "cr.DataVctoCR, " +
                                  "cr.CodigoCaixaConta, " + "cr.OBSERVCR ";

  return {
      {"statement: client list",
       " select CodigoCliente ,RazaoSocialCliente ,InscrFederal from Cliente  order by CodigoCliente ",
       {},
       2},
      {"statement: offices",
       " select Es.CodigoEscrit ,Pf.Nome from Escritorio Es left outer join PessoaFinanceiro Pf on "
       "Es.CodigoEscrit = Pf.CodigoPessoaFin where  0=0   order by Es.CodigoEscrit ",
       {},
       1},
      {"statement: previous receivables of one office",
       "select CodigoCliente, DataEmissaoCR, NumeroDctoCR, ValorCR, StatusCR, SerieNS, NumeroNS, "
       "CodigoEscrit, ObservCr  from ContaReceber " +
           std::string(" where CodigoEscrit = :pCodigoEscrit ") + " and DataEmissaoCR < :pDataInicial " + CRLF +
           " order by 1, 3",
       {1, Date(2024, 3, 1)},
       1},
      {"statement: receipts of the period, all offices",
       std::string("select cr.CodigoCliente, cb.NumeroDctoCr, cb.DataRctoCR, cb.ValorRctoCR, "
                   "cb.ValorDevolver, cb.MultaRctoCR, cb.JuroRctoCR, cb.DescontoRctoCR, "
                   "cb.CodigoEscrit, cb.DataDevValor, sn.DataEmissaoNS, CB.OrigemDado ") +
           ", cb.ObservRcto " + "from ContaRecebida cb " + "left outer join ContaReceber cr " +
           "on cb.CodigoEscrit = cr.CodigoEscrit " + "and cb.NumeroDctoCR = cr.NumeroDctoCr " +
           "left join ServicoVariavel vc " + "on vc.CodigoEscrit = cb.CodigoEscrit " +
           "and vc.CodigoServicoEscrit = cb.CodigoServicoEscritDev " + "and vc.CodigoCliente = cr.CodigoCliente " +
           "and vc.ValorTotalServVar = cb.ValorDevolver " + "and vc.DataServVar = cb.DataRctoCR " +
           "left join ServicoNota sn " + "on sn.CodigoEscrit = cb.Codigoescrit " + "and sn.SerieNS = vc.SerieNS " +
           "and sn.NumeroNS = vc.NumeroNS " + "where " + " 0=0 " +
           " and cb.DataRctoCR between :pDataInicial and :pDataFinal " + CRLF + " order by 2 ",
       {ini, fim},
       2},
      {"statement: previous invoice items grouped, all offices",
       "select sn.SerieNS, sn.NumeroNS, sn.ValorIRRF, sn.ValorCSLL, sn.ValorPIS, sn.ValorCOFINS, "
       "sn.ValorINSS, sn.ValorISSRetido, se.TipoServico, cast(0 as Integer) NotaCalculada ," +
           std::string("sn.CodigoEscrit, sum(sni.ValorTotalServNotaItem) ValorTotalServNotaItem ") + itemJoins +
           "where " + " 0=0 " + " and sn.DataEmissaoNS < :pDataInicial and sn.VistaPrazo = 2 " + CRLF + validity +
           " group by sn.SerieNS, sn.NumeroNS, sn.ValorIRRF, sn.ValorCSLL, sn.ValorPIS, "
           "sn.ValorCOFINS, sn.ValorINSS, sn.ValorISSRetido, se.TipoServico, sn.CodigoEscrit ",
       {Date(2025, 1, 1)},
       3},
      {"statement: invoice items of the period, one office",
       "select sn.SerieNS, sn.NumeroNS, sn.ValorIRRF, sn.ValorCSLL, sn.ValorPIS, sn.ValorCOFINS, "
       "sn.ValorINSS, sn.ValorISSRetido, se.TipoServico, cast(0 as Integer) NotaCalculada, " +
           std::string("case when se.TipoServico < 0 then 0 else sni.VALORTOTALSERVNOTAITEM end "
                       "ValorTotalServNotaItem, coalesce(case when se.TipoServico < 0 then "
                       "sni.VALORTOTALSERVNOTAITEM else 0 end, 0) ValorCreditoBonif, "
                       "sn.CodigoCliente, sn.DataEmissaoNS, sni.CodigoServicoEscrit, "
                       "sni.ObsServNotaItem Observacao, sn.VistaPrazo, sn.ValorLiquido ") +
           itemJoins + "where sn.CodigoEscrit = :pCodigoEscrit " +
           " and sn.DataEmissaoNS between :pDataInicial and :pDataFinal " + CRLF + validity + " order by 3, 4, 1, 2 ",
       {1, ini, fim},
       4},
      {"statement: invoices of the period, one office",
       perInvoice + CRLF + validity + perInvoiceGroup + " order by 3, 4, 1, 2",
       {1, ini, fim},
       2},
      {"statement: delinquent client list",
       std::string(" select distinct  c.CodigoCliente,  c.RazaoSocialCliente,  c.DDDFoneCliente,  "
                   "sc.CodigoCaixaConta,  c.NumeroFoneCliente  from Cliente c,  ContaReceber cr,  "
                   "ServicoContrato sc  where cr.CodigoEscrit = sc.CodigoEscrit  and "
                   "cr.CodigoCliente = sc.CodigoCliente  and sc.CodigoCliente = c.CodigoCliente  "
                   "and cr.") +
           "DataVctoCR" + " <= :pDataFinal " + " " + " " + " and cr." + "DataVctoCR" + " >= :pDataInicial " +
           " order by 1",
       {fim, ini},
       1},
      {"statement: open titles with overdue count, office break",
       titles + "DataVctoCR" + " <= :pDataFinal " + " and cr.STATUSCR <> 3" + " and exists (select 1 " +
           " from contareceber cr2 " + " where cr2.codigoescrit = cr.codigoescrit " +
           " and cr2.codigocliente = cr.codigocliente " + " and cr2.datavctocr between :pDataInicial and :pDataFinal " +
           " and cr2.statuscr <> 3 having count(*) >= " + "1" + ") " + " " + " " + " " + " and cr." + "DataVctoCR" +
           " >= :pDataInicial " + titlesGroup + " order by " + "sc.CodigoEscrit, cr.CodigoCliente, cr.DataVctoCR",
       {fim, ini},
       1},
      {"statement: receipts per title, financial view",
       std::string("select cr.CodigoEscrit, cr.CodigoCliente,") + " cb.NumeroDctoCR, " +
           "sum(cb.ValorRctoCR + cb.DescontoRctoCR) ValorRctoCR " + "from ContaRecebida cb " + "join ContaReceber cr " +
           "on cr.CodigoEscrit = cb.CodigoEscrit " + "and cr.NumeroDctoCR = cb.NumeroDctoCR " +
           " where cr.STATUSCR <> 3 " + " " + " " + " group by cr.CodigoEscrit, cr.CodigoCliente, cb.NumeroDctoCR " +
           "order by 1, 2, 3",
       {},
       1},
      {"statement: invoice periods",
       "select CODIGOESCRIT ,SERIENS ,NUMERONS ,CODIGOCLIENTE ,PERIODONOTA from SERVICONOTA  where "
       "DATAEMISSAONS between :pDataInicial and :pDataFinal " +
           std::string(" ") + " " + " order by " + "2, 3, 4 ",
       {ini, fim},
       3},
      {"statement: office name", "select NOME from PESSOAFINANCEIRO  where CODIGOPESSOAFIN = :pCodigoEscrit", {1}, 1},
      {"statement: cash accounts", "select CodigoCaixaConta, DescrCaixaConta from CaixaConta order by 1", {}, 1},
  };
}

// With no rows, every statement must return 0. A failure here means a name did not resolve, a name
// was ambiguous, or a construct was refused. Exceptions are caught per statement so that one bad
// statement does not hide the rest.
TEST(StatementSmoke, RunOnTheEmptySchema) {
  TestDatabase db;
  for (const Smoke &st : Statements()) {
    SCOPED_TRACE(st.name);
    try {
      EXPECT_EQ(RunCounting(db.session(), st.sql, st.values), 0);
    } catch (const std::exception &e) {
      ADD_FAILURE() << e.what();
    }
  }
}

// A small office: one term invoice (billing, reimbursement and discount items)
// in two installments, one partly paid; one cash invoice; one cancelled invoice,
// which only the invoice-period statement lists.
TEST(StatementSmoke, FindTheRowsOfASmallOffice) {
  TestDatabase db;
  db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME",
            {{1, "Escritório Central"}, {10, "Padaria Pão Quente Ltda"}, {11, "Oficina Dois Irmãos"}});
  db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{1, 1, 1}});
  db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA", {{3, "Banco Itaú"}});
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, INSCRFEDERAL",
            {{10, "Padaria Pão Quente Ltda", "12345678000195"}, {11, "Oficina Dois Irmãos", nullptr}});
  db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, CODIGOCAIXACONTA, DIAVCTO",
            {{1, 10, 3, 10}, {1, 11, 3, 10}});
  db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO",
            {{1, "Honorários contábeis", 1}, {2, "Reembolso de taxas", 2}, {3, "Desconto", -1}});
  // Invoice 1 is the term invoice (VistaPrazo 2) with three items whose services have types 1, 2
  // and -1. Invoice 2 is cash (VistaPrazo 1). Invoice 3 is term but cancelled ("1"). All are dated
  // February 2024.
  db.insert("SERVICONOTA",
            "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO, "
            "CANCELADANS, VALORBRUTO, VALORLIQUIDO, VALORIRRF, PERIODONOTA",
            {{1, "A", 1, 10, "2024-02-05", 2, "0", 1050.0, 1000.0, 15.0, "01/2024"},
             {1, "A", 2, 11, "2024-02-06", 1, "0", 200.0, 200.0, 0.0, "01/2024"},
             {1, "A", 3, 11, "2024-02-07", 2, "1", 300.0, 300.0, 0.0, "01/2024"}});
  db.insert("SERVICONOTAITEM",
            "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOSERVICOESCRIT, QTDADESERVNOTAITEM, "
            "VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM",
            {{1, "A", 1, 1, 1, 1000.0, 1000.0},
             {1, "A", 1, 2, 1, 100.0, 100.0},
             {1, "A", 1, 3, 1, 50.0, 50.0},
             {1, "A", 2, 1, 1, 200.0, 200.0},
             {1, "A", 3, 1, 1, 300.0, 300.0}});
  // A1-1 is open (status 1), falls due in March and was issued before 2024-03-01. A1-2 has status
  // 3, which the title statements exclude, and was issued after that date.
  db.insert("CONTARECEBER",
            "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, "
            "DATAVCTOCR, VALORCR, STATUSCR, CODIGOCAIXACONTA",
            {{1, "A1-1", 10, "A", 1, "2024-02-05", "2024-03-10", 500.0, 1, 3},
             {1, "A1-2", 10, "A", 1, "2024-03-05", "2024-04-10", 500.0, 3, 3}});
  // Both payments fall in 2024. None matches a ServicoVariavel row, so their left joins add no
  // rows.
  db.insert("CONTARECEBIDA",
            "CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR, "
            "JURORCTOCR, MULTARCTOCR",
            {{1, "A1-1", 1, "2024-03-20", 200.0, 0.0, 1.5, 10.0}, {1, "A1-2", 1, "2024-04-10", 500.0, 0.0, 0.0, 0.0}});

  // Expected counts, traced. Two clients and one office. One receivable issued before March 1. Two
  // receipts. Three type groups of invoice 1 before 2025, since invoice 2 is cash and invoice 3
  // cancelled. Four items of invoices 1 and 2, and two per-invoice rows. One delinquent client
  // (10). One open title, A1-1, whose exists subquery counts itself. One receipt on a
  // status-other-than-3 title. Three invoice periods, the cancelled one included. One office name
  // and one cash account.
  for (const Smoke &st : Statements()) {
    SCOPED_TRACE(st.name);
    try {
      EXPECT_EQ(RunCounting(db.session(), st.sql, st.values), st.rowsWithData);
    } catch (const std::exception &e) {
      ADD_FAILURE() << e.what();
    }
  }
}

} // namespace
