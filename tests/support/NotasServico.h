#pragma once
// Service invoices as the invoice reports' tests write them: one SERVICONOTA
// row per Nota, a valid term invoice of office 1 and client 10 issued on
// 05/03/2025 for the period 02/2025 unless told otherwise.
#include <initializer_list>
#include <vector>

#include "TestDatabase.h"

namespace nrw::test {

struct Nota {
  int escrit = 1;
  const char *serie = "A";
  int numero = 0;
  int cliente = 10;
  const char *emissao = "2025-03-05";
  int vistaPrazo = 2;
  double bruto = 0, liquido = 0, irrf = 0, csll = 0, pis = 0, cofins = 0, inss = 0, iss = 0;
  const char *cancelada = "0";
};

inline void InserirNotas(TestDatabase &db, std::initializer_list<Nota> notas) {
  std::vector<DbRow> rows;
  for (const Nota &n : notas)
    rows.push_back({n.escrit, n.serie, n.numero, n.cliente, n.emissao, n.vistaPrazo, n.cancelada, n.bruto, n.liquido,
                    n.irrf, n.csll, n.pis, n.cofins, n.inss, n.iss, "02/2025"});
  db.insert("SERVICONOTA",
            "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VISTAPRAZO, CANCELADANS, VALORBRUTO, "
            "VALORLIQUIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORINSS, VALORISSRETIDO, PERIODONOTA",
            rows);
}

} // namespace nrw::test
