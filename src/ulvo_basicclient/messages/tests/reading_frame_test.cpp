// The reading frame as tables: each case is a login answer body, read in the default or the strict mode,
// with the error it ends with and what the answer then holds; elements after the answer, which the dispatch
// reads by what their name or xsi:type tells; and single messages read on their own in both modes, where the
// strict mode demands the required members and refuses what no member names.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "soapH.h"
#include "testing/message_fixtures.h"
#include "testing/test_context.h"

namespace {

using ulvo::messages::testing::element_around;
using ulvo::messages::testing::envelope_around;
using ulvo::messages::testing::TestContext;

// The answer's members in wire order, each replaceable by a case.
struct LoginBody {
  // The default body is a complete answer with every member in wire order, so each case changes
  // exactly one string and differs from a full answer only there; the strict case with no change
  // shows that this default passes strict reading.
  std::string session = "<apiLog:clientSessionId>c2Vzc2lvbg==</apiLog:clientSessionId>";
  // Empty by default, so the optional public key is absent unless a case fills it, as the nil case
  // does.
  std::string key;
  std::string version = "<apiLog:serverVersion>1.0</apiLog:serverVersion>";
  std::string type = "<apiLog:serverType>Printer</apiLog:serverType>";
  std::string queue = "<apiLog:clientQueueId>q</apiLog:clientQueueId>";
  std::string localization =
      "<apiLog:defaultLocalization><datLoc:language>en</datLoc:language>"
      "</apiLog:defaultLocalization>";
  std::string unit = "<apiLog:defaultUnit>SI</apiLog:defaultUnit>";
  // Placed after the closing answer tag but still inside the envelope body; the forward-reference
  // case puts the referenced element here, and each after-answer case puts its candidate element
  // here.
  std::string after;  // elements of the body after the answer

