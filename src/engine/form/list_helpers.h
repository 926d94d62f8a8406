// The shared helpers that work on the window's lists and editor.
#pragma once
#include <string>

#include "form/controls.h"

// out := the current item; empty when there is none; unchanged when the list is empty.
void SelectedItem(const TListBox& list, std::string& out);

void PadListLeft(TListBox& list, const std::string& pattern);
void FillList(TListBox& list, const std::string& text);

// Switches the editor to plain text and, if a file exists at path, writes its text there.
void SaveEditorToFile(TRichEdit& editor, const std::string& path, bool plain);
