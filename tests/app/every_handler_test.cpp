// Every built handler, fired with the events its controls can send, on a small real folder:
// none may crash, hang, or leave the window minimised, whatever the lists hold.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

#include "form/commandmap.h"
#include "fixture.h"

namespace {

std::vector<std::string> BuiltHandlers() {
  std::set<std::string> names;
  for (const Binding& b : EventMap())
    if (FindHandler(b.handler)) names.insert(b.handler);
  return {names.begin(), names.end()};
}

// The events the handler's controls can send it: a plain one always, the mouse buttons where
// it is bound to a mouse event, the keys where it is bound to a key event.
std::vector<Event> Events(const std::string& handler) {
  bool mouse = false, keys = false;
  for (const Binding& b : EventMap()) {
    if (handler != b.handler) continue;
    std::string ev = b.event;
    mouse = mouse || ev.rfind("OnMouse", 0) == 0 || ev == "OnDragDrop" || ev == "OnDragOver";
    keys = keys || ev.rfind("OnKey", 0) == 0;
  }
  std::vector<Event> v;
  v.push_back({});
  if (mouse) {
    for (MouseButton b : {MouseButton::Right, MouseButton::Middle}) {
      Event e;
      e.button = b;
      e.x = 150;
      e.y = 5;
      v.push_back(e);
    }
  }
  if (!keys) return v;
  int keyCodes[] = {vk::F1, vk::F2, vk::F3, vk::F4, vk::F5, vk::F6, vk::F7, vk::F8, vk::F9, vk::F10, vk::F11, vk::F12,
                    vk::Delete, vk::Insert, vk::Down, vk::End, vk::Return, vk::Shift, vk::Menu, 'A'};
  for (int k : keyCodes) {
    for (int mod = 0; mod < 3; ++mod) {
      Event e;
      e.key = k;
      e.shift.shift = mod == 1;
      e.shift.ctrl = mod == 2;
      v.push_back(e);
    }
  }
  return v;
}

// Aborts the program, naming the handler, when one runs for too long: a hang is a fault too.
struct Watchdog {
  std::atomic<bool> done{false};
  std::thread t;
  explicit Watchdog(const std::string& what) {
    t = std::thread([this, what] {
      for (int i = 0; i < 600 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!done) {
        std::fprintf(stderr, "%s did not end\n", what.c_str());
        std::abort();
      }
    });
  }
  ~Watchdog() {
    done = true;
    t.join();
  }
};

class EveryHandler : public FormTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    MakeFile(Path("第一章.txt"), "<html><title>第一章</title><p>正文&amp;lt;一</p></html>\r\n");
    MakeFile(Path("第二章.htm"), "第二章\r\n\r\n内容 二\r\n");
    MakeFile(Path("readme"), "");
    MakeFile(Path("卷一/第三章.txt"), "第三章 正文");
    Start();
    form->FnemYenf5.Text = "第一章\r\n正文内容\r\n第二章\r\n";
    form->FnemYenf5.SelStart = 2;
    form->FnemYenf5.SelLength = 4;
    form->ListBox4.ItemIndex = 0;
    form->ListBox1.SetSelected(0, true);
    form->ListBox1.ItemIndex = 0;
  }
};

TEST_P(EveryHandler, EndsWithTheWindowRestored) {
  const std::string handler = GetParam();
  std::string control = FirstControlOf(handler);
  // The folder as browsed; then empty lists; then lists out of step, with an empty item, and an
  // editor selection past the end of its text.
  for (int state = 0; state < 3 && !form->QuitNow; ++state) {
    if (state == 1) {
      for (TListBox* l : {&form->ListBox1, &form->ListBox2, &form->ListBox3, &form->ListBox4}) l->Clear();
      form->FnemYenf5.Text.clear();
    } else if (state == 2) {
      form->ListBox1.Assign({Path("第一章.txt"), "", Path("missing.txt")});
      form->ListBox2.Assign({"甲"});
      form->ListBox3.Assign({});
      form->ListBox4.Assign({Path("第二章.htm"), Path("gone.txt")});
      form->ListBox4.ItemIndex = 1;
      form->ListBox1.ItemIndex = 2;
      form->ListBox2.ItemIndex = 0;
      form->FnemYenf5.Text = "\xB5";  // half a character
      form->FnemYenf5.SelStart = 5;
      form->FnemYenf5.SelLength = 3;
    }
    int n = 0;
    for (Event e : Events(handler)) {
      e.sender = control;
      e.owner = "ListBox2";
      form->PopupMenu3Owner = "ListBox2";
      std::string what = handler + " state " + std::to_string(state) + " event " + std::to_string(n++);
      Watchdog dog(what);
      RunHandler(*form, handler, e);
      EXPECT_FALSE(form->Minimized) << what << " left the window minimised";
      if (form->QuitNow) break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(All, EveryHandler, ::testing::ValuesIn(BuiltHandlers()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
