/*
 * Implements the headless dialog: editors that keep their value in the parameter item they were
 * made for and log each change, and a form whose tool buttons run through named actions. It also
 * holds the dialog that makes one editor per dialog parameter, and the session that opens that
 * dialog and fires the instance's hooks. Open must come before ShowStartingValues, Enter, Change
 * or Exit, which raise otherwise. One screen per process holds the focused control, and the menu
 * last shown and the list-box script are file-level state shared by every dialog.
 */
#include "engine/Dialog.h"

#include "engine/BaseDll.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

TWinControl::~TWinControl() = default;
TnFraCtrlNDLink::~TnFraCtrlNDLink() = default;
TnFraCtrlNDEdit::~TnFraCtrlNDEdit() = default;
TAction::~TAction() = default;

TnFraControle::TnFraControle(TWinControl *parent, TnpqParamItem *item) : TWinControl(parent), item_(item) {}
TnFraControle::~TnFraControle() = default;

const std::string &TnFraControle::Name() const { return item_->Name(); }
std::string TnFraControle::GetText() const { return item_->Value(); }

void TnFraControle::SetText(const std::string &text) {
  std::string t = text;
  // The handler may rewrite the text before the length limit applies.
  if (OnAlterarTexto)
    OnAlterarTexto(this, t);
  // A limit of 0 or less leaves the text whole.
  if (const int max = MaxLength(); max > 0 && Length(t) > max)
    t = Copy(t, 1, max);
  item_->SetValue(t);
  // The selection follows the new value: -1 unless the value equals an option's value exactly.
  opcao_ = IndexOfValor(t);
  Log("SetText:" + t);
}

int32_t TnFraControle::GetAsInteger() const { return StrToIntDef(GetText(), 0); }

void TnFraControle::SetEnabled(bool v) {
  // TWinControl::SetEnabled is not virtual, so a call made through a TWinControl pointer reaches
  // the base method and is not logged.
  TWinControl::SetEnabled(v);
  Log(std::string("SetEnabled:") + (v ? "1" : "0"));
}

void TnFraControle::SetRequired(bool v) {
  required_ = v;
  Log(std::string("SetRequired:") + (v ? "1" : "0"));
}

void TnFraControle::SetOpcao(int index) {
  // Any index out of range, -1 included, selects nothing and clears the value.
  if (index < 0 || index >= static_cast<int>(valores_.size())) {
    opcao_ = -1;
    item_->SetValue("");
  } else {
    opcao_ = index;
    item_->SetValue(valores_[index]);
  }
  Log("SetOpcao:" + IntToStr(opcao_));
}

int TnFraControle::IndexOfValor(const std::string &value) const {
  for (size_t i = 0; i < valores_.size(); ++i)
    if (valores_[i] == value)
      return static_cast<int>(i);
  return -1;
}

