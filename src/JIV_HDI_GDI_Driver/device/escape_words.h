#pragma once
// One driver-private escape with 32-bit output words.

#include <array>
#include <cstdint>

#include "gdi/wingdi.h"

namespace jiv_gdi {

// Zeroes the words first, so that a failed escape leaves zeros; answers the escape's own answer.
template <std::size_t Words>
int AskEscape(HDC dc, int escape, std::array<std::int32_t, Words>* output) {
  output->fill(0);
  return ExtEscape(dc, escape, 0, nullptr, static_cast<int>(Words * sizeof(std::int32_t)),
                   reinterpret_cast<LPSTR>(output->data()));
}

}  // namespace jiv_gdi
