// GbkToPinyin and its tables: a direct lookup per character, no search.
#include "names/pinyin.h"

#include "base/gbk.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace {

// Fixed 7-byte slots, so that a syllable number finds its letters by multiplication.
struct Slot {
  // Counts the letters in use; letters is not NUL-terminated and bytes past length are zero.
  uint8_t length;
  char letters[6];
};
// Seven bytes and no padding, so kSyllables is a plain array of 7-byte records.
static_assert(sizeof(Slot) == 7);

template <size_t N>
constexpr Slot S(const char (&s)[N]) {
  static_assert(N - 1 <= 6, "a syllable has at most 6 letters");
  Slot r{};
  r.length = static_cast<uint8_t>(N - 1);
  for (size_t i = 0; i + 1 < N; ++i) r.letters[i] = s[i];
  return r;
}

// Slot 0 stands for "no reading". The order is what the reading index refers to: keep it,
// including the entries out of alphabetical order (85, 92, 127, 220) and the appended ones.
constexpr Slot kSyllables[kPinyinSyllableCount + 1] = {
    S(""),
    // 1-20
    S("a"), S("ai"), S("an"), S("ang"), S("ao"), S("ba"), S("bai"), S("ban"), S("bang"), S("bao"),
    S("bei"), S("ben"), S("beng"), S("bi"), S("bian"), S("biao"), S("bie"), S("bin"), S("bing"), S("bo"),
    // 21-40
    S("bu"), S("ca"), S("cai"), S("can"), S("cang"), S("cao"), S("ce"), S("ceng"), S("cha"), S("chai"),
    S("chan"), S("chang"), S("chao"), S("che"), S("chen"), S("cheng"), S("chi"), S("chong"), S("chou"), S("chu"),
    // 41-60
    S("chuai"), S("chuan"), S("chuang"), S("chui"), S("chun"), S("chuo"), S("ci"), S("cong"), S("cou"), S("cu"),
    S("cuan"), S("cui"), S("cun"), S("cuo"), S("da"), S("dai"), S("dan"), S("dang"), S("dao"), S("de"),
    // 61-80
    S("deng"), S("di"), S("dian"), S("diao"), S("die"), S("ding"), S("diu"), S("dong"), S("dou"), S("du"),
    S("duan"), S("dui"), S("dun"), S("duo"), S("e"), S("en"), S("er"), S("fa"), S("fan"), S("fang"),
    // 81-100
    S("fei"), S("fen"), S("feng"), S("fu"), S("fou"), S("ga"), S("gai"), S("gan"), S("gang"), S("gao"),
    S("ge"), S("ji"), S("gen"), S("geng"), S("gong"), S("gou"), S("gu"), S("gua"), S("guai"), S("guan"),
    // 101-120
    S("guang"), S("gui"), S("gun"), S("guo"), S("ha"), S("hai"), S("han"), S("hang"), S("hao"), S("he"),
    S("hei"), S("hen"), S("heng"), S("hong"), S("hou"), S("hu"), S("hua"), S("huai"), S("huan"), S("huang"),
    // 121-140
    S("hui"), S("hun"), S("huo"), S("jia"), S("jian"), S("jiang"), S("qiao"), S("jiao"), S("jie"), S("jin"),
    S("jing"), S("jiong"), S("jiu"), S("ju"), S("juan"), S("jue"), S("jun"), S("ka"), S("kai"), S("kan"),
    // 141-160
    S("kang"), S("kao"), S("ke"), S("ken"), S("keng"), S("kong"), S("kou"), S("ku"), S("kua"), S("kuai"),
    S("kuan"), S("kuang"), S("kui"), S("kun"), S("kuo"), S("la"), S("lai"), S("lan"), S("lang"), S("lao"),
    // 161-180
    S("le"), S("lei"), S("leng"), S("li"), S("lia"), S("lian"), S("liang"), S("liao"), S("lie"), S("lin"),
    S("ling"), S("liu"), S("long"), S("lou"), S("lu"), S("luan"), S("lue"), S("lun"), S("luo"), S("ma"),
    // 181-200
    S("mai"), S("man"), S("mang"), S("mao"), S("me"), S("mei"), S("men"), S("meng"), S("mi"), S("mian"),
    S("miao"), S("mie"), S("min"), S("ming"), S("miu"), S("mo"), S("mou"), S("mu"), S("na"), S("nai"),
    // 201-220
    S("nan"), S("nang"), S("nao"), S("ne"), S("nei"), S("nen"), S("neng"), S("ni"), S("nian"), S("niang"),
    S("niao"), S("nie"), S("nin"), S("ning"), S("niu"), S("nong"), S("nu"), S("nuan"), S("nue"), S("yao"),
    // 221-240
    S("nuo"), S("o"), S("ou"), S("pa"), S("pai"), S("pan"), S("pang"), S("pao"), S("pei"), S("pen"),
    S("peng"), S("pi"), S("pian"), S("piao"), S("pie"), S("pin"), S("ping"), S("po"), S("pou"), S("pu"),
    // 241-260
    S("qi"), S("qia"), S("qian"), S("qiang"), S("qie"), S("qin"), S("qing"), S("qiong"), S("qiu"), S("qu"),
    S("quan"), S("que"), S("qun"), S("ran"), S("rang"), S("rao"), S("re"), S("ren"), S("reng"), S("ri"),
    // 261-280
    S("rong"), S("rou"), S("ru"), S("ruan"), S("rui"), S("run"), S("ruo"), S("sa"), S("sai"), S("san"),
    S("sang"), S("sao"), S("se"), S("sen"), S("seng"), S("sha"), S("shai"), S("shan"), S("shang"), S("shao"),
    // 281-300
    S("she"), S("shen"), S("sheng"), S("shi"), S("shou"), S("shu"), S("shua"), S("shuai"), S("shuan"), S("shuang"),
    S("shui"), S("shun"), S("shuo"), S("si"), S("song"), S("sou"), S("su"), S("suan"), S("sui"), S("sun"),
    // 301-320
    S("suo"), S("ta"), S("tai"), S("tan"), S("tang"), S("tao"), S("te"), S("teng"), S("ti"), S("tian"),
    S("tiao"), S("tie"), S("ting"), S("tong"), S("tou"), S("tu"), S("tuan"), S("tui"), S("tun"), S("tuo"),
    // 321-340
    S("wa"), S("wai"), S("wan"), S("wang"), S("wei"), S("wen"), S("weng"), S("wo"), S("wu"), S("xi"),
    S("xia"), S("xian"), S("xiang"), S("xiao"), S("xie"), S("xin"), S("xing"), S("xiong"), S("xiu"), S("xu"),
    // 341-360
    S("xuan"), S("xue"), S("xun"), S("ya"), S("yan"), S("yang"), S("ye"), S("yi"), S("yin"), S("ying"),
    S("yo"), S("yong"), S("you"), S("yu"), S("yuan"), S("yue"), S("yun"), S("za"), S("zai"), S("zan"),
    // 361-380
    S("zang"), S("zao"), S("ze"), S("zei"), S("zen"), S("zeng"), S("zha"), S("zhai"), S("zhan"), S("zhang"),
    S("zhao"), S("zhe"), S("zhen"), S("zheng"), S("zhi"), S("zhong"), S("zhou"), S("zhu"), S("zhua"), S("zhuai"),
    // 381-393
    S("zhuan"), S("zhuang"), S("zhui"), S("zhun"), S("zhuo"), S("zi"), S("zong"), S("zou"), S("zu"), S("zuan"),
    S("zui"), S("zun"), S("zuo"),
    // 394: empty, no character refers to it
    S(""),
    // 395-405
    S("ei"), S("m"), S("n"), S("dia"), S("cen"), S("nou"), S("jv"), S("qv"), S("xv"), S("lv"), S("nv"),
};

