// The quick replace on UTF-8 bytes on any input: wherever it is taken, it gives byte for byte
// what converting to GB18030, replacing there and converting back gives. The input is a find
// text, a replacement and a text (GB18030 bytes), split at the first two NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/gbk.h"
#include "base/replace_engine.h"
#include "base/utf8_replace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const size_t a = in.find('\0');
  if (a == std::string_view::npos) return 0;
  const size_t b = in.find('\0', a + 1);
  if (b == std::string_view::npos) return 0;
  const std::string find(in.substr(0, a)), rep(in.substr(a + 1, b - a - 1)), gb(in.substr(b + 1));
  std::string text;
  if (!gbk::ToUtf8Exact(gb, text)) return 0;
  std::string back;
  // Only text that a UTF-8 file's conversion gives.
  if (!gbk::FromUtf8Exact(text, back) || back != gb) return 0;
  const std::optional<Utf8Replace> d = Utf8Replace::For(find, rep);
  if (!d || !d->Aligned(text)) return 0;
  std::string first, want;
  if (!gbk::ToUtf8Exact(ReplaceFirst(gb, find, rep), first) ||
      ReplaceFirst(text, d->Find(), d->Replacement()) != first)
    __builtin_trap();
  std::string all = gb;
  ReplaceAllInPlace(all, find, rep);
  std::string mine = text;
  const std::optional<bool> changed = d->ReplaceAll(mine);
  if (!changed) return 0;
  if (!gbk::ToUtf8Exact(all, want) || mine != want || *changed != (all != gb)) __builtin_trap();
  return 0;
}
