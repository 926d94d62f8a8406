// The replace engine against simple engines that loop byte by byte (the repeated replace as it
// was written before the vector search: std::string::find and a Knuth-Morris-Pratt re-scan of
// each replacement), on random texts: GBK, blanks, occurrences that overlap or re-form, and
// occurrences at the edges of the 64-byte blocks the vector search looks at. Every vector
// instruction set the machine runs is tried.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/replace_engine.h"
#include "base/text_search.h"

namespace simple {

// Each occurrence in the text as given replaced once, the bytes around it deleted as one step
// would (the bytes in front may be those of the replacement before).
std::string EachAround(const std::string& src, const std::string& find, const std::vector<std::string>& reps,
                       size_t& next, size_t before, size_t after) {
  std::string out;
  size_t i = 0;
  for (size_t j; (j = src.find(find, i)) != std::string::npos;) {
    out.append(src, i, j - i);
    if (out.size() >= before) out.resize(out.size() - before);
    i = j + find.size();
    i += std::min(after, src.size() - i);
    out += reps[next];
    next = (next + 1) % reps.size();
  }
  out.append(src, i, std::string::npos);
  return out;
}

struct Kmp {
  explicit Kmp(const std::string& t) : text(t), fail(t.size() + 1, 0) {
    for (size_t k = 1, b = 0; k < t.size(); ++k) {
      while (b && t[k] != t[b]) b = fail[b];
      if (t[k] == t[b]) ++b;
      fail[k + 1] = b;
    }
  }
  size_t Step(size_t st, char c) const {
    while (st && text[st] != c) st = fail[st];
    return text[st] == c ? st + 1 : 0;
  }
  size_t AtEnd(const std::string& s) const {
    size_t st = 0;
    for (size_t k = s.size() > text.size() - 1 ? s.size() - (text.size() - 1) : 0; k < s.size(); ++k) st = Step(st, s[k]);
    return st;
  }
  const std::string& text;
  std::vector<size_t> fail;
};

// The repeated leftmost replace, byte by byte after each replacement.
std::string Repeatedly(const std::string& src, const std::string& find, const std::vector<std::string>& reps,
                       size_t& next, size_t before, size_t after) {
  if (find.empty() || reps.empty()) return src;
  next %= reps.size();
  if (src.find(find) == std::string::npos) return src;
  const size_t start = next;
  bool growing = false;
  for (const std::string& r : reps) {
    if (r.find(find) != std::string::npos) return EachAround(src, find, reps, next, before, after);
    growing = growing || r.size() >= find.size();
  }
  const size_t m = find.size();
  const Kmp kmp(find);
  const uint64_t budget = growing ? 8 * (static_cast<uint64_t>(src.size()) + 16) : UINT64_MAX;
  uint64_t done = 0;
  std::vector<std::pair<const std::string*, size_t>> pending;
  std::string out;
  size_t i = 0, state = 0;
  auto replace = [&] {
    if (++done > budget) return false;
    if (out.size() >= before) out.resize(out.size() - before);
    size_t skip = after;
    while (skip && !pending.empty()) {
      auto& p = pending.back();
      size_t take = std::min(skip, p.first->size() - p.second);
      p.second += take;
      skip -= take;
      if (p.second == p.first->size()) pending.pop_back();
    }
    i += std::min(skip, src.size() - i);
    state = kmp.AtEnd(out);
    const std::string& r = reps[next];
    next = (next + 1) % reps.size();
    if (!r.empty()) pending.push_back({&r, 0});
    return true;
  };
  for (;;) {
    char c;
    if (!pending.empty()) {
      auto& p = pending.back();
      c = (*p.first)[p.second++];
      if (p.second == p.first->size()) pending.pop_back();
    } else if (i < src.size()) {
      c = src[i++];
    } else {
      return out;
    }
    out += c;
    state = kmp.Step(state, c);
    if (state == m) {
      out.resize(out.size() - m);
      if (!replace()) {
        next = start;
        return EachAround(src, find, reps, next, before, after);
      }
    }
  }
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

size_t FindCaseBlind(const std::string& hay, const std::string& find, size_t from) {
  if (find.empty() || from > hay.size()) return std::string::npos;
  for (size_t i = from; i + find.size() <= hay.size(); ++i) {
    size_t k = 0;
    while (k < find.size() && Lower(hay[i + k]) == Lower(find[k])) ++k;
    if (k == find.size()) return i;
  }
  return std::string::npos;
}

}  // namespace simple

namespace {

// Random texts over a few pieces, so that occurrences are frequent, overlap and re-form.
struct Texts {
  std::mt19937 rng;
  explicit Texts(uint32_t seed) : rng(seed) {}
  size_t Below(size_t n) { return n ? rng() % n : 0; }

