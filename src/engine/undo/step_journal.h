// Journals of renames, moves and made items that record what happened, as it happens.
//
// The journal itself keeps the described format ("改名日记/ren*.ini", "移动日记/fd*.ini",
// "创建日记/jl*.ini"): its lines are the steps that took place, in the order they ran, so a plain
// replay from the last line up undoes them. Beside it stands a hidden companion of our own,
// "." + the journal's name + ".steps": a short header (kind, the folder worked in, the time),
// then, before each block of steps runs, the block's intents (each step with the identity of
// its item) made durable, and after it the steps that failed and the identities that changed.
// So a batch killed at any point leaves a journal of its finished blocks and the intents of the
// running one; the next start completes the journal from the companion (where each item now
// is tells which of those steps ran), and a restore undoes exactly the steps that took place,
// each only where its name still holds the recorded item.
//
// The companion, bytes, one record a line ("\n"); paths cannot hold a line break (JournalCanHold
// keeps such items out of every batch), and are given with their lengths:
//   quorvel-steps 1
//   kind rename|move|create|encoding
//   folder LEN PATH                    the folder worked in (paths below it are written without it)
//   time yyyy-M-d hh:mm:ss             when the batch began
//   token HEX                          names the temporary copies of moves to other file systems
//   i N OP CODINGS DEV INO KLEN FLEN TLEN KEY FROM TO   the intent of step N (1, 2, ...); CODINGS:
//                                      from's spelling and the one asked for to, each A, U or G
//   f N                                step N did not take place
//   p N DEV INO                        step N's item has this identity now (a copy, a made item,
//                                      a move across file systems done or done again)
//   b N                                the outcome of every step up to N is recorded
//   e COUNT TIME                       the batch ended; the journal holds COUNT steps
//   u TIME RESTORED LEFT               a restore ran (only after the end)
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fs.h"

enum class JournalKind { Rename, Move, Create, Encoding };

struct JournalStep {
  enum Op : char {
    Move = 'r',        // a rename or a move on one file system
    Across = 'x',      // a move to another file system: a copy under a temporary name, put in place
    MakeFolder = 'd',  // a folder made (create journals)
    MakeFile = 'c',    // an empty file made (create journals)
    Respell = 's',     // the same name spelt the other way on disk (name encodings)
    Copy = 'k',        // a copy made (the item's is the original's identity; its own comes after)
    Note = 'n',        // a line of the journal only: nothing is done or undone (a folder that was there)
  };
  char op = Move;
  std::string key;       // create journals: the line's key (na1, di1); other journals: none
  std::string from, to;  // GBK full paths; made items have no from
  fs::NameCoding fromCoding = fs::NameCoding::Any;  // how from's last name was spelt on disk
  fs::NameCoding toCoding = fs::NameCoding::Any;    // the spelling asked for the new name (Any: from's)
  fs::FileId id;         // the item; made items: unknown until made
};

// A step as a batch hands it to its journal: a JournalStep whose texts are views of names the
// batch keeps while the block runs, so that a block of many steps copies no path.
struct StepText {
  char op = JournalStep::Move;
  std::string_view key, from, to;
  fs::NameCoding fromCoding = fs::NameCoding::Any;
  fs::NameCoding toCoding = fs::NameCoding::Any;
  fs::FileId id;
};

// A step as the companion tells it.
struct RecordedStep {
  JournalStep step;
  size_t number = 0;  // 1-based, in the order the steps ran
  enum Outcome : char { Unknown, Ran, Failed } outcome = Unknown;
  fs::FileId after;  // the item's identity once it ran (a copy across file systems is new)
};

struct StepRecord {
  JournalKind kind = JournalKind::Rename;
  bool finished = false;  // the batch ended and its journal is complete
  std::string folder;     // the folder the batch worked in (ending in "/"; empty when none)
  std::string time;       // when it began
  std::string token;      // names the temporary copies of its moves across file systems
  std::vector<RecordedStep> steps;  // every intent, in order
  std::vector<std::string> undone;  // the times of its restores
};

// The companion of a journal: "." + its name + ".steps" in the same folder.
std::string CompanionOf(const std::string& journalPath);
// The temporary name in the target folder under which step n of a journal with this token
// copies its item across file systems.
std::string AcrossTempName(const std::string& token, size_t n);

