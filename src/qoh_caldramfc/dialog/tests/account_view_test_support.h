#pragma once
// The accounting dialog's tests: the frame tests' printer (its driver folder holds the built jivfykmui.dll and
// the English and German language DLLs, so every text comes through the real language DLL) with an accounting
// store, the loopback HTTP server answering as the printer's host on port 80, error dialogs recorded, and the
// dialog run through the UI kit's modal driver. Definitions are written as small documents in the tests.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/strings.h"
#include "dialog/account_view.h"
#include "dialog/account_view_ids.h"
#include "account_definition_text.h"
#include "account_tree_items.h"
#include "frame/caldra_dll_app.h"
#include "frame_test_support.h"
#include "settings/xml_string.h"
#include "store_test_support.h"
#include "testing/loopback_http_server.h"

namespace account_view_test {

using winplat::testing::HttpReply;
using winplat::ui::DialogSession;

inline constexpr char kHost[] = "plotter.test";
inline constexpr char16_t kWideHost[] = u"plotter.test";
inline constexpr char kDefinitionPath[] = "/servlet/LVDownloadFields";

// Tagged text of items, as the stores hold them.
inline std::u16string Items(const std::vector<std::pair<std::u16string, std::u16string>>& items) {
  CXMLString store;
  for (const auto& [tag, value] : items) store.SetItem(tag, value);
  return store.GetText();
}

// The value of an item of a store text; nothing when it has none.
inline std::optional<std::u16string> ItemOf(const std::u16string& storeText, const std::u16string& tag) {
  CXMLString store;
  store.SetText(storeText);
  std::u16string value;
  if (!store.GetValue(tag, value)) return std::nullopt;
  return value;
}

// One tree item as the test reads it: depth, text, image and data.
struct TreeRow {
  int depth = 0;
  std::u16string text;
  int image = -1;
  std::u16string data;
  friend bool operator==(const TreeRow&, const TreeRow&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const TreeRow& row) {
  return out << row.depth << " '" << winplat::to_utf8(row.text) << "' image " << row.image << " data '"
             << winplat::to_utf8(row.data) << "'";
}

inline void CollectRows(const CTreeCtrl& tree, HTREEITEM first, int depth, std::vector<TreeRow>& rows) {
  for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
    TreeRow row;
    row.depth = depth;
    row.text = tree.GetItemText(item).GetString();
    int selected = 0;
    tree.GetItemImage(item, row.image, selected);
    if (const DWORD_PTR data = tree.GetItemData(item)) row.data = reinterpret_cast<const char16_t*>(data);
    rows.push_back(row);
    CollectRows(tree, tree.GetChildItem(item), depth + 1, rows);
  }
}

inline std::vector<TreeRow> TreeRows(const DialogSession& session) {
  std::vector<TreeRow> rows;
  const CTreeCtrl& tree = TreeOf(session);
  CollectRows(tree, tree.GetRootItem(), 0, rows);
  return rows;
}

inline HICON OwnIcon(int id) { return LoadIconW(CaldraInstance(), MAKEINTRESOURCEW(id)); }

inline HICON IconOf(const DialogSession& session, int id) {
  return reinterpret_cast<HICON>(SendMessageW(session.item(id), STM_GETICON, 0, 0));
}

class AccountViewTest : public frame_test::FramePrinterTest {
 protected:
  void SetUp() override {
    FramePrinterTest::SetUp();
    std::u16string name = store_test::kStoreName;
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"F3218"), REG_SZ, reinterpret_cast<LPBYTE>(name.data()),
                              static_cast<DWORD>((name.size() + 1) * sizeof(char16_t))),
              static_cast<DWORD>(ERROR_SUCCESS));
    server_.expose_as(kHost);
  }

  void Serve(const std::string& body, int status = 200) {
    HttpReply reply;
    reply.status = status;
    reply.body = body;
    server_.serve(kDefinitionPath, reply);
  }

  // Runs the dialog for the printer with what `setup` sets, answered by `script`; answers DoModal's result.
  INT_PTR Run(const std::function<void(CAccountView&)>& setup, const winplat::ui::DialogScript& script,
              int* fallBack = nullptr) {
    CAccountView view(nullptr);
    view.host = kWideHost;
    view.printer = printer_;
    view.language = frame_test::kEnglish;
    view.userName = u"alice";
    if (setup) setup(view);
    if (script) driver().expect_dialog(script);
    const INT_PTR result = view.DoModal();
    if (fallBack) *fallBack = view.fallBack;
    return result;
  }

  // Runs the dialog on a given definition, as the print-time export does (gate on when `printTime`).
  INT_PTR RunGiven(const std::string& definition, const winplat::ui::DialogScript& script, int printTime = 0) {
    return Run(
        [&](CAccountView& view) {
          view.definitionText = winplat::from_utf8(definition);
          view.printTime = printTime;
          view.gateOkOnRequired = printTime;
        },
        script);
  }

  static void SetStoredText(const char16_t* name, std::u16string_view text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, store_test::kStorePath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const std::vector<BYTE> bytes = store_test::StoredTextBytes(text);
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  void StoreValues(const std::vector<std::pair<std::u16string, std::u16string>>& values,
                   const std::vector<std::pair<std::u16string, std::u16string>>& displays) {
    SetStoredText(u"F3218", Items(values));
    SetStoredText(u"F3219", Items(displays));
  }

  // A value of the store as it lies in the registry: its text, or its number for a DWORD; nothing when absent.
  static std::optional<std::vector<BYTE>> StoredBytes(const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, store_test::kStorePath, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    DWORD size = 0;
    DWORD type = 0;
    std::optional<std::vector<BYTE>> bytes;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
      std::vector<BYTE> value(size);
      if (RegQueryValueExW(key, name, nullptr, &type, value.data(), &size) == ERROR_SUCCESS) bytes = value;
    }
    RegCloseKey(key);
    return bytes;
  }
  static std::optional<std::u16string> StoredText(const char16_t* name) {
    const auto bytes = StoredBytes(name);
    if (!bytes) return std::nullopt;
    return store_test::TextOfBytes(*bytes);
  }
  static std::optional<std::int32_t> StoredFlag() {
    const auto bytes = StoredBytes(u"8F1B");
    if (!bytes || bytes->size() != 4) return std::nullopt;
    std::int32_t flag = 0;
    std::memcpy(&flag, bytes->data(), 4);
    return flag;
  }

  std::vector<int> ErrorCodes() const {
    std::vector<int> codes;
    for (const ErrorDialogRequest& request : dialogs_.errors) codes.push_back(request.errorCode);
    return codes;
  }

  winplat::testing::LoopbackHttpServer server_;
  entry_test::RecordingDialogs dialogs_;
};

}  // namespace account_view_test
