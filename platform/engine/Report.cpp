#include "engine/Report.h"

#include <algorithm>
#include <cctype>

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/TextHelpers.h"
#include "engine/Dialog.h"
#include "engine/Modules.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Stop.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {
thread_local TnrwReport *currentReport = nullptr;
// A handler that prints from inside OnAfterSection may recurse; a runaway loop ends here.
constexpr int kMaxDepth = 64;

// Fills `text` to `width`; a longer text is cut, except a right-aligned one
// (an amount), which keeps every character and makes its line longer.
std::string pad(const std::string &text, const std::string &align, int width) {
  int len = Length(text);
  if (width <= 0 || len >= width)
    return width > 0 && align != "right" ? Copy(text, 1, width) : text;
  int gap = width - len;
  if (align == "right")
    return std::string(gap, ' ') + text;
  if (align == "center")
    return std::string(gap / 2, ' ') + text + std::string(gap - gap / 2, ' ');
  return text + std::string(gap, ' ');
}

// `text` broken between words into pieces of at most `width` characters; a
// word wider than that (a list of codes "1001,1002,...") breaks after the
// last comma or semicolon that fits, else at the edge.
std::vector<std::string> WrapPieces(const std::string &text, int width) {
  std::vector<std::string> pieces;
  for (const std::string &piece : StrToStrArray(WordWrapString(text, width), "\r\n")) {
    const int length = Length(piece);
    int at = 1;
    while (length - at + 1 > width) {
      const std::string chunk = Copy(piece, at, width);
      const size_t mark = chunk.find_last_of(",;");
      const int take = mark == std::string::npos ? width : Length(chunk.substr(0, mark + 1));
      pieces.push_back(Copy(chunk, 1, take));
      at += take;
    }
    pieces.push_back(Copy(piece, at, length - at + 1));
  }
  return pieces;
}

// Where a wrapped field's content ends: before the blanks at its end and
// the filler its line declares, when the value ends in it. Any other
// character is content, punctuation too.
size_t ContentEnd(const std::string &value, const std::string &filler) {
  size_t end = value.size();
  auto trimBlanks = [&value, &end] {
    while (end > 0 && value[end - 1] == ' ')
      --end;
  };
  trimBlanks();
  if (!filler.empty() && end >= filler.size() && value.compare(end - filler.size(), filler.size(), filler) == 0) {
    end -= filler.size();
    trimBlanks();
  }
  return end;
}

// Whether a wrapped field's content fits one piece (nearly always: the
// common case makes no copy).
bool OnePiece(const std::string &value, int width, const std::string &filler) {
  if (value.size() <= static_cast<size_t>(width))
    return true;
  const size_t end = ContentEnd(value, filler);
  int chars = 0;
  for (size_t b = 0; b < end; ++b)
    if ((static_cast<unsigned char>(value[b]) & 0xC0) != 0x80 && ++chars > width)
      return false;
  return true;
}

// The pieces of a wrapped field. The filler (a "* * *" that closes an
// amount in words) is no content: it fills the rest of the last piece and
// never starts a line of its own.
std::vector<std::string> FieldPieces(const std::string &value, int width, const std::string &filler) {
  if (OnePiece(value, width, filler))
    return {value};
  const size_t end = ContentEnd(value, filler);
  std::vector<std::string> pieces = WrapPieces(value.substr(0, end), width);
  pieces.back() += value.substr(end);
  return pieces;
}

// A character of a line's frame: neither a blank, a letter nor a digit.
bool IsFrame(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x80 && u != ' ' && !std::isalnum(u);
}

// `text` with every character blank but its frame: the run of frame
// characters at its start (`atStart`) or its end.
std::string FrameOnly(const std::string &text, bool atStart) {
  size_t b = 0, e = text.size();
  if (atStart)
    while (b < e && IsFrame(text[b]))
      ++b;
  else
    while (e > 0 && IsFrame(text[e - 1]))
      --e;
  const std::string inner = atStart ? text.substr(b) : text.substr(0, e);
  const std::string frame = atStart ? text.substr(0, b) : text.substr(e);
  const std::string blanks(static_cast<size_t>(Length(inner)), ' ');
  return atStart ? frame + blanks : blanks + frame;
}

// Whether a line prints nothing: it is empty, or blanks, or blanks between
// its frame at both ends (a form's empty body line "|   |"). Frame alone, or
// at one end only, is a rule ("+---+", "   ----") and prints.
bool PrintsNothing(const std::string &line) {
  size_t b = 0, e = line.size();
  while (b < e && IsFrame(line[b]))
    ++b;
  while (e > b && IsFrame(line[e - 1]))
    --e;
  if (b == e)
    return line.empty();
  if ((b > 0) != (e < line.size()))
    return false;
  for (size_t i = b; i < e; ++i)
    if (line[i] != ' ')
      return false;
  return true;
}

