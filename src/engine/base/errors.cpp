/*
 * Keeps a per-thread stack of items in work: each ItemInWork hides the outer one until destroyed,
 * and each new EConvertError copies the innermost item's name.
 */
#include "base/errors.h"

namespace {
thread_local const ItemInWork* g_inWork = nullptr;
}  // namespace

ItemInWork::ItemInWork(std::string item) : item_(std::move(item)), outer_(g_inWork) { g_inWork = this; }
ItemInWork::~ItemInWork() { g_inWork = outer_; }
const std::string* ItemInWork::Current() { return g_inWork ? &g_inWork->item_ : nullptr; }

EConvertError::EConvertError(const std::string& message, std::string unreadable)
    : EngineError(message), text(std::move(unreadable)) {
  if (const std::string* i = ItemInWork::Current()) item = *i;
}
