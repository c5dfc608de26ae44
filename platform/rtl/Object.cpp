#include "rtl/Object.h"

#include <mutex>
#include <unordered_map>

namespace nrw {
namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<int32_t, const TObject *> objects;
  int32_t next = 0x00010000; // small numbers are left free for test fixtures' bad values
};

Registry &registry() {
  static Registry *r = new Registry; // outlives every static object that may unregister
  return *r;
}

} // namespace

TObject::~TObject() {
  if (handle_ != 0)
    Handles::unregister(this);
}

int32_t Handles::refOf(const TObject *obj) {
  if (!obj)
    return 0;
  Registry &r = registry();
  std::lock_guard lock(r.mutex);
  if (obj->handle_ != 0)
    return obj->handle_;
  // Never reuse a live handle; wrap to the start past the positive range.
  do {
    r.next = r.next >= 0x7FFFFFF0 ? 0x00010000 : r.next + 16;
  } while (r.objects.count(r.next));
  obj->handle_ = r.next;
  r.objects.emplace(r.next, obj);
  return obj->handle_;
}

TObject *Handles::lookup(int32_t ref) {
  if (ref <= 0)
    return nullptr;
  Registry &r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.objects.find(ref);
  return it == r.objects.end() ? nullptr : const_cast<TObject *>(it->second);
}

int Handles::count() {
  Registry &r = registry();
  std::lock_guard lock(r.mutex);
  return static_cast<int>(r.objects.size());
}

void Handles::unregister(const TObject *obj) {
  Registry &r = registry();
  std::lock_guard lock(r.mutex);
  r.objects.erase(obj->handle_);
  obj->handle_ = 0;
}

} // namespace nrw
