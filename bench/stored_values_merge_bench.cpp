// The merge of the user's stored accounting values into field definitions of 50, 500 and 5,000 fields, with a
// stored value for every field (half of them list fields, whose values are checked against their entries),
// beside one load of the same document. Every stored item asks whole-document questions (the field by id,
// the caption's occurrences, its owner), which the parser's field index answers without a walk over the
// document, and the stored texts are read and changed through item edits, each text read once; so the merge
// grows with the number of fields: 5,000 fields within 15 times the cost of 500. The second merge finds a
// stored value of a field the document no longer has beside every field's, and drops them all in its one
// pass. The printer has no store here, so the merge's writes cost nothing and every pass sees the same values.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "base/winplat.h"
#include "parser/xml_parser.h"
#include "settings/xml_string.h"
#include "testing/machine_root_fixture.h"

namespace {

constexpr int kEntriesPerList = 5;

struct Definition {
  std::u16string document;
  CXMLString ticket;
  CXMLString display;
  // The merge's texts are read whole from the store, as the dialog and the job-time merge read them.
  void ReadStored(CXMLString& ticketValues, CXMLString& displayValues) const {
    ticketValues.SetText(ticket.GetText());
    displayValues.SetText(display.GetText());
  }
};

// With `dropped`, a stored value of a field the document does not have stands beside every field's.
Definition MakeDefinition(int fields, bool dropped = false) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ledvin><ticket/><fields>";
  Definition definition;
  for (int i = 0; i < fields; ++i) {
    const std::string n = std::to_string(i);
    const std::u16string id = winplat::from_utf8("F" + n);
    if (dropped) {
      const std::u16string gone = winplat::from_utf8("Gone" + n);
      definition.ticket.SetItem(gone, winplat::from_utf8("G" + n));
      definition.display.SetItem(gone, winplat::from_utf8("Gone " + n));
    }
    if (i % 2 == 0) {
      text += "<field id=\"F" + n + "\" type=\"text\" required=\"always\"><caption>Field " + n +
              "</caption><metadata type=\"text\"/></field>";
      definition.ticket.SetItem(id, winplat::from_utf8("text " + n));
      definition.display.SetItem(id, winplat::from_utf8("text " + n));
      continue;
    }
    text += "<field id=\"F" + n + "\" type=\"enum\" required=\"no\"><caption>Field " + n +
            "</caption><metadata type=\"enum\"><enumeration>";
    for (int v = 0; v < kEntriesPerList; ++v) {
      const std::string entry = n + "-" + std::to_string(v);
      text += "<enumvalue id=\"V" + entry + "\"><caption>Entry " + entry + "</caption></enumvalue>";
    }
    text += "</enumeration></metadata></field>";
    definition.ticket.SetItem(id, winplat::from_utf8("V" + n + "-2"));
    definition.display.SetItem(id, winplat::from_utf8("Entry " + n + "-2"));
  }
  definition.document = winplat::from_utf8(text + "</fields></ledvin>");
  return definition;
}

winplat::testing::FreshMachineRoot& Root() {
  static winplat::testing::FreshMachineRoot root;
  return root;
}

void BM_LoadDefinition(benchmark::State& state) {
  Root();
  const Definition definition = MakeDefinition(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CXMLParser parser(definition.document);
    if (!parser.InitParser()) std::abort();
    parser.ReleaseParser();
  }
}
BENCHMARK(BM_LoadDefinition)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void MergeStoredValues(benchmark::State& state, bool dropped) {
  Root();
  const Definition definition = MakeDefinition(static_cast<int>(state.range(0)), dropped);
  CXMLParser parser(definition.document);
  if (!parser.InitParser()) std::abort();
  for (auto _ : state) {
    CXMLString ticket, display;
    definition.ReadStored(ticket, display);
    // Every field's value is valid and every required field filled: only the values of no field go.
    if (parser.ApplyStoredValues(ticket, display) != 1) std::abort();
    benchmark::DoNotOptimize(display.GetText().size());
  }
  parser.ReleaseParser();
  state.counters["time_per_field"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ApplyStoredValues(benchmark::State& state) { MergeStoredValues(state, false); }
BENCHMARK(BM_ApplyStoredValues)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ApplyStoredValuesDroppingHalf(benchmark::State& state) { MergeStoredValues(state, true); }
BENCHMARK(BM_ApplyStoredValuesDroppingHalf)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
