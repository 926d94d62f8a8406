/*
 * Runs the image commands through the form's handlers on files made in a temporary tree.
 * bmpjpeg2Click converts between BMP and JPEG at a quality asked for in a dialog, and
 * jpegbmp1Click takes icons from program files and a bitmap from icon files. The fixture browses
 * an "out" folder that receives every result. Convert fills ListBox1 with sources and ListBox2
 * with target names and queues the dialog answer before a handler runs. The Images tests call
 * ConvertImage and JpegCutShort directly.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "base/fs.h"
#include "undo/rewrite_journal.h"
#include "fixture.h"
#include "media/image_commands.h"
#include "media/images.h"
#include "media/jpeg_layout.h"
#include "samples.h"

namespace {

// A null QImage means the bytes did not decode in that format, which the tests check with isNull.
QImage Decoded(const std::string& data, const char* format) {
  QImage im;
  im.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size()), format);
  return im;
}

// The number of colour components a JPEG's frame header gives; 0 when it has none.
int JpegComponents(const std::string& d) {
  // Starts after the two-byte start marker and steps from segment to segment by each big-endian
  // length. In a frame header the component count follows marker, length, precision, height and
  // width, at offset 9. A byte other than 0xFF where a marker belongs ends the walk with 0.
  for (size_t i = 2; i + 9 < d.size();) {
    if (static_cast<unsigned char>(d[i]) != 0xFF) return 0;
    const unsigned m = static_cast<unsigned char>(d[i + 1]);
    if (m == 0xC0 || m == 0xC1 || m == 0xC2) return static_cast<unsigned char>(d[i + 9]);
    i += 2 + (static_cast<unsigned char>(d[i + 2]) << 8 | static_cast<unsigned char>(d[i + 3]));
  }
  return 0;
}

std::string Encoded(const QImage& im, const char* format) {
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  im.save(&b, format);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

class ImageCommandsTest : public StartedFormTest {
 protected:
  void SetUp() override {
    StartedFormTest::SetUp();
    out = Path("out");
    MakeDir(out);
    Browse(out);
    QImage photo(48, 32, QImage::Format_RGB32);
    photo.fill(QColor(30, 120, 200));
    jpeg = Encoded(photo, "JPEG");
    bmp = Generated("bmp 40 30");
  }
  // The answer is queued before Run so that the handler's prompt receives it.
  FireResult Convert(const std::string& handler, const std::string& answer, std::vector<std::string> sources,
                     std::vector<std::string> names) {
    form->ListBox1.Assign(sources);
    form->ListBox2.Assign(names);
    dialogs.QueueText(answer);
    return Run(handler);
  }
  std::string Out(const std::string& name) { return ReadAll(out + "/" + name); }
  std::vector<std::string> OutNames() {
    std::vector<fs::Entry> entries;
    fs::ListDir(out, entries);
    std::vector<std::string> names;
    for (const fs::Entry& e : entries) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string out, jpeg, bmp;
};

TEST_F(ImageCommandsTest, BmpAndJpegConvertIntoTheBrowsedFolderUnderTheTargetNames) {
  MakeFile(Path("src/a.bmp"), bmp);
  MakeFile(Path("src/b.jpg"), jpeg);
  MakeFile(Path("src/photo.jpg"), jpeg);
  MakeFile(Path("src/photo.jpeg"), jpeg);
  MakeFile(Path("src/A.BMP"), bmp);
  MakeFile(Path("src/fake.jpg"), bmp);
  FireResult r = Convert("bmpjpeg2Click", "60",
                         {Path("src/a.bmp"), Path("src/b.jpg"), Path("src/photo.jpg"), Path("src/photo.jpeg"),
                          Path("src/A.BMP"), Path("src/fake.jpg"), Path("src/missing.bmp")},
                         {"x", "y", "", ""});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(form->JpegQuality, 60);
  // Target names pair with sources in order, and an empty one takes the source's name: photo.jpg
  // gives photo.bmp and photo.jpeg gives photo..bmp. A missing source gives nothing.
  EXPECT_EQ(OutNames(), (std::vector<std::string>{"photo..bmp", "photo.bmp", "x.jpeg", "y.bmp"}))
      << "A.BMP is read as a JPEG and fails; a BMP named .jpg is no JPEG";
  QImage x = Decoded(Out("x.jpeg"), "JPEG");
  ASSERT_FALSE(x.isNull());
  EXPECT_EQ(x.size(), QSize(40, 30));
  std::string y = Out("y.bmp");
  ASSERT_GT(y.size(), 54u);
  EXPECT_EQ(y.substr(0, 2), "BM");
  // Byte 28 of a BMP file is its info header's bits per pixel.
  EXPECT_EQ(static_cast<int>(y[28]), 24) << "24-bit colour";
  QImage yi = Decoded(y, "BMP");
  EXPECT_EQ(yi.size(), QSize(48, 32));
  QColor c = yi.pixelColor(20, 20);
  // JPEG coding shifts colours, so the fill (30, 120, 200) is compared within 8.
  EXPECT_NEAR(c.blue(), 200, 8);
  EXPECT_NEAR(c.red(), 30, 8);
  EXPECT_EQ(dialogs.shown[0].caption, "bmp=>jpg压缩比");
  EXPECT_EQ(dialogs.shown[0].text, "建议60%  ");
  EXPECT_EQ(dialogs.shown[0].def, "100");
  // The caption and ListBox1 are read again from the browsed folder after the batch, so the new
  // x.jpeg is listed.
  EXPECT_EQ(form->Caption, "注意当前目录：" + out) << "the lists are read again";
  EXPECT_NE(std::find(form->ListBox1.Items.begin(), form->ListBox1.Items.end(), out + "/x.jpeg"),
            form->ListBox1.Items.end());
}

TEST_F(ImageCommandsTest, QualityOutsideOneToHundredIsClamped) {
  MakeFile(Path("a.bmp"), bmp);
  struct Case {
    std::string answer;
    int quality;
  } cases[] = {{"0", 1}, {"-5", 1}, {"1", 1}, {"100", 100}, {"500", 100}};
  for (const Case& c : cases) {
    fs::DeleteFile(out + "/q.jpeg");
    ASSERT_FALSE(Convert("bmpjpeg2Click", c.answer, {Path("a.bmp")}, {"q"}).failed);
    EXPECT_EQ(form->JpegQuality, c.quality) << c.answer;
    std::string want;
    ASSERT_TRUE(ConvertImage(bmp, ImageType::Bmp, ImageType::Jpeg, c.quality, want));
    EXPECT_EQ(Out("q.jpeg"), want) << c.answer;
  }
  std::string low, high;
  ConvertImage(bmp, ImageType::Bmp, ImageType::Jpeg, 1, low);
  ConvertImage(bmp, ImageType::Bmp, ImageType::Jpeg, 100, high);
  // Quality 1 gives a smaller file than 100, so the value reaches the encoder.
  EXPECT_LT(low.size(), high.size());

  fs::DeleteFile(out + "/q.jpeg");
  FireResult r = Convert("bmpjpeg2Click", "六十", {Path("a.bmp")}, {"q"});
  // 六十 is no digits, so the command stops before any file is written.
  EXPECT_TRUE(r.failed) << "a quality that is no number ends the command before any file";
  EXPECT_FALSE(fs::Exists(out + "/q.jpeg"));
}

TEST_F(ImageCommandsTest, AnExistingOutputIsReplacedAndTheBatchCanGiveItBack) {
  MakeFile(Path("a.bmp"), bmp);
  MakeFile(out + "/x.jpeg", "my own x.jpeg");
  ASSERT_FALSE(Convert("bmpjpeg2Click", "80", {Path("a.bmp"), Path("a.bmp")}, {"x", "../escaped"}).failed);
  EXPECT_FALSE(Decoded(Out("x.jpeg"), "JPEG").isNull());
  // "../escaped" from out would land beside out as escaped.jpeg.
  EXPECT_FALSE(fs::Exists(Path("escaped.jpeg"))) << "a target name never leaves the browsed folder";
  std::vector<fs::Entry> batches;
  // The batch writes one folder under the home's 改写日记 folder. The file whose name begins with "rw"
  // is its journal, and restoring it puts the user's x.jpeg back.
  ASSERT_TRUE(fs::ListDir(home + "/改写日记", batches));
  ASSERT_EQ(batches.size(), 1u);
  std::string folder = home + "/改写日记/" + batches[0].name;
  std::vector<fs::Entry> files;
  fs::ListDir(folder, files);
  std::string list;
  for (const fs::Entry& e : files)
    if (e.name.rfind("rw", 0) == 0) list = folder + "/" + e.name;
  EXPECT_EQ(RestoreRewriteJournal(list).restored, 1u);
  EXPECT_EQ(Out("x.jpeg"), "my own x.jpeg");
}

TEST_F(ImageCommandsTest, ProgramFilesGiveTheirFirstIconsAndIconFilesABitmap) {
  MakeFile(Path("five.exe"), Generated("pe 5"));
  MakeFile(Path("two.dll"), Generated("pe 2"));
  MakeFile(Path("icon.ico"), Generated("ico"));
  MakeFile(Path("broken.exe"), Generated("pe 2").substr(0, 700));
  FireResult r = Convert("jpegbmp1Click", "3",
                         {Path("five.exe"), Path("two.dll"), Path("icon.ico"), Path("broken.exe"), Path("notes.txt")},
                         {"f", "", "i", "b"});
  ASSERT_FALSE(r.failed) << r.error;
  // five.exe at count 3 gives f_1 to f_3, and two.dll with an empty name uses its own name.
  // broken.exe, cut to 700 bytes, gives nothing under b, and notes.txt has no target name.
  EXPECT_EQ(OutNames(), (std::vector<std::string>{"f_1.ico", "f_2.ico", "f_3.ico", "i.bmp", "two_1.ico", "two_2.ico"}));
  EXPECT_EQ(dialogs.shown[0].caption, "提取图标个数");
  EXPECT_EQ(dialogs.shown[0].text, "不要小于1   ");
  EXPECT_EQ(dialogs.shown[0].def, "1");
  // Sources run in order, so two.dll's second icon is the last one shown.
  EXPECT_EQ(form->State<ImagePreview>().icon, Out("two_2.ico")) << "Image1 keeps the last icon";
  QImage f2 = Decoded(Out("f_2.ico"), "ICO");
  EXPECT_EQ(f2.size(), QSize(16, 16)) << "an icon file of the group's images";

  // The icon's largest image over white: its transparent border is white, its inside blue.
  QImage i = Decoded(Out("i.bmp"), "BMP");
  ASSERT_EQ(i.size(), QSize(32, 32));
  // The transparent border is painted over white when the bitmap is made.
  EXPECT_EQ(i.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(i.pixelColor(16, 16), QColor(40, 40, 200));

  for (const std::string& e : OutNames()) fs::DeleteFile(out + "/" + e);
  ASSERT_FALSE(Convert("jpegbmp1Click", "10", {Path("five.exe")}, {"f"}).failed);
  // A count of 10 is held to the five groups five.exe has.
  EXPECT_EQ(OutNames().size(), 5u) << "no more icons than the file has";
  for (const std::string& e : OutNames()) fs::DeleteFile(out + "/" + e);
  ASSERT_FALSE(Convert("jpegbmp1Click", "0", {Path("five.exe")}, {"f"}).failed);
  EXPECT_TRUE(OutNames().empty()) << "a count below 1 extracts nothing";
}

TEST_F(ImageCommandsTest, OfEqualSizesTheDeepestIconImageIsTaken) {
  // Both images are 48x48: a 4-bit red one first, a 32-bit blue one after it. The reader gives
  // both in 32 bits; the icon's directory (or the images' own headers) tells them apart.
  for (const char* args : {"ico48", "ico48 --zero-depth"}) {
    MakeFile(Path("deep.ico"), Generated(args));
    fs::DeleteFile(out + "/deep.bmp");
    ASSERT_FALSE(Convert("jpegbmp1Click", "1", {Path("deep.ico")}, {"deep"}).failed);
    QImage im = Decoded(Out("deep.bmp"), "BMP");
    ASSERT_EQ(im.size(), QSize(48, 48)) << args;
    EXPECT_EQ(im.pixelColor(24, 24), QColor(40, 40, 200)) << args;
  }
}

TEST(Images, GreyPalettesGiveOneChannelJpegs) {
  struct Case {
    const char* args;
    int components;
  } cases[] = {
      {"bmp 20 10 --bpp 8", 1},
      {"bmp 20 10 --bpp 8 --palette reversed", 1},  // white first, as scanners write
      {"bmp 20 10 --bpp 8 --palette short", 1},     // 16 greys
      {"bmp 20 10", 3},
  };
  for (const Case& c : cases) {
    std::string jpeg;
    // Three 8-bit grey palettes each give one component: normal, reversed and 16 entries. A 24-bit
    // BMP gives three.
    ASSERT_TRUE(ConvertImage(Generated(c.args), ImageType::Bmp, ImageType::Jpeg, 90, jpeg)) << c.args;
    EXPECT_EQ(JpegComponents(jpeg), c.components) << c.args;
  }
  // The greys are the palette's: pixel (0, 0) of the reversed palette is white.
  std::string jpeg;
  ASSERT_TRUE(ConvertImage(Generated("bmp 20 10 --bpp 8 --palette reversed"), ImageType::Bmp, ImageType::Jpeg, 100, jpeg));
  QImage im = Decoded(jpeg, "JPEG");
  // At quality 100 the reversed palette's white comes through within 2 of 255.
  EXPECT_NEAR(qGray(im.pixel(0, im.height() - 1)), 255, 2);
}

// A JPEG of noise, so that its coded data is long and holds 0xFF bytes.
std::string NoiseJpeg() {
  QImage im(64, 48, QImage::Format_RGB32);
  uint32_t seed = 12345;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) {
      // A fixed seed and the common 1103515245/12345 linear congruential step make the same noise
      // each run. The top 24 bits become the colour, with alpha set opaque.
      seed = seed * 1103515245 + 12345;
      im.setPixel(x, y, seed >> 8 | 0xFF000000u);
    }
  return Encoded(im, "JPEG");
}

TEST(Images, JpegsCutShort) {
  const std::string whole = NoiseJpeg();
  // These checks make sure the cuts below fall in long coded data with stuffed 0xFF 0x00 bytes.
  ASSERT_GT(whole.size(), 2000u);
  ASSERT_NE(whole.find(std::string("\xFF\x00", 2)), std::string::npos);
  // Cutting 10 bytes before this start-of-scan marker lands inside a header segment.
  const size_t scan = whole.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  // An APP1 segment after the start holding an end marker, as an EXIF thumbnail does.
  const std::string app1 = std::string("\xFF\xE1\x00\x08\xFF\xD8\xFF\xD9", 8);
  struct Case {
    const char* what;
    std::string data;
    bool cut;
  } cases[] = {
      {"whole", whole, false},
      {"bytes after the end", whole + "trailing", false},
      {"cut in the coded data", whole.substr(0, whole.size() / 2), true},
      {"without its end marker", whole.substr(0, whole.size() - 2), true},
      {"cut in a header segment", whole.substr(0, scan - 10), true},
      {"cut after a thumbnail's end", whole.substr(0, 2) + app1 + whole.substr(2, whole.size() / 2), true},
      {"whole with a thumbnail", whole.substr(0, 2) + app1 + whole.substr(2), false},
      {"no JPEG", Generated("bmp 4 4"), false},
      {"empty", "", false},
  };
  // Trailing bytes after a whole picture do not count as cut, nor do non-JPEG or empty data. An
  // end marker inside the inserted APP1 is not the picture's end.
  for (const Case& c : cases) EXPECT_EQ(JpegCutShort(c.data), c.cut) << c.what;
}

TEST_F(ImageCommandsTest, AJpegCutShortIsConvertedAndCountedAsDamaged) {
  const std::string whole = NoiseJpeg();
  MakeFile(Path("whole.jpg"), whole);
  MakeFile(Path("cut.jpg"), whole.substr(0, whole.size() / 2));
  const std::string title = form->AppTitle();
  ASSERT_FALSE(Convert("bmpjpeg2Click", "80", {Path("whole.jpg")}, {""}).failed);
  EXPECT_EQ(form->AppTitle(), title) << "a whole picture is no damage";
  ASSERT_FALSE(Convert("bmpjpeg2Click", "80", {Path("whole.jpg"), Path("cut.jpg"), Path("cut.jpg")}, {"w", "c", "d"}).failed);
  // The first run's empty name gave whole.bmp, and the second run adds w, c and d.
  EXPECT_EQ(OutNames(), (std::vector<std::string>{"c.bmp", "d.bmp", "w.bmp", "whole.bmp"}));
  EXPECT_EQ(Decoded(Out("c.bmp"), "BMP").size(), QSize(64, 48)) << "the part there is, the rest filled";
  // Only the two cut sources count as damaged; the whole picture left the title unchanged.
  EXPECT_EQ(form->AppTitle(), "图片损坏：2");
}

}  // namespace
