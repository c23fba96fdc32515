// The reading frame as a table: each case is a login answer body, read in the default or the strict mode,
// with the error it ends with and what the answer then holds.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "soapH.h"
#include "testing/message_fixtures.h"
#include "testing/test_context.h"

namespace {

using ulvo::messages::testing::envelope_around;
using ulvo::messages::testing::TestContext;

// The answer's members in wire order, each replaceable by a case.
struct LoginBody {
  std::string session = "<apiLog:clientSessionId>c2Vzc2lvbg==</apiLog:clientSessionId>";
  std::string key;
  std::string version = "<apiLog:serverVersion>1.0</apiLog:serverVersion>";
  std::string type = "<apiLog:serverType>Printer</apiLog:serverType>";
  std::string queue = "<apiLog:clientQueueId>q</apiLog:clientQueueId>";
  std::string localization =
      "<apiLog:defaultLocalization><datLoc:language>en</datLoc:language>"
      "</apiLog:defaultLocalization>";
  std::string unit = "<apiLog:defaultUnit>SI</apiLog:defaultUnit>";
  std::string after;  // elements of the body after the answer

  std::string text() const {
    return envelope_around("<apiLog:loginResponse>" + session + key + version + type + queue + localization + unit +
                           "</apiLog:loginResponse>" + after);
  }
};

struct FrameCase {
  const char* name;
  std::function<void(LoginBody&)> change;
  bool strict;
  int error;
  std::function<void(const apiLog__LoginResponse&)> check;
};

std::string bytes_of(const xsd__base64Binary* value) {
  return value && value->__ptr ? std::string(reinterpret_cast<const char*>(value->__ptr), value->__size) : "";
}

const FrameCase kCases[] = {
    {"single member given twice keeps the first",
     [](LoginBody& b) { b.version += "<apiLog:serverVersion>2.0</apiLog:serverVersion>"; }, false, SOAP_OK,
     [](const apiLog__LoginResponse& a) { EXPECT_EQ(a.serverVersion, "1.0"); }},
    {"unknown child with children is skipped whole",
     [](LoginBody& b) {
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
       b.localization = "<apiLog:defaultLocalization href=\"#x\"/>";
       b.after =
           "<loc id=\"x\" xsi:type=\"datLoc:Localization\"><datLoc:language>nl</datLoc:language>"
           "<datLoc:country>BE</datLoc:country></loc>";
     },
     false, SOAP_OK,
     [](const apiLog__LoginResponse& a) {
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
  for (const FrameCase& c : kCases) {
    SCOPED_TRACE(c.name);
    LoginBody body;
    c.change(body);
    TestContext context;
    if (c.strict) soap_set_imode(context, SOAP_XML_STRICT);
    context.read_from(body.text());
    apiLog__LoginResponse answer;
    EXPECT_EQ(soap_recv___apiLog__login(context, answer), c.error);
    if (c.check && !HasFailure()) c.check(answer);
  }
}

}  // namespace
