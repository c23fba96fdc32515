/*
 * Turns string ids into display text in the printer's language through the translated-string
 * loaders, substitutes fallback texts for empty results, and assembles the feed texts from two
 * translated formats.
 */
#include "finishing/configuration_texts.h"

#include "entry/translated_string.h"
#include "finishing/configuration_text_ids.h"
#include "translated_format.h"

std::u16string ConfigurationText(UINT stringId, int languageIndex, HANDLE printer) {
  CString text;
  // Each call gets a language module of its own, while CachedConfigurationText below reuses the
  // one the caller keeps.
  LoadTranslatedStringOnce(text, stringId, languageIndex, printer);
  return std::u16string(text.GetString());
}

std::u16string CachedConfigurationText(UINT stringId, int languageIndex, HANDLE printer, HMODULE* cache) {
  CString text;
  LoadTranslatedString(text, stringId, languageIndex, printer, cache);
  return std::u16string(text.GetString());
}

std::u16string ConfigurationText(UINT stringId, const char16_t* fallback, int languageIndex, HANDLE printer) {
  std::u16string text = ConfigurationText(stringId, languageIndex, printer);
  return text.empty() ? std::u16string(fallback) : text;
}

std::u16string FeedConfigurationText(int rolls, int trays, int languageIndex, HANDLE printer) {
  std::u16string format = ConfigurationText(kTextRolls, u"%d roll(s)", languageIndex, printer);
  // Without trays only the rolls format is used, so rolls 2 gives "2 roll(s)".
  if (trays == 0) return FormatTranslatedText(format, {rolls});
  // With trays the two formats are joined, so rolls 2 and trays 1 give "2 roll(s) - 1 tray(s)".
  format += u" - " + ConfigurationText(kTextTrays, u"%d tray(s)", languageIndex, printer);
  return FormatTranslatedText(format, {rolls, trays});
}

std::u16string DecimalText(int number) {
  CString text;
  text.Format(u"%d", number);
  return std::u16string(text.GetString());
}
