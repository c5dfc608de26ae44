#pragma once
// The host's report object (also the report's query object): parameter set,
// sections and pages, definition objects, messages and progress, and the
// record of what a run printed.
//
// Pages: the definition gives the page height and each section's height in
// lines. The first section of a page opens it with section 1 (the page
// header); a section that does not fit ends the page, unless it prints
// nothing (blank lines, a spacer): that one stays on its page, past the end,
// and what prints next starts the page below its header. A pending page end
// (SetCSLIsPageEnd) takes effect before the next section; RepEndOfPage ends
// the page at once; SetPageNo(n) numbers the next page n + 1. OnAfterSection
// fires after every printed section, the header included, and may print. A
// definition's page footer (section 2) closes every page at its foot.
//
// A definition that lays out sections lays out each one its report prints:
// printing one it lacks (or whose variants all fail their condition) raises.
// Without a definition, or with one that lays out none, a section is
// recorded with the values it would show.
// A group's heading keeps with its first lines, and shows again, as it
// printed (or as the section it is continued as), above the group's
// sections on each page they go on to; what closes a group (its total)
// stays on the page of its last line (engine/Definition.h).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Definition.h"
#include "engine/Event.h"
#include "engine/LineParts.h"
#include "engine/Objects.h"
#include "engine/Params.h"
#include "engine/RunRecord.h"
#include "rtl/Object.h"
#include "rtl/Variant.h"

namespace nrw {

class TnClientDataSet;
class TField;
class TnFraControle;
class TnrwDialog;
class TnDMReport;

constexpr int tmErro = 0;
constexpr int tmAviso = 1;

// The definition variables: evaluated to text with text arguments.
class TnrwRepVars {
public:
  explicit TnrwRepVars(const class TnrwReport &report) : report_(report) {}
  int IndexOfVar(const std::string &name) const; // -1 when absent
  // Raises Exception for an index out of range.
  std::string EvalVar(int index, const std::vector<std::string> &args) const;
  int Count() const;
  std::string Name(int index) const;

private:
  const TnrwReport &report_;
};

// A definition with its lines cut into parts, made once and shared by every
// report made from it.
struct TnrwPreparedDefinition {
  TnrwDefinition def;
  std::vector<std::vector<std::vector<TnrwLinePart>>> lineParts; // per section, per line
  std::vector<bool> columnLines;                                 // per section: whether a line shows a column
  std::vector<bool> measured; // per section: whether a line may add lines (a wrapped field, a memo)
  std::vector<int> groupHeaders;                                 // the section numbers that head a group
  int names = 0;                                                 // "{name}" parts, numbered by their slot
};
std::shared_ptr<const TnrwPreparedDefinition> PrepareDefinition(TnrwDefinition definition);

class TnrwReport : public TObject {
public:
  TnrwReport();
  explicit TnrwReport(TnrwDefinition definition);
  ~TnrwReport() override;

  // --- definition ---
  // Replaces the definition: objects, page setup, variables; dialog parameters
  // are added with their defaults (values already set are kept).
  void SetDefinition(TnrwDefinition definition);
  // A prepared definition several reports share (a sibling made once per slip).
  void SetDefinition(std::shared_ptr<const TnrwPreparedDefinition> prepared);
  const TnrwDefinition &Definition() const { return prepared_->def; }
  const std::string &ReportName() const { return name_; }
  void SetReportName(const std::string &name) { name_ = name; }

  // The print date the page headers show ("{#printDate}"): today when the
  // report object is made; tests fix it.
  TDateTime PrintDate() const { return printDate_; }
  void SetPrintDate(TDateTime date) { printDate_ = date; }

  // --- parameters and variables ---
  TnpqPowerParam *GetParams() { return &params_; }
  const TnpqPowerParam *GetParams() const { return &params_; }

  // The data set the host filled from the definition's own query (may be null).
  TnClientDataSet *RepDataSet() const { return repDataSet_; }
  void SetRepDataSet(TnClientDataSet *ds) { repDataSet_ = ds; }

  // --- sections and pages ---
  void RepPrintSection(int section);
  void DllPrintSection(int section) { RepPrintSection(section); }
  void DllPrintLabel();
  bool DllCanPrintSection(int section) const;
  // (section, count) pairs: true while all of them together still fit.
  bool DllCanPrintSection(const std::vector<std::pair<int, int>> &sections) const;
  // Whether the section, printed now, is the first below a page's header:
  // no page is open, a page end is pending (one that waits for a heading's
  // first lines is not, for those lines), or it no longer fits (a line
  // that names its group only on the group's first line names it there too).
  bool DllStartsPage(int section) const;
  void SetCSLIsPageEnd(bool pending) { pageEndPending_ = pending; }
  bool CSLIsPageEnd() const { return pageEndPending_; }
  void RepEndOfPage(bool endNow);
  void SetPageNo(int pageNo);
  int GetPageNo() const { return pageNo_; }
  // Pages of the last completed pass; the running count while none completed.
  int PageCount() const { return lastPassPages_ > 0 ? lastPassPages_ : page_; }
  int CurrentPage() const { return page_; }

