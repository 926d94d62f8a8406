// What a restore says when it left files alone.
#pragma once
#include <string>
#include <vector>

// Appends the heading and the files under it, the first twenty named; nothing when there are none.
void AddNamed(std::string& text, const char* heading, const std::vector<std::string>& files);

// headline, then each non-empty list under its heading, its first twenty files named.
std::string RestoreReport(const std::string& headline, const char* changedHeading, const std::vector<std::string>& changed,
                          const char* failedHeading, const std::vector<std::string>& failed);
