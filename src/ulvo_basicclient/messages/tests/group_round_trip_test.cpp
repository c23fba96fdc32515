// One hand-written instance of each group that no bound operation carries (job tracking, submission,
// control) and of the nested resource records, read and written back unchanged.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "soapH.h"
#include "testing/machine_root_fixture.h"
#include "testing/message_fixtures.h"
#include "testing/test_context.h"
#include "testing/xmllint.h"

namespace {

using namespace ulvo::messages::testing;

// Reads `text` as a T and writes it back; the text written, or nothing when either failed.
template <class T, int (*Read)(soap*, T*), int (*Write)(soap*, const T*)>
std::string read_and_write_back(const std::string& text) {
  TestContext context;
  context.read_from(text);
  T object;
  if (Read(context, &object) != SOAP_OK) return {};
  context.write_to_text();
  if (Write(context, &object) != SOAP_OK) return {};
  return context.written();
}

struct Group {
  const char* fixture;
  std::string (*round_trip)(const std::string&);
};

const Group kGroups[] = {
    {"instances/tracking.xml",
     read_and_write_back<apiTra__PopJobEventsInPrintServerResponse, soap_read_apiTra__PopJobEventsInPrintServerResponse,
                         soap_write_apiTra__PopJobEventsInPrintServerResponse>},
    {"instances/submission.xml",
     read_and_write_back<apiSub__OpenJobSubmissionRequest, soap_read_apiSub__OpenJobSubmissionRequest,
                         soap_write_apiSub__OpenJobSubmissionRequest>},
    {"instances/control.xml",
     read_and_write_back<apiCtl__ScheduleJobCommandRequest, soap_read_apiCtl__ScheduleJobCommandRequest,
                         soap_write_apiCtl__ScheduleJobCommandRequest>},
    {"instances/resources.xml",
     read_and_write_back<datRes__PrintResources, soap_read_datRes__PrintResources, soap_write_datRes__PrintResources>},
};

// The fixture as the runtime would write it: no comments, no indentation between elements.
std::string without_comments_and_indentation(const std::string& text) {
  return std::regex_replace(std::regex_replace(text, std::regex("<!--[^]*?-->"), ""), std::regex(">\\s+<"), "><");
}

class GroupRoundTrip : public winplat::testing::MachineRootTest {};

TEST_F(GroupRoundTrip, EachInstanceIsWrittenBackUnchanged) {
  for (const Group& group : kGroups) {
    SCOPED_TRACE(group.fixture);
    const std::string original = without_comments_and_indentation(fixture_text(group.fixture));
    const std::string written = group.round_trip(original);
    ASSERT_FALSE(written.empty());
    const std::string expected = canonical_xml(root(), original, Canonical::exclusive);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(canonical_xml(root(), written, Canonical::exclusive), expected) << written;
  }
}

}  // namespace
