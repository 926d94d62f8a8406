#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "base/fs.h"
#include "undo/rewrite_journal.h"
#include "fixture.h"
#include "media/image_commands.h"
#include "media/images.h"
#include "samples.h"

namespace {

QImage Decoded(const std::string& data, const char* format) {
  QImage im;
  im.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size()), format);
  return im;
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
  EXPECT_EQ(OutNames(), (std::vector<std::string>{"photo..bmp", "photo.bmp", "x.jpeg", "y.bmp"}))
      << "A.BMP is read as a JPEG and fails; a BMP named .jpg is no JPEG";
  QImage x = Decoded(Out("x.jpeg"), "JPEG");
  ASSERT_FALSE(x.isNull());
  EXPECT_EQ(x.size(), QSize(40, 30));
  std::string y = Out("y.bmp");
  ASSERT_GT(y.size(), 54u);
  EXPECT_EQ(y.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<int>(y[28]), 24) << "24-bit colour";
  QImage yi = Decoded(y, "BMP");
  EXPECT_EQ(yi.size(), QSize(48, 32));
  QColor c = yi.pixelColor(20, 20);
  EXPECT_NEAR(c.blue(), 200, 8);
  EXPECT_NEAR(c.red(), 30, 8);
  EXPECT_EQ(dialogs.shown[0].caption, "bmp=>jpg压缩比");
  EXPECT_EQ(dialogs.shown[0].text, "建议60%  ");
  EXPECT_EQ(dialogs.shown[0].def, "100");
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
  EXPECT_LT(low.size(), high.size());

  fs::DeleteFile(out + "/q.jpeg");
  FireResult r = Convert("bmpjpeg2Click", "六十", {Path("a.bmp")}, {"q"});
  EXPECT_TRUE(r.failed) << "a quality that is no number ends the command before any file";
  EXPECT_FALSE(fs::Exists(out + "/q.jpeg"));
}

TEST_F(ImageCommandsTest, AnExistingOutputIsReplacedAndTheBatchCanGiveItBack) {
  MakeFile(Path("a.bmp"), bmp);
  MakeFile(out + "/x.jpeg", "my own x.jpeg");
  ASSERT_FALSE(Convert("bmpjpeg2Click", "80", {Path("a.bmp"), Path("a.bmp")}, {"x", "../escaped"}).failed);
  EXPECT_FALSE(Decoded(Out("x.jpeg"), "JPEG").isNull());
  EXPECT_FALSE(fs::Exists(Path("escaped.jpeg"))) << "a target name never leaves the browsed folder";
  std::vector<fs::Entry> batches;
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
  EXPECT_EQ(OutNames(), (std::vector<std::string>{"f_1.ico", "f_2.ico", "f_3.ico", "i.bmp", "two_1.ico", "two_2.ico"}));
  EXPECT_EQ(dialogs.shown[0].caption, "提取图标个数");
  EXPECT_EQ(dialogs.shown[0].text, "不要小于1   ");
  EXPECT_EQ(dialogs.shown[0].def, "1");
  EXPECT_EQ(form->State<ImagePreview>().icon, Out("two_2.ico")) << "Image1 keeps the last icon";
  QImage f2 = Decoded(Out("f_2.ico"), "ICO");
  EXPECT_EQ(f2.size(), QSize(16, 16)) << "an icon file of the group's images";

  // The icon's largest image over white: its transparent border is white, its inside blue.
  QImage i = Decoded(Out("i.bmp"), "BMP");
  ASSERT_EQ(i.size(), QSize(32, 32));
  EXPECT_EQ(i.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(i.pixelColor(16, 16), QColor(40, 40, 200));

  for (const std::string& e : OutNames()) fs::DeleteFile(out + "/" + e);
  ASSERT_FALSE(Convert("jpegbmp1Click", "10", {Path("five.exe")}, {"f"}).failed);
  EXPECT_EQ(OutNames().size(), 5u) << "no more icons than the file has";
  for (const std::string& e : OutNames()) fs::DeleteFile(out + "/" + e);
  ASSERT_FALSE(Convert("jpegbmp1Click", "0", {Path("five.exe")}, {"f"}).failed);
  EXPECT_TRUE(OutNames().empty()) << "a count below 1 extracts nothing";
}

}  // namespace
