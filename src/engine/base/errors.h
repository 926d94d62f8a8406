// Errors that end a command, as the platform raises them; the dispatcher shows the message.
#pragma once
#include <stdexcept>
#include <string>

struct EngineError : std::runtime_error {
  using std::runtime_error::runtime_error;  // message in GBK
};

// "'abc' is not a valid integer value" and the like.
struct EConvertError : EngineError {
  using EngineError::EngineError;
};

// File input or output that failed (a journal that cannot be written, a file that cannot be opened).
struct EInOutError : EngineError {
  using EngineError::EngineError;
};

// A list read past its end.
struct EListError : EngineError {
  explicit EListError(long index) : EngineError("List index out of bounds (" + std::to_string(index) + ")") {}
};
