#include "base/program_settings.h"

#include "base/settings_file.h"

namespace {

const std::vector<settings::Field<ProgramSettings>>& Fields() {
  static const std::vector<settings::Field<ProgramSettings>> fields = {
      {"rewrite", "keep", &ProgramSettings::rewriteKeep},
  };
  return fields;
}

std::string PathIn(const std::string& configDir) { return configDir + "quorvel.ini"; }

}  // namespace

std::exception_ptr ProgramSettings::Read(const std::string& configDir) {
  ProgramSettings read = *this;
  std::exception_ptr error = settings::Read(PathIn(configDir), read, Fields());
  if (read.rewriteKeep >= 1) rewriteKeep = read.rewriteKeep;
  return error;
}

void ProgramSettings::Write(const std::string& configDir) const { settings::Write(PathIn(configDir), *this, Fields()); }
