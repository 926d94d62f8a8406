// An error as the window shows it: in the window's language, naming what could not be read and
// the list item it came from, with the platform's own message kept on the last line (the text
// quorvel-batch prints and scripts compare).
#pragma once
#include <exception>
#include <string>

std::string WindowErrorText(const std::exception& ex);

// The window text of the last error a handler raised (kept with TForm1::State).
struct WindowError {
  std::string text;
};
