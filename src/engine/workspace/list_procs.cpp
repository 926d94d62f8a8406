/*
 * Procedures on TListBox items shared by several commands: joining two lists, deleting or keeping
 * the selection, reading and writing list files, and filtering by byte class or by file name. The
 * owner-taking forms act only when the named control is the list passed in. Each procedure builds
 * its result in a separate vector and puts it in place with one Assign, so a source that is also
 * the destination is read whole before it is replaced.
 */
#include "workspace/list_procs.h"

#include <algorithm>

#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/trash.h"

void JoinLists(const TListBox& a, const TListBox& b, TListBox& d) {
  // a or b may be d itself: build apart, then put in place.
  std::vector<std::string> out;
  out.reserve(a.Items.size());
  // When a and b are the same list, each item is copied unchanged rather than joined with itself.
  bool same = &a == &b;
  for (size_t i = 0; i < a.Items.size(); ++i) {
    if (same) {
      out.push_back(a.Items[i]);
    } else if (i < b.Items.size()) {
      out.push_back(a.Items[i] + b.Items[i]);
    } else {
      // The rows joined so far are stored before the throw, so d is left partly joined.
      d.Assign(out);
      throw EListError(static_cast<long>(i));
    }
  }
  d.Assign(out);
}

std::string DeleteSelected(const std::string& owner, TListBox& list, bool alsoFiles, const std::string& exeDir) {
  if (owner != list.Name) return {};
  std::vector<std::string> kept, removed;
  kept.reserve(list.Items.size());
  // Splits the items into kept and removed, each in list order.
  for (int i = 0; i < list.Count(); ++i) (list.Selected(i) ? removed : kept).push_back(list.Items[i]);
  if (removed.empty()) return {};
  int index = list.ItemIndex;
  list.Assign(kept);  // one pass: removing items one by one is quadratic on long lists
  // Clamps the old index to the shorter list: index 7 with 4 items left gives 3, and with none
  // left it gives -1.
  list.ItemIndex = std::min(index, list.Count() - 1);
  if (!alsoFiles) return {};
  // The trash takes read-only files as they are: a file put back keeps its mode.
  TrashCan trash(exeDir);
  std::string why;
  // Each path's own failure reason is dropped; only files that no trash could take are reported,
  // through NoTrashMessage.
  for (const std::string& path : removed) trash.Move(path, why, /*foldersToo=*/false);
  return trash.NoTrashMessage();
}

void KeepSelected(const std::string& owner, TListBox& list) {
  if (owner != list.Name) return;
  std::vector<std::string> kept;
  // Selected indices outside the list are skipped.
  for (int i : list.SelectedIndices())
    if (i >= 0 && i < list.Count()) kept.push_back(list.Items[i]);
  list.Assign(kept);
}

std::vector<std::string> ListFileItems(const std::string& text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find_first_of("\r\n", i);
    if (j == std::string::npos) {
      lines.push_back(text.substr(i));
      break;
    }
    lines.push_back(text.substr(i, j - i));
    // CR LF counts as one line end; a lone CR or a lone LF each ends a line.
    if (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ++j;
    i = j + 1;
  }
  // Drops the last line: "a\r\nb\r\n\r\n" gives "a", "b", "" and so the items "a" and "b"; "a\nb"
  // gives only "a".
  if (!lines.empty()) lines.pop_back();
  return lines;
}

void SaveListFile(const std::vector<std::string>& items, const std::string& path) {
  SaveFileText(path, ListFileText(items));
}

bool LoadListFile(TListBox& list, const std::string& path) {
  if (!fs::FileExists(path)) return false;
  std::string text;
  if (!fs::ReadFile(path, text)) throw EInOutError("Cannot open file \"" + path + "\"");
  list.Assign(ListFileItems(text));
  return true;
}

namespace {

// Whether byte c belongs to class cls: 1 keeps bytes 0x7F and up, 2 keeps bytes up to 0x7E, 3
// keeps digits and bytes 0x7F and up, 4 keeps digits only, 5 keeps non-digits, 6 keeps 0x21 to
// 0x7E, 7 and 8 keep 0x21 and up, 9 keeps bytes up to 0x20 and from 0x7F. Any other class keeps
// every byte.
bool Keeps(unsigned char c, int cls) {
  bool digit = c >= '0' && c <= '9';
  switch (cls) {
    case 1: return c >= 0x7F;
    case 2: return c <= 0x7E;
    case 3: return digit || c >= 0x7F;
    case 4: return digit;
    case 5: return !digit;
    case 6: return c >= 0x21 && c <= 0x7E;
    case 7:
    case 8: return c >= 0x21;
    case 9: return c <= 0x20 || c >= 0x7F;
    default: return true;
  }
}

}  // namespace

std::string FilterCharsOf(const std::string& item, int cls) {
  std::string kept;
  kept.reserve(item.size());
  for (char c : item)
    if (Keeps(static_cast<unsigned char>(c), cls)) kept += c;
  // Only class 7 also runs the kept bytes through SanitizeName.
  return cls == 7 ? SanitizeName(kept) : kept;
}

void FilterChars(TListBox& list, int cls) {
  for (std::string& item : list.Items) item = FilterCharsOf(item, cls);
}

void FilterByName(const TListBox& source, TListBox& target, const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& item : source.Items) {
    std::string name = ExtractFileName(item);
    // The file name less the part ExtractFileExt returns.
    std::string base = name.substr(0, name.size() - ExtractFileExt(name).size());
    // An empty text matches every item, since find of an empty string returns 0.
    if (base.find(text) != std::string::npos) out.push_back(item);
  }
  target.Assign(out);
}

void FilterByName(const std::string& owner, TListBox& list, const std::string& text) {
  if (owner == list.Name) FilterByName(list, list, text);
}
