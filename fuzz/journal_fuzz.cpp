// The journal reader and both restores on any journal text, acting on a small folder of files
// and folders laid out anew for every input. "@" in an input stands for that folder's path.
// Pairs that could reach outside it (a side not below it, a ".." component) are read and split
// but not restored, so a mutated input never touches the machine's own files.
#include <cstdint>
#include <string>

#include "base/errors.h"
#include "undo/journal.h"
#include "base/progress.h"
#include "fuzz_support.h"
#include "undo/restore.h"

namespace {

void Lay(const std::string& d) {
  for (const char* dir : {"/d", "/d/a", "/e"}) fs::CreateDir(d + dir);
  for (const char* f : {"/d/a.txt", "/d/b.txt", "/d/=x.txt", "/d/sp = eq.txt", "/d/a=b.txt", "/e/c.txt"})
    fuzz::WriteRaw(d + f, "x");
  fuzz::WriteRaw(d + "/d/\xB5\xDA" "1\xD5\xC2.txt", "gbk");          // 第1章.txt in GBK bytes
  fuzz::WriteRaw(d + "/d/\xE7\xAC\xAC" "2\xE7\xAB\xA0.txt", "utf8");  // 第2章.txt in UTF-8
}

// Every absolute path a split of the pair could give lies below the sandbox.
bool Confined(const std::string& pair, const std::string& box) {
  if (pair.find("/..") != std::string::npos) return false;
  auto below = [&](size_t at) { return pair.compare(at, box.size() + 1, box + "/") == 0; };
  size_t start = pair.find_first_not_of(' ');
  if (start == std::string::npos || !below(start)) return false;
  for (size_t p = pair.find('='); p != std::string::npos; p = pair.find('=', p + 1)) {
    size_t next = pair.find_first_not_of(' ', p + 1);
    if (next != std::string::npos && pair[next] == '/' && !below(next)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ClearSandbox();
  const std::string& box = fuzz::Sandbox();
  Lay(box);
  std::string path = box + "/ren.ini";
  fuzz::WriteRaw(path, fuzz::WithSandbox(data, size));
  JournalText read = ReadJournal(path);
  if (read.beforeCoding.size() != read.pairs.size()) __builtin_trap();
  JournalText safe;
  for (size_t k = 0; k < read.pairs.size(); ++k) {
    std::string now, before;
    SplitJournalPair(read.pairs[k], now, before);
    if (!Confined(read.pairs[k], box)) continue;
    safe.pairs.push_back(read.pairs[k]);
    safe.beforeCoding.push_back(read.beforeCoding[k]);
  }
  SilentProgress progress;
  try {
    RestoreRenameJournal(safe, progress);
    RestoreMoveJournal(safe, progress);
  } catch (const EngineError&) {
    // a path the lookup refuses ends the restore with its message, as in the window
  }
  return 0;
}
