/*
 * Runs a script of text lines against a form held by ScriptSession, with no window shown. Start
 * fires the form's creation and show events, and RunScript hands each line to RunLine. RunLine
 * splits the line into arguments and then sets controls, queues dialog answers or fires handlers;
 * Finish fires the close event last. Value reads state back as JSON, either to print it or, for
 * expect lines, to compare it with the expected JSON in canonical form. Failed expects and
 * unreadable lines are counted, and those counts make the exit status.
 */
#include "script.h"

#include <istream>
#include <map>
#include <ostream>

#include "base/helpers.h"
#include "workspace/browse.h"
#include "workspace/list_plan.h"
#include "base/convert.h"
#include "base/fs.h"
#include "base/gbk.h"
#include "json.h"
#include "rename/history_commands.h"

// Splits at spaces, tabs and CRs outside double quotes. Quotes only switch quoting and may sit
// inside a word, so a"b c"d is the one argument ab cd. A backslash is an escape only inside
// quotes. Text is read as UTF-8 and converted to GBK for each argument.
bool SplitArgs(const std::string& line, std::vector<std::string>& args) {
  args.clear();
  size_t i = 0, n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= n) break;
    std::string arg, utf8;
    auto flush = [&] {
      arg += gbk::FromUtf8(utf8);
      utf8.clear();
    };
    bool quoted = false;
    while (i < n && (quoted || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))) {
      char c = line[i++];
      if (c == '"') {
        quoted = !quoted;
        continue;
      }
      if (c != '\\' || !quoted) {
        utf8 += c;
        continue;
      }
      if (i >= n) return false;
      char e = line[i++];
      // \xHH is added after the pending text has been converted, and is added raw, so it can give
      // a byte that is not GBK: "\xb5" yields the single byte 0xB5.
      if (e == 'x') {
        if (i + 2 > n) return false;
        char* end = nullptr;
        std::string hex = line.substr(i, 2);
        long v = std::strtol(hex.c_str(), &end, 16);
        if (*end) return false;
        flush();
        arg += static_cast<char>(v);
        i += 2;
      } else if (char ch = ShortEscape(e)) {
        utf8 += ch;
      } else {
        return false;
      }
    }
    // An unclosed quote makes the whole line unreadable, while an empty "" still gives an empty
    // argument.
    if (quoted) return false;
    flush();
    args.push_back(arg);
  }
  return true;
}

// A name from the table gives its key; a single letter (upper-cased) or digit gives its character
// code; F1 to F12 give codes counted from vk::F1. Anything else gives 0. A lone F is the letter,
// so F gives 'F' and f5 gives vk::F1 + 4.
int KeyCode(const std::string& name) {
  static const std::map<std::string, int> keys = {
      {"Back", vk::Back},     {"Backspace", vk::Back}, {"Tab", vk::Tab},       {"Return", vk::Return},
      {"Enter", vk::Return},  {"Shift", vk::Shift},    {"Ctrl", vk::Control},  {"Control", vk::Control},
      {"Alt", vk::Menu},      {"Menu", vk::Menu},      {"Escape", vk::Escape}, {"Esc", vk::Escape},
      {"Space", vk::Space},   {"Prior", vk::Prior},    {"PageUp", vk::Prior},  {"Next", vk::Next},
      {"PageDown", vk::Next}, {"End", vk::End},        {"Home", vk::Home},     {"Left", vk::Left},
      {"Up", vk::Up},         {"Right", vk::Right},    {"Down", vk::Down},     {"Insert", vk::Insert},
      {"Delete", vk::Delete},
  };
  auto it = keys.find(name);
  if (it != keys.end()) return it->second;
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') c -= 32;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  }
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    int k;
    if (TryStrToInt(name.substr(1), k) && k >= 1 && k <= 12) return vk::F1 + k - 1;
  }
  return 0;
}

ScriptSession::ScriptSession(const Places& places, std::ostream& out)
    : form_(std::make_unique<TForm1>(places, dialogs, shell, window)), out_(out) {
  window.keepEveryTitle = false;  // nothing here reads them
}

ScriptSession::~ScriptSession() = default;

void ScriptSession::Report(const FireResult& r) {
  if (r.failed) out_ << "error: " << JsonString(r.error) << "\n";
}

void ScriptSession::Start() {
  Report(Fire(*form_, "Form1", "OnCreate", Event{}));
  Report(Fire(*form_, "Form1", "OnShow", Event{}));
}

void ScriptSession::Finish() {
  // The quick exit ends the program without the shut-down steps.
  if (!form_->QuitNow) Report(Fire(*form_, "Form1", "OnClose", Event{}));
}

