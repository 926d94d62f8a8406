// The ID3v1 reader and writer on any bytes: reading never fails, and writing a field never
// changes a byte before the tag.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "media/id3v1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  for (TagChoice c : {TagChoice::Title, TagChoice::Artist, TagChoice::Album, TagChoice::Year, TagChoice::Comment,
                      TagChoice::TitleArtist, TagChoice::ArtistTitle, TagChoice::WholeTag}) {
    std::string text = TagText(in, c);
    if (text.size() > kTagSize) __builtin_trap();
    (void)RemoveSpaces(text);
  }
  if (size == 0) return 0;

  // The first byte picks the field and whether the file is named .mp3; up to 40 bytes after it
  // are the list item, the rest is the file.
  const TagField field = static_cast<TagField>(data[0] % 5);
  const bool mp3Name = (data[0] & 0x80) != 0;
  const size_t itemLen = std::min<size_t>(size - 1, 40);
  const std::string item(in.substr(1, itemLen));
  const std::string before(in.substr(1 + itemLen));
  const std::string value = TagFieldValue(field == TagField::Year ? item : PadTagItem(item), field);
  if (value.size() > TagFieldWidth(field)) __builtin_trap();

  std::string after = before;
  if (!SetTagField(after, field, value, mp3Name)) {
    if (after != before) __builtin_trap();
    return 0;
  }
  const size_t audio = HasTag(before) ? before.size() - kTagSize : before.size();
  if (after.size() != audio + kTagSize || after.compare(0, audio, before, 0, audio) != 0) __builtin_trap();
  if (after.compare(audio, 3, "TAG") != 0) __builtin_trap();
  if (after.compare(after.size() - kTagSize + (TagFieldOffset(field) + kTagSize), value.size(), value) != 0)
    __builtin_trap();
  return 0;
}
