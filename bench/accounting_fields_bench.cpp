// The accounting field definition through CXMLParser, on definitions of 50, 500 and 5,000 fields of five
// entries each: loading it (COM, the DOCTYPE cut, the parse), and the accounting dialog's query pattern
// (every field by position, then its entries by caption, each entry's caption and id). Beside them, one
// pugixml parse of the same document. The dialog finds a field's entries by its caption over the whole
// document, so its pattern grows with fields times fields; "queries" counts the parser calls per pass.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "base/winplat.h"
#include "parser/xml_parser.h"
#include "testing/machine_root_fixture.h"

namespace {

constexpr int kEntriesPerField = 5;

std::string DefinitionText(int fields) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ledvin SYSTEM \"ledvin.dtd\">\n<ledvin><ticket/>"
      "<submission><insamefile supported=\"true\"/><inseparatefile supported=\"false\"/></submission><fields>";
  for (int i = 0; i < fields; ++i) {
    const std::string n = std::to_string(i);
    text += "<field id=\"F" + n + "\" type=\"enum\" required=\"" + (i % 7 ? "no" : "always") +
            "\"><caption>Field \"" + n + "\"</caption><metadata type=\"enum\"><enumeration>";
    for (int v = 0; v < kEntriesPerField; ++v) {
      text += "<enumvalue id=\"V" + n + "-" + std::to_string(v) + "\"><caption>Value " + std::to_string(v) +
              "</caption></enumvalue>";
    }
    text += "</enumeration></metadata></field>";
  }
  return text + "</fields></ledvin>";
}

winplat::testing::FreshMachineRoot& Root() {
  static winplat::testing::FreshMachineRoot root;
  return root;
}

void BM_LoadDefinition(benchmark::State& state) {
  Root();
  const std::u16string text = winplat::from_utf8(DefinitionText(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    CXMLParser parser(text);
    if (!parser.InitParser()) std::abort();
    parser.ReleaseParser();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size() * sizeof(char16_t)));
}
BENCHMARK(BM_LoadDefinition)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PugixmlParse(benchmark::State& state) {
  const std::string text = DefinitionText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) std::abort();
    benchmark::DoNotOptimize(document.first_child());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_PugixmlParse)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_DialogQueries(benchmark::State& state) {
  Root();
  CXMLParser parser(winplat::from_utf8(DefinitionText(static_cast<int>(state.range(0)))));
  if (!parser.InitParser()) std::abort();
  std::int64_t queries = 0;
  for (auto _ : state) {
    queries = 0;
    std::u16string required, caption, dependsField, id, clear, sovanta, type;
    for (int position = 0; parser.GetFieldParamByNumber_3(u"field", required, caption, position, dependsField, id,
                                                          clear, sovanta, type);
         ++position) {
      IXMLDOMNodeListPtr entries;
      int count = 0;
      parser.GetListOfNodes_3(caption, entries, count);
      queries += 2;
      for (int entry = 0; entry < count; ++entry) {
        std::u16string entryCaption, entryId;
        parser.GetValueForNode_3(entries, entry, entryCaption);
        parser.GetIDForNode_3(entries, entry, entryId);
        queries += 2;
      }
    }
    benchmark::DoNotOptimize(queries);
  }
  parser.ReleaseParser();
  state.counters["queries"] = static_cast<double>(queries);
  state.counters["time_per_field"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DialogQueries)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
