#pragma once
// A report that converts a parameter's text (a date, a number) raises the
// run-time library's "'' is not a valid date", which names no parameter.
// The host knows the values it gave: it names the parameters holding that
// text, so that a person knows what to mend.
#include <optional>
#include <string>

#include "engine/Definition.h"

namespace nrw {
class TnpqPowerParam;
}

namespace nrw::host {

// "--param pDataIni (Data inicial): '' is not a valid date" when `message` is
// a conversion error of a text that a parameter of a kind that converts it
// holds (dates for a date, integers and references for an integer); "" when
// none does (the text came from elsewhere). An error that names its
// parameter (`param`) names that one alone; one in words of its own
// ("pDataBase '' não é uma data") names it when the report declares it.
std::string ConversionFault(const std::string &message, const std::optional<TnrwDefinition> &def,
                            const TnpqPowerParam &params, const std::string &param = "");

} // namespace nrw::host