  TnOnAfterSection OnAfterSection() const { return onAfterSection_; }
  void SetOnAfterSection(const TnOnAfterSection &handler) { onAfterSection_ = handler; }

  // Sections printed striped on every other print (the report's CriarListaSectionsParaZebrar).
  void SetZebraSections(std::vector<int> sections) { zebra_ = std::move(sections); }

  // A printing pass: BeginPass resets the pages; EndPass closes the open page
  // and keeps the pass's page count for PageCount.
  void BeginPass();
  void EndPass();
  // The report whose pass is running (the progress frame records into it), or nullptr.
  static TnrwReport *Current();

  // --- progress and messages ---
  // Records the call; true = the user asked to stop (the progress handler's answer).
  bool CSLShowProgress(int position, int total);
  using TnProgressHandler = std::function<bool(int position, int total)>;
  void SetProgressHandler(TnProgressHandler handler) { progress_ = std::move(handler); }
  void MsgConfigurar(const std::vector<std::string> &titles);
  void MsgMensagem(int kind, const std::string &text);
  void ShowMessage(const std::string &text); // a message box: recorded
  // Texts of the progress frame.
  void RecordProgresso(const std::string &text);

  // --- definition objects ---
  TnpqLabel *LabelByName(const std::string &name) const;
  TnpqShape *ShapeByName(const std::string &name) const;
  TnpqImage *ImageByName(const std::string &name) const;
  TnpqGrafico *GraficoByName(const std::string &name) const;
  TnpqObject *ObjectByName(const std::string &name) const;
  // The text a label shows: its variable's value when it has one, else its caption.
  const std::string &LabelText(const TnpqLabel &label) const;
  int GetObjectCount() const { return static_cast<int>(objects_.size()); }
  TnpqObject *GetObjects(int i) const; // 0-based; ERangeError outside
  // Sets Visible, Enabled, Left, Top, Width, Height or Caption (any other name is kept
  // as a plain property). Unknown object: Exception.
  void RepObjProperty(const std::string &objName, const std::string &propName, const Variant &value);

  TnPageSetup *PageSetup() { return &pageSetup_; }
  const std::string &PageSetupName() const { return pageSetupName_; }
  void SetPageSetupName(const std::string &name) { pageSetupName_ = name; }

  TnrwRepVars *RepVar() { return &repVars_; }
  int IndexOfVar(const std::string &name) const { return repVars_.IndexOfVar(name); }
  std::string EvalVar(int index, const std::vector<std::string> &args) const { return repVars_.EvalVar(index, args); }

  // --- dialog ---
  TnrwDialog *Dialog() const { return dialog_.get(); }
  TnrwDialog *OpenDialog(bool build = true); // the open one is replaced
  void CloseDialog();
  TnFraControle *EdFindFieldControl(const std::string &name) const; // nullptr when no dialog
  void EdEnabledField(const std::string &name, bool enabled);       // no dialog: nothing
  void EdRequiredField(const std::string &name, bool required);

  // --- nested runs ---
  // Prints a report module's report into this output, with this report's
  // print date and progress handler (errors reach the caller).
  void RunNested(TnDMReport &module);

  // --- the record ---
  TnrwRunRecord &Record() { return *record_; }
  const TnrwRunRecord &Record() const { return *record_; }
  // Text lines of a section (its variant whose condition holds) as laid out
  // with the current values; `row`, when given, receives the definition
  // query's columns the lines showed.
  std::vector<std::string> LayoutSection(int section,
                                         std::vector<std::pair<std::string, std::string>> *row = nullptr) const;

private:
  std::shared_ptr<const TnrwPreparedDefinition> prepared_;
  std::string name_; // the definition's, unless the host named the report
  // What each "{name}" of the lines shows here, by its part's slot: the label
  // of that name, else the parameter found for it at parameter-set `version`.
  struct NameBinding {
    const TnpqLabel *label = nullptr;
    const TnpqParamItem *item = nullptr;
    uint64_t version = 0;
  };
  mutable std::vector<NameBinding> names_;
  TnpqPowerParam params_;
  TDateTime printDate_;
  TnClientDataSet *repDataSet_ = nullptr;
  std::vector<std::unique_ptr<TnpqObject>> objects_;
  TnPageSetup pageSetup_;
  std::string pageSetupName_;
  TnrwRepVars repVars_{*this};
  std::unique_ptr<TnrwDialog> dialog_;

  TnOnAfterSection onAfterSection_;
  TnProgressHandler progress_;
  std::vector<int> zebra_;
  std::vector<int> zebraCount_;

