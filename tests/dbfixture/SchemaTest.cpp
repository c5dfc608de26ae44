// The schema file: how it is split into statements, and that the tables and
// columns the reports read are all there, with no column that would make an
// unqualified name ambiguous.
#include "TestDatabase.h"
#include "app/DatabaseFile.h"

#include <gtest/gtest.h>
#include <soci/soci.h>

#include <set>
#include <string>
#include <vector>

using nrw::SplitSqlScript;
using nrw::test::TestDatabase;

namespace {

// One row of the splitting table: a name for the trace, the input script, and the statements
// expected in order. Terminators and surrounding blanks are not part of an expected statement, and
// an empty list means the script holds nothing to run.
struct SplitCase {
  const char *name;
  std::string script;
  std::vector<std::string> statements;
};

// The cases fix isql's rules. A terminator inside single quotes, double quotes or either comment
// form does not split. A doubled quote stays inside its literal. A last statement with no
// terminator still counts. SET TERM, in any letter case, changes the terminator and is not
// returned itself. For example, after "set term !! ;" the text "a; b!!" gives the single statement
// "a; b", because ';' ends nothing until "set term ; !!" restores it.
TEST(SplitSqlScript, SplitsLikeIsql) {
  const std::vector<SplitCase> cases = {
      {"plain",
       "create table A (X integer);\ncreate table B (Y integer);",
       {"create table A (X integer)", "create table B (Y integer)"}},
      {"no final terminator", "select 1 from rdb$database", {"select 1 from rdb$database"}},
      {"terminator in quotes", "insert into A values ('a;b');", {"insert into A values ('a;b')"}},
      {"doubled quote", "insert into A values ('it''s;');", {"insert into A values ('it''s;')"}},
      {"quoted identifier", "create table \"X;Y\" (A integer);", {"create table \"X;Y\" (A integer)"}},
      {"line comment", "-- a; b\nselect 1 from rdb$database; -- tail;\n", {"select 1 from rdb$database"}},
      {"block comment", "/* x; y */ select 2 from rdb$database;", {"select 2 from rdb$database"}},
      {"only comments", "-- nothing here;\n/* nor; here */\n", {}},
      {"set term",
       "SET TERM ^ ;\ncreate function F returns integer as begin return 1; end^\nSET TERM ; ^\n"
       "select 1 from rdb$database;",
       {"create function F returns integer as begin return 1; end", "select 1 from rdb$database"}},
      {"set term lower case", "set term !! ;\na; b!!\nset term ; !!\nc;", {"a; b", "c"}},
  };
  for (const SplitCase &c : cases) {
    // A single EXPECT covers every case, so the trace names the case that failed.
    SCOPED_TRACE(c.name);
    // Whole vectors are compared, so an extra empty statement or a change of order fails as well.
    EXPECT_EQ(SplitSqlScript(c.script), c.statements);
  }
}

// The tables and columns as the reports name them.
const std::vector<std::pair<const char *, const char *>> kReadColumns = {
    {"BANCO", "CODIGOBANCO NOMEBANCO"},
    {"CAIXACONTA", "CODIGOCAIXACONTA DESCRCAIXACONTA CODIGOBANCO NUMEROAGENCIA DIGITOAGENCIA NUMEROCONTA "
                   "DIGITOCONTA CODIGOCEDENTE POSTOBENEFICIARIO CARTEIRA"},
    {"CFGEMPRESACAD", "CODIGOEMPRESA CONTADORRESPPREENCHFEDERAL SOCIORESPCNPJ"},
    {"CFGESCRITORIO", "CODIGOESCRIT CODIGOIMPOSTOCOFINS CODIGOIMPOSTOCSLL CODIGOIMPOSTOINSS CODIGOIMPOSTOIRRF "
                      "CODIGOIMPOSTOPIS CODIGOIMPOSTOPISCOFINSCSLL DEDUZIRRESSARCIMENTOS DESCRPADRAOSERVICOS "
                      "SOMARDESCONTOS VARIACAOIMPOSTOINSS"},
    {"CLIENTE", "CODIGOCLIENTE CODIGOEMPRESA CODIGOPESSOA RAZAOSOCIALCLIENTE NOMEFANTASIACLIENTE TIPOINSCR "
                "INSCRFEDERAL IRRF LOGRADCLIENTE ENDERECOCLIENTE NUMENDERCLIENTE COMPLENDERCLIENTE "
                "BAIRROENDERCLIENTE CEPENDERCLIENTE CODIGOMUNIC SIGLAESTADO DDDFONECLIENTE NUMEROFONECLIENTE "
                "DATAINICIOATIVCLIENTE DATABAIXACLIENTE"},
    {"CLIENTECOBRANCA", "CODIGOCLIENTE LOGRADCOBRANCA ENDERECOCOBRANCA NUMENDERCOBRANCA COMPLENDERCOBRANCA "
                        "BAIRROENDERCOBRANCA CEPENDERCOBRANCA CODIGOMUNIC SIGLAESTADO"},
    {"CONTADOR", "CODIGOCONT NOMECONT"},
    {"CONTARECEBER", "CODIGOESCRIT NUMERODCTOCR CODIGOCLIENTE SERIENS NUMERONS DATAEMISSAOCR DATAVCTOCR VALORCR "
                     "STATUSCR CODIGOCAIXACONTA OBSERVCR NOSSONUMERO"},
    {"CONTARECEBIDA",
     "CODIGOESCRIT NUMERODCTOCR SEQCR DATARCTOCR VALORRCTOCR DESCONTORCTOCR JURORCTOCR MULTARCTOCR "
     "VALORTARIFA VALORDEVOLVER DATADEVVALOR CODIGOSERVICOESCRITDEV ORIGEMDADO OBSERVRCTO CODIGOCAIXACONTA"},
    {"COTACAO", "CODIGOMOEDA DATACOTACAO VALORCOTACAO"},
    {"EMPRESA", "CODIGOEMPRESA NOMEEMPRESA LOGOTIPOEMPRESA"},
    {"ESCRITORIO", "CODIGOESCRIT CODIGOEMPRESA CODIGOESTAB"},
    {"ESTAB", "CODIGOEMPRESA CODIGOESTAB NOMEESTAB TIPOINSCR INSCRFEDERAL INSCRESTAD INSCRMUNIC "
              "CODIGOTIPOLOGRAD ENDERECOESTAB NUMENDERESTAB COMPLENDERESTAB BAIRROENDERESTAB CEPENDERESTAB "
              "CODIGOMUNIC SIGLAESTADO DDDFONE NUMEROFONE EMAIL PAGINAINTERNET CODIGOTABFERIADO"},
    {"IMPOSTO", "CODIGOIMPOSTO VARIACAOIMPOSTO DESCRIMPOSTO"},
    {"IMPOSTOCONTROLE", "CHAVECONTROLEIMPOSTO CODIGOEMPRESA CODIGOESTAB CODIGOIMPOSTO VARIACAOIMPOSTO "
                        "DATAINICIALAPURACAO DATAFINALAPURACAO DATAVCTOIMPOSTO VALORIMPOSTO STATUSIMPOSTO "
                        "OBSERVIMPOSTOCONTROLE"},
    {"IMPOSTOBAIXA", "CHAVECONTROLEIMPOSTO DATAPGTOIMPOSTO VALORPGTOIMPOSTO OBSERVIMPOSTOBAIXA"},
    {"MOEDA", "CODIGOMOEDA NOMEMOEDA NUMERODECIMAL TIPOCOTACAO"},
    {"MUNICIPIO", "CODIGOMUNIC CODIGOMUNICIPIO NOMEMUNIC SIGLAESTADO"},
    {"OPCAOSISTEMA", "CHAVE VENCIMENTOIRRF VENCIMENTOPISCOFINSCSLL"},
    {"PESSOAENDERECO", "CODIGOPESSOAFIN CODIGOENDERECO NRENDERECO PADRAO"},
    {"PESSOAFINANCEIRO", "CODIGOPESSOAFIN NOME TIPOINSCFEDERAL INSCFEDERAL CODIGOEMPRESA CODIGOESTAB"},
    {"SERVICOCONTRATO", "CODIGOESCRIT CODIGOCLIENTE CODIGOCAIXACONTA DIAVCTO DATABAIXACLIENTE"},
    {"SERVICOESCRIT", "CODIGOSERVICOESCRIT DESCRSERVICOESCRIT TIPOSERVICO CODIGOCAIXAPLANO"},
    {"SERVICOFIXO", "CODIGOESCRIT CODIGOCLIENTE CODIGOSERVICOESCRIT CODIGOMOEDA VALORSERVICOFIXO "
                    "VALORANTERIORSERVICO COMPETINICIALVALID COMPETFINALVALID COMPETULTIMOREAJUSTE TEMPOREAJUSTE"},
    {"SERVICOMUNICIPAL", "CODIGO ID DESCRICAO TIPO"},
    {"SERVICONOTA", "CODIGOESCRIT SERIENS NUMERONS CODIGOCLIENTE DATAEMISSAONS DATABASENS PERIODONOTA VISTAPRAZO "
                    "CANCELADANS IMPRESSANS VALORSERVICO VALORBRUTO VALORBONIF VALORLIQUIDO VALORISS "
                    "VALORISSRETIDO VALORINSS VALORIRRF VALORPIS VALORCOFINS VALORCSLL BASEIRRF BASEPIS "
                    "BASECOFINS BASECSLL OBSERVNOTA CODIGOCAIXACONTA"},
    {"SERVICONOTACOMPLEM", "CODIGOESCRIT SERIENS NUMERONS NFSENUMERO"},
    {"SERVICONOTAITEM", "CODIGOESCRIT SERIENS NUMERONS CODIGOSERVICOESCRIT CODIGOMUNICIPAL QTDADESERVNOTAITEM "
                        "VALORUNITSERVNOTAITEM VALORTOTALSERVNOTAITEM OBSSERVNOTAITEM"},
    {"SERVICOVARIAVEL", "CODIGOESCRIT CODIGOCLIENTE CODIGOSERVICOESCRIT DATASERVVAR VALORTOTALSERVVAR SERIENS NUMERONS "
                        "VALORUNITSERVVAR QTDADESERVVAR"},
    {"SNBASEIMPDET", "CODIGOESCRIT CODIGOCLIENTE SERIENS NUMERONS SERIENSDET NUMERONSDET TIPOIMPOSTO"},
    {"SOCIO", "CODIGOEMPRESA CODIGOSOCIO NOMESOCIO TIPOINSCR INSCRFEDERAL DATANASC EMAIL"},
    {"TIPOLOGRADOURO", "CODIGOTIPOLOGRAD DESCRTIPOLOGRAD"},
    {"VENDERECO", "CODIGOENDERECO ENDERECO1 NOMEMUNIC SIGLAESTADO"},
    {"ZOLACERTO", "CODIGOESCRIT CODIGOACERTO DATAACERTO VALORACERTO"},
    {"ZOLACERTOCX", "CODIGOESCRIT CODIGOACERTO CODIGOCAIXA CODIGORECEBERCAB ORIGEMCAIXA TIPOMOVCAIXA VALORCAIXA"},
    {"ZOLACERTOCXTESCR", "CODIGOESCRIT CODIGOACERTO NUMERODCTOCR SEQCR"},
    {"ZOLACERTOCXTESSERVICONOTA", "CODIGOESCRIT CODIGOACERTO CODIGOCAIXA SERIENS NUMERONS SEQCR DATARCTOCR"},
    {"ZOLCONTA", "CODIGOCONTA DESCRCONTA"},
    {"ZOLCONTAPAGARCAB", "CODIGOESCRIT CODIGOPAGARCAB CODIGOPESSOAFIN CODIGOCONTA"},
    {"ZOLCONTAPAGARBAIXA", "CODIGOESCRIT CODIGOPAGARCAB CODIGOPAGAR CODIGOPAGBAIXA DATALANCAMENTOBAIXA VALORBAIXA"},
    {"ZOLRECIBOPAGAMENTO", "CODIGOESCRIT NUMERORECIBO CODIGOACERTO"},
    {"ZOLRECIBOPAGAMENTOCP", "CODIGOESCRIT NUMERORECIBO CODIGOPAGARCAB CODIGOPAGAR CODIGOPAGBAIXA"},
};

// Reads a table's column names from the catalog table RDB$RELATION_FIELDS. trim drops the blanks
// the catalog's fixed-width name column carries, so entries compare equal to plain names such as
// "CODIGOCLIENTE". The table name is bound as given and matched exactly, so callers pass it in
// uppercase. An unknown table yields an empty set, and the tests below read that as "missing
// table".
std::set<std::string> ColumnsOf(soci::session &s, const std::string &table) {
  std::set<std::string> columns;
  soci::rowset<std::string> rows = (s.prepare << "select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS "
                                                 "where RDB$RELATION_NAME = :t",
                                    soci::use(table));
  for (const std::string &c : rows)
    columns.insert(c);
  return columns;
}

// Splits on single spaces and drops empty pieces, so runs of blanks and trailing blanks add no
// words. Example "A  B ": e=1 gives "A" and i=2; e=2 is skipped and i=3; e=4 gives "B" and i=5,
// which ends the loop. kReadColumns relies on this, since its literal pieces end in a space before
// the next piece is joined on.
std::vector<std::string> Words(const std::string &text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    size_t e = text.find(' ', i);
    if (e == std::string::npos)
      e = text.size();
    // e == i when a space immediately follows the previous one, or when the text starts with a
    // space.
    if (e > i)
      words.push_back(text.substr(i, e - i));
    // At the end of the text e is the size, so i passes the size and the loop stops.
    i = e + 1;
  }
  return words;
}

