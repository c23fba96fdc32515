#pragma once
// What the pipe's conversions of both components read its device records by: the positions of the finisher
// and status devices in their request order, and the search of a device's code lists.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "rpc/kmi_pipe.h"

enum FinisherPosition : std::size_t { k804, k808, k810, k805, k818, k819, k806 };
enum StatusPosition : std::size_t { kController800, kDevice801, kDevice802, kDevice804 };

// Whether position `i` of the list holds one of the wanted codes.
inline bool Lists(const std::int32_t (&codes)[kListedCodes], std::initializer_list<std::int32_t> wanted,
                  std::size_t i) {
  return std::find(wanted.begin(), wanted.end(), codes[i]) != wanted.end();
}

inline bool AnyListed(const std::int32_t (&codes)[kListedCodes], std::initializer_list<std::int32_t> wanted) {
  for (std::size_t i = 0; i < kListedCodes; ++i) {
    if (Lists(codes, wanted, i)) return true;
  }
  return false;
}
