// Errors that end a command, as the platform raises them; the dispatcher shows the message.
#pragma once
#include <stdexcept>
#include <string>

struct EngineError : std::runtime_error {
  using std::runtime_error::runtime_error;  // message in GBK
};

// The person cancelled a prompt (Cancel, Esc, or closing it): the command ends there with
// nothing changed, and the dispatcher ends it without a message. Not a std::exception, so that
// no handler's catch of errors takes it for one.
struct PromptCancelled {};

// The list item a command is working on while this lives (innermost wins): a conversion error
// raised meanwhile names it, so the person learns which file or name held the bad value.
class ItemInWork {
 public:
  explicit ItemInWork(std::string item);
  ~ItemInWork();
  ItemInWork(const ItemInWork&) = delete;
  ItemInWork& operator=(const ItemInWork&) = delete;
  static const std::string* Current();  // nullptr when no item is in work

 private:
  std::string item_;
  const ItemInWork* outer_;
};

// "'abc' is not a valid integer value" and the like. what() is the platform's message, which
// scripts compare; text and item say the same for the window.
struct EConvertError : EngineError {
  explicit EConvertError(const std::string& message, std::string unreadable = {});
  std::string text;  // what could not be read
  std::string item;  // the list item in work when it was raised; empty when none
};

// File input or output that failed (a journal that cannot be written, a file that cannot be opened).
struct EInOutError : EngineError {
  using EngineError::EngineError;
};

// A list read past its end.
struct EListError : EngineError {
  explicit EListError(long index) : EngineError("List index out of bounds (" + std::to_string(index) + ")") {}
};
