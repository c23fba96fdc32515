#pragma once
// What the Custom size dialog's tests share: the dialog over a printer of the colour model whose driver is the
// built package, with custom-size limits of 210 to 914 mm in width and 297 mm to 15 m in length; the stored lists
// written and read through the store; the tree's branches as the user sees them; and a user who may not write
// the printer's data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profiles/custom_full_paper.h"
#include "profiles/custom_full_paper_ids.h"
#include "profiles/custom_size_lists.h"
#include "registry/user_rights.h"
#include "settings/registry_operations.h"
#include "sheet/tests/dialog_test_support.h"
#include "spooler/spooler.h"
#include "ui/modal_driver.h"

namespace custom_size_test {

using winplat::ui::DialogSession;

class CustomFullPaperTest : public dialog_test::OptionDialogTest {
 protected:
  void SetUp() override {
    OptionDialogTest::SetUp();
    devMode_->UnitsMM = 1;
    d().FWMin = 210;
    d().MaxPlotWidth = 9140;
    d().FLMin = 297;
    d().FLMax = 15000;
  }
  void TearDown() override {
    winplat::set_user_is_administrator(true);
    winplat::spooler::testing::deny_printer_data_writes(dialog_test::kPrinterName, false);
    OptionDialogTest::TearDown();
  }

  // The dialog as the Basic page opens it; the script plays the user. modified_ holds its report.
  INT_PTR RunDialog(winplat::ui::DialogScript script) {
    CCustomFullPaper dialog(nullptr);
    dialog.context = &context_;
    const INT_PTR result = Run(dialog, std::move(script));
    modified_ = dialog.m_modified != 0;
    return result;
  }

  void StoreShared(const std::vector<CustomSizeEntry>& entries) {
    ASSERT_EQ(CRegistryOperations(printer_).WriteSharedCustomSizes(entries.data(), static_cast<int>(entries.size())),
              ERROR_SUCCESS);
  }
  void StoreLocal(const std::vector<CustomSizeEntry>& entries) {
    ASSERT_EQ(CRegistryOperations(printer_).WriteLocalCustomSizes(entries.data(), static_cast<int>(entries.size())),
              ERROR_SUCCESS);
  }
  std::vector<CustomSizeEntry> StoredShared() {
    std::vector<CustomSizeEntry> entries(kCustomSizeCapacity);
    entries.resize(static_cast<std::size_t>(CRegistryOperations(printer_).ReadSharedCustomSizes(1, entries.data())));
    return entries;
  }
  std::vector<CustomSizeEntry> StoredLocal() {
    CRegistryOperations store(printer_);
    store.context = &d();
    std::vector<CustomSizeEntry> entries(kCustomSizeCapacity);
    entries.resize(static_cast<std::size_t>(store.ReadLocalCustomSizes(1, entries.data())));
    return entries;
  }
  static std::vector<std::u16string> Names(const std::vector<CustomSizeEntry>& entries) {
    std::vector<std::u16string> names;
    for (const CustomSizeEntry& entry : entries) names.push_back(entry.name);
    return names;
  }

  // The printer's data may be read but not written, as for a standard user.
  static void DenySharedWrites() {
    winplat::set_user_is_administrator(false);
    winplat::spooler::testing::deny_printer_data_writes(dialog_test::kPrinterName, true);
  }

  // The tree as the user sees it.
  static HWND Tree(DialogSession& s) { return s.item(IDC_CUSTOM_TREE); }
  static HTREEITEM Next(DialogSession& s, HTREEITEM item, UINT flag) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(Tree(s), TVM_GETNEXTITEM, flag, reinterpret_cast<LPARAM>(item)));
  }
  static HTREEITEM SharedRoot(DialogSession& s) { return Next(s, nullptr, TVGN_ROOT); }
  static HTREEITEM LocalRoot(DialogSession& s) { return Next(s, SharedRoot(s), TVGN_NEXT); }
  static std::u16string ItemText(DialogSession& s, HTREEITEM item) {
    WCHAR text[100] = {};
    TVITEMW record{};
    record.mask = TVIF_TEXT;
    record.hItem = item;
    record.pszText = text;
    record.cchTextMax = 100;
    SendMessageW(Tree(s), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record));
    return text;
  }
  static std::vector<std::u16string> Children(DialogSession& s, HTREEITEM root) {
    std::vector<std::u16string> names;
    for (HTREEITEM child = Next(s, root, TVGN_CHILD); child; child = Next(s, child, TVGN_NEXT)) {
      names.push_back(ItemText(s, child));
    }
    return names;
  }
  static HTREEITEM Child(DialogSession& s, HTREEITEM root, std::u16string_view name) {
    for (HTREEITEM child = Next(s, root, TVGN_CHILD); child; child = Next(s, child, TVGN_NEXT)) {
      if (ItemText(s, child) == name) return child;
    }
    ADD_FAILURE() << "no entry " << winplat::to_utf8(name);
    return nullptr;
  }
  static int Image(DialogSession& s, HTREEITEM item) {
    TVITEMW record{};
    record.mask = TVIF_IMAGE;
    record.hItem = item;
    SendMessageW(Tree(s), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record));
    return record.iImage;
  }

  // Save to Share, Save as Local and Delete, as enabled.
  struct Buttons {
    bool saveShared, saveLocal, remove;
    bool operator==(const Buttons&) const = default;
  };
  static Buttons ButtonsOf(DialogSession& s) {
    return {s.enabled(IDC_CUSTOM_SAVE_SHARED), s.enabled(IDC_CUSTOM_SAVE_LOCAL), s.enabled(IDC_CUSTOM_DELETE)};
  }

  // Width and length typed in millimetres and a name.
  static void Enter(DialogSession& s, std::u16string_view width, std::u16string_view length, std::u16string_view name) {
    s.type(IDC_CUSTOM_WIDTH_MM, width);
    s.type(IDC_CUSTOM_LENGTH_MM, length);
    s.type(IDC_CUSTOM_NAME, name);
  }

  std::vector<winplat::ui::MessageBoxCall> Boxes() const { return driver().message_boxes(); }

  bool modified_ = false;
};

inline CustomSizeEntry Size(std::u16string name, std::int32_t widthMm, std::int32_t lengthMm) {
  return CustomSizeFromMillimetres(std::move(name), widthMm, lengthMm);
}

// A list of 100 sizes, "Size 0" to "Size 99".
inline std::vector<CustomSizeEntry> FullList() {
  std::vector<CustomSizeEntry> full;
  for (int i = 0; i < kCustomSizeCapacity; ++i) {
    full.push_back(Size(u"Size " + winplat::from_utf8(std::to_string(i)), 300, 400));
  }
  return full;
}

}  // namespace custom_size_test
