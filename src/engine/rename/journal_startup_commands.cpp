// At start-up: the journals of batches that a kill or a crash cut short are completed from their
// companions (so the restore dialog finds each holding exactly the steps that took place), and
// the temporary files such a kill left beside the journals, in the program folder and in the
// folder the program starts in are removed, where they are provably the program's own.
#include "form/form.h"
#include "base/fs.h"
#include "base/temp_files.h"
#include "undo/step_journal.h"

namespace {

const char* const kJournalFolders[] = {"改名日记/", "移动日记/", "创建日记/"};

void TidyAfterAKill(TForm1& f) {
  for (const char* folder : kJournalFolders) {
    CompleteJournalsIn(f.ExeDir + folder);
    fs::RemoveStrayTempFiles(f.ExeDir + folder);
  }
  fs::RemoveStrayTempFiles(f.ExeDir);
  fs::RemoveStrayTempFiles(fs::CurrentDir());
}

}  // namespace

static RegisterStartup journalStartup(&TidyAfterAKill);
