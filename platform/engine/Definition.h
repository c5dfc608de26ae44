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
// a label with the text it shows. A "chart" object (chart/Chart.h) is found
// with GraficoByName; its record keeps the legend, value format and points
// the report gave it, and the text page lists the points under its section.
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
// Every report's definition, as a file, holds its "title", its "page" (lines
// and columns), its "sections", each laying out at least one line, and the
// "parameters" it declares ([] for none); LoadDefinition refuses one that
// lacks any of them. Every key is read with the kind it takes: a value of
// another kind (null included), a key given twice in one object, or a key
// no definition has (a misspelt one), is refused naming the key; so is a
// parameter declared twice or of a kind not listed below, a field or line
// wider than the page's columns, and a page header or footer laid out only
// under conditions (it prints on every page). A text that is no JSON is
// refused saying where (line and column) and what belongs there.
//
// "passes": how many times the host runs the report on one instance when not
// told otherwise (1 unless given): a report whose pages show their total
// counts them in a first pass.
//
// Section 2, when the definition has one, is the page footer: the engine
// prints it at the foot of every page, below the lines the page's other
// sections fill (the page's lines less the footer's), when the page ends and
// after the run's last page; "{#pageNo}" there is the page's own number.
//
// A line may carry a condition on a parameter's text, "when": "pModelo=1" or
// "when": "pModelo<>1": it is laid out only while the condition holds, so one
// section serves the layouts a parameter chooses. The section's height stays
// as declared (give it room for its longest variant). The text is compared
// trimmed, and "|" separates values that satisfy it alike: "pModelo=0|1"
// holds for either, "pModelo<>0|1" for neither.
//
// A section may carry a condition too, for layouts whose sections differ in
// height: several sections may then share a number, and the report prints
// and measures the first one whose condition holds ("when" absent: always).
//
// Groups: a section that heads a group (a client's name above its lines)
// declares "keepWithNext": N, the lines of what follows that must fit on its
// page with it: where they do not, it starts the next page. Each section of
// the group (its lines, its total, a heading inside it) names the section
// heading it, "groupHeader": 9; when one of them is the first to print on a
// page, below the page header, the group's heading shows again first, as it
// printed, so a group going on over a page end says whose lines they are. A
// heading that declares "continuedAs": 14 shows as that section instead,
// laid out then, with the values of that moment (a statement's client with
// the balance its lines carry to the page). A heading may itself belong to
// an outer group: the outer heading then shows first. A group lasts from its
// heading until a section that is neither the heading nor one naming it (or
// a heading inside it) prints; the page header and what prints with it close
// no group.
//
// A section that closes its group (its total, the rule above the total)
// declares "closesGroup": true: it stays on the page of the section before
// it, and so back to the group's last line: where it does not fit, that line
// goes on to the next page with it (the heading too when the line is its
// first, keepWithNext holding them together), unless nothing but the page
// header and the headings shown again stand above the line. A page end
// asked for before such a section waits for it.
//
// A line with "wrap": true is a memo: its text, once filled, breaks at its CR
// LF pairs and between words so that no line is wider than the line's "width"
// (the page's columns when 0; a word wider than that is cut at the edge), and
// prints as that many lines; its section takes them on its page (what the
// declared height leaves unfilled first, then lines more). A memo that also
// declares "cutAtWord" is a form's, whose lines are fixed: its pieces take the
// blank lines right below it (as written), and what they do not hold is cut
// between words; an empty one keeps its line. A line with "wrapField": "pName"
// wraps that one sized text field ("{pName:N}") alone, at N, where a form
// cannot cut it: the line prints once for each piece, the lines after the
// first blank but for the pieces and the line's frame (the characters other
// than blanks, letters and digits at its start and its end, and a box's
// column divider, a "|" between blanks). The field keeps its line within the page:
// where the rest of the line (a code of unknown length before it) leaves it
// fewer than N columns, it wraps at what is left. Every character of the value
// prints, its closing punctuation too, but for blanks at its end and the
// filler the line declares with "wrapFiller": "* * *": a value ending in that
// text keeps it as filler, which fills the last piece and is cut there. Each
// piece after the first takes a blank line at the section's foot while there
// is one: first a line of the declared height that the section's lines leave
// unfilled (a footer's room for a variant line that does not print), then the
// section's last lines when they print nothing (blanks, or blanks inside their
// frame: "|   |"; not a rule). The lines below the wrapped one move down into
// it, and the section keeps its height, so what follows stays on its line. A
// piece without such a line adds a line to the section's height. Otherwise the
// section's height stays as declared (give it room for the longest text).
//
// A line with "cutAtWord": true cuts each of its sized text fields
// ("{name:N}", "{@COLUMN:N}") that is too long at a word's end, within N,
// rather than mid-word: "Teixeira & Nunes Clínica Odontológica Ltda - EPP"
// in 44 shows "Teixeira & Nunes Clínica Odontológica Ltda". A first word
// wider than N is still cut at N.
//
// A section taller than a page starts one and goes on over the next ones
// with the lines its page does not hold: each opens with the page header, the
// open groups' headings and the section its "continuation" names, when it
// names one (a receipt's heading saying it goes on), with the same values.
//
// The query may hold inclusion-list markers "{inclusion(COLUMN, pParam)}",
// replaced by the list's condition before it runs (engine/QueryMarkers.h).
//
// Every page header (section 1) names the report, what the run selected (its
// period or base date) and the print date beside the page number, or the
// page number stands in the page footer.
//
// Parameter kinds: "text" (default), "edit", "lookup", "options" (one of the
// options' values), "date" (dd/mm/yyyy), "integer", "flag" (0 or 1),
// "reference" and "list" (an inclusion list of codes and ranges such as
// "1;3;10-20"). An
// "options" parameter with "multiple": true holds several of its values
// joined by ";" ("1;3"); the host checks each against the values its dialog
// editor offers once the report's dialog rules ran. A
// "list" that names a "dictionary" (the table its codes come from) is edited
// through a lookup editor, as a "lookup" is; the host still checks it as a list.
//
// "maxLength" is the most characters a text parameter takes (the column it
// is compared with, the field that prints it); "maximum" the largest value of
// a count (copies, lines of a form), "minimum" its least (1 copy, 0 blank
// lines). The host refuses a longer text, a larger or a smaller count before
// anything runs; a maximum of 0 (absent) sets no limit, nor does an absent
// minimum.
//
// A "reference" parameter carries a data set handed over by the process that
// starts the report, as the decimal text of its reference (rtl/Reference.h).
//
// A "lookup" parameter may name the query of the record its value chooses,
// "lookup": "select NOMEMUNIC, SIGLAESTADO from MUNICIPIO where
// CODIGOMUNICIPIO = :pCidade": the query's one named parameter takes the
// value, and the first row's columns answer PegarValorLookup (no record for
// a blank value or when no row matches; engine/Params.h).
#include <optional>
#include <string>
#include <vector>

