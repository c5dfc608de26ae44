#include "data/Record.h"

#include <sys/mman.h>
#include <unistd.h>

namespace nrw::detail {

void RowArena::Populate(void *block, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // The whole pages inside the block; a kernel without the advice refuses it
  // and the pages come at first use, as they would have.
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
  if (end > begin)
    madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)block;
  (void)bytes;
#endif
}

} // namespace nrw::detail
