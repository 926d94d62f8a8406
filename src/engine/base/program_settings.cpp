/*
 * Binds ProgramSettings fields to [rewrite] keep and [text] encoding in quorvel.ini inside
 * configDir; Read and Write share one field table through settings::Read and settings::Write.
 */
#include "base/program_settings.h"

#include "base/settings_file.h"

namespace {

const std::vector<settings::Field<ProgramSettings>>& ProgramFields() {
  static const std::vector<settings::Field<ProgramSettings>> fields = {
      {"rewrite", "keep", &ProgramSettings::rewriteKeep},
      {"text", "encoding", &ProgramSettings::textEncoding},
  };
  return fields;
}

std::string ProgramSettingsFile(const std::string& configDir) { return configDir + "quorvel.ini"; }

}  // namespace

std::exception_ptr ProgramSettings::Read(const std::string& configDir) {
  ProgramSettings read = *this;
  std::exception_ptr error = settings::Read(ProgramSettingsFile(configDir), read, ProgramFields());
  // A keep below 1, e.g. 0, reverts to the value held before the read, so the at-least-one rule
  // holds.
  if (read.rewriteKeep < 1) read.rewriteKeep = rewriteKeep;
  *this = read;
  return error;
}

void ProgramSettings::Write(const std::string& configDir) const { settings::Write(ProgramSettingsFile(configDir), *this, ProgramFields()); }
