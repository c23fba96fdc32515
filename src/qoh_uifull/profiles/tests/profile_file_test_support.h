/*
 * FilledSettings and IsFilled pair up to show that a refused read wrote nothing, and
 * ReplaceElement and RemoveElement edit one element of a profile text by its tags.
 */
#pragma once
// Settings records, a printer description and text edits for the profile file tests.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "base/winplat.h"
#include "settings/driver_devmode.h"
#include "settings/printer_description.h"

// Widens each byte to one UTF-16 unit, which suits the ASCII digit strings the tests pass in.
inline std::u16string Utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }
inline std::string Utf8(std::u16string_view text) { return winplat::to_utf8(text); }

// Fills every byte, padding included, so IsFilled can tell whether any byte was written.
inline std::unique_ptr<DriverDevMode> FilledSettings(int byte) {
  auto settings = std::make_unique<DriverDevMode>();
  std::memset(settings.get(), byte, sizeof *settings);
  return settings;
}
inline std::unique_ptr<DriverDevMode> ZeroedSettings() { return FilledSettings(0); }

// Returns true for a count of 0; the pattern is compared as a byte value such as 0x66.
inline bool IsFilled(const void* bytes, std::size_t count, int byte) {
  const auto* begin = static_cast<const unsigned char*>(bytes);
  return std::all_of(begin, begin + count, [byte](unsigned char b) { return b == byte; });
}

// Model 5; stamp defaults: definition 2, position 3, font 4 at list index 10, sizes 8 to 72, default 14.
inline std::unique_ptr<PrinterDescription> SampleDescription() {
  auto description = std::make_unique<PrinterDescription>();
  // Zeroed so that every field not set below is 0.
  std::memset(description.get(), 0, sizeof *description);
  description->DrVer = 5;
  description->StDefDef = 2;
  description->StPosDef = 3;
  description->StFontND = 4;
  description->StFontIndex = 10;
  description->StFontMin = 8;
  description->StFontMax = 72;
  description->StFontDef = 14;
  return description;
}

// The text with the value of the element's first occurrence replaced.
inline std::u16string ReplaceElement(std::u16string text, std::u16string_view name, std::u16string_view value) {
  const std::u16string open = u"<" + std::u16string(name) + u">";
  // The value begins right after the first opening tag and ends at the next closing tag; for
  // example "<A>7</A>" with "9" gives "<A>9</A>".
  const std::size_t begin = text.find(open) + open.size();
  const std::size_t end = text.find(u"</" + std::u16string(name) + u">", begin);
  return text.replace(begin, end - begin, value);
}

// Erases the first element from its opening tag through its closing tag, joining its neighbours.
inline std::u16string RemoveElement(std::u16string text, std::u16string_view name) {
  const std::u16string close = u"</" + std::u16string(name) + u">";
  const std::size_t begin = text.find(u"<" + std::u16string(name) + u">");
  const std::size_t end = text.find(close, begin) + close.size();
  return text.erase(begin, end - begin);
}

// A NUL-terminated UTF-16 field at any byte position.
inline std::u16string FieldText(const unsigned char* at) {
  std::u16string text;
  // Copies each unit with memcpy because the field may start at an odd or unaligned byte; reading
  // stops only at a zero unit, so the field must contain one.
  for (char16_t unit = 0;; at += 2) {
    std::memcpy(&unit, at, 2);
    if (unit == u'\0') return text;
    text.push_back(unit);
  }
}
