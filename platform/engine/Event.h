#pragma once
// An event bound to an instance: the object and one of its member functions,
// as the reports install handlers (`OnAfterSection`). Two events are equal
// when both the object and the member are the same, so a report can keep the
// previous handler, chain to it and put it back.
#include <array>
#include <cstring>
#include <type_traits>

namespace nrw {

class TObject;

template <class... Args> class TnMethod {
public:
  TnMethod() = default; // none

  // `member` may belong to a base class of T.
  template <class T, class U> static TnMethod Of(T *object, void (U::*member)(Args...)) {
    static_assert(std::is_base_of_v<U, T>, "the member must belong to the object's class");
    static_assert(sizeof(member) <= sizeof(Code), "member pointer too large");
    TnMethod m;
    if (!object || !member)
      return m;
    m.object_ = static_cast<U *>(object);
    std::memcpy(m.code_.data(), &member, sizeof(member));
    m.call_ = [](void *obj, const Code &code, Args... args) {
      void (U::*fn)(Args...);
      std::memcpy(&fn, code.data(), sizeof(fn));
      (static_cast<U *>(obj)->*fn)(args...);
    };
    return m;
  }

  explicit operator bool() const { return call_ != nullptr; }
  void operator()(Args... args) const {
    if (call_)
      call_(object_, code_, args...);
  }
  // The bound object (the "Data" half), nullptr when none.
  void *Data() const { return object_; }
  void Clear() { *this = TnMethod(); }

  friend bool operator==(const TnMethod &a, const TnMethod &b) {
    return a.object_ == b.object_ && a.call_ == b.call_ && a.code_ == b.code_;
  }

private:
  using Code = std::array<unsigned char, 2 * sizeof(void *)>;
  void *object_ = nullptr;
  Code code_{};
  void (*call_)(void *, const Code &, Args...) = nullptr;
};

// procedure(_ASender: TObject; _ASection: Integer) of object
using TnOnAfterSection = TnMethod<TObject *, int>;

} // namespace nrw
