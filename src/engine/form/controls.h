// The window's controls as plain objects: the data model every handler reads and writes.
// Texts are GBK; editor positions are bytes. The front ends show this state after each handler.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace fs {
struct FolderNames;
}

// Windows virtual-key codes: the handlers test keys by these values.
namespace vk {
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12;
constexpr int Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24;
constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Insert = 0x2D, Delete = 0x2E;
constexpr int F1 = 0x70, F2 = 0x71, F3 = 0x72, F4 = 0x73, F5 = 0x74, F6 = 0x75, F7 = 0x76;
constexpr int F8 = 0x77, F9 = 0x78, F10 = 0x79, F11 = 0x7A, F12 = 0x7B;
}  // namespace vk

enum class MouseButton { Left, Right, Middle };

struct ShiftState {
  bool shift = false, ctrl = false, alt = false;
};

// What a control event carries to its handler.
struct Event {
  std::string sender;  // the control that received the event
  MouseButton button = MouseButton::Left;
  ShiftState shift;
  int key = 0;  // a handler may set it to 0 to swallow the key
  int x = 0, y = 0;
  std::string owner;  // the control a pop-up menu was opened on
  std::vector<std::string> files;  // the files and folders dropped from the desktop, full paths
};

// Colours are stored as the platform's values: 0x00BBGGRR, or negative for a system colour.
namespace colour {
constexpr int64_t Teal = 8421376;
constexpr int64_t BtnFace = -2147483633;
constexpr int64_t Black = 0, White = 0xFFFFFF;
}  // namespace colour

struct TFont {
  std::string Name = "宋体";
  int Size = 9;  // points
  int64_t Color = colour::Teal;
  bool Bold = false;
};

class TControl {
 public:
  explicit TControl(std::string name) : Name(std::move(name)) {}
  virtual ~TControl() = default;
  std::string Name;
  std::string Caption;
  std::string Hint;
  bool Visible = true;
  bool Enabled = true;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int64_t Color = colour::BtnFace;
  TFont Font;
};

// The items of a list. Every access that may change them counts as a change, so a view learns
// whether to show them again from one number instead of reading them all. A list copied from
// another shares its items until either is changed (ListBox4 as a copy of ListBox1 of 300,000
// paths costs nothing more); a reference got from Edit() is not to be kept while the list is
// copied.
class ItemList {
 public:
  using value_type = std::string;
  using const_iterator = std::vector<std::string>::const_iterator;
  using iterator = std::vector<std::string>::iterator;

  ItemList() : v_(std::make_shared<std::vector<std::string>>()) {}
  ItemList(std::initializer_list<std::string> items) : v_(std::make_shared<std::vector<std::string>>(items)) {}
  ItemList(std::vector<std::string> items) : v_(std::make_shared<std::vector<std::string>>(std::move(items))) {}
  ItemList(const ItemList& o) : v_(o.v_) {}
  ItemList& operator=(const ItemList& o) {
    v_ = o.v_;
    Touch();
    return *this;
  }
  ItemList& operator=(std::vector<std::string> items) {
    if (v_.use_count() == 1) *v_ = std::move(items);
    else v_ = std::make_shared<std::vector<std::string>>(std::move(items));
    Touch();
    return *this;
  }
  ItemList& operator=(std::initializer_list<std::string> items) { return *this = std::vector<std::string>(items); }

  operator const std::vector<std::string>&() const { return *v_; }
  const std::vector<std::string>& Vec() const { return *v_; }
  // The items to change in place; counts as one change.
  std::vector<std::string>& Edit() {
    Touch();
    return Own();
  }
  uint64_t Version() const { return version_; }

  size_t size() const { return v_->size(); }
  bool empty() const { return v_->empty(); }
  const std::string& operator[](size_t i) const { return (*v_)[i]; }
  std::string& operator[](size_t i) { return Edit()[i]; }
  const std::string& front() const { return v_->front(); }
  const std::string& back() const { return v_->back(); }
  const_iterator begin() const { return v_->cbegin(); }
  const_iterator end() const { return v_->cend(); }
  iterator begin() { return Edit().begin(); }
  iterator end() { return Edit().end(); }
  void reserve(size_t n) { Own().reserve(n); }
  void push_back(std::string s) { Edit().push_back(std::move(s)); }
  // Gives the room back too: a cleared list of 300,000 items holds nothing while the next is read.
  void clear() {
    if (v_.use_count() == 1) std::vector<std::string>().swap(*v_);
    else v_ = std::make_shared<std::vector<std::string>>();
    Touch();
  }
  // Positions taken before the items were made this list's own stand for the same places after.
  iterator erase(const_iterator i) {
    const auto k = i - v_->cbegin();
    std::vector<std::string>& v = Edit();
    return v.erase(v.begin() + k);
  }
  iterator erase(const_iterator a, const_iterator b) {
    const auto k = a - v_->cbegin(), e = b - v_->cbegin();
    std::vector<std::string>& v = Edit();
    return v.erase(v.begin() + k, v.begin() + e);
  }
  iterator insert(const_iterator i, std::string s) {
    const auto k = i - v_->cbegin();
    std::vector<std::string>& v = Edit();
    return v.insert(v.begin() + k, std::move(s));
  }

  friend bool operator==(const ItemList& a, const ItemList& b) { return *a.v_ == *b.v_; }
  friend bool operator==(const ItemList& a, const std::vector<std::string>& b) { return *a.v_ == b; }

 private:
  void Touch() { version_ = ++g_versions; }
  // The items as this list's own: a copy of them first while another list shares them.
  std::vector<std::string>& Own() {
    if (v_.use_count() > 1) v_ = std::make_shared<std::vector<std::string>>(*v_);
    return *v_;
  }
  static inline uint64_t g_versions = 0;  // versions never repeat, also across lists
  std::shared_ptr<std::vector<std::string>> v_;  // never null
  uint64_t version_ = 0;
};

