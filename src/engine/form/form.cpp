/*
 * Builds the form's controls from the control table. Each control member is registered by name,
 * then each row sets its control's starting state. Radio buttons are grouped by parent, menu items
 * are made from the menu tree, and OnChange of edit fields and combo boxes is wired to Fire. The
 * remaining methods look controls up by name or pass window changes on to the WindowPort.
 */
#include "form/form.h"

#include "form/commandmap.h"

namespace {

// A row of the control table applied to its control: the state the window starts with.
void SetUpFromRow(TControl& c, const ControlSpec& s, const TControl* parent) {
  c.Caption = s.caption;
  c.Hint = s.hint;
  c.Visible = !s.Has(look::Hidden);
  ControlPlace p = s.place;
  // Fill takes the parent's size as it stands now, so a parent whose row comes later still has 0
  // by 0.
  if (s.Has(look::Fill) && parent) p = {0, 0, parent->Width, parent->Height};
  c.Left = p.left;
  c.Top = p.top;
  c.Width = p.width;
  c.Height = p.height;
  if (s.font.name) c.Font = {s.font.name, s.font.size, s.font.colour, s.font.bold};
  if (s.Has(look::Bold)) c.Font.Bold = true;
  if (auto* e = dynamic_cast<TEdit*>(&c)) {
    // Set silently, and before OnChange is wired below, so starting texts run no handler.
    e->SetTextSilently(s.text);
    e->UpperCase = s.Has(look::UpperCase);
  } else if (auto* r = dynamic_cast<TRichEdit*>(&c)) {
    r->Text = s.text;
  } else if (auto* f = dynamic_cast<TFilterComboBox*>(&c)) {
    f->Filter = s.text;
    f->ItemIndex = 0;
  }
}

}  // namespace

TForm1::TForm1(const Places& p, Dialogs& d, Shell& s, WindowPort& w)
    : places(p), dialogs(d), shell(s), window(w) {
  SetUpControls();
}

void TForm1::SetUpControls() {
// Every member must be registered before the loop: byName_.at throws for a row with no member.
#define CONTROL(Name, ...) byName_[#Name] = &Name;
#include "form/control_table.inc"
#undef CONTROL
  for (const ControlSpec& s : ControlTable()) {
    TControl& c = *byName_.at(s.name);
    SetUpFromRow(c, s, Find(s.parent));
    // Radio buttons with one parent form one group.
    if (s.kind == ControlKind::Radio) {
      auto& r = static_cast<TRadioButton&>(c);
      std::vector<TRadioButton*>& group = radioGroups_[s.parent];
      group.push_back(&r);
      // The group lives in a std::map node, whose address stays put as more groups are added.
      r.Group = &group;
    }
  }

  // Menu items
  for (const MenuEntry& m : MenuTree()) {
    if (!*m.name) continue;
    auto item = std::make_unique<TMenuItem>(m.name);
    item->Caption = m.caption;
    // Enabled when the entry names no handler or the named one is found.
    item->Enabled = !*m.handler || FindHandler(m.handler) != nullptr;
    // The item is owned by menus_; byName_ holds it too, so Find sees menu items.
    byName_[m.name] = item.get();
    menus_[m.name] = std::move(item);
  }

  // An edit field or combo box runs its OnChange handler when its text changes.
  for (const Binding& b : EventMap()) {
    if (std::string(b.event) != "OnChange") continue;
    std::string name = b.control;
    // The name is captured by value; the lambda keeps this, which holds because the form cannot be
    // copied.
    auto fire = [this, name] { Fire(*this, name, "OnChange", Event{}); };
    if (TEdit* e = EditNamed(name)) e->OnChange = fire;
    else if (auto* box = dynamic_cast<TComboBox*>(Find(name))) box->OnChange = fire;
  }
}

TControl* TForm1::Find(const std::string& name) {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

TMenuItem* TForm1::Menu(const std::string& name) {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second.get();
}

TListBox* TForm1::List(const std::string& name) { return dynamic_cast<TListBox*>(Find(name)); }
TEdit* TForm1::EditNamed(const std::string& name) { return dynamic_cast<TEdit*>(Find(name)); }

void TForm1::SetAppTitle(const std::string& t) {
  appTitle_ = t;
  window.TitleChanged(t);
}

bool TForm1::Batch::Step(size_t done, size_t total, const std::string& title) {
  if (!title.empty()) f_.SetAppTitle(title);
  // Once stopped, the window is not asked again and every later step returns false; the title is
  // still set.
  if (!stopped_ && !f_.window.BatchProgress(done, total)) stopped_ = true;
  return !stopped_;
}

void TForm1::Minimize() {
  Minimized = true;
  window.Minimize();
}

void TForm1::Restore() {
  Minimized = false;
  window.Restore();
}

void TForm1::HandlerFailed(const std::string& message) {
  LastError = message;
  HasError = true;
  ++ErrorCount;
  // Brings a minimised window back so the error is seen.
  Restore();
}
