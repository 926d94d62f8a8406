// Files a command generates beside the user's own: never written over an existing file except
// through the rewrite journal, so a batch that replaced something can be restored.
#pragma once
#include <string>
#include <vector>

class RewriteJournal;

enum class Generated {
  Created,    // no file stood there
  Replaced,   // the old content is kept in the journal
  Unchanged,  // the file held these bytes already
  Skipped,    // textOnly, and the file there is not text
};

// Writes data to path. Raises EInOutError when it cannot be written (also where a folder or a
// broken link stands at path).
Generated WriteGenerated(RewriteJournal& journal, const std::string& path, const std::string& data, bool textOnly);

// Copies every image of the list that exists to targetFolder (ending in "/"): an image below
// library keeps its folders below the target, any other goes in under its file name. Then the
// icon, if iconSource names a file, to iconTarget. Copies replace what stands there (through the
// journal); missing files and copies that fail are passed over in silence.
void CopyImages(const std::vector<std::string>& images, const std::string& library, const std::string& targetFolder,
                const std::string& iconSource, const std::string& iconTarget, RewriteJournal& journal);
