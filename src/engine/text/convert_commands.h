// The converter as the text tab uses it: its options read from the window, and the display of
// a file through it.
#pragma once
#include <string>

#include "text/html_to_text.h"

class TForm1;

// The options as the check boxes, RadioButton12 and the mark fields hold them now.
ConvertOptions ConvertOptionsOf(const TForm1& f);

// Converts the file through the work file and shows the result in FnemYenf5; a path that names
// no file leaves the editor empty.
void ShowFileConverted(TForm1& f, const std::string& path);

// The file whose text the editor shows (empty when none).
struct ShownFile {
  std::string path;
};

// Saves the editor's text into a listed file as SaveEditorToFile does. Saving into the file the
// editor shows is plain editing; replacing any other file goes through the rewrite journal, so
// it can be undone, and never replaces a file that is not text.
void SaveEditorToListedFile(TForm1& f, const std::string& path, bool plain);