// pad() on the line itself, for the common case without a copy.
void padInPlace(std::string &text, const std::string &align, int width) {
  const int len = Length(text);
  if (len >= width) {
    if (align != "right")
      text = Copy(text, 1, width);
    return;
  }
  const size_t gap = static_cast<size_t>(width - len);
  if (align == "right")
    text.insert(0, gap, ' ');
  else if (align == "center") {
    text.insert(0, gap / 2, ' ');
    text.append(gap - gap / 2, ' ');
  } else
    text.append(gap, ' ');
}
} // namespace

std::shared_ptr<const TnrwPreparedDefinition> PrepareDefinition(TnrwDefinition definition) {
  auto p = std::make_shared<TnrwPreparedDefinition>();
  p->def = std::move(definition);
  for (const auto &section : p->def.sections) {
    auto &lines = p->lineParts.emplace_back();
    bool columns = false, wraps = false;
    for (const auto &line : section.lines) {
      wraps = wraps || !line.wrapField.empty();
      lines.push_back(ParseLineParts(line.text));
      for (auto &part : lines.back()) {
        if (part.kind == TnrwLinePart::Kind::Name)
          part.slot = p->names++;
        columns = columns || part.kind == TnrwLinePart::Kind::Column;
      }
    }
    p->columnLines.push_back(columns);
    p->fieldWraps.push_back(wraps);
    if (section.groupHeader != 0 &&
        std::find(p->groupHeaders.begin(), p->groupHeaders.end(), section.groupHeader) == p->groupHeaders.end())
      p->groupHeaders.push_back(section.groupHeader);
  }
  return p;
}

namespace {
const std::shared_ptr<const TnrwPreparedDefinition> &NoDefinition() {
  static const auto none = PrepareDefinition({});
  return none;
}
} // namespace

TnrwReport::TnrwReport()
    : prepared_(NoDefinition()), printDate_(Date()), ownRecord_(std::make_shared<TnrwRunRecord>()),
      record_(ownRecord_.get()) {}

TnrwReport::TnrwReport(TnrwDefinition definition) : TnrwReport() { SetDefinition(std::move(definition)); }

TnrwReport *TnrwReport::Current() { return currentReport; }

TnrwReport::~TnrwReport() {
  if (currentReport == this)
    currentReport = nullptr;
  // Editors point at the parameters: they go first.
  dialog_.reset();
}

void TnrwReport::SetDefinition(TnrwDefinition definition) { SetDefinition(PrepareDefinition(std::move(definition))); }

void TnrwReport::SetDefinition(std::shared_ptr<const TnrwPreparedDefinition> prepared) {
  dialog_.reset();
  prepared_ = std::move(prepared);
  const TnrwDefinition &def = prepared_->def;
  name_ = def.name;
  pageSetup_.Lines = def.pageLines;
  pageSetup_.Columns = def.pageColumns;
  for (const auto &p : def.parameters) {
    auto *item = params_.ParamUnCheck(p.name);
    const bool existed = item != nullptr;
    if (!existed)
      item = params_.Add(p.name);
    item->SetCaption(p.caption);
    item->SetDefault(p.defaultValue);
    item->SetKind(p.kind);
    item->SetGrupo(p.group);
    item->SetDicionario(p.dictionary);
    item->SetLookupSql(p.lookup);
    item->SetDialogParam(true);
    if (!existed || item->Value().empty())
      item->SetValue(p.defaultValue);
  }
  buildObjects();
  // The lines' names bound to the labels just built.
  names_.assign(static_cast<size_t>(prepared_->names), {});
  for (const auto &lines : prepared_->lineParts)
    for (const auto &line : lines)
      for (const auto &part : line)
        if (part.slot >= 0)
          names_[static_cast<size_t>(part.slot)].label = LabelByName(part.text);
}

void TnrwReport::buildObjects() {
  objects_.clear();
  for (const auto &o : prepared_->def.objects) {
    std::unique_ptr<TnpqObject> obj;
    if (o.kind == "shape")
      obj = std::make_unique<TnpqShape>(o.name, o.section);
    else if (o.kind == "image")
      obj = std::make_unique<TnpqImage>(o.name, o.section);
    else if (o.kind == "chart")
      obj = std::make_unique<TnpqGrafico>(o.name, o.section);
    else {
      auto label = std::make_unique<TnpqLabel>(o.name, o.section);
      label->SetCaption(o.caption);
      label->SetVariable(o.variable);
      label->Font()->SetBold(o.bold);
      obj = std::move(label);
    }
    obj->SetVisible(o.visible);
    obj->SetLeft(o.left);
    obj->SetWidth(o.width);
    obj->SetHeight(o.height);
    objects_.push_back(std::move(obj));
  }
}

// ---- pages ----

TnrwRunEvent TnrwReport::makeEvent(TnrwRunEvent::Kind kind) const {
  TnrwRunEvent e;
  e.kind = kind;
  e.report = name_;
  e.page = page_;
  e.pageNo = pageNo_;
  return e;
}

