#pragma once
// The option combos' tests: owner-drawn combos on a window, bound to a sheet context over a zeroed
// description and DEVMODE that each test fills by hand (or points at a parsed fixture).

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/resources.h"
#include "settings/tests/plot_devmode_test_support.h"
#include "sheet/own_combo.h"
#include "sheet/property_sheet_context.h"
#include "ui_test_support.h"

namespace combo_test {

// The item data's mark of the default option.
inline constexpr DWORD_PTR kFlag = kDefaultOptionFlag;

struct Item {
  std::u16string text;
  DWORD_PTR data;
  bool operator==(const Item&) const = default;
};

inline void PrintTo(const Item& item, std::ostream* out) {
  *out << '"' << utf8(item.text) << "\" 0x" << std::hex << item.data << std::dec;
}

inline std::vector<Item> ItemsOf(const CComboBox& combo) {
  std::vector<Item> items;
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString text;
    combo.GetLBText(i, text);
    items.push_back({std::u16string(text.GetString()), combo.GetItemData(i)});
  }
  return items;
}

// The English text of a string id, as the combos show it.
inline std::u16string TextOf(UINT id) {
  WCHAR text[260] = {};
  LoadStringW(AfxGetResourceHandle(), id, text, 260);
  return text;
}

class OptionComboTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), u"page", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                 nullptr));
    description_ = std::make_unique<PrinterDescription>();
    std::memset(description_.get(), 0, sizeof *description_);
    devMode_ = devmode_test::ZeroedDevMode();
    devMode_->dmPublic.dmOrientation = DMORIENT_PORTRAIT;
    context_.devMode = devMode_.get();
    context_.description = description_.get();
    context_.moduleInstance = AfxGetResourceHandle();
    // The program itself as the language module: it has no GetString, so the texts come from the
    // module's own English table without a language DLL being looked for.
    context_.languageModule = GetModuleHandleW(nullptr);
  }
  void TearDown() override {
    parent_.DestroyWindow();
    UiTest::TearDown();
  }

  // An owner-drawn drop-down list with strings, as the templates declare the combos.
  void Place(CComboBox& combo, int id) {
    const DWORD style = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    ASSERT_TRUE(combo.Create(u"COMBOBOX", u"", style, CRect(10, 10, 210, 200), &parent_, static_cast<UINT>(id)));
  }

  PrinterDescription& d() { return *description_; }

  CWnd parent_;
  std::unique_ptr<PrinterDescription> description_;
  std::unique_ptr<DriverDevMode> devMode_;
  PropertySheetContext context_;
};

}  // namespace combo_test