// Reads a list at an index, raising the platform's list-index error when it is outside.
const std::string& At(const ItemList& items, long i);

// A multi-selection list box of GBK items. The selection is kept in step with the items by
// the member functions; code that rewrites Items directly keeps the count or calls ClearSelection.
class TListBox : public TControl {
 public:
  using TControl::TControl;
  ItemList Items;
  int ItemIndex = -1;  // the current item, -1 for none
  int TopIndex = 0;
  int ScrollWidth = 0;  // horizontal scroll range in pixels
  bool MultiSelect = true;

  int Count() const { return static_cast<int>(Items.size()); }
  void Add(std::string s) { Items.push_back(std::move(s)); }
  void Clear();
  void Delete(int i);
  void Insert(int i, std::string s);
  void Assign(const std::vector<std::string>& items);  // replaces items, clears selection and index
  void ShareItems(const ItemList& items);              // as Assign, sharing the other list's items

  bool Selected(int i) const { return i >= 0 && static_cast<size_t>(i) < sel_.size() && sel_[i]; }
  void SetSelected(int i, bool on);
  int SelCount() const;
  std::vector<int> SelectedIndices() const;
  void ClearSelection() {
    sel_.clear();
    ++selectionVersion_;
  }
  // Counts changes of the selection, as Items.Version() counts changes of the items.
  uint64_t SelectionVersion() const { return selectionVersion_; }

 private:
  std::vector<bool> sel_;
  uint64_t selectionVersion_ = 0;
};

// One-line edit field; setting Text runs OnChange when the text changes, as typing would.
class TEdit : public TControl {
 public:
  using TControl::TControl;
  const std::string& Text() const { return text_; }
  void SetText(const std::string& t);
  void SetTextSilently(const std::string& t) { text_ = t; }
  void SelectAll() { SelStart = 0; SelLength = static_cast<int>(text_.size()); }
  int SelStart = 0, SelLength = 0;
  bool UpperCase = false;  // Latin letters shown in capitals
  std::function<void()> OnChange;

 private:
  std::string text_;
};

class TCheckBox : public TControl {
 public:
  using TControl::TControl;
  bool Checked = false;
};

// Radio buttons of one group: checking one unchecks the others of the group.
class TRadioButton : public TControl {
 public:
  using TControl::TControl;
  bool Checked() const { return checked_; }
  void SetChecked(bool on);
  std::vector<TRadioButton*>* Group = nullptr;

 private:
  bool checked_ = false;
};

class TComboBox : public TControl {
 public:
  using TControl::TControl;
  std::vector<std::string> Items;
  int ItemIndex = -1;
  const std::string& Text() const { return text_; }
  void SetText(const std::string& t);
  void SetTextSilently(const std::string& t) { text_ = t; }
  std::function<void()> OnChange;

 private:
  std::string text_;
};

// The file-type filter box: a list "label|mask|label|mask|...".
class TFilterComboBox : public TControl {
 public:
  using TControl::TControl;
  std::string Filter;
  int ItemIndex = 0;
  std::vector<std::pair<std::string, std::string>> Entries() const;  // (label, mask)
  std::string Mask() const;  // the mask of the chosen entry, "*.*" when none
};

class TDriveComboBox : public TControl {
 public:
  using TControl::TControl;
  std::vector<std::string> Drives;  // mounted volumes, "/" first
  std::string Drive = "/";
};

class TDirectoryListBox : public TControl {
 public:
  using TControl::TControl;
  std::string Directory;  // the browsed folder, GBK, without a trailing slash except "/"
  uint64_t Reads = 0;     // counts the changes on disk the tree has to read again
};

// Entries of one folder matching a mask: files as names, folders as "[name]".
class TFileListBox : public TControl {
 public:
  using TControl::TControl;
  std::string Directory;
  std::string Mask = "*.*";
  ItemList Items;
  int ItemIndex = -1;
  // Per item, whether it is a folder (shown "[name]"): a file whose name starts with "[" or ends
  // with "]" is still a file. Items set without it are files.
  std::vector<char> Folder;
  bool IsFolder(size_t i) const { return i < Folder.size() && Folder[i]; }
  void Update();  // re-read Directory
  // The names Update read, as the disk gave them: a batch soon after takes them instead of
  // reading the folder again, where the folder shows no change since (null: none kept).
  std::shared_ptr<fs::FolderNames> Listed;
};

// The rich-text editor FnemYenf5: GBK text, selection in bytes (0-based start).
class TRichEdit : public TControl {
 public:
  using TControl::TControl;
  std::string Text;
  int SelStart = 0, SelLength = 0;
  bool PlainText = false;
  bool Modified = false;
  bool ReadOnly = false;
  int TopLine = 0;  // first visible hard line, 0-based
  int PageRequest = 0;      // pages the view is to scroll (negative: up); the front end does it and clears it
  bool HandCursor = false;  // the mouse cursor over the editor is the hand

  std::string SelText() const;
  void SetSelText(const std::string& t);  // replaces the selection; the caret goes after it
  int LineCount() const;
  std::vector<std::string> Lines() const;  // hard lines (CR LF, CR or LF end a line)
  int LineFromPos(int pos) const;          // 0-based line of a byte position
  int LineStart(int line) const;           // byte position of a line's first byte
};

class TMenuItem : public TControl {
 public:
  using TControl::TControl;
  bool Checked = false;
};

class TPageControl : public TControl {
 public:
  using TControl::TControl;
  int ActivePage = 2;  // 2 = TabSheet2 (rename), 3 = TabSheet3 (text)
};