// Row A2, trail A1 ... FE: the number of each numbered symbol, empty where the row has none.
struct Short {
  uint8_t length;
  char text[2];
};
static_assert(sizeof(Short) == 3);

// Numbers each trail of a run from 1: in the run B1-C4 trail 0xB1 gets "1" and 0xC4 gets 0xC4 -
// 0xB1 + 1 = 20, written as two digits. Trails outside every run keep length 0, so they write
// nothing and are not marked unread either.
constexpr std::array<Short, 94> MakeRowA2() {
  std::array<Short, 94> row{};
  struct Run {
    int first, last;  // trail bytes
  } runs[] = {{0xA1, 0xAA}, {0xB1, 0xC4}, {0xC5, 0xD8}, {0xD9, 0xE2}, {0xE5, 0xEE}, {0xF1, 0xFC}};
  for (const Run& r : runs) {
    for (int t = r.first; t <= r.last; ++t) {
      int n = t - r.first + 1;
      Short& s = row[t - 0xA1];
      if (n < 10) {
        s.length = 1;
        s.text[0] = static_cast<char>('0' + n);
      } else {
        s.length = 2;
        s.text[0] = static_cast<char>('0' + n / 10);
        s.text[1] = static_cast<char>('0' + n % 10);
      }
    }
  }
  return row;
}
constexpr std::array<Short, 94> kRowA2 = MakeRowA2();

