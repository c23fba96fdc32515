#pragma once
// CSystemCustomPaper: the printer's spooler forms that fit the custom-size limits, for the custom-size
// dialogs. The object owns the enumeration and the kept forms; what LoadForms hands out stays valid
// until the object is destroyed or loads again.

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/wintypes.h"
#include "spooler/winspool.h"

class CSystemCustomPaper {
 public:
  CSystemCustomPaper() = default;
  CSystemCustomPaper(const CSystemCustomPaper&) = delete;
  CSystemCustomPaper& operator=(const CSystemCustomPaper&) = delete;

  // units 1: limits in tenths of a millimetre; 0: in hundredths of an inch. Keeps, in enumeration order,
  // the forms within the limits (width the shorter side); *forms = the kept forms or null. Answers how
  // many were kept; 0 when the forms cannot be enumerated.
  std::int32_t LoadForms(HANDLE printer, std::int32_t units, std::int32_t minWidth, std::int32_t maxWidth,
                         std::int32_t minLength, std::int32_t maxLength, FORM_INFO_1W** forms);
  // A size in the units of the forms as LoadForms keeps them (limits × 100), compared unsigned.
  BOOL IsWithinLimits(std::uint32_t width, std::uint32_t length) const;
  // The kept form of exactly this name: its size rounded to whole millimetres (or tenths of an inch)
  // and its raw size. FALSE, the outputs untouched, when no kept form has the name.
  BOOL GetFormSize(std::int32_t* width, std::int32_t* length, std::u16string_view name, std::int32_t* rawWidth,
                   std::int32_t* rawLength);

 private:
  std::vector<BYTE> enumeration_;     // the FORM_INFO_1W records and their names
  std::vector<FORM_INFO_1W> kept_;    // name pointers into enumeration_
  std::int32_t maxLength_ = 0;
  std::int32_t maxWidth_ = 0;
  std::int32_t minLength_ = 0;
  std::int32_t minWidth_ = 0;
};
