#pragma once
// Texts of lengths as the dialogs show them: hundredths values ("12.50"), ranges, decimal values with
// the separators of the user's language, and the parser of a typed decimal.

#include <cstdint>

#include "ui/afxstr.h"

// "" for 0; otherwise the whole part, "." and two digits of fraction (1205 gives "12.05").
CString FormatHundredths(std::uint32_t hundredths);

// "[ min  ...  max ]".
void FormatRangeText(CString& text, std::uint32_t min, std::uint32_t max);

// The whole part (with `group`, one blank before its last three digits when it has more than three),
// then, when `forceDecimals` is set or the fraction is not 0, the language's decimal separator and two
// digits of fraction, then the suffix. The value counts as unsigned.
void FormatDecimalValue(CString& text, int hundredths, int languageIndex, CString suffix, int group,
                        int forceDecimals);

// "." and "," for English, US English, the two Chinese, Japanese and Korean; "," and "." for the others.
void GetLanguageSeparators(CString& decimal, int languageIndex, CString& grouping);

// A typed decimal as hundredths: "12" and "12." give 1200, "12.5" 1250, "12,50" 1250, "0.05" 5. A text
// that begins with its separator reads as whole units (".5" gives 500). Results beyond the int range
// saturate.
int ParseHundredths(CString text);
