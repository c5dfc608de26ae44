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

// A section's height: the declared one, and the lines its wrapped fields and
// memos add (`added`) beyond what its own lines leave of it unfilled.
int HeightWith(int declared, int ownLines, int added) {
  if (added <= 0)
    return declared;
  return declared + std::max(0, added - std::max(0, declared - ownLines));
}

// `text` with every character blank but its frame: the run of frame
// characters at its start (`atStart`) or its end, and a box's column
// divider, a "|" between blanks.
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
  std::string blanks;
  for (size_t i = 0; i < inner.size(); ++i) {
    if ((static_cast<unsigned char>(inner[i]) & 0xC0) == 0x80)
      continue;
    const bool divider = inner[i] == '|' && (i == 0 || inner[i - 1] == ' ') &&
                         (i + 1 == inner.size() || inner[i + 1] == ' ');
    blanks += divider ? '|' : ' ';
  }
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
      // A wrapped field or a memo that may add lines: the section's height shows in its layout.
      wraps = wraps || !line.wrapField.empty() || (line.wrap && !line.cutAtWord);
      lines.push_back(ParseLineParts(line.text));
      for (auto &part : lines.back()) {
        if (part.kind == TnrwLinePart::Kind::Name)
          part.slot = p->names++;
        columns = columns || part.kind == TnrwLinePart::Kind::Column;
      }
    }
    p->columnLines.push_back(columns);
    p->measured.push_back(wraps);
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
  memoCounts_.clear();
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
  bodyStart_ = y_;
}

int TnrwReport::groupHeaderOf(int section) const {
  const TnrwSectionDef *def = sectionOf(section);
  return def ? def->groupHeader : 0;
}

bool TnrwReport::heads(int section) const {
  return std::find(prepared_->groupHeaders.begin(), prepared_->groupHeaders.end(), section) !=
         prepared_->groupHeaders.end();
}

bool TnrwReport::followGroups(int section, const TnrwSectionDef *def) {
  if (prepared_->groupHeaders.empty() || inPageHeader_)
    return false;
  openGroups_.resize(keptGroups(def));
  if (pageOpen_ && y_ == headerEnd_)
    showAgain(openGroups_.size());
  return heads(section);
}

size_t TnrwReport::keptGroups(const TnrwSectionDef *def) const {
  // The headings the section belongs under, outermost first.
  chain_.clear();
  for (int h = def ? def->groupHeader : 0; h != 0 && chain_.size() < prepared_->def.sections.size();
       h = groupHeaderOf(h))
    chain_.push_back(h);
  std::reverse(chain_.begin(), chain_.end());
  // Open groups are a chain too: the first one it is not part of ends with those inside it.
  size_t keep = 0;
  while (keep < openGroups_.size() && keep < chain_.size() && openGroups_[keep].section == chain_[keep])
    ++keep;
  return keep;
}

int TnrwReport::againHeight(const TnOpenGroup &g) const {
  return g.continuedAs != 0 ? heightOf(g.continuedAs) : g.height;
}

void TnrwReport::showAgain(size_t count) {
  for (size_t i = 0; i < count && i < openGroups_.size(); ++i) {
    const TnOpenGroup &g = openGroups_[i];
    if (g.continuedAs != 0) {
      // Laid out now: what it shows is what the group carries to this page.
      const TnrwSectionDef *def = sectionOf(g.continuedAs);
      checkDefined(g.continuedAs, def);
      const int height = heightOf(def);
      recordSection(g.continuedAs, def, false, nullptr);
      y_ += height;
      continue;
    }
    if (g.printed) {
      TnrwRunEvent again = *g.printed;
      again.page = page_;
      again.pageNo = pageNo_;
      emit(std::move(again));
    } else
      record_->Tally(TnrwRunEvent::Kind::Section);
    y_ += g.height;
  }
  bodyStart_ = y_;
}

TnrwReport::Join TnrwReport::joinOf(int section, const TnrwSectionDef *def) const {
  if (prepared_->groupHeaders.empty() || inPageHeader_)
    return Join::None;
  const bool heading = heads(section);
  // A heading that may end a page alone keeps nothing with it.
  if (heading && (!def || def->keepWithNext == 0))
    return Join::None;
  // Outside its group (the group's heading did not print) it joins nothing.
  const size_t keep = keptGroups(def);
  if (keep == 0 || keep != chain_.size())
    return heading ? Join::Starts : Join::None;
  if (!held_.open)
    return Join::Starts;
  // What closes a group stays with the line before it; a line or a heading
  // stays only with headings above it that keep their first lines.
  return (def->closesGroup && !heading) || held_.headingsOnly ? Join::Joins : Join::Starts;
}