namespace {

std::string JsonArray(const std::vector<std::string>& items) {
  std::string s = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) s += ",";
    s += JsonString(items[i]);
  }
  return s + "]";
}

// Joins from index from onward with single spaces, so {"answer","a","b"} from 1 gives "a b"; the
// original spacing is not kept.
std::string Joined(const std::vector<std::string>& v, size_t from) {
  std::string s;
  for (size_t i = from; i < v.size(); ++i) s += (i > from ? " " : "") + v[i];
  return s;
}

// The history as JSON, newest first; keys: per entry, the fields to give (all when null).
std::string HistoryJson(const std::vector<HistoryEntry>& entries, const std::vector<std::vector<std::string>>* keys) {
  static const char* const kAll[] = {"n", "time", "kind", "caption", "folder", "count", "undone", "journal"};
  std::string s = "[";
  for (size_t i = 0; i < entries.size(); ++i) {
    const HistoryEntry& e = entries[i];
    std::vector<std::string> fields(std::begin(kAll), std::end(kAll));
    // With keys, entry i gives only the fields named by expected entry i, and entries past those
    // give {}, so an expected list shorter than the history still differs. n is the 1-based
    // position, and an unknown field gives null.
    if (keys) fields = i < keys->size() ? (*keys)[i] : std::vector<std::string>{};
    s += i ? ",{" : "{";
    for (size_t k = 0; k < fields.size(); ++k) {
      const std::string& f = fields[k];
      std::string v;
      if (f == "n") v = std::to_string(i + 1);
      else if (f == "time") v = JsonString(TimeText(e.time));
      else if (f == "kind") v = JsonString(KindName(e.kind));
      else if (f == "caption") v = JsonString(KindCaption(e.kind));
      else if (f == "folder") v = JsonString(e.folder);
      else if (f == "count") v = std::to_string(e.count);
      else if (f == "undone") v = e.undone ? "true" : "false";
      else if (f == "journal") v = JsonString(e.journal);
      else v = "null";
      s += (k ? "," : "") + JsonString(f) + ":" + v;
    }
    s += "}";
  }
  return s + "]";
}

}  // namespace

// hint, index and selected take a control name; every other name is one word, naming either a
// special value or a control read by its type. False when the name fits nothing, which makes the
// calling line unreadable.
bool ScriptSession::Value(const std::vector<std::string>& name, std::string& json) {
  TForm1& f = *form_;
  if (name.empty()) return false;
  const std::string& n = name[0];
  if (name.size() == 2 && n == "hint") {
    TControl* c = f.Find(name[1]);
    if (!c) return false;
    json = JsonString(c->Hint);
    return true;
  }
  if (name.size() == 2 && (n == "index" || n == "selected")) {
    TListBox* l = f.List(name[1]);
    if (!l) return false;
    if (n == "index") {
      json = std::to_string(l->ItemIndex);
    } else {
      json = "[";
      auto sel = l->SelectedIndices();
      for (size_t i = 0; i < sel.size(); ++i) json += (i ? "," : "") + std::to_string(sel[i]);
      json += "]";
    }
    return true;
  }
  if (name.size() != 1) return false;
  if (n == "history") json = HistoryJson(ReadHistory(f.ExeDir), nullptr);
  else if (n == "caption") json = JsonString(f.Caption);
  else if (n == "title") json = JsonString(f.AppTitle());
  else if (n == "editor") json = JsonString(f.FnemYenf5.Text);
  else if (n == "editor-selection")
    json = "{\"start\":" + std::to_string(f.FnemYenf5.SelStart) + ",\"length\":" + std::to_string(f.FnemYenf5.SelLength) + "}";
  else if (n == "error") json = f.HasError ? JsonString(f.LastError) : "null";
  else if (n == "status") json = JsonString(f.StatusLine);
  else if (n == "refused") {
    // The rows the batch rename would refuse now: index, new name, reason.
    ListingDisk disk;
    // Rows are numbered by their position among all plan items, and k only places the commas, so
    // an entry starting with 2 means the third row.
    std::vector<PlanItem> items = ListPlan(f);
    PlanCheck check = CheckPlan(items, disk);
    json = "[";
    for (size_t i = 0, k = 0; i < items.size(); ++i) {
      if (check.rows[i].outcome != PlanRow::Refused) continue;
      json += (k++ ? "," : "");
      json += "[" + std::to_string(i) + "," + JsonString(items[i].to) + "," + JsonString(RefusalText(check.rows[i])) + "]";
    }
    json += "]";
  }
  else if (n == "dialogs") {
    json = "[";
    for (size_t i = 0; i < dialogs.shown.size(); ++i) {
      const DialogRecord& d = dialogs.shown[i];
      json += (i ? "," : "");
      json += "{\"kind\":" + JsonString(d.kind) + ",\"caption\":" + JsonString(d.caption) +
              ",\"text\":" + JsonString(d.text) + ",\"default\":" + JsonString(d.def) + "}";
    }
    json += "]";
  } else {
    // Any other name is looked up as a control; the first type that matches decides what is read,
    // and a control of none of these types gives its caption.
    TControl* c = f.Find(n);
    if (!c) return false;
    if (auto* l = dynamic_cast<TListBox*>(c)) json = JsonArray(l->Items);
    else if (auto* e = dynamic_cast<TEdit*>(c)) json = JsonString(e->Text());
    else if (auto* cb = dynamic_cast<TComboBox*>(c)) json = JsonString(cb->Text());
    else if (auto* ch = dynamic_cast<TCheckBox*>(c)) json = ch->Checked ? "true" : "false";
    else if (auto* r = dynamic_cast<TRadioButton*>(c)) json = r->Checked() ? "true" : "false";
    else if (auto* fl = dynamic_cast<TFileListBox*>(c)) json = JsonArray(fl->Items);
    else if (auto* d = dynamic_cast<TDirectoryListBox*>(c)) json = JsonString(d->Directory);
    else if (auto* fc = dynamic_cast<TFilterComboBox*>(c)) {
      auto entries = fc->Entries();
      // Gives the first text of the selected entry, or an empty string when ItemIndex is out of
      // range.
      json = JsonString(fc->ItemIndex >= 0 && fc->ItemIndex < static_cast<int>(entries.size()) ? entries[fc->ItemIndex].first : "");
    } else if (auto* ed = dynamic_cast<TRichEdit*>(c)) json = JsonString(ed->Text);
    else json = JsonString(c->Caption);
  }
  return true;
}

