// The controller's finisher document with 1,000 fold programs read into a fold-program collection (COM, the
// DOM document, the walk over every program and setting, the copies into the collection), beside one
// pugixml parse of the same bytes. The reader should stay within a small multiple of the parse.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <pugixml.hpp>
#include <string>

#include "base/winplat.h"
#include "finishing/fold_templates.h"
#include "finishing/fold_templates_msxml_node.h"
#include "testing/machine_root_fixture.h"

namespace {

// BM_ReadFoldPrograms checks the read collection's count against this number.
constexpr int kPrograms = 1000;

// Each program has a name and six settings; FoldOperation alternates between FanFold for even and
// CrossFold for odd i, and FoldPackageWidth is 18000 plus i, so no two programs are identical.
std::string FinisherDocument() {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<finisher><finisherDescription><name>Folder</name>"
      "</finisherDescription><finisherStatus><state>ready</state></finisherStatus>"
      "<finisherProcessingSupported><foldPrograms>\n";
  for (int i = 0; i < kPrograms; ++i) {
    const std::string n = std::to_string(i);
    text += "  <foldProgram>\n    <foldProgramName>Fold program " + n +
            "</foldProgramName>\n    <foldProgramDirectives>\n"
            "      <setting name=\"FoldOperation\" value=\"" +
            (i % 2 ? "CrossFold" : "FanFold") +
            "\"/>\n"
            "      <setting name=\"FoldMethod\" value=\"WithBindingStrip\"/>\n"
            "      <setting name=\"FoldPackageWidth\" value=\"" +
            std::to_string(18000 + i) +
            "\"/>\n"
            "      <setting name=\"FoldPackageHeight\" value=\"29700\"/>\n"
            "      <setting name=\"FoldBindingStripWidth\" value=\"2500\"/>\n"
            "      <setting name=\"FoldOption\" value=\"None\"/>\n"
            "    </foldProgramDirectives>\n  </foldProgram>\n";
  }
  return text + "</foldPrograms></finisherProcessingSupported></finisher>\n";
}

winplat::testing::FreshMachineRoot& Root() {
  // The static is built on the first call and kept for every later run.
  static winplat::testing::FreshMachineRoot root;
  return root;
}

void BM_ReadFoldPrograms(benchmark::State& state) {
  // Calling Root() before the loop keeps its construction out of the timing.
  Root();
  const std::string document = FinisherDocument();
  // The UTF-8 to UTF-16 conversion happens once, outside the timed loop.
  const std::u16string text = winplat::from_utf8(document);
  for (auto _ : state) {
    CFoldTemplates templates;
    // The node is built inside the loop, so parsing the document is timed along with
    // ReadTemplates.
    CFoldTemplatesMSXMLNode node(text);
    node.ReadTemplates(&templates);
    // Aborting when the count is wrong stops a broken reader from reporting a fast but meaningless
    // time.
    if (templates.GetCount() != kPrograms) std::abort();
    benchmark::DoNotOptimize(templates.GetTemplates());
  }
  // Both benchmarks count the UTF-8 document's size, so their bytes per second are comparable.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(document.size()));
}
BENCHMARK(BM_ReadFoldPrograms)->Unit(benchmark::kMillisecond);

void BM_PugixmlParse(benchmark::State& state) {
  const std::string document = FinisherDocument();
  for (auto _ : state) {
    pugi::xml_document parsed;
    // Aborting on a failed parse keeps the baseline honest.
    if (!parsed.load_buffer(document.data(), document.size())) std::abort();
    benchmark::DoNotOptimize(parsed.first_child());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(document.size()));
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);

}  // namespace
