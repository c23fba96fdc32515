// The requests of the fifteen bound operations as the client writes them: each equals its body written by
// hand (compared in canonical form), with no id attributes and no xsi:type, an empty text as an empty
// element and nothing for a null reference; writing twice gives the same bytes.

#include <gtest/gtest.h>

#include "soapH.h"
#include "testing/machine_root_fixture.h"
#include "testing/message_fixtures.h"
#include "testing/operations.h"
#include "testing/test_context.h"
#include "testing/xmllint.h"

namespace {

using namespace ulvo::messages::testing;

class RequestWriting : public winplat::testing::MachineRootTest {};

TEST_F(RequestWriting, EachRequestEqualsItsBodyWrittenByHand) {
  for (const Operation& operation : bound_operations()) {
    SCOPED_TRACE(operation.name);
    TestContext context;
    context.write_to_text();
    ASSERT_EQ(operation.send(context), SOAP_OK);
    const std::string written = context.written();
    const std::string expected = canonical_xml(root(), envelope_around(operation.request_body));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(canonical_xml(root(), written), expected) << written;
    EXPECT_EQ(written.find(" id="), std::string::npos);
    EXPECT_EQ(written.find("xsi:type"), std::string::npos);

    context.write_to_text();
    ASSERT_EQ(operation.send(context), SOAP_OK);
    EXPECT_EQ(context.written(), written);
  }
}

// A request from freshly constructed objects: the session identifier without bytes is an empty element,
// every text an empty element, every null reference nothing.
TEST_F(RequestWriting, AFreshRequestWritesEmptyElementsAndNoNullReferences) {
  TestContext context;
  context.write_to_text();
  ns2__GetQueueStatusRequest request;
  ASSERT_EQ(soap_send___ns2__getQueueStatus(context, "", nullptr, &request), SOAP_OK);
  EXPECT_EQ(canonical_xml(root(), context.written()),
            canonical_xml(root(), envelope_around("<ns2:getQueueStatusRequest><ns2:clientSessionId/><ns2:queueId/>"
                                                  "</ns2:getQueueStatusRequest>")));
}

}  // namespace
