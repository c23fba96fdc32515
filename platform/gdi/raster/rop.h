#pragma once
// Raster operations on device values. A ROP3 is a truth table over pattern P, source S and destination D:
// bit (P << 2 | S << 1 | D) of the code is the result for those inputs, applied bit by bit to the values.
// A ROP4 carries the ROP3 where the mask is 1 (or without a mask) in its low byte, the one where the
// mask is 0 in its high byte. A mix is a pair of ROP2 codes (R2_BLACK 1 .. R2_WHITE 16) over P and D.

#include "gdi/winddi.h"

namespace winplat::gdi::raster {

constexpr BYTE kRopLeaveDestination = 0xAA;

constexpr ULONG apply_rop3(BYTE rop, ULONG p, ULONG s, ULONG d) {
  ULONG result = 0;
  for (int i = 0; i < 8; ++i)
    if (rop >> i & 1) result |= (i & 4 ? p : ~p) & (i & 2 ? s : ~s) & (i & 1 ? d : ~d);
  return result;
}

constexpr bool rop3_uses_pattern(BYTE rop) { return (rop >> 4) != (rop & 0xF); }
constexpr bool rop3_uses_source(BYTE rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }
constexpr bool rop3_uses_destination(BYTE rop) { return ((rop >> 1) & 0x55) != (rop & 0x55); }

constexpr BYTE foreground_rop3(ROP4 rop4) { return static_cast<BYTE>(rop4 & 0xFF); }
constexpr BYTE background_rop3(ROP4 rop4) { return static_cast<BYTE>(rop4 >> 8 & 0xFF); }

// The ROP3 over P and D that a ROP2 code stands for (codes count modulo 16, as the low nibble).
constexpr BYTE rop3_of_rop2(ULONG rop2) {
  constexpr BYTE table[16] = {0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A, 0x5F,
                              0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA, 0xFF};
  return table[(rop2 - 1) & 0xF];
}

static_assert(apply_rop3(0xCC, 0, 0x5A, 0xFF) == 0x5A);
static_assert(apply_rop3(0xF0, 0x33, 0, 0xFF) == 0x33);
static_assert(apply_rop3(0x66, 0, 0x0F, 0x3C) == 0x33);
static_assert(rop3_of_rop2(13) == 0xF0 && rop3_of_rop2(11) == kRopLeaveDestination);

}  // namespace winplat::gdi::raster
