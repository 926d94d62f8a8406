#include "textkit/chinese_script.h"

#include <opencc/Config.hpp>
#include <opencc/Conversion.hpp>
#include <opencc/ConversionChain.hpp>
#include <opencc/Converter.hpp>
#include <opencc/DictGroup.hpp>
#include <opencc/Exception.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MaxMatchSegmentation.hpp>

#include <algorithm>
#include <cstdint>
#include <map>

#include "base/errors.h"
#include "base/gbk.h"

namespace {

const std::vector<ScriptConversion> kConversions = {
    {"t2s", "繁→简", true},
    {"s2t", "简→繁", false},
    {"tw2s", "台湾正体→简", true},
    {"s2tw", "简→台湾正体", false},
    {"hk2s", "香港繁体→简", true},
    {"s2hk", "简→香港繁体", false},
    {"tw2sp", "台湾正体→简(连用词)", true},
    {"s2twp", "简→台湾正体(连用词)", false},
};

// Valid UTF-8 to code points and back.
std::u32string Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out += gbk::NextUtf8(s, i);
  return out;
}

void Encode(const std::u32string& s, std::string& out) {
  out.clear();
  out.reserve(s.size() * 3);
  for (char32_t cp : s) gbk::AppendUtf8(cp, out);
}

// One of OpenCC's dictionaries as a trie over code points, so a longest match costs a table
// look-up for the first character and a short search for each one after it. The library's own
// tries (marisa) take several times longer per character, and a book is millions of them.
class PhraseIndex {
 public:
  explicit PhraseIndex(const opencc::Dict& dict) {
    std::vector<std::pair<std::u32string, std::u32string>> entries;
    opencc::LexiconPtr lexicon = dict.GetLexicon();
    entries.reserve(lexicon->Length());
    for (const auto& e : *lexicon) entries.emplace_back(Decode(e->Key()), Decode(e->GetDefault()));
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    nodes_.emplace_back();
    Build(entries, 0, entries.size(), 0, 0);
    const Node& root = nodes_[0];
    char32_t top = root.first == root.last ? 0 : codes_[root.last - 1];
    root_.assign(static_cast<size_t>(top) + 1, 0);
    for (uint32_t k = root.first; k < root.last; ++k) root_[codes_[k]] = next_[k] + 1;
  }

  // The longest key that p starts with and that ends by end: its length in characters (value
  // set to what it becomes), 0 when none.
  size_t Longest(const char32_t* p, const char32_t* end, const std::u32string*& value) const {
    if (*p >= root_.size() || !root_[*p]) return 0;
    uint32_t node = root_[*p] - 1;
    size_t best = 0;
    for (size_t i = 1;; ++i) {
      const Node& n = nodes_[node];
      if (n.value >= 0) {
        best = i;
        value = &values_[static_cast<size_t>(n.value)];
      }
      if (p + i == end || n.first == n.last) break;
      auto b = codes_.begin() + n.first, e = codes_.begin() + n.last;
      auto it = std::lower_bound(b, e, p[i]);
      if (it == e || *it != p[i]) break;
      node = next_[static_cast<size_t>(it - codes_.begin())];
    }
    return best;
  }

  bool StartsWithAscii() const {
    const size_t n = std::min<size_t>(root_.size(), 0x80);
    return std::any_of(root_.begin(), root_.begin() + static_cast<std::ptrdiff_t>(n), [](uint32_t k) { return k != 0; });
  }

 private:
  struct Node {
    uint32_t first = 0, last = 0;  // its children in codes_ / next_
    int32_t value = -1;            // index in values_ where a key ends here
  };

