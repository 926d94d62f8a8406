// The template's images copied beside generated pages: never written over an existing file
// except through the rewrite journal, so a batch that replaced something can be restored.
#pragma once
#include <string>
#include <vector>

class RewriteJournal;

// Copies every image of the list that exists to targetFolder (ending in "/"): an image below
// library keeps its folders below the target, any other goes in under its file name. Then the
// icon, if iconSource names a file, to iconTarget. Copies replace what stands there (through the
// journal); missing files and copies that fail are passed over in silence.
void CopyImages(const std::vector<std::string>& images, const std::string& library, const std::string& targetFolder,
                const std::string& iconSource, const std::string& iconTarget, RewriteJournal& journal);
