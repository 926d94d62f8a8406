// The file the editor shows: the converter's options as the window holds them, the display of a
// file through it, stepping through ListBox4, and saving the editor back into a listed file.
#pragma once
#include <map>
#include <string>

#include "base/text_encoding.h"
#include "textkit/html_to_text.h"

class TForm1;

// The options as the check boxes, RadioButton12 and the mark fields hold them now.
ConvertOptions ConvertOptionsOf(const TForm1& f);

// Converts the file through the work file and shows the result in FnemYenf5; a path that names
// no file leaves the editor empty.
void ShowFileConverted(TForm1& f, const std::string& path);

// The file whose text the editor shows (empty when none), the encoding it is read and saved
// in (as detected, or as the user chose for that file in this session), and whether it is shown
// as stored: false where the display conversion changed it (a page shown with "解析html").
struct ShownFile {
  std::string path;
  textenc::Form form;
  std::map<std::string, textenc::Form> chosen;
  bool asStored = true;
};

// Reads the shown file (else the current item of ListBox4) again as the given encoding and
// shows it; saving then writes that encoding. Bytes that are not that encoding are reported and
// the display stays as it was.
void ReopenShownFile(TForm1& f, textenc::Encoding encoding);

// Saves the editor's text into a listed file as SaveEditorToFile does. Saving into the file the
// editor shows as stored is plain editing; replacing any other file, or a file shown converted
// (the page would lose what the display left out), goes through the rewrite journal, so it can
// be undone, and never replaces a file that is not text.
void SaveEditorToListedFile(TForm1& f, const std::string& path, bool plain);

// Step to the next (the last wraps to the first) or previous (the first wraps to the last) item
// of ListBox4 and show it through the display conversion.
void ShowNextFile(TForm1& f);
void ShowPreviousFile(TForm1& f);
