/*
 * Copies the value list into TextInsert items and hands them, with the text, to
 * FormatTranslatedText.
 */
#include "translator/text_format.h"

#include <vector>

#include "translated_format.h"

std::u16string FormatSetupText(std::u16string_view text, std::initializer_list<std::u16string_view> values) {
  const std::vector<TextInsert> inserts(values.begin(), values.end());
  return FormatTranslatedText(text, inserts);
}
