// What a restore says when it left files alone.
#pragma once
#include <string>
#include <vector>

// headline, then each non-empty list under its heading, its first twenty files named.
std::string RestoreReport(const std::string& headline, const char* changedHeading, const std::vector<std::string>& changed,
                          const char* failedHeading, const std::vector<std::string>& failed);
