// Find and replace as the window runs it: in the editor through the bar "查找替换", and over the
// files of ListBox4. The marker commands use the same procedures.
#pragma once
#include <functional>
#include <string>

#include "text/listed_files.h"
#include "text/replace_files.h"

class TForm1;
class Progress;
class RewriteJournal;

// One step in the editor (see editor/find_replace.h). When nothing more is found, MarkerLoop is
// cleared and, with stepToNextFile and a current item in ListBox4, the next listed file is
// shown (after the last, the first). The editor gets the focus.
void ReplaceAndFindNext(TForm1& f, const std::string& find, const std::string& replacement, bool stepToNextFile);
// Every occurrence from the caret to the end of the editor's text.
void ReplaceAllInEditor(TForm1& f, const std::string& find, const std::string& replacement);

// The stable engine over ListBox4, each file shown through the display conversion; nothing when
// the list is empty. Afterwards HoldFlag, RadioButton12 and CheckBox4 are clear.
StableReplaceResult ReplaceInFilesStable(TForm1& f, const std::string& find, const std::string& replacement,
                                         bool plain, RewriteJournal& journal, Progress& progress);

// Item 0 of ListBox4 into the editor as it is on disk (no display conversion); the list-index
// error when the list is empty; a missing file leaves the editor empty. written: what the batch
// wrote to that file, taken instead of reading it where the file is still as the batch left it.
void LoadFirstListedFile(TForm1& f, WrittenFile* written = nullptr);

// The end of a batch over ListBox4: the first file loaded (when loadFirst), the window restored,
// then (once the first file is there) afterLoad, then the error naming the files that were left
// alone for a failure, if any.
void EndListedBatch(TForm1& f, const ListedTally& tally, bool loadFirst,
                    const std::function<void()>& afterLoad = {}, WrittenFile* written = nullptr);
