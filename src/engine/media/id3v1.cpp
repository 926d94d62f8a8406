#include "base/new_name.h"
#include "media/id3v1.h"

#include "base/convert.h"
#include "base/gbk.h"
#include "base/helpers.h"
#include "base/file_piece.h"

namespace {

struct FieldSpan {
  size_t at, width;  // within the tag
};

FieldSpan SpanOf(TagField field) {
  switch (field) {
    case TagField::Title: return {3, 30};
    case TagField::Artist: return {33, 30};
    case TagField::Album: return {63, 30};
    case TagField::Year: return {93, 4};
    case TagField::Comment: return {97, 30};
  }
  return {3, 30};
}

// Length of the longest prefix of text, at most limit bytes, made of whole characters (a lone
// first byte of a two-byte character at the end is left out).
size_t WholeCharsWithin(std::string_view text, size_t limit) {
  size_t i = 0;
  while (i < text.size()) {
    size_t len = gbk::IsLead(static_cast<unsigned char>(text[i])) ? (gbk::IsFourByte(text, i) ? 4 : 2) : 1;
    if (i + len > limit || i + len > text.size()) break;
    i += len;
  }
  return i;
}

// A field up to its first zero byte. A field full to its last byte whose last byte begins a
// character had that character cut by its writer: the half character is dropped, so it cannot
// swallow the "_" of a joined name.
std::string FieldText(std::string_view tag, TagField field) {
  FieldSpan s = SpanOf(field);
  std::string_view f = tag.substr(s.at, s.width);
  size_t zero = f.find('\0');
  if (zero != std::string_view::npos) return std::string(f.substr(0, zero));
  return std::string(f.substr(0, WholeCharsWithin(f, f.size())));
}

// Removes every ideographic space (A1 A1) that is a whole character.
std::string RemoveIdeographicSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t len = gbk::CharLen(text, i);
    if (!(len == 2 && text[i] == '\xA1' && text[i + 1] == '\xA1')) out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

std::string RemoveBytes(std::string_view text, std::string_view bytes) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (bytes.find(c) == std::string_view::npos) out += c;
  return out;
}

bool LooksLikeMpeg(std::string_view content) {
  if (content.substr(0, 3) == "ID3") return true;
  return content.size() >= 2 && static_cast<unsigned char>(content[0]) == 0xFF &&
         (static_cast<unsigned char>(content[1]) & 0xE0) == 0xE0;
}

}  // namespace

int64_t TagFieldOffset(TagField field) {
  return static_cast<int64_t>(SpanOf(field).at) - static_cast<int64_t>(kTagSize);
}

size_t TagFieldWidth(TagField field) { return SpanOf(field).width; }

bool HasTag(std::string_view content) {
  if (content.size() < kTagSize) return false;
  return AnsiLower(std::string(content.substr(content.size() - kTagSize, 3))) == "tag";
}

std::string TagText(std::string_view tail, TagChoice choice) {
  if (!HasTag(tail)) return "";
  std::string_view tag = tail.substr(tail.size() - kTagSize);
  std::string text;
  switch (choice) {
    case TagChoice::Title: text = FieldText(tag, TagField::Title); break;
    case TagChoice::Artist: text = FieldText(tag, TagField::Artist); break;
    case TagChoice::Album: text = FieldText(tag, TagField::Album); break;
    case TagChoice::Year: text = FieldText(tag, TagField::Year); break;
    case TagChoice::Comment: text = FieldText(tag, TagField::Comment); break;
    case TagChoice::TitleArtist: text = FieldText(tag, TagField::Title) + "_" + FieldText(tag, TagField::Artist); break;
    case TagChoice::ArtistTitle: text = FieldText(tag, TagField::Artist) + "_" + FieldText(tag, TagField::Title); break;
    case TagChoice::WholeTag: {
      std::string_view all = tag.substr(0, kTagSize - 1);  // the genre byte is no text
      text = std::string(all.substr(0, all.find('\0')));
      break;
    }
  }
  // Rippers' placeholders (Track 01, MISC) carry no information.
  std::string lower = AnsiLower(text);
  if (Pos("track", lower) || Pos("misc", lower) || Pos("音轨", lower)) return "";
  text = RemoveIdeographicSpaces(RemoveBytes(text, "\r\n "));
  return text.empty() ? std::string("  ") : text;
}

std::string ReadTagField(const std::string& path, TagChoice choice) {
  return TagText(ReadFilePiece(path, -static_cast<int64_t>(kTagSize), kTagSize), choice);
}

std::string RemoveSpaces(std::string_view text) { return RemoveIdeographicSpaces(RemoveBytes(text, " ")); }

TagName NameFromTag(const std::string& path, TagChoice choice) {
  TagName r;
  // A tag is a name from outside: cleaned as every new name is, so it names one file of the
  // folder ("../../x" gives "x").
  r.name = NewNameFrom(RemoveSpaces(ReadTagField(path, choice)));
  r.found = !r.name.empty();
  if (!r.found) {
    std::string name = ExtractFileName(path);
    r.name = "  " + name.substr(0, name.size() - ExtractFileExt(name).size());
  }
  return r;
}

std::string PadTagItem(const std::string& item) {
  std::string t = Trim(item);
  if (t.size() >= 30) return item;
  return t + std::string(30 - t.size(), ' ');
}

std::string TagFieldValue(const std::string& item, TagField field) {
  size_t width = TagFieldWidth(field);
  std::string value = item.substr(0, WholeCharsWithin(item, width));
  if (field != TagField::Year) value.resize(width, ' ');
  return value;
}

bool WriteTextAt(std::string& content, int64_t offsetFromEnd, std::string_view text) {
  int64_t at = static_cast<int64_t>(content.size()) + offsetFromEnd;
  if (at < 0 || at + static_cast<int64_t>(text.size()) > static_cast<int64_t>(content.size())) return false;
  content.replace(static_cast<size_t>(at), text.size(), text);
  return true;
}

bool SetTagField(std::string& content, TagField field, const std::string& value, bool mp3Name) {
  if (!HasTag(content)) {
    if (!mp3Name && !LooksLikeMpeg(content)) return false;
    std::string tag = "TAG" + std::string(kTagSize - 4, ' ');
    tag += '\xFF';  // no genre
    content += tag;
  }
  WriteTextAt(content, -static_cast<int64_t>(kTagSize), "TAG");
  std::string v = value.substr(0, TagFieldWidth(field));
  WriteTextAt(content, TagFieldOffset(field), v);
  return true;
}
