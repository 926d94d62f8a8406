// Reading and rewriting the files listed in ListBox4, as every text command over them does: a
// missing or empty file is skipped, a file that is not text is never rewritten, a link that
// leads out of the browsed folder is neither read nor written, a file the command leaves as it
// was is not written at all, and a file that cannot be read or written is left alone while the
// batch goes on; the command names it when the batch is over.
#pragma once
#include <cstddef>
#include <string>

#include "base/fs.h"
#include "base/text_encoding.h"
#include "undo/rewrite_journal.h"

struct ListedTally {
  size_t skipped = 0;    // missing or empty
  size_t notText = 0;    // left alone: not text
  size_t outside = 0;    // left alone: a link leading out of the browsed folder
  size_t unchanged = 0;  // the command changed nothing: not written
  size_t rewritten = 0;
  size_t failed = 0;     // read-only, unreadable or unwritable: left alone
  std::string firstFailure;

  // Adds the counts of another run of the same batch (the first failure stays the first).
  void Merge(const ListedTally& o);
  // Raises EInOutError naming the first file left alone for a failure, when there was one.
  void ThrowIfFailed() const;
};

enum class Listed { Text, Skipped, NotText, Outside, Failed };

// Reads a plain file whole, without waiting on a pipe or a device. False with out empty when the
// path names no plain file (missing, a folder, a pipe, a device); failed is then set when a
// plain file is there but could not be read. id, when given, gets the file opened.
bool ReadPlainFile(const std::string& path, std::string& out, bool& failed, fs::FileId* id = nullptr);

// Reads the listed file whole into content (raw bytes). Text: a non-empty text file (an empty
// one too with keepEmpty). Skipped: missing, empty, or no plain file (content is then empty,
// never the previous file's). Outside: a link leading out of the folder the journal's batch
// works in, not read. Each outcome but Text is counted in the tally.
Listed ReadListed(RewriteJournal& journal, const std::string& path, std::string& content, ListedTally& tally,
                  bool keepEmpty = false);

// Puts data in place of the file's old content through the journal, unless it is the old content
// already. False when the file was not written (unchanged, read-only or a write that failed; the
// last two are counted as failed).
bool RewriteListed(RewriteJournal& journal, const std::string& path, const std::string& oldContent,
                   const std::string& data, ListedTally& tally);

// The same for text commands, in the file's own encoding: text is the content in the program's
// text form (a UTF-8, UTF-16 or Big5 file converted in), form the encoding to write it back in.
// Whether it is text is judged on the converted content. html: a page's <meta charset> counts.
// id, when given, gets the file read.
Listed ReadListedText(RewriteJournal& journal, const std::string& path, std::string& text, textenc::Form& form,
                      ListedTally& tally, bool html = false, bool keepEmpty = false, fs::FileId* id = nullptr);
// ReadListedText apart from a journal, as a thread reading ahead of the batch does: within tells
// the links leading out of the batch's folder (as the journal's own would), the counts go to
// tally, and id gets the file read (for telling whether the batch rewrote it since).
Listed ReadListedTextApart(WorkFolder& within, const std::string& path, std::string& text, textenc::Form& form,
                           ListedTally& tally, bool html, bool keepEmpty, fs::FileId& id);
// ReadListedTextApart for a command that can work on a UTF-8 file's own bytes, as a thread
// reading ahead of the batch does: such a file (free of NUL, so text however long its converted
// form) is left as its bytes, mark and all, own set.
Listed ReadListedOwnUtf8Apart(WorkFolder& within, const std::string& path, std::string& content, textenc::Form& form,
                              bool& own, ListedTally& tally, bool html, bool keepEmpty, fs::FileId& id);
// Converts in the bytes ReadListedOwnUtf8Apart left as they were, for the command to work on as text.
void OwnUtf8ToText(std::string& content, textenc::Form& form);
// RewriteListed of text written in form; text the form cannot hold is left unwritten and counted
// as failed, naming the file.
bool RewriteListedText(RewriteJournal& journal, const std::string& path, const std::string& oldText,
                       const std::string& text, textenc::Form form, ListedTally& tally);
// The same for text the caller knows to differ from the old text, made into the file's bytes
// already (textenc::Encode in its form).
bool RewriteListedBytes(RewriteJournal& journal, const std::string& path, const std::string& bytes,
                        ListedTally& tally);
// The same for text the caller knows to differ from the old text (a replacement made over it).
bool RewriteListedTextChanged(RewriteJournal& journal, const std::string& path, const std::string& text,
                              textenc::Form form, ListedTally& tally);