void TnFraControle::SetItensTexto(const std::string &lines) {
  captions_.clear();
  valores_.clear();
  size_t start = 0;
  // <= reads the part after the last line break too; an empty part, such as the one after a final
  // CRLF, adds no option.
  while (start <= lines.size()) {
    size_t end = lines.find('\n', start);
    std::string line = lines.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (!line.empty()) {
      // A line is split at its first '='; a line without one serves as both caption and value.
      // "Sim=S\r\nNão=N\r\n" gives captions Sim and Não and values S and N.
      size_t eq = line.find('=');
      captions_.push_back(eq == std::string::npos ? line : line.substr(0, eq));
      valores_.push_back(eq == std::string::npos ? line : line.substr(eq + 1));
    }
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  // The value is kept; only the selection is matched again against the new values.
  opcao_ = IndexOfValor(GetText());
  Log("SetItensTexto");
}

void TnFraControle::RecarregarItens() {
  SetItensTexto(fieldDefinicao_.NomesValores());
  Log("RecarregarItens");
}

void TnFraControle::SalvarEstado() {
  savedEnabled_ = Enabled();
  savedRequired_ = required_;
  Log("SalvarEstado");
}

void TnFraControle::RestaurarEstado() {
  // The base method is called directly, so restoring logs only "RestaurarEstado".
  TWinControl::SetEnabled(savedEnabled_);
  required_ = savedRequired_;
  Log("RestaurarEstado");
}

std::string TnFraCtrlNDLink::CriarFiltro(const std::string &filtro) {
  std::string f = filtro;
  if (OnDepoisCriarFiltro)
    OnDepoisCriarFiltro(this, f);
  return f;
}

TAction *TActionList::FindAction(const std::string &name) const {
  for (const auto &a : actions_)
    if (SameText(a->Name(), name))
      return a.get();
  return nullptr;
}

TAction *TActionList::Add(const std::string &name) {
  // Repeated names are not checked here; CriarToolButton looks a name up before adding it.
  actions_.push_back(std::make_unique<TAction>(name));
  return actions_.back().get();
}

TnFrmVisual::TnFrmVisual() = default;
TnFrmVisual::~TnFrmVisual() = default;

void TnFrmVisual::CriarToolButton(const std::string &caption, const std::string &hint, int imageIndex,
                                  const TNotifyEvent &onClick, int shortcut, int, int, bool, bool, bool, int, int) {
  // Buttons with the same caption share one action, so disabling it stops them all. The trailing
  // parameters are ignored.
  TAction *action = actions_.FindAction("act" + caption);
  if (!action)
    action = actions_.Add("act" + caption);
  buttons_.push_back({caption, hint, imageIndex, shortcut, onClick, action});
}

bool TnFrmVisual::Executar(const ToolButton &button) {
  // The handler receives the action as its sender, not the button.
  if (!button.action->Enabled() || !button.onClick)
    return false;
  button.onClick(button.action);
  return true;
}

bool TnFrmVisual::ClicarToolButton(const std::string &caption) {
  // The first button with that caption, in any case, decides the result.
  for (const auto &b : buttons_)
    if (SameText(b.caption, caption))
      return Executar(b);
  return false;
}

bool TnFrmVisual::PressionarAtalho(int shortcut) {
  for (const auto &b : buttons_)
    if (shortcut != 0 && b.shortcut == shortcut)
      return Executar(b);
  return false;
}

TnFrmVisual *GetParentForm(TWinControl *control) {
  for (auto *c = control; c; c = c->Parent())
    if (auto *form = dynamic_cast<TnFrmVisual *>(c))
      return form;
  return nullptr;
}

// ---- the dialog ----

TnrwDialog::TnrwDialog(TnrwReport &report) : report_(report), panel_(&form_) {}

TnrwDialog::~TnrwDialog() {
  // Only a link this editor still holds is cleared, so a parameter that was given another editor
  // keeps that one.
  for (auto &ed : editors_)
    if (ed->Param()->Controle() == ed.get())
      ed->Param()->SetControle(nullptr);
}

void TnrwDialog::Build() {
  auto *params = report_.GetParams();
  for (const auto &def : report_.Definition().parameters) {
    auto *item = params->Add(def.name);
    std::unique_ptr<TnFraControle> ed;
    // A list that names a dictionary picks its codes through a lookup.
    if (def.kind == "lookup" || (def.kind == "list" && !def.dictionary.empty()))
      ed = std::make_unique<TnFraCtrlNDLink>(&panel_, item);
    else if (def.kind == "edit")
      ed = std::make_unique<TnFraCtrlNDEdit>(&panel_, item);
    else
      ed = std::make_unique<TnFraControle>(&panel_, item);
    // The options are joined with CRLF, and the final line break adds no option. The list goes
    // into the field definition, so RecarregarItens can rebuild it, and into the editor.
    if (!def.options.empty()) {
      std::string text;
      for (const auto &o : def.options)
        text += o + "\r\n";
      ed->GetFieldDefinicao()->SetNomesValores(text);
      ed->SetItensTexto(text);
    }
    // The parameter refers to the editor while the dialog owns it; the dialog's destructor undoes
    // the link.
    item->SetControle(ed.get());
    editors_.push_back(std::move(ed));
  }
}

TnFraControle *TnrwDialog::Find(const std::string &name) const {
  for (const auto &ed : editors_)
    if (SameText(ed->Name(), name))
      return ed.get();
  return nullptr;
}

// ---- the session ----

TnrwDialogSession::TnrwDialogSession(TnrwReport &report, TnrwBaseDll &instance)
    : report_(report), instance_(instance) {}

TnrwDialogSession::~TnrwDialogSession() { Close(); }

TnrwDialog *TnrwDialogSession::Dialog() const { return report_.Dialog(); }

void TnrwDialogSession::Open() {
  // AntesConfigurar sees the form but no editors yet.
  report_.CloseDialog();
  // Any dialog left open has been closed before this one is opened and built.
  auto *dlg = report_.OpenDialog(false);
  instance_.AntesConfigurar(dlg->Panel());
  dlg->Build();
  instance_.DepoisConfigurar(dlg->Panel());
  open_ = true;
}

void TnrwDialogSession::ShowStartingValues() {
  TnrwDialog *dialog = Dialog();
  if (!open_ || !dialog)
    throw Exception("O diálogo de parâmetros não está aberto");
  // Editors come in the order Build made them, which is the order of the definition's parameters.
  for (int i = 0; i < dialog->Count(); ++i) {
    TnFraControle *ed = dialog->Editor(i);
    instance_.DoParamChange(ed, ed->Param());
  }
}

void TnrwDialogSession::Close() {
  // Focus is dropped first, so the screen keeps no editor of the dialog being closed.
  Screen()->SetActiveControl(nullptr);
  // Only a dialog this session opened is closed, so Close can run again, as the destructor does.
  if (open_)
    report_.CloseDialog();
  open_ = false;
}

TnFraControle *TnrwDialogSession::editorOf(const std::string &name) const {
  if (!open_)
    throw Exception("O diálogo de parâmetros não está aberto");
  auto *ed = report_.EdFindFieldControl(name);
  if (!ed)
    throw Exception("Parâmetro " + name + " não encontrado");
  return ed;
}

void TnrwDialogSession::Enter(const std::string &name) {
  auto *ed = editorOf(name);
  // Focus moves before the hook runs, so DoParamEnter sees the editor as the active control.
  Screen()->SetActiveControl(ed);
  instance_.DoParamEnter(ed, ed->Param());
}

void TnrwDialogSession::Change(const std::string &name, const std::string &text) {
  auto *ed = editorOf(name);
  // Going through SetText applies OnAlterarTexto and the length limit before DoParamChange sees
  // the value.
  ed->SetText(text);
  instance_.DoParamChange(ed, ed->Param());
}

void TnrwDialogSession::Exit(const std::string &name) {
  auto *ed = editorOf(name);
  instance_.DoParamExit(ed, ed->Param());
}

} // namespace nrw

