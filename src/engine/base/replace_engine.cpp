#include "base/replace_engine.h"

#include "base/big_buffer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

constexpr size_t npos = TextFinder::npos;

// Finds one text byte by byte (Knuth-Morris-Pratt): a state is how many bytes of the text end
// at the last byte fed; the text is found where Step gives its size. Used only where a
// replacement may have formed a new occurrence with the bytes around it.
class Matcher {
 public:
  explicit Matcher(std::string_view text) : text_(text), fail_(text.size() + 1, 0) {
    for (size_t k = 0; k + 1 < text.size(); ++k) inner_[static_cast<uint8_t>(text[k])] = true;
    for (size_t k = 1, b = 0; k < text.size(); ++k) {
      while (b && text[k] != text[b]) b = fail_[b];
      if (text[k] == text[b]) ++b;
      fail_[k + 1] = b;
    }
  }
  size_t Step(size_t state, char c) const {
    while (state && text_[state] != c) state = fail_[state];
    return text_[state] == c ? state + 1 : 0;
  }
  // The state at the end of the bytes [data, data + size), which depends only on the last
  // size() - 1 of them.
  size_t StateAtEnd(const char* data, size_t size) const {
    // A start of the text ends in a byte of the text other than its last one.
    if (size == 0 || !inner_[static_cast<uint8_t>(data[size - 1])]) return 0;
    const size_t keep = text_.size() - 1;
    size_t st = 0;
    for (size_t k = size > keep ? size - keep : 0; k < size; ++k) st = Step(st, data[k]);
    return st;
  }
  size_t size() const { return text_.size(); }

 private:
  std::string_view text_;
  std::vector<size_t> fail_;
  bool inner_[256] = {};  // the bytes of the text but its last
};

// Copies k bytes from p to q, also where q lies before p within the same bytes (the result
// written over the text it is read from). Short copies, the usual ones between two nearby
// occurrences, are done inline: every byte is loaded before any is stored.
inline void MoveBytes(char* q, const char* p, size_t k) {
  if (k > 32) {
    std::memmove(q, p, k);
  } else if (k >= 16) {
    uint64_t a, b, c, d;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 8, 8);
    std::memcpy(&c, p + k - 16, 8);
    std::memcpy(&d, p + k - 8, 8);
    std::memcpy(q, &a, 8);
    std::memcpy(q + 8, &b, 8);
    std::memcpy(q + k - 16, &c, 8);
    std::memcpy(q + k - 8, &d, 8);
  } else if (k >= 8) {
    uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + k - 8, 8);
    std::memcpy(q, &a, 8);
    std::memcpy(q + k - 8, &b, 8);
  } else if (k >= 4) {
    uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + k - 4, 4);
    std::memcpy(q, &a, 4);
    std::memcpy(q + k - 4, &b, 4);
  } else if (k) {
    const char a = p[0], b = p[k / 2], c = p[k - 1];
    q[0] = a;
    q[k / 2] = b;
    q[k - 1] = c;
  }
}

// The end of the run of byte c at src[i..n), eight bytes at a time: short runs of different
// lengths (blanks between words) then cost no mispredicted branch per byte.
size_t SkipRun(const char* src, size_t n, size_t i, char c) {
  const uint64_t all = 0x0101010101010101ull * static_cast<uint8_t>(c);
  for (; n - i >= 8; i += 8) {
    uint64_t w;
    std::memcpy(&w, src + i, 8);
    w ^= all;
    if (w) {
      if constexpr (std::endian::native == std::endian::little) return i + static_cast<size_t>(__builtin_ctzll(w)) / 8;
      else return i + static_cast<size_t>(__builtin_clzll(w)) / 8;
    }
  }
  while (i < n && src[i] == c) ++i;
  return i;
}

