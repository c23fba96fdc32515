// A tree view with n top-level items of two children each, for 100, 1,000 and 10,000 items: the items are
// inserted, the top level is walked item by item with TVGN_NEXT (as the accounting dialog walks its fields)
// and everything is deleted at once. The time per item should stay the same as the items grow.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "testing/machine_root_fixture.h"
#include "ui/commctrl_views.h"
#include "ui/winuser.h"

namespace {

HTREEITEM InsertTreeItem(HWND tree, HTREEITEM parent, std::u16string text) {
  TVINSERTSTRUCTW record{};
  record.hParent = parent;
  record.hInsertAfter = TVI_LAST;
  record.item.mask = TVIF_TEXT;
  record.item.pszText = text.data();
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&record)));
}

HTREEITEM NextTreeItem(HWND tree, UINT flag, HTREEITEM from) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, flag, reinterpret_cast<LPARAM>(from)));
}

void BM_TreeInsertWalkDelete(benchmark::State& state) {
  winplat::testing::FreshMachineRoot root;
  const auto count = static_cast<int>(state.range(0));
  HWND tree = CreateWindowExW(0, u"SysTreeView32", u"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                              nullptr);
  if (!tree) std::abort();
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      const HTREEITEM field = InsertTreeItem(tree, TVI_ROOT, u"Field");
      InsertTreeItem(tree, field, u"Value");
      InsertTreeItem(tree, field, u"Default");
    }
    int walked = 0;
    for (HTREEITEM item = NextTreeItem(tree, TVGN_ROOT, nullptr); item; item = NextTreeItem(tree, TVGN_NEXT, item)) {
      ++walked;
    }
    if (walked != count) std::abort();
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  }
  DestroyWindow(tree);
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TreeInsertWalkDelete)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
