// The editor's status line: the encoding the shown file is read in, and reading it again as
// another one when the detection was wrong (EncodingMenu).
#include "form/form.h"
#include "workspace/shown_file_commands.h"

void TForm1::ReopenGbkClick(Event&) { ReopenShownFile(*this, textenc::Encoding::Gbk); }
void TForm1::ReopenUtf8Click(Event&) { ReopenShownFile(*this, textenc::Encoding::Utf8); }
void TForm1::ReopenUtf16Click(Event&) { ReopenShownFile(*this, textenc::Encoding::Utf16Le); }
void TForm1::ReopenBig5Click(Event&) { ReopenShownFile(*this, textenc::Encoding::Big5); }

static RegisterHandlers encodingCommands({
    {"ReopenGbkClick", &TForm1::ReopenGbkClick},
    {"ReopenUtf8Click", &TForm1::ReopenUtf8Click},
    {"ReopenUtf16Click", &TForm1::ReopenUtf16Click},
    {"ReopenBig5Click", &TForm1::ReopenBig5Click},
});
