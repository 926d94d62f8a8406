// How a batch reports its progress and learns that it is to stop. Every batch loop reports
// through this, so a progress display and a stop key work for all of them alike.
#pragma once
#include <cstddef>
#include <string>

class Progress {
 public:
  virtual ~Progress() = default;
  // done of total items are finished; title is the progress text the command shows (empty:
  // none). False when the batch is to stop: the loop then ends before its next item.
  virtual bool Step(size_t done, size_t total, const std::string& title) = 0;
};

// Shows nothing and never stops: for rules run on their own.
class SilentProgress final : public Progress {
 public:
  bool Step(size_t, size_t, const std::string&) override { return true; }
};