void TnrwReport::emit(TnrwRunEvent &&e) {
  if (held_.open && record_->WantsEvents())
    held_.events.push_back(std::move(e));
  else
    record_->Add(std::move(e));
}

void TnrwReport::releaseHeld() {
  held_.open = false;
  for (TnrwRunEvent &e : held_.events)
    record_->Add(std::move(e));
  held_.events.clear();
}

bool TnrwReport::moveHeld(int need) {
  if (!held_.open || held_.y <= bodyStart_)
    return false;
  const size_t outer = std::min(held_.groups, openGroups_.size());
  int again = 0;
  for (size_t i = 0; i < outer; ++i)
    again += againHeight(openGroups_[i]);
  const int height = y_ - held_.y;
  if (headerEnd_ + again + height + need > bodyLines())
    return false;
  std::vector<TnrwRunEvent> events;
  events.swap(held_.events);
  const bool headingsOnly = held_.headingsOnly;
  held_.open = false;
  y_ = held_.y;
  endPage("overflow");
  startPage();
  showAgain(outer);
  for (TnrwRunEvent &e : events) {
    e.page = page_;
    e.pageNo = pageNo_;
  }
  held_.open = true;
  held_.headingsOnly = headingsOnly;
  held_.groups = outer;
  held_.y = y_;
  held_.events.swap(events);
  y_ += height;
  return true;
}

bool TnrwReport::inGroupOf(int section, int heading) const {
  size_t steps = 0;
  for (int h = groupHeaderOf(section); h != 0 && steps < prepared_->def.sections.size(); h = groupHeaderOf(h), ++steps)
    if (h == heading)
      return true;
  return false;
}

bool TnrwReport::pendingWaits(int section) const {
  if (!pageEndPending_ || !pageOpen_)
    return false;
  return (keptLines_ > 0 && inGroupOf(section, keptHeading_)) || joinOf(section, sectionOf(section)) == Join::Joins;
}

void TnrwReport::endPage(const char *kind) {
  releaseHeld();
  keptHeading_ = 0;
  keptLines_ = 0;
  if (!pageOpen_)
    return;
  printFooter();
  auto e = makeEvent(TnrwRunEvent::Kind::PageEnd);
  e.detail = kind;
  emit(std::move(e));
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
  // A section taller than a page's room below its header goes on over the
  // next pages with the lines its page does not hold. One that only the
  // headings shown again leave no room for prints whole, as it did.
  const int room = bodyLines() - y_;
  const bool mayGoOn = height > bodyLines() - headerEnd_ && room > 0 && !inPageHeader_ &&
                       section != kPageFooter && def && !printsNothing(def);
  std::shared_ptr<TnrwRunEvent> whole;
  const int lines = recordSection(section, def, label, heading, mayGoOn ? room : -1, &whole);
  if (mayGoOn && lines > room)
    goOn(section, def, whole.get(), lines - room, height - room);
  else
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

int TnrwReport::recordSection(int section, const TnrwSectionDef *def, bool label, TnOpenGroup *heading, int room,
                              std::shared_ptr<TnrwRunEvent> *goesOn) {
  // What measuring laid out is used once, right after, while nothing could change it.
  const bool measured = measured_.valid && measured_.def == def;
  measured_.valid = false;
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
    if (measured) {
      e.lines.swap(measured_.lines);
      if (whole)
        e.row.swap(measured_.row);
    } else
      layout(def, whole ? &e.row : nullptr, e.lines);
    const int lines = static_cast<int>(e.lines.size());
    if (room >= 0 && lines > room) {
      *goesOn = std::make_shared<TnrwRunEvent>(e);
      e.lines.resize(static_cast<size_t>(room));
    }
    if (heading)
      heading->printed = std::make_shared<const TnrwRunEvent>(e);
    emit(std::move(e));
    return lines;
  }
  // Only counted: no text is made, but the columns its lines show are
  // still found, so a line that names a missing column fails as it would.
  checkColumns(def);
  record_->Tally(TnrwRunEvent::Kind::Section);
  return room >= 0 ? layout(def, nullptr, fitLines_).lines : 0;
}

