// The queries of the accounting field model and the queue parser through the DOM document
// ("Msxml2.DOMDocument"): a field by id in a 1,000-field definition, a setting's allowed values and the media
// by position in a 200 KB queue document. Each beside the same query compiled once with pugixml's XPath and
// run on the same text, so that the pattern translation and the DOM objects show as the difference.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "base/winplat.h"
#include "testing/machine_root_fixture.h"
#include "xml/msxml2.h"

namespace {

constexpr int kFields = 1000;
constexpr std::size_t kQueueBytes = 200 * 1024;
constexpr char16_t kWantedField[] = u"F0500";

std::string DefinitionText() {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ledvin><ticket/><fields>";
  for (int i = 0; i < kFields; ++i) {
    char id[8];
    std::snprintf(id, sizeof id, "F%04d", i);
    text += std::string("<field id=\"") + id + "\" type=\"enum\" required=\"no\"><caption>Field " +
            std::to_string(i) + "</caption><metadata type=\"enum\"><enumeration>";
    for (int v = 0; v < 3; ++v)
      text += "<enumvalue id=\"V" + std::to_string(v) + "\"><caption>Value " + std::to_string(v) +
              "</caption></enumvalue>";
    text += "</enumeration></metadata></field>";
  }
  return text + "</fields></ledvin>";
}

// Settings with their allowed values, then media until the document is 200 KB.
std::string QueueText() {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QueueCapabilities><Queue QueueVersion=\"3\"/>";
  for (int s = 0; s < 40; ++s) {
    const std::string id = s == 20 ? "ID_ColorMode" : "ID_Setting" + std::to_string(s);
    text += "<Setting ID=\"" + id + "\" Type=\"EnumRange\" DefaultValue=\"" + id + "_0\"><Enumeration>";
    for (int v = 0; v < 8; ++v) text += "<AllowedValue>" + id + "_" + std::to_string(v) + "</AllowedValue>";
    text += "</Enumeration></Setting>";
  }
  text += "<MediaList>";
  for (int m = 0; text.size() < kQueueBytes; ++m)
    text += "<Media ID=\"Media" + std::to_string(m) + "\" FriendlyName=\"Media number " + std::to_string(m) +
            "\" Unit=\"Roll\" Material=\"PlainPaper\"/>";
  return text + "</MediaList></QueueCapabilities>";
}

// Both documents, loaded into the DOM (in a fresh machine root) and into pugixml.
class QueryFixture {
 public:
  QueryFixture() {
    CoInitialize(nullptr);
    definition_ = Load(DefinitionText(), definition_tree_);
    queue_ = Load(QueueText(), queue_tree_);
    media_count_ = queue_->selectNodes(u"//MediaList/Media")->Getlength();
  }
  ~QueryFixture() {
    definition_ = nullptr;
    queue_ = nullptr;
    CoUninitialize();
  }

  IXMLDOMDocumentPtr definition_;
  IXMLDOMDocumentPtr queue_;
  pugi::xml_document definition_tree_;
  pugi::xml_document queue_tree_;
  long media_count_ = 0;

 private:
  static IXMLDOMDocumentPtr Load(const std::string& text, pugi::xml_document& tree) {
    IXMLDOMDocumentPtr document;
    document.CreateInstance(u"Msxml2.DOMDocument");
    document->PutresolveExternals(VARIANT_FALSE);
    document->PutvalidateOnParse(VARIANT_FALSE);
    document->Putasync(VARIANT_FALSE);
    if (document->loadXML(_bstr_t(winplat::from_utf8(text).c_str())) != VARIANT_TRUE) std::abort();
    tree.load_buffer(text.data(), text.size());
    return document;
  }

