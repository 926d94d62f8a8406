#include "app/scripted_ports.h"

#include "base/errors.h"

bool ScriptedDialogs::Take(ScriptedAnswer& a) {
  if (answers.empty()) return false;
  a = answers.front();
  answers.pop_front();
  return true;
}

// With nothing queued, a prompt is answered with its default (as OK) and a confirmation with No:
// a script that forgot an answer never confirms anything by accident. A queued cancel cancels
// the prompt, as Cancel in the window does.
std::string ScriptedDialogs::InputBox(const std::string& caption, const std::string& prompt, const std::string& def) {
  shown.push_back({"input", caption, prompt, def});
  ScriptedAnswer a;
  if (!Take(a)) return def;
  if (a.kind == ScriptedAnswer::Cancel) throw PromptCancelled{};
  if (a.kind != ScriptedAnswer::Text || a.values.empty()) return def;
  return a.values[0];
}

bool ScriptedDialogs::Confirm(const std::string& text) {
  shown.push_back({"confirm", "Confirm", text, ""});
  ScriptedAnswer a;
  return Take(a) && (a.kind == ScriptedAnswer::Yes || (a.kind == ScriptedAnswer::Text && !a.values.empty() && a.values[0] == "yes"));
}

void ScriptedDialogs::ShowMessage(const std::string& text) { shown.push_back({"message", "", text, ""}); }
void ScriptedDialogs::Information(const std::string& text) { shown.push_back({"information", "Information", text, ""}); }
void ScriptedDialogs::Error(const std::string& text) { shown.push_back({"error", "Error", text, ""}); }

bool ScriptedDialogs::OpenFiles(const FileDialogOptions& o, std::vector<std::string>& files) {
  shown.push_back({"open", o.title, o.filter, o.initialDir});
  ScriptedAnswer a;
  if (!Take(a) || a.kind != ScriptedAnswer::File || a.values.empty()) return false;
  files = a.values;
  return true;
}

bool ScriptedDialogs::SaveFile(const FileDialogOptions& o, std::string& file) {
  shown.push_back({"save", o.title, o.filter, o.fileName});
  ScriptedAnswer a;
  if (!Take(a) || a.kind != ScriptedAnswer::File || a.values.empty()) return false;
  file = a.values[0];
  return true;
}

bool ScriptedDialogs::ChooseColour(int64_t& colour) {
  shown.push_back({"colour", "", "", std::to_string(colour)});
  ScriptedAnswer a;
  if (!Take(a) || a.kind != ScriptedAnswer::Colour) return false;
  colour = a.colour;
  return true;
}
