#pragma once
// The services answer a failure value and 2 when memory runs out; nothing is thrown past them.

#include <cstdint>
#include <new>

#include "package/package_errors.h"

// The answer of `work`, or the empty answer (null, false, nothing) with the last error kPackageNoMemory when
// it runs out of memory.
template <typename Work>
auto AnswerUnlessOutOfMemory(std::int32_t& lastError, Work&& work) -> decltype(work()) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    lastError = kPackageNoMemory;
    return {};
  }
}
