#!/usr/bin/env python3
"""Generates src/engine/names/pinyin_index.cpp, the reading index of GbkToPinyin.

For every two-byte GBK code (lead 0x81-0xFE, trail 0x40-0xFE) the character is found through
the GB18030 codec, its first kMandarin reading is taken from Unihan_Readings.txt (Debian's
unicode-data), tone marks are dropped, u-umlaut is written v (lue and nue keep u), and the
syllable's number in the syllable table is stored; 0 where there is no reading or the reading
is not in the table. A few entries are fixed by hand where the common reading wanted for
names differs from the database (FIXED below).

usage: gen_pinyin_index.py [UNIHAN_READINGS] [OUTPUT]
  UNIHAN_READINGS defaults to /usr/share/unicode/Unihan_Readings.txt(.bz2)
  OUTPUT defaults to src/engine/names/pinyin_index.cpp beside this script's project
"""
import bz2
import os
import re
import sys
import unicodedata

# The syllable table, numbers 1-405, in the order GbkToPinyin keeps it (pinyin.cpp).
SYLLABLES = """
a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo
bu ca cai can cang cao ce ceng cha chai chan chang chao che chen cheng chi chong chou chu
chuai chuan chuang chui chun chuo ci cong cou cu cuan cui cun cuo da dai dan dang dao de
deng di dian diao die ding diu dong dou du duan dui dun duo e en er fa fan fang
fei fen feng fu fou ga gai gan gang gao ge ji gen geng gong gou gu gua guai guan
guang gui gun guo ha hai han hang hao he hei hen heng hong hou hu hua huai huan huang
hui hun huo jia jian jiang qiao jiao jie jin jing jiong jiu ju juan jue jun ka kai kan
kang kao ke ken keng kong kou ku kua kuai kuan kuang kui kun kuo la lai lan lang lao
le lei leng li lia lian liang liao lie lin ling liu long lou lu luan lue lun luo ma
mai man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu na nai
nan nang nao ne nei nen neng ni nian niang niao nie nin ning niu nong nu nuan nue yao
nuo o ou pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu
qi qia qian qiang qie qin qing qiong qiu qu quan que qun ran rang rao re ren reng ri
rong rou ru ruan rui run ruo sa sai san sang sao se sen seng sha shai shan shang shao
she shen sheng shi shou shu shua shuai shuan shuang shui shun shuo si song sou su suan sui sun
suo ta tai tan tang tao te teng ti tian tiao tie ting tong tou tu tuan tui tun tuo
wa wai wan wang wei wen weng wo wu xi xia xian xiang xiao xie xin xing xiong xiu xu
xuan xue xun ya yan yang ye yi yin ying yo yong you yu yuan yue yun za zai zan
zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe zhen zheng zhi zhong zhou zhu zhua zhuai
zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui zun zuo
""".split()
# 394 is the empty slot; 395-405 are the appended syllables.
SYLLABLES += ["", "ei", "m", "n", "dia", "cen", "nou", "jv", "qv", "xv", "lv", "nv"]
assert len(SYLLABLES) == 405, len(SYLLABLES)
NUMBER = {s: i + 1 for i, s in enumerate(SYLLABLES) if s}
assert len(NUMBER) == 404, "a syllable is listed twice"

# Entries fixed by hand (GBK code: syllable number): the readings wanted for names where the
# database's first reading differs, and characters that are to have no reading.
FIXED = {
    "啊": "a", "第": "di", "国": "guo", "长": "zhang", "中": "zhong", "疟": "nue", "诶": "ei",
    "绿": "lv", "女": "nv",
    "行": "hang",  # database: xing
    "嗲": "dia",   # database: die
    "谁": "shui",  # database: shei, not a syllable of the table; every GB2312 character but three reads
    "给": None,    # database: gei, not a syllable of the table
    "佛": None,    # database: fu
    "髟": None,    # database: biao
}
FIXED = {int.from_bytes(ch.encode("gbk"), "big"): NUMBER[s] if s else 0 for ch, s in FIXED.items()}

ROWS, COLS = 126, 191  # lead 0x81-0xFE, trail 0x40-0xFE