namespace nrw {

// "when": parameter `name`'s text, trimmed, is (equal) or is not one of
// `values`; always holds when `name` is empty.
struct TnrwCondition {
  std::string name;
  std::vector<std::string> values;
  bool equal = true;
  bool Holds(const std::string &text) const;
};

struct TnrwLineDef {
  std::string text;
  std::string align = "left"; // left, right, center
  int width = 0;              // 0 = as long as the text
  bool wrap = false;          // a memo: broken into lines at `width` or the page's columns
  std::string wrapField;      // the one field of the line that wraps inside it
  std::string wrapFiller;     // the text that closes that field's value as filler, cut where it does not fit
  bool cutAtWord = false;     // a sized text field too long for its width is cut at a word's end
  TnrwCondition when;         // laid out only while it holds
};

struct TnrwSectionDef {
  int number = 0;
  int height = 1;
  std::vector<TnrwLineDef> lines;
  TnrwCondition when = {}; // this variant of the section number, while it holds
  int keepWithNext = 0;    // lines of what follows that must fit on its page with it
  int groupHeader = 0;     // the section heading its group, shown again above it on a new page; 0: none
  int continuedAs = 0;     // a heading: the section shown for it on the pages its group goes on to; 0: itself
  bool closesGroup = false; // its group's total (or the rule above it): stays on the page of the line before it
  int continuation = 0;    // the section that opens each page its lines go on to; 0: none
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
  std::string lookup;               // "lookup" parameters: the query of the chosen record
  int maxLength = 0;                // most characters of a text; 0 = no limit
  int maximum = 0;                  // largest value of a count; 0 = no limit
  std::optional<int> minimum;       // least value of a count; none = no limit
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
  int passes = 1; // runs on one instance unless the host is told otherwise
  std::vector<TnrwSectionDef> sections;
  std::vector<TnrwObjectDef> objects;
  std::vector<TnrwVariableDef> variables;
  TnrwQueryDef query;
  std::vector<TnrwParamDef> parameters;
};

// The page footer's section number.
constexpr int kPageFooter = 2;

// Parse errors raise Exception naming the file (or "definition") and the fault.
TnrwDefinition ParseDefinition(const std::string &json, const std::string &origin = "definition");
// A definition is a regular file of at most this many bytes: anything else
// (a FIFO, a device such as /dev/zero) is refused before it is read.
constexpr long long kMaxDefinitionBytes = 16 << 20;
// Exception when `path` cannot be read, is no such file or is no whole
// definition (it lacks a title, its page, its sections or its parameters).
TnrwDefinition LoadDefinition(const std::string &path);
// What a definition given in place of a report's own one lacks of it: a
// section the report prints, a parameter it reads, an object it looks up
// or that the given lines show as its own do, or the query whose rows it
// prints, as one line naming the key; "" when it lacks nothing.
std::string LacksOf(const TnrwDefinition &given, const TnrwDefinition &own);

} // namespace nrw
