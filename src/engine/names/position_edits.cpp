// Name edits by position: cut and keep, numbering and case changes of single names.
#include <algorithm>

#include "base/convert.h"
#include "base/gbk.h"
#include "base/helpers.h"
#include "names/name_edits.h"

namespace {

// The platform's Copy: index below 1 counts as 1, the count is clipped to the text.
std::string CopyBytes(const std::string& s, int64_t index, int64_t count) {
  if (index < 1) index = 1;
  int64_t len = static_cast<int64_t>(s.size());
  if (count <= 0 || index > len) return std::string();
  return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(std::min(count, len - index + 1)));
}

// The platform's Delete: nothing when the index lies outside the text or the count is not positive.
std::string DeleteBytes(std::string s, int64_t index, int64_t count) {
  int64_t len = static_cast<int64_t>(s.size());
  if (index < 1 || index > len || count <= 0) return s;
  s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(std::min(count, len - index + 1)));
  return s;
}

}  // namespace

std::string CutName(const std::string& name, std::optional<int64_t> s, std::optional<int64_t> c) {
  int64_t len = static_cast<int64_t>(name.size());
  if (s && !c) return DeleteBytes(name, 1, *s);
  if (c && !s) return *c >= 0 && *c <= len ? name.substr(0, static_cast<size_t>(len - *c)) : name;
  if (s && c && len >= *s && len > *c) return DeleteBytes(name, *s, *c);
  return name;
}

std::string KeepName(const std::string& name, std::optional<int64_t> s, std::optional<int64_t> c) {
  int64_t len = static_cast<int64_t>(name.size());
  if (s && !c) return CopyBytes(name, 1, *s);
  if (c && !s) return *c >= len ? name : CopyBytes(name, len - *c + 1, *c);
  if (s && c && len >= *s && len > *c) return CopyBytes(name, *s, *c);
  return name;
}

std::string ChangeCase(const std::string& name, int64_t p, int64_t c, bool upper) {
  int64_t len = static_cast<int64_t>(name.size());
  // Only bytes inside the name change: the name keeps its length, whatever the range.
  int64_t from = p == 0 ? 1 : std::max<int64_t>(p, 1);
  int64_t to = p == 0 ? len : std::min(len, p + c - 1);
  std::string out = name;
  for (size_t i = 0; i < out.size();) {
    size_t n = gbk::CharLen(out, i);
    int64_t pos = static_cast<int64_t>(i) + 1;
    char& b = out[i];
    if (n == 1 && pos >= from && pos <= to) {
      if (upper && b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
      if (!upper && b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
    }
    i += n;
  }
  return out;
}

void NumberNames(std::vector<std::string>& names, const NumberingOptions& o) {
  // Counted in 64 bits so that a long run never wraps around.
  int64_t number = o.start;
  const int64_t step = o.increasing ? o.step : -o.step;
  for (std::string& name : names) {
    std::string text = PadLeftTo(IntToStr(number), o.pattern);
    if (o.decorated) text = o.before + text + o.after;
    name = o.inFront ? text + name : name + text;
    number += step;
  }
}