void TnrwReport::startPage() {
  ++page_;
  pageNo_ = pageNoSet_ ? nextPageNoBase_ + 1 : pageNo_ + 1;
  pageNoSet_ = false;
  pageOpen_ = true;
  y_ = 0;
  ++record_->pages;
  // whatever the header's handler prints belongs to the header: it never overflows
  headerEnd_ = pageLines();
  const TnrwSectionDef *header = sectionOf(1);
  inPageHeader_ = true;
  struct InHeader {
    bool &flag;
    ~InHeader() { flag = false; }
  } inHeader{inPageHeader_};
  printOne(1, header, false, heightOf(header));
  headerEnd_ = y_;
}

int TnrwReport::groupHeaderOf(int section) const {
  const TnrwSectionDef *def = sectionOf(section);
  return def ? def->groupHeader : 0;
}

bool TnrwReport::followGroups(int section, const TnrwSectionDef *def) {
  if (prepared_->groupHeaders.empty() || inPageHeader_)
    return false;
  // The headings this section belongs under, outermost first.
  std::vector<int> chain;
  for (int h = def ? def->groupHeader : 0; h != 0 && chain.size() < prepared_->def.sections.size();
       h = groupHeaderOf(h))
    chain.insert(chain.begin(), h);
  // Open groups are a chain too: the first one it is not part of ends with those inside it.
  size_t keep = 0;
  while (keep < openGroups_.size() && keep < chain.size() && openGroups_[keep].section == chain[keep])
    ++keep;
  openGroups_.resize(keep);
  if (pageOpen_ && y_ == headerEnd_)
    for (const TnOpenGroup &g : openGroups_) {
      if (g.printed) {
        TnrwRunEvent again = *g.printed;
        again.page = page_;
        again.pageNo = pageNo_;
        record_->Add(std::move(again));
      } else
        record_->Tally(TnrwRunEvent::Kind::Section);
      y_ += g.height;
    }
  return std::find(prepared_->groupHeaders.begin(), prepared_->groupHeaders.end(), section) !=
         prepared_->groupHeaders.end();
}

bool TnrwReport::inGroupOf(int section, int heading) const {
  size_t steps = 0;
  for (int h = groupHeaderOf(section); h != 0 && steps < prepared_->def.sections.size(); h = groupHeaderOf(h), ++steps)
    if (h == heading)
      return true;
  return false;
}

bool TnrwReport::pendingWaits(int section) const {
  return pageEndPending_ && pageOpen_ && keptLines_ > 0 && inGroupOf(section, keptHeading_);
}

void TnrwReport::endPage(const char *kind) {
  keptHeading_ = 0;
  keptLines_ = 0;
  if (!pageOpen_)
    return;
  printFooter();
  auto e = makeEvent(TnrwRunEvent::Kind::PageEnd);
  e.detail = kind;
  record_->Add(std::move(e));
  pageOpen_ = false;
}

void TnrwReport::printFooter() {
  if (const TnrwSectionDef *footer = sectionOf(kPageFooter))
    printOne(kPageFooter, footer, false, heightOf(footer));
}

int TnrwReport::bodyLines() const {
  const TnrwSectionDef *footer = sectionOf(kPageFooter);
  return pageLines() - (footer ? heightOf(footer) : 0);
}

void TnrwReport::checkDefined(int section, const TnrwSectionDef *def) const {
  const auto &sections = prepared_->def.sections;
  if (def || sections.empty())
    return;
  const bool variants =
      std::any_of(sections.begin(), sections.end(), [section](const TnrwSectionDef &s) { return s.number == section; });
  if (variants)
    throw Exception("Nenhuma variante da seção " + IntToStr(section) +
                    " da definição do relatório vale para estes parâmetros");
  throw Exception("A definição do relatório não tem a seção " + IntToStr(section) + ", que o relatório imprime");
}

void TnrwReport::recordObjects(int section, std::vector<TnrwObjectState> &out, bool chartsOnly) const {
  static const char *const kinds[] = {"label", "shape", "image", "chart"};
  for (const auto &obj : objects_) {
    if (obj->Section() != section || (chartsOnly && obj->ObjectKind() != TnpqObject::Kind::Grafico))
      continue;
    TnrwObjectState s;
    s.name = obj->Name();
    s.kind = kinds[static_cast<int>(obj->ObjectKind())];
    s.visible = obj->Visible();
    s.enabled = obj->Enabled();
    s.left = obj->Left();
    s.width = obj->Width();
    s.height = obj->Height();
    if (obj->ObjectKind() == TnpqObject::Kind::Label) {
      const auto &lbl = static_cast<const TnpqLabel &>(*obj);
      s.caption = LabelText(lbl);
      s.variable = lbl.Variable();
      s.bold = lbl.Font()->Bold();
    } else if (obj->ObjectKind() == TnpqObject::Kind::Image)
      s.imageSize = static_cast<int>(static_cast<const TnpqImage &>(*obj).Image().size());
    else if (obj->ObjectKind() == TnpqObject::Kind::Grafico)
      s.chart = std::make_shared<const TnChartState>(static_cast<const TnpqGrafico &>(*obj).Chart()->State());
    out.push_back(std::move(s));
  }
}

