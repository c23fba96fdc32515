/*
 * Test fixture that installs a printer with the data file colour.def, built from the
 * colour_model.def fixture bytes, and gives the printer-event tests helpers around it. Tests
 * change the printer's location, read and write its printer data as raw bytes or int32 arrays,
 * read its per-user settings record, and set a locale profile through winplat::seams. SetLocation
 * reads the full PRINTER_INFO_2W block, changes one field and writes the block back, so the other
 * printer fields are written back as they were read. PrinterData, Int32Values and UserSettings
 * return empty results for absent values, so tests can check both presence and contents.
 */
#pragma once
// A printer of the colour model for the printer-event tests, with its location, printer data and
// per-user values at hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/seams.h"
#include "entry/regional_settings.h"
#include "settings/registry_operations.h"
#include "settings/tests/definition_fixture_support.h"
#include "spooler/winspool.h"

namespace printer_events_test {

inline constexpr char16_t kPrinterName[] = u"Definition Plotter 1";

class PrinterEventsTest : public definition_test::DefinitionPrinterTest {
 protected:
  void SetUp() override { PrinterWithDataFile("colour.def", definition_test::FixtureBytes("colour_model.def")); }

  void SetLocation(const std::u16string& location) {
    std::vector<BYTE> block = PrinterInfo2();
    ASSERT_FALSE(block.empty());
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(block.data());
    std::u16string text = location;
    // pLocation points into the local string text, which lives until SetPrinterW returns. The
    // block's other string pointers point into the block itself, where GetPrinterW packed them.
    info->pLocation = text.data();
    ASSERT_TRUE(SetPrinterW(printer_, 2, block.data(), 0)) << GetLastError();
  }

  std::vector<BYTE> PrinterInfo2() {
    DWORD needed = 0;
    // The first call passes no buffer and only sets needed. If the second call fails, the block is
    // cleared, so an empty vector means the info could not be read.
    GetPrinterW(printer_, 2, nullptr, 0, &needed);
    std::vector<BYTE> block(needed);
    if (!GetPrinterW(printer_, 2, block.data(), needed, &needed)) block.clear();
    return block;
  }

  // The printer-data value's bytes; nothing when it is absent.
  std::optional<std::vector<BYTE>> PrinterData(const char16_t* name) {
    DWORD needed = 0;
    DWORD type = 0;
    // A probe with no buffer answers ERROR_MORE_DATA when the value exists with data. Any other
    // result, such as a missing value, gives nullopt.
    if (GetPrinterDataW(printer_, const_cast<WCHAR*>(name), &type, nullptr, 0, &needed) != ERROR_MORE_DATA) {
      return std::nullopt;
    }
    std::vector<BYTE> bytes(needed);
    if (GetPrinterDataW(printer_, const_cast<WCHAR*>(name), &type, bytes.data(), needed, &needed) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    return bytes;
  }

  void PutPrinterData(const char16_t* name, const void* data, DWORD size) {
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<WCHAR*>(name), REG_BINARY,
                              static_cast<LPBYTE>(const_cast<void*>(data)), size),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  // The int32 values of a printer-data value; empty when it is absent.
  std::vector<std::int32_t> Int32Values(const char16_t* name) {
    const auto bytes = PrinterData(name);
    std::vector<std::int32_t> values;
    if (!bytes) return values;
    // Trailing bytes that do not fill a whole int32 are dropped, so a 10-byte value gives two
    // values.
    values.resize(bytes->size() / 4);
    std::memcpy(values.data(), bytes->data(), values.size() * 4);
    return values;
  }

  std::vector<std::int32_t> UserSettings() {
    CRegistryOperations store(printer_);
    std::int32_t record[3];
    // The store record holds three int32s. A failed read returns an empty vector, which tests use
    // to tell that no per-user settings exist.
    if (store.ReadUserSettings(record) != ERROR_SUCCESS) return {};
    return {record[0], record[1], record[2]};
  }

  static void SetLocale(LANGID uiLanguage, LCID userLocale, GEOID nation) {
    winplat::seams::LocaleProfile locale;
    locale.user_ui_language = uiLanguage;
    locale.user_locale = userLocale;
    locale.nation = nation;
    winplat::seams::set_locale(locale);
  }
};

}  // namespace printer_events_test