// Reads a companion; false when there is none or it is not one. A record cut short (a kill
// while it was written) ends the reading there.
bool ReadStepRecord(const std::string& companionPath, StepRecord& out);

// Settles the steps whose outcome the companion does not hold (the block a kill cut short) by
// where their items are now: of an item's steps, those up to the name that holds it ran. A
// move across file systems cut short loses its temporary copy, or the copy it put in place
// while the source is still whole; nothing else is touched.
void SettleUnknownSteps(StepRecord& record);

// The journal's lines for the steps that ran (section header first, [old-coding] where an
// old name was spelt in GBK), as the journal file holds them.
std::vector<std::string> JournalLinesOf(const StepRecord& record);

// The journal of one batch, written as it goes.
class StepJournal {
 public:
  // folder ends in "/"; the journal takes the first free name of folder + stem + ".ini",
  // "-2.ini", ... (never replacing one). workFolder: where the batch works, for the header.
  StepJournal(JournalKind kind, std::string folder, std::string stem, std::string workFolder);
  // The journal of a batch of count items under the program folder exeDir, named as its kind
  // is named: "改名日记/ren<date>x<count>" (renames and name encodings), "移动日记/fd<count>",
  // "创建日记/jl<date>x<count>".
  StepJournal(JournalKind kind, const std::string& exeDir, size_t count, std::string workFolder);
  ~StepJournal();  // Finish(), errors swallowed
  StepJournal(const StepJournal&) = delete;
  StepJournal& operator=(const StepJournal&) = delete;

  // Makes the journal and its companion (done by the first Intend when not called). Raises
  // EInOutError, leaving neither, when they cannot be made.
  void Open();
  // Numbers the steps of the next block and makes their intents durable before any of them
  // runs; gives the number of the first. Raises EInOutError when they cannot be written.
  size_t Intend(const std::vector<JournalStep>& block);
  size_t Intend(const std::vector<StepText>& block);
  // Step n (a move across file systems) put its whole copy, identity id, in place.
  void Placed(size_t n, const fs::FileId& id);
  // How the block intended first of those not yet told (given again) went: ran[i] and the
  // identity after[i] of its i-th step. The journal gets the lines of the steps that ran. A batch
  // may intend its next block before it tells how the one before went.
  void Ran(const std::vector<JournalStep>& block, const std::vector<char>& ran, const std::vector<fs::FileId>& after);
  void Ran(const std::vector<StepText>& block, const std::vector<char>& ran, const std::vector<fs::FileId>& after);
  // Ends the journal: complete and on disk, its companion marked finished.
  void Finish();

  // ASCII alone: the same bytes as a GBK name and on disk.
  fs::DiskName TempName(size_t n) const { return fs::DiskName(AcrossTempName(token_, n)); }
  const std::string& Path() const { return path_; }
  size_t Taken() const { return taken_; }

 private:
  void Append(int fd, const std::string& text, const char* what);
  template <class Step>
  size_t IntendSteps(const std::vector<Step>& block);
  template <class Step>
  void RanSteps(const std::vector<Step>& block, const std::vector<char>& ran, const std::vector<fs::FileId>& after);
  JournalKind kind_;
  std::string folder_, stem_, workFolder_, path_, companion_, token_;
  int ini_ = -1, steps_ = -1;
  bool finished_ = false;
  size_t next_ = 1, taken_ = 0, pairs_ = 0;
  // The blocks intended whose outcome is not yet told, in order.
  struct Block {
    size_t first = 0;
    std::vector<char> placed;  // per step: its Placed record is written
  };
  std::deque<Block> open_;
  std::vector<size_t> gbkPairs_;  // 1-based numbers of the lines whose old name was GBK
};

// Completes the journal of a batch that did not end (a kill, a crash): settles its steps,
// rewrites the journal to exactly those that ran, and marks the companion finished. Leaves a
// finished journal, or one whose batch still runs, alone. False when there was nothing to do.
bool CompleteJournal(const std::string& journalPath);

// Completes every unfinished journal in the folder (ending in "/"); gives how many.
size_t CompleteJournalsIn(const std::string& folder);

// Appends to the companion that a restore ran then, and what it did.
void RecordUndone(const std::string& journalPath, size_t restored, size_t left);
// Appends to the companion the identities steps' items have now (numbered as their steps): a
// redo that moved them to another file system again made new ones.
void RecordIdentities(const std::string& journalPath, const std::vector<std::pair<size_t, fs::FileId>>& ids);
