// ID3v1 tags: the last 128 bytes of an MP3 file, read into names and written from names.
// Text fields are raw 8-bit bytes (GBK for Chinese tags); a field read ends at its first zero
// byte, a field written is padded with spaces.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t kTagSize = 128;

enum class TagField { Title, Artist, Album, Year, Comment };
// What ReadTagField builds: one field, two fields joined by "_", or the whole tag.
enum class TagChoice { Title, Artist, Album, Year, Comment, TitleArtist, ArtistTitle, WholeTag };

// Offset of the field from the end of the file (-125 for the title) and its width in bytes.
int64_t TagFieldOffset(TagField field);
size_t TagFieldWidth(TagField field);

// True when the 128 bytes at the end of content start with "TAG" in any mix of case.
bool HasTag(std::string_view content);

// The text ReadTagField gives for the last 128 bytes of a file (tag: the file's tail; shorter
// than 128 bytes means no tag): empty for no tag or a placeholder ("track", "misc", "音轨"),
// otherwise the text without line breaks, spaces and ideographic spaces, or two spaces when
// nothing is left.
std::string TagText(std::string_view tail, TagChoice choice);
// The same for the file at path; empty when it is missing, not a regular file or unreadable.
std::string ReadTagField(const std::string& path, TagChoice choice);

// The name ExtractTags gives a file: the tag text without spaces and ideographic spaces when
// that leaves something (found), else two spaces followed by the file's name without extension.
struct TagName {
  std::string name;
  bool found = false;
};
TagName NameFromTag(const std::string& path, TagChoice choice);

// Every space (0x20) and ideographic space removed; a two-byte character is never split.
std::string RemoveSpaces(std::string_view text);

// The list item WriteTags writes for a field other than the year: its text trimmed and padded
// with spaces to 30 bytes when shorter; an item of 30 bytes or more is left as it is.
std::string PadTagItem(const std::string& item);
// The bytes written into the field: the item cut to the field's width without splitting a
// two-byte character; fields other than the year are padded with spaces to their width, a
// shorter year is written as it is (the old year bytes after it stay).
std::string TagFieldValue(const std::string& item, TagField field);

// Overwrites bytes of content in place at its size plus offset (negative); never extends it.
// False, with content unchanged, when the text would not lie wholly inside content.
bool WriteTextAt(std::string& content, int64_t offsetFromEnd, std::string_view text);

// Writes "TAG" and the field's value into the tag at the end of content. Content without a tag
// gets a new one appended (header, fields of spaces, genre 255) when it is MPEG audio (an ID3v2
// header or a frame sync at its start) or mp3Name is set; its bytes before the tag are never
// changed. False, with content unchanged, when there is no tag and none is to be appended.
bool SetTagField(std::string& content, TagField field, const std::string& value, bool mp3Name);
