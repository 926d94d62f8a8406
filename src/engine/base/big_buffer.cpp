#include "base/big_buffer.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr size_t kHuge = size_t{2} << 20;
constexpr size_t kWorthIt = size_t{8} << 20;  // below this the small pages cost little

}  // namespace

void ReserveBig(std::string& s, size_t n) {
  s.clear();
  if (s.capacity() >= n) return;
  s.reserve(n);  // empty: nothing is copied
  if (n < kWorthIt) return;
  // Only the whole huge pages inside the buffer; nothing has touched them yet.
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(s.data()) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(s.data()) + n) & ~(kHuge - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // a hint; may fail
}

void MapLargeBlocksApart() { ::mallopt(M_MMAP_THRESHOLD, 1 << 20); }