// Only presence is checked. Extra columns in the schema are allowed, and column types are covered
// by CoreTypes.
TEST(Schema, HasEveryTableAndColumnTheReportsRead) {
  TestDatabase db;
  for (const auto &[table, columns] : kReadColumns) {
    SCOPED_TRACE(table);
    std::set<std::string> present = ColumnsOf(db.session(), table);
    // An ASSERT ends the whole test at the first missing table, instead of reporting every column
    // of that table as absent.
    ASSERT_FALSE(present.empty()) << "missing table";
    for (const std::string &column : Words(columns))
      EXPECT_TRUE(present.count(column)) << column;
  }
}

// Statements join these tables and name the office column unqualified, so the
// column must stay in exactly one of them.
TEST(Schema, KeepsUnqualifiedOfficeColumnUnambiguous) {
  // CODIGOESCRIT must be absent from each listed table. A table missing from the schema also gives
  // an empty set and passes here, and HasEveryTableAndColumnTheReportsRead is where such a table
  // fails.
  TestDatabase db;
  for (const char *table :
       {"CLIENTE", "CAIXACONTA", "MOEDA", "PESSOAFINANCEIRO", "ESTAB", "SERVICOESCRIT", "COTACAO"}) {
    EXPECT_FALSE(ColumnsOf(db.session(), table).count("CODIGOESCRIT")) << table;
  }
}

