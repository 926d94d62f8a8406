// The window's controls as one table: name, kind, parent, caption, hint, default text, place and
// look. The form declares and sets up its controls from it, the Qt window builds its widgets from
// it, and the tests compare both with it. The rows are in control_table.inc.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "form/controls.h"

enum class ControlKind : uint8_t {
  Window,      // Form1
  Pages,       // the tab control
  Page,        // a tab of it
  Panel,
  Group,       // a group box: a captioned frame
  Button,
  Check,
  Radio,       // radio buttons with one parent form one group
  Edit,
  List,        // a multi-selection list box
  DriveBox,    // the volumes
  FilterBox,   // the file-type masks
  FolderTree,
  FileList,
  Image,
  FontBox,     // the editor's font names
  Spin,        // up and down arrows
  Editor,      // the rich-text editor
  ToolBar,
  Status,      // a button in the window's status line
  PopupMenu,   // its entries are in the menu tree of the command map
};

// The engine's class for each kind: the form declares every control with it.
template <ControlKind K>
struct ControlClassOf {
  using type = TControl;
};
#define QUORVEL_CONTROL_CLASS(Kind, Class) \
  template <>                              \
  struct ControlClassOf<ControlKind::Kind> { \
    using type = Class;                    \
  };
QUORVEL_CONTROL_CLASS(Pages, TPageControl)
QUORVEL_CONTROL_CLASS(Check, TCheckBox)
QUORVEL_CONTROL_CLASS(Radio, TRadioButton)
QUORVEL_CONTROL_CLASS(Edit, TEdit)
QUORVEL_CONTROL_CLASS(List, TListBox)
QUORVEL_CONTROL_CLASS(DriveBox, TDriveComboBox)
QUORVEL_CONTROL_CLASS(FilterBox, TFilterComboBox)
QUORVEL_CONTROL_CLASS(FolderTree, TDirectoryListBox)
QUORVEL_CONTROL_CLASS(FileList, TFileListBox)
QUORVEL_CONTROL_CLASS(FontBox, TComboBox)
QUORVEL_CONTROL_CLASS(Editor, TRichEdit)
#undef QUORVEL_CONTROL_CLASS
template <ControlKind K>
using ControlClass = typename ControlClassOf<K>::type;

// Pixels in the parent, as the window is described. Qt lays the widgets out from them: rows
// from the tops, columns from the lefts.
struct ControlPlace {
  int left = 0, top = 0, width = 0, height = 0;
};

// How a control looks and follows its parent.
namespace look {
constexpr unsigned Bold = 1 << 0;
constexpr unsigned Underline = 1 << 1;
constexpr unsigned UpperCase = 1 << 2;    // Latin letters shown in capitals
constexpr unsigned Lowered = 1 << 3;      // a panel's bevel
constexpr unsigned Floating = 1 << 4;     // can be dragged off and docked again
constexpr unsigned SplitDrag = 1 << 5;    // its border with the next such sibling is dragged
constexpr unsigned DragSource = 1 << 6;   // starts drags by itself
constexpr unsigned Fill = 1 << 7;         // fills its parent
constexpr unsigned GrowX = 1 << 8;        // takes the width its parent gains
constexpr unsigned GrowY = 1 << 9;        // takes the height its parent gains
constexpr unsigned Hidden = 1 << 10;      // not shown until a command shows it
}  // namespace look

// A font other than the default of TFont; name nullptr keeps the default.
struct FontSpec {
  const char* name = nullptr;
  int size = 0;  // points
  int64_t colour = colour::Teal;
  bool bold = false;
};

struct ControlSpec {
  const char* name = "";
  ControlKind kind = ControlKind::Panel;
  const char* parent = "";   // empty for the window
  const char* caption = "";  // GBK, as every text here
  const char* hint = "";
  const char* text = "";     // default text of a field or the editor; a filter box's "label|mask|..."
  ControlPlace place{};
  unsigned looks = 0;
  FontSpec font{};
  const char* menu = "";     // the pop-up menu a right click (a status button: a click) opens

  bool Has(unsigned l) const { return (looks & l) != 0; }
};

// Every control, parents before their children, siblings in the order they are arranged.
const std::vector<ControlSpec>& ControlTable();
// The row of a control; nullptr when there is none of that name.
const ControlSpec* FindControlSpec(const std::string& name);
// The rows whose parent is parent, in table order.
std::vector<const ControlSpec*> ChildrenOf(const std::string& parent);
