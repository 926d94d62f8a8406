/*
 * Maps each ToolSettings member to a tool.ini section under the key id, and hands Read and Write
 * to the shared settings code with that one table.
 */
#include "app/tool_settings.h"

#include "base/settings_file.h"

namespace {

const std::vector<settings::Field<ToolSettings>>& ToolFields() {
  // Built once on first use, so Read and Write take their sections from the same table in the same
  // order.
  static const std::vector<settings::Field<ToolSettings>> fields = {
      {"文件目录", "id", &ToolSettings::fileList, false},
      {"字体", "id", &ToolSettings::font},
      {"大小", "id", &ToolSettings::size},
      {"前景", "id", &ToolSettings::fore},
      {"背景", "id", &ToolSettings::back},
  };
  return fields;
}

}  // namespace

std::exception_ptr ToolSettings::Read(const std::string& path) { return settings::Read(path, *this, ToolFields()); }

void ToolSettings::Write(const std::string& path) const { settings::Write(path, *this, ToolFields()); }