// Checks the storage type and scale of each column's domain, which is found by joining RDB$FIELDS
// through RDB$FIELD_SOURCE. The scale is the negated count of decimal digits. VALORCR is 16 with
// -2, an int64 holding hundredths, and VALORSERVICOFIXO's -6 keeps six decimals.
TEST(Schema, CoreTypes) {
  TestDatabase db;
  struct TypeCase {
    const char *table, *column;
    int type, scale; // RDB$FIELD_TYPE: 7 smallint, 8 integer, 16 int64, 12 date, 37 varchar, 261 blob
  };
  const std::vector<TypeCase> cases = {
      {"CONTARECEBER", "VALORCR", 16, -2},
      {"CONTARECEBER", "NUMERODCTOCR", 37, 0},
      {"CONTARECEBER", "STATUSCR", 7, 0},
      {"CONTARECEBER", "DATAVCTOCR", 12, 0},
      {"SERVICONOTA", "CANCELADANS", 37, 0},
      {"SERVICONOTA", "SERIENS", 37, 0},
      {"SERVICONOTA", "NUMERONS", 8, 0},
      {"SERVICONOTA", "VISTAPRAZO", 7, 0},
      {"SERVICOESCRIT", "TIPOSERVICO", 7, 0},
      {"EMPRESA", "LOGOTIPOEMPRESA", 261, 0},
      {"SERVICOFIXO", "COMPETINICIALVALID", 12, 0},
      {"CONTARECEBIDA", "JURORCTOCR", 16, -2},
      {"SERVICOFIXO", "VALORSERVICOFIXO", 16, -6},
      {"SERVICOFIXO", "VALORANTERIORSERVICO", 16, -6},
  };
  for (const TypeCase &c : cases) {
    int type = 0, scale = 0;
    // soci::use binds these named strings, so they stay alive through the statement below.
    const std::string table = c.table, column = c.column;
    // coalesce turns a null scale, which non-numeric types may carry, into 0 so it can be compared
    // with the expected 0.
    db.session() << "select f.RDB$FIELD_TYPE, coalesce(f.RDB$FIELD_SCALE, 0) from "
                    "RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = "
                    "rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = :t and rf.RDB$FIELD_NAME = :c",
        soci::use(table), soci::use(column), soci::into(type), soci::into(scale);
    EXPECT_EQ(type, c.type) << c.table << "." << c.column;
    EXPECT_EQ(scale, c.scale) << c.table << "." << c.column;
  }
}

