/*
 * Builds the output folder path and the base name each converted image is written under, from the
 * browsed folder, the target list item or the source's file name.
 */
#include "media/image_names.h"

#include "base/gbk.h"
#include "base/helpers.h"

std::string FolderWithSlash(const std::string& folder) {
  if (!folder.empty() && folder.back() == '/') return folder;
  return folder + "/";
}

std::string ImageBaseName(const std::string& source, const std::string& item) {
  if (!item.empty()) return item;
  std::string name = ExtractFileName(source);
  // A name of four bytes or fewer keeps nothing and gives an empty base; "cat.png" (7 bytes) keeps
  // 3 bytes, giving "cat".
  size_t keep = name.size() > 4 ? name.size() - 4 : 0;
  size_t i = 0;
  while (i < keep) {
    size_t len = gbk::CharLen(name, i);
    if (i + len > keep) break;
    i += len;
  }
  return name.substr(0, i);
}

bool IsPlainBaseName(const std::string& base) {
  return base.find('/') == std::string::npos && base != "." && base != "..";
}