namespace {

// The next blank-separated word of a line from pos on; pos moves past it. Empty at the end.
std::string NextWord(const std::string& line, size_t& pos) {
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  size_t b = pos;
  while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
  return line.substr(b, pos - b);
}

}  // namespace

// For hint, index and selected the name takes a second word. A missing word, an unknown name or
// expected text that is not JSON makes the line unreadable. A mismatch only counts a failure and
// prints both sides. For example, expect index L 2 compares std::to_string of L's ItemIndex with
// 2.
bool ScriptSession::Expect(const std::string& raw) {
  // The JSON is taken from the raw line as it stands: its escapes (\u7b2c, \udcb5, ...) are
  // JSON's, not those of the script's arguments.
  size_t pos = 0;
  NextWord(raw, pos);  // "expect"
  std::vector<std::string> name{gbk::FromUtf8(NextWord(raw, pos))};
  if (name[0] == "hint" || name[0] == "index" || name[0] == "selected") name.push_back(gbk::FromUtf8(NextWord(raw, pos)));
  if (name.back().empty()) return false;
  std::string actual, expected;
  if (!Value(name, actual)) return false;
  if (!CanonicalJson(Trim(raw.substr(pos)), expected)) return false;
  // The history's times and journal names differ from run to run: each expected entry is
  // compared on the fields it names.
  std::vector<std::vector<std::string>> keys;
  if (name.size() == 1 && name[0] == "history" && JsonObjectKeys(expected, keys))
    actual = HistoryJson(ReadHistory(form_->ExeDir), &keys);
  if (actual != expected) {
    ++failures;
    out_ << "FAILED expect " << gbk::ToUtf8(Joined(name, 0)) << "\n  expected: " << expected << "\n  actual:   " << actual << "\n";
  }
  return true;
}

