// Chinese names to Latin letters: the pinyin of each GBK character, whole or by its initial.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Flags of GbkToPinyin, read bit by bit; a negative value gives the empty text.
enum PinyinFlags : int {
  kPinyinFull = 1,        // whole syllables (clear: initials only)
  kPinyinMarkUnread = 2,  // "?" for a character without reading (clear: nothing)
  kPinyinKeepAll = 4,     // every one-byte character and every full-width ASCII one kept
                          // (clear: only letters and digits among them)
};

// Converts GBK text. The result is cut to lengthLimit bytes. With full syllables each one is
// cut to its first lettersPerSyllable letters and, when separator is non-zero, followed by a
// space (the last one included).
std::string GbkToPinyin(const std::string& text, int flags, int lengthLimit, int separator,
                        int lettersPerSyllable);

// The tables behind it.
constexpr int kPinyinSyllableCount = 405;  // numbered 1 ... 405; 0 is "no reading"
constexpr int kPinyinIndexRows = 126;      // lead bytes 0x81 ... 0xFE
constexpr int kPinyinIndexCols = 191;      // trail bytes 0x40 ... 0xFE
constexpr int kPinyinIndexSize = kPinyinIndexRows * kPinyinIndexCols;

// Syllable number of a two-byte character by its reading index (0: no reading, also for
// codes outside the index).
int PinyinNumber(unsigned char lead, unsigned char trail);
// The syllable of a number (empty for 0, 394 and numbers outside the table).
std::string_view PinyinSyllable(int number);

// The generated reading index (pinyin_index.cpp): entry (lead - 0x81) * 191 + (trail - 0x40).
extern const uint16_t kPinyinIndex[kPinyinIndexSize];
