#pragma once
// Base object of everything that may travel between the host, plug-ins and
// providers, and the registry that turns such objects into 32-bit references.
//
// Object references travel as 32-bit signed integers (in `Imprimir` and in
// decimal text parameters). A raw address does not fit in 32 bits on x86-64
// and a stale integer must never be dereferenced, so a reference is a handle:
// issued on first request, never 0 or negative, answered only while the object
// lives, withdrawn by the destructor.
#include <cstdint>

namespace nrw {

class TObject {
public:
  TObject() = default;
  TObject(const TObject &) = delete;
  TObject &operator=(const TObject &) = delete;
  virtual ~TObject();

private:
  friend struct Handles;
  mutable int32_t handle_ = 0;
};

struct Handles {
  // The object's reference, issued on first request; 0 for no object.
  static int32_t refOf(const TObject *obj);
  // The live object behind a reference, or nullptr (0, negative, unknown, freed).
  static TObject *lookup(int32_t ref);
  // The live object behind a reference when it is a T (or derived), else nullptr.
  template <class T> static T *lookupAs(int32_t ref) { return dynamic_cast<T *>(lookup(ref)); }
  // Number of live references, for tests.
  static int count();

private:
  friend class TObject;
  static void unregister(const TObject *obj);
};

} // namespace nrw