  // The keys [lo, hi) (sorted) share their first depth characters and lead to node.
  void Build(std::vector<std::pair<std::u32string, std::u32string>>& entries, size_t lo, size_t hi, size_t depth,
             uint32_t node) {
    if (lo < hi && entries[lo].first.size() == depth) {
      nodes_[node].value = static_cast<int32_t>(values_.size());
      values_.push_back(std::move(entries[lo].second));
      // A key given twice: the first one counts, as in the library's own look-up.
      while (lo < hi && entries[lo].first.size() == depth) ++lo;
    }
    size_t groups = 0;
    for (size_t i = lo; i < hi; ++i)
      if (i == lo || entries[i].first[depth] != entries[i - 1].first[depth]) ++groups;
    const uint32_t first = static_cast<uint32_t>(codes_.size());
    codes_.resize(codes_.size() + groups);
    next_.resize(next_.size() + groups);
    nodes_[node].first = first;
    nodes_[node].last = first + static_cast<uint32_t>(groups);
    size_t k = 0;
    for (size_t a = lo; a < hi; ++k) {
      size_t b = a + 1;
      while (b < hi && entries[b].first[depth] == entries[a].first[depth]) ++b;
      const uint32_t child = static_cast<uint32_t>(nodes_.size());
      nodes_.emplace_back();
      codes_[first + k] = entries[a].first[depth];
      next_[first + k] = child;
      Build(entries, a, b, depth + 1, child);
      a = b;
    }
  }

  std::vector<uint32_t> root_;  // by first character: its node + 1, 0 for none
  std::vector<Node> nodes_;
  std::vector<char32_t> codes_;
  std::vector<uint32_t> next_;
  std::vector<std::u32string> values_;
};

// A group of dictionaries matches as the library's group does: the first one that has any key
// at p gives its longest.
using DictSequence = std::vector<const PhraseIndex*>;

size_t Match(const DictSequence& dicts, const char32_t* p, const char32_t* end, const std::u32string*& value) {
  for (const PhraseIndex* d : dicts)
    if (size_t n = d->Longest(p, end, value)) return n;
  return 0;
}

}  // namespace

struct ScriptConverter::Impl {
  opencc::Config config;
  opencc::ConverterPtr library;
  bool indexed = false;
  bool asciiIsText = true;  // no key starts with an ASCII character
  std::map<const opencc::Dict*, std::unique_ptr<PhraseIndex>> indexes;
  DictSequence segmentation;
  std::vector<DictSequence> chain;

  void Flatten(const opencc::DictPtr& dict, DictSequence& out) {
    if (auto group = std::dynamic_pointer_cast<opencc::DictGroup>(dict)) {
      for (const opencc::DictPtr& d : group->GetDicts()) Flatten(d, out);
      return;
    }
    std::unique_ptr<PhraseIndex>& index = indexes[dict.get()];
    if (!index) index = std::make_unique<PhraseIndex>(*dict);
    out.push_back(index.get());
  }

  // The library's pieces as indexes: its segmentation by longest phrases, then each conversion
  // of its chain over every segment. False for a kind of segmentation we do not know.
  bool Index() {
    auto mm = std::dynamic_pointer_cast<opencc::MaxMatchSegmentation>(library->GetSegmentation());
    if (!mm) return false;
    Flatten(mm->GetDict(), segmentation);
    for (const opencc::ConversionPtr& c : library->GetConversionChain()->GetConversions()) {
      chain.emplace_back();
      Flatten(c->GetDict(), chain.back());
    }
    for (const auto& [dict, index] : indexes) asciiIsText = asciiIsText && !index->StartsWithAscii();
    return true;
  }

  std::string ThroughIndex(std::string_view utf8) const {
    std::u32string text = Decode(utf8);
    // Segments as the library cuts them: each phrase of the segmentation dictionaries alone, and
    // the characters between two phrases together. Conversions never match across a segment.
    std::vector<size_t> ends;
    const size_t n = text.size();
    size_t pos = 0, loose = 0;
    const std::u32string* value = nullptr;
    while (pos < n) {
      size_t m = Match(segmentation, text.data() + pos, text.data() + n, value);
      if (!m) {
        ++pos;
        continue;
      }
      if (pos > loose) ends.push_back(pos);
      pos += m;
      ends.push_back(pos);
      loose = pos;
    }
    if (n > loose) ends.push_back(n);

    std::u32string out;
    std::vector<size_t> outEnds;
    for (const DictSequence& dicts : chain) {
      out.clear();
      out.reserve(text.size() + text.size() / 8);
      outEnds.clear();
      size_t a = 0;
      const char32_t* t = text.data();
      for (size_t e : ends) {
        for (size_t p = a; p < e;) {
          if (size_t m = Match(dicts, t + p, t + e, value)) {
            out += *value;
            p += m;
          } else {
            out += t[p++];
          }
        }
        outEnds.push_back(out.size());
        a = e;
      }
      text.swap(out);
      ends.swap(outEnds);
    }
    std::string result;
    Encode(text, result);
    return result;
  }

