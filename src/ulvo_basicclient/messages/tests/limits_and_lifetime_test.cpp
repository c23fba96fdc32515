// The bounds of the call context: an answer beyond the message cap, a text beyond the text cap and nesting
// beyond the level bound each end the read with an error. And the context owns what it read: after 10,000
// objects, and after a read that failed half way, deleting its objects and ending its message frees
// everything (the leak check of the sanitizer build sees nothing left).

#include <gtest/gtest.h>

#include <string>

#include "soapH.h"
#include "testing/message_fixtures.h"
#include "testing/test_context.h"

namespace {

using namespace ulvo::messages;
using namespace ulvo::messages::testing;

std::string login_answer(const std::string& version, const std::string& extra = "") {
  return envelope_around(
      "<apiLog:loginResponse><apiLog:clientSessionId>c2Vzc2lvbg==</apiLog:clientSessionId>"
      "<apiLog:serverVersion>" +
      version + "</apiLog:serverVersion>" + extra + "</apiLog:loginResponse>");
}

// `depth` levels of `open` ... `close` around nothing.
std::string nested(int depth, const std::string& open, const std::string& close) {
  std::string opening, closing;
  for (int level = 0; level < depth; ++level) {
    opening += open;
    closing += close;
  }
  return opening + closing;
}

// A SOAP 1.2 receiver's fault whose code nests `depth` subcodes.
std::string fault_with_subcodes(int depth) {
  return "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><env:Fault><env:Code>"
         "<env:Value>env:Receiver</env:Value>" +
         nested(depth, "<env:Subcode><env:Value>env:Busy</env:Value>", "</env:Subcode>") +
         "</env:Code></env:Fault></env:Body></env:Envelope>";
}

int read_login(const std::string& answer) {
  TestContext context;
  context.read_from(answer);
  apiLog__LoginResponse response;
  return soap_recv___apiLog__login(context, response);
}

TEST(Limits, EachBoundEndsTheRead) {
  EXPECT_EQ(read_login(login_answer(std::string(kMaxTextBytes, 'v'))), SOAP_OK);
  EXPECT_NE(read_login(login_answer(std::string(kMaxTextBytes + 1, 'v'))), SOAP_OK);

  // Elements the reader descends into: within the bound the fault is read, beyond it the read ends.
  // (The runtime gives a SOAP 1.2 fault it read its general fault code.)
  EXPECT_EQ(read_login(fault_with_subcodes(kMaxNesting - 8)), SOAP_FAULT);
  const int too_deep = read_login(fault_with_subcodes(kMaxNesting));
  EXPECT_NE(too_deep, SOAP_OK);
  EXPECT_NE(too_deep, SOAP_FAULT);
  // The runtime skips an unknown child's content flat, whatever its depth: nothing grows with it.
  EXPECT_EQ(read_login(login_answer("1.0", nested(100000, "<apiLog:deeper>", "</apiLog:deeper>"))), SOAP_OK);

  // Many small elements, so that no single text reaches its own cap.
  std::string many;
  while (many.size() <= kMaxAnswerBytes) many += "<apiLog:filler>0123456789abcdef</apiLog:filler>";
  EXPECT_NE(read_login(login_answer("1.0", many)), SOAP_OK);
}

// A login answer whose version element carries `count` attributes a0="" a1="" ..., or, spread, whose filler
// elements carry one attribute each, every one of another name.
std::string login_with_attribute_names(int count, bool spread) {
  std::string attributes, fillers;
  for (int name = 0; name < count; ++name) {
    const std::string attribute = " a" + std::to_string(name) + "=\"\"";
    if (spread)
      fillers += "<apiLog:filler" + attribute + "/>";
    else
      attributes += attribute;
  }
  return envelope_around(
      "<apiLog:loginResponse><apiLog:clientSessionId>c2Vzc2lvbg==</apiLog:clientSessionId>"
      "<apiLog:serverVersion" +
      attributes + ">1.0</apiLog:serverVersion>" + fillers + "</apiLog:loginResponse>");
}

TEST(Limits, ManyAttributeNamesEndTheRead) {
  // The runtime would spend some 30 seconds on 60,000 names; the bound ends the read after a few thousand.
  for (const bool spread : {false, true}) {
    SCOPED_TRACE(spread ? "one name per element" : "all names on one element");
    EXPECT_EQ(read_login(login_with_attribute_names(500, spread)), SOAP_OK);
    EXPECT_NE(read_login(login_with_attribute_names(60000, spread)), SOAP_OK);
  }
}

std::string queue_status_with_notes(int notes, const std::string& after_notes) {
  std::string body = "<ns2:getQueueStatusResponse><ns2:queueStatus><ns1:queueId>q</ns1:queueId>";
  for (int note = 0; note < notes; ++note)
    body += "<ns1:queueStateNote><ns1:name>n</ns1:name><ns1:value>" + std::to_string(note) +
            "</ns1:value></ns1:queueStateNote>";
  return envelope_around(body + after_notes + "</ns2:queueStatus></ns2:getQueueStatusResponse>");
}

// A queue status whose notes carry ids, as many as `notes`.
std::string queue_status_with_note_ids(int notes) {
  std::string body = "<ns2:getQueueStatusResponse><ns2:queueStatus><ns1:queueId>q</ns1:queueId>";
  for (int note = 0; note < notes; ++note)
    body += "<ns1:queueStateNote id=\"n" + std::to_string(note) + "\"><ns1:name>n</ns1:name><ns1:value>v" +
            "</ns1:value></ns1:queueStateNote>";
  return envelope_around(body + "</ns2:queueStatus></ns2:getQueueStatusResponse>");
}

// The runtime walks every id it keeps whenever a list grows: 90,000 ids (9 MB) cost it seconds, and more grow
// as their square; the bound ends the read after a few thousand.
TEST(Limits, ManyIdsEndTheRead) {
  const struct {
    int notes;
    bool read;
  } id_cases[] = {{500, true}, {90000, false}};
  for (const auto& c : id_cases) {
    SCOPED_TRACE(c.notes);
    TestContext context;
    context.read_from(queue_status_with_note_ids(c.notes));
    ns2__GetQueueStatusResponse answer;
    const int error = soap_recv___ns2__getQueueStatus(context, answer);
    if (c.read) {
      ASSERT_EQ(error, SOAP_OK);
      ASSERT_NE(answer.queueStatus, nullptr);
      EXPECT_EQ(answer.queueStatus->queueStateNote.size(), static_cast<std::size_t>(c.notes));
    } else {
      EXPECT_NE(error, SOAP_OK);
    }
  }
}

TEST(Lifetime, TheContextFreesEverythingItRead) {
  const struct {
    const char* name;
    std::string answer;
    bool read;
  } cases[] = {
      {"10,000 objects", queue_status_with_notes(10000, "<ns1:jobCountInQueue>1</ns1:jobCountInQueue>"), true},
      {"failed half way", queue_status_with_notes(5000, "<ns1:jobCountInQueue>many</ns1:jobCountInQueue>"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestContext context;
    context.read_from(c.answer);
    ns2__GetQueueStatusResponse answer;
    EXPECT_EQ(soap_recv___ns2__getQueueStatus(context, answer) == SOAP_OK, c.read);
    std::size_t objects = 0;
    for (const soap_clist* entry = context->clist; entry; entry = entry->next) ++objects;
    EXPECT_GT(objects, c.read ? 10000u : 5000u);
    soap_destroy(context);
    soap_end(context);
    EXPECT_EQ(context->clist, nullptr);
  }
}

}  // namespace
