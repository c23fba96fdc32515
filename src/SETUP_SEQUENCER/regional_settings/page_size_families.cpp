/*
 * Holds the single table of page-size families that the dialog walks by index. Entries follow the
 * RegionalFamily order, so entry i matches element i of every six-value state array. Each entry
 * pairs a check box id with its caption and its balloon text.
 */
#include "regional_settings/page_size_families.h"

#include "regional_settings/regional_settings_ids.h"

const std::array<PageSizeFamily, kFamilyCount>& PageSizeFamilies() {
  // Built once, on the first call; function-local static initialisation is thread safe in C++11
  // and later. The views point into string literals, which live for the whole program, so callers
  // may keep them.
  static const std::array<PageSizeFamily, kFamilyCount> families{{
      {IDC_REGIONAL_ISO_A, u"ISO A (A0, A1, ...)",
       u"A0 (841 x 1189 mm)\nA1 (594 x 841 mm)\nA2 (420 x 594 mm)\nA3 (297 x 420 mm)\nA4 (210 x 297 mm)\n"},
      {IDC_REGIONAL_ISO_B, u"ISO B (B1, B2, ...)",
       u"B1 (707 x 1000 mm)\nB2 (500 x 707 mm)\nB1-700 (700 x 1000 mm)\nB2-700 (500 x 700 mm)\nB3 (353 x 500 mm)\n"},
      {IDC_REGIONAL_ANSI, u"ANSI (E, D, ...)",
       u"E (34 x 44 in)\nD (22 x 34 in)\nC (17 x 22 in)\nB (11 x 17 in)\nA (8.5 x 11 in)\n"},
      {IDC_REGIONAL_ARCHITECTURAL, u"Architectural (E+, D+, ...)",
       u"(42\" (42 x 60 in)\n(30\" (30 x 42 in)\n(21\" (21 x 30 in)\n(15\" (15 x 21 in)\n(E+ (36 x 48 in)\n"
       u"(D+ (24 x 36 in)\n(C+ (18 x 24 in)\n(B+ (12 x 18 in)\n(A+ (9 x 12 in)\n"},
      {IDC_REGIONAL_JIS, u"JIS (JIS B1, JIS B2, ...)",
       u"JIS B1 (728 x 1030 mm)\nJIS B2 (515 x 728 mm)\nJIS B3 (364 x 515 mm)\nJIS B4 (257 x 364 mm)\n"
       u"JIS B5 (182 x 257 mm)\n"},
      {IDC_REGIONAL_JAPAN, u"Japan (880mm, 800mm, ...)",
       u"880mmm (880 x 1230 mm)\n800mmm (800 x 1189 mm)\n660mmm (660 x 841 mm)\n440mmm (440 x 594 mm)\n"},
  }};
  // Every call returns a reference to the same array.
  return families;
}
