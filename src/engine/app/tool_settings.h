// tool.ini: the editor's stored look and the text list's paths, as shut-down writes them.
#pragma once
#include <cstdint>
#include <exception>
#include <string>

struct ToolSettings {
  std::string fileList;  // [文件目录] id: every ListBox4 item followed by ";" (never read back)
  std::string font;      // [字体] id
  int size = 0;          // [大小] id, points
  int64_t fore = 0;      // [前景] id, the platform's colour value
  int64_t back = 0;      // [背景] id

  // Reads the file over the values held now: a missing or empty value keeps its value, and so
  // does one that is not a number, the values after it being read all the same. Gives back
  // the platform's error for the first value that was not a number.
  std::exception_ptr Read(const std::string& path);
  // Writes what the file does not hold yet, the five sections in this order; a new file gets
  // them all.
  void Write(const std::string& path) const;
};