  const std::vector<std::string>& Pieces() {
    static const std::vector<std::string> p = {"a", "b", "ab", "ba", " ", "  ", "\r\n", "A", "\xB5\xDA", "\xD5\xC2",
                                               "\xC1\xA1", "\x81\x41", "\x81\x61", "x", "\xE1"};
    return p;
  }
  std::string Text(size_t size) {
    std::string s;
    while (s.size() < size) s += Pieces()[Below(Pieces().size())];
    s.resize(size);
    return s;
  }
  // A find text: usually a piece of the text itself, at times any short text.
  std::string Find(const std::string& text) {
    size_t len = 1 + Below(Below(4) == 0 ? 9 : 3);
    if (!text.empty() && Below(3)) {
      size_t at = Below(text.size());
      return text.substr(at, len);
    }
    return Text(len);
  }
  // A replacement: empty, the start or end of find (so runs collapse), find grown, or any text.
  std::string Replacement(const std::string& find) {
    switch (Below(6)) {
      case 0: return "";
      case 1: return find.substr(0, Below(find.size()));
      case 2: return find.substr(1 + Below(find.size()));
      case 3: return find.substr(0, Below(find.size())) + Text(Below(3));
      case 4: return Text(find.size());
      default: return Text(Below(4));
    }
  }
};

template <class Fn>
void OnEveryVectorTarget(Fn fn) {
  text_search::ForEachVectorTarget(
      [](const char* name, void* arg) {
        SCOPED_TRACE(name);
        (*static_cast<Fn*>(arg))();
      },
      &fn);
}

std::string Shown(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7f) out += static_cast<char>(c);
    else out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
  }
  return out;
}

}  // namespace

TEST(TextFinder, FindsWhatTheByteSearchFindsNearEveryBlockEdge) {
  OnEveryVectorTarget([] {
    Texts t(11);
    for (int round = 0; round < 300; ++round) {
      const std::string hay = t.Text(t.Below(300));
      const std::string find = t.Find(hay);
      const bool blind = t.Below(2);
      const TextFinder finder(find, blind);
      // From every start near the block edges of 64, and from a few others.
      for (size_t from : {size_t{0}, size_t{1}, size_t{62}, size_t{63}, size_t{64}, size_t{65}, size_t{127},
                          size_t{128}, hay.size() / 2, hay.size() ? hay.size() - 1 : 0, hay.size(), hay.size() + 1}) {
        size_t want = blind ? simple::FindCaseBlind(hay, find, from) : hay.find(find, from);
        if (from > hay.size()) want = std::string::npos;
        ASSERT_EQ(finder.Find(hay, from), want) << Shown(hay) << " / " << Shown(find) << " from " << from;
      }
      // Every occurrence in turn, as the replacements walk the text.
      TextScan scan(finder, hay.data(), hay.size());
      size_t from = 0;
      for (;;) {
        size_t want = blind ? simple::FindCaseBlind(hay, find, from) : hay.find(find, from);
        size_t got = scan.Next(from);
        ASSERT_EQ(got, want) << Shown(hay) << " / " << Shown(find) << " from " << from;
        if (got == std::string::npos) break;
        from = got + 1 + t.Below(3);
      }
    }
  });
}

TEST(TextFinder, IgnoresTheCaseOfAsciiLettersOnly) {
  OnEveryVectorTarget([] {
    // 0xC1 | 0x20 is 0xE1: bytes of GBK characters are never folded.
    const std::string hay = std::string(70, '-') + "\xC1\xA1" + "aBc" + std::string(70, '-') + "ABC";
    EXPECT_EQ(TextFinder("abc", true).Find(hay), 72u);
    EXPECT_EQ(TextFinder("ABC", true).Find(hay, 73), hay.size() - 3);
    EXPECT_EQ(TextFinder("\xE1\xA1", true).Find(hay), std::string::npos);
    EXPECT_EQ(TextFinder("\xC1\xA1", true).Find(hay), 70u);
    EXPECT_EQ(TextFinder("abc").Find(hay), std::string::npos);
    EXPECT_EQ(TextFinder("").Find(hay), std::string::npos);
  });
}

