#!/usr/bin/env python3
"""Writes the sample files the media tests, fuzz seeds and benchmarks start from.

  mp3 PATH [--frames N] [--tag TITLE ARTIST ALBUM YEAR COMMENT] [--pad zero|space] [--header TAG]
      MPEG audio frames, then (with --tag) an ID3v1 tag; texts are given in UTF-8 and written
      in GBK, cut to their field; --header writes another header (such as "tag").
  short PATH N             an MPEG frame header and zero bytes, N bytes in all.
  bmp PATH W H [--bpp 24|8|32|16] [--palette ramp|reversed|short]
                           a Windows bitmap with a colour pattern, uncompressed (16 bits: RGB565
                           bit fields); 8 bits are grey:
                           256 greys from black (ramp) or from white (reversed), or 16 greys
                           (short, a palette of 16 entries).
  ico PATH                 an icon file with a 16x16 and a 32x32 image (32 bits, alpha).
  ico48 PATH [--zero-depth]  an icon file with two 48x48 images: 4 bits (red), then 32 bits
                           (blue); --zero-depth leaves the depths in its directory 0.
  pe PATH GROUPS           a small 32-bit Windows program file with GROUPS icon resources,
                           each of a 16x16 and a 32x32 image of its own colour.
  pe-ico PATH K            the icon file that the K-th icon group of such a file holds.
"""
import struct
import sys

FRAME = b"\xFF\xFB\x90\x44" + bytes(413)  # MPEG-1 layer III, 128 kbit/s, 44.1 kHz


def field(text, width, pad):
    b = text.encode("gbk")[:width]
    return b + (b"\0" if pad == "zero" else b" ") * (width - len(b))


def tag(values, pad, header):
    title, artist, album, year, comment = values
    t = header.encode() + field(title, 30, pad) + field(artist, 30, pad) + field(album, 30, pad)
    t += field(year, 4, pad) + field(comment, 30, pad) + b"\x0c"
    assert len(t) == 128
    return t


