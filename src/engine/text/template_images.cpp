/*
 * Copies a template's images and its icon through the rewrite journal. CopyImages works out each
 * target path and hands it to CopyOne, which reads the source whole, creates the target's folders
 * and then writes.
 */
#include "text/template_images.h"

#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"

namespace {

void CopyOne(const std::string& from, const std::string& to, RewriteJournal& journal) {
  if (!fs::FileExists(from)) return;
  std::string data;
  if (!fs::ReadFile(from, data)) return;
  try {
    size_t slash = to.rfind('/');
    if (slash != std::string::npos && slash > 0) fs::ForceDirectories(to.substr(0, slash));
    journal.Write(to, data);
  } catch (const EngineError&) {
    // a copy that fails is passed over, as the other copies go on
  }
}

}  // namespace

void CopyImages(const std::vector<std::string>& images, const std::string& library, const std::string& targetFolder,
                const std::string& iconSource, const std::string& iconTarget, RewriteJournal& journal) {
  for (const std::string& image : images) {
    // Example: with library "lib/", the image "lib/a/b.png" keeps "a/b.png" below the target. An
    // image equal to library, or outside it, falls back to its file name.
    std::string rest = image.size() > library.size() && image.compare(0, library.size(), library) == 0
                           ? image.substr(library.size())
                           : ExtractFileName(image);
    if (rest.empty()) continue;
    CopyOne(image, targetFolder + rest, journal);
  }
  if (!iconSource.empty()) CopyOne(iconSource, iconTarget, journal);
}
