#pragma once
// The CAD graphics-system kit's objects. Every kit object, and every object a plug-in makes of a kit class,
// comes from the kit's allocator, so that the host deletes what a plug-in made and the other way round.
// Objects that several owners share are counted and held by HT_Ptr.

#include <cstddef>
#include <utility>

#include "base/winapi.h"

class WINPLAT_VISIBLE HT_Object {
 public:
  virtual ~HT_Object();
  // Null when memory is exhausted: the new-expression then constructs nothing and answers null.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

 protected:
  HT_Object() = default;
  HT_Object(const HT_Object&) = default;
  HT_Object& operator=(const HT_Object&) = default;
};

// An object shared through HT_Ptr; it deletes itself when the last holder lets go. Counting is not
// thread-safe: the host calls the kit on its plotting thread only.
class WINPLAT_VISIBLE HT_Counted_Object : public HT_Object {
 public:
  void add_reference() const noexcept { ++references_; }
  void release() const noexcept {
    if (--references_ == 0) delete this;
  }
  long references() const noexcept { return references_; }

 protected:
  HT_Counted_Object() = default;
  // A copy is a new object: it starts without holders.
  HT_Counted_Object(const HT_Counted_Object&) : HT_Object() {}
  HT_Counted_Object& operator=(const HT_Counted_Object&) { return *this; }

 private:
  mutable long references_ = 0;
};

// A counted holder of a kit object; null is allowed everywhere.
template <class T>
class HT_Ptr {
 public:
  HT_Ptr() noexcept = default;
  // Implicit, so that a fresh object passes wherever a holder is asked for.
  HT_Ptr(T* object) noexcept : object_(object) {
    if (object_) object_->add_reference();
  }
  HT_Ptr(const HT_Ptr& other) noexcept : HT_Ptr(other.object_) {}
  template <class U>
  HT_Ptr(const HT_Ptr<U>& other) noexcept : HT_Ptr(other.get()) {}
  HT_Ptr(HT_Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  HT_Ptr& operator=(HT_Ptr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~HT_Ptr() {
    if (object_) object_->release();
  }

  T* get() const noexcept { return object_; }
  T* operator->() const noexcept { return object_; }
  T& operator*() const noexcept { return *object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};