def syllable(reading):
    """The table's spelling of one pinyin reading, or None."""
    out = []
    for ch in unicodedata.normalize("NFD", reading.lower()):
        if ch == "\u0308":  # diaeresis: u-umlaut
            if out and out[-1] == "u":
                out[-1] = "v"
        elif unicodedata.combining(ch):
            continue  # tone marks, the circumflex of e
        elif "a" <= ch <= "z":
            out.append(ch)
        else:
            return None
    s = "".join(out)
    s = {"lve": "lue", "nve": "nue"}.get(s, s)
    return s or None


def read_mandarin(path):
    opener = bz2.open if path.endswith(".bz2") else open
    readings = {}
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or "\tkMandarin\t" not in line:
                continue
            cp, _, value = line.rstrip("\n").split("\t", 2)
            readings[chr(int(cp[2:], 16))] = value.split()[0]
    return readings


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else None
    if src is None:
        for cand in ("/usr/share/unicode/Unihan_Readings.txt", "/usr/share/unicode/Unihan_Readings.txt.bz2"):
            if os.path.exists(cand):
                src = cand
                break
    if src is None:
        sys.exit("Unihan_Readings.txt not found: install the package unicode-data")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "src/engine/names/pinyin_index.cpp")

    readings = read_mandarin(src)
    header = ""
    with (bz2.open if src.endswith(".bz2") else open)(src, "rt", encoding="utf-8") as f:
        for line in f:
            m = re.match(r"# (Date|Unicode version): (.*)", line)
            if m:
                header += " " + m.group(1) + " " + m.group(2).strip() + ";"
            if not line.startswith("#"):
                break

    index = [0] * (ROWS * COLS)
    unmatched = {}
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            if trail == 0x7F:
                continue
            code = lead << 8 | trail
            try:
                ch = bytes([lead, trail]).decode("gb18030")
            except UnicodeDecodeError:
                continue
            value = 0
            if len(ch) == 1 and ch in readings:
                s = syllable(readings[ch])
                if s in NUMBER:
                    value = NUMBER[s]
                else:
                    unmatched[s] = unmatched.get(s, 0) + 1
            if code in FIXED:
                value = FIXED[code]
            index[(lead - 0x81) * COLS + (trail - 0x40)] = value

    nonzero = sum(1 for v in index if v)
    # The GB2312 area (rows B0-F7, trails A1-FE, without the empty D7FA-D7FE) should all read.
    gb2312_missing = []
    for lead in range(0xB0, 0xF8):
        for trail in range(0xA1, 0xFF):
            if lead == 0xD7 and trail >= 0xFA:
                continue
            if not index[(lead - 0x81) * COLS + (trail - 0x40)]:
                gb2312_missing.append(bytes([lead, trail]).decode("gb18030"))

    lines = [
        "// GENERATED by tools/gen_pinyin_index.py: do not edit, change the script and run it again.",
        "// Source: %s (package unicode-data;%s), field kMandarin, first reading," % (os.path.basename(src), header.rstrip(";")),
        "// each GBK code's character found through the GB18030 codec, plus the script's fixed entries.",
        "// Entry (lead - 0x81) * 191 + (trail - 0x40): the syllable number of the two-byte character, 0 for none.",
        "// %d of %d entries are non-zero." % (nonzero, ROWS * COLS),
        '#include "names/pinyin.h"',
        "",
        "const uint16_t kPinyinIndex[kPinyinIndexSize] = {",
    ]
    per_line = 24
    for i in range(0, len(index), per_line):
        lines.append(",".join(str(v) for v in index[i:i + per_line]) + ",")
    lines.append("};")
    with open(out_path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")

    print("non-zero entries: %d" % nonzero)
    print("readings not in the syllable table: %s" %
          ", ".join("%s %d" % (k, v) for k, v in sorted(unmatched.items(), key=lambda kv: -kv[1])))
    print("GB2312 characters without a reading (%d): %s" % (len(gb2312_missing), "".join(gb2312_missing)))
    print("written: %s" % out_path)


if __name__ == "__main__":
    main()
