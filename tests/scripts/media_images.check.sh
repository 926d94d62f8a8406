# The pictures decode with libjpeg's own tools and hold the sizes and colours of their sources;
# the icons are the groups of the program files, byte for byte; the replaced x.jpeg is kept.
set -e
gen="$(dirname "$0")/../media/make_samples.py"
cd out
dims() { djpeg -pnm "$1" | head -c 20 | sed -n 2p; }
[ "$(dims x.jpeg)" = "40 30" ]
[ "$(dims grey.jpeg)" = "20 10" ]
djpeg -pnm grey.jpeg | head -c 2 | grep -qx P5   # grey stays grey
djpeg -pnm white0.jpeg | head -c 2 | grep -qx P5  # also from a palette that starts at white
[ "$(dims q100.jpeg)" = "40 30" ]
[ "$(stat -c %s q100.jpeg)" -gt "$(stat -c %s x.jpeg)" ]
cjpeg -quality 100 ../src/a.bmp > "$START_DIR/cjpeg100.jpg"
python3 - "$START_DIR/cjpeg100.jpg" q100.jpeg <<'PY'
import sys
# quality 100 writes the same quantisation tables libjpeg writes at 100: all ones
def tables(p):
    d = open(p, 'rb').read()
    out, i = [], 2
    while i < len(d) and d[i] == 0xFF:
        marker, length = d[i + 1], int.from_bytes(d[i + 2:i + 4], 'big')
        if marker == 0xDB:
            out.append(d[i + 4:i + 2 + length])
        if marker == 0xDA:
            break
        i += 2 + length
    return out
a, b = tables(sys.argv[1]), tables(sys.argv[2])
assert a and b, (a, b)
assert set(x[1:] for x in a) == set(x[1:] for x in b), "quality 100 tables differ"
PY
python3 - y.bmp photo..bmp i.bmp <<'PY'
import struct, sys
def bmp(p):
    d = open(p, 'rb').read()
    assert d[:2] == b'BM', p
    off, = struct.unpack_from('<I', d, 10)
    w, h, planes, bpp = struct.unpack_from('<iiHH', d, 18)
    return d, off, w, h, bpp
for p, size in (('y.bmp', (40, 30)), ('photo..bmp', (20, 10)), ('i.bmp', (32, 32)), ('cut.bmp', (40, 30)),
                ('prog.bmp', (40, 30)), ('deep.bmp', (48, 48))):
    d, off, w, h, bpp = bmp(p)
    assert (w, abs(h)) == size and bpp == 24, (p, w, h, bpp)
# the icon's largest image over white: a white corner, a blue middle
d, off, w, h, bpp = bmp('i.bmp')
row = (w * 3 + 3) // 4 * 4
def px(x, y):
    yy = h - 1 - y if h > 0 else y
    return tuple(d[off + yy * row + x * 3 + k] for k in (2, 1, 0))
assert px(0, 0) == (255, 255, 255), px(0, 0)
assert px(16, 16) == (40, 40, 200), px(16, 16)
# of the two 48x48 images of deep.ico, the 32-bit blue one and not the 4-bit red one before it
d, off, w, h, bpp = bmp('deep.bmp')
row = (w * 3 + 3) // 4 * 4
assert px(24, 24) == (40, 40, 200), px(24, 24)
PY
for k in 1 2 3; do python3 "$gen" pe-ico "$START_DIR/want.ico" $k; cmp "$START_DIR/want.ico" f_$k.ico; done
for k in 1 2; do python3 "$gen" pe-ico "$START_DIR/want.ico" $k; cmp "$START_DIR/want.ico" two_$k.ico; done
[ ! -e b_1.ico ] && [ ! -e g_1.ico ] && [ ! -e A.bmp ] && [ ! -e icon.bmp ] && [ ! -e missing.jpeg ]
# the replaced x.jpeg is in the rewrite journal
grep -rqx 'my own picture' "$HOME_DIR/改写日记"
