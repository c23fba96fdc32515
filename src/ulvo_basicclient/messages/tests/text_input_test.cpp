// The test context's text input, which the benchmarks read in rounds: after a rewind the same answer is read
// again from its start, and a text that stops half way ends the read at its end instead of waiting for more.

#include <gtest/gtest.h>

#include <string>

#include "soapH.h"
#include "testing/message_fixtures.h"
#include "testing/test_context.h"

namespace {

using ulvo::messages::testing::fixture_text;
using ulvo::messages::testing::TestContext;

TEST(TextInput, ARewoundTextIsReadAgainFromItsStart) {
  TestContext context;
  context.read_from(fixture_text("queue_status.xml"));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    context.rewind_input();
    ns2__GetQueueStatusResponse answer;
    ASSERT_EQ(soap_recv___ns2__getQueueStatus(context, answer), SOAP_OK) << context->error;
    ASSERT_NE(answer.queueStatus, nullptr);
    EXPECT_EQ(answer.queueStatus->queueId, "queue-7");
    ASSERT_NE(answer.printResources, nullptr);
    EXPECT_EQ(answer.printResources->resource.size(), 1u);
    soap_destroy(context);
    soap_end(context);
  }
}

TEST(TextInput, ATextCutHalfWayEndsTheRead) {
  const std::string whole = fixture_text("queue_status.xml");
  TestContext context;
  context.read_from(whole.substr(0, whole.size() / 2));
  ns2__GetQueueStatusResponse answer;
  EXPECT_EQ(soap_recv___ns2__getQueueStatus(context, answer), SOAP_EOF);
}

}  // namespace
