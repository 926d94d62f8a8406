# Sourced by the tests that run quorvel-batch on a picture.
# picture_script DIR OUT: a 1x1 24-bit BMP DIR/a.bmp and a script DIR/convert.qb that converts it
# to the JPEG OUT/x.jpeg and prints the error it met ("error: null" when none).
picture_script() {
  printf 'BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x04\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\x00' >"$1/a.bmp"
  cat >"$1/convert.qb" <<QB
browse "$2"
items ListBox1 "$1/a.bmp"
items ListBox2 x
answer 60
run bmpjpeg2Click
print error
QB
}
# is_jpeg FILE: whether FILE starts as a JPEG does.
is_jpeg() { [ "$(head -c 2 "$1" 2>/dev/null | od -An -tx1 | tr -d ' ')" = ffd8 ]; }
