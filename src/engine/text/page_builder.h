// Linked web pages from text files: one page per text file filled into a template, each with
// links to the previous page, the next page and its contents page, and contents pages that list
// the pages by title. Every link is relative, with "/" between folders, and names a page that
// the build puts where the link says.
#pragma once
#include <string>
#include <vector>

// What a build makes (the numbers are the ones the commands know them by).
enum class PageBuild { Contents = 1, Pages = 2, Both = 3 };

// Where pages and contents pages go.
enum class PageLayout {
  OneList = 1,    // every page in the root folder; one contents page there, one flat list
  Sections = 2,   // as OneList, the list divided into sections by folder name
  PerFolder = 3,  // each page beside its text file; a contents page in each of those folders
};
// "2" and "3" as a whole; any other answer, an empty one included, is the one-list layout.
PageLayout PageLayoutFromAnswer(const std::string& answer);

// "../" once for every level that folder lies below root; empty for root itself and for a
// folder that is not below root.
std::string PathUpToRoot(const std::string& root, const std::string& folder);
// The part of folder after rootWithSlash (the root followed by "/"); empty for the root itself
// and for a folder that is not below it.
std::string PathBelowRoot(const std::string& rootWithSlash, const std::string& folder);
// The folder as it is followed by a name: with a "/" at its end ("/" stays "/").
std::string WithTrailingSlash(const std::string& folder);
// The folder part of a path without its "/" ("/" for an item directly in "/").
std::string FolderOfPath(const std::string& path);
// The last component of a folder; empty for "/".
std::string FolderName(const std::string& folder);
// The link from a page in fromFolder to the file name in toFolder: "name", "../name",
// "../b/name", ...
std::string RelativeLink(const std::string& fromFolder, const std::string& toFolder, const std::string& name);

// "10001.htm" for page 1: the page number plus 10000.
std::string PageFileName(size_t page);

// A body as the page shows it. A text holding none of <BR> <br> </P> </p> is plain text: its
// line breaks become <BR> with CR LF, and a line that began with blanks starts with two
// ideographic spaces instead of up to four of them. Any other text is HTML already and stays.
std::string TextToPageBody(const std::string& text);

// The pages of one build: where each goes and its links. A text that is not there gets no page:
// the links and contents pages pass over it, and the other pages keep their numbers.
class SitePlan {
 public:
  // root: the browsed folder (no "/" at its end except "/" itself); textFiles: one per page;
  // present: whether each text is there (empty: all are).
  SitePlan(std::string root, PageLayout layout, std::vector<std::string> textFiles, std::vector<bool> present = {});

  size_t Count() const { return folders_.size(); }
  bool Present(size_t i) const { return present_.empty() || present_[i]; }
  PageLayout Layout() const { return layout_; }
  const std::string& Root() const { return root_; }
  // The folder of text file i (0-based) and the folder its page is saved in.
  const std::string& TextFolder(size_t i) const { return folders_[i]; }
  const std::string& PageFolder(size_t i) const { return layout_ == PageLayout::PerFolder ? folders_[i] : root_; }
  std::string PagePath(size_t i) const;

  // The anchors for [GOPREV], [GONEXT] and [GOINDEX] of page i: the first page's previous page
  // is the last one, the last page's next page the first one (pages of texts that are not there
  // left out); the contents page of a page is "index.htm" in its own folder.
  std::string PreviousLink(size_t i) const;
  std::string NextLink(size_t i) const;
  std::string ContentsLink(size_t i) const;

  // The contents pages: one per folder that holds pages, in the order of its first page, each
  // with the pages it lists (0-based, in page order; texts that are not there have none).
  struct Contents {
    std::string folder;
    std::vector<size_t> pages;
  };
  std::vector<Contents> ContentsPages() const;
  // The folders that get the template's images and the contents icon: the root, then (pages
  // beside their text files) every folder holding pages.
  std::vector<std::string> SiteFolders() const;

 private:
  std::string root_;
  PageLayout layout_;
  std::vector<std::string> folders_;
  std::vector<bool> present_;
};

// A page: the template with the title (escaped) at every "[PART1]", then the date at the first
// "[CREATIONDATE]", the body at the first "[PART0]", "page" at the first "[PAGETYPE]", and the
// three links at every "[GOPREV]", "[GONEXT]" and "[GOINDEX]", in that order (placeholders that
// a title or a body brings along are filled too).
std::string FillPage(const std::string& tmpl, const std::string& title, const std::string& date,
                     const std::string& body, const std::string& previous, const std::string& next,
                     const std::string& contents);

// The template made ready for contents pages: "index" at every "[PAGETYPE]", the root's name
// (escaped) at every "[PART1]" unless each folder gets its own contents page, "[PART2]" removed,
// a blank at every "[GOPREV]", "[GOINDEX]" and "[GONEXT]", and the date at every "[CREATIONDATE]".
std::string PrepareContentsTemplate(const std::string& tmpl, PageLayout layout, const std::string& rootName,
                                    const std::string& date);
// One contents page from the prepared template: with pages beside their text files, "[PART1]"
// becomes the listed folder's name (escaped); the first "[PART0]" becomes the list.
std::string FillContents(const std::string& prepared, PageLayout layout, const std::string& folderName,
                         const std::string& list);
// The list of a contents page: one entry per page (titles escaped); with sections, a section
// line wherever the name of the text file's folder differs from that of the page before.
std::string ContentsList(const std::vector<size_t>& pages, const std::vector<std::string>& titles,
                         const std::vector<std::string>& textFolders, bool sections);

// The images a template refers to: for every "images/" followed within 50 bytes by a double
// quote, the text between them (a name below the image library, possibly with folders).
// Names that would climb out of the library ("..", or starting with "/") are left out.
std::vector<std::string> TemplateImages(const std::string& tmpl);
