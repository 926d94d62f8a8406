// The batch HTML conversion of 1,000 saved pages in place, with the files replaced directly
// (/0) and through the rewrite journal (/1), on one file system. bench/rewrite_journal.sh prints
// the ratio. Each iteration starts from the original pages (put back outside the timing).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/fs.h"
#include "undo/rewrite_journal.h"
#include "textkit/html_to_text.h"

namespace {

constexpr int kPages = 1000;

// The body paragraph, with its &nbsp;, &quot;, &amp; and <br>, repeats until the page reaches
// 30,000 bytes. The closing tags come after that, so each page ends a little over that size.
std::string Page(int n) {
  std::string p =
      "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n<title>第" +
      std::to_string(n) + "章 远行</title>\r\n<SCRIPT>document.write(\"<b>\");</SCRIPT>\r\n</head>\r\n<body>\r\n";
  while (p.size() < 30000)
    p += "<p>&nbsp;&nbsp;他抬头望了望天色，说道：&quot;走吧，天色已晚&amp;路还很长。&quot;众人默默地跟在后面。</p>\r\n<br>\r\n\r\n";
  return p + "</body>\r\n</html>\r\n";
}

// The originals are kept in memory so that Reset can put every page back without rebuilding it.
// exeDir and configDir are only handed to RewriteJournal.
struct Folder {
  std::string root, pages, exeDir, configDir;
  std::vector<std::string> originals;
  Folder() {
    char tmpl[] = "/var/tmp/quorvel-bench-XXXXXX";
    root = mkdtemp(tmpl);
    pages = root + "/pages";
    exeDir = root + "/home/";
    configDir = root + "/config/";
    fs::ForceDirectories(pages);
    fs::ForceDirectories(configDir);
    for (int i = 0; i < kPages; ++i) originals.push_back(Page(i));
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string Path(int i) const { return pages + "/第" + std::to_string(i) + "章.htm"; }
  void Reset() const {
    for (int i = 0; i < kPages; ++i) fs::WriteFile(Path(i), originals[i]);
  }
};

void BM_ConvertPagesInPlace(benchmark::State& state) {
  // The folder is static, so both arguments (0 and 1) share one set of pages, built once and
  // removed at program exit.
  static Folder folder;
  const bool journalled = state.range(0) == 1;
  ConvertOptions o;
  o.parseHtml = true;
  o.blankLines = true;
  for (auto _ : state) {
    state.PauseTiming();
    folder.Reset();
    state.ResumeTiming();
    // The journal is built and closed in both modes, so its setup and close fall into both
    // timings. Only the way each file is replaced differs between /0 and /1.
    RewriteJournal journal(folder.exeDir, folder.configDir);
    for (int i = 0; i < kPages; ++i) {
      std::string data;
      fs::ReadFile(folder.Path(i), data);
      std::optional<std::string> out = ConvertForRewrite(o, data, ConvertMode::Clean);
      // When the conversion gives no result, the page is left unwritten in either mode.
      if (!out) continue;
      if (journalled) journal.Rewrite(folder.Path(i), *out);
      else fs::WriteFile(folder.Path(i), *out);
    }
    journal.Close();
  }
  state.counters["pages"] = kPages;
}
BENCHMARK(BM_ConvertPagesInPlace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
