#pragma once
// What every value object shares: it is released through its interface's Release slot, and the lists keep
// copies of the values the services hand them.

#include <new>

template <typename Interface, typename Self>
class SetupValue : public Interface {
 public:
  using InterfaceType = Interface;

  void Release() override { delete static_cast<Self*>(this); }

  // A separate copy of `value` with its own texts, or null when no memory is left.
  static Self* CopyOf(const Self& value) {
    try {
      return new Self(value);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
};
