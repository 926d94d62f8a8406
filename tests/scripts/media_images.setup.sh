# Pictures and program files made here: BMP files (24-bit colour and 8-bit grey), JPEG files
# made by cjpeg from them (one progressive, one cut short), icon files, and program files with
# two and five icon groups.
set -e
gen="$(dirname "$0")/../media/make_samples.py"
mkdir -p src out
python3 "$gen" bmp src/a.bmp 40 30
python3 "$gen" bmp src/grey.bmp 20 10 --bpp 8
python3 "$gen" bmp src/white0.bmp 20 10 --bpp 8 --palette reversed
cp src/a.bmp src/A.BMP
cjpeg -quality 90 src/a.bmp > src/b.jpg
cjpeg -quality 90 src/grey.bmp > src/photo.jpeg
cjpeg -quality 90 -progressive src/a.bmp > src/prog.jpg
head -c "$(( $(stat -c %s src/b.jpg) * 2 / 3 ))" src/b.jpg > src/cut.jpg
python3 "$gen" ico src/icon.ico
python3 "$gen" ico48 src/deep.ico
python3 "$gen" pe src/two.exe 2
python3 "$gen" pe src/five.dll 5
head -c 900 src/two.exe > src/broken.exe
printf 'my own picture' > out/x.jpeg
