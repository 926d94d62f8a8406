// Form1 in Qt: widgets built from the engine's controls, their events carried to the handlers
// through the command map, and the engine's state shown again after every handler.
#pragma once
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "form/form.h"
#include "hooks.h"

class QComboBox;
class QDropEvent;
class QLabel;
class QDockWidget;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QToolBar;
class QGridLayout;
class QToolButton;
class EditorAdapter;

namespace qtx {

class EngineListModel;
class HistoryDialog;

class MainWindow : public QMainWindow, public EventSink {
  Q_OBJECT
 public:
  explicit MainWindow(TForm1& form, QWidget* parent = nullptr);
  ~MainWindow() override;

  // FormCreate and FormShow, then the window shows the engine's state.
  void Start();
  // Shows what the engine's state says now.
  void Refresh();
  // Fires an event of a control through the command map, shows an error the handler raised and
  // refreshes the window. Events that arrive while a handler runs are dropped.
  FireResult Dispatch(const std::string& control, const std::string& event, Event e);

  struct Fired {
    std::string control, event;
    Event e;
    FireResult result;
  };
  // The events carried to the map lately, oldest first (a short history).
  const std::vector<Fired>& FiredEvents() const { return fired_; }

  // Closes the window as its close button does, once the running command (if any) has ended.
  void CloseWhenIdle();
  // The file that keeps the window's size and place, beside tool.ini.
  std::string PlaceFile() const;

  QWidget* Widget(const std::string& control) const;
  QMenu* Popup(const std::string& menu) const;
  // Opens a pop-up menu for a control (its owner) at a global position, without waiting.
  void OpenPopup(const std::string& menu, const std::string& owner, const QPoint& globalPos);
  TForm1& Form() { return form_; }