bool ScriptSession::RunLine(const std::string& raw) {
  {
    size_t pos = 0;
    // expect is recognised on the raw line before SplitArgs, which would take the JSON's quotes
    // and backslashes as its own.
    if (NextWord(raw, pos) == "expect") return Expect(raw);
  }
  std::vector<std::string> a;
  if (!SplitArgs(raw, a)) return false;
  // Blank lines, and lines whose first argument begins with #, count as read and do nothing.
  if (a.empty() || a[0].rfind("#", 0) == 0) return true;
  TForm1& f = *form_;
  const std::string& cmd = a[0];
  if (cmd == "browse" && a.size() == 2) {
    std::string dir = a[1];
    // A relative folder is joined to the current one and trailing slashes are dropped, keeping a
    // lone "/". /tmp// becomes /tmp, and then the folder list's OnClick is fired.
    if (dir.empty() || dir[0] != '/') dir = JoinPath(fs::CurrentDir(), dir);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    f.DirectoryListBox1.Directory = dir;
    Report(Fire(f, "DirectoryListBox1", "OnClick", Event{}));
    return true;
  }
  if (cmd == "set" && (a.size() == 2 || a.size() == 3)) {
    std::string text = a.size() == 3 ? a[2] : "";
    TControl* c = f.Find(a[1]);
    int errorsBefore = f.ErrorCount;
    try {
      if (auto* e = dynamic_cast<TEdit*>(c)) {
        e->SetText(text);
      } else if (auto* cb = dynamic_cast<TComboBox*>(c)) {
        cb->SetText(text);
      } else if (auto* fc = dynamic_cast<TFilterComboBox*>(c)) {
        // A filter entry may be named by either of its two texts. When several match, the last one
        // is taken; when none does, the line is unreadable.
        auto entries = fc->Entries();
        int found = -1;
        for (size_t i = 0; i < entries.size(); ++i)
          if (entries[i].first == text || entries[i].second == text) found = static_cast<int>(i);
        if (found < 0) return false;
        fc->ItemIndex = found;
        Report(Fire(f, fc->Name, "OnChange", Event{}));
      } else {
        return false;
      }
    } catch (const std::exception& ex) {
      // An exception thrown out of SetText is recorded on the form, printed, and the line still
      // counts as read; the early return keeps it from being reported twice below.
      f.HandlerFailed(ex.what());
      out_ << "error: " << JsonString(ex.what()) << "\n";
      return true;
    }
    // An OnChange handler's error was caught where it was fired: report it as any other.
    if (f.ErrorCount != errorsBefore) out_ << "error: " << JsonString(f.LastError) << "\n";
    return true;
  }
  if (cmd == "check" && a.size() == 3 && (a[2] == "on" || a[2] == "off")) {
    TControl* c = f.Find(a[1]);
    bool on = a[2] == "on";
    if (auto* ch = dynamic_cast<TCheckBox*>(c)) ch->Checked = on;
    else if (auto* r = dynamic_cast<TRadioButton*>(c)) r->SetChecked(on);
    else if (auto* m = dynamic_cast<TMenuItem*>(c)) m->Checked = on;
    else return false;
    return true;
  }
  if (cmd == "items" && a.size() >= 2) {
    TListBox* l = f.List(a[1]);
    if (!l) return false;
    // The remaining arguments replace the items, so items L alone empties the list.
    l->Assign(std::vector<std::string>(a.begin() + 2, a.end()));
    return true;
  }
  if (cmd == "select" && a.size() >= 3) {
    TListBox* l = f.List(a[1]);
    if (!l) return false;
    // The old selection is cleared first. Each index must lie in 0..Count()-1, and the first one
    // becomes ItemIndex, so select L 3 1 selects both rows with ItemIndex 3. A bad index makes the
    // line unreadable, leaving the indices before it selected.
    l->ClearSelection();
    if (a.size() == 3 && a[2] == "none") {
      l->ItemIndex = -1;
      return true;
    }
    for (size_t i = 2; i < a.size(); ++i) {
      int k;
      if (!TryStrToInt(a[i], k) || k < 0 || k >= l->Count()) return false;
      l->SetSelected(k, true);
      if (i == 2) l->ItemIndex = k;
    }
    return true;
  }
  if (cmd == "editor" && a.size() <= 2) {
    f.FnemYenf5.Text = a.size() == 2 ? a[1] : "";
    // Setting the text puts the selection back at 0 with length 0.
    f.FnemYenf5.SelStart = 0;
    f.FnemYenf5.SelLength = 0;
    return true;
  }
  if (cmd == "editor-select" && a.size() == 3) {
    int s, l;
    if (!TryStrToInt(a[1], s) || !TryStrToInt(a[2], l)) return false;
    f.FnemYenf5.SelStart = s;
    f.FnemYenf5.SelLength = l;
    return true;
  }
  if (cmd == "answer") {
    // The answer is the rest of the line joined by single spaces; answer alone queues an empty
    // text.
    dialogs.QueueText(a.size() >= 2 ? Joined(a, 1) : "");
    return true;
  }
  if (cmd == "cancel" && a.size() == 1) return dialogs.QueueCancel(), true;
  if (cmd == "ok" && a.size() == 1) return dialogs.QueueDefault(), true;
  if (cmd == "yes" && a.size() == 1) return dialogs.QueueYes(), true;
  if (cmd == "no" && a.size() == 1) return dialogs.QueueNo(), true;
  if (cmd == "file" && a.size() >= 2) {
    dialogs.QueueFiles(std::vector<std::string>(a.begin() + 1, a.end()));
    return true;
  }
  if (cmd == "colour" && a.size() == 2) {
    try {
      // StrToInt64's exception on a bad number makes the line unreadable.
      dialogs.QueueColour(StrToInt64(a[1]));
    } catch (const std::exception&) {
      return false;
    }
    return true;
  }
  if (cmd == "run" && a.size() >= 2) {
    const std::string& handler = a[1];
    // A handler that FirstControlOf maps to no control makes the line unreadable, and every later
    // argument must be key=value.
    if (FirstControlOf(handler).empty()) return false;
    Event e;
    for (size_t i = 2; i < a.size(); ++i) {
      size_t eq = a[i].find('=');
      if (eq == std::string::npos) return false;
      std::string k = a[i].substr(0, eq), v = a[i].substr(eq + 1);
      if (k == "sender") e.sender = v;
      else if (k == "owner") e.owner = v;
      else if (k == "drop") e.files.push_back(v);
      else if (k == "button") {
        if (v == "left") e.button = MouseButton::Left;
        else if (v == "right") e.button = MouseButton::Right;
        else if (v == "middle") e.button = MouseButton::Middle;
        else return false;
      } else if (k == "key") {
        e.key = KeyCode(v);
        if (!e.key) return false;
      } else if (k == "shift") {
        size_t p = 0;
        // shift takes a comma list such as ctrl,alt. Empty pieces are skipped, and the loop runs
        // up to p == size so that the last piece is read.
        while (p <= v.size()) {
          size_t q = v.find(',', p);
          if (q == std::string::npos) q = v.size();
          std::string m = v.substr(p, q - p);
          if (m == "ctrl") e.shift.ctrl = true;
          else if (m == "shift") e.shift.shift = true;
          else if (m == "alt") e.shift.alt = true;
          else if (!m.empty()) return false;
          p = q + 1;
        }
      } else if (k == "x" || k == "y") {
        int n;
        if (!TryStrToInt(v, n)) return false;
        (k == "x" ? e.x : e.y) = n;
      } else {
        return false;
      }
    }
    // owner is stored in PopupMenu3Owner before the handler runs, and it stays there for later
    // runs that give none.
    if (!e.owner.empty()) f.PopupMenu3Owner = e.owner;
    FireResult r = RunHandler(f, handler, e);
    // A handler that is not built prints an error and also makes the line count as unreadable.
    if (!r.built) out_ << "error: " << JsonString(handler + " is not built yet") << "\n";
    Report(r);
    return r.built;
  }
  if (cmd == "history" && a.size() == 1) {
    Report(RunHandler(f, "HistoryClick", Event{}));
    out_ << "history: " << HistoryJson(f.State<HistoryView>().entries, nullptr) << "\n";
    return true;
  }
  if ((cmd == "undo" || cmd == "redo") && a.size() == 2) {
    // Entry N of the history as it is now, counted from 1 for the newest.
    int n;
    if (!TryStrToInt(a[1], n) || n < 1) return false;
    // HistoryClick runs first so that N counts entries as the history stands now. An N past the
    // end prints an error, but the line still counts as read.
    Report(RunHandler(f, "HistoryClick", Event{}));
    HistoryView& v = f.State<HistoryView>();
    if (static_cast<size_t>(n) > v.entries.size()) {
      out_ << "error: " << JsonString("history has no entry " + a[1]) << "\n";
      return true;
    }
    v.selected = n - 1;
    Report(RunHandler(f, cmd == "undo" ? "HistoryUndoClick" : "HistoryRedoClick", Event{}));
    return true;
  }
  if (cmd == "print" && a.size() >= 2) {
    std::vector<std::string> name(a.begin() + 1, a.end());
    std::string json;
    if (!Value(name, json)) return false;
    out_ << gbk::ToUtf8(Joined(a, 1)) << ": " << json << "\n";
    return true;
  }
  return false;
}

int ScriptSession::RunScript(std::istream& in) {
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // A CR left by a CRLF line end is dropped, and messages number lines from 1.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!RunLine(line)) {
      ++unreadable;
      out_ << "line " << lineNo << ": cannot read: " << line << "\n";
    }
    // Output is flushed after every line, so what a line printed appears before the next line
    // runs.
    out_.flush();
  }
  // An unreadable line outranks a failed expect, giving 2, then 1, then 0, as the help text says.
  if (unreadable) return 2;
  return failures ? 1 : 0;
}
