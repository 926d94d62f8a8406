// The page builder's commands on the pop-up menu of ListBox1: pages, contents pages or both,
// from the text files of ListBox1 titled by ListBox2, filled into a template of the library.
#include <string>
#include <vector>

#include "form/form.h"
#include "base/text_encoding.h"
#include "form/controls.h"
#include "base/convert.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"
#include "text/template_images.h"
#include "text/page_builder.h"
#include "text/page_templates.h"

namespace {

// Copies the images listed in ListBox3, the first one included, and the icon.
void CopyTemplateImages(TForm1& f, const std::string& targetFolder, const std::string& iconSource,
                        const std::string& iconTarget, RewriteJournal& journal) {
  CopyImages(f.ListBox3.Items.Vec(), PageImagesFolder(f.ExeDir), targetFolder, iconSource, iconTarget, journal);
}

std::string AskFile(TForm1& f, const std::string& title) {
  f.OpenDialog1.title = title;
  std::vector<std::string> files;
  if (!f.dialogs.OpenFiles(f.OpenDialog1, files) || files.empty()) return "";
  f.OpenDialog1.fileName = files[0];
  return files[0];
}

void BuildHtmlPages(TForm1& f, PageBuild kind) {
  f.OpenDialog1.filterIndex = 4;  // "allfile"
  f.OpenDialog1.initialDir = PageLibraryFolder(f.ExeDir);
  const std::string templatePath = AskFile(f, "选择模板文件 *.htm");
  f.OpenDialog1.fileName.clear();
  f.OpenDialog1.title.clear();
  std::string iconPath;
  if (kind != PageBuild::Pages) iconPath = AskFile(f, "选择目录前导图标 *.gif");
  const PageLayout layout = PageLayoutFromAnswer(
      f.dialogs.InputBox("三种模式", "1、一体整合 2、文件合、索引分节    3、文件索引各自分存   ", "3"));

  if (templatePath.empty() || f.ListBox1.Count() != f.ListBox2.Count()) {
    f.dialogs.ShowMessage("模板文件不存在\r\n或者两框记录不相等");
    return;
  }
  At(f.ListBox1.Items, 0);  // an empty list ends the command here, with nothing written

  const std::vector<std::string> files = f.ListBox1.Items.Vec();
  const std::vector<std::string> titles = f.ListBox2.Items.Vec();
  const std::string root = f.DirectoryListBox1.Directory;
  // A listed text that is not there gets no page, and no link or contents entry leads to one.
  std::vector<bool> present;
  present.reserve(files.size());
  for (const std::string& file : files) present.push_back(fs::FileExists(file));
  const SitePlan plan(root, layout, files, std::move(present));
  const size_t n = plan.Count();
  // A template that cannot be read is empty: every file is written as a bare line end.
  std::string tmpl;
  LoadFileText(templatePath, tmpl);
  // The pages are written in the template's encoding; each text is read in its own.
  const textenc::Form form = textenc::ToText(tmpl, true);

  RewriteJournal journal(f.ExeDir, f.places.configDir);
  f.Minimize();
  if (kind != PageBuild::Contents) {
    TForm1::Batch batch(f);
    for (size_t i = 0; i < n; ++i) {
      if (plan.Present(i)) {
        // An empty text file gives an empty body, never the page before's.
        std::string text;
        LoadFileText(files[i], text);
        textenc::ToText(text);
        std::string page = FillPage(tmpl, titles[i], ShortDate(), TextToPageBody(text), plan.PreviousLink(i),
                                    plan.NextLink(i), plan.ContentsLink(i));
        journal.Write(plan.PagePath(i), textenc::BytesFor(plan.PagePath(i), page + "\r\n", form), /*textOnly=*/true);
      }
      if (!batch.Step(i + 1, n, "当前为:" + std::to_string(i + 1) + "剩余:" + std::to_string(n - i - 1))) {
        f.Restore();
        return;
      }
    }
  }

  // The images the template refers to, from the library into every folder that holds pages.
  std::vector<std::string> images;
  for (const std::string& name : TemplateImages(tmpl)) images.push_back(PageImagesFolder(f.ExeDir) + name);
  f.ListBox3.Assign(images);
  for (const std::string& folder : plan.SiteFolders()) {
    const std::string target = WithTrailingSlash(folder);
    fs::ForceDirectories(target + "images");
    CopyTemplateImages(f, target + "images/", iconPath, target + "icon.gif", journal);
  }

  if (kind != PageBuild::Pages) {
    const std::string prepared = PrepareContentsTemplate(tmpl, layout, FolderName(root), ShortDate());
    std::vector<std::string> textFolders;
    textFolders.reserve(n);
    for (size_t i = 0; i < n; ++i) textFolders.push_back(plan.TextFolder(i));
    for (const SitePlan::Contents& c : plan.ContentsPages()) {
      std::string list = ContentsList(c.pages, titles, textFolders, layout == PageLayout::Sections);
      std::string page = FillContents(prepared, layout, FolderName(c.folder), list);
      const std::string index = WithTrailingSlash(c.folder) + "index.htm";
      journal.Write(index, textenc::BytesFor(index, page + "\r\n", form), /*textOnly=*/true);
    }
  }
  f.Restore();
}

}  // namespace

void TForm1::N98Click(Event&) { BuildHtmlPages(*this, PageBuild::Contents); }
void TForm1::N99Click(Event&) { BuildHtmlPages(*this, PageBuild::Pages); }
void TForm1::N87Click(Event&) { BuildHtmlPages(*this, PageBuild::Both); }

static RegisterHandlers pageHandlers({
    {"N87Click", &TForm1::N87Click},
    {"N98Click", &TForm1::N98Click},
    {"N99Click", &TForm1::N99Click},
});

// The page templates and their pictures are in the program folder from the first start on.
static RegisterStartup pageTemplateStartup([](TForm1& f) { InstallPageTemplates(f.ExeDir); });
