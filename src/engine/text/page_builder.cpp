/*
 * Turns a list of text files into the places, links and filled templates of a set of linked pages,
 * working only on "/"-separated path strings and never on the file system. The folder helpers and
 * RelativeLink work out how to get from one page's folder to another's. SitePlan fixes each text's
 * absolute folder once, when it is built, and from that and the layout it gives page paths, the
 * previous, next and contents anchors, and the contents-page groups. The fill functions put text
 * into the template; PrepareContentsTemplate must run before FillContents, which fills only the
 * placeholders it left.
 */
#include "text/page_builder.h"

#include <map>

#include "base/helpers.h"
#include "textkit/contexts.h"
#include "textkit/html_text.h"

// Only the exact answers "2" and "3" pick a layout, so " 2" or "3 " falls through to OneList.
PageLayout PageLayoutFromAnswer(const std::string& answer) {
  if (answer == "2") return PageLayout::Sections;
  if (answer == "3") return PageLayout::PerFolder;
  return PageLayout::OneList;
}

std::string WithTrailingSlash(const std::string& folder) {
  if (!folder.empty() && folder.back() == '/') return folder;
  return folder + "/";
}

// Examples: "/a/b.txt" gives "/a", "/b.txt" gives "/", and "b.txt" gives "", which SitePlan takes
// to mean the root.
std::string FolderOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string FolderName(const std::string& folder) {
  size_t slash = folder.rfind('/');
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

// Example: root "/r" and folder "/r/a/b" give the prefix "/r/" and the rest "a/b", which holds one
// "/", so the result is "../../". Folder "/r" fails the size check and gives "".
std::string PathUpToRoot(const std::string& root, const std::string& folder) {
  const std::string prefix = WithTrailingSlash(root);
  if (folder.size() <= prefix.size() || folder.compare(0, prefix.size(), prefix) != 0) return "";
  // Every level below the root is one more "/" in the rest, counted from one. A "/" is never
  // the second byte of a two-byte character.
  std::string up = "../";
  for (size_t i = prefix.size(); i < folder.size(); ++i)
    if (folder[i] == '/') up += "../";
  return up;
}

std::string PathBelowRoot(const std::string& rootWithSlash, const std::string& folder) {
  if (folder.size() <= rootWithSlash.size() || folder.compare(0, rootWithSlash.size(), rootWithSlash) != 0) return "";
  return folder.substr(rootWithSlash.size());
}

namespace {

// Empty parts are kept, so "/a/b" gives "", "a", "b". Without the special case, "/" would give two
// empty parts and would match "/a" in two components, not one.
std::vector<std::string> Split(const std::string& folder) {
  std::vector<std::string> parts;
  if (folder == "/") return {""};
  for (size_t s = 0; s <= folder.size();) {
    size_t e = folder.find('/', s);
    if (e == std::string::npos) e = folder.size();
    parts.push_back(folder.substr(s, e - s));
    s = e + 1;
  }
  return parts;
}

// The longest folder that holds both (whole components); empty when they share none.
std::string CommonFolder(const std::string& a, const std::string& b) {
  std::vector<std::string> pa = Split(a), pb = Split(b);
  size_t k = 0;
  while (k < pa.size() && k < pb.size() && pa[k] == pb[k]) ++k;
  if (k == 0) return "";
  // One shared component that is empty means both folders are absolute and share only the root.
  if (k == 1 && pa[0].empty()) return "/";
  std::string c = pa[0];
  for (size_t i = 1; i < k; ++i) c += "/" + pa[i];
  return c;
}

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

size_t Components(const std::string& folder) {
  if (folder.empty()) return 0;
  size_t n = 1;
  for (char c : folder)
    if (c == '/') ++n;
  return n;
}

}  // namespace

std::string RelativeLink(const std::string& fromFolder, const std::string& toFolder, const std::string& name) {
  if (fromFolder == toFolder) return name;
  std::string common = CommonFolder(fromFolder, toFolder);
  std::string up, below;
  // Example: "a/b" counts 2 components, which gives "../../" before the whole toFolder.
  if (common.empty()) {
    // Two folders relative to the same starting point with nothing in common.
    up = Repeat("../", Components(fromFolder));
    below = toFolder;
  } else {
    // Example: from "/r/a" to "/r/b", the common folder is "/r", up is "../" and below is "b", so
    // the link is "../b/name". From "/r" to "/r/a", up is "" and the link is "a/name".
    up = PathUpToRoot(common, fromFolder);
    below = PathBelowRoot(WithTrailingSlash(common), toFolder);
  }
  // below is empty when toFolder is the common folder itself, and then no "/" is added.
  return up + below + (below.empty() ? "" : "/") + name;
}

// Callers pass 1-based numbers: PagePath gives i + 1, so page 0 is "10001.htm".
std::string PageFileName(size_t page) { return std::to_string(page + 10000) + ".htm"; }

std::string TextToPageBody(const std::string& text) {
  for (const char* tag : {"<BR>", "<br>", "</P>", "</p>"})
    if (text.find(tag) != std::string::npos) return text;
  std::string t = text;
  // Two-byte line ends go before single ones, so one CR LF makes one break and not two. The
  // temporary "<<BR>>" marks line starts for the indent step.
  for (const char* end : {"\r\n", "\n\r", "\r\r", "\n\n", "\r", "\n"}) t = ReplaceAll(t, end, "<<BR>>");
  // A line that began with blanks is indented the Chinese way: two ideographic spaces.
  for (const char* indent : {"<<BR>>    ", "<<BR>>   ", "<<BR>>  ", "<<BR>> "}) t = ReplaceAll(t, indent, "<BR>\r\n　　");
  return ReplaceAll(t, "<<BR>>", "<BR>\r\n");
}

SitePlan::SitePlan(std::string root, PageLayout layout, std::vector<std::string> textFiles,
                   std::vector<bool> present)
    : root_(std::move(root)), layout_(layout), present_(std::move(present)) {
  // Each folder is stored absolute, so the later comparisons and relative links all start from one
  // root.
  folders_.reserve(textFiles.size());
  for (const std::string& file : textFiles) {
    // A path without a folder, or a relative one, is taken in the root.
    std::string folder = FolderOfPath(file);
    if (folder.empty()) folder = root_;
    else if (folder[0] != '/') folder = WithTrailingSlash(root_) + folder;
    folders_.push_back(std::move(folder));
  }
}

std::string SitePlan::PagePath(size_t i) const { return WithTrailingSlash(PageFolder(i)) + PageFileName(i + 1); }

namespace {

std::string Anchor(const std::string& href, const char* label) {
  return "<a href=\"" + EscapeHref(href) + "\">" + label + "</a>";
}

}  // namespace

std::string SitePlan::PreviousLink(size_t i) const {
  // Steps backward with wrap-around until it reaches a present page or comes back to i. Example:
  // with Count 3, i 0 and page 2 absent, j goes 2 and then 1. A lone present page links to itself.
  size_t j = i;
  do j = j == 0 ? Count() - 1 : j - 1;
  while (j != i && !Present(j));
  return Anchor(RelativeLink(PageFolder(i), PageFolder(j), PageFileName(j + 1)), "上一页");
}

std::string SitePlan::NextLink(size_t i) const {
  size_t j = i;
  do j = j + 1 == Count() ? 0 : j + 1;
  while (j != i && !Present(j));
  return Anchor(RelativeLink(PageFolder(i), PageFolder(j), PageFileName(j + 1)), "下一页");
}

std::string SitePlan::ContentsLink(size_t) const {
  // The contents page that lists a page always stands in the page's own folder.
  return Anchor("index.htm", "目录页");
}

std::vector<SitePlan::Contents> SitePlan::ContentsPages() const {
  std::vector<Contents> out;
  // A folder whose files are not next to each other in the list still gets one whole list.
  std::map<std::string, size_t> byFolder;
  for (size_t i = 0; i < Count(); ++i) {
    if (!Present(i)) continue;
    // Outside PerFolder, every present page goes into one entry for the root.
    if (layout_ != PageLayout::PerFolder) {
      if (out.empty()) out.push_back({root_, {}});
      out[0].pages.push_back(i);
      continue;
    }
    // byFolder maps a folder to its index in out, so a file whose folder was seen earlier joins
    // that entry and does not start a second one.
    auto [it, added] = byFolder.emplace(folders_[i], out.size());
    if (added) out.push_back({folders_[i], {}});
    out[it->second].pages.push_back(i);
  }
  return out;
}

std::vector<std::string> SitePlan::SiteFolders() const {
  // The root always comes first, even when no page lies in it. A PerFolder folder equal to the
  // root is not added again.
  std::vector<std::string> out{root_};
  if (layout_ == PageLayout::PerFolder)
    for (const Contents& c : ContentsPages())
      if (c.folder != root_) out.push_back(c.folder);
  return out;
}

std::string FillPage(const std::string& tmpl, const std::string& title, const std::string& date,
                     const std::string& body, const std::string& previous, const std::string& next,
                     const std::string& contents) {
  // The title and the links use ReplaceAll, while the date, body and page type use ReplaceFirst,
  // so a second "[PART0]" in the template stays as it is.
  std::string t = ReplaceAll(tmpl, "[PART1]", EscapeHtml(title));
  t = ReplaceFirst(t, "[CREATIONDATE]", date);
  t = ReplaceFirst(t, "[PART0]", body);
  t = ReplaceFirst(t, "[PAGETYPE]", "page");
  t = ReplaceAll(t, "[GOPREV]", previous);
  t = ReplaceAll(t, "[GONEXT]", next);
  return ReplaceAll(t, "[GOINDEX]", contents);
}

std::string PrepareContentsTemplate(const std::string& tmpl, PageLayout layout, const std::string& rootName,
                                    const std::string& date) {
  std::string t = ReplaceAll(tmpl, "[PAGETYPE]", "index");
  // Under PerFolder, "[PART1]" is left for FillContents, and "[PART0]" is always left for the
  // list.
  if (layout != PageLayout::PerFolder) t = ReplaceAll(t, "[PART1]", EscapeHtml(rootName));
  t = ReplaceAll(t, "[PART2]", "");
  t = ReplaceAll(t, "[GOPREV]", " ");
  t = ReplaceAll(t, "[GOINDEX]", " ");
  t = ReplaceAll(t, "[GONEXT]", " ");
  return ReplaceAll(t, "[CREATIONDATE]", date);
}

std::string FillContents(const std::string& prepared, PageLayout layout, const std::string& folderName,
                         const std::string& list) {
  std::string t = prepared;
  if (layout == PageLayout::PerFolder) t = ReplaceAll(t, "[PART1]", EscapeHtml(folderName));
  return ReplaceFirst(t, "[PART0]", list);
}

std::string ContentsList(const std::vector<size_t>& pages, const std::vector<std::string>& titles,
                         const std::vector<std::string>& textFolders, bool sections) {
  std::string list =
      "<div class=\"TitleLinks\"><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\"><tr><td><div "
      "class=\"content\">";
  for (size_t k = 0; k < pages.size(); ++k) {
    size_t p = pages[k];
    if (sections && k > 0) {
      std::string name = FolderName(textFolders[p]);
      // Only the last components are compared, so two different folders with the same last name
      // that follow each other get no section line.
      if (name != FolderName(textFolders[pages[k - 1]]))
        list += "<img src=\"icon.gif\" align=\"absmiddle\">*" + EscapeHtml(name) + "</A><BR>\r\n";
    }
    // p + 10001 matches PageFileName(p + 1), the name PagePath gives page p.
    list += "<img src=\"icon.gif\" align=\"absmiddle\"> <A HREF=\"" + std::to_string(p + 10001) + ".htm\" >" +
            EscapeHtml(titles[p]) + "</A><BR>\r\n";
  }
  return list + "</div></td><td width=\"20\"></td></tr></table></div>";
}

std::vector<std::string> TemplateImages(const std::string& tmpl) {
  MarkedHits hits;
  hits.start = "images/";
  hits.end = "\"";
  hits.after = 50;
  hits.mode = 2;  // the text between the marks
  std::vector<std::string> names;
  ExtractMarkedHits(hits, tmpl, names);
  std::vector<std::string> out;
  for (std::string& name : names) {
    // A hit without its closing quote comes back empty.
    if (name.empty() || name[0] == '/') continue;
    bool climbs = false;
    // Each component between "/" is compared whole with "..": "a/../b" climbs, but "a..b" does
    // not.
    for (size_t s = 0; s <= name.size();) {
      size_t e = name.find('/', s);
      if (e == std::string::npos) e = name.size();
      if (name.compare(s, e - s, "..") == 0) climbs = true;
      s = e + 1;
    }
    if (!climbs) out.push_back(std::move(name));
  }
  return out;
}
