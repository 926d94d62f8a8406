// The INI reader and writer (tool.ini, creation journals) on any bytes.
#include <cstdint>
#include <string>

#include "base/errors.h"
#include "base/ini.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input starts from an empty sandbox, so tool.ini holds only this input's bytes.
  fuzz::ClearSandbox();
  std::string path = fuzz::Sandbox() + "/tool.ini";
  fuzz::WriteRaw(path, std::string(reinterpret_cast<const char*>(data), size));
  IniFile ini(path);
  // Reads every section and key the parser found through each reader.
  for (const std::string& section : ini.ReadSections()) {
    for (const std::string& key : ini.ReadSection(section)) ini.ReadString(section, key, "");
    ini.ReadSectionValues(section);
    ini.SectionExists(section);
  }
  // Looks up fixed sections, Chinese names included, whether or not the input has them.
  for (const char* section : {"大小", "字体", "filename", "new-old"}) ini.ReadString(section, "id", "x");
  // A refused write ends the input; only a successful write is read back afterwards.
  try {
    ini.WriteString("大小", "id", "12");
    ini.WriteString("新", "k", "v");
  } catch (const EngineError&) {
    return 0;
  }
  // What was written reads back.
  if (IniFile(path).ReadString("新", "k", "") != "v") __builtin_trap();
  return 0;
}
