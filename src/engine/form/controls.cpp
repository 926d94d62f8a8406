/*
 * Implements the controls' behaviour on plain data: list boxes keep a selection beside their
 * items, edit and combo texts report changes, radio buttons uncheck the rest of their group,
 * filter strings are split into entries, a folder is listed into a file list, and the editor's
 * text is measured in byte-based lines. ItemList carries the items, so every changing access here
 * raises the list's version. The selection is grown on demand, so it may be shorter than the
 * items. Line methods treat CR LF, a lone CR or a lone LF each as one line end.
 */
#include "form/controls.h"

#include <algorithm>

#include "base/convert.h"
#include "base/fs.h"

// Goes through Vec(), so reading never counts as a change and never unshares items held by another
// list.
const std::string& At(const ItemList& items, long i) { return At(items.Vec(), i); }

void TListBox::Clear() {
  Items.clear();
  ClearSelection();
  ItemIndex = -1;
  // Only Clear resets TopIndex; Assign and ShareItems leave it.
  TopIndex = 0;
}

void TListBox::Delete(int i) {
  if (i < 0 || i >= Count()) return;
  Items.erase(Items.begin() + i);
  // The flag goes only when the selection reaches that far, which keeps later flags beside their
  // items.
  if (static_cast<size_t>(i) < sel_.size()) sel_.erase(sel_.begin() + i), ++selectionVersion_;
  // ItemIndex is not shifted, only clamped: with 3 items and ItemIndex 2, deleting any item leaves
  // it at 1; an emptied list gives -1.
  if (ItemIndex >= Count()) ItemIndex = Count() - 1;
}

void TListBox::Insert(int i, std::string s) {
  // An index of -5 inserts first; one past Count appends.
  i = std::clamp(i, 0, Count());
  Items.insert(Items.begin() + i, std::move(s));
  // The new item starts unselected; a shorter selection needs no entry, since missing flags read
  // as false.
  if (static_cast<size_t>(i) < sel_.size()) sel_.insert(sel_.begin() + i, false), ++selectionVersion_;
}

void TListBox::Assign(const std::vector<std::string>& items) {
  // Copies the vector into the list; ShareItems below shares the other list's items instead.
  Items = items;
  ClearSelection();
  ItemIndex = -1;
}

void TListBox::ShareItems(const ItemList& items) {
  Items = items;
  ClearSelection();
  ItemIndex = -1;
}

void TListBox::SetSelected(int i, bool on) {
  if (i < 0 || i >= Count()) return;
  // The selection grows to the item count on first use, new flags false.
  if (sel_.size() < Items.size()) sel_.resize(Items.size(), false);
  // The version moves only when the flag really changes.
  if (sel_[i] != on) ++selectionVersion_;
  sel_[i] = on;
}

int TListBox::SelCount() const {
  int n = 0;
  // Both bounds are needed: after Items is rewritten directly, flags may run past the items and
  // are ignored.
  for (size_t i = 0; i < sel_.size() && i < Items.size(); ++i) n += sel_[i];
  return n;
}

std::vector<int> TListBox::SelectedIndices() const {
  std::vector<int> v;
  for (size_t i = 0; i < sel_.size() && i < Items.size(); ++i)
    if (sel_[i]) v.push_back(static_cast<int>(i));
  return v;
}

void TEdit::SetText(const std::string& t) {
  // Setting the same text runs no OnChange.
  if (t == text_) return;
  text_ = t;
  if (OnChange) OnChange();
}

void TRadioButton::SetChecked(bool on) {
  if (on && Group)
    for (TRadioButton* r : *Group)
      if (r != this) r->checked_ = false;
  checked_ = on;
}

void TComboBox::SetText(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  if (OnChange) OnChange();
}

std::vector<std::pair<std::string, std::string>> TFilterComboBox::Entries() const {
  std::vector<std::pair<std::string, std::string>> out;
  std::vector<std::string> parts;
  size_t i = 0;
  // Using <= keeps a last empty piece: "a|b|" gives "a", "b", "".
  while (i <= Filter.size()) {
    size_t j = Filter.find('|', i);
    if (j == std::string::npos) j = Filter.size();
    parts.push_back(Filter.substr(i, j - i));
    i = j + 1;
  }
  // Pieces are paired in order and an odd last piece is dropped; "Text|*.txt|All|*.*" gives two
  // entries, an empty Filter none.
  for (size_t k = 0; k + 1 < parts.size(); k += 2) out.emplace_back(parts[k], parts[k + 1]);
  return out;
}

std::string TFilterComboBox::Mask() const {
  auto e = Entries();
  // Any index without an entry, including every index of an empty filter, gives "*.*".
  if (ItemIndex < 0 || ItemIndex >= static_cast<int>(e.size())) return "*.*";
  return e[ItemIndex].second;
}

