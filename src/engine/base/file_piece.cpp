/*
 * Reads up to count bytes from a plain file, starting at an offset from its start or from its end,
 * and falls back to the start when that range does not fit.
 */
#include "base/file_piece.h"

#include <algorithm>

#include "base/fs.h"

std::string ReadFilePiece(const std::string& path, int64_t position, int64_t count) {
  if (count <= 0) return std::string();
  int64_t size = 0;
  UniqueFd fd = fs::OpenPlainFile(path, size);
  if (!fd.ok()) return std::string();
  int64_t start = 0;
  // For a 100-byte file, position -10 with count 4 starts at 90, while position -10 with count 20
  // does not fit and starts at 0.
  if (position > 0 && count <= size - position) start = position;
  else if (position < 0 && position <= -count && position >= -size) start = size + position;
  std::string out;
  if (!fs::ReadAt(fd.get(), start, static_cast<size_t>(std::min(count, size - start)), out)) return std::string();
  return out;
}