void TnrwReport::goOn(int section, const TnrwSectionDef *def, TnrwRunEvent *printed, int lines, int height) {
  size_t from = printed ? printed->lines.size() - static_cast<size_t>(lines) : 0;
  while (lines > 0) {
    endPage("overflow");
    startPage();
    // The open groups' headings, but the one this section is.
    const bool heading = !openGroups_.empty() && openGroups_.back().section == section;
    showAgain(openGroups_.size() - (heading ? 1 : 0));
    if (const int next = def->continuation; next != 0) {
      const TnrwSectionDef *opening = sectionOf(next);
      checkDefined(next, opening);
      printOne(next, opening, false, heightOf(opening));
    }
    const int take = std::min(lines, std::max(1, bodyLines() - y_));
    if (printed) {
      TnrwRunEvent part = *printed;
      part.page = page_;
      part.pageNo = pageNo_;
      part.lines.assign(printed->lines.begin() + static_cast<std::ptrdiff_t>(from),
                        printed->lines.begin() + static_cast<std::ptrdiff_t>(from + static_cast<size_t>(take)));
      record_->Add(std::move(part));
    } else
      record_->Tally(TnrwRunEvent::Kind::Section);
    from += static_cast<size_t>(take);
    lines -= take;
    height -= take;
    y_ += lines > 0 ? take : std::max(take, height + take);
  }
}

