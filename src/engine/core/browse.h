// Browsing a folder into the working lists, recursive finds and tree copies.
#pragma once
#include <string>
#include <vector>

class TForm1;

// Re-reads the browsed folder, then rebuilds ListBox1/ListBox4 and splits into ListBox2/ListBox3.
void RefreshLists(TForm1& f);
// The window caption as a list's counters: "全部记录：n　当前：k+1　距后：n-k-1".
std::string CountersCaption(int count, int index);
// Joins a folder and a name without doubling the slash after the root.
std::string JoinPath(const std::string& folder, const std::string& name);
// The browsed folder's parent path, as the folder part without its slash ("/" for a top folder).
std::string ParentPath(const std::string& folder);

// Collects the entries below folder (ending in "/") that match the mode:
//   2 every folder; 3 folders whose lower-cased name contains pattern; 4 every entry with an
//   extension; 5 lower-cased extension (dot included) equal to pattern; 6 files whose
//   lower-cased name contains pattern; 7 moves every entry with an extension into the folder
//   pattern + its own folder path less cutFront (the browsed folder's parent path), and lists
//   the rest. Results come folder by folder; links to folders are never descended into.
void FindInTree(const std::string& folder, const std::string& pattern, std::vector<std::string>& out, int mode,
                const std::string& cutFront = "");

// Copies the source folder's tree into target (created if missing); existing files are kept.
void CopyTree(const std::string& source, const std::string& target);

// The first removable volume mounted for the user (the old drive A:), empty when none.
std::string RemovableVolume();