// Each item is compared with what it was at the section before by its
// change stamp: an item that kept its stamp keeps its pair.
TnrwValues TnrwReport::snapshotValues() {
  if (lastChanges_ == params_.Changes())
    return lastValues_; // nothing changed since the section before
  const size_t n = static_cast<size_t>(params_.Count());
  if (lastPairs_.size() > n)
    lastPairs_.resize(n); // the set was cleared
  TnrwValues::Items items;
  items.reserve(lastValues_.size() + 8);
  for (size_t i = 0; i < n; ++i) {
    const TnpqParamItem *item = params_.Items(static_cast<int>(i));
    if (i == lastPairs_.size())
      lastPairs_.push_back({});
    ItemPair &last = lastPairs_[i];
    if (last.item != item || item->Stamp() > lastChanges_) {
      last.item = item;
      last.pair =
          item->Value().empty() ? nullptr : std::make_shared<const TnrwValues::Pair>(item->Name(), item->Value());
    }
    if (last.pair)
      items.push_back(last.pair);
  }
  lastValues_ = TnrwValues(std::move(items));
  lastChanges_ = params_.Changes();
  return lastValues_;
}

void TnrwReport::printOne(int section, const TnrwSectionDef *def, bool label, int height, TnOpenGroup *heading) {
  if (depth_ >= kMaxDepth)
    throw Exception("Seções impressas umas dentro das outras em excesso (seção " + IntToStr(section) + ")");
  bool zebra = false;
  for (size_t i = 0; i < zebra_.size(); ++i)
    if (zebra_[i] == section) {
      if (zebraCount_.size() < zebra_.size())
        zebraCount_.resize(zebra_.size());
      zebra = (zebraCount_[i]++ % 2) == 1;
    }
  if (record_->WantsEvents()) {
    const bool whole = !record_->LinesOnly();
    auto e = makeEvent(TnrwRunEvent::Kind::Section);
    e.section = section;
    e.label = label;
    e.zebra = zebra;
    if (whole || !def)
      e.values = snapshotValues();
    recordObjects(section, e.objects, !whole);
    e.defined = def != nullptr;
    layout(def, whole ? &e.row : nullptr, e.lines);
    if (heading)
      heading->printed = std::make_shared<const TnrwRunEvent>(e);
    record_->Add(std::move(e));
  } else {
    // Only counted: no text is made, but the columns its lines show are
    // still found, so a line that names a missing column fails as it would.
    checkColumns(def);
    record_->Tally(TnrwRunEvent::Kind::Section);
  }
  y_ += height;
  if (onAfterSection_) {
    ++depth_;
    struct Guard {
      int &d;
      ~Guard() { --d; }
    } guard{depth_};
    onAfterSection_(this, section);
  }
}

void TnrwReport::RepPrintSection(int section) {
  // A page end asked for right below a heading would leave it alone at the
  // page's foot: it waits for the lines the heading keeps with it.
  if (pageEndPending_ && !pendingWaits(section)) {
    pageEndPending_ = false;
    endPage("pending");
  }
  if (!pageOpen_)
    startPage();
  const TnrwSectionDef *def = sectionOf(section);
  int height = heightOf(def);
  // A section taller than an empty page prints anyway, alone below the
  // header. One that prints nothing stays on its page, past the end: it
  // would start a page holding nothing else. A group's heading needs room
  // for the first lines below it too.
  const int keep = def ? def->keepWithNext : 0;
  if (y_ + height + keep > bodyLines() && y_ > headerEnd_ && !printsNothing(def)) {
    endPage("overflow");
    startPage();
    def = sectionOf(section); // the new page's heading may change what a condition reads
    height = heightOf(def);
  }
  checkDefined(section, def);
  if (keep > 0) {
    keptHeading_ = section;
    keptLines_ = keep;
  } else if (keptLines_ > 0 && inGroupOf(section, keptHeading_))
    keptLines_ = std::max(0, keptLines_ - height);
  else
    keptLines_ = 0;
  if (followGroups(section, def)) {
    openGroups_.push_back({section, height, nullptr});
    printOne(section, def, false, height, &openGroups_.back());
  } else
    printOne(section, def, false, height);
}

void TnrwReport::DllPrintLabel() {
  int section = prepared_->def.labelSection;
  if (pageEndPending_) {
    pageEndPending_ = false;
    endPage("pending");
  }
  if (!pageOpen_)
    startPage();
  if (y_ + heightOf(section) > bodyLines() && y_ > headerEnd_) {
    endPage("overflow");
    startPage();
  }
  const TnrwSectionDef *def = sectionOf(section);
  checkDefined(section, def);
  printOne(section, def, true, heightOf(def));
}

bool TnrwReport::DllCanPrintSection(int section) const {
  return DllCanPrintSection(std::vector<std::pair<int, int>>{{section, 1}});
}

bool TnrwReport::DllCanPrintSection(const std::vector<std::pair<int, int>> &sections) const {
  int need = 0;
  for (const auto &[section, count] : sections)
    need += heightOf(section) * count;
  int y = pageOpen_ ? y_ : heightOf(1);
  return y + need <= bodyLines();
}