void TnrwReport::RepPrintSection(int section) {
  // A page end asked for right below a heading would leave it alone at the
  // page's foot, and one between a group's last line and its total the
  // total alone: it waits for them.
  if (pageEndPending_ && !pendingWaits(section)) {
    pageEndPending_ = false;
    endPage("pending");
  }
  if (!pageOpen_)
    startPage();
  const TnrwSectionDef *def = sectionOf(section);
  int height = heightOf(def);
  const Join join = joinOf(section, def);
  if (join != Join::Joins)
    releaseHeld();
  // A section taller than an empty page prints anyway, alone below the
  // header. One that prints nothing stays on its page, past the end: it
  // would start a page holding nothing else. A group's heading needs room
  // for the first lines below it too; one that joins held sections takes
  // them along to the next page.
  const int keep = def ? def->keepWithNext : 0;
  if (y_ + height + keep > bodyLines() && y_ > headerEnd_ && !printsNothing(def)) {
    if (join != Join::Joins || !moveHeld(height + keep)) {
      endPage("overflow");
      startPage();
    }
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
  const bool heading = followGroups(section, def);
  if (join != Join::None) {
    if (!held_.open) {
      held_.open = true;
      held_.headingsOnly = true;
      held_.y = y_;
      held_.groups = openGroups_.size();
    }
    held_.headingsOnly = held_.headingsOnly && heading;
  }
  if (heading) {
    openGroups_.push_back({section, height, def ? def->continuedAs : 0, nullptr});
    printOne(section, def, false, height, &openGroups_.back());
  } else
    printOne(section, def, false, height);
}

void TnrwReport::DllPrintLabel() {
  releaseHeld();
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
  releaseHeld();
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
  held_.open = false;
  held_.events.clear();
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
  releaseHeld();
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
  emit(std::move(e));
  return stop;
}

void TnrwReport::MsgConfigurar(const std::vector<std::string> &titles) {
  auto e = makeEvent(TnrwRunEvent::Kind::MessageConfig);
  for (size_t i = 0; i < titles.size(); ++i)
    e.text += (i ? "|" : "") + titles[i];
  emit(std::move(e));
}

void TnrwReport::MsgMensagem(int kind, const std::string &text) {
  auto e = makeEvent(TnrwRunEvent::Kind::Message);
  e.msgKind = kind;
  e.text = text;
  emit(std::move(e));
}

void TnrwReport::ShowMessage(const std::string &text) {
  auto e = makeEvent(TnrwRunEvent::Kind::MessageBox);
  e.text = text;
  emit(std::move(e));
}

void TnrwReport::RecordProgresso(const std::string &text) {
  auto e = makeEvent(TnrwRunEvent::Kind::Progresso);
  e.text = text;
  emit(std::move(e));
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
  if (!prepared_->measured[index])
    return def->height;
  measured_.valid = false;
  if (!wrapsOn(def))
    return memoHeight(def);
  // How far a wrapped field goes on, and how many lines a memo takes, shows
  // in its layout, which printing the section right after uses. What the
  // declared height leaves unfilled holds the lines they add; the rest add to it.
  const bool whole = record_->WantsEvents() && !record_->LinesOnly();
  measured_.row.clear();
  const Fit fit = layout(def, whole ? &measured_.row : nullptr, measured_.lines);
  measured_.def = def;
  measured_.valid = true;
  const int added = fit.continued - fit.taken + fit.grown;
  return HeightWith(def->height, fit.lines - added, added);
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
  const bool measured = measured_.valid && measured_.def == def;
  if (!measured)
    layout(def, nullptr, fitLines_);
  for (const std::string &line : measured ? measured_.lines : fitLines_)
    if (!PrintsNothing(line))
      return false;
  return true;
}

size_t TnrwReport::fillLine(const std::vector<TnrwLinePart> &parts, const TnrwLineDef &line, int fieldWidth,
                            std::vector<std::pair<std::string, std::string>> *row, std::string &text,
                            const TnrwLinePart *wrapped, const std::string **wrappedValue) const {
  const TnrwLinePart *field = line.wrapField.empty() ? nullptr : WrappedField(parts, line.wrapField);
  // A wrapped field that ends its line is not padded: no blanks trail it.
  const TnrwLinePart *unpadded = field && field == &parts.back() && line.width <= 0 ? field : nullptr;
  size_t wrappedAt = 0;
  for (const TnrwLinePart &part : parts) {
    const std::string *value = &partValue(part, row);
    if (part.kind == TnrwLinePart::Kind::Literal) {
      text += *value;
      continue;
    }
    if (&part == wrapped) {
      *wrappedValue = value; // a parameter's or label's own text: it stays put while the line is laid out
      wrappedAt = text.size();
      continue;
    }
    if (&part == unpadded)
      text += Copy(*value, 1, fieldWidth);
    else
      AppendField(text, *value, part.right, &part == field ? fieldWidth : part.width, line.cutAtWord);
  }
  return wrappedAt;
}

int TnrwReport::memoHeight(const TnrwSectionDef *def) const {
  // No field goes on: the section's lines are those that hold, and each
  // memo's pieces but the first (none for an empty one) add to them.
  const size_t index = static_cast<size_t>(def - prepared_->def.sections.data());
  const auto &parts = prepared_->lineParts[index];
  int holding = 0, grown = 0;
  for (size_t l = 0; l < def->lines.size(); ++l) {
    const TnrwLineDef &line = def->lines[l];
    if (!holds(line.when))
      continue;
    ++holding;
    if (!line.wrap || line.cutAtWord)
      continue;
    const TnrwLinePart *field = line.wrapField.empty() ? nullptr : WrappedField(parts[l], line.wrapField);
    wrapText_.clear();
    fillLine(parts[l], line, field ? wrapWidth(parts[l], *field) : 0, nullptr, wrapText_, nullptr, nullptr);
    // A letter's text is mostly the same from one letter to the next: its
    // pieces are counted again only when it changed.
    const int width = line.width > 0 ? line.width : prepared_->def.pageColumns;
    auto cached = std::find_if(memoCounts_.begin(), memoCounts_.end(),
                               [&](const TnMemoCount &m) { return m.section == index && m.line == l; });
    if (cached == memoCounts_.end())
      cached = memoCounts_.insert(memoCounts_.end(), TnMemoCount{index, l, 0, 0, {}});
    if (cached->width != width || cached->text != wrapText_) {
      cached->pieces = WrapPieceCount(wrapText_, width);
      cached->width = width;
      cached->text = wrapText_;
    }
    grown += cached->pieces - 1;
  }
  return HeightWith(def->height, holding, grown);
}

bool TnrwReport::wrapsOn(const TnrwSectionDef *def) const {
  const auto &parts = prepared_->lineParts[static_cast<size_t>(def - prepared_->def.sections.data())];
  for (size_t l = 0; l < def->lines.size(); ++l) {
    const TnrwLineDef &line = def->lines[l];
    if (line.wrapField.empty() || !holds(line.when))
      continue;
    const TnrwLinePart *field = WrappedField(parts[l], line.wrapField);
    if (field && !OnePiece(nameValue(*field), wrapWidth(parts[l], *field), line.wrapFiller))
      return true;
  }
  return false;
}

const std::string &TnrwReport::partValue(const TnrwLinePart &part,
                                         std::vector<std::pair<std::string, std::string>> *row) const {
  static const std::string none;
  switch (part.kind) {
  case TnrwLinePart::Kind::Literal:
    return part.text;
  case TnrwLinePart::Kind::Page:
    return scratch_ = IntToStr(page_);
  case TnrwLinePart::Kind::PageNo:
    return scratch_ = IntToStr(pageNo_);
  case TnrwLinePart::Kind::Title:
    return prepared_->def.title;
  case TnrwLinePart::Kind::PrintDate:
    return scratch_ = DateToStr(printDate_);
  case TnrwLinePart::Kind::Column: {
    const std::string *columnName = nullptr;
    scratch_ = RowText(part.text, columnName);
    if (row)
      row->emplace_back(*columnName, scratch_);
    return scratch_;
  }
  case TnrwLinePart::Kind::Name:
    return nameValue(part);
  }
  return none;
}

int TnrwReport::wrapWidth(const std::vector<TnrwLinePart> &parts, const TnrwLinePart &field) const {
  int rest = 0;
  for (const TnrwLinePart &part : parts) {
    if (&part == &field)
      continue;
    // A sized field on the left takes its width whatever it holds.
    if (part.width > 0 && !part.right && part.kind != TnrwLinePart::Kind::Literal) {
      rest += part.width;
      continue;
    }
    const int length = Length(partValue(part, nullptr));
    rest += part.width <= 0 ? length : std::max(part.width, length);
  }
  const int room = prepared_->def.pageColumns - rest;
  return room > 0 && room < field.width ? room : field.width;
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

size_t TnrwReport::blankLinesBelow(const TnrwSectionDef &def, size_t line) const {
  size_t blanks = 0;
  for (size_t l = line + 1; l < def.lines.size(); ++l) {
    const TnrwLineDef &below = def.lines[l];
    if (!holds(below.when))
      continue;
    if (below.wrap || !below.wrapField.empty() || below.text.find_first_not_of(' ') != std::string::npos)
      break;
    ++blanks;
  }
  return blanks;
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
  size_t memoTook = 0; // blank lines below a memo on a form that its pieces take
  for (size_t l = 0; l < def->lines.size(); ++l) {
    const TnrwLineDef &line = def->lines[l];
    if (!holds(line.when))
      continue;
    if (memoTook > 0) {
      --memoTook;
      continue;
    }
    // A wrapped field: the line prints once for each of its pieces, the
    // lines after the first only with the line's frame around them.
    // A value that fits lays out as any line's: its filler cut at the width.
    const TnrwLinePart *field = line.wrapField.empty() ? nullptr : WrappedField(parts[l], line.wrapField);
    // A wrapped field that ends its line is not padded: no blanks trail it.
    const TnrwLinePart *unpadded = field && field == &parts[l].back() && line.width <= 0 ? field : nullptr;
    // It keeps its line within the page: where the rest of the line leaves
    // it fewer columns than its width, it wraps at what is left.
    const int fieldWidth = field ? wrapWidth(parts[l], *field) : 0;
    const TnrwLinePart *wrapped =
        field && !OnePiece(nameValue(*field), fieldWidth, line.wrapFiller) ? field : nullptr;
    std::string &text = line.wrap && !wrapped ? wrapText_ : next();
    text.clear();
    const std::string *wrappedValue = nullptr;
    const size_t wrappedAt = fillLine(parts[l], line, fieldWidth, row, text, wrapped, &wrappedValue);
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
    std::vector<std::string> pieces = WrapPieces(text, line.width > 0 ? line.width : prepared_->def.pageColumns);
    if (line.cutAtWord) {
      // A memo on a form keeps to its lines: its own and the blank ones right
      // below it, which its pieces take. What they do not hold is cut at a
      // word's end, between pieces; an empty memo keeps its line.
      const size_t room = 1 + blankLinesBelow(*def, l);
      if (pieces.size() > room)
        pieces.resize(room);
      if (pieces.empty())
        pieces.emplace_back();
      memoTook = pieces.size() - 1;
    } else
      fit.grown += static_cast<int>(pieces.size()) - 1;
    for (const std::string &piece : pieces)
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
  releaseHeld(); // the module's sections follow what this report printed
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
