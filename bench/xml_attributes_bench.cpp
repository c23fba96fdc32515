// Loading a 1 MB document that is one element with its attributes (about 90,000 of them) through the DOM
// document ("Msxml2.DOMDocument"), beside a plain pugixml parse of the same text: the checks of the DOM's
// rules, among them that no attribute repeats, show as the difference and stay within a few times the parse.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "base/winplat.h"
#include "testing/machine_root_fixture.h"
#include "xml/msxml2.h"

namespace {

constexpr std::size_t kDocumentBytes = 1024 * 1024;

std::string ManyAttributesText() {
  std::string text = "<settings";
  for (int i = 0; text.size() < kDocumentBytes; ++i) text += " s" + std::to_string(i) + "=\"on\"";
  return text + "/>";
}

void BM_LoadManyAttributesDom(benchmark::State& state) {
  static winplat::testing::FreshMachineRoot root;
  const std::string text = ManyAttributesText();
  const _bstr_t document_text(winplat::from_utf8(text).c_str());
  CoInitialize(nullptr);
  {
    IXMLDOMDocumentPtr document;
    document.CreateInstance(u"Msxml2.DOMDocument");
    document->PutresolveExternals(VARIANT_FALSE);
    document->PutvalidateOnParse(VARIANT_FALSE);
    document->Putasync(VARIANT_FALSE);
    for (auto _ : state) {
      if (document->loadXML(document_text) != VARIANT_TRUE) std::abort();
    }
  }
  CoUninitialize();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadManyAttributesDom)->Unit(benchmark::kMillisecond);

void BM_LoadManyAttributesPugixml(benchmark::State& state) {
  const std::string text = ManyAttributesText();
  for (auto _ : state) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) std::abort();
    benchmark::DoNotOptimize(document.first_child().first_attribute().value());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadManyAttributesPugixml)->Unit(benchmark::kMillisecond);

}  // namespace