def bmp(w, h, bpp, palette_kind="ramp"):
    row = ((w * bpp + 31) // 32) * 4
    greys = {"ramp": list(range(256)), "reversed": [255 - i for i in range(256)],
             "short": [i * 17 for i in range(16)]}[palette_kind]
    pixels = bytearray()
    for y in range(h):  # bottom-up
        line = bytearray()
        for x in range(w):
            r, g, b = (x * 255) // max(w - 1, 1), (y * 255) // max(h - 1, 1), ((x + y) * 7) & 255
            if bpp == 24:
                line += bytes((b, g, r))
            elif bpp == 32:
                line += bytes((b, g, r, 255))
            elif bpp == 16:
                line += struct.pack("<H", (r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
            else:
                line.append((x + y) % len(greys))
        pixels += line + bytes(row - len(line))
    palette = b"".join(bytes((i, i, i, 0)) for i in greys) if bpp == 8 else b""
    if bpp == 16:
        palette = struct.pack("<III", 0xF800, 0x07E0, 0x001F)  # the masks follow the header
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 3 if bpp == 16 else 0, len(pixels), 2835, 2835,
                       len(greys) if bpp == 8 else 0, 0)
    off = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", off + len(pixels), 0, 0, off) + info + palette + bytes(pixels)


def icon_dib(size, colour):
    """The image of an icon resource: a 32-bit DIB of doubled height, then its AND mask."""
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    r, g, b = colour
    xor = bytearray()
    for y in range(size):
        for x in range(size):
            inside = 1 <= x < size - 1 and 1 <= y < size - 1
            xor += bytes((b, g, r, 255)) if inside else bytes(4)  # a transparent border
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in range(size):
        bits = bytearray(mask_row)
        for x in (0, size - 1):
            bits[x // 8] |= 0x80 >> (x % 8)
        if y in (0, size - 1):
            bits = bytearray(b"\xff" * mask_row)
        mask += bits
    return info + bytes(xor) + bytes(mask)


def icon_dib4(size, colour):
    """A 4-bit icon image of one colour (palette entry 1), opaque, with its AND mask."""
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    r, g, b = colour
    palette = bytes((0, 0, 0, 0, b, g, r, 0)) + bytes(4 * 14)
    row = ((size * 4 + 31) // 32) * 4
    xor = (b"\x11" * (size // 2) + bytes(row - size // 2)) * size
    mask_row = ((size + 31) // 32) * 4
    return info + palette + xor + bytes(mask_row * size)


def dir_entry(size, data_len, bpp=32):
    return struct.pack("<BBBBHHI", size % 256, size % 256, 16 if bpp == 4 else 0, 0, 1, bpp, data_len)


def ico(images, depths=None):
    out = struct.pack("<HHH", 0, 1, len(images))
    off = 6 + 16 * len(images)
    for k, (size, data) in enumerate(images):
        out += dir_entry(size, len(data), 32 if depths is None else depths[k]) + struct.pack("<I", off)
        off += len(data)
    return out + b"".join(d for _, d in images)


def resource_section(tree, base_rva):
    """tree: [(type id, [(name id, bytes)])], sorted by id. Each resource in language 0x409."""
    off = 16 + 8 * len(tree)
    type_offs = []
    for _, items in tree:
        type_offs.append(off)
        off += 16 + 8 * len(items)
    lang_offs = []
    for _, items in tree:
        for _ in items:
            lang_offs.append(off)
            off += 16 + 8
    entry_offs = []
    for _, items in tree:
        for _ in items:
            entry_offs.append(off)
            off += 16
    data_offs, blobs = [], b""
    for _, items in tree:
        for _, data in items:
            data_offs.append(off + len(blobs))
            blobs += data + bytes((-len(data)) % 4)

    def directory(entries):
        return struct.pack("<IIHHHH", 0, 0, 0, 0, 0, len(entries)) + b"".join(
            struct.pack("<II", i, o) for i, o in entries)

    out = directory([(t, 0x80000000 | type_offs[k]) for k, (t, _) in enumerate(tree)])
    n = 0
    for k, (_, items) in enumerate(tree):
        out += directory([(name, 0x80000000 | lang_offs[n + j]) for j, (name, _) in enumerate(items)])
        n += len(items)
    for k in range(n):
        out += directory([(0x409, entry_offs[k])])
    k = 0
    for _, items in tree:
        for _, data in items:
            out += struct.pack("<IIII", base_rva + data_offs[k], len(data), 0, 0)
            k += 1
    return out + blobs


COLOURS = [(200, 40, 40), (40, 160, 40), (40, 40, 200), (200, 200, 40), (160, 40, 160), (40, 160, 160)]


def group_ico(k):
    c = COLOURS[(k - 1) % len(COLOURS)]
    return ico([(16, icon_dib(16, c)), (32, icon_dib(32, c))])


def pe(groups):
    icons, group_res = [], []
    next_id = 1
    for g in range(groups):
        c = COLOURS[g % len(COLOURS)]
        entries = b""
        for size in (16, 32):
            data = icon_dib(size, c)
            icons.append((next_id, data))
            entries += dir_entry(size, len(data)) + struct.pack("<H", next_id)
            next_id += 1
        group_res.append((g + 1, struct.pack("<HHH", 0, 1, 2) + entries))
    rva = 0x1000
    rsrc = resource_section([(3, icons), (14, group_res)], rva)
    raw = rsrc + bytes((-len(rsrc)) % 0x200)
    dos = b"MZ" + bytes(0x3A) + struct.pack("<I", 0x40)
    coff = b"PE\0\0" + struct.pack("<HHIIIHH", 0x14C, 1, 0, 0, 0, 0xE0, 0x0102)
    dirs = [(0, 0)] * 16
    dirs[2] = (rva, len(rsrc))
    image_size = rva + ((len(rsrc) + 0xFFF) // 0x1000) * 0x1000
    opt = struct.pack("<HBBIIIIIIIIIHHHHHHIIIIHHIIIIII", 0x10B, 1, 0, 0, len(raw), 0, 0, rva, rva, 0x400000,
                      0x1000, 0x200, 4, 0, 0, 0, 4, 0, 0, image_size, 0x200, 0, 2, 0, 0x100000, 0x1000,
                      0x100000, 0x1000, 0, 16)
    opt += b"".join(struct.pack("<II", a, s) for a, s in dirs)
    assert len(opt) == 0xE0
    section = struct.pack("<8sIIIIIIHHI", b".rsrc", len(rsrc), rva, len(raw), 0x200, 0, 0, 0, 0, 0x40000040)
    head = dos + coff + opt + section
    return head + bytes(0x200 - len(head)) + raw


def main(argv):
    kind, path = argv[0], argv[1]
    rest = argv[2:]
    if kind == "mp3":
        frames, values, pad, header = 3, None, "zero", "TAG"
        i = 0
        while i < len(rest):
            if rest[i] == "--frames":
                frames = int(rest[i + 1]); i += 2
            elif rest[i] == "--tag":
                values = rest[i + 1:i + 6]; i += 6
            elif rest[i] == "--pad":
                pad = rest[i + 1]; i += 2
            elif rest[i] == "--header":
                header = rest[i + 1]; i += 2
            else:
                raise SystemExit("unknown option " + rest[i])
        data = FRAME * frames + (tag(values, pad, header) if values else b"")
    elif kind == "short":
        n = int(rest[0])
        data = (FRAME[:4] + bytes(max(n - 4, 0)))[:n]
    elif kind == "bmp":
        opts = dict(zip(rest[2::2], rest[3::2]))
        data = bmp(int(rest[0]), int(rest[1]), int(opts.get("--bpp", 24)), opts.get("--palette", "ramp"))
    elif kind == "ico":
        data = ico([(16, icon_dib(16, (200, 40, 40))), (32, icon_dib(32, (40, 40, 200)))])
    elif kind == "ico48":
        depths = [0, 0] if "--zero-depth" in rest else [4, 32]
        data = ico([(48, icon_dib4(48, (200, 40, 40))), (48, icon_dib(48, (40, 40, 200)))], depths)
    elif kind == "pe":
        data = pe(int(rest[0]))
    elif kind == "pe-ico":
        data = group_ico(int(rest[0]))
    else:
        raise SystemExit(__doc__)
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1:])
