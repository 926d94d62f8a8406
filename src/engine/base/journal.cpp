/*
 * Names journal files folder + stem + ".ini", then "-2", "-3" and upwards, trying each number from
 * 1 in turn. Reads their "new-old" pairs back. WriteJournal builds the text once and writes it
 * only under a name that nothing holds. SplitJournalPair asks the disk which "=" separates the two
 * names.
 */
#include "base/journal.h"

#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "base/ini.h"

namespace {

std::string Candidate(const std::string& folder, const std::string& stem, int k) {
  std::string path = folder + stem;
  // With stem "ren", k=1 gives "ren.ini" and k=3 gives "ren-3.ini".
  if (k != 1) path += '-' + std::to_string(k);
  return path + ".ini";
}

// Far more journals of one name than a person makes; past it something else is wrong.
constexpr int kMaxCounter = 1000000;

}  // namespace

std::string FreeJournalPath(const std::string& folder, const std::string& stem) {
  for (int k = 1; k <= kMaxCounter; ++k) {
    std::string p = Candidate(folder, stem, k);
    if (!fs::Exists(p)) return p;
  }
  throw EInOutError("No free journal name for " + folder + stem + ".ini");
}

std::string WriteJournal(const std::string& folder, const std::string& stem, const std::vector<std::string>& lines) {
  // The extra CR LF after the lines' own line ends leaves a blank last line.
  std::string text = ListFileText(lines) + "\r\n";
  for (int k = 1; k <= kMaxCounter; ++k) {
    std::string p = Candidate(folder, stem, k);
    if (fs::Exists(p)) continue;
    if (fs::WriteFileDurably(p, text, false)) return p;
    // Taken in the meantime by someone else: try the next name; any other failure ends here.
    if (!fs::Exists(p)) throw EInOutError("Cannot create file \"" + p + "\"");
  }
  throw EInOutError("No free journal name for " + folder + stem + ".ini");
}

std::vector<std::string> ReadJournalPairs(const std::string& path) {
  // IniFile reads the file when it is built. A file that cannot be read gives no section, so the
  // list comes back empty.
  return IniFile(path).ReadSectionValues("new-old");
}

bool SplitJournalPair(const std::string& pair, std::string& now, std::string& before) {
  size_t first = pair.find('=');
  if (first == std::string::npos) return false;
  size_t eq = first;
  // For "a=b.txt=c.txt" where only "a=b.txt" exists, p tries 1 ("a" is missing) and then 7. This
  // gives now "a=b.txt" and before "c.txt". If neither left side exists, eq stays at 1.
  for (size_t p = first; p != std::string::npos; p = pair.find('=', p + 1)) {
    if (fs::Exists(pair.substr(0, p))) {
      eq = p;
      break;
    }
  }
  now = pair.substr(0, eq);
  before = pair.substr(eq + 1);
  return true;
}
