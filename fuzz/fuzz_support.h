// What the fuzz targets share: a private folder of their own (in /dev/shm or /tmp), laid out anew for every
// input, so that whatever a restore or a writer does with an input stays inside it.
#pragma once
#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/fs.h"
#include "base/gbk.h"

namespace fuzz {

// The folder, made once per process (no trailing slash).
inline const std::string& Sandbox() {
  static const std::string dir = [] {
    // In memory where the machine has it: every input lays out files anew.
    std::string d;
    for (const char* root : {"/dev/shm", "/tmp"}) {
      std::string t = std::string(root) + "/quorvel-fuzz-XXXXXX";
      if (::mkdtemp(t.data())) {
        d = t;
        break;
      }
    }
    if (d.empty()) {
      std::perror("mkdtemp");
      std::abort();
    }
    // Gone when the fuzzer ends normally.
    static struct Remover {
      std::string d;
      ~Remover() {
        ::nftw(d.c_str(), [](const char* p, const struct stat*, int, FTW*) { return ::remove(p); }, 16,
               FTW_DEPTH | FTW_PHYS);
      }
    } remover{d};
    // The converters load their modules before any input runs.
    gbk::ToUtf8("\xB5\xDA");
    gbk::FromUtf8("\xE7\xAC\xAC");
    return d;
  }();
  return dir;
}

// Empties the sandbox (links are removed as links, never followed) and makes it current.
inline void ClearSandbox() {
  const std::string& d = Sandbox();
  ::chdir("/");
  ::nftw(d.c_str(), [](const char* p, const struct stat*, int, FTW* f) { return f->level == 0 ? 0 : ::remove(p); }, 16,
         FTW_DEPTH | FTW_PHYS);
  ::chdir(d.c_str());
}

inline void WriteRaw(const std::string& path, const std::string& data) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
}

// "@" in an input stands for the sandbox: seeds and mutations reach its items by absolute paths.
inline std::string WithSandbox(const uint8_t* data, size_t size) {
  std::string out;
  out.reserve(size + 64);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '@') out += Sandbox();
    else out += static_cast<char>(data[i]);
  }
  return out;
}

}  // namespace fuzz
