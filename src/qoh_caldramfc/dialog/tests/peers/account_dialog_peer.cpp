// Second process for the print road: a host program that shows a printer's accounting dialog at print time,
// types values into it as a user does, and confirms with OK. Usage:
//   account_dialog_peer <printer> <field id>[=<value>] ...
// Every argument after the printer is a text field of the definition (its caption is its id); the ones with a
// value get it typed and applied. Exits with the dialog's result, 20 when a field has no item in the tree,
// 21 when the modal driver reports a fault in the script's run.

#include <string>
#include <vector>

#include "account_definition_text.h"
#include "account_tree_items.h"
#include "base/winplat.h"
#include "dialog/account_view.h"
#include "spooler/winspool.h"
#include "ui/modal_driver.h"

namespace {

constexpr int kFieldWithoutItem = 20;
constexpr int kScriptNotFinished = 21;

struct TypedValue {
  std::u16string caption;
  std::u16string value;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 99;
  std::u16string name = winplat::from_utf8(argv[1]);
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return static_cast<int>(GetLastError());

  std::string fields;
  std::vector<TypedValue> typed;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    const std::size_t equals = argument.find('=');
    const std::string id = argument.substr(0, equals);
    fields += account_view_test::Field("id=\"" + id + "\" type=\"text\" required=\"no\"", id);
    if (equals != std::string::npos) typed.push_back({winplat::from_utf8(id), winplat::from_utf8(argument.substr(equals + 1))});
  }

  bool everyFieldFound = true;
  auto& modal = winplat::ui::ModalDriver::instance();
  modal.expect_dialog([&](winplat::ui::DialogSession& session) {
    for (const TypedValue& entry : typed) {
      const HTREEITEM item = account_view_test::ItemStartingWith(session, entry.caption);
      everyFieldFound = everyFieldFound && item;
      if (!item) continue;
      session.choose_tree_item(IDC_ACCOUNT_FIELD_TREE, item);
      SetWindowTextW(session.item(IDC_ACCOUNT_TEXT_EDITOR), entry.value.c_str());
      session.click(IDC_ACCOUNT_APPLY);
    }
    session.click(IDC_ACCOUNT_OK);
  });

  CAccountView view(nullptr);
  view.printer = printer;
  view.userName = u"alice";
  view.definitionText = winplat::from_utf8(account_view_test::Definition(fields));
  view.printTime = 1;
  view.gateOkOnRequired = 1;
  const INT_PTR result = view.DoModal();
  ClosePrinter(printer);
  if (!everyFieldFound) return kFieldWithoutItem;
  if (!modal.errors().empty()) return kScriptNotFinished;
  return static_cast<int>(result);
}
