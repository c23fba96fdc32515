// The accounting dialog's field tree for definitions of 50, 500 and 5,000 fields, half of them dependent on the
// field before them, beside one parse of the same document. The tree is what the user waits for at print
// time: the dialog opens on the given definition (loaded, stored values merged, the one-job list written and
// the tree filled) and is closed at once; the parse alone shows what of that is the document's load. The
// dialog's time should grow with the fields as the parse does, not with their square.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "base/winplat.h"
#include "dialog/account_view.h"
#include "dialog/account_view_ids.h"
#include "parser/xml_parser.h"
#include "testing/machine_root_fixture.h"
#include "ui/modal_driver.h"

namespace {

std::u16string MakeDefinition(int fields) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ledvin><ticket/><fields>";
  for (int i = 0; i < fields; ++i) {
    const std::string n = std::to_string(i);
    const std::string depends = i % 2 == 1 ? " dependsfield=\"F" + std::to_string(i - 1) + "\"" : "";
    text += "<field id=\"F" + n + "\" type=\"text\" required=\"" + (i % 3 == 0 ? "always" : "no") + "\"" + depends +
            "><caption>Field " + n + "</caption><metadata type=\"text\"/></field>";
  }
  return winplat::from_utf8(text + "</fields></ledvin>");
}

winplat::testing::FreshMachineRoot& Root() {
  static winplat::testing::FreshMachineRoot root;
  return root;
}

void BM_ParseDefinition(benchmark::State& state) {
  Root();
  const std::u16string definition = MakeDefinition(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CXMLParser parser(definition);
    if (!parser.InitParser()) std::abort();
    parser.ReleaseParser();
  }
}
BENCHMARK(BM_ParseDefinition)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_FillFieldTree(benchmark::State& state) {
  Root();
  const int fields = static_cast<int>(state.range(0));
  const std::u16string definition = MakeDefinition(fields);
  winplat::ui::ModalDriver& driver = winplat::ui::ModalDriver::instance();
  for (auto _ : state) {
    driver.reset();
    LRESULT items = 0;
    driver.expect_dialog([&items](winplat::ui::DialogSession& session) {
      items = SendMessageW(session.item(IDC_ACCOUNT_FIELD_TREE), TVM_GETCOUNT, 0, 0);
      session.cancel();
    });
    CAccountView view(nullptr);
    view.definitionText = definition;
    view.printTime = 1;
    view.gateOkOnRequired = 1;
    if (view.DoModal() != IDCANCEL || items != fields || !driver.errors().empty()) std::abort();
  }
  driver.reset();
}
BENCHMARK(BM_FillFieldTree)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
