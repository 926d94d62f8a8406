/*
 * Gives each test a form on a fresh temporary tree, plus helpers to fire handlers and to make,
 * list and read files. SetUp makes root with its home, config and start folders, points the form's
 * places and XDG_DATA_HOME inside it, then enters start before building the form. TearDown
 * destroys the form first, then restores the working folder and the environment and removes the
 * tree.
 */
#include "fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include "base/fs.h"
#include "base/gbk.h"

std::string G(const std::string& utf8) { return gbk::FromUtf8(utf8); }

namespace {
// Widgets in tests draw off screen, whatever display the shell has.
const bool kOffscreen = [] { return ::setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0; }();
}  // namespace

void FormTest::SetUp() {
  savedCwd_ = fs::CurrentDir();
  // mkdtemp rewrites the XXXXXX in place, so tmpl then holds the folder it made.
  char tmpl[] = "/tmp/quorvel-test-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  root = tmpl;
  home = root + "/home";
  config = root + "/config";
  start = root + "/start";
  for (const std::string& d : {home, config, start}) ASSERT_TRUE(fs::CreateDir(d));
  places.exeDir = home + "/";
  places.configDir = config + "/";
  places.workFile = root + "/work/123.txt";
  places.programFile = root + "/bin/quorvel";
  places.desktopFile = root + "/applications/quorvel.desktop";
  // Whatever reads the environment for the user's data folder (the desktop entry, the trash)
  // finds the test's own, never the real home's.
  const char* data = ::getenv("XDG_DATA_HOME");
  // Kept so that TearDown can put the variable back, or unset it if it was absent.
  savedDataHome_ = data ? std::optional<std::string>(data) : std::nullopt;
  trash = root + "/user/.local/share/Trash";
  ::setenv("XDG_DATA_HOME", (root + "/user/.local/share").c_str(), 1);
  ASSERT_TRUE(fs::SetCurrentDir(start));
  form = std::make_unique<TForm1>(places, dialogs, shell, window);
}

void FormTest::TearDown() {
  // The form goes before the working folder changes back and before its files are removed.
  form.reset();
  fs::SetCurrentDir(savedCwd_);
  if (savedDataHome_) ::setenv("XDG_DATA_HOME", savedDataHome_->c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  // Write permission is restored first so that rm can remove folders a test made read-only.
  std::string cmd = "chmod -R u+w '" + root + "' 2>/dev/null; rm -rf '" + root + "'";
  // Only a path under the mkdtemp prefix is removed, so an empty root left by a failed SetUp never
  // reaches rm.
  if (root.rfind("/tmp/quorvel-test-", 0) == 0) (void)!::system(cmd.c_str());
}

void FormTest::Start() {
  EXPECT_FALSE(Fire(*form, "Form1", "OnCreate", Event{}).failed) << form->LastError;
  EXPECT_FALSE(Fire(*form, "Form1", "OnShow", Event{}).failed) << form->LastError;
}

FireResult FormTest::Run(const std::string& handler, Event e) {
  FireResult r = RunHandler(*form, handler, e);
  EXPECT_TRUE(r.built) << handler << " is not built";
  return r;
}

void FormTest::Browse(const std::string& dir) {
  form->DirectoryListBox1.Directory = dir;
  FireResult r = Fire(*form, "DirectoryListBox1", "OnClick", Event{});
  EXPECT_FALSE(r.failed) << r.error;
}

void FormTest::MakeFile(const std::string& path, const std::string& content) {
  size_t slash = path.rfind('/');
  // slash > 0 skips a path like "/a", whose only slash is the root.
  if (slash != std::string::npos && slash > 0) fs::ForceDirectories(path.substr(0, slash));
  fs::WriteFile(path, content);
}

void FormTest::MakeDir(const std::string& path) { ASSERT_TRUE(fs::ForceDirectories(path)); }

std::vector<std::string> FormTest::VisibleNames(const std::string& dir) {
  std::vector<fs::Entry> entries;
  fs::ListDir(dir, entries);
  std::vector<std::string> out;
  for (const fs::Entry& e : entries)
    if (!e.hidden) out.push_back(e.name);
  return out;
}

std::string FormTest::ReadAll(const std::string& path) {
  std::string s;
  fs::ReadFile(path, s);
  return s;
}
