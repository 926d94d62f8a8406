// A journal's companion on any records after its header: read, settled where a record leaves
// steps open, turned into the journal's lines and restored, acting on a small folder laid out
// anew for every input. The header names that folder, so the records' paths are below it; an
// input naming any other path (one beginning with "/", or holding "..") is read but not acted on.
#include <cstdint>
#include <string>

#include "base/errors.h"
#include "base/progress.h"
#include "fuzz_support.h"
#include "undo/restore.h"
#include "undo/step_journal.h"

namespace {

void Lay(const std::string& d) {
  for (const char* dir : {"/d", "/d/a", "/e"}) fs::CreateDir(d + dir);
  for (const char* f : {"/d/a.txt", "/d/b.txt", "/d/=x.txt", "/e/c.txt", "/d/.quorvel-exchange-1"})
    fuzz::WriteRaw(d + f, "x");
}

bool Confined(const std::string& path, const std::string& box) {
  return path.empty() || (path.compare(0, box.size() + 1, box + "/") == 0 && path.find("/..") == std::string::npos &&
                          path.find("/./") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ClearSandbox();
  const std::string& box = fuzz::Sandbox();
  Lay(box);
  static const char* const kinds[] = {"rename", "move", "create", "encoding"};
  std::string records(reinterpret_cast<const char*>(data), size);
  const char* kind = kinds[size ? data[0] % 4 : 0];
  std::string header = std::string("quorvel-steps 1\nkind ") + kind + "\nfolder " + std::to_string(box.size() + 1) + " " +
                       box + "/\ntime 2026-1-5 10:00:00\ntoken 0123456789abcdef\n";
  std::string journal = box + "/ren.ini";
  fuzz::WriteRaw(CompanionOf(journal), header + records);
  StepRecord record;
  if (!ReadStepRecord(CompanionOf(journal), record)) __builtin_trap();
  for (size_t i = 0; i < record.steps.size(); ++i) {
    if (record.steps[i].number != i + 1) __builtin_trap();
    if (!Confined(record.steps[i].step.from, box) || !Confined(record.steps[i].step.to, box)) return 0;
  }
  std::vector<std::string> lines = JournalLinesOf(record);
  if (lines.empty() || lines[0][0] != '[') __builtin_trap();
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  fuzz::WriteRaw(journal, text + "\r\n");
  SilentProgress progress;
  try {
    StepRecord settled;
    if (StepsOfJournal(journal, settled)) RestoreSteps(journal, settled, progress);
  } catch (const EngineError&) {
    // a path the lookup refuses ends the restore with its message, as in the window
  }
  return 0;
}