// Row A6: the Greek letters in alphabetical order, shared by capitals (A1-B8) and small letters (C1-D8).
constexpr Short kGreek[24] = {{1, {'a'}},      {1, {'b'}},      {1, {'g'}},      {1, {'d'}},      {1, {'e'}},
                              {1, {'z'}},      {1, {'e'}},      {2, {'t', 'h'}}, {1, {'i'}},      {1, {'k'}},
                              {1, {'l'}},      {1, {'m'}},      {1, {'n'}},      {1, {'x'}},      {1, {'o'}},
                              {1, {'p'}},      {1, {'r'}},      {1, {'s'}},      {1, {'t'}},      {1, {'u'}},
                              {2, {'p', 'h'}}, {2, {'k', 'h'}}, {2, {'p', 's'}}, {1, {'o'}}};

inline bool IsAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// Row-major lookup: lead 0x81 with trail 0x40 reads entry 0, and each later lead starts
// kPinyinIndexCols entries further on. Bytes outside 81-FE and 40-FE give 0, the number of no
// reading.
int PinyinNumber(unsigned char lead, unsigned char trail) {
  if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE) return 0;
  return kPinyinIndex[(lead - 0x81) * kPinyinIndexCols + (trail - 0x40)];
}

std::string_view PinyinSyllable(int number) {
  // 0 and numbers past kPinyinSyllableCount give an empty view; the others point into the constant
  // table and stay valid.
  if (number <= 0 || number > kPinyinSyllableCount) return {};
  const Slot& s = kSyllables[number];
  return {s.letters, s.length};
}