// Shows that LTRIM and RTRIM each trim one side only, that null stays null, and that a blank-only
// text becomes empty. The appended '|' makes kept trailing blanks visible in the returned text.
TEST(Schema, TrimFunctions) {
  TestDatabase db;
  EXPECT_EQ(db.scalarText("select LTRIM('  a b  ') || '|' from RDB$DATABASE"), "a b  |");
  EXPECT_EQ(db.scalarText("select '|' || RTRIM('  a b  ') from RDB$DATABASE"), "|  a b");
  EXPECT_EQ(db.scalarText("select coalesce(LTRIM(null), 'null') from RDB$DATABASE"), "null");
  EXPECT_EQ(db.scalarText("select LTRIM(RTRIM('   ')) || '|' from RDB$DATABASE"), "|");
  // The stored name carries blanks at both ends and non-ASCII letters. The query names the table
  // and column unquoted in mixed case, and the engine must still resolve them to the uppercase
  // names.
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{1, "  Padaria São João  "}});
  EXPECT_EQ(db.scalarText("select '[' || LTRIM(RTRIM(RazaoSocialCliente)) || ']' from Cliente"), "[Padaria São João]");
}

// Address 5 has a street type and a known town: "Rua" + "das Flores" gives "Rua das Flores".
// Address 6 has a null type and town 99, which does not exist. It must still appear, with no
// prefix and a null NOMEMUNIC (hence the coalesce to '-'), so the view has to keep addresses whose
// type or town is missing.
TEST(Schema, AddressViewJoinsStreetTypeAndTown) {
  TestDatabase db;
  db.insert("TIPOLOGRADOURO", "CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD", {{1, "Rua"}});
  db.insert("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, NOMEMUNIC", {{10, "SP", "Campinas"}});
  db.insert("ENDERECO", "CODIGOENDERECO, CODIGOTIPOLOGRAD, LOGRADOURO, CODIGOMUNIC, SIGLAESTADO",
            {{5, 1, "das Flores", 10, "SP"}, {6, nullptr, "Sem Tipo", 99, "SP"}});
  EXPECT_EQ(db.scalarText("select ENDERECO1 || '/' || NOMEMUNIC || '/' || SIGLAESTADO "
                          "from VENDERECO where CODIGOENDERECO = 5"),
            "Rua das Flores/Campinas/SP");
  EXPECT_EQ(db.scalarText("select ENDERECO1 || '/' || coalesce(NOMEMUNIC, '-') "
                          "from VENDERECO where CODIGOENDERECO = 6"),
            "Sem Tipo/-");
}

} // namespace
