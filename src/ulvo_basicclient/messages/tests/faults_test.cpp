// SOAP faults and header entries as a table: each case is a whole answer to a login, read by the generated
// receive function, with the error the call ends with and what the context's fault record then holds.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "soapH.h"
#include "testing/message_fixtures.h"
#include "testing/test_context.h"

namespace {

using ulvo::messages::testing::envelope_around;
using ulvo::messages::testing::TestContext;

// The body a successful login would carry, so that in the header cases only the header entry
// decides the error.
constexpr char kLoginAnswer[] =
    "<apiLog:loginResponse><apiLog:clientSessionId>c2Vzc2lvbg==</apiLog:clientSessionId>"
    "<apiLog:serverVersion>1.0</apiLog:serverVersion></apiLog:loginResponse>";

// A SOAP 1.1 fault; `before_code` comes first inside the fault, `declarations` go on the fault element.
std::string soap11_fault(const std::string& code, const std::string& detail, const std::string& declarations = "",
                         const std::string& before_code = "") {
  // faultcode and faultstring are unqualified, as SOAP 1.1 writes them, and the faultstring is
  // always "refused".
  return envelope_around("<SOAP-ENV:Fault" + declarations + ">" + before_code + "<faultcode>" + code +
                         "</faultcode><faultstring>refused</faultstring>" + detail + "</SOAP-ENV:Fault>");
}

// A SOAP 1.2 envelope, its prefixes bound as the controller might bind them.
std::string soap12_fault(const std::string& inside) {
  // Uses its own prefix flt for the faults namespace; the subcode the check later reads as
  // apiFlt:NoSuchQueue shows that flt resolves to that namespace.
  return ulvo::messages::testing::with_service_base(
      "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\" "
      "xmlns:flt=\"@ULVO_SERVICE_NAMESPACE_BASE@/sei/api/faults\"><env:Body><env:Fault>" +
      inside + "</env:Fault></env:Body></env:Envelope>");
}

// The typed fault infos of a detail, one letter each in the record's order: which are set.
std::string fault_infos_set(const SOAP_ENV__Detail& d) {
  // Eleven members in a fixed order; for example "01000000000" means only noSuchQueueFaultInfo,
  // the second, is set.
  const void* infos[] = {d.apiFlt__noSuchClientSessionFaultInfo,     d.apiFlt__noSuchQueueFaultInfo,
                         d.apiFlt__serviceDeniedFaultInfo,           d.apiFlt__noSuchJobCommandFaultInfo,
                         d.apiFlt__noSuchClientProfileFaultInfo,     d.apiFlt__invalidJobSpecificationFaultInfo,
                         d.apiFlt__missingDocumentFaultInfo,         d.apiFlt__noSuchDocumentFaultInfo,
                         d.apiFlt__noSuchSubmissionSessionFaultInfo, d.apiFlt__receptionFailureFaultInfo,
                         d.apiFlt__transferUnexpectedFaultInfo};
  std::string set;
  for (const void* info : infos) set += info ? '1' : '0';
  return set;
}

// One row: the whole answer text, the error the login receive call must return, and an optional
// check run on the context afterwards; nullptr means the error is all there is to check.
struct FaultCase {
  const char* name;
  std::string answer;
  int error;
  std::function<void(soap*)> check;
};

TEST(Faults, CasesOfTheTable) {
  // The error column shows how the code is classed: Client gives SOAP_CLI_FAULT and Server gives
  // SOAP_SVR_FAULT whatever prefix names the envelope namespace, while a code in another namespace
  // gives SOAP_FAULT.
  const FaultCase cases[] = {
      {"SOAP 1.1 fault with a typed detail",
       soap11_fault("SOAP-ENV:Client",
                    "<detail><apiFlt:noSuchQueueFaultInfo><apiFlt:reason>QueueNotFound"
                    "</apiFlt:reason></apiFlt:noSuchQueueFaultInfo></detail>"),
       SOAP_CLI_FAULT,
       [](soap* s) {
         // An ASSERT in a check returns only from the lambda, not from the loop over the cases.
         ASSERT_NE(s->fault, nullptr);
         EXPECT_STREQ(s->fault->faultcode, "SOAP-ENV:Client");
         EXPECT_STREQ(s->fault->faultstring, "refused");
         ASSERT_NE(s->fault->detail, nullptr);
         EXPECT_EQ(fault_infos_set(*s->fault->detail), "01000000000");
         EXPECT_EQ(s->fault->detail->apiFlt__noSuchQueueFaultInfo->reason, "QueueNotFound");
       }},
      {"SOAP 1.1 server fault under a prefix of its own",
       soap11_fault("e:Server", "", " xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\""), SOAP_SVR_FAULT,
       [](soap* s) { EXPECT_STREQ(s->fault->faultcode, "SOAP-ENV:Server"); }},
      {"SOAP 1.1 fault whose code is in another namespace",
       soap11_fault("vendor:Busy", "", " xmlns:vendor=\"urn:vendor\""), SOAP_FAULT, nullptr},
      {"SOAP 1.2 fault with a subcode",
       soap12_fault("<env:Code><env:Value>env:Sender</env:Value><env:Subcode><env:Value>flt:NoSuchQueue</env:Value>"
                    "</env:Subcode></env:Code><env:Reason><env:Text xml:lang=\"en\">no queue</env:Text>"
                    "</env:Reason><env:Detail><flt:noSuchQueueFaultInfo>"
                    "<flt:reason>QueueNotFound</flt:reason></flt:noSuchQueueFaultInfo></env:Detail>"),
       SOAP_FAULT,  // the runtime gives a SOAP 1.2 sender's fault its general fault code

       [](soap* s) {
         ASSERT_NE(s->fault, nullptr);
         ASSERT_NE(s->fault->SOAP_ENV__Code, nullptr);
         // The record names SOAP 1.2 codes with the table's SOAP-ENV prefix, and it renames the
         // subcode's flt prefix to apiFlt, the table's id for the faults namespace.
         EXPECT_STREQ(s->fault->SOAP_ENV__Code->SOAP_ENV__Value, "SOAP-ENV:Sender");
         ASSERT_NE(s->fault->SOAP_ENV__Code->SOAP_ENV__Subcode, nullptr);
         EXPECT_STREQ(s->fault->SOAP_ENV__Code->SOAP_ENV__Subcode->SOAP_ENV__Value, "apiFlt:NoSuchQueue");
         ASSERT_NE(s->fault->SOAP_ENV__Reason, nullptr);
         EXPECT_STREQ(s->fault->SOAP_ENV__Reason->SOAP_ENV__Text, "no queue");
         ASSERT_NE(s->fault->SOAP_ENV__Detail, nullptr);
         // The 1.2 Detail fills the same typed members as a 1.1 detail, here the second.
         EXPECT_EQ(fault_infos_set(*s->fault->SOAP_ENV__Detail), "01000000000");
       }},
      {"header entry marked mustUnderstand",
       envelope_around(kLoginAnswer, "<apiLog:session SOAP-ENV:mustUnderstand=\"1\">x</apiLog:session>"),
       SOAP_MUSTUNDERSTAND, nullptr},
      {"header entry not marked mustUnderstand", envelope_around(kLoginAnswer, "<apiLog:session>x</apiLog:session>"),
       SOAP_OK, nullptr},
      {"detail with two unknown elements keeps the first as literal text",
       soap11_fault("SOAP-ENV:Server",
                    "<detail><v:info xmlns:v=\"urn:vendor\">first</v:info>"
                    "<v:more xmlns:v=\"urn:vendor\">second</v:more></detail>"),
       SOAP_SVR_FAULT,
       [](soap* s) {
         ASSERT_NE(s->fault->detail, nullptr);
         ASSERT_NE(s->fault->detail->__any, nullptr);
         // __any holds the first unknown child as literal XML; the second child, also unknown, is
         // not added to it and sets no typed member.
         const std::string literal = s->fault->detail->__any;
         EXPECT_NE(literal.find("first"), std::string::npos) << literal;
         EXPECT_EQ(literal.find("second"), std::string::npos) << literal;
         EXPECT_EQ(fault_infos_set(*s->fault->detail), "00000000000");
       }},
      // The runtime's dispatch for the detail's typed pair takes a child named after the pair's member.
      {"detail child taken by the dispatch through its xsi:type",
       soap11_fault("SOAP-ENV:Client",
                    "<detail><fault xsi:type=\"apiFlt:ServiceDeniedFaultInfo\">"
                    "<apiFlt:reason>Busy</apiFlt:reason></fault></detail>"),
       SOAP_CLI_FAULT,
       [](soap* s) {
         ASSERT_NE(s->fault->detail, nullptr);
         const SOAP_ENV__Detail& detail = *s->fault->detail;
         EXPECT_EQ(fault_infos_set(detail), "00000000000");
         // The element named fault is dispatched on its xsi:type: __type records the type id, and
         // fault points to the object read instead of one of the eleven named members.
         ASSERT_EQ(detail.__type, SOAP_TYPE_apiFlt__ServiceDeniedFaultInfo);
         ASSERT_NE(detail.fault, nullptr);
         EXPECT_EQ(static_cast<const apiFlt__ServiceDeniedFaultInfo*>(detail.fault)->reason, "Busy");
         // __any may be null or empty here, and mapping null to an empty text accepts both.
         EXPECT_STREQ(detail.__any ? detail.__any : "", "");  // nothing left for the literal member
       }},
      {"typed detail child of another name is kept as literal text",
       soap11_fault("SOAP-ENV:Client",
                    "<detail><apiFlt:denial xsi:type=\"apiFlt:ServiceDeniedFaultInfo\">"
                    "<apiFlt:reason>Busy</apiFlt:reason></apiFlt:denial></detail>"),
       SOAP_CLI_FAULT,
       [](soap* s) {
         ASSERT_NE(s->fault->detail, nullptr);
         const SOAP_ENV__Detail& detail = *s->fault->detail;
         EXPECT_EQ(fault_infos_set(detail), "00000000000");
         // Same xsi:type under another element name: there is no dispatch, so fault stays null and
         // the whole element, reason included, goes to __any.
         EXPECT_EQ(detail.fault, nullptr);
         ASSERT_NE(detail.__any, nullptr);
         EXPECT_NE(std::string(detail.__any).find("Busy"), std::string::npos) << detail.__any;
       }},
      // The fault cannot be read: the body holds neither answer nor fault, which the runtime reports as no data.
      {"fault with a header inside", soap11_fault("SOAP-ENV:Server", "", "", "<SOAP-ENV:Header/>"), SOAP_NO_DATA,
       nullptr},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestContext context;
    // A fresh context for each case, so no fault record or message memory carries over.
    context.read_from(c.answer);
    apiLog__LoginResponse answer;
    // The generated receive function reads the whole answer envelope and returns the error that
    // ends it, which is SOAP_OK for a normal login answer.
    EXPECT_EQ(soap_recv___apiLog__login(context, answer), c.error);
    // HasFailure is true after any failure so far in this test, so checks run only while every
    // earlier expectation has passed.
    if (c.check && !HasFailure()) c.check(context);
  }
}

}  // namespace