  winplat::testing::FreshMachineRoot root_;  // in place before the constructor loads the documents
};

QueryFixture& Fixture() {
  static QueryFixture fixture;
  return fixture;
}

// The field model compares ids in its own code: every field, then its id attribute.
void BM_FieldByIdDom(benchmark::State& state) {
  const IXMLDOMElementPtr root = Fixture().definition_->GetdocumentElement();
  for (auto _ : state) {
    const IXMLDOMNodeListPtr fields = root->selectNodes(u"//field");
    IXMLDOMNodePtr found;
    for (long i = 0, count = fields->Getlength(); i < count && !found; ++i) {
      const IXMLDOMNodePtr field = fields->Getitem(i);
      const IXMLDOMNodePtr id = field->Getattributes()->getNamedItem(u"id");
      if (id && _bstr_t(id->GetnodeValue()) == kWantedField) found = field;
    }
    benchmark::DoNotOptimize(found.GetInterfacePtr());
  }
}
BENCHMARK(BM_FieldByIdDom);

void BM_FieldByIdPugixml(benchmark::State& state) {
  const pugi::xpath_query fields("//field");
  const pugi::xml_node root = Fixture().definition_tree_.document_element();
  const std::string wanted = winplat::to_utf8(kWantedField);
  for (auto _ : state) {
    pugi::xml_node found;
    for (const pugi::xpath_node& field : fields.evaluate_node_set(root)) {
      if (wanted == field.node().attribute("id").value()) {
        found = field.node();
        break;
      }
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FieldByIdPugixml);

constexpr char16_t kAllowedValues[] = u"//Setting[@ID=\"ID_ColorMode\"]//AllowedValue";

// A setting's allowed values: the list, then the text of each.
void BM_AllowedValuesDom(benchmark::State& state) {
  const IXMLDOMElementPtr root = Fixture().queue_->GetdocumentElement();
  for (auto _ : state) {
    const IXMLDOMNodeListPtr values = root->selectNodes(kAllowedValues);
    for (long i = 0, count = values->Getlength(); i < count; ++i)
      benchmark::DoNotOptimize(_bstr_t(values->Getitem(i)->GetfirstChild()->GetnodeValue()).length());
  }
}
BENCHMARK(BM_AllowedValuesDom);

void BM_AllowedValuesPugixml(benchmark::State& state) {
  const pugi::xpath_query values(winplat::to_utf8(kAllowedValues).c_str());
  const pugi::xml_node root = Fixture().queue_tree_.document_element();
  for (auto _ : state) {
    for (const pugi::xpath_node& value : values.evaluate_node_set(root))
      benchmark::DoNotOptimize(std::strlen(value.node().child_value()));
  }
}
BENCHMARK(BM_AllowedValuesPugixml);

// Every medium by its position, one pattern per position ("MediaList/Media[n]"), and its ID.
void BM_MediaByPositionDom(benchmark::State& state) {
  QueryFixture& fixture = Fixture();
  const IXMLDOMElementPtr root = fixture.queue_->GetdocumentElement();
  for (auto _ : state) {
    for (long n = 0; n < fixture.media_count_; ++n) {
      const std::u16string pattern = u"//MediaList/Media[" + winplat::from_utf8(std::to_string(n)) + u"]";
      const IXMLDOMNodePtr medium = root->selectSingleNode(pattern.c_str());
      benchmark::DoNotOptimize(_bstr_t(medium->Getattributes()->getNamedItem(u"ID")->GetnodeValue()).length());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * fixture.media_count_);
}
BENCHMARK(BM_MediaByPositionDom)->Unit(benchmark::kMillisecond);

void BM_MediaByPositionPugixml(benchmark::State& state) {
  QueryFixture& fixture = Fixture();
  std::vector<pugi::xpath_query> queries;
  for (long n = 0; n < fixture.media_count_; ++n)
    queries.emplace_back(("//MediaList/Media[" + std::to_string(n + 1) + "]").c_str());
  const pugi::xml_node root = fixture.queue_tree_.document_element();
  for (auto _ : state) {
    for (const pugi::xpath_query& query : queries)
      benchmark::DoNotOptimize(std::strlen(query.evaluate_node(root).node().attribute("ID").value()));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * fixture.media_count_);
}
BENCHMARK(BM_MediaByPositionPugixml)->Unit(benchmark::kMillisecond);

}  // namespace
