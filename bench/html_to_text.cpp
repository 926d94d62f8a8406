// The HTML-to-text conversion with tag removal and blank-line collapse: one saved page in
// memory, and a folder of pages converted file by file as the batch command does (QUORVEL_PAGES
// names the folder; bench/html_vs_html2text.sh makes one and compares with html2text).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "form/form.h"
#include "app/scripted_ports.h"
#include "base/fs.h"
#include "workspace/shown_file_commands.h"

namespace {

// About 100 KB of a saved GBK page: head with script and style, tables, links, entities.
std::string SavedPage() {
  std::string p =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n<head>\r\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n<title>第一章 远行</title>\r\n"
      "<SCRIPT language=\"javascript\">\r\nfunction f(a, b) { if (a < b) document.write(\"<b>\" + a); }\r\n</SCRIPT>\r\n"
      "<style type=\"text/css\">\r\ntd { font-size: 14px; }\r\n</style>\r\n</head>\r\n<body bgcolor=\"#ffffff\">\r\n";
  int n = 0;
  while (p.size() < 100000) {
    ++n;
    p += "<table width=\"100%\" border=\"0\"><tr><td class=\"text\"><a href=\"page" + std::to_string(n) +
         ".htm\" title=\"下一页\">下一页</a></td></tr></table>\r\n";
    for (int k = 0; k < 8; ++k)
      p += "<p>&nbsp;&nbsp;&nbsp;&nbsp;他抬头望了望天色，说道：&quot;走吧，天色已晚&amp;路还很长。&quot;"
           "众人默默地跟在后面，一路无话。</p>\r\n<br>\r\n\r\n";
  }
  p += "<script>\r\ncount();\r\n</script>\r\n</body>\r\n</html>\r\n";
  return p;
}

struct Bench {
  Places places;
  ScriptedDialogs dialogs;
  ScriptedShell shell;
  ScriptedWindow window;
  TForm1 form{places, dialogs, shell, window};
  Bench() {
    form.CheckBox1.Checked = true;  // tags and scripts out
    form.CheckBox2.Checked = true;  // blank lines collapsed
  }
};

void BM_ConvertPageInMemory(benchmark::State& state) {
  Bench b;
  const std::string page = SavedPage();
  for (auto _ : state) {
    std::string carry, out;
    const ConvertOptions o = ConvertOptionsOf(b.form);
    for (size_t pos = 0; pos < page.size(); pos += kConvertChunkSize)
      out += ConvertChunk(o, carry, page.substr(pos, kConvertChunkSize), false);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_ConvertPageInMemory)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ConvertPageFolder(benchmark::State& state) {
  const char* dir = std::getenv("QUORVEL_PAGES");
  const char* outDir = std::getenv("QUORVEL_PAGES_OUT");
  if (!dir || !outDir) {
    state.SkipWithError("set QUORVEL_PAGES and QUORVEL_PAGES_OUT to folders");
    return;
  }
  std::string in = fs::FromNative(fs::DiskName(dir)), out = fs::FromNative(fs::DiskName(outDir));
  std::vector<fs::Entry> entries;
  fs::ListDir(in, entries);
  int64_t bytes = 0;
  for (const fs::Entry& e : entries) bytes += fs::FileSize(in + "/" + e.name);
  Bench b;
  const ConvertOptions o = ConvertOptionsOf(b.form);
  for (auto _ : state)
    for (const fs::Entry& e : entries)
      ConvertTextFile(o, in + "/" + e.name, out + "/" + e.name + ".txt", kConvertChunkSize, ConvertMode::Clean);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
  state.counters["files"] = static_cast<double>(entries.size());
}
BENCHMARK(BM_ConvertPageFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