void TFileListBox::Update() {
  // The old names go before the folder is read again: a folder of 300,000 names is never held
  // twice.
  Items.clear();
  Folder.clear();
  // Everything is emptied first, so a folder that cannot be read leaves an empty list, not the old
  // one.
  Listed.reset();
  // Names are then taken without testing the mask.
  bool all = Mask == "*.*";
  // The folder itself and its parent come first, as a Windows listing gives them.
  std::vector<std::string> first;
  if (all || fs::MatchesMask(".", Mask)) first.push_back("[.]");
  // The root has no parent entry.
  if (Directory != "/" && (all || fs::MatchesMask("..", Mask))) first.push_back("[..]");
  // The names are read into the list itself, after room for those.
  std::vector<std::string> items;
  std::vector<char> folder;
  auto listed = std::make_shared<fs::FolderNames>();
  if (!fs::ListNames(Directory, items, folder, first.size(), listed.get())) return;
  // Listed stays null unless the read says it is provable.
  if (listed->provable) Listed = std::move(listed);
  for (size_t i = 0; i < first.size(); ++i) items[i] = std::move(first[i]), folder[i] = 1;
  size_t kept = first.size();
  for (size_t i = first.size(); i < items.size(); ++i) {
    // The mask is tested on the bare name, before folders get their brackets.
    if (!all && !fs::MatchesMask(items[i], Mask)) continue;
    if (folder[i]) items[i] = "[" + items[i] + "]";
    // Matching names are moved down over skipped ones and their folder flags move with them; kept
    // never passes i.
    if (kept != i) {
      items[kept] = std::move(items[i]);
      folder[kept] = folder[i];
    }
    ++kept;
  }
  items.resize(kept);
  folder.resize(kept);
  Items = std::move(items);
  Folder = std::move(folder);
  // An index still in range is kept.
  if (ItemIndex >= static_cast<int>(Items.size())) ItemIndex = -1;
}

std::string TRichEdit::SelText() const {
  // Both values are clamped: on "abcdef", SelStart 4 and SelLength 10 give "ef"; a negative start
  // reads from 0.
  size_t s = std::min<size_t>(std::max(SelStart, 0), Text.size());
  size_t l = std::min<size_t>(std::max(SelLength, 0), Text.size() - s);
  return Text.substr(s, l);
}

void TRichEdit::SetSelText(const std::string& t) {
  size_t s = std::min<size_t>(std::max(SelStart, 0), Text.size());
  size_t l = std::min<size_t>(std::max(SelLength, 0), Text.size() - s);
  Text.replace(s, l, t);
  SelStart = static_cast<int>(s + t.size());
  SelLength = 0;
  // Set even when nothing was replaced and nothing inserted.
  Modified = true;
}

std::vector<std::string> TRichEdit::Lines() const {
  std::vector<std::string> v;
  size_t i = 0, n = Text.size();
  while (i < n) {
    // CR LF is one end, a lone CR or LF one each; "a\r\n\nb" gives "a", "", "b", and a final line
    // end adds no empty line.
    size_t j = Text.find_first_of("\r\n", i);
    if (j == std::string::npos) {
      v.push_back(Text.substr(i));
      break;
    }
    v.push_back(Text.substr(i, j - i));
    i = j + ((Text[j] == '\r' && j + 1 < n && Text[j + 1] == '\n') ? 2 : 1);
  }
  return v;
}

int TRichEdit::LineCount() const {
  int count = 0;
  size_t i = 0, n = Text.size();
  while (i < n) {
    size_t j = Text.find_first_of("\r\n", i);
    // Walks as Lines does, so the count equals Lines().size().
    ++count;
    if (j == std::string::npos) break;
    i = j + ((Text[j] == '\r' && j + 1 < n && Text[j + 1] == '\n') ? 2 : 1);
  }
  return count;
}

int TRichEdit::LineFromPos(int pos) const {
  int line = 0;
  size_t n = std::min<size_t>(std::max(pos, 0), Text.size());
  for (size_t i = 0; i < n; ++i) {
    if (Text[i] == '\n') ++line;
    else if (Text[i] == '\r' && !(i + 1 < Text.size() && Text[i + 1] == '\n')) ++line;
  }
  return line;
}

int TRichEdit::LineStart(int line) const {
  if (line <= 0) return 0;
  int cur = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    bool end = Text[i] == '\n' || (Text[i] == '\r' && !(i + 1 < Text.size() && Text[i + 1] == '\n'));
    if (end && ++cur == line) return static_cast<int>(i + 1);
  }
  // A line past the last end starts at the text's end.
  return static_cast<int>(Text.size());
}
