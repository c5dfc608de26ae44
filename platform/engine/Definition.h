#pragma once
// A report definition: the report's layout and its own query, read from the
// JSON file kept beside the report's code (<deliverable>.json).
//
// {
//   "name": "nTesRRExtrato",
//   "title": "Extrato de Movimento",
//   "page": {"lines": 60, "columns": 80},
//   "labelSection": 8,
//   "sections": [{"number": 8, "height": 1,
//                 "lines": [{"text": "{pData} {pHistorico}", "align": "left", "width": 0}]}],
//   "objects": [{"kind": "label", "name": "EtiCol1", "section": 2, "caption": "Data",
//                "visible": true, "left": 0, "width": 10, "height": 1, "bold": false},
//               {"kind": "label", "name": "C1", "section": 10, "variable": "C1", "left": 164}],
//   "variables": [{"name": "cadvTitulo", "text": "Extrato de {0}"}],
//   "query": {"sql": "select ... where X = :pCodigo", "params": ["pCodigo"], "indexFieldNames": ""},
//   "parameters": [{"name": "pDataInicial", "caption": "Data Inicial", "default": "",
//                   "kind": "date", "group": "", "dictionary": "", "options": ["Código=1"]}]
// }
//
// A label with a "variable" shows that report variable's value instead of its
// caption (only labels take one). Every label and shape of a printed section
// goes into the run's record with its visibility, left, width and height, and
// a label with the text it shows.
//
// In text lines "{name}" is the value of a label (its text, blank when
// hidden) or of a parameter or report variable; "{#page}" and "{#pageNo}" are
// the physical page and the page number; "{#title}" is the definition's title,
// "{#printDate}" the print date
// (dd/mm/yyyy). "{name:N}" fills a value to N characters and cuts a longer
// one; "{name:>N}" aligns it right in N characters and never cuts it (an
// amount wider than its column makes the line longer instead).
//
// "{@COLUMN}" is that column of the definition query's current row (the
// report's RepDataSet, wherever the report moved it): dates dd/mm/yyyy,
// numbers as the data access writes them, blank for a null, for an empty
// data set or when the report has none. "{@COLUMN|MASK}" formats a number
// with FormatFloat's mask ("{@VALORCR|#,##0.00:>14}") or a date with
// FormatDateTime's ("{@DATAVCTOCR|mm/yyyy}"). A column the query lacks
// raises the data access's "Field 'X' not found". The section's record keeps
// each column it showed (TnrwRunEvent::row: the name as written, the text as
// shown before the width).
//
// A line may carry a condition on a parameter's text, "when": "pModelo=1" or
// "when": "pModelo<>1": it is laid out only while the condition holds, so one
// section serves the layouts a parameter chooses. The section's height stays
// as declared (give it room for its longest variant).
//
// The query may hold inclusion-list markers "{inclusion(COLUMN, pParam)}",
// replaced by the list's condition before it runs (engine/QueryMarkers.h).
//
// Every page header (section 1) names the report, what the run selected (its
// period or base date) and the print date beside the page number.
//
// Parameter kinds: "text" (default), "edit", "lookup", "options" (one of the
// options' values), "date" (dd/mm/yyyy), "integer", "flag" (0 or 1) and
// "list" (an inclusion list of codes and ranges such as "1;3;10-20"). An
// "options" parameter with "multiple": true holds several of its values
// joined by ";" ("1;3"); the host checks each against the values its dialog
// editor offers once the report's dialog rules ran. A
// "list" that names a "dictionary" (the table its codes come from) is edited
// through a lookup editor, as a "lookup" is; the host still checks it as a list.
#include <string>
#include <vector>

namespace nrw {

struct TnrwLineDef {
  std::string text;
  std::string align = "left"; // left, right, center
  int width = 0;              // 0 = as long as the text
  // "when": laid out only while parameter `whenName`'s text is (whenEqual) or
  // is not `whenValue`; no condition when whenName is empty.
  std::string whenName, whenValue;
  bool whenEqual = true;
};

struct TnrwSectionDef {
  int number = 0;
  int height = 1;
  std::vector<TnrwLineDef> lines;
};

struct TnrwObjectDef {
  std::string kind = "label"; // label, shape, image, chart
  std::string name;
  int section = 0;
  std::string caption;
  std::string variable; // labels: the report variable shown instead of the caption
  bool visible = true;
  int left = 0, width = 0, height = 0;
  bool bold = false;
};

struct TnrwVariableDef {
  std::string name;
  std::string text; // "{0}".. arguments, "{name}" parameters
};

struct TnrwParamDef {
  std::string name, caption, defaultValue, kind = "text", group, dictionary;
  std::vector<std::string> options; // "caption=value"
  bool multiple = false;            // several option values, ";"-joined
};

struct TnrwQueryDef {
  std::string sql;
  std::vector<std::string> params; // parameter names bound in order
  std::string indexFieldNames;
};

struct TnrwDefinition {
  std::string name;
  std::string title; // what the report is, as a person names it
  int pageLines = 66;
  int pageColumns = 80;
  int labelSection = 8;
  std::vector<TnrwSectionDef> sections;
  std::vector<TnrwObjectDef> objects;
  std::vector<TnrwVariableDef> variables;
  TnrwQueryDef query;
  std::vector<TnrwParamDef> parameters;

  const TnrwSectionDef *Section(int number) const;
  // Section height in lines; 1 for a section the definition lacks.
  int SectionHeight(int number) const;
};

// Parse errors raise Exception naming the file (or "definition") and the fault.
TnrwDefinition ParseDefinition(const std::string &json, const std::string &origin = "definition");
TnrwDefinition LoadDefinition(const std::string &path);

} // namespace nrw
