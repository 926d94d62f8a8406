// quorvel.ini beside tool.ini: the program's own settings, those the described program has not.
#pragma once
#include <exception>
#include <string>

struct ProgramSettings {
  int rewriteKeep = 20;      // [rewrite] keep: how many rewrite batches are kept, at least 1
  std::string textEncoding;  // [text] encoding: "UTF-8" makes the text files the program makes UTF-8

  // Reads configDir + "quorvel.ini" over the values held now; a value that is missing, not a
  // number or out of range keeps its value. Gives back the first value that was not a number.
  std::exception_ptr Read(const std::string& configDir);
  // Writes what the file does not hold yet.
  void Write(const std::string& configDir) const;
};
