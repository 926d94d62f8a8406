// quorvel-batch's picture functions: the module that holds them is loaded at the first
// conversion, so starting the program costs no graphics library. It stands beside the program
// in its build folder; installed, where the install rules put it (QUORVEL_IMAGES_FROM_BIN, from
// the program's folder).
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>
#include <string>

#include "base/fs.h"
#include "base/paths.h"
#include "media/images.h"

namespace {

using ConvertFn = bool (*)(const char*, size_t, int, int, int, std::string*);

fs::DiskName ModuleFile() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return fs::DiskName("quorvel-images.so");
  const fs::DiskName program(std::string_view(buf, static_cast<size_t>(n)));
  const std::string& bytes = program.bytes();
  std::string folder = bytes.substr(0, bytes.rfind('/') + 1);
  if (RunsFromBuildFolder(fs::FromNative(program))) return fs::DiskName(folder + "quorvel-images.so");
  return fs::DiskName(folder + QUORVEL_IMAGES_FROM_BIN "/quorvel-images.so");
}

// The module's entry, or the reason it cannot be had.
ConvertFn Entry(std::string& why) {
  static std::once_flag once;
  static ConvertFn fn = nullptr;
  static std::string error;
  std::call_once(once, [] {
    const fs::DiskName path = ModuleFile();
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* e = ::dlerror();
      error = e ? e : path.bytes();
      return;
    }
    fn = reinterpret_cast<ConvertFn>(::dlsym(module, "QuorvelConvertImage"));
    if (!fn) error = path.bytes() + ": no QuorvelConvertImage";
  });
  why = error;
  return fn;
}

}  // namespace

bool ConvertImage(std::string_view data, ImageType from, ImageType to, int quality, std::string& out) {
  std::string why;
  ConvertFn fn = Entry(why);
  // A program without its picture module cannot convert anything: that is said, not taken as
  // a folder of bad pictures to skip.
  if (!fn) throw EPicturesUnavailable("Cannot load the picture functions: " + why);
  return fn(data.data(), data.size(), static_cast<int>(from), static_cast<int>(to), quality, &out);
}
