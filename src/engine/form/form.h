// TForm1: the one window's state (its controls and the unit-level variables) and every handler.
// Handlers are defined in the folder of their subsystem and registered with the command map.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "form/commandmap.h"
#include "form/control_table.h"
#include "form/controls.h"
#include "form/list_helpers.h"
#include "form/ports.h"
#include "base/paths.h"
#include "base/progress.h"

class TForm1 {
 public:
  // The ports stay owned by the caller and must outlive the form.
  TForm1(const Places& places, Dialogs& dialogs, Shell& shell, WindowPort& window);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // --- the window ---
  std::string Caption = "Quorvel";
  bool MaximizeButton = false;
  bool Minimized = false;
  std::string FocusedControl;  // name of the control that has the focus
  std::string AppHint;
  // What the last batch did, or what the lists' names would do (the window's status line).
  std::string StatusLine;
  double StatusSeconds = -1;  // how long that batch took; below 0: none ran
  const std::string& AppTitle() const { return appTitle_; }
  void SetAppTitle(const std::string& t);  // the task-bar text, used as batch progress
  void Minimize();
  void Restore();
  // The progress of one batch for as long as it lives: each step sets the application title
  // (when the command shows one) and asks the window whether to go on.
  class Batch final : public Progress {
   public:
    explicit Batch(TForm1& f) : f_(f) {}
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch() override { f_.window.BatchEnded(); }
    bool Step(size_t done, size_t total, const std::string& title) override;
    bool Stopped() const { return stopped_; }

   private:
    TForm1& f_;
    bool stopped_ = false;
  };
  // The dispatcher calls this when a handler ends with an error: the window comes back.
  void HandlerFailed(const std::string& message);
  std::string LastError;
  bool HasError = false;
  int ErrorCount = 0;  // errors reported so far

  // --- ports and places ---
  Places places;
  Dialogs& dialogs;
  Shell& shell;
  WindowPort& window;

  // --- unit-level variables ---
  std::string ExeDir;  // the program folder, ending in "/"
  int LetterIndex = 0;
  std::string ChunkCarry;
  std::string CurrentTextFile;
  int HoldFlag = 0;
  int MarkerLoop = 0;
  int JpegQuality = 0;

  // --- state the front ends show (subsystems keep the rest with State<T>) ---
  // Reading layout and editor pane: the front end shows these after each handler.
  bool Maximized = false;        // the window is maximised
  bool PopupMenu3Auto = true;    // a right press on the editor or the lists opens PopupMenu3
  enum class Align { None, Right, Client } Panel7Align = Align::Right;  // Client: fills the tab
  bool Panel7Anchored = false;   // follows the window on all four sides
  bool QuitNow = false;          // end the program at once, without the shut-down steps
  // The open dialog of the restores: its folder and filter stay set between uses.
  FileDialogOptions OpenDialog1{"", places.configDir, "", "1 移动恢复|fd*.ini|2 改名恢复|ren*.ini|inifile|*.ini|allfile|*.*", 1,
                                "*.ini", true};

  // State a subsystem keeps beside the controls, made on first use. Each subsystem declares its
  // own type in its own folder, so adding state edits no header that every handler includes.
  template <class T>
  T& State() {
    std::shared_ptr<void>& slot = states_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // --- controls: one member of its kind's class for each row of the control table ---
#define CONTROL(Name, Kind, ...) ControlClass<ControlKind::Kind> Name{#Name};
#include "form/control_table.inc"
#undef CONTROL
  std::string PopupMenu3Owner;  // the control PopupMenu3 was opened on

  // Controls by name (menu items included); nullptr when there is none of that name.
  TControl* Find(const std::string& name);
  TMenuItem* Menu(const std::string& name);
  TListBox* List(const std::string& name);  // ListBox1 ... ListBox4
  TEdit* EditNamed(const std::string& name);

  // --- handlers (each defined in its subsystem's folder) ---
#include "form/handlers.inc"

 private:
  void SetUpControls();
  std::string appTitle_ = "Quorvel";
  std::map<std::string, TControl*> byName_;
  std::map<std::string, std::unique_ptr<TMenuItem>> menus_;
  std::map<std::string, std::vector<TRadioButton*>> radioGroups_;  // by parent
  std::map<std::type_index, std::shared_ptr<void>> states_;
};
