#pragma once
// What the Templates dialog tests share: the dialog over a printer of the colour model whose driver is the
// built package, with the driver's default settings in millimetres as the sheet's; error dialogs recorded;
// the stored templates looked at straight in the user's registry.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "entry/devmode_exports.h"
#include "entry/dialog_requests.h"
#include "profiles/tests/recorded_errors.h"
#include "entry/value_names.h"
#include "profiles/profiles_dialog.h"
#include "profiles/profiles_dialog_ids.h"
#include "settings/registry_operations.h"
#include "settings/tests/registry_store_test_support.h"
#include "sheet/tests/dialog_test_support.h"
#include "ui/modal_driver.h"

namespace profiles_test {

using registry_store_test::Bytes;
using winplat::ui::DialogSession;

class ProfilesDialogTest : public dialog_test::OptionDialogTest {
 protected:
  void SetUp() override {
    OptionDialogTest::SetUp();
    ASSERT_EQ(GetDefaultDevMode(printer_, &devMode_->dmPublic), 1);
    devMode_->UnitsMM = 1;
    previous_ = InstallDialogs(&recorded_);
  }
  void TearDown() override {
    InstallDialogs(previous_);
    OptionDialogTest::TearDown();
  }

  // The Templates dialog over the test's sheet context; the script plays the user. The dialog's working
  // settings stay in `working_` afterwards.
  INT_PTR RunProfiles(winplat::ui::DialogScript script) {
    CProfiles dialog(nullptr);
    dialog.SetContext(&context_);
    const INT_PTR result = Run(dialog, std::move(script));
    working_ = dialog.workingSettings();
    return result;
  }

  // The user's key of the printer's templates.
  std::u16string ProfileKey() const {
    WCHAR name[100] = {};
    CRegistryOperations(printer_).GetPrinterKeyName(name);
    return std::u16string(kPerUserRoot) + name;
  }
  std::optional<Bytes> StoredValue(const std::u16string& profile, const std::u16string& value) const {
    const auto stored = registry_store_test::RawValue(
        HKEY_CURRENT_USER, ProfileKey() + u"\\" + EncodeProfileKeyName(profile.c_str()).GetString(), value);
    if (!stored) return std::nullopt;
    return stored->bytes;
  }
  // A template as an earlier dialog stored it.
  void StoreProfile(const std::u16string& name, const DriverDevMode& settings, const StampSettings* stamp) {
    StampSettings record{};
    if (stamp) record = *stamp;
    std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(&settings),
                            reinterpret_cast<const BYTE*>(&settings) + kStoredDevModeSize);
    ASSERT_EQ(CRegistryOperations(printer_).ProfileOperation(1, EncodeProfileKeyName(name.c_str()), stamp ? 1 : 0,
                                                             &record, bytes.data()),
              ERROR_SUCCESS);
  }

  static std::vector<std::u16string> ListItems(DialogSession& session) {
    const HWND list = session.item(IDC_PROFILES_LIST);
    std::vector<std::u16string> items;
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      WCHAR text[256] = {};
      SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      items.emplace_back(text);
    }
    return items;
  }
  static std::u16string Selected(DialogSession& session) {
    const std::vector<std::u16string> items = ListItems(session);
    const int selected = session.current(IDC_PROFILES_LIST);
    return selected < 0 ? std::u16string() : items.at(static_cast<std::size_t>(selected));
  }
  static void Select(DialogSession& session, std::u16string_view name) {
    const std::vector<std::u16string> items = ListItems(session);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i] == name) return session.choose(IDC_PROFILES_LIST, static_cast<int>(i));
    }
    ADD_FAILURE() << "no template " << winplat::to_utf8(std::u16string(name));
  }

  RecordedErrors recorded_;
  DriverDevMode working_{};

 private:
  DialogRequests* previous_ = nullptr;
};

}  // namespace profiles_test
