/*
 * Helpers over the list box and rich editor: the selected item, every item rewritten in place, and
 * the editor's text saved only over a file already there.
 */
#include "form/list_helpers.h"

#include "base/fs.h"
#include "base/helpers.h"

void SelectedItem(const TListBox& list, std::string& out) {
  if (list.Items.empty()) return;
  if (list.ItemIndex < 0 || list.ItemIndex >= list.Count()) out.clear();
  else out = list.Items[list.ItemIndex];
}

void PadListLeft(TListBox& list, const std::string& pattern) {
  for (auto& item : list.Items) item = PadLeftTo(item, pattern);
}

void FillList(TListBox& list, const std::string& text) {
  for (auto& item : list.Items) item = text;
}

void SaveEditorToFile(TRichEdit& editor, const std::string& path, bool plain) {
  editor.PlainText = plain;
  // A missing file is not created.
  if (fs::FileExists(path)) SaveFileText(path, editor.Text);
}