 protected:
  bool Before(QWidget* w, const std::string& control, QEvent* e) override;
  void After(QWidget* w, const std::string& control, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  enum class Kind { Plain, Panel, Group, Button, Check, Radio, Edit, List, Combo, Tab, Dock, Editor, Page };
  struct View {
    TControl* control = nullptr;
    const ControlSpec* spec = nullptr;  // its row of the control table
    QWidget* widget = nullptr;
    Kind kind = Kind::Plain;
    QWidget* label = nullptr;  // a panel's caption
    bool applied = false;
    bool command = false;    // a control that is there to run a command (a button, ...)
    bool unbuilt = false;    // and none of its commands is built yet: shown disabled
    std::string caption, hint;
    bool visible = true, enabled = true;
    TFont font;
    int64_t colour = 0;
    int width = 0;
    // edits
    std::string text;
    int selStart = -1, selLength = -1;
    // lists
    EngineListModel* model = nullptr;
    uint64_t selectionVersion = ~uint64_t{0};  // the list's selection version shown
    int itemIndex = -2, topIndex = -1;
  };

  // building (window_build.cpp): a widget for each row of the control table
  View& Add(TControl& c, QWidget* w, Kind k);
  QWidget* Make(const ControlSpec& s);
  void Arrange(const ControlSpec& parent, QWidget* host);
  QWidget* MakePanel(TControl& c, bool sunken);
  QWidget* MakeGroup(TControl& c);
  QWidget* MakeButton(TControl& c);
  QWidget* MakeCheck(TCheckBox& c);
  QWidget* MakeRadio(TRadioButton& c);
  QWidget* MakeEdit(TEdit& c);
  QWidget* MakeList(TListBox& c);
  QWidget* MakeDriveBox(TControl& c);
  QWidget* MakeFilterBox(TControl& c);
  QWidget* MakeFolderTree(TControl& c);
  QWidget* MakeFileList(TFileListBox& c);
  QWidget* MakeFontBox(TControl& c);
  QWidget* MakeSpin(TControl& c);
  QWidget* MakeEditor(TRichEdit& c);
  QWidget* MakeDock(const ControlSpec& s);
  // Described pixels in the window's pixels (see LayoutScale).
  int Px(int described) const;
  void SizeFromPlace(View& v);
  // A field's or button's fixed size, at least what its text needs in its font.
  void FitToText(View& v);
  // Every list row of its list's font; the three rename lists share one height.
  void FitRows();
  // The rename lists ListBox1-ListBox3 scroll as one.
  void ScrollRenameLists(const std::string& from, int value);
  // The rows selected in one of the rename lists shown in the other two (their own selection,
  // as the engine knows it, is left alone).
  void EchoRenameSelection(const std::string& from);
  // The desktop's palette or font changed: everything is shown in it again.
  void FollowDesktop();
  void BuildToolBar(const ControlSpec& s);
  void BuildMenus();
  void DockPanel9();
  void MarkUnbuiltCommands();
  void InstallHistory();  // history_dialog.cpp

  // events
  bool Bound(const std::string& control, const std::string& event) const;
  Event MakeEvent(const std::string& control, QWidget* w, QEvent* e) const;
  QPoint DescribedPoint(const std::string& control, QWidget* w, QPoint p) const;
  void Act(const std::function<void()>& what);  // a change the user made, then refresh
  void ShowError();
  // Files and folders a drop from the file manager brings, as the engine's paths.
  void DropFiles(const std::string& control, QWidget* w, QDropEvent* e);
  void PullEditor();
  void QuitIfAsked();
  void RadioClicked(TRadioButton& r);
  void ListSelectionToEngine(const std::string& control);
  void TreeClicked(int row);
  std::string PopupOf(const std::string& control) const;
  bool FromFreeArea(QWidget* w, QEvent* e) const;

  // refreshing
  void RefreshView(View& v);
  void RefreshList(View& v, TListBox& l);
  void RefreshTree(bool filesChanged);
  void RefreshCombos();
  void RefreshWindow();
  void RefreshMenus(QMenu* m);
  void RefreshStatusLine();
  // ListBox2's rows the batch rename would refuse, checked again when ListBox1-3 changed.
  void RefreshPlan();
  void RefreshHistory();  // the history view, open while the engine says so

  TForm1& form_;
  std::map<std::string, View> views_;
  std::set<std::string> bound_;
  std::vector<Fired> fired_;
  int dispatching_ = 0;
  bool syncing_ = false;

  QTabWidget* tabs_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QLabel* appHint_ = nullptr;
  QDockWidget* panel9_ = nullptr;
  struct {
    QGridLayout* layout = nullptr;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
  } dockHome_;  // where the floating panel docks back
  QListWidget* tree_ = nullptr;
  QComboBox* drives_ = nullptr;
  QComboBox* filter_ = nullptr;
  QComboBox* fonts_ = nullptr;
  QPlainTextEdit* editor_ = nullptr;
  QToolButton* encoding_ = nullptr;  // the shown file's encoding in the status line
  QLabel* statusTitle_ = nullptr;    // the application title, which many desktops never show
  std::string startTitle_;           // the title before any command set one
  double scale_ = 1.0, fontScale_ = 1.0;
  bool rowsStale_ = true;
  bool scrolling_ = false;
  bool restyle_ = false;
  QLabel* status_ = nullptr;         // the names that cannot be used, and what the last batch did
  std::vector<uint8_t> planMarks_;   // per row of ListBox2: 1 refused, 2 its file is gone
  QSplitter* textSplit_ = nullptr;
  EngineListModel* fileModel_ = nullptr;
  std::unique_ptr<EditorAdapter> adapter_;
  HistoryDialog* history_ = nullptr;  // made when first opened; owned by the window
  std::map<std::string, QMenu*> menus_;
  std::map<std::string, std::string> menuOwner_;  // menu -> the control it was opened on

  std::string shownTree_, shownFilter_, shownFocus_;
  uint64_t shownTreeReads_ = 0;
  std::vector<std::string> shownDrives_, shownFonts_;
  bool maximizeShown_ = false;
  bool maximizedShown_ = false;
  bool quitting_ = false;
  int shownPage_ = 0;
  std::string pressed_;                  // the control a mouse button went down on
  QPoint pressPos_;
  QElapsedTimer lastMove_;
  std::string lastMoveControl_;
  int pressedRow_ = -1;                  // the list row current before a key
  std::map<std::string, bool> radioPressChanged_;
};

}  // namespace qtx