// What feeding one fixed text (the one replacement) does from each state, learnt as states are
// met: whether the find text is completed inside it, and the state after it where it is not.
// Where it is not, the replacement goes in whole with no byte-by-byte scan.
class FedText {
 public:
  static constexpr uint32_t kHits = UINT32_MAX, kUnknown = UINT32_MAX - 1;
  FedText(const Matcher& match, std::string_view text) : match_(match), text_(text), after_(match.size(), kUnknown) {}
  // The state after the text fed from state, or kHits.
  uint32_t From(size_t state) {
    uint32_t& a = after_[state];
    if (a == kUnknown) {
      size_t st = state;
      a = 0;
      for (char c : text_) {
        if ((st = match_.Step(st, c)) == match_.size()) {
          a = kHits;
          break;
        }
      }
      if (a != kHits) a = static_cast<uint32_t>(st);
    }
    return a;
  }

 private:
  const Matcher& match_;
  std::string_view text_;
  std::vector<uint32_t> after_;
};

// A replacement that is the start of the find text (a blank for two blanks) makes, with every
// copy of the rest of the find text that follows it, the find text again, which the next step
// replaces by the same replacement: the text before it is then as it was. Where that holds for
// the state the text before it ends in, the copies are taken at once instead of byte by byte.
class Absorber {
 public:
  Absorber(const Matcher& match, std::string_view rep, std::string_view rest)
      : match_(match), rep_(rep), rest_(rest), known_(match.size(), -1) {}
  bool Absorbs(size_t state) {
    int8_t& k = known_[state];
    if (k < 0) k = Test(state);
    return k;
  }
  size_t Skip(const char* src, size_t n, size_t i) const {
    const size_t k = rest_.size();
    if (k == 1) return SkipRun(src, n, i, rest_[0]);
    while (n - i >= k && std::memcmp(src + i, rest_.data(), k) == 0) i += k;
    return i;
  }

 private:
  // Fed the replacement and then the rest, the matcher finds the find text first at the very end.
  int8_t Test(size_t st) const {
    const size_t m = match_.size();
    for (char c : rep_)
      if ((st = match_.Step(st, c)) == m) return 0;
    for (size_t k = 0; k < rest_.size(); ++k)
      if ((st = match_.Step(st, rest_[k])) == m) return k + 1 == rest_.size();
    return 0;
  }
  const Matcher& match_;
  std::string_view rep_, rest_;
  std::vector<int8_t> known_;
};

// The result written into a string of its own, made `capacity` long at first and grown as
// needed; Finish cuts it to what was written.
class StringSink {
 public:
  StringSink(std::string& s, size_t capacity) : s_(s) {
    ReserveBig(s_, capacity);
    s_.resize(std::max<size_t>(capacity, 16));
    p_ = s_.data();
  }
  size_t size() const { return n_; }
  const char* data() const { return p_; }
  void Append(const char* p, size_t k) {
    if (s_.size() - n_ < k) Grow(k);
    MoveBytes(p_ + n_, p, k);
    n_ += k;
  }
  void Push(char c) {
    if (n_ == s_.size()) Grow(1);
    p_[n_++] = c;
  }
  void Truncate(size_t k) { n_ = k; }
  void Finish() { s_.resize(n_); }

 private:
  void Grow(size_t k) {
    s_.resize(std::max(s_.size() * 2, n_ + k));
    p_ = s_.data();
  }
  std::string& s_;
  char* p_;
  size_t n_ = 0;
};

// The result written over the text it is read from, which it never overtakes: no replacement
// is longer than the find text it takes the place of.
class InPlaceSink {
 public:
  explicit InPlaceSink(char* buf) : buf_(buf) {}
  size_t size() const { return n_; }
  const char* data() const { return buf_; }
  void Append(const char* p, size_t n) {
    MoveBytes(buf_ + n_, p, n);
    n_ += n;
  }
  void Push(char c) { buf_[n_++] = c; }
  void Truncate(size_t k) { n_ = k; }
  void Finish() {}

 private:
  char* buf_;
  size_t n_ = 0;
};

