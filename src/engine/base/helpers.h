// The small routines nearly every command uses. Texts are GBK; positions are bytes.
#pragma once
#include <string>
#include <vector>

#include "base/replace_engine.h"  // ReplaceAll and its kin, which nearly every command uses

// The folder part of a path, ending in "/"; a path without "/" gives "/".
std::string DirWithSlash(const std::string& path);
// Joins a folder and a name without doubling the slash after the root.
std::string JoinPath(const std::string& folder, const std::string& name);
// The part after the last "/".
std::string ExtractFileName(const std::string& path);
// From the last "." of the file-name part to the end, dot included; empty when none.
std::string ExtractFileExt(const std::string& path);

// True and the whole file in out; false with out untouched when the file is missing or empty.
// A file that exists but cannot be read raises EInOutError.
bool LoadFileText(const std::string& path, std::string& out);
// Writes text followed by CR LF, replacing the file; raises EInOutError on failure.
bool SaveFileText(const std::string& path, const std::string& text);

// Removes < > / \ " * : ? . ~ and the two-byte ～ and ·, whole characters only (a second byte of
// a two-byte character is never taken for one of them).
std::string SanitizeName(const std::string& name);

// Makes the old item's folder the current folder, clears its read-only mark and renames it to
// the new name (a bare name stays in the folder) or path. Never overwrites; failures are silent.
void RenameInPlace(const std::string& oldPath, const std::string& newNameOrPath);

// Each item followed by CR LF: the text of a list file (SaveFileText adds its last CR LF) and
// of a journal.
std::string ListFileText(const std::vector<std::string>& items);

std::string PadLeftTo(const std::string& text, const std::string& pattern);

