// Names from ID3v1 tags and names into them: the procedures behind the "mp3 改名" menu.
#pragma once
#include "media/id3v1.h"

class TForm1;

// Fills ListBox2 from the tags of the files of ListBox1 (a file without information gets two
// spaces and its own name) and counts them in the caption.
void ExtractTags(TForm1& f, TagChoice choice);
// Writes the items of ListBox2 into the field of the files of ListBox1, each file's old content
// kept in one rewrite journal for the batch. Files that cannot be written are skipped silently.
void WriteTags(TForm1& f, TagField field);
