#pragma once
// The checks that the dialogs run on every change (EN_CHANGE) of a numeric edit control: they tidy the
// typed text and keep the value inside its bounds. Each correction is written back into the control,
// which raises EN_CHANGE again and so runs the check on the corrected text; a text equal to the control's
// own is never written, so that this re-entry ends.
//
// The unit flag picks the pair of bounds: 0 the first pair, nonzero the second. The pages pass the
// settings' UnitsMM as the flag, with the bounds in tenths of an inch as the first pair and those in
// millimetres as the second.

#include "base/wintypes.h"
#include "ui/winuser.h"

// Whole numbers, unsigned or (with `signedValue`) signed: leading zeros and surrounding white space go, an
// empty text becomes "0", other characters than digits (and a leading "-" of a signed edit) are removed,
// and a number longer than `minLength` characters is clamped into the chosen bounds.
void ValidateMeasureEdit(HWND dialog, int controlId, int useSecond, int minLength, int firstMin, int firstMax,
                         int secondMin, int secondMax, int signedValue);

// A signed measure as it is typed: one correction per change (a doubled "-", an inner blank, leading zeros,
// letters and punctuation, a "-" after the first place), then the clamp as above. A text that gives no
// number gets the default of the chosen pair (`defaultFirst` or `defaultSecond`); a leading "-" in an
// unsigned edit gets the pair's minimum.
void ValidateMeasureEditSigned(HWND dialog, int controlId, int useSecond, int minLength, int firstMin, int firstMax,
                               int secondMin, int secondMax, int defaultSecond, int defaultFirst, int signedValue);

// Unsigned values with at most as many digits as `maximum` has: one correction per change as above (a "-"
// counts as punctuation); a text that gives no number, or a number with more digits, becomes `resetValue`.
// Only the digits are counted: with maximum 100 the value 999 stays.
void ValidateMeasureEditDecimal(HWND dialog, int controlId, int unused, UINT maximum, int resetValue);
