#pragma once
// A value that a statement or a report could not read as it reads it (a
// text that is no number where a number is read, a number longer than the
// text it is cast to), named by where the database keeps it: the table's
// column, and the row by the table's primary key (by its first three
// columns when it has none):
//
//   the report reads SERVICONOTA.CANCELADANS as a number, and the row
//   CODIGOESCRIT 1, SERIENS 'A', NUMERONS 181 holds 'S' there
//
// Only after such a fault, the row is looked for in a read-only
// transaction of its own, in the tables the statement reads (not in a view
// or a procedure). "" when it cannot be told: the value came from elsewhere
// (a parameter, a literal), or no row holds it.
//
// A field's value that cannot be read as asked (data/Field.h) is told the
// same way when its data set came from a query: this module installs that
// hook when the runtime loads.
#include <string>

namespace nrw {

class FbError;
class TnDMConexao;

// The engine's conversion error of a text, or a string truncation of a cast
// in `sql`, as the row that holds the value; "" for any other fault.
std::string StatementRowFault(TnDMConexao &conn, const FbError &e, const std::string &sql);

} // namespace nrw
