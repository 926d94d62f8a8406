// The list-file reader: one item per line (CR LF, LF or CR), the last line dropped.
#include <cstdint>
#include <string>
#include <vector>

#include "form/controls.h"
#include "base/helpers.h"
#include "fuzz_support.h"
#include "workspace/list_procs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> items = ListFileItems(text);
  // Items without line breaks come back from the file the writer makes of them.
  bool plain = true;
  for (const std::string& item : items) plain = plain && item.find_first_of("\r\n") == std::string::npos;
  if (plain && ListFileItems(ListFileText(items) + "\r\n") != items) __builtin_trap();
  // And through a file on disk.
  fuzz::ClearSandbox();
  std::string path = fuzz::Sandbox() + "/listbox2S.txt";
  fuzz::WriteRaw(path, text);
  TListBox list("ListBox2");
  if (!LoadListFile(list, path)) __builtin_trap();
  if (list.Items.size() != items.size()) __builtin_trap();
  return 0;
}
