#pragma once
// The records of lookup parameters read from the database: installed as the
// parameter set's lookup reader (engine/Params.h) when the runtime loads.
//
// The query runs on the suite's connection with the value bound as text to
// its one named parameter (the engine converts it to the column's type, so a
// value that is no number for a numeric column raises the database's
// conversion error). Only the first row counts; columns are named as the
// query names them.
//
// Left out: the lookup editor's list of choices and its filter; a value is
// taken as typed, never searched for.
#include <map>
#include <string>

#include "rtl/Variant.h"

namespace nrw {

// The first row of `sql` with `value` bound, column -> value; empty when no row.
std::map<std::string, Variant> LerRegistroLookup(const std::string &sql, const std::string &value);

} // namespace nrw