  // page state
  bool pageOpen_ = false;
  bool pageEndPending_ = false;
  bool pageNoSet_ = false;
  int nextPageNoBase_ = 0;
  int page_ = 0, pageNo_ = 0, y_ = 0, headerEnd_ = 0;
  int lastPassPages_ = 0;
  int passes_ = 0;
  int depth_ = 0;
  bool inPageHeader_ = false; // the page header and what its handler prints
  // A group still going on: its heading's number, height, the section it
  // is continued as, and its event as it printed.
  struct TnOpenGroup {
    int section = 0, height = 0, continuedAs = 0;
    std::shared_ptr<const TnrwRunEvent> printed; // none when the record made no events
  };
  std::vector<TnOpenGroup> openGroups_; // outermost first
  // Sections that stay on one page with what follows them in their group (a
  // heading with its first line, a group's last line with what closes it): their
  // events wait here until a section that does not join them prints; one
  // that joins them and does not fit takes them to the next page.
  struct TnHeld {
    bool open = false;
    bool headingsOnly = false; // headings that keep their first lines, nothing else yet
    int y = 0;                 // where they start on their page
    size_t groups = 0;         // the open groups whose headings printed before them
    std::vector<TnrwRunEvent> events;
  } held_;
  int bodyStart_ = 0; // below the page header and the headings shown again
  // How a section stands to the held sections: outside every group (they
  // are released), a line or heading that begins new ones, or one that joins them.
  enum class Join { None, Starts, Joins };
  Join joinOf(int section, const TnrwSectionDef *def) const;
  bool heads(int section) const; // it heads a group
  // How many of the open groups the section goes on in (the rest end when
  // it prints); chain_ receives the headings it belongs under, outermost first.
  size_t keptGroups(const TnrwSectionDef *def) const;
  mutable std::vector<int> chain_;
  void emit(TnrwRunEvent &&e);   // records, or holds while sections are held
  void releaseHeld();
  // Takes the held sections to a new page, below the headings of the groups
  // they go on in, when they fit there with `need` more lines; false when
  // they stand at the top of their page or would not fit.
  bool moveHeld(int need);
  // Shows the first `count` open groups' headings again at the top of a page.
  void showAgain(size_t count);
  int againHeight(const TnOpenGroup &g) const;
  // The heading last printed on this page and the lines of its group it
  // still keeps with it: a pending page end waits for them.
  int keptHeading_ = 0, keptLines_ = 0;
  bool inGroupOf(int section, int heading) const; // `section` belongs under `heading`
  bool pendingWaits(int section) const;           // a pending page end waits for `section`

  std::shared_ptr<TnrwRunRecord> ownRecord_;
  TnrwRunRecord *record_;
  TnrwValues lastValues_;    // the latest section's snapshot, whose unchanged pairs the next one shares
  uint64_t lastChanges_ = 0; // params_.Changes() when lastValues_ was taken
  // Per parameter, in the set's order: the item and its pair in lastValues_ (none when blank).
  struct ItemPair {
    const TnpqParamItem *item = nullptr;
    std::shared_ptr<const TnrwValues::Pair> pair;
  };
  std::vector<ItemPair> lastPairs_;
  // A "{@COLUMN|MASK}" token, parsed once, and its field in the data set it was found in
  // (found again when RepDataSet or its fields change).
  struct TnRowColumn {
    std::string token, column, mask;
    bool masked = false;
    const TnClientDataSet *dataSet = nullptr;
    const TField *field = nullptr;
    int index = -1;
  };
  mutable std::vector<TnRowColumn> rowColumns_;
  // The text of "@COLUMN" or "@COLUMN|MASK" on the current row; `column` receives its column.
  std::string RowText(const std::string &token, const std::string *&column) const;
  TnRowColumn &rowColumn(const std::string &token) const;
  // The column's field in the current data set (raises when it lacks it); nullptr without rows.
  const TField *rowField(TnRowColumn &c) const;
  // Finds the columns the section's lines would show, as laying it out does.
  void checkColumns(const TnrwSectionDef *def) const;