struct Rules {
  std::string_view find;
  const std::string* reps;  // used in turn; when null, `single` is the one replacement
  size_t count;
  std::string_view single;
  size_t before = 0, after = 0;
  // Replacements past which the re-search is taken as endless; 0: as the text's size sets it.
  uint64_t limit = 0;

  std::string_view Rep(size_t k) const { return reps ? std::string_view(reps[k]) : single; }
  bool AnyHoldsFind() const {
    for (size_t k = 0; k < count; ++k)
      if (Rep(k).find(find) != std::string_view::npos) return true;
    return false;
  }
  // Two of one byte by one of it: every run of that byte shrinks to one, which the vector
  // squeeze does without a search.
  bool Squeezes() const {
    return count == 1 && before == 0 && after == 0 && find.size() == 2 && find[0] == find[1] && Rep(0).size() == 1 &&
           Rep(0)[0] == find[0];
  }
  size_t Longest() const {
    size_t l = 0;
    for (size_t k = 0; k < count; ++k) l = std::max(l, Rep(k).size());
    return l;
  }
};

// Each occurrence (m bytes, as the scan finds them) from the one at `first` on replaced once,
// left to right.
template <class Sink>
size_t EachCore(const char* src, size_t n, size_t m, size_t first, TextScan& scan, const Rules& r, size_t& next,
                Sink& out, size_t* caret) {
  size_t i = 0, count = 0;
  for (size_t j = first; j != npos; j = scan.Next(i)) {
    out.Append(src + i, j - i);
    if (out.size() >= r.before) out.Truncate(out.size() - r.before);
    i = j + m;
    i += std::min(r.after, n - i);
    std::string_view rep = r.Rep(next);
    next = (next + 1) % r.count;
    out.Append(rep.data(), rep.size());
    ++count;
  }
  if (caret) *caret = out.size();
  out.Append(src + i, n - i);
  return count;
}

// The repeated leftmost replace from the first occurrence (at `first`) on. The text is kept as
// out (scanned, free of the find text) followed by the unscanned rest: replacements still to
// scan (innermost last), then src from i. A replacement is put back in front of the rest and
// scanned again, so occurrences it forms with the text on either side are found, in the order
// the leftmost re-search finds them; with nothing pending and nothing half-matched the vector
// search jumps to the next occurrence. False when the re-search is taken as endless.
template <class Sink>
bool RepeatCore(const char* src, size_t n, size_t first, TextScan& scan, const Rules& r, size_t& next, Sink& out) {
  const size_t m = r.find.size();
  const Matcher match(r.find);
  // Growing replacements can re-form the find text without end, or grow without bound; past
  // this many replacements the re-search is taken as endless.
  const uint64_t budget = r.limit ? r.limit : r.Longest() >= m ? EndlessAfter(n) : UINT64_MAX;
  uint64_t done = 0;
  const bool one = r.count == 1;
  std::optional<FedText> fed;
  std::optional<Absorber> absorber;
  if (one) {
    fed.emplace(match, r.Rep(0));
    if (r.before == 0 && r.after == 0 && r.Rep(0).size() < m && r.find.starts_with(r.Rep(0)))
      absorber.emplace(match, r.Rep(0), r.find.substr(r.Rep(0).size()));
  }

  struct Piece {
    std::string_view text;
    size_t off;
  };
  std::vector<Piece> pending;
  size_t i = first + m, state = 0;
  out.Append(src, first);
  for (;;) {
    // out has just lost the occurrence at its end: delete around it and put the replacement in.
    if (++done > budget) return false;
    if (out.size() >= r.before) out.Truncate(out.size() - r.before);
    for (size_t skip = r.after; skip;) {
      if (pending.empty()) {
        i += std::min(skip, n - i);
        break;
      }
      Piece& p = pending.back();
      size_t take = std::min(skip, p.text.size() - p.off);
      p.off += take;
      skip -= take;
      if (p.off == p.text.size()) pending.pop_back();
    }
    state = match.StateAtEnd(out.data(), out.size());
    std::string_view rep = r.Rep(next);
    next = one ? 0 : (next + 1) % r.count;
    uint32_t after = FedText::kHits;
    if (pending.empty() && one) {
      if (absorber && absorber->Absorbs(state)) i = absorber->Skip(src, n, i);
      after = fed->From(state);
    }
    if (after != FedText::kHits) {
      out.Append(rep.data(), rep.size());
      state = after;
    } else if (!rep.empty()) {
      pending.push_back({rep, 0});
    }
    // On through what is pending and the source until the next occurrence ends.
    for (;;) {
      char c;
      if (!pending.empty()) {
        Piece& p = pending.back();
        c = p.text[p.off++];
        if (p.off == p.text.size()) pending.pop_back();
      } else if (state == 0) {
        size_t j = scan.Next(i);
        if (j == npos) {
          out.Append(src + i, n - i);
          return true;
        }
        out.Append(src + i, j - i);
        i = j + m;
        break;
      } else if (i < n) {
        c = src[i++];
      } else {
        return true;
      }
      out.Push(c);
      state = match.Step(state, c);
      if (state == m) {
        out.Truncate(out.size() - m);
        break;
      }
    }
  }
}

