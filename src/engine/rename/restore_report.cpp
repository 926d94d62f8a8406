/*
 * Builds the restore message: the headline, then the changed list and the failed list, each under
 * its heading only when non-empty, every piece on a new CRLF line.
 */
#include "rename/restore_report.h"

void AddNamed(std::string& text, const char* heading, const std::vector<std::string>& files) {
  if (files.empty()) return;
  text += "\r\n" + std::string(heading);
  // With 25 files, 20 names are shown, then a line giving the total of 25.
  const size_t shown = 20;
  for (size_t i = 0; i < files.size() && i < shown; ++i) text += "\r\n" + files[i];
  if (files.size() > shown) text += "\r\n……（共 " + std::to_string(files.size()) + " 个）";
}

std::string RestoreReport(const std::string& headline, const char* changedHeading, const std::vector<std::string>& changed,
                          const char* failedHeading, const std::vector<std::string>& failed) {
  std::string text = headline;
  AddNamed(text, changedHeading, changed);
  AddNamed(text, failedHeading, failed);
  return text;
}
