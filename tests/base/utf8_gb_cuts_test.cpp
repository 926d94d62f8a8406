// The cuts of a UTF-8 text's GB18030 form are found where converting it shows them: at every
// kind of character (ASCII, common Chinese characters on both sides of the range that needs no
// look, punctuation, two-byte UTF-8 that GB18030 holds in two or four bytes, four-byte UTF-8 it
// holds in four or two), with texts long and short so that the cuts fall in and across the
// blocks of the vector scan, on every instruction set the machine runs.
#include "base/utf8_gb_cuts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/text_search.h"

namespace {

const char32_t kPoints[] = {
    'a', '<', ' ', '\r', '\n', '1', 0x4E00, 0x4E2D, 0x4DFF, 0x4DB5, 0x5000, 0x8FD9, 0x9000, 0x9F7F, 0x9F80,
    0x9FA5, 0x9FA6, 0x9FB4, 0x3002, 0xFF0C, 0x201C, 0x2026, 0x00B7, 0x00E9, 0x00C0, 0x0410, 0x0080, 0x07FF,
    0x0800, 0xE000, 0xFFFD, 0x1F600, 0x20087, 0x10FFFF, 0x3000, 0xE4B8,
};

std::string RandomText(std::mt19937& rng, size_t chars) {
  std::string s;
  // Runs of one kind, as text has: a run of Chinese, then of ASCII, then of anything.
  while (chars > 0) {
    size_t run = 1 + rng() % 40;
    const int kind = static_cast<int>(rng() % 3);
    for (; run > 0 && chars > 0; --run, --chars) {
      char32_t cp;
      if (kind == 0) cp = 0x4E00 + rng() % (0x9FA5 - 0x4E00);
      else if (kind == 1) cp = 0x20 + rng() % 0x5F;
      else cp = kPoints[rng() % std::size(kPoints)];
      std::string u;
      gbk::AppendUtf8(cp, u);
      char gb[4];
      if (gbk::GbOfChar(u, gb) != 0) s += u;
    }
  }
  return s;
}

// The cuts as converting the text character by character tells them.
std::vector<Utf8GbCut> Expected(const std::string& utf8, size_t step, size_t& gbSize) {
  std::vector<Utf8GbCut> cuts;
  size_t gb = 0, next = step;
  for (size_t i = 0; i < utf8.size();) {
    size_t at = i;
    gbk::NextUtf8(utf8, i);
    std::string g;
    EXPECT_TRUE(gbk::FromUtf8Exact(utf8.substr(at, i - at), g));
    for (; next < gb + g.size(); next += step) cuts.push_back({at, next - gb});
    gb += g.size();
  }
  gbSize = gb;
  return cuts;
}

}  // namespace

TEST(Utf8GbCuts, FallWhereTheGb18030FormIsCut) {
  text_search::ForEachVectorTarget(
      [](const char* target, void*) {
        SCOPED_TRACE(target);
        std::mt19937 rng(30);
        for (int round = 0; round < 100; ++round) {
          const size_t chars = round < 85 ? rng() % 200 : 2000 + rng() % 4000;
          const std::string text = RandomText(rng, chars);
          ASSERT_TRUE(gbk::FromUtf8Takes(text));
          for (size_t step : {size_t{3}, size_t{4}, size_t{5} + rng() % 60, size_t{5000}}) {
            size_t wantSize = 0, gotSize = 1;
            const std::vector<Utf8GbCut> want = Expected(text, step, wantSize);
            const std::vector<Utf8GbCut> got = Utf8GbCuts(text, step, gotSize);
            ASSERT_EQ(gotSize, wantSize) << round << " " << step;
            ASSERT_EQ(got.size(), want.size()) << round << " " << step;
            for (size_t k = 0; k < want.size(); ++k) {
              ASSERT_EQ(got[k].at, want[k].at) << round << " " << step << " cut " << k;
              ASSERT_EQ(got[k].inside, want[k].inside) << round << " " << step << " cut " << k;
            }
          }
        }
      },
      nullptr);
  size_t size = 1;
  EXPECT_TRUE(Utf8GbCuts("", 5, size).empty());
  EXPECT_EQ(size, 0u);
}