TEST(ReplaceEngine, RepeatedReplaceEqualsTheSimpleEngineOnRandomTexts) {
  OnEveryVectorTarget([] {
    Texts t(5);
    for (int round = 0; round < 3000; ++round) {
      const std::string src = t.Text(t.Below(t.Below(8) ? 200 : 2000));
      const std::string find = t.Find(src);
      std::vector<std::string> reps(t.Below(5) ? 1 : 1 + t.Below(3));
      for (std::string& r : reps) r = t.Replacement(find);
      const size_t before = t.Below(4) ? 0 : t.Below(3), after = t.Below(4) ? 0 : t.Below(3);
      const size_t start = t.Below(4);
      SCOPED_TRACE(Shown(src) + " / " + Shown(find) + " -> " + Shown(reps[0]) + " reps " +
                   std::to_string(reps.size()) + " before " + std::to_string(before) + " after " +
                   std::to_string(after));

      size_t wantNext = start;
      const std::string want = simple::Repeatedly(src, find, reps, wantNext, before, after);
      size_t next = start;
      ASSERT_EQ(ReplaceRepeatedly(src, find, reps, next, before, after), want);
      EXPECT_EQ(next, wantNext);

      std::string text = src;
      next = start;
      const bool changed = ReplaceRepeatedlyInPlace(text, find, reps, next, before, after);
      ASSERT_EQ(text, want);
      EXPECT_EQ(changed, want != src);
      EXPECT_EQ(next, find.empty() || reps.empty() ? start : wantNext);

      if (reps.size() == 1 && before == 0 && after == 0) {
        ASSERT_EQ(ReplaceAll(src, find, reps[0]), want);
        std::string all = src;
        EXPECT_EQ(ReplaceAllInPlace(all, find, reps[0]), want != src);
        ASSERT_EQ(all, want);
        size_t n = 0;
        ASSERT_EQ(ReplaceEach(src, find, reps[0]), find.empty() ? src : simple::EachAround(src, find, reps, n, 0, 0));
      }
    }
  });
}

TEST(ReplaceEngine, LongTextsWithRunsAcrossTheBlocks) {
  // Runs of blanks and of a two-byte piece of every length up to 200, so that runs start, end
  // and re-form on every side of a block edge.
  std::string src;
  for (size_t len = 0; len <= 200; ++len) {
    src += "\xB5\xDA" "x";
    src.append(len, ' ');
    src += "y";
    for (size_t k = 0; k < len % 7; ++k) src += "ab";
  }
  const std::pair<std::string, std::string> rules[] = {{"  ", " "}, {"  ", ""},   {"   ", " "}, {"abab", "ab"},
                                                       {"ab", "b"},  {" y", "y"}, {"x ", "x"}, {"ba", "ab"}};
  OnEveryVectorTarget([&] {
    for (const auto& [find, rep] : rules) {
      size_t n = 0, m = 0;
      const std::string want = simple::Repeatedly(src, find, {rep}, n, 0, 0);
      ASSERT_EQ(ReplaceRepeatedly(src, find, {rep}, m, 0, 0), want) << Shown(find) << " -> " << Shown(rep);
      std::string text = src;
      ReplaceAllInPlace(text, find, rep);
      ASSERT_EQ(text, want) << Shown(find) << " -> " << Shown(rep);
    }
  });
  EXPECT_EQ(ReplaceAll("a" + std::string(100000, ' ') + "b", "  ", " "), "a b");
}

TEST(ReplaceEngine, RunsOfOneByteShrinkToOneAtEveryLengthAndOffset) {
  // Mostly blanks, so that runs cross the blocks of every vector size; the squeeze starts at
  // the first run, wherever that is.
  OnEveryVectorTarget([] {
    std::mt19937 rng(3);
    for (size_t size = 0; size < 400; ++size) {
      std::string src(size, ' ');
      for (char& c : src)
        if (rng() % 5 == 0) c = "x\xB5\xA1"[rng() % 3];
      size_t n = 0, m = 0;
      const std::string want = simple::Repeatedly(src, "  ", {" "}, n, 0, 0);
      ASSERT_EQ(ReplaceRepeatedly(src, "  ", {" "}, m, 0, 0), want) << size;
      std::string text = src;
      EXPECT_EQ(ReplaceAllInPlace(text, "  ", " "), want != src);
      ASSERT_EQ(text, want) << size;
    }
  });
}

TEST(ReplaceEngine, EachFromIgnoringCaseEqualsTheSimpleLoop) {
  OnEveryVectorTarget([] {
    Texts t(9);
    for (int round = 0; round < 1500; ++round) {
      const std::string src = t.Text(t.Below(300));
      const std::string find = t.Find(src);
      const std::string rep = t.Replacement(find) + (t.Below(3) ? "" : find);
      const size_t from = t.Below(src.size() + 2);
      // The simple loop: each search starts after the text just put in.
      std::string want;
      size_t count = 0, caret = 0, i = 0;
      for (size_t at = from; (at = simple::FindCaseBlind(src, find, at)) != std::string::npos; at = i) {
        want.append(src, i, at - i);
        want += rep;
        caret = want.size();
        i = at + find.size();
        ++count;
      }
      want.append(src, std::min(i, src.size()), std::string::npos);

      std::string text = src;
      size_t gotCaret = 0;
      const size_t got = ReplaceEachFrom(text, from, TextFinder(find, true), rep, gotCaret);
      ASSERT_EQ(got, count) << Shown(src) << " / " << Shown(find) << " from " << from;
      ASSERT_EQ(text, count ? want : src) << Shown(src) << " / " << Shown(find) << " -> " << Shown(rep);
      if (count) {
        EXPECT_EQ(gotCaret, caret);
      }
    }
  });
}