// Room for the result of replacing in n bytes: the same where no replacement is longer.
size_t Room(size_t n, size_t m, size_t longest) { return longest <= m ? n : n + n / 4 + longest; }

// The repeated replace of src (holding an occurrence at `first`) into out, which is empty.
// False when it fell back to replacing each occurrence once.
bool RepeatInto(std::string_view src, size_t first, TextScan& scan, const TextFinder& finder, const Rules& r,
                size_t& next, std::string& out) {
  if (r.Squeezes()) {
    ReserveBig(out, src.size());
    out.resize(src.size());
    std::memcpy(out.data(), src.data(), first);
    out.resize(first + text_search::SqueezeRuns(src.data() + first, src.size() - first, out.data() + first, r.find[0]));
    return true;
  }
  const size_t start = next;
  StringSink sink(out, Room(src.size(), r.find.size(), r.Longest()));
  if (!r.AnyHoldsFind()) {
    if (RepeatCore(src.data(), src.size(), first, scan, r, next, sink)) {
      sink.Finish();
      return true;
    }
    sink.Truncate(0);
  }
  next = start;
  TextScan again(finder, src.data(), src.size());
  EachCore(src.data(), src.size(), r.find.size(), again.Next(first), again, r, next, sink, nullptr);
  sink.Finish();
  return false;
}

// ReplaceRepeatedly over text; true when the text changed.
bool RepeatInPlace(std::string& text, const Rules& r, size_t& next) {
  if (r.find.empty() || r.count == 0) return false;
  next %= r.count;
  const TextFinder finder(r.find);
  TextScan scan(finder, text.data(), text.size());
  const size_t first = scan.Next(0);
  if (first == npos) return false;
  // The repeated replace ends with no occurrence left, so the text, which held one, has changed.
  if (r.Squeezes()) {
    char* p = text.data() + first;
    text.resize(first + text_search::SqueezeRuns(p, text.size() - first, p, r.find[0]));
    return true;
  }
  if (r.Longest() < r.find.size() && !r.limit) {
    // Shorter replacements always end, and the result never overtakes the text it is read from.
    InPlaceSink sink(text.data());
    RepeatCore(text.data(), text.size(), first, scan, r, next, sink);
    text.resize(sink.size());
    return true;
  }
  std::string out;
  const bool ended = RepeatInto(text, first, scan, finder, r, next, out);
  if (!ended && out == text) return false;
  text = std::move(out);
  return true;
}

}  // namespace

uint64_t EndlessAfter(size_t size) { return 8 * (static_cast<uint64_t>(size) + 16); }

