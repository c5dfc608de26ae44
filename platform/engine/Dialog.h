#pragma once
// The headless parameter dialog: one editor per dialog parameter, reached by
// the reports through EdFindFieldControl/EdEnabledField/EdRequiredField. An
// editor reads and writes its parameter's value; what the reports do to it is
// recorded. The session drives the hooks of an instance the host made itself.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/FieldDefinicao.h"
#include "engine/Event.h"
#include "rtl/Object.h"
#include "rtl/Variant.h"

namespace nrw {

class TnpqParamItem;
class TnPopupMenu;
class TnrwReport;
class TnrwBaseDll;
struct TnrwParamDef;

using TNotifyEvent = TnMethod<TObject *>;
// OnAlterarTexto(Sender, var text)
using TnOnAlterarTexto = TnMethod<TObject *, std::string &>;
// OnDepoisCriarFiltro(Sender, var _AFiltro)
using TnOnDepoisCriarFiltro = TnMethod<TObject *, std::string &>;

class TWinControl : public TObject {
public:
  explicit TWinControl(TWinControl *parent = nullptr) : parent_(parent) {}
  ~TWinControl() override;
  TWinControl *Parent() const { return parent_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { enabled_ = v; }

private:
  TWinControl *parent_;
  bool enabled_ = true;
};

struct TnFieldValido {
  Variant ValorMinimo;
  Variant ValorMaximo;
};

class TnFraControle : public TWinControl {
public:
  TnFraControle(TWinControl *parent, TnpqParamItem *item);
  ~TnFraControle() override;

  TnpqParamItem *Param() const { return item_; }
  const std::string &Name() const;

  // The text is the parameter's value. SetText passes the text through
  // OnAlterarTexto, then keeps at most MaxLength characters of it, as typing
  // would.
  std::string GetText() const;
  void SetText(const std::string &text);
  // The most characters the editor takes; 0 for no limit.
  virtual int MaxLength() const { return 0; }
  std::string GetAsString() const { return GetText(); }
  void SetAsString(const std::string &text) { SetText(text); } // empty clears
  int32_t GetAsInteger() const;                                // 0 when not a number
  void Limpar() { SetText(""); }

  void SetEnabled(bool v);
  bool Required() const { return required_; }
  void SetRequired(bool v);

  // Option list: captions and values side by side; the selected option (FOpcao, -1 = none).
  std::vector<std::string> &Captions() { return captions_; }
  std::vector<std::string> &Valores() { return valores_; }
  int Opcao() const { return opcao_; }
  void SetOpcao(int index);                         // selects; the text becomes that value
  void SetItensTexto(const std::string &lines);     // "caption=value" lines (CRLF or LF)
  int IndexOfValor(const std::string &value) const; // -1 when absent
  void RecarregarItens();                           // rebuilt from the field definition's NomesValores

  // Saves the enabled and required flags; RestaurarEstado puts them back.
  // The option list and the value are not part of the state: a list assigned
  // between the two calls stays, with the value chosen for it.
  void SalvarEstado();
  void RestaurarEstado();

  TnFieldDefinicao *GetFieldDefinicao() { return &fieldDefinicao_; }
  TnFieldDefinicao *GetFieldDefinicaoValido() { return &fieldDefinicao_; }
  TnFieldValido *GetFieldValido() { return &fieldValido_; }

  void SetOnButtonClick(const TNotifyEvent &e) {
    onButtonClick_ = e;
    Log("SetOnButtonClick");
  }
  const TNotifyEvent &OnButtonClick() const { return onButtonClick_; }
  TnOnAlterarTexto OnAlterarTexto;
  bool Checked() const { return GetText() == "1"; } // the inner check state

  // The menu the editor pops up on a right click (not owned).
  TnPopupMenu *PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TnPopupMenu *menu) { popupMenu_ = menu; }
  // The caret, in characters from the start of the text; headless it is only
  // where a test says the user left it.
  int SelStart = 0;