  std::string ThroughLibrary(std::string_view utf8) const {
    // The library reads up to a NUL: each piece between two goes on its own (no phrase holds one).
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    for (size_t a = 0; a <= utf8.size();) {
      size_t b = utf8.find('\0', a);
      if (b == std::string_view::npos) b = utf8.size();
      if (b > a) out += library->Convert(std::string(utf8.substr(a, b - a)));
      if (b < utf8.size()) out += '\0';
      a = b + 1;
    }
    return out;
  }
};

const std::vector<ScriptConversion>& ScriptConversions() { return kConversions; }

std::string ScriptPrompt() {
  std::string s;
  for (size_t i = 0; i < kConversions.size(); ++i) {
    if (i) s += "　";
    s += std::to_string(i + 1) + " " + kConversions[i].label;
  }
  return s;
}

const ScriptConversion* ScriptFromAnswer(const std::string& answer) {
  size_t a = answer.find_first_not_of(" \t"), b = answer.find_last_not_of(" \t");
  if (a == std::string::npos) return nullptr;
  std::string n = answer.substr(a, b - a + 1);
  for (size_t i = 0; i < kConversions.size(); ++i)
    if (n == std::to_string(i + 1)) return &kConversions[i];
  return nullptr;
}

ScriptConverter::ScriptConverter(const ScriptConversion& conversion) : ScriptConverter(conversion, false) {}

ScriptConverter::ScriptConverter(const ScriptConversion& conversion, bool throughLibrary)
    : conversion_(conversion), impl_(std::make_unique<Impl>()) {
  const std::string file = std::string(conversion.config) + ".json";
  try {
    impl_->library = impl_->config.NewFromFile(file);
    impl_->indexed = !throughLibrary && impl_->Index();
  } catch (const opencc::Exception& e) {  // not a std::exception
    throw EInOutError("无法载入繁简转换 " + file + "（OpenCC）：" + e.what());
  } catch (const std::exception& e) {
    throw EInOutError("无法载入繁简转换 " + file + "（OpenCC）：" + e.what());
  }
}

ScriptConverter::~ScriptConverter() = default;

std::string ScriptConverter::ConvertUtf8(std::string_view utf8) const {
  return impl_->indexed ? impl_->ThroughIndex(utf8) : impl_->ThroughLibrary(utf8);
}

std::string ScriptConverter::Convert(std::string_view text) const {
  // A run of characters converted; where GB18030 cannot hold the result, the run as it was.
  auto run = [this](std::string_view piece, std::string& out) {
    std::string utf8, back;
    if (gbk::ToUtf8Exact(piece, utf8) && gbk::FromUtf8Exact(ConvertUtf8(utf8), back)) out += back;
    else out += piece;
  };
  if (impl_->asciiIsText &&
      std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(text);
  std::string out, utf8;
  out.reserve(text.size() + text.size() / 8);
  if (gbk::ToUtf8Exact(text, utf8)) {
    if (gbk::FromUtf8Exact(ConvertUtf8(utf8), out)) return out;
    return std::string(text);
  }
  // Bytes that are no character (half a character cut off, a stray lead byte) stay as they are;
  // the characters around them are converted.
  size_t start = 0;
  for (size_t i = 0; i < text.size();) {
    size_t len = gbk::CharLen(text, i);
    if (static_cast<unsigned char>(text[i]) < 0x80 || gbk::ToUtf8Exact(text.substr(i, len), utf8)) {
      i += len;
      continue;
    }
    if (i > start) run(text.substr(start, i - start), out);
    out += text[i++];
    start = i;
  }
  if (text.size() > start) run(text.substr(start), out);
  return out;
}
