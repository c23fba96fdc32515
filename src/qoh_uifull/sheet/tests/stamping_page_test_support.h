#pragma once
// What the Stamping page's tests share: the colour model's printer with a description that offers stamps,
// the page run in a sheet of its own beside a second page, and the printer's stamp values as stored.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "sheet/stamping_page.h"
#include "sheet/stamping_page_ids.h"
#include "sheet_test_support.h"
#include "ui/afxdlgs.h"

namespace stamping_test {

using winplat::ui::DialogSession;

// The printer's stamp values as they are stored; a value never stored reads as CRegistryOperations reads it
// ("STDEF" 9999, the others 0, the text empty).
struct StoredStamp {
  std::int32_t selection;
  std::int32_t position;
  std::int32_t font;
  std::int32_t size;
  std::u16string text;
  bool operator==(const StoredStamp&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const StoredStamp& s) {
  return out << "{" << s.selection << ", " << s.position << ", " << s.font << ", " << s.size << ", \""
             << winplat::to_utf8(s.text) << "\"}";
}

class StampingPageTest : public sheet_test::SheetTest {
 protected:
  using Script = std::function<void(DialogSession& sheet, DialogSession& page)>;

  void SetUp() override {
    SheetTest::SetUp();
    PrinterDescription& description = d();
    description.StampExist = 1;
    SetList(description.StDefList, description.StDefSize, {0, 1, 2});
    description.StDefDef = 2;
    SetList(description.StampPos, description.StPosSize, {0, 1, 2, 3});
    description.StPosDef = 0;
    SetList(description.StFontNList, description.StFontNS, {0, 1, 4});
    description.StFontND = 1;
    description.StFontIndex = 0;
    description.StFontMin = 10;
    description.StFontMax = 18;
    description.StFontDef = 12;
    devMode_->TicketAv = 1;
    devMode_->StampExist = 0;
    devMode_->InkedArea = 0;
  }

  template <std::size_t N>
  static void SetList(std::int32_t (&list)[N], std::int32_t& count, std::initializer_list<std::int32_t> values) {
    count = static_cast<std::int32_t>(values.size());
    std::size_t i = 0;
    for (const std::int32_t value : values) list[i++] = value;
  }

  // The page first, then a second page; the script plays the user and closes the sheet.
  INT_PTR RunPage(const Script& script) {
    CStampingPropertyPage page;
    page.SetContext(&context_);
    return sheet_test::RunBesideSecondPage(page, u"Stamps", script);
  }

  static void ChooseTab(DialogSession& sheet, int index) { sheet.choose_tab(IDC_PROPSHEET_TAB, index); }

  void Store(const StoredStamp& stamp) {
    CRegistryOperations store(printer_);
    ASSERT_TRUE(store.WriteStampValue(0, stamp.selection));
    ASSERT_TRUE(store.WriteStampValue(1, stamp.position));
    ASSERT_TRUE(store.WriteStampValue(3, stamp.font));
    ASSERT_TRUE(store.WriteStampValue(4, stamp.size));
    ASSERT_TRUE(store.WriteStampText(stamp.text));
  }

  StoredStamp Stored() {
    CRegistryOperations store(printer_);
    return {store.ReadStampValue(0), store.ReadStampValue(1), store.ReadStampValue(3), store.ReadStampValue(4),
            store.ReadStampText()};
  }

  static std::u16string SelectedText(DialogSession& page, int combo) {
    const int item = page.current(combo);
    if (item < 0) return u"<none>";
    WCHAR text[200] = {};
    SendMessageW(page.item(combo), CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
    return text;
  }

  static HICON Icon(int id) { return LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id)); }
  static HICON ShownIcon(DialogSession& page) {
    return reinterpret_cast<HICON>(SendMessageW(page.item(IDC_STAMP_POSITION_ICON), STM_GETICON, 0, 0));
  }
};

}  // namespace stamping_test
