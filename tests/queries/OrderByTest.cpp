// A statement's ORDER BY on texts gives the order a reader expects, as the
// data sets' indexes do: letters first, accents and case only breaking ties.
// Keys it cannot name as columns of the result (by name, position, the
// expression or column a select item is made of, or a column the WHERE
// makes equal) leave the database's order.
#include "QueryFixture.h"

#include <string>
#include <vector>

#include "app/Queries.h"

using namespace nrw;

namespace {

using Lista = std::vector<std::string>;

// The values of the first column, in the order the data set holds them.
Lista Primeira(const std::string &sql) {
  auto ds = ExecutarSQL(sql, Variant());
  Lista out;
  for (ds->First(); !ds->Eof(); ds->Next())
    out.push_back(ds->Fields(0)->AsString());
  return out;
}

class OrderBy : public QueryTest {
protected:
  void SetUp() override {
    QueryTest::SetUp();
    db.insert("CLIENTE", "CODIGOCLIENTE, CODIGOEMPRESA, RAZAOSOCIALCLIENTE",
              {{1, 1, "Zeta"},
               {2, 2, "Ótica Central"},
               {3, 1, "Ferreira & Souza"},
               {4, 2, "oficina"},
               {5, 1, "Fábio Vieira"},
               {6, 2, "Abreu"}});
    db.insert("EMPRESA", "CODIGOEMPRESA, NOMEEMPRESA", {{1, "Um"}, {2, "Dois"}});
  }
};

TEST_F(OrderBy, TextKeysInTheReadersOrder) {
  const Lista leitor = {"Abreu", "Fábio Vieira", "Ferreira & Souza", "oficina", "Ótica Central", "Zeta"};
  const Lista bytes = {"Abreu", "Ferreira & Souza", "Fábio Vieira", "Zeta", "oficina", "Ótica Central"};
  const Lista porEmpresa = {"Fábio Vieira", "Ferreira & Souza", "Zeta", "Abreu", "oficina", "Ótica Central"};
  const Lista porEmpresaBytes = {"Ferreira & Souza", "Fábio Vieira", "Zeta", "Abreu", "oficina", "Ótica Central"};
  struct Caso {
    const char *sql;
    Lista nomes;
  } casos[] = {
      {"select RAZAOSOCIALCLIENTE from CLIENTE order by RAZAOSOCIALCLIENTE", leitor},
      {"select RAZAOSOCIALCLIENTE, CODIGOCLIENTE from CLIENTE order by 1 asc", leitor},
      {"select c.RAZAOSOCIALCLIENTE NOME from CLIENTE c order by c.RAZAOSOCIALCLIENTE", leitor},
      {"select c.RAZAOSOCIALCLIENTE NOME from CLIENTE c order by NOME", leitor},
      {"select RAZAOSOCIALCLIENTE from CLIENTE order by RAZAOSOCIALCLIENTE descending",
       {leitor.rbegin(), leitor.rend()}},
      {"select c.RAZAOSOCIALCLIENTE, e.NOMEEMPRESA from CLIENTE c join EMPRESA e on e.CODIGOEMPRESA = "
       "c.CODIGOEMPRESA order by e.NOMEEMPRESA, c.RAZAOSOCIALCLIENTE",
       {"Abreu", "oficina", "Ótica Central", "Fábio Vieira", "Ferreira & Souza", "Zeta"}},
      {"select RAZAOSOCIALCLIENTE from CLIENTE where CODIGOCLIENTE < 4 union all "
       "select RAZAOSOCIALCLIENTE from CLIENTE where CODIGOCLIENTE >= 4 order by 1",
       leitor},
      // keys up to the first the result does not hold
      {"select c.RAZAOSOCIALCLIENTE from CLIENTE c order by c.RAZAOSOCIALCLIENTE, c.NOMEFANTASIACLIENTE", leitor},
      // a key the select list makes a column of: the same expression, the
      // plain name a qualified key names, a column the WHERE makes equal
      {"select RAZAOSOCIALCLIENTE, case when CODIGOEMPRESA = 1 then 2 else 1 end GRUPO from CLIENTE "
       "order by case  when CODIGOEMPRESA = 1 then 2 else 1 end, RAZAOSOCIALCLIENTE",
       {"Abreu", "oficina", "Ótica Central", "Fábio Vieira", "Ferreira & Souza", "Zeta"}},
      {"select RAZAOSOCIALCLIENTE || '' as NOME from CLIENTE order by RAZAOSOCIALCLIENTE || '' asc", leitor},
      {"select NOME from (select c.RAZAOSOCIALCLIENTE NOME from CLIENTE c) T order by T.NOME", leitor},
      {"select c.RAZAOSOCIALCLIENTE, c.CODIGOEMPRESA from CLIENTE c, EMPRESA e "
       "where e.CODIGOEMPRESA > 0 and c.CODIGOEMPRESA = e.CODIGOEMPRESA order by e.CODIGOEMPRESA, 1",
       porEmpresa},
      // the database's order: an expression, a collation, a column not selected, a row limit
      {"select RAZAOSOCIALCLIENTE from CLIENTE order by RAZAOSOCIALCLIENTE || ''", bytes},
      {"select RAZAOSOCIALCLIENTE from CLIENTE order by RAZAOSOCIALCLIENTE collate UTF8", bytes},
      {"select c.RAZAOSOCIALCLIENTE from CLIENTE c order by c.NOMEFANTASIACLIENTE, c.RAZAOSOCIALCLIENTE", bytes},
      {"select first 6 RAZAOSOCIALCLIENTE from CLIENTE order by RAZAOSOCIALCLIENTE", bytes},
      {"select trim(RAZAOSOCIALCLIENTE || ' ') from CLIENTE order by trim(RAZAOSOCIALCLIENTE || '  ')", bytes},
      // a column named alike that holds another value; equal only where an OR may not hold
      {"select c.RAZAOSOCIALCLIENTE, cast(c.CODIGOEMPRESA as varchar(5)) CODIGOEMPRESA from CLIENTE c "
       "order by c.CODIGOEMPRESA, c.RAZAOSOCIALCLIENTE",
       porEmpresaBytes},
      {"select c.RAZAOSOCIALCLIENTE, c.CODIGOEMPRESA from CLIENTE c, EMPRESA e "
       "where c.CODIGOEMPRESA = e.CODIGOEMPRESA or e.CODIGOEMPRESA = 0 order by e.CODIGOEMPRESA, 1",
       porEmpresaBytes},
      {"select RAZAOSOCIALCLIENTE from CLIENTE order by RAZAOSOCIALCLIENTE rows 6", bytes},
      {"select RAZAOSOCIALCLIENTE from CLIENTE order by RAZAOSOCIALCLIENTE offset 0 rows", bytes},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(Primeira(c.sql), c.nomes);
  }
}

// Keys other than texts keep the database's order; ties on a text keep it too.
TEST_F(OrderBy, OtherKeysAndTiesKeepTheDatabasesOrder) {
  EXPECT_EQ(Primeira("select CODIGOCLIENTE from CLIENTE order by CODIGOEMPRESA desc, CODIGOCLIENTE desc"),
            (Lista{"6", "4", "2", "5", "3", "1"}));
  // the ties of a name come as a key the result does not hold put them
  db.exec("update CLIENTE set NOMEFANTASIACLIENTE = CODIGOCLIENTE, RAZAOSOCIALCLIENTE = case mod(CODIGOCLIENTE, 3) "
          "when 0 then 'oficina' when 1 then 'Ótica' else 'Zeta' end");
  EXPECT_EQ(Primeira("select NOMEFANTASIACLIENTE, RAZAOSOCIALCLIENTE from CLIENTE "
                     "order by RAZAOSOCIALCLIENTE, CODIGOCLIENTE desc"),
            (Lista{"6", "3", "4", "1", "5", "2"}));
  db.exec("update CLIENTE set RAZAOSOCIALCLIENTE = 'Igual'");
  EXPECT_EQ(Primeira("select CODIGOCLIENTE, RAZAOSOCIALCLIENTE from CLIENTE order by 2, 1 desc"),
            (Lista{"6", "5", "4", "3", "2", "1"}));
}

} // namespace
