// The one table from control events to handlers. The window binds widget events through it and
// quorvel-batch fires handlers by name through it; no handler is wired anywhere else.
#pragma once
#include <string>
#include <vector>

#include "form/controls.h"

class TForm1;
using Handler = void (TForm1::*)(Event&);

struct Binding {
  const char* control;
  const char* event;  // OnClick, OnDblClick, OnMouseDown, OnKeyDown, ...
  const char* handler;
};

struct MenuEntry {
  const char* menu;     // PopupMenu1 ... PopupMenu3, EncodingMenu
  int depth;            // 0 for a top entry
  const char* name;     // the menu item's control name; empty for an entry that only opens a submenu
  const char* caption;  // GBK
  const char* handler;  // empty for no action
};

// Every event of the window, the tool bar and the menus (a menu entry is its item's OnClick).
const std::vector<Binding>& EventMap();
const std::vector<MenuEntry>& MenuTree();

// Handlers that exist: each subsystem file adds its own with a static RegisterHandlers.
struct HandlerDef {
  const char* name;
  Handler fn;
};
struct RegisterHandlers {
  RegisterHandlers(std::initializer_list<HandlerDef> defs);
};
Handler FindHandler(const std::string& name);  // nullptr when not built yet

// Work a subsystem does at start-up, once the program folder is known: each registers its own
// with a static RegisterStartup, in the order the files are linked (FormCreate runs them all).
using StartupWork = void (*)(TForm1&);
struct RegisterStartup {
  explicit RegisterStartup(StartupWork work);
};
void RunStartupWork(TForm1& form);

// Bindings of a control for an event; the handler name when bound, empty otherwise.
std::string HandlerFor(const std::string& control, const std::string& event);
// The first control the map binds a handler to (the default sender), empty when none.
std::string FirstControlOf(const std::string& handler);

// Outcome of firing an event.
struct FireResult {
  bool bound = false;    // the map has a handler for it
  bool built = false;    // and that handler exists
  bool failed = false;   // it raised an error (message in error, GBK)
  std::string error;
};

// Fires control's event as the window would. An error raised by the handler is caught here
// when no other handler is running (nested events let it pass up), the window is restored and
// the error reported in the result.
// The event is passed on by reference: a handler may set its key to 0 to swallow it.
FireResult Fire(TForm1& form, const std::string& control, const std::string& event, Event& e);
FireResult Fire(TForm1& form, const std::string& control, const std::string& event, Event&& e);
// Fires a handler by name, as `run` does in quorvel-batch.
FireResult RunHandler(TForm1& form, const std::string& handler, Event& e);
FireResult RunHandler(TForm1& form, const std::string& handler, Event&& e);