std::string GbkToPinyin(const std::string& text, int flags, int lengthLimit, int separator,
                        int lettersPerSyllable) {
  // A negative flags value or a limit of 0 or less gives an empty string without reading the text.
  if (flags < 0 || lengthLimit <= 0) return {};
  const bool full = flags & kPinyinFull;
  const bool mark = flags & kPinyinMarkUnread;
  const bool keepAll = flags & kPinyinKeepAll;
  const bool space = separator != 0;
  // A value of 0 in full mode writes no letters at all, only the separator.
  const size_t letters = static_cast<size_t>(std::clamp(lettersPerSyllable, 0, 6));

  // At most 7 bytes (6 letters and a space) are written per two-byte character, 1 per one-byte
  // character.
  std::string out(text.size() / 2 * 7 + text.size() % 2 + 1, '\0');
  // w is the write cursor into out; the text is read through p as unsigned bytes, so the range
  // tests against 0x81 and above work.
  char* w = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    unsigned char c = *p;
    // The four-byte test is made only when four bytes remain, so a truncated character at the end
    // falls to the paths below.
    if (c >= 0x81 && end - p >= 4 && gbk::IsFourByte(std::string_view(reinterpret_cast<const char*>(p), 4), 0)) {
      // A character outside GBK has no reading: its digit bytes are no letters.
      p += 4;
      if (mark) *w++ = '?';
      continue;
    }
    // Here only one byte is consumed: a lead byte at the end, or before a trail below 0x40, leaves
    // the next byte to be read as a character of its own. Capitals are lowered by adding 32; with
    // kPinyinKeepAll every byte, a lone lead byte too, is copied.
    if (c < 0x81 || p + 1 == end || p[1] < 0x40) {
      if (keepAll || IsAsciiAlnum(c)) *w++ = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      ++p;
      continue;
    }
    unsigned char t = p[1];
    p += 2;
    bool unread = false;
    // Row A2 writes the number from kRowA2, e.g. "12" for the twelfth trail of a run.
    if (c == 0xA2) {
      if (t >= 0xA1 && t <= 0xFE) {
        const Short& s = kRowA2[t - 0xA1];
        for (int i = 0; i < s.length; ++i) *w++ = s.text[i];
      } else {
        unread = true;
      }
    } else if (c == 0xA3) {
      // Full-width ASCII is A1-FE only; the other trails of the row are not letters, and
      // trail - 0x80 there would be a control byte (even NUL) or a stray lead byte in a name.
      if (t >= 0xA1 && t <= 0xFE) {
        // Trail minus 0x80 gives the ASCII byte: A3 C1 gives 0x41. Unlike the one-byte path,
        // capitals are not lowered here, so the output keeps "A".
        unsigned char a = static_cast<unsigned char>(t - 0x80);
        if (keepAll || IsAsciiAlnum(a)) *w++ = static_cast<char>(a);
      } else {
        unread = true;
      }
    } else if (c == 0xA6) {
      // Capitals and small letters share one entry, so both give the same letters; a trail outside
      // both ranges writes nothing and is not marked unread.
      const Short* g = nullptr;
      if (t >= 0xA1 && t <= 0xB8) g = &kGreek[t - 0xA1];
      else if (t >= 0xC1 && t <= 0xD8) g = &kGreek[t - 0xC1];
      if (g)
        for (int i = 0; i < g->length; ++i) *w++ = g->text[i];
    } else {
      // Lead FF and trail FF lie outside the index: no reading.
      int n = (c <= 0xFE && t <= 0xFE) ? kPinyinIndex[(c - 0x81) * kPinyinIndexCols + (t - 0x40)] : 0;
      if (n == 0) {
        unread = true;
      } else {
        const Slot& s = kSyllables[n];
        // The copy always writes 6 bytes, but the cursor moves only by the wanted letters:
        // "zhuang" with 2 letters leaves "zh". The space is always written, yet the cursor passes
        // it only when a separator was asked for; otherwise the next character overwrites it, or
        // the resize below cuts it away.
        if (full) {
          // Copy the whole slot and keep the wanted letters: cheaper than a loop per letter.
          std::memcpy(w, s.letters, sizeof s.letters);
          w += std::min<size_t>(letters, s.length);
          *w = ' ';
          w += space;
        } else {
          *w = s.letters[0];
          // For an empty slot the zero byte is written but the cursor stays, so nothing is kept.
          w += s.length > 0;
        }
      }
    }
    // Unread characters become '?' only under kPinyinMarkUnread; otherwise they vanish.
    if (unread && mark) *w++ = '?';
  }
  size_t n = static_cast<size_t>(w - out.data());
  // The limit counts bytes of the finished output, so it can cut inside a syllable: a limit of 3
  // on "zhong guo" keeps "zho".
  out.resize(std::min(n, static_cast<size_t>(lengthLimit)));
  return out;
}
