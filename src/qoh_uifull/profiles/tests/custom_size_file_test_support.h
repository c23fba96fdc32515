#pragma once
// What the tests of the custom size warnings, the list file and the simple dialog share: the colour model's
// printer as the sheet's, sizes made in one line, and the lines of a list box.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "profiles/custom_size_entry.h"
#include "profiles/custom_size_import.h"
#include "sheet/tests/dialog_test_support.h"
#include "ui/modal_driver.h"

namespace custom_size_file_test {

// A size with its numbers in the record's order: length, width (tenths of a millimetre), then inches.
inline CustomSizeRecord Record(std::u16string_view name, std::int32_t length, std::int32_t width,
                             std::int32_t lengthInch = 0, std::int32_t widthInch = 0, std::int32_t units = 0) {
  CustomSizeRecord record{};
  std::copy_n(name.begin(), std::min(name.size(), kCustomSizeNameChars), record.name);
  record.length = length;
  record.width = width;
  record.lengthInch = lengthInch;
  record.widthInch = widthInch;
  record.flagWord = units;
  return record;
}

inline std::vector<std::u16string> ListLines(winplat::ui::DialogSession& session, int list) {
  std::vector<std::u16string> lines;
  const HWND box = session.item(list);
  const auto count = static_cast<int>(SendMessageW(box, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    WCHAR text[300] = {};
    SendMessageW(box, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    lines.emplace_back(text);
  }
  return lines;
}

inline bool SameRecord(const CustomSizeRecord& a, const CustomSizeRecord& b) {
  return std::equal(std::begin(a.name), std::end(a.name), std::begin(b.name)) && a.length == b.length &&
         a.width == b.width && a.lengthInch == b.lengthInch && a.widthInch == b.widthInch && a.flagWord == b.flagWord;
}

// The colour model's printer, its driver the built package, as the sheet's; English, millimetres.
class CustomSizeDialogTest : public dialog_test::OptionDialogTest {
 protected:
  void SetUp() override {
    OptionDialogTest::SetUp();
    devMode_->UnitsMM = 1;
  }
};

}  // namespace custom_size_file_test