bool TnrwReport::DllStartsPage(int section) const {
  if (!pageOpen_ || (pageEndPending_ && !pendingWaits(section)) || y_ == headerEnd_)
    return true;
  const TnrwSectionDef *def = sectionOf(section);
  const int keep = def ? def->keepWithNext : 0;
  return y_ + heightOf(def) + keep > bodyLines() && y_ > headerEnd_ && !printsNothing(def);
}

void TnrwReport::RepEndOfPage(bool endNow) {
  if (!endNow)
    return;
  pageEndPending_ = false;
  endPage("immediate");
}

void TnrwReport::SetPageNo(int pageNo) {
  pageNoSet_ = true;
  nextPageNoBase_ = pageNo;
  auto e = makeEvent(TnrwRunEvent::Kind::PageNoReset);
  e.position = pageNo + 1;
  record_->Add(std::move(e));
}

void TnrwReport::resetPages() {
  page_ = 0;
  pageNo_ = 0;
  y_ = 0;
  pageOpen_ = false;
  pageEndPending_ = false;
  pageNoSet_ = false;
  zebraCount_.clear();
  openGroups_.clear();
  keptHeading_ = 0;
  keptLines_ = 0;
}

void TnrwReport::BeginPass() {
  ++passes_;
  resetPages();
  currentReport = this;
  auto e = makeEvent(TnrwRunEvent::Kind::Pass);
  e.position = passes_;
  record_->Add(std::move(e));
}

void TnrwReport::EndPass() {
  // A page end still pending when the run ends closes the last page: record it.
  if (pageEndPending_ && pageOpen_)
    endPage("pending");
  else if (pageOpen_)
    printFooter(); // the last page has its foot too
  pageOpen_ = false;
  pageEndPending_ = false;
  lastPassPages_ = page_;
  if (currentReport == this)
    currentReport = nullptr;
}

// ---- progress and messages ----

bool TnrwReport::CSLShowProgress(int position, int total) {
  bool stop = progress_ ? progress_(position, total) : false;
  stop = stop || StopSignal() != 0;
  auto e = makeEvent(TnrwRunEvent::Kind::Progress);
  e.position = position;
  e.total = total;
  e.answer = stop;
  record_->Add(std::move(e));
  return stop;
}

void TnrwReport::MsgConfigurar(const std::vector<std::string> &titles) {
  auto e = makeEvent(TnrwRunEvent::Kind::MessageConfig);
  for (size_t i = 0; i < titles.size(); ++i)
    e.text += (i ? "|" : "") + titles[i];
  record_->Add(std::move(e));
}

void TnrwReport::MsgMensagem(int kind, const std::string &text) {
  auto e = makeEvent(TnrwRunEvent::Kind::Message);
  e.msgKind = kind;
  e.text = text;
  record_->Add(std::move(e));
}

void TnrwReport::ShowMessage(const std::string &text) {
  auto e = makeEvent(TnrwRunEvent::Kind::MessageBox);
  e.text = text;
  record_->Add(std::move(e));
}

void TnrwReport::RecordProgresso(const std::string &text) {
  auto e = makeEvent(TnrwRunEvent::Kind::Progresso);
  e.text = text;
  record_->Add(std::move(e));
}

// ---- objects ----

TnpqObject *TnrwReport::ObjectByName(const std::string &name) const {
  for (const auto &obj : objects_)
    if (SameText(obj->Name(), name))
      return obj.get();
  return nullptr;
}

const std::string &TnrwReport::LabelText(const TnpqLabel &label) const {
  if (label.Variable().empty())
    return label.Caption();
  static const std::string none;
  const TnpqParamItem *item = params_.ParamUnCheck(label.Variable());
  return item ? item->Value() : none;
}

TnpqLabel *TnrwReport::LabelByName(const std::string &name) const {
  return dynamic_cast<TnpqLabel *>(ObjectByName(name));
}
TnpqShape *TnrwReport::ShapeByName(const std::string &name) const {
  return dynamic_cast<TnpqShape *>(ObjectByName(name));
}
TnpqImage *TnrwReport::ImageByName(const std::string &name) const {
  return dynamic_cast<TnpqImage *>(ObjectByName(name));
}
TnpqGrafico *TnrwReport::GraficoByName(const std::string &name) const {
  return dynamic_cast<TnpqGrafico *>(ObjectByName(name));
}

TnpqObject *TnrwReport::GetObjects(int i) const {
  if (i < 0 || i >= GetObjectCount())
    throw ERangeError("Índice de objeto fora dos limites: " + IntToStr(i));
  return objects_[i].get();
}

