#pragma once
// The value of a cash invoice's settlement dated in the period, as the
// receipts query selects it. The engines limit a sub-select to one row each
// their own way: dialect 2 writes "Top 1" after the select, dialect 3 closes
// it with " limit 1", any other (Firebird) writes "First 1". Inline, so the
// text can be read without loading the plug-in.
#include <string>

namespace nrw {

inline std::string SqlAcertoNotaVista(int tipoCon) {
  std::string sql = "(select ";
  if (tipoCon == 2)
    sql += "Top 1";
  else if (tipoCon != 3)
    sql += "First 1";
  sql += " AC.ValorAcerto "
         "from ZolAcerto AC "
         "join ZolAcertoCXTesServicoNota AN "
         "on AN.CodigoEscrit = AC.CodigoEscrit "
         "and AN.CodigoAcerto = AC.CodigoAcerto "
         "where AC.CodigoEscrit = SI.CodigoEscrit "
         "and AN.SerieNS = SI.SerieNS "
         "and AN.NumeroNS = SI.NumeroNS "
         "and AC.DataAcerto between :pDataInicial and :pDataFinal";
  if (tipoCon == 3)
    sql += " limit 1";
  return sql + ") ";
}

} // namespace nrw