std::string ReplaceRepeatedly(const std::string& src, const std::string& find, const std::vector<std::string>& reps,
                              size_t& next, size_t before, size_t after) {
  if (find.empty() || reps.empty()) return src;
  next %= reps.size();
  const TextFinder finder(find);
  TextScan scan(finder, src.data(), src.size());
  const size_t first = scan.Next(0);
  if (first == npos) return src;
  std::string out;
  RepeatInto(src, first, scan, finder, Rules{find, reps.data(), reps.size(), {}, before, after}, next, out);
  return out;
}

bool ReplaceRepeatedlyInPlace(std::string& text, const std::string& find, const std::vector<std::string>& reps,
                              size_t& next, size_t before, size_t after) {
  return RepeatInPlace(text, Rules{find, reps.data(), reps.size(), {}, before, after}, next);
}

std::string ReplaceAll(const std::string& src, const std::string& find, const std::string& rep) {
  if (find.empty()) return src;
  const TextFinder finder(find);
  TextScan scan(finder, src.data(), src.size());
  const size_t first = scan.Next(0);
  if (first == npos) return src;
  std::string out;
  size_t next = 0;
  RepeatInto(src, first, scan, finder, Rules{find, nullptr, 1, rep}, next, out);
  return out;
}

bool ReplaceAllInPlace(std::string& text, const std::string& find, const std::string& rep) {
  size_t next = 0;
  return RepeatInPlace(text, Rules{find, nullptr, 1, rep}, next);
}

std::optional<bool> ReplaceAllWithin(std::string& text, const std::string& find, const std::string& rep,
                                     uint64_t limit) {
  Rules r{find, nullptr, 1, rep};
  size_t next = 0;
  // Neither of these counts replacements: each ends by itself.
  if (find.empty() || r.Squeezes() || r.AnyHoldsFind()) return RepeatInPlace(text, r, next);
  r.limit = std::max<uint64_t>(limit, 1);
  const TextFinder finder(find);
  TextScan scan(finder, text.data(), text.size());
  const size_t first = scan.Next(0);
  if (first == npos) return false;
  std::string out;
  if (!RepeatInto(text, first, scan, finder, r, next, out)) return std::nullopt;
  text = std::move(out);
  return true;
}

std::string ReplaceEach(const std::string& src, const std::string& find, const std::string& rep) {
  if (find.empty()) return src;
  const TextFinder finder(find);
  TextScan scan(finder, src.data(), src.size());
  const size_t first = scan.Next(0);
  if (first == npos) return src;
  std::string out;
  StringSink sink(out, Room(src.size(), find.size(), rep.size()));
  size_t next = 0;
  EachCore(src.data(), src.size(), find.size(), first, scan, Rules{find, nullptr, 1, rep}, next, sink, nullptr);
  sink.Finish();
  return out;
}

size_t ReplaceEachFrom(std::string& text, size_t from, const TextFinder& finder, std::string_view rep, size_t& caret) {
  if (finder.empty()) return 0;
  TextScan scan(finder, text.data(), text.size());
  const size_t first = scan.Next(from);
  if (first == npos) return 0;
  // The finder decides what is an occurrence: the loop needs only its size.
  const Rules r{std::string_view(), nullptr, 1, rep};
  const size_t m = finder.size();
  size_t next = 0;
  if (rep.size() <= m) {
    InPlaceSink sink(text.data());
    size_t count = EachCore(text.data(), text.size(), m, first, scan, r, next, sink, &caret);
    text.resize(sink.size());
    return count;
  }
  std::string out;
  StringSink sink(out, Room(text.size(), m, rep.size()));
  size_t count = EachCore(text.data(), text.size(), m, first, scan, r, next, sink, &caret);
  sink.Finish();
  text = std::move(out);
  return count;
}

std::string ReplaceFirst(const std::string& src, const std::string& find, const std::string& rep) {
  if (find.empty()) return src;
  size_t p = TextFinder(find).Find(src);
  if (p == npos) return src;
  std::string out;
  out.reserve(src.size() - find.size() + rep.size());
  out.append(src, 0, p);
  out += rep;
  out.append(src, p + find.size(), std::string::npos);
  return out;
}