void TnrwReport::RepObjProperty(const std::string &objName, const std::string &propName, const Variant &value) {
  auto *obj = ObjectByName(objName);
  if (!obj)
    throw Exception("Objeto " + objName + " não encontrado");
  if (SameText(propName, "Visible"))
    obj->SetVisible(value.toBool());
  else if (SameText(propName, "Enabled"))
    obj->SetEnabled(value.toBool());
  else if (SameText(propName, "Left"))
    obj->SetLeft(value.toInt());
  else if (SameText(propName, "Top"))
    obj->SetTop(value.toInt());
  else if (SameText(propName, "Width"))
    obj->SetWidth(value.toInt());
  else if (SameText(propName, "Height"))
    obj->SetHeight(value.toInt());
  else if (auto *lbl = dynamic_cast<TnpqLabel *>(obj); lbl && SameText(propName, "Caption"))
    lbl->SetCaption(value.toString());
  else
    obj->SetProperty(propName, value);
}

// ---- variables ----

namespace {
const char *const kBuiltinDataExtenso = "cadvDataExtenso";
}

int TnrwRepVars::Count() const { return static_cast<int>(report_.prepared_->def.variables.size()) + 1; }

std::string TnrwRepVars::Name(int index) const {
  const auto &vars = report_.prepared_->def.variables;
  if (index >= 0 && index < static_cast<int>(vars.size()))
    return vars[index].name;
  if (index == static_cast<int>(vars.size()))
    return kBuiltinDataExtenso;
  throw Exception("Variável fora dos limites: " + IntToStr(index));
}

int TnrwRepVars::IndexOfVar(const std::string &name) const {
  const auto &vars = report_.prepared_->def.variables;
  for (size_t i = 0; i < vars.size(); ++i)
    if (SameText(vars[i].name, name))
      return static_cast<int>(i);
  if (SameText(name, kBuiltinDataExtenso))
    return static_cast<int>(vars.size());
  return -1;
}

std::string TnrwRepVars::EvalVar(int index, const std::vector<std::string> &args) const {
  const auto &vars = report_.prepared_->def.variables;
  if (index == static_cast<int>(vars.size())) {
    // the date in words: 'd "de" mmmm "de" yyyy'
    if (args.empty())
      throw Exception("cadvDataExtenso: falta a data");
    return FormatDateTime("d \"de\" mmmm \"de\" yyyy", StrToDate(args[0]));
  }
  if (index < 0 || index > static_cast<int>(vars.size()))
    throw Exception("Variável fora dos limites: " + IntToStr(index));
  std::string text = vars[index].text;
  for (size_t i = 0; i < args.size(); ++i)
    text = StringReplace(text, "{" + std::to_string(i) + "}", args[i], rfReplaceAll);
  // parameters by name
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
    if (close != std::string::npos) {
      out += report_.params_.GetValues(text.substr(i + 1, close - i - 1));
      i = close + 1;
    } else
      out += text[i++];
  }
  return out;
}

TnrwReport::TnRowColumn &TnrwReport::rowColumn(const std::string &token) const {
  for (TnRowColumn &known : rowColumns_)
    if (known.token == token)
      return known;
  TnRowColumn added;
  added.token = token;
  const size_t bar = token.find('|');
  added.column = token.substr(1, bar == std::string::npos ? std::string::npos : bar - 1);
  added.masked = bar != std::string::npos;
  if (added.masked)
    added.mask = token.substr(bar + 1);
  rowColumns_.push_back(std::move(added));
  return rowColumns_.back();
}

const TField *TnrwReport::rowField(TnRowColumn &c) const {
  if (!repDataSet_ || !repDataSet_->Active() || repDataSet_->IsEmpty())
    return nullptr;
  if (c.dataSet != repDataSet_ || c.index >= repDataSet_->FieldCount() || repDataSet_->Fields(c.index) != c.field) {
    c.field = repDataSet_->FieldByName(c.column);
    c.index = c.field->Index();
    c.dataSet = repDataSet_;
  }
  return c.field;
}

std::string TnrwReport::RowText(const std::string &token, const std::string *&column) const {
  TnRowColumn *c = &rowColumn(token);
  column = &c->column;
  const TField *field = rowField(*c);
  if (!field)
    return std::string();
  if (!c->masked || field->IsNull())
    return field->AsString();
  const TFieldType type = field->DataType();
  if (type == ftDate || type == ftDateTime)
    return FormatDateTime(c->mask, field->AsDateTime());
  if (type == ftString || type == ftBlob)
    return field->AsString();
  return FormatFloat(c->mask, field->AsFloat());
}

const TnrwSectionDef *TnrwReport::sectionOf(int number) const {
  for (const TnrwSectionDef &s : prepared_->def.sections)
    if (s.number == number && holds(s.when))
      return &s;
  return nullptr;
}

int TnrwReport::heightOf(int number) const { return heightOf(sectionOf(number)); }

int TnrwReport::heightOf(const TnrwSectionDef *def) const {
  if (!def)
    return 1;
  const size_t index = static_cast<size_t>(def - prepared_->def.sections.data());
  if (!prepared_->fieldWraps[index])
    return def->height;
  // Whether a wrapped field goes on, and how far, shows in its layout.
  // The continuations the blank lines at the foot did not take add lines.
  const Fit fit = layout(def, nullptr, fitLines_);
  if (fit.continued == 0)
    return def->height;
  const int ownLines = fit.lines - fit.continued + fit.taken;
  const int unfilled = std::max(0, def->height - ownLines);
  return def->height + std::max(0, fit.continued - fit.taken - unfilled);
}

