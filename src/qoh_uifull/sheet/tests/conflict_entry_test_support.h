#pragma once
// Conflict entries compared for the conflict list tests.

#include <cstring>

#include "sheet/conflicts_prepare.h"

namespace conflict_test {

// Whether the two entries are the same record, byte for byte.
inline bool SameConflictEntry(const ConflictEntry& a, const ConflictEntry& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace conflict_test
