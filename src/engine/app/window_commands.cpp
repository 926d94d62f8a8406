// Window-level behaviour: the page switch, the extra maximise button, the dockable name panel.
#include "form/form.h"

namespace {

void SwitchPages(TForm1& f) {
  // Pages 2 and 3 alternate, and from any other page the switch lands on 2.
  f.PageControl1.ActivePage = f.PageControl1.ActivePage == 2 ? 3 : 2;
  // Tests the page just set, so focus moves only when flipping onto page 3.
  if (f.PageControl1.ActivePage == 3) f.FocusedControl = "ListBox4";
}

}  // namespace

void TForm1::FormClick(Event&) { SwitchPages(*this); }

void TForm1::ToolBar1MouseDown(Event&) { SwitchPages(*this); }

void TForm1::PageControl1Change(Event&) {
  // Any page change shows the toolbar again, and page 3 gives ListBox4 the focus as SwitchPages
  // does.
  ToolBar1.Visible = true;
  if (PageControl1.ActivePage == 3) FocusedControl = "ListBox4";
}

void TForm1::FormMouseDown(Event& e) {
  // Only the right button sets MaximizeButton; nothing here clears it.
  if (e.button == MouseButton::Right) MaximizeButton = true;
}

// Each click grows the font by 2 points until a resize puts it back to 10.
void TForm1::Panel9MouseDown(Event&) { Edit17.Font.Size += 2; }

void TForm1::Panel9Resize(Event&) { Edit17.Font.Size = 10; }

static RegisterHandlers windowHandlers({
    {"FormClick", &TForm1::FormClick},
    {"ToolBar1MouseDown", &TForm1::ToolBar1MouseDown},
    {"PageControl1Change", &TForm1::PageControl1Change},
    {"FormMouseDown", &TForm1::FormMouseDown},
    {"Panel9MouseDown", &TForm1::Panel9MouseDown},
    {"Panel9Resize", &TForm1::Panel9Resize},
});
