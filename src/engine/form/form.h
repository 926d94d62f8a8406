// TForm1: the one window's state (its controls and the unit-level variables) and every handler.
// Handlers are defined in the folder of their subsystem and registered with the command map.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "form/commandmap.h"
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

  // --- controls ---
  TControl Form1{"Form1"};
  TPageControl PageControl1{"PageControl1"};
  TControl TabSheet2{"TabSheet2"}, TabSheet3{"TabSheet3"};
  TControl Panel1{"Panel1"}, Panel2{"Panel2"}, Panel3{"Panel3"}, Panel4{"Panel4"}, Panel5{"Panel5"},
      Panel6{"Panel6"}, Panel7{"Panel7"}, Panel8{"Panel8"}, Panel9{"Panel9"}, Panel10{"Panel10"},
      Panel11{"Panel11"};
  TControl GroupBox1{"GroupBox1"}, GroupBox2{"GroupBox2"}, GroupBox3{"GroupBox3"}, GroupBox4{"GroupBox4"},
      GroupBox5{"GroupBox5"}, GroupBox6{"GroupBox6"}, GroupBox7{"GroupBox7"}, GroupBox8{"GroupBox8"};
  TDriveComboBox DriveComboBox1{"DriveComboBox1"};
  TFilterComboBox FilterComboBox1{"FilterComboBox1"};
  TDirectoryListBox DirectoryListBox1{"DirectoryListBox1"};
  TFileListBox FileListBox1{"FileListBox1"};
  TControl Image1{"Image1"};
  TListBox ListBox1{"ListBox1"}, ListBox2{"ListBox2"}, ListBox3{"ListBox3"}, ListBox4{"ListBox4"};
  TEdit Edit1{"Edit1"}, Edit2{"Edit2"}, Edit3{"Edit3"}, Edit4{"Edit4"}, Edit5{"Edit5"}, Edit6{"Edit6"},
      Edit7{"Edit7"}, Edit8{"Edit8"}, Edit9{"Edit9"}, Edit10{"Edit10"}, Edit11{"Edit11"}, Edit12{"Edit12"},
      Edit13{"Edit13"}, Edit14{"Edit14"}, Edit15{"Edit15"}, Edit16{"Edit16"}, Edit17{"Edit17"},
      Edit18{"Edit18"}, Edit19{"Edit19"}, Edit20{"Edit20"};
  TRadioButton RadioButton1{"RadioButton1"}, RadioButton2{"RadioButton2"}, RadioButton3{"RadioButton3"},
      RadioButton4{"RadioButton4"}, RadioButton5{"RadioButton5"}, RadioButton6{"RadioButton6"},
      RadioButton7{"RadioButton7"}, RadioButton8{"RadioButton8"}, RadioButton10{"RadioButton10"},
      RadioButton11{"RadioButton11"}, RadioButton12{"RadioButton12"};
  TCheckBox CheckBox1{"CheckBox1"}, CheckBox2{"CheckBox2"}, CheckBox3{"CheckBox3"}, CheckBox4{"CheckBox4"},
      CheckBox5{"CheckBox5"};
  TControl Button1{"Button1"}, Button2{"Button2"}, Button3{"Button3"}, Button4{"Button4"}, Button5{"Button5"},
      Button6{"Button6"}, Button7{"Button7"}, Button8{"Button8"}, Button9{"Button9"}, Button10{"Button10"},
      Button11{"Button11"}, Button12{"Button12"}, Button14{"Button14"}, Button15{"Button15"},
      Button16{"Button16"}, Button17{"Button17"}, Button19{"Button19"}, Button20{"Button20"};
  TControl BitBtn1{"BitBtn1"}, BitBtn7{"BitBtn7"};
  TComboBox ComboBox1{"ComboBox1"};
  TControl SpinButton1{"SpinButton1"};
  TRichEdit FnemYenf5{"FnemYenf5"};
  TControl ToolBar1{"ToolBar1"};
  TControl PopupMenu1{"PopupMenu1"}, PopupMenu2{"PopupMenu2"}, PopupMenu3{"PopupMenu3"};
  // The encoding of the file the editor shows, in the status line (hidden when none is shown);
  // a click opens EncodingMenu to read the file again as another encoding.
  TControl StatusEncoding{"StatusEncoding"};
  std::string PopupMenu3Owner;  // the control PopupMenu3 was opened on

  // Controls by name (menu items included); nullptr when there is none of that name.
  TControl* Find(const std::string& name);
  TMenuItem* Menu(const std::string& name);
  TListBox* List(const std::string& name);  // ListBox1 ... ListBox4
  TEdit* EditNamed(const std::string& name);
  const std::vector<TRadioButton*>& RadioGroup() const { return radioGroup_; }

  // --- handlers (each defined in its subsystem's folder) ---
#include "form/handlers.inc"

 private:
  void Register(TControl& c);
  void SetUpControls();
  std::string appTitle_ = "Quorvel";
  std::map<std::string, TControl*> byName_;
  std::map<std::string, std::unique_ptr<TMenuItem>> menus_;
  std::vector<TRadioButton*> radioGroup_;
  std::map<std::type_index, std::shared_ptr<void>> states_;
};