  // Concatenates in declaration order, so text a case appends to one member lands right after that
  // member, and text it prepends lands right before it.
  std::string text() const {
    return envelope_around("<apiLog:loginResponse>" + session + key + version + type + queue + localization + unit +
                           "</apiLog:loginResponse>" + after);
  }
};

// A case edits the default body, picks the mode and names the code soap_recv___apiLog__login must
// return; check may be null and runs only on the read answer.
struct FrameCase {
  const char* name;
  std::function<void(LoginBody&)> change;
  bool strict;
  int error;
  std::function<void(const apiLog__LoginResponse&)> check;
};

// Gives the decoded bytes with their length taken from __size, so zero bytes are kept, and an
// empty string for a null value or null buffer.
std::string bytes_of(const xsd__base64Binary* value) {
  return value && value->__ptr ? std::string(reinterpret_cast<const char*>(value->__ptr), value->__size) : "";
}

const FrameCase kCases[] = {
    {"single member given twice keeps the first",
     [](LoginBody& b) { b.version += "<apiLog:serverVersion>2.0</apiLog:serverVersion>"; }, false, SOAP_OK,
     [](const apiLog__LoginResponse& a) { EXPECT_EQ(a.serverVersion, "1.0"); }},
    {"unknown child with children is skipped whole",
     [](LoginBody& b) {
       // The unknown element wraps its own serverVersion; the expected "1.0" shows the reader
       // skipped the whole subtree rather than descending into it and taking the nested value.
       b.version = "<apiLog:extra><apiLog:serverVersion>9.9</apiLog:serverVersion><x><y>deep</y></x></apiLog:extra>" +
                   b.version;
     },
     false, SOAP_OK, [](const apiLog__LoginResponse& a) { EXPECT_EQ(a.serverVersion, "1.0"); }},
    {"child in the envelope namespace", [](LoginBody& b) { b.type += "<SOAP-ENV:Thing/>"; }, false, SOAP_TAG_MISMATCH,
     nullptr},
    {"absent optional member is null", [](LoginBody& b) { b.localization.clear(); }, false, SOAP_OK,
     [](const apiLog__LoginResponse& a) { EXPECT_EQ(a.defaultLocalization, nullptr); }},
    {"nil optional member is null", [](LoginBody& b) { b.key = "<apiLog:serverPublicKey xsi:nil=\"true\"/>"; }, false,
     SOAP_OK, [](const apiLog__LoginResponse& a) { EXPECT_EQ(a.serverPublicKey, nullptr); }},
    {"empty string is empty", [](LoginBody& b) { b.version = "<apiLog:serverVersion/>"; }, false, SOAP_OK,
     [](const apiLog__LoginResponse& a) { EXPECT_EQ(a.serverVersion, ""); }},
    {"nil string is empty", [](LoginBody& b) { b.version = "<apiLog:serverVersion xsi:nil=\"true\"/>"; }, false,
     SOAP_OK, [](const apiLog__LoginResponse& a) { EXPECT_EQ(a.serverVersion, ""); }},
    {"forward reference is filled at the message end",
     [](LoginBody& b) {
       // The member carries only a reference and no content; it is filled from the element with id
       // x, which appears after the answer, and both its language and its country must arrive.
       b.localization = "<apiLog:defaultLocalization href=\"#x\"/>";
       b.after =
           "<loc id=\"x\" xsi:type=\"datLoc:Localization\"><datLoc:language>nl</datLoc:language>"
           "<datLoc:country>BE</datLoc:country></loc>";
     },
     false, SOAP_OK,
     [](const apiLog__LoginResponse& a) {
       // ASSERT ends the lambda before the dereferences below when the reference was left
       // unresolved.
       ASSERT_NE(a.defaultLocalization, nullptr);
       EXPECT_EQ(a.defaultLocalization->language, "nl");
       ASSERT_NE(a.defaultLocalization->country, nullptr);
       EXPECT_EQ(*a.defaultLocalization->country, "BE");
     }},
    {"base64 member typed xsd:string",
     [](LoginBody& b) { b.session = "<apiLog:clientSessionId xsi:type=\"xsd:string\">AAEC</apiLog:clientSessionId>"; },
     false, SOAP_TYPE, nullptr},
    {"base64 member typed under another prefix is read",
     [](LoginBody& b) {
       // The prefix is bound here to the XML Schema namespace, so the type is matched by its
       // namespace and not by the prefix text; compare the case above, where a string type on a
       // base64 member gives SOAP_TYPE.
       b.session =
           "<apiLog:clientSessionId xmlns:schema=\"http://www.w3.org/2001/XMLSchema\" "
           "xsi:type=\"schema:base64Binary\">AAEC</apiLog:clientSessionId>";
     },
     false, SOAP_OK,
     [](const apiLog__LoginResponse& a) { EXPECT_EQ(bytes_of(&a.clientSessionId), std::string("\x00\x01\x02", 3)); }},
    {"strict: a missing required member", [](LoginBody& b) { b.localization.clear(); }, true, SOAP_OCCURS, nullptr},
    {"strict: an unknown child", [](LoginBody& b) { b.version += "<apiLog:extra/>"; }, true, SOAP_TAG_MISMATCH,
     nullptr},
    {"strict: the complete answer reads", [](LoginBody&) {}, true, SOAP_OK,
     [](const apiLog__LoginResponse& a) { EXPECT_EQ(a.clientQueueId, "q"); }},
};

TEST(ReadingFrame, CasesOfTheTable) {
  // Each table row runs in its own iteration; a failed row does not stop the rows after it.
  for (const FrameCase& c : kCases) {
    // Failures inside this iteration, the check lambdas included, are reported with the case name.
    SCOPED_TRACE(c.name);
    LoginBody body;
    // The change must come before text(), which builds the envelope from the current members.
    c.change(body);
    // A fresh context per case, so no objects, mode or input remain from the case before.
    TestContext context;
    // The mode is set before reading starts, so it governs the whole receive.
    if (c.strict) soap_set_imode(context, SOAP_XML_STRICT);
    context.read_from(body.text());
    apiLog__LoginResponse answer;
    // EXPECT rather than ASSERT, so a wrong code is reported and the loop continues with the next
    // case.
    EXPECT_EQ(soap_recv___apiLog__login(context, answer), c.error);
    // HasFailure covers the whole test, so once any case has failed, the checks of later cases are
    // skipped, while their codes are still compared.
    if (c.check && !HasFailure()) c.check(answer);
  }
}

// The objects of that type the context made, oldest first.
std::vector<const void*> objects_of_type(const soap* context, int type) {
  // Walks the context's linked list of managed objects and keeps only entries of the given type.
  std::vector<const void*> objects;
  for (const soap_clist* entry = context->clist; entry; entry = entry->next)
    if (entry->type == type) objects.insert(objects.begin(), entry->ptr);
  return objects;
}

// Each case's element goes into LoginBody::after behind an unchanged, complete answer; check
// receives the context, not the answer, because what it inspects are objects held in the context's
// list.
struct AfterAnswerCase {
  const char* name;
  std::string after;
  bool strict;
  int error;
  std::function<void(const soap*)> check;
};

// The first three cases show the dispatch by xsi:type or by element name; the last two show that
// an unrecognised element is skipped in the default mode and refused in the strict mode.
const AfterAnswerCase kAfterAnswerCases[] = {
    {"an element typed as a printer is kept in the context",
     "<found xsi:type=\"datRes:Printer\"><datRes:resourceId>printer-9</datRes:resourceId>"
     "<datRes:model>WF 9000</datRes:model></found>",
     false, SOAP_OK,
     [](const soap* context) {
       // Exactly one Printer object is expected, because only the trailing element carries that
       // type.
       const auto printers = objects_of_type(context, SOAP_TYPE_datRes__Printer);
       ASSERT_EQ(printers.size(), 1u);
       // The cast from the stored pointer relies on the entry type matching
       // SOAP_TYPE_datRes__Printer, which objects_of_type checked.
       const auto& printer = *static_cast<const datRes__Printer*>(printers[0]);
       EXPECT_EQ(printer.resourceId, "printer-9");
       EXPECT_EQ(printer.model, "WF 9000");
     }},
    {"an element typed xsd:string is a string object", "<note xsi:type=\"xsd:string\">kept</note>", false, SOAP_OK,
     [](const soap* context) {
       // Only some string object is required; the check takes the last one, the newest by
       // objects_of_type's order, as the trailing note is read after the answer.
       const auto strings = objects_of_type(context, SOAP_TYPE_std__string);
       ASSERT_FALSE(strings.empty());
       EXPECT_EQ(*static_cast<const std::string*>(strings.back()), "kept");
     }},
    // A qualified name is read into message memory, not as an object; the strict mode shows it was read.
    {"an element named xsd:QName is read as a qualified name", "<xsd:QName>apiLog:login</xsd:QName>", true, SOAP_OK,
     [](const soap* context) { EXPECT_TRUE(objects_of_type(context, SOAP_TYPE__QName).empty()); }},
    {"an element of no known name or type is skipped", "<apiLog:unheardOf><x>1</x></apiLog:unheardOf>", false, SOAP_OK,
     nullptr},
    // Refused, the stub looks for a fault in its place and finds neither answer nor fault.
    {"strict: an element of no known name or type", "<apiLog:unheardOf/>", true, SOAP_NO_DATA, nullptr},
};

// Same flow as the first test, except that the body stays complete and only the trailing element
// varies.
TEST(ReadingFrame, ElementsAfterTheAnswerByTheirType) {
  for (const AfterAnswerCase& c : kAfterAnswerCases) {
    SCOPED_TRACE(c.name);
    LoginBody body;
    body.after = c.after;
    TestContext context;
    if (c.strict) soap_set_imode(context, SOAP_XML_STRICT);
    context.read_from(body.text());
    apiLog__LoginResponse answer;
    EXPECT_EQ(soap_recv___apiLog__login(context, answer), c.error);
    // The check reads the context before it goes out of scope at the end of the iteration, taking
    // the objects it made with it.
    if (c.check && !HasFailure()) c.check(context);
  }
}

// Reads one message of type T from the context, and checks it when the read succeeded.
using MessageRead = std::function<int(soap*)>;
// std::type_identity_t keeps check out of template deduction, so T is deduced from the read
// function alone and a lambda given as check is then converted to std::function; without it,
// deduction would fail because a lambda is not a std::function.
template <typename T>
MessageRead reads(int (*read)(soap*, T*), std::type_identity_t<std::function<void(const T&)>> check = nullptr) {
  // The read and the check are captured by value, so the returned function can be stored in the
  // static table and called once per mode.
  return [read, check](soap* context) {
    // A new default-constructed message for each call, so the strict pass never sees what the
    // default pass read.
    T message;
    const int error = read(context, &message);
    // The check runs only on SOAP_OK; where strict mode refuses a message, its check applies to
    // the default pass alone.
    if (error == SOAP_OK && check) check(message);
    return error;
  };
}

// Every message is read twice, once per mode, and each mode has its own expected code.
struct SingleTypeCase {
  const char* name;
  std::string message;
  MessageRead read;
  int default_error;
  int strict_error;
};

// Wraps a fixed setting name and the given range in a print capability, so the range cases differ
// only in the range element.
std::string capability_with_range(const std::string& range) {
  return element_around("datCap:printCapability", "<datCap:settingName>Copies</datCap:settingName>" + range);
}

// The four members are read under an untyped resource element, to show that without xsi:type the
// reader builds the base resource and the strict mode refuses the member it does not know.
constexpr char kPrinterMembers[] =
    "<datRes:resourceId>printer-1</datRes:resourceId><datRes:shortDescription>Plotter</datRes:shortDescription>"
    "<datRes:longDescription>Wide</datRes:longDescription><datRes:model>WF 9000</datRes:model>";

// In this table the default mode accepts every message; the strict mode answers SOAP_OCCURS for a
// missing required member and SOAP_TAG_MISMATCH for an unknown child or a single member given
// twice.
const SingleTypeCase kSingleTypeCases[] = {
    {"session status without a reason to log out",
     element_around("apiLog:getClientSessionStatusResponse",
                    "<apiLog:loggedInElapsedTime>10</apiLog:loggedInElapsedTime>"
                    "<apiLog:delayBeforeLoggedOut>20</apiLog:delayBeforeLoggedOut>"),
     reads(soap_read_apiLog__GetClientSessionStatusResponse,
           [](const apiLog__GetClientSessionStatusResponse& m) {
             EXPECT_EQ(m.loggedInElapsedTime, 10);
             EXPECT_EQ(m.delayBeforeLoggedOut, 20);
             EXPECT_EQ(m.reasonToLogout, nullptr);
           }),
     SOAP_OK, SOAP_OK},
    {"session status without its delay",
     element_around("apiLog:getClientSessionStatusResponse",
                    "<apiLog:loggedInElapsedTime>10</apiLog:loggedInElapsedTime>"),
     reads(soap_read_apiLog__GetClientSessionStatusResponse,
           [](const apiLog__GetClientSessionStatusResponse& m) { EXPECT_EQ(m.delayBeforeLoggedOut, 0); }),
     SOAP_OK, SOAP_OCCURS},
    {"logout answer with a child", element_around("apiLog:logoutResponse", "<apiLog:note>bye</apiLog:note>"),
     reads(soap_read_apiLog__LogoutResponse), SOAP_OK, SOAP_TAG_MISMATCH},
    {"queue configuration updates without any child", element_around("apiCap:popQueueConfigurationUpdatesResponse", ""),
     reads(soap_read_apiCap__PopQueueConfigurationUpdatesResponse,
           [](const apiCap__PopQueueConfigurationUpdatesResponse& m) {
             EXPECT_EQ(m.topology, nullptr);
             EXPECT_EQ(m.printResources, nullptr);
           }),
     SOAP_OK, SOAP_OK},
    {"print server configuration without its default queue",
     element_around("apiCap:getPrintServerConfigurationResponse",
                    "<apiCap:topology><datCap:printerServerId>server</datCap:printerServerId></apiCap:topology>"
                    "<apiCap:printResources/>"),
     reads(soap_read_apiCap__GetPrintServerConfigurationResponse,
           [](const apiCap__GetPrintServerConfigurationResponse& m) { EXPECT_EQ(m.defaultQueueId, ""); }),
     SOAP_OK, SOAP_OCCURS},
    {"start of configuration monitoring answered with a child",
     element_around("apiCap:startMonitoringConfigurationsResponse", "<apiCap:note/>"),
     reads(soap_read_apiCap__StartMonitoringConfigurationsResponse), SOAP_OK, SOAP_TAG_MISMATCH},
    {"fault info without its reason", element_around("apiFlt:serviceDeniedFaultInfo", ""),
     reads(soap_read_apiFlt__ServiceDeniedFaultInfo,
           [](const apiFlt__ServiceDeniedFaultInfo& m) { EXPECT_EQ(m.reason, ""); }),
     SOAP_OK, SOAP_OCCURS},
    {"fault info with a second reason keeps the first",
     element_around("apiFlt:serviceDeniedFaultInfo",
                    "<apiFlt:reason>Busy</apiFlt:reason><apiFlt:reason>Closed</apiFlt:reason>"),
     reads(soap_read_apiFlt__ServiceDeniedFaultInfo,
           [](const apiFlt__ServiceDeniedFaultInfo& m) { EXPECT_EQ(m.reason, "Busy"); }),
     SOAP_OK, SOAP_TAG_MISMATCH},
    {"print server topology without its identifier",
     element_around("datCap:topology",
                    "<datCap:queueTopology><datCap:queueId>q</datCap:queueId></datCap:queueTopology>"),
     reads(soap_read_datCap__PrintServerTopology,
           [](const datCap__PrintServerTopology& m) {
             // A missing required text is left empty in the default mode, and the list that
             // follows it is still read.
             EXPECT_EQ(m.printerServerId, "");
             ASSERT_EQ(m.queueTopology.size(), 1u);
           }),
     SOAP_OK, SOAP_OCCURS},
    {"queue topology without its identifier",
     element_around("datCap:topology", "<datCap:printerId>printer-1</datCap:printerId>"),
     reads(soap_read_datCap__QueueTopology, [](const datCap__QueueTopology& m) { EXPECT_EQ(m.queueId, ""); }), SOAP_OK,
     SOAP_OCCURS},
    {"media catalogue without children", element_around("datCap:media", ""),
     reads(soap_read_datCap__MediaCatalogue,
           [](const datCap__MediaCatalogue& m) {
             EXPECT_TRUE(m.rollId.empty());
             EXPECT_TRUE(m.portraitSheetId.empty());
             EXPECT_TRUE(m.landscapeSheetId.empty());
           }),
     SOAP_OK, SOAP_OK},
    {"queue constraints with two queue sets keep the first",
     element_around("datCap:constraints",
                    "<datCap:queue><datCap:resourceIdentifier>first</datCap:resourceIdentifier></datCap:queue>"
                    "<datCap:queue><datCap:resourceIdentifier>second</datCap:resourceIdentifier></datCap:queue>"),
     reads(soap_read_datCap__QueueConstraints,
           [](const datCap__QueueConstraints& m) {
             ASSERT_NE(m.queue, nullptr);
             EXPECT_EQ(m.queue->resourceIdentifier, "first");
           }),
     SOAP_OK, SOAP_TAG_MISMATCH},
    {"range with children and no known xsi:type is the plain range",
     capability_with_range("<datCap:settingRange><datCap:minNumber>1</datCap:minNumber></datCap:settingRange>"),
     reads(soap_read_datCap__PrintSettingCapability,
           [](const datCap__PrintSettingCapability& m) {
             ASSERT_NE(m.settingRange, nullptr);
             // soap_type() reports the type actually built; with no known xsi:type, the range is
             // built as the base range type.
             EXPECT_EQ(m.settingRange->soap_type(), SOAP_TYPE_datCap__PrintSettingRange);
           }),
     SOAP_OK, SOAP_TAG_MISMATCH},
    // The runtime's strict mode wants a required reference filled: nil counts as missing.
    {"nil range is absent", capability_with_range("<datCap:settingRange xsi:nil=\"true\"/>"),
     reads(soap_read_datCap__PrintSettingCapability,
           [](const datCap__PrintSettingCapability& m) { EXPECT_EQ(m.settingRange, nullptr); }),
     SOAP_OK, SOAP_OCCURS},
    {"numbers range without its maximum",
     capability_with_range("<datCap:settingRange xsi:type=\"datCap:PrintSettingSupportedNumbers\">"
                           "<datCap:minNumber>1</datCap:minNumber></datCap:settingRange>"),
     reads(soap_read_datCap__PrintSettingCapability,
           [](const datCap__PrintSettingCapability& m) {
             ASSERT_NE(m.settingRange, nullptr);
             ASSERT_EQ(m.settingRange->soap_type(), SOAP_TYPE_datCap__PrintSettingSupportedNumbers);
             // The downcast depends on the ASSERT_EQ above, which ends the lambda when the built
             // type differs.
             const auto& numbers = static_cast<const datCap__PrintSettingSupportedNumbers&>(*m.settingRange);
             EXPECT_EQ(numbers.minNumber, 1);
             // The absent maximum is left at its zero default, and the default mode does not
             // report it.
             EXPECT_EQ(numbers.maxNumber, 0);
           }),
     SOAP_OK, SOAP_OCCURS},
    {"empty constraint value is present",
     element_around("datCap:printConstraint",
                    "<datCap:constraintName>Margins</datCap:constraintName><datCap:constraintValue/>"),
     reads(soap_read_datCap__PrintSettingConstraint,
           [](const datCap__PrintSettingConstraint& m) { EXPECT_EQ(m.constraintValue, ""); }),
     SOAP_OK, SOAP_OK},
    {"default set without entries",
     element_around("datCap:queue", "<datCap:resourceIdentifier>queue-7</datCap:resourceIdentifier>"),
     reads(soap_read_datCap__PrintSettingDefaults,
           [](const datCap__PrintSettingDefaults& m) { EXPECT_TRUE(m.printDefault.empty()); }),
     SOAP_OK, SOAP_OK},
    {"colour without alpha",
     element_around("datRes:color",
                    "<datRes:red>1</datRes:red><datRes:green>2</datRes:green><datRes:blue>3</datRes:blue>"),
     reads(soap_read_datRes__RgbColor,
           [](const datRes__RgbColor& m) {
             EXPECT_EQ(m.blue, 3);
             EXPECT_EQ(m.alpha, nullptr);
           }),
     SOAP_OK, SOAP_OK},
    {"pen without its colour",
     element_around("datRes:pen", "<datRes:penWidth>35</datRes:penWidth><datRes:penPattern>0</datRes:penPattern>"),
     reads(soap_read_datRes__Pen, [](const datRes__Pen& m) { EXPECT_EQ(m.penColor, nullptr); }), SOAP_OK, SOAP_OCCURS},
    {"resource without xsi:type holding a printer's members",
     element_around("datRes:printResources", std::string("<datRes:resource>") + kPrinterMembers + "</datRes:resource>"),
     reads(soap_read_datRes__PrintResources,
           [](const datRes__PrintResources& m) {
             ASSERT_EQ(m.resource.size(), 1u);
             // Although the members match a printer, the element has no xsi:type and is built as
             // the base resource; longDescription is still read because the base type has that
             // member.
             EXPECT_EQ(m.resource[0]->soap_type(), SOAP_TYPE_datRes__Resource);
             EXPECT_EQ(m.resource[0]->longDescription, "Wide");
           }),
     SOAP_OK, SOAP_TAG_MISMATCH},
    {"queue status without its job count",
     element_around("ns1:queueStatus", "<ns1:queueId>queue-7</ns1:queueId><ns1:queueState>Idle</ns1:queueState>"),
     reads(soap_read_ns1__QueueStatus, [](const ns1__QueueStatus& m) { EXPECT_EQ(m.jobCountInQueue, 0); }), SOAP_OK,
     SOAP_OCCURS},
    {"printer status with two states keeps the first",
     element_around("ns1:printerStatus",
                    "<ns1:printerId>printer-1</ns1:printerId><ns1:printerState>Busy</ns1:printerState>"
                    "<ns1:printerState>Idle</ns1:printerState>"),
     reads(soap_read_ns1__PrinterStatus, [](const ns1__PrinterStatus& m) { EXPECT_EQ(m.printerState, "Busy"); }),
     SOAP_OK, SOAP_TAG_MISMATCH},
    {"media status holding only its queue", element_around("ns1:mediaStatus", "<ns1:queueId>queue-7</ns1:queueId>"),
     reads(soap_read_ns1__MediaStatus,
           [](const ns1__MediaStatus& m) {
             EXPECT_EQ(m.queueId, "queue-7");
             EXPECT_TRUE(m.loadedRollId.empty());
             EXPECT_TRUE(m.unloadedLandscapeSheetId.empty());
           }),
     SOAP_OK, SOAP_OK},
};

TEST(ReadingFrame, SingleMessagesInBothModes) {
  for (const SingleTypeCase& c : kSingleTypeCases) {
    // Each case runs first in the default mode, then in the strict mode.
    for (const bool strict : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (strict ? " (strict)" : ""));
      // A fresh context per pass, so the strict setting of the second pass cannot reach the first
      // pass of the next case.
      TestContext context;
      if (strict) soap_set_imode(context, SOAP_XML_STRICT);
      context.read_from(c.message);
      // The expected code is chosen by the mode of this pass.
      EXPECT_EQ(c.read(context), strict ? c.strict_error : c.default_error);
    }
  }
}

}  // namespace
