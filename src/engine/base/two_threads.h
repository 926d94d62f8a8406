// Two pieces of work at once, for the large batches that have a second core to use.
#pragma once
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>

// Runs beside() on a second thread (on this one, first, where no thread can be had) and here()
// on this one; returns once both are done, raising what either raised.
template <class Beside, class Here>
void BothAtOnce(const Beside& beside, const Here& here) {
  std::exception_ptr failed;
  std::thread other;
  try {
    other = std::thread([&] {
      try {
        beside();
      } catch (...) {
        failed = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    beside();  // no thread to be had
  }
  try {
    here();
  } catch (...) {
    if (other.joinable()) other.join();
    throw;
  }
  if (other.joinable()) other.join();
  if (failed) std::rethrow_exception(failed);
}

// Below this many items a second thread costs more than it saves.
constexpr size_t kTwoThreadsFrom = 4096;

// f(from, to) over the items [0, n): in two halves at once where they are many.
template <class F>
void InHalves(size_t n, const F& f) {
  if (n < kTwoThreadsFrom) {
    f(size_t{0}, n);
    return;
  }
  BothAtOnce([&] { f(n / 2, n); }, [&] { f(size_t{0}, n / 2); });
}
