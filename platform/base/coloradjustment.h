#pragma once
// The COLORADJUSTMENT record (24 bytes) that DEVMODEs and halftoning carry.

#include <cstddef>

#include "base/wintypes.h"

struct COLORADJUSTMENT {
  WORD caSize;
  WORD caFlags;
  WORD caIlluminantIndex;
  WORD caRedGamma;
  WORD caGreenGamma;
  WORD caBlueGamma;
  WORD caReferenceBlack;
  WORD caReferenceWhite;
  SHORT caContrast;
  SHORT caBrightness;
  SHORT caColorfulness;
  SHORT caRedGreenTint;
};
using PCOLORADJUSTMENT = COLORADJUSTMENT*;
using LPCOLORADJUSTMENT = COLORADJUSTMENT*;

static_assert(offsetof(COLORADJUSTMENT, caFlags) == 2);
static_assert(offsetof(COLORADJUSTMENT, caIlluminantIndex) == 4);
static_assert(offsetof(COLORADJUSTMENT, caRedGamma) == 6);
static_assert(offsetof(COLORADJUSTMENT, caGreenGamma) == 8);
static_assert(offsetof(COLORADJUSTMENT, caBlueGamma) == 10);
static_assert(offsetof(COLORADJUSTMENT, caReferenceBlack) == 12);
static_assert(offsetof(COLORADJUSTMENT, caReferenceWhite) == 14);
static_assert(offsetof(COLORADJUSTMENT, caContrast) == 16);
static_assert(offsetof(COLORADJUSTMENT, caBrightness) == 18);
static_assert(offsetof(COLORADJUSTMENT, caColorfulness) == 20);
static_assert(offsetof(COLORADJUSTMENT, caRedGreenTint) == 22);
static_assert(sizeof(COLORADJUSTMENT) == 24);