  // What was done to the editor, in order ("SetEnabled:0", "SetRequired:1", "SetText:x", ...).
  const std::vector<std::string> &Events() const { return events_; }
  void Log(const std::string &e) { events_.push_back(e); }

private:
  TnpqParamItem *item_;
  bool required_ = false;
  std::vector<std::string> captions_, valores_;
  int opcao_ = -1;
  bool savedEnabled_ = true, savedRequired_ = false;
  TnFieldDefinicao fieldDefinicao_;
  TnFieldValido fieldValido_;
  TNotifyEvent onButtonClick_;
  TnPopupMenu *popupMenu_ = nullptr;
  std::vector<std::string> events_;
};

// Lookup editor.
class TnFraCtrlNDLink : public TnFraControle {
public:
  using TnFraControle::TnFraControle;
  ~TnFraCtrlNDLink() override;
  TnOnDepoisCriarFiltro OnDepoisCriarFiltro;
  // The filter the lookup would use, after the report's handler changed it.
  std::string CriarFiltro(const std::string &filtro);
};

struct TnMaskEdit {
  int MaxLength = 0;
};

// Text editor with an inner mask edit, whose MaxLength (characters, 0 = no
// limit) bounds the text; a text already longer is cut when next set.
class TnFraCtrlNDEdit : public TnFraControle {
public:
  using TnFraControle::TnFraControle;
  ~TnFraCtrlNDEdit() override;
  TnMaskEdit *Edit() { return &edit_; }
  int MaxLength() const override { return edit_.MaxLength; }

private:
  TnMaskEdit edit_;
};

class TAction : public TObject {
public:
  explicit TAction(std::string name) : name_(std::move(name)) {}
  ~TAction() override;
  const std::string &Name() const { return name_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { enabled_ = v; }

private:
  std::string name_;
  bool enabled_ = true;
};

class TActionList {
public:
  TAction *FindAction(const std::string &name) const; // nullptr when absent
  TAction *Add(const std::string &name);

private:
  std::vector<std::unique_ptr<TAction>> actions_;
};

// Key codes of shortcuts.
inline constexpr int VK_F6 = 0x75;

// The dialog form. A tool button is recorded, never shown, and works through
// the action the form makes for it, named "act" plus its caption: a click or
// its shortcut runs the handler only while that action is enabled.
class TnFrmVisual : public TWinControl {
public:
  TnFrmVisual();
  ~TnFrmVisual() override;
  void CriarToolButton(const std::string &caption, const std::string &hint, int imageIndex, const TNotifyEvent &onClick,
                       int shortcut = 0, int = 0, int = -1, bool = true, bool = true, bool = true, int = 0, int = 0);
  TActionList *ActionList() { return &actions_; }
  struct ToolButton {
    std::string caption, hint;
    int imageIndex = -1, shortcut = 0;
    TNotifyEvent onClick;
    TAction *action = nullptr;
  };
  const std::vector<ToolButton> &ToolButtons() const { return buttons_; }
  // A user's click of the button so captioned, or press of a shortcut: true
  // when a button's enabled action ran its handler.
  bool ClicarToolButton(const std::string &caption);
  bool PressionarAtalho(int shortcut);

private:
  bool Executar(const ToolButton &button);
  TActionList actions_;
  std::vector<ToolButton> buttons_;
};

// The form a control sits on, nullptr when none.
TnFrmVisual *GetParentForm(TWinControl *control);

// The open dialog of a report: a form, a panel for the editors, one editor per dialog parameter.
class TnrwDialog {
public:
  explicit TnrwDialog(TnrwReport &report);
  ~TnrwDialog(); // unlinks the editors from their parameters
  TnFrmVisual *Form() { return &form_; }
  TWinControl *Panel() { return &panel_; }
  // Makes the editors of the report's dialog parameters (kind from the parameter).
  void Build();
  TnFraControle *Find(const std::string &name) const; // any case; nullptr when none
  int Count() const { return static_cast<int>(editors_.size()); }
  TnFraControle *Editor(int i) const { return editors_.at(i).get(); }

private:
  TnrwReport &report_;
  TnFrmVisual form_;
  TWinControl panel_;
  std::vector<std::unique_ptr<TnFraControle>> editors_;
};

// Drives a user's session of the dialog on an instance the host made itself:
// Open runs AntesConfigurar, builds the editors, runs DepoisConfigurar; Enter,
// Change and Exit fire the instance's hooks with the editor as Sender.
// ShowStartingValues gives each editor's starting value to DoParamChange, in
// the definition's order, as an opening dialog fills its editors, so that
// the report's rules hold for values nobody changes.
class TnrwDialogSession {
public:
  TnrwDialogSession(TnrwReport &report, TnrwBaseDll &instance);
  ~TnrwDialogSession(); // closes the dialog
  void Open();
  void ShowStartingValues();
  void Enter(const std::string &name);
  void Change(const std::string &name, const std::string &text); // sets the text, then DoParamChange
  void Exit(const std::string &name);
  void Edit(const std::string &name, const std::string &text) {
    Enter(name);
    Change(name, text);
    Exit(name);
  }
  void Close();
  TnrwDialog *Dialog() const;

private:
  TnrwReport &report_;
  TnrwBaseDll &instance_;
  bool open_ = false;
  TnFraControle *editorOf(const std::string &name) const; // raises for an unknown name
};

} // namespace nrw

namespace nrw {

// The focused control of the dialog (the editor a user entered last).
struct TPoint {
  int X = 0, Y = 0;
};
class TScreen {
public:
  TWinControl *ActiveControl() const { return active_; }
  void SetActiveControl(TWinControl *c) { active_ = c; }

private:
  TWinControl *active_ = nullptr;
};
TScreen *Screen();
// The editor that owns a control (the control itself or a parent), nullptr when none.
TnFraControle *EditorOf(TWinControl *control);
inline TPoint ClientToScreen(TWinControl *, TPoint p) { return p; }

class TMenuItem : public TObject {
public:
  TMenuItem() = default;
  ~TMenuItem() override;
  std::string Caption;
  TNotifyEvent OnClick;
  void Click() {
    if (OnClick)
      OnClick(this);
  }
};

class TMenuItems {
public:
  void Add(TMenuItem *item) { items_.emplace_back(item); } // takes ownership
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem *operator[](int i) const { return items_.at(i).get(); }

private:
  std::vector<std::unique_ptr<TMenuItem>> items_;
};

// A popup menu: shown headless means recorded; tests click its items.
class TnPopupMenu : public TObject {
public:
  explicit TnPopupMenu(TObject *owner = nullptr) { (void)owner; }
  ~TnPopupMenu() override;
  TMenuItems Items;
  void Popup(int x, int y);
  int PopupCount() const { return popups_; }
  // The menu last shown, for tests that pick an item.
  static TnPopupMenu *LastShown();

private:
  int popups_ = 0;
};

// The pick-list dialog: true when the user confirmed a choice. Headless, it
// answers what the script says (by default the user cancels).
bool nInputQueryListBox(const std::string &caption, const std::vector<std::string> &list, std::string &chosen);
using TnInputQueryListBoxScript =
    std::function<bool(const std::string &caption, const std::vector<std::string> &list, std::string &chosen)>;
void SetInputQueryListBoxScript(TnInputQueryListBoxScript script);

} // namespace nrw
