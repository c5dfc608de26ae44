#pragma once
// Inclusion lists in a definition's own query. The marker
//
//   {inclusion(COLUMN, pParametro)}
//
// stands for the condition that the dialog's inclusion list in the parameter
// pParametro makes on COLUMN: " and (COLUMN = 1 or ...)" as FilterInterval
// builds it with its flag set, or nothing when the list is blank. The marker
// is written where an " and ..." may follow a where clause:
//
//   select ... from ESCRITORIO e where 1 = 1 {inclusion(e.CODIGOESCRIT, pCodigoEscrit)} order by 1
//
// COLUMN is a plain or qualified column name (letters, digits, '_', '$',
// '.'); the marker's name is matched without regard to case. A list that does
// not parse raises EConvertError naming the parameter, so nothing runs. Only
// integer literals of the list reach the statement.
#include <string>

namespace nrw {

class TnpqPowerParam;

// The statement with every marker replaced by its condition. A malformed
// marker (no closing "}", not two arguments, a column that is no name) raises
// Exception naming the marker.
std::string ExpandInclusionMarkers(const std::string &sql, const TnpqPowerParam &params);

} // namespace nrw
