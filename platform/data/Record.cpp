#include "data/Record.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace nrw::detail {

RowArena::Block RowArena::Large() {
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
  if (mapped)
    munmap(data, kLargeBlock);
  else
    delete[] data;
}

} // namespace nrw::detail
