#pragma once
// The tidying of a size typed into an inch field of the Custom size dialog, apart from the dialog: only digits
// and the two separators stay, the language's decimal separator wins, at most two decimals, a bounded length
// and no leading zeros. One call makes the corrections of one change; writing the result back raises the next
// change, so the corrections repeat until the text passes unchanged.

#include <string>
#include <string_view>

struct InchTextResult {
  std::u16string text;
  bool changed = false;   // the field gets `text`, with the caret at its end
};

// `text` as read (at most 9 characters; empty: the field holds nothing), `decimal` the language's decimal
// separator and `other` the other one of "." and ",", `limit` the field's character limit, `defaultText` what
// an emptied or unreadable field shows.
InchTextResult FilterInchText(std::u16string_view text, char16_t decimal, char16_t other, int limit,
                              std::u16string_view defaultText);

// "%d" of the value with the decimal separator before its last two digits (5 gives ",05" with ",").
std::u16string InchValueText(int hundredths, char16_t decimal);