  int pageLines() const { return pageSetup_.Lines; }
  // The lines the page's sections may fill: the page's, less its footer's.
  int bodyLines() const;
  void printFooter(); // the page footer, when the definition has one
  // Raises when a definition that lays out sections lacks `section` (`def` is
  // sectionOf's answer).
  void checkDefined(int section, const TnrwSectionDef *def) const;
  // The section of that number whose condition holds now; nullptr when none.
  const TnrwSectionDef *sectionOf(int number) const;
  int heightOf(int number) const; // 1 for a section the definition lacks
  // The declared height, and a line more for each piece a wrapped field
  // continues on that finds no blank line at the section's foot, and for
  // each line a memo adds beyond what the declared height leaves unfilled;
  // 1 for no section.
  int heightOf(const TnrwSectionDef *def) const;
  // Whether the section prints nothing: it has lines, every one blank (or
  // left out by its condition), and no object of its own shows something (a
  // label with text, a shape, an image, a chart). A section without lines
  // may show anything; one the definition lacks prints its values.
  bool printsNothing(const TnrwSectionDef *def) const;
  // What a "{name}" part shows now: a label's text or a parameter's value.
  const std::string &nameValue(const TnrwLinePart &part) const;
  // A section's lines as laid out: how many, how many of them continue a
  // wrapped field, how many blank lines at the foot those took, and how many
  // lines its memos added (less where a memo gave none).
  struct Fit {
    int lines = 0, continued = 0, taken = 0, grown = 0;
  };
  Fit layout(const TnrwSectionDef *def, std::vector<std::pair<std::string, std::string>> *row,
             std::vector<std::string> &out) const;
  bool holds(const TnrwCondition &when) const; // true for no condition
  // The blank lines (as written, laid out now) right below `line` of `def`.
  size_t blankLinesBelow(const TnrwSectionDef &def, size_t line) const;
  mutable std::string scratch_, wrapText_;
  mutable std::vector<std::string> fitLines_; // lines laid out only to be measured
  // The last section measured with its lines laid out (a wrapped field going
  // on): printing it right after uses them instead of laying it out again.
  struct TnMeasured {
    const TnrwSectionDef *def = nullptr;
    bool valid = false;
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, std::string>> row;
  };
  mutable TnMeasured measured_;
  // What a part shows now (a literal's text); `row`, when given, receives a column's text.
  const std::string &partValue(const TnrwLinePart &part, std::vector<std::pair<std::string, std::string>> *row) const;
  // The columns a line's wrapped field wraps at: its width, or what the rest
  // of its line leaves of the page when that is less.
  int wrapWidth(const std::vector<TnrwLinePart> &parts, const TnrwLinePart &field) const;
  // Whether a wrapped field of the section goes on below its line now.
  bool wrapsOn(const TnrwSectionDef *def) const;
  // heightOf where no wrapped field goes on: what its memos add, counted
  // without laying the section out.
  int memoHeight(const TnrwSectionDef *def) const;
  // Fills `text` with a line's parts, its wrapped field (if any) `fieldWidth`
  // wide. The part `wrapped`, when given, is left out: its value goes to
  // `wrappedValue` and where it belongs is returned.
  size_t fillLine(const std::vector<TnrwLinePart> &parts, const TnrwLineDef &line, int fieldWidth,
                  std::vector<std::pair<std::string, std::string>> *row, std::string &text,
                  const TnrwLinePart *wrapped, const std::string **wrappedValue) const;
  // A memo's pieces as last counted, per section and line of the definition.
  struct TnMemoCount {
    size_t section = 0, line = 0;
    int width = 0, pieces = 0; // width 0: not counted yet
    std::string text;
  };
  mutable std::vector<TnMemoCount> memoCounts_;
  void resetPages();
  void startPage();
  // Before `def` prints outside the page header: the groups it is not part
  // of end, and those it is part of show their headings again, as they
  // printed, when it is the first on its page. True when it heads a group.
  bool followGroups(int section, const TnrwSectionDef *def);
  int groupHeaderOf(int section) const; // 0 when it heads no group's section
  // The `lines` of a section that its page did not hold, over the next pages:
  // each opens with the open groups' headings and the section's continuation,
  // then takes what it holds. `printed`: the section's event with all its
  // lines (none when only counted); `height`: what is left of its height.
  void goOn(int section, const TnrwSectionDef *def, TnrwRunEvent *printed, int lines, int height);
  void endPage(const char *kind);
  // `def`: the section as sectionOf finds it now.
  // height: heightOf(def); `heading`, when given, opens a group with what printed.
  void printOne(int section, const TnrwSectionDef *def, bool label, int height, TnOpenGroup *heading = nullptr);
  // The section's event (or its count), laid out now; no line is taken and no handler runs.
  // `room`: the lines its page has left, when it may go on over the next
  // pages: an event holding more keeps only those, and `goesOn` receives it whole.
  // Returns how many lines it laid out (0 when only counted and not going on).
  int recordSection(int section, const TnrwSectionDef *def, bool label, TnOpenGroup *heading, int room = -1,
                    std::shared_ptr<TnrwRunEvent> *goesOn = nullptr);
  TnrwValues snapshotValues();
  TnrwRunEvent makeEvent(TnrwRunEvent::Kind kind) const;
  void recordObjects(int section, std::vector<TnrwObjectState> &out, bool chartsOnly) const;
  void buildObjects();
  friend class TnrwRepVars;
};

// The report object is also the report's query object.
using TnpqPowerQuery = TnrwReport;

} // namespace nrw
