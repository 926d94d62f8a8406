/*
 * Builds sample media for the tests: MPEG audio and ID3v1 tags in memory, and other files by
 * running make_samples.py into a temporary file and reading it back.
 */
#include "samples.h"

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "base/fs.h"

std::string Audio(size_t n) {
  // For n under 4 the header itself is cut: Audio(2) is its first two bytes.
  std::string a = std::string("\xFF\xFB\x90\x44", 4) + std::string(n > 4 ? n - 4 : 0, '\0');
  return a.substr(0, n);
}

namespace {
std::string Fit(const std::string& s, size_t width, char fill) {
  std::string f = s.substr(0, width);
  f.resize(width, fill);
  return f;
}
}  // namespace

std::string Tag(const std::string& title, const std::string& artist, const std::string& album,
                const std::string& year, const std::string& comment, char fill, const std::string& header) {
  // With a three-byte header: 3 + 4×30 + 4 + 1 = 128 bytes, ending in genre 0x0C.
  return header + Fit(title, 30, fill) + Fit(artist, 30, fill) + Fit(album, 30, fill) + Fit(year, 4, fill) +
         Fit(comment, 30, fill) + "\x0c";
}

std::string Generated(const std::string& args) {
  std::string script = QUORVEL_TESTS_DIR "/media/make_samples.py";
  char tmpl[] = "/tmp/quorvel-sample-XXXXXX";
  int fd = ::mkstemp(tmpl);
  // Empty when the temporary file or the script fails.
  if (fd < 0) return "";
  ::close(fd);
  size_t space = args.find(' ');
  std::string kind = args.substr(0, space);
  std::string rest = space == std::string::npos ? "" : args.substr(space);
  std::string cmd = "python3 '" + script + "' " + kind + " " + tmpl + rest;
  std::string data;
  if (::system(cmd.c_str()) == 0) fs::ReadFile(tmpl, data);
  ::unlink(tmpl);
  return data;
}
