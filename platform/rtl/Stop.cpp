#include "rtl/Stop.h"

#include <atomic>

#include "rtl/Exceptions.h"

namespace nrw {
namespace {
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");
} // namespace

void RequestStop(int signal) noexcept { stopSignal.store(signal, std::memory_order_relaxed); }
int StopSignal() noexcept { return stopSignal.load(std::memory_order_relaxed); }
void ClearStop() noexcept { stopSignal.store(0, std::memory_order_relaxed); }

void CheckStop() {
  if (StopSignal() != 0)
    throw EAbort("Operação interrompida pelo usuário");
}

} // namespace nrw