bool TnrwReport::printsNothing(const TnrwSectionDef *def) const {
  if (!def || def->lines.empty())
    return false;
  for (const auto &obj : objects_) {
    if (obj->Section() != def->number || !obj->Visible())
      continue;
    if (obj->ObjectKind() != TnpqObject::Kind::Label || !PrintsNothing(LabelText(static_cast<const TnpqLabel &>(*obj))))
      return false;
  }
  layout(def, nullptr, fitLines_);
  for (const std::string &line : fitLines_)
    if (!PrintsNothing(line))
      return false;
  return true;
}

const std::string &TnrwReport::nameValue(const TnrwLinePart &part) const {
  static const std::string none;
  NameBinding &name = names_[static_cast<size_t>(part.slot)];
  if (name.label)
    return name.label->Visible() ? LabelText(*name.label) : none;
  if (name.version != params_.Version()) {
    name.item = params_.ParamUnCheck(part.text);
    name.version = params_.Version();
  }
  return name.item ? name.item->Value() : none;
}

std::vector<std::string> TnrwReport::LayoutSection(int section,
                                                   std::vector<std::pair<std::string, std::string>> *row) const {
  std::vector<std::string> out;
  layout(sectionOf(section), row, out);
  return out;
}

void TnrwReport::checkColumns(const TnrwSectionDef *def) const {
  if (!def || !prepared_->columnLines[static_cast<size_t>(def - prepared_->def.sections.data())])
    return;
  const auto &parts = prepared_->lineParts[static_cast<size_t>(def - prepared_->def.sections.data())];
  for (size_t l = 0; l < def->lines.size(); ++l) {
    if (!holds(def->lines[l].when))
      continue;
    for (const TnrwLinePart &part : parts[l])
      if (part.kind == TnrwLinePart::Kind::Column)
        rowField(rowColumn(part.text));
  }
}

bool TnrwReport::holds(const TnrwCondition &when) const {
  if (when.name.empty())
    return true;
  static const std::string none;
  const TnpqParamItem *item = params_.ParamUnCheck(when.name);
  return when.Holds(item ? item->Value() : none);
}

