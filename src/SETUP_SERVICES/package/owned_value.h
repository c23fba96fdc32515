#pragma once
// Value objects and lists are destroyed through their Release slot; this holds one until it is handed on.

#include <memory>

struct ReleaseValue {
  template <typename Value>
  void operator()(Value* value) const {
    value->Release();
  }
};

template <typename Value>
using Owned = std::unique_ptr<Value, ReleaseValue>;
