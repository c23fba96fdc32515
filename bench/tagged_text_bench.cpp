// Typed lookups in a tagged text the size of a printer definition (about 60 KB), beside a plain copy of
// the same bytes as the baseline: a lookup should cost about one pass over the text, not a copy per step.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/xml_managment.h"

namespace {

constexpr std::size_t kTextBytes = 60 * 1024;
constexpr int kListLength = 10;

std::u16string Number(int value) { return CXMLManagment::IntToString(value); }

// Option groups as a definition text has them: availability, default, count and a numbered list,
// plus a few doubles. The last group carries the names that the lookups ask for, so every lookup
// runs over the whole text.
CXMLManagment DefinitionText() {
  CXMLManagment text;
  for (int group = 0; text.GetText().size() * sizeof(char16_t) < kTextBytes; ++group) {
    const std::u16string name = u"Opt" + Number(group);
    text.AddInt(name + u"Av", 1);
    text.AddInt(name + u"Def", group % 7);
    text.AddInt(name + u"Num", kListLength);
    text.AddFirstIndexedInt(name + u"Val", group);
    for (int i = 1; i < kListLength; ++i) text.AddNextIndexedInt(name + u"Val", group * 100 + i);
    text.AddDouble(name + u"Scale", 0.25 * group);
  }
  text.AddInt(u"LastNum", kListLength);
  text.AddFirstIndexedInt(u"LastVal", 0);
  for (int i = 1; i < kListLength; ++i) text.AddNextIndexedInt(u"LastVal", i * 90);
  text.AddDouble(u"LastScale", 4.0);
  return text;
}

CXMLString ItemText() {
  CXMLString text;
  for (int item = 0; text.GetText().size() * sizeof(char16_t) < kTextBytes; ++item) {
    text.SetItem(u"Field" + Number(item), u"value <" + Number(item) + u"> & 100% \\\\share");
  }
  return text;
}

void BM_CopyBaseline(benchmark::State& state) {
  const CXMLManagment text = DefinitionText();
  const std::size_t bytes = text.GetText().size() * sizeof(char16_t);
  std::vector<char> copy(bytes);
  for (auto _ : state) {
    std::memcpy(copy.data(), text.GetText().data(), bytes);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_CopyBaseline);

void BM_GetInt(benchmark::State& state) {
  const CXMLManagment text = DefinitionText();
  for (auto _ : state) {
    std::int32_t value = 0;
    benchmark::DoNotOptimize(text.GetInt(u"LastNum", value));
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.GetText().size() * sizeof(char16_t)));
}
BENCHMARK(BM_GetInt);

void BM_GetDouble(benchmark::State& state) {
  const CXMLManagment text = DefinitionText();
  for (auto _ : state) benchmark::DoNotOptimize(text.GetDouble(u"LastScale"));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.GetText().size() * sizeof(char16_t)));
}
BENCHMARK(BM_GetDouble);

// A whole numbered list: one lookup per entry.
void BM_IndexedList(benchmark::State& state) {
  CXMLManagment text = DefinitionText();
  for (auto _ : state) {
    std::int32_t sum = text.GetFirstIndexedInt(u"LastVal");
    for (int i = 1; i < kListLength; ++i) sum += text.GetNextIndexedInt(u"LastVal");
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kListLength));
}
BENCHMARK(BM_IndexedList);

void BM_GetItemLast(benchmark::State& state) {
  const CXMLString text = ItemText();
  const std::int32_t last = text.CountItems() - 1;
  std::u16string tag, value;
  for (auto _ : state) {
    benchmark::DoNotOptimize(text.GetItem(tag, value, last));
    benchmark::DoNotOptimize(value.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.GetText().size() * sizeof(char16_t)));
}
BENCHMARK(BM_GetItemLast);

}  // namespace
