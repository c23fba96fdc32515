#pragma once
// The kinds of the document property sheet's pages, in tab order, with the texts of their tabs. The sheet
// hands the table to the pages that name other pages (Basic, User preferences).

#include <cstdint>

enum SheetPageKind : std::int32_t {
  kBasicPageKind = 0,
  kLayoutPageKind = 1,
  kImagePageKind = 2,
  kFinishingPageKind = 3,
  kStampingPageKind = 4,
  kUserPreferencesPageKind = 5,
  kAboutPageKind = 6,
};

struct PageTitleEntry {
  std::int32_t kind;
  std::int32_t titleId;
};

inline constexpr int kPageTitleCount = 7;
inline constexpr PageTitleEntry kPageTitles[kPageTitleCount] = {
    {kBasicPageKind, 6141},     {kLayoutPageKind, 6138},          {kImagePageKind, 6137}, {kFinishingPageKind, 3173},
    {kStampingPageKind, 6286},  {kUserPreferencesPageKind, 3224}, {kAboutPageKind, 6446},
};

// One slot per page kind, 1 while a page of that kind is in the sheet; the slots past the table stay 0.
inline constexpr int kPagePresentSlots = 10;
