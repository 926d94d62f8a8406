/*
 * Respells one file name's bytes between GB18030/GBK and UTF-8 through two iconv descriptors,
 * opened once per converter and closed on destruction. Convert first sorts a name by whether it is
 * ASCII or valid UTF-8, then calls Run, which converts the whole name or nothing.
 */
#include "rename/name_encoding.h"

#include <iconv.h>

#include "base/gbk.h"

namespace {

iconv_t Open(const char* to, const char* from) { return iconv_open(to, from); }
// iconv_open reports failure as (iconv_t)-1, so a descriptor that failed to open is never used or
// closed.
bool Valid(void* cd) { return cd != reinterpret_cast<void*>(-1); }

}  // namespace

NameConverter::NameConverter(NameDirection d)
    : d_(d), toUtf8_(Open("UTF-8", "GB18030")), toGbk_(Open("GBK", "UTF-8")) {}

NameConverter::~NameConverter() {
  if (Valid(toUtf8_)) iconv_close(static_cast<iconv_t>(toUtf8_));
  if (Valid(toGbk_)) iconv_close(static_cast<iconv_t>(toGbk_));
}

// Strict: any byte sequence the source cannot read, or a character the target cannot hold,
// fails the whole name.
bool NameConverter::Run(void* cdp, const std::string& in, std::string& out) {
  if (!Valid(cdp)) return false;
  auto cd = static_cast<iconv_t>(cdp);
  // Resets the shift state, so nothing left from an earlier name affects this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  out.assign(in.size() * 2 + 8, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  // A full buffer, an unreadable sequence or an unmappable character makes iconv return -1; the
  // second call flushes pending output, and leftover input also fails the name.
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) ||
      iconv(cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0) {
    out.clear();
    return false;
  }
  out.resize(out.size() - dstLeft);
  return true;
}

NameVerdict NameConverter::Convert(const fs::DiskName& disk, fs::DiskName& spelt) {
  std::string out;
  NameVerdict v = Convert(disk.bytes(), out);
  spelt = fs::DiskName(std::move(out));
  return v;
}

NameVerdict NameConverter::Convert(const std::string& name, std::string& out) {
  if (gbk::AllAscii(name)) return NameVerdict::Unchanged;
  bool utf8 = gbk::IsValidUtf8(name);
  if (d_ == NameDirection::GbkToUtf8) {
    if (utf8) return NameVerdict::Unchanged;
    return Run(toUtf8_, name, out) ? NameVerdict::Convert : NameVerdict::Unconvertible;
  }
  // Not UTF-8: a name that reads as GB18030 is already GBK, otherwise it fits neither encoding.
  if (!utf8) {
    std::string probe;
    return Run(toUtf8_, name, probe) ? NameVerdict::Unchanged : NameVerdict::Unconvertible;
  }
  // A GBK result that is also valid UTF-8 would later be read as another name, so it is refused.
  if (!Run(toGbk_, name, out) || gbk::IsValidUtf8(out)) {
    out.clear();
    return NameVerdict::Unconvertible;
  }
  return NameVerdict::Convert;
}

std::string NameEncodingCaption(NameDirection d, size_t renamed, size_t unconvertible, size_t unchanged) {
  return std::string("文件名编码 ") + (d == NameDirection::GbkToUtf8 ? "GBK→UTF-8" : "UTF-8→GBK") + "：改名 " +
         std::to_string(renamed) + "　无法转换 " + std::to_string(unconvertible) + "　无需转换 " +
         std::to_string(unchanged);
}
