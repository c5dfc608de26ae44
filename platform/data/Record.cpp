#include "data/Record.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>

namespace nrw::detail {

namespace {

// Large blocks given back by freed tables, kept for the next large ones: a
// fresh block costs page faults and the zeroing of its 2 MB, a kept one
// neither, and a host prints report after report in one process. At most
// kKept of them (16 MB); any more go back to the system.
class KeptBlocks {
public:
  std::byte *Take() {
    const std::lock_guard lock(mutex_);
    return count_ ? blocks_[--count_] : nullptr;
  }
  bool Keep(std::byte *block) {
    const std::lock_guard lock(mutex_);
    if (count_ == kKept)
      return false;
    blocks_[count_++] = block;
    return true;
  }

private:
  static constexpr size_t kKept = 8;
  std::mutex mutex_;
  std::byte *blocks_[kKept] = {};
  size_t count_ = 0;
};

// Never destroyed: tables freed during the process's exit still give back.
KeptBlocks &Kept() {
  static KeptBlocks *kept = new KeptBlocks;
  return *kept;
}

} // namespace

RowArena::Block RowArena::Large() {
  if (std::byte *kept = Kept().Take())
    return Block(kept, Free{true});
  // Twice the size mapped, to cut an aligned block out of it: a large page
  // needs its own alignment.
  constexpr size_t size = kLargeBlock;
  void *raw = mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED)
    throw std::bad_alloc();
  const uintptr_t from = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t begin = (from + size - 1) & ~(size - 1);
  if (begin > from)
    munmap(raw, begin - from);
  if (const uintptr_t tail = from + 2 * size - (begin + size))
    munmap(reinterpret_cast<void *>(begin + size), tail);
  Block b(reinterpret_cast<std::byte *>(begin), Free{true});
#ifdef MADV_HUGEPAGE
  // Refused where the system has no large pages: small ones come then, at
  // first use, as for any memory.
  madvise(b.get(), size, MADV_HUGEPAGE);
#endif
  return b;
}

void RowArena::Free::operator()(std::byte *data) const {
  if (!mapped)
    delete[] data;
  else if (!Kept().Keep(data))
    munmap(data, kLargeBlock);
}

} // namespace nrw::detail