namespace nrw {

TScreen *Screen() {
  // One screen for the whole process, made on first use.
  static TScreen screen;
  return &screen;
}

TnFraControle *EditorOf(TWinControl *control) {
  for (auto *c = control; c; c = c->Parent())
    if (auto *ed = dynamic_cast<TnFraControle *>(c))
      return ed;
  return nullptr;
}

TMenuItem::~TMenuItem() = default;

namespace {
TnPopupMenu *lastShown = nullptr;
TnInputQueryListBoxScript listBoxScript;
} // namespace

TnPopupMenu::~TnPopupMenu() {
  // Cleared so that LastShown does not return this menu after it is destroyed.
  if (lastShown == this)
    lastShown = nullptr;
}

void TnPopupMenu::Popup(int, int) {
  // Showing only counts the popup and records the menu; the position is ignored.
  ++popups_;
  lastShown = this;
}

TnPopupMenu *TnPopupMenu::LastShown() { return lastShown; }

bool nInputQueryListBox(const std::string &caption, const std::vector<std::string> &list, std::string &chosen) {
  // With no script the user is taken to cancel, and chosen is left as it was.
  return listBoxScript ? listBoxScript(caption, list, chosen) : false;
}

// An empty function brings back the default of cancelling.
void SetInputQueryListBoxScript(TnInputQueryListBoxScript script) { listBoxScript = std::move(script); }

} // namespace nrw
