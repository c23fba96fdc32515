#pragma once
// The cursor of an enumeration that hands out its elements one at a time. A caller may ask from several
// threads at once: each element goes to one of them, and none is read past the last.

#include <atomic>

#include "base/wintypes.h"

namespace kmi {

class ElementCursor {
 public:
  bool Exhausted(LONG count) const { return next_.load() >= count; }

  // The next element's index, or -1 once all `count` are handed out.
  LONG Take(LONG count) {
    LONG index = next_.load();
    while (index < count && !next_.compare_exchange_weak(index, index + 1)) {
    }
    return index < count ? index : -1;
  }

 private:
  std::atomic<LONG> next_{0};
};

}  // namespace kmi
