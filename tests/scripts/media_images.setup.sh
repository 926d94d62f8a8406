# Pictures and program files made here: BMP files (24-bit colour and 8-bit grey), JPEG files
# made by cjpeg from them, an icon file, and program files with two and five icon groups.
set -e
gen="$(dirname "$0")/../media/make_samples.py"
mkdir -p src out
python3 "$gen" bmp src/a.bmp 40 30
python3 "$gen" bmp src/grey.bmp 20 10 --bpp 8
cp src/a.bmp src/A.BMP
cjpeg -quality 90 src/a.bmp > src/b.jpg
cjpeg -quality 90 src/grey.bmp > src/photo.jpeg
python3 "$gen" ico src/icon.ico
python3 "$gen" pe src/two.exe 2
python3 "$gen" pe src/five.dll 5
head -c 900 src/two.exe > src/broken.exe
printf 'my own picture' > out/x.jpeg
