// The two polymorphic families as tables: every kind is chosen by its xsi:type, also under a prefix of the
// sender's own; an unknown or absent xsi:type gives the base; written back, each kind carries its own
// xsi:type and the base none.

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "soapH.h"
#include "testing/message_fixtures.h"
#include "testing/test_context.h"

namespace {

using ulvo::messages::testing::TestContext;
using ulvo::messages::testing::with_service_base;

// One table row: the local name sent in xsi:type, and the type id the reader must create for it.
struct Kind {
  const char* local_name;  // of the xsi:type; empty: no xsi:type at all
  int type;
};

// Lists every resource kind, then the base named explicitly, an unknown name, and no xsi:type at
// all. The last three must all read as the base. Row order is the order of the elements sent, and
// results are matched to rows by index.
const Kind kResourceKinds[] = {
    {"PrintServer", SOAP_TYPE_datRes__PrintServer},
    {"Queue", SOAP_TYPE_datRes__Queue},
    {"Printer", SOAP_TYPE_datRes__Printer},
    {"Finisher", SOAP_TYPE_datRes__Finisher},
    {"Emulator", SOAP_TYPE_datRes__Emulator},
    {"Roll", SOAP_TYPE_datRes__Roll},
    {"Sheet", SOAP_TYPE_datRes__Sheet},
    {"MediaType", SOAP_TYPE_datRes__MediaType},
    {"RollSize", SOAP_TYPE_datRes__RollSize},
    {"SheetSize", SOAP_TYPE_datRes__SheetSize},
    {"ColorProfile", SOAP_TYPE_datRes__ColorProfile},
    {"FoldProfile", SOAP_TYPE_datRes__FoldProfile},
    {"Ink", SOAP_TYPE_datRes__Ink},
    {"PenTable", SOAP_TYPE_datRes__PenTable},
    {"Resource", SOAP_TYPE_datRes__Resource},
    {"Unknown", SOAP_TYPE_datRes__Resource},
    {"", SOAP_TYPE_datRes__Resource},
};

// Same shape for the setting range family: all seven named kinds, then an unknown name and no
// xsi:type, both expected as the base range.
const Kind kRangeKinds[] = {
    {"PrintSettingSupportedNumbers", SOAP_TYPE_datCap__PrintSettingSupportedNumbers},
    {"PrintSettingSupportedSizes", SOAP_TYPE_datCap__PrintSettingSupportedSizes},
    {"PrintSettingSupportedCoefficients", SOAP_TYPE_datCap__PrintSettingSupportedCoefficients},
    {"PrintSettingSupportedConstants", SOAP_TYPE_datCap__PrintSettingSupportedConstants},
    {"PrintSettingSupportedResources", SOAP_TYPE_datCap__PrintSettingSupportedResources},
    {"PrintSettingGenericRange", SOAP_TYPE_datCap__PrintSettingGenericRange},
    {"PrintSettingRange", SOAP_TYPE_datCap__PrintSettingRange},
    {"Unknown", SOAP_TYPE_datCap__PrintSettingRange},
    {"", SOAP_TYPE_datCap__PrintSettingRange},
};

// An empty local name (first character '\0') gives no attribute at all. Otherwise prefix "kind"
// and "Roll" give ` xsi:type="kind:Roll"`.
std::string type_attribute(const Kind& kind, const std::string& prefix) {
  return *kind.local_name ? " xsi:type=\"" + prefix + ":" + kind.local_name + "\"" : "";
}

// The xsi:type each element of that name carries in `xml` (empty when none), in document order.
std::vector<std::string> written_types(const std::string& xml, const char* element) {
  pugi::xml_document document;
  // EXPECT rather than ASSERT, because the function returns a value. If parsing fails, the
  // document is empty, no types are collected, and the caller's comparison fails as well.
  EXPECT_TRUE(document.load_string(xml.c_str())) << xml;
  std::vector<std::string> types;
  // local-name() matches the element whatever prefix the writer chose for it.
  for (const pugi::xpath_node& node :
       document.select_nodes(("//*[local-name()='" + std::string(element) + "']").c_str()))
    types.push_back(node.node().attribute("xsi:type").value());
  return types;
}

// The prefix the sender uses for the family's namespace: the table's own or one of its own.
const char* const kPrefixes[] = {"datRes", "kind"};

// For each prefix, one resource element is built per table row. Its resourceId repeats the local
// name, so every object read back can be tied to its row; the row with no xsi:type gets an empty
// id.
TEST(Polymorphism, ResourceKindsByTheirXsiType) {
  for (const char* prefix : kPrefixes) {
    SCOPED_TRACE(prefix);
    std::string resources;
    for (const Kind& kind : kResourceKinds)
      resources += "<datRes:resource" + type_attribute(kind, prefix) + "><datRes:resourceId>" + kind.local_name +
                   "</datRes:resourceId></datRes:resource>";
    TestContext context;
    // Both prefixes are declared for the same namespace, so "kind:Roll" must be resolved through
    // its namespace, not by matching the prefix text.
    context.read_from(
        with_service_base("<datRes:printResources xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xmlns:datRes=\"@ULVO_SERVICE_NAMESPACE_BASE@/sei/api/data/resources\" "
                          "xmlns:kind=\"@ULVO_SERVICE_NAMESPACE_BASE@/sei/api/data/resources\">" +
                          resources + "</datRes:printResources>"));
    datRes__PrintResources list;
    ASSERT_EQ(soap_read_datRes__PrintResources(context, &list), SOAP_OK);
    // Equal counts show that no element was dropped or merged, whatever its xsi:type.
    ASSERT_EQ(list.resource.size(), std::size(kResourceKinds));
    std::vector<std::string> expected_types;
    for (std::size_t i = 0; i < list.resource.size(); ++i) {
      const Kind& kind = kResourceKinds[i];
      EXPECT_EQ(list.resource[i]->soap_type(), kind.type) << kind.local_name;
      EXPECT_EQ(list.resource[i]->resourceId, kind.local_name);
      // The expected written type always uses the "datRes:" prefix, whichever prefix the input
      // used. Base rows expect no xsi:type at all.
      expected_types.push_back(kind.type == SOAP_TYPE_datRes__Resource ? "" : std::string("datRes:") + kind.local_name);
    }
    context.write_to_text();
    ASSERT_EQ(soap_write_datRes__PrintResources(context, &list), SOAP_OK);
    EXPECT_EQ(written_types(context.written(), "resource"), expected_types);
  }
}

// Same check for setting ranges. Each capability holds an empty settingRange element that carries
// only the xsi:type under test.
TEST(Polymorphism, RangeKindsByTheirXsiType) {
  for (const char* prefix : {"datCap", "kind"}) {
    SCOPED_TRACE(prefix);
    std::string entries;
    for (const Kind& kind : kRangeKinds)
      entries += "<datCap:printCapability><datCap:settingName>" + std::string(kind.local_name) +
                 "</datCap:settingName><datCap:settingRange" + type_attribute(kind, prefix) +
                 "/></datCap:printCapability>";
    TestContext context;
    context.read_from(
        with_service_base("<datCap:queue xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xmlns:datCap=\"@ULVO_SERVICE_NAMESPACE_BASE@/sei/api/data/capabilities\" "
                          "xmlns:kind=\"@ULVO_SERVICE_NAMESPACE_BASE@/sei/api/data/capabilities\">"
                          "<datCap:resourceIdentifier>queue</datCap:resourceIdentifier>" +
                          entries + "</datCap:queue>"));
    datCap__PrintSettingCapabilities set;
    ASSERT_EQ(soap_read_datCap__PrintSettingCapabilities(context, &set), SOAP_OK);
    ASSERT_EQ(set.printCapability.size(), std::size(kRangeKinds));
    std::vector<std::string> expected_types;
    for (std::size_t i = 0; i < set.printCapability.size(); ++i) {
      const Kind& kind = kRangeKinds[i];
      // Even an unknown or absent xsi:type must produce a range object, not a null pointer, before
      // its type id is compared.
      ASSERT_NE(set.printCapability[i]->settingRange, nullptr) << kind.local_name;
      EXPECT_EQ(set.printCapability[i]->settingRange->soap_type(), kind.type) << kind.local_name;
      // Rows that read as the base range expect no xsi:type when written. Every other kind expects
      // "datCap:" plus its own local name.
      expected_types.push_back(
          kind.type == SOAP_TYPE_datCap__PrintSettingRange ? "" : std::string("datCap:") + kind.local_name);
    }
    context.write_to_text();
    ASSERT_EQ(soap_write_datCap__PrintSettingCapabilities(context, &set), SOAP_OK);
    // The written xsi:type values are compared in document order, one per settingRange, against
    // the per-row expectations.
    EXPECT_EQ(written_types(context.written(), "settingRange"), expected_types);
  }
}

}  // namespace
