#pragma once
// A definition's text read as one JSON document, stricter than the parser
// alone: a key given twice in one object is refused naming it ("page.lines",
// "sections[2].height"), where the parser would keep the last value without
// a word; a text that is no JSON is refused saying at which line and column,
// and what belongs there, in words of its own ("not JSON: line 3, column 1:
// expected a key in double quotes, found '}'"). Faults raise Exception.
#include <nlohmann/json.hpp>
#include <string>

namespace nrw {

nlohmann::json ReadDefinitionJson(const std::string &text);

} // namespace nrw