// `out` is refilled: a string it held keeps its room for the line laid there.
TnrwReport::Fit TnrwReport::layout(const TnrwSectionDef *def, std::vector<std::pair<std::string, std::string>> *row,
                                   std::vector<std::string> &out) const {
  Fit fit;
  size_t used = 0, afterContinued = 0;
  auto next = [&out, &used]() -> std::string & {
    if (used == out.size())
      out.emplace_back();
    std::string &line = out[used++];
    line.clear();
    return line;
  };
  struct Trim {
    std::vector<std::string> &out;
    size_t &used;
    ~Trim() { out.resize(used); }
  } trim{out, used};
  if (!def)
    return fit;
  const auto &parts = prepared_->lineParts[static_cast<size_t>(def - prepared_->def.sections.data())];
  static const std::string none;
  std::string &scratch = scratch_;
  // What a part shows (a literal's text), its row column recorded when `row` is given.
  auto valueOf = [&](const TnrwLinePart &part, std::vector<std::pair<std::string, std::string>> *row)
      -> const std::string * {
    switch (part.kind) {
    case TnrwLinePart::Kind::Literal:
      return &part.text;
    case TnrwLinePart::Kind::Page:
      return &(scratch = IntToStr(page_));
    case TnrwLinePart::Kind::PageNo:
      return &(scratch = IntToStr(pageNo_));
    case TnrwLinePart::Kind::Title:
      return &prepared_->def.title;
    case TnrwLinePart::Kind::PrintDate:
      return &(scratch = DateToStr(printDate_));
    case TnrwLinePart::Kind::Column: {
      const std::string *columnName = nullptr;
      scratch = RowText(part.text, columnName);
      if (row)
        row->emplace_back(*columnName, scratch);
      return &scratch;
    }
    case TnrwLinePart::Kind::Name:
      return &nameValue(part);
    }
    return &none;
  };
  for (size_t l = 0; l < def->lines.size(); ++l) {
    const TnrwLineDef &line = def->lines[l];
    if (!holds(line.when))
      continue;
    // A wrapped field: the line prints once for each of its pieces, the
    // lines after the first only with the line's frame around them.
    // A value that fits lays out as any line's: its filler cut at the width.
    const TnrwLinePart *field = line.wrapField.empty() ? nullptr : WrappedField(parts[l], line.wrapField);
    // A wrapped field that ends its line is not padded: no blanks trail it.
    const TnrwLinePart *unpadded = field && field == &parts[l].back() && line.width <= 0 ? field : nullptr;
    // It keeps its line within the page: where the rest of the line leaves
    // it fewer columns than its width, it wraps at what is left.
    int fieldWidth = field ? field->width : 0;
    if (field) {
      int rest = 0;
      for (const TnrwLinePart &part : parts[l]) {
        if (&part == field)
          continue;
        const int length = Length(*valueOf(part, nullptr));
        rest += part.width <= 0 ? length : part.right ? std::max(part.width, length) : part.width;
      }
      const int room = prepared_->def.pageColumns - rest;
      if (room > 0 && room < fieldWidth)
        fieldWidth = room;
    }
    const TnrwLinePart *wrapped =
        field && !OnePiece(nameValue(*field), fieldWidth, line.wrapFiller) ? field : nullptr;
    std::string &text = line.wrap && !wrapped ? wrapText_ : next();
    text.clear();
    const std::string *wrappedValue = nullptr;
    size_t wrappedAt = 0;
    for (const TnrwLinePart &part : parts[l]) {
      const std::string *value = valueOf(part, row);
      if (part.kind == TnrwLinePart::Kind::Literal) {
        text += *value;
        continue;
      }
      if (&part == wrapped) {
        wrappedValue = value; // a parameter's or label's own text: it stays put while the line is laid out
        wrappedAt = text.size();
        continue;
      }
      if (&part == unpadded)
        text += Copy(*value, 1, fieldWidth);
      else
        AppendField(text, *value, part.right, &part == field ? fieldWidth : part.width, line.cutAtWord);
    }
    if (wrapped) {
      const std::vector<std::string> pieces = FieldPieces(*wrappedValue, fieldWidth, line.wrapFiller);
      const std::string before = FrameOnly(text.substr(0, wrappedAt), true);
      const std::string after = FrameOnly(text.substr(wrappedAt), false);
      for (size_t i = 0; i < pieces.size(); ++i) {
        std::string piece;
        AppendField(piece, pieces[i], false, unpadded ? 0 : fieldWidth);
        // `text` is used before next() runs: a new line may move the others.
        std::string &printed = i == 0 ? text : next();
        if (i == 0)
          printed.insert(wrappedAt, piece);
        else
          printed = before + piece + after;
        if (line.width > 0)
          padInPlace(printed, line.align, line.width);
      }
      fit.continued += static_cast<int>(pieces.size()) - 1;
      afterContinued = used;
      continue;
    }
    if (!line.wrap) {
      if (line.width > 0)
        padInPlace(text, line.align, line.width);
      continue;
    }
    // A word wider than the line (a list of codes without blanks) is cut at its edge.
    for (const std::string &piece : WrapPieces(text, line.width > 0 ? line.width : prepared_->def.pageColumns))
      next() = pad(piece, line.align, line.width);
  }
  // Continuations beyond the room the declared height leaves take the last
  // lines when they print nothing, below the last continuation.
  const int room = std::max(0, def->height - (static_cast<int>(used) - fit.continued));
  while (fit.taken < fit.continued - room && used > afterContinued && PrintsNothing(out[used - 1])) {
    --used;
    ++fit.taken;
  }
  fit.lines = static_cast<int>(used);
  return fit;
}

// ---- dialog ----

TnrwDialog *TnrwReport::OpenDialog(bool build) {
  dialog_.reset();
  dialog_ = std::make_unique<TnrwDialog>(*this);
  if (build)
    dialog_->Build();
  return dialog_.get();
}

void TnrwReport::CloseDialog() { dialog_.reset(); }

TnFraControle *TnrwReport::EdFindFieldControl(const std::string &name) const {
  return dialog_ ? dialog_->Find(name) : nullptr;
}

void TnrwReport::EdEnabledField(const std::string &name, bool enabled) {
  if (auto *ed = EdFindFieldControl(name))
    ed->SetEnabled(enabled);
}

void TnrwReport::EdRequiredField(const std::string &name, bool required) {
  if (auto *ed = EdFindFieldControl(name))
    ed->SetRequired(required);
}

// ---- nested runs ----

void TnrwReport::RunNested(TnDMReport &module) {
  TnrwReport *nested = module.Report();
  if (!nested)
    throw Exception("Módulo de relatório sem relatório");
  auto begin = makeEvent(TnrwRunEvent::Kind::NestedBegin);
  begin.detail = nested->ReportName();
  record_->Add(std::move(begin));
  // The module prints into this output: its pages carry this run's print
  // date, and its progress goes to this run's progress (and stop).
  struct Restore {
    TnrwReport *r;
    TnrwRunRecord *rec;
    TnProgressHandler progress;
    ~Restore() {
      r->record_ = rec;
      r->progress_ = std::move(progress);
    }
  } restore{nested, nested->record_, nested->progress_};
  nested->record_ = record_;
  nested->progress_ = progress_;
  nested->SetPrintDate(printDate_);
  nested->resetPages();
  module.Imprimir();
  nested->EndPass();
  auto end = makeEvent(TnrwRunEvent::Kind::NestedEnd);
  end.detail = nested->ReportName();
  record_->Add(std::move(end));
}

} // namespace nrw
