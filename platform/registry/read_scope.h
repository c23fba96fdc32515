#pragma once
// A read scope: the registry reads a thread makes while it is open share one read transaction of the
// store (one snapshot and one lock) instead of taking one each. A call that reads the store many times
// opens one around itself. Inside it, what other processes commit meanwhile is seen from the next scope
// on; a write of the thread ends the shared transaction first, so that the reads after it see the write
// and everything committed before it. Another thread's reads are never answered from the scope's
// snapshot. Scopes nest; where the store cannot be opened, a scope does nothing.

#include <memory>

#include "base/wintypes.h"

namespace winplat::registry {

class Store;

class WINPLAT_VISIBLE ReadScope {
 public:
  ReadScope();
  ~ReadScope();
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;

 private:
  std::shared_ptr<Store> store_;  // the store whose reads this scope holds; null when it holds none
};

}  // namespace winplat::registry
