// BMP <=> JPEG and icons out of icon and program files, written to the browsed folder under the
// names of the target list.
#include <exception>

#include "form/form.h"
#include "base/convert.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"
#include "media/image_commands.h"
#include "media/image_names.h"
#include "media/images.h"
#include "media/jpeg_layout.h"
#include "media/pe_icons.h"

namespace {

// Runs convert(item, base) for every existing file of ListBox1, the progress in the caption;
// a file that fails is skipped. The new files then show in the lists. Gives the number of files
// converted from a damaged source (convert gives true for such a file).
template <class Convert>
int ConvertListed(TForm1& f, Convert convert) {
  std::string folder = f.DirectoryListBox1.Directory.empty() ? fs::CurrentDir() : f.DirectoryListBox1.Directory;
  folder = FolderWithSlash(folder);
  RewriteJournal journal(f.ExeDir, f.places.configDir);
  int damaged = 0;
  {
    TForm1::Batch batch(f);
    const int n = f.ListBox1.Count();
    for (int i = 0; i < n; ++i) {
      f.Caption = "当前文件：" + std::to_string(i + 1) + " 剩余：" + std::to_string(n - (i + 1));
      if (!batch.Step(static_cast<size_t>(i), static_cast<size_t>(n), "")) break;
      const std::string source = f.ListBox1.Items[i];
      if (!fs::FileExists(source)) continue;
      std::string base = ImageBaseName(source, i < f.ListBox2.Count() ? f.ListBox2.Items[i] : std::string());
      if (!IsPlainBaseName(base)) continue;
      try {
        if (convert(source, base, folder, journal)) ++damaged;
      } catch (const EPicturesUnavailable&) {
        throw;
      } catch (const std::exception&) {
        // a file that is no picture of its kind, or an output that cannot be written
      }
    }
  }
  journal.Close();
  Event e;
  e.sender = "DirectoryListBox1";
  f.DirectoryListBox1Click(e);
  return damaged;
}

}  // namespace

Converted ConvertBmpJpeg(const std::string& source, const std::string& base, const std::string& folder,
                         int quality, RewriteJournal& journal) {
  std::string data, out;
  if (!fs::ReadFile(source, data)) return Converted::Nothing;
  if (ExtractFileExt(source) == ".bmp") {
    if (!ConvertImage(data, ImageType::Bmp, ImageType::Jpeg, quality, out)) return Converted::Nothing;
    journal.Write(folder + base + ".jpeg", out);
    return Converted::Whole;
  }
  if (!ConvertImage(data, ImageType::Jpeg, ImageType::Bmp, quality, out)) return Converted::Nothing;
  journal.Write(folder + base + ".bmp", out);
  return JpegCutShort(data) ? Converted::Damaged : Converted::Whole;
}

int ConvertIcons(const std::string& source, const std::string& base, const std::string& folder, int count,
                 RewriteJournal& journal, std::string& shown) {
  std::string data;
  if (ExtractFileExt(source) == ".ico") {
    std::string out;
    if (!fs::ReadFile(source, data) || !ConvertImage(data, ImageType::Ico, ImageType::Bmp, 0, out)) return 0;
    journal.Write(folder + base + ".bmp", out);
    return 1;
  }
  if (count < 1 || !fs::ReadFile(source, data)) return 0;
  int written = 0;
  std::vector<std::string> icons = ExtractPeIcons(data, static_cast<size_t>(count));
  for (size_t k = 1; k <= icons.size(); ++k) {
    shown = icons[k - 1];
    try {
      journal.Write(folder + base + "_" + std::to_string(k) + ".ico", icons[k - 1]);
      ++written;
    } catch (const std::exception&) {
      // the next icon may still be written
    }
  }
  return written;
}

void TForm1::bmpjpeg2Click(Event&) {
  JpegQuality = ClampJpegQuality(StrToInt(dialogs.InputBox("bmp=>jpg压缩比", "建议60%  ", "100")));
  const int quality = JpegQuality;
  const int damaged = ConvertListed(*this, [quality](const std::string& source, const std::string& base,
                                                     const std::string& folder, RewriteJournal& journal) {
    return ConvertBmpJpeg(source, base, folder, quality, journal) == Converted::Damaged;
  });
  if (damaged) SetAppTitle("图片损坏：" + std::to_string(damaged));
}

void TForm1::jpegbmp1Click(Event&) {
  const int count = StrToInt(dialogs.InputBox("提取图标个数", "不要小于1   ", "1"));
  std::string& shown = State<ImagePreview>().icon;
  ConvertListed(*this, [count, &shown](const std::string& source, const std::string& base, const std::string& folder,
                                       RewriteJournal& journal) {
    ConvertIcons(source, base, folder, count, journal, shown);
    return false;
  });
}

static RegisterHandlers imageHandlers({
    {"bmpjpeg2Click", &TForm1::bmpjpeg2Click},
    {"jpegbmp1Click", &TForm1::jpegbmp1Click},
});
