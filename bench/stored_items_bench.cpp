// Accounting values written item by item into a tagged-text store (CXMLString::SetItem), as the accounting
// dialog builds its clear list and stores what the user applied, for 50, 500 and 5,000 fields: new items
// into an empty store, and every item of a full store written again (each replaced item moves to the end).
// Beside them, one copy of the finished text. New items should cost the same each however many there are;
// a replaced item moves the text after it, so replacing every item still grows with the square of the count,
// at the speed of moving memory.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "settings/xml_string.h"

namespace {

std::vector<std::u16string> FieldIds(int fields) {
  std::vector<std::u16string> ids;
  ids.reserve(static_cast<std::size_t>(fields));
  for (int i = 0; i < fields; ++i) {
    const std::string id = "F" + std::to_string(i);
    ids.emplace_back(id.begin(), id.end());
  }
  return ids;
}

CXMLString FullStore(const std::vector<std::u16string>& ids) {
  CXMLString store;
  for (const std::u16string& id : ids) {
    if (!store.SetItem(id, u"Value <" + id + u"> 100%")) std::abort();
  }
  return store;
}

void SetItemsPerSecond(benchmark::State& state) {
  state.counters["items_per_second"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SetNewItems(benchmark::State& state) {
  const std::vector<std::u16string> ids = FieldIds(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CXMLString store = FullStore(ids);
    benchmark::DoNotOptimize(store.GetText().data());
  }
  SetItemsPerSecond(state);
}
BENCHMARK(BM_SetNewItems)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_ReplaceEveryItem(benchmark::State& state) {
  const std::vector<std::u16string> ids = FieldIds(static_cast<int>(state.range(0)));
  const CXMLString full = FullStore(ids);
  for (auto _ : state) {
    state.PauseTiming();
    CXMLString store = full;
    state.ResumeTiming();
    for (const std::u16string& id : ids) {
      if (!store.SetItem(id, u"Other value of " + id)) std::abort();
    }
    benchmark::DoNotOptimize(store.GetText().data());
  }
  SetItemsPerSecond(state);
}
BENCHMARK(BM_ReplaceEveryItem)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_CopyBaseline(benchmark::State& state) {
  const CXMLString full = FullStore(FieldIds(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::u16string copy = full.GetText();
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_CopyBaseline)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
