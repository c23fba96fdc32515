// The one preparation of a call's context: the namespace table in its fixed order over the build's base,
// texts as UTF-8, no strict reading, and the bounds on what an answer may cost.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soap_context.h"

namespace {

using namespace ulvo::messages;

TEST(CallContext, HoldsTheNamespaceTableInItsFixedOrder) {
  soap* context = new_call_context();
  ASSERT_NE(context, nullptr);
  const std::string base(kServiceNamespaceBase);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"SOAP-ENV", "http://schemas.xmlsoap.org/soap/envelope/"},
      {"SOAP-ENC", "http://schemas.xmlsoap.org/soap/encoding/"},
      {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
      {"xsd", "http://www.w3.org/2001/XMLSchema"},
      {"datAcc", base + "/sei/api/data/accounting"},
      {"datIdn", base + "/sei/api/data/identifiers"},
      {"datLoc", base + "/sei/api/data/locales"},
      {"datCap", base + "/sei/api/data/capabilities"},
      {"datRes", base + "/sei/api/data/resources"},
      {"ns1", base + "/sei/api/data/statuses"},
      {"datSub", base + "/sei/api/data/submission"},
      {"datTra", base + "/sei/api/data/tracking"},
      {"apiFlt", base + "/sei/api/faults"},
      {"apiCap", base + "/sei/api/service/capabilities"},
      {"apiCtl", base + "/sei/api/service/control"},
      {"apiLog", base + "/sei/api/service/login"},
      {"apiSub", base + "/sei/api/service/submission"},
      {"apiTra", base + "/sei/api/service/tracking"},
      {"ns2", base + "/sei/api/service/statuses"},
  };
  std::vector<std::pair<std::string, std::string>> rows;
  for (const Namespace* row = context->namespaces; row->id; ++row) {
    rows.emplace_back(row->id, row->ns);
    // Own namespaces match their exact names only; the envelope rows also match the W3C forms.
    EXPECT_EQ(row->in != nullptr, rows.size() <= 4) << row->id;
  }
  EXPECT_EQ(rows, expected);
  soap_free(context);
}

TEST(CallContext, ReadsAndWritesUtf8NeverStrictlyWithinBounds) {
  soap* context = new_call_context();
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(context->imode & SOAP_C_UTFSTRING);
  EXPECT_TRUE(context->omode & SOAP_C_UTFSTRING);
  EXPECT_FALSE(context->imode & SOAP_XML_STRICT);
  EXPECT_EQ(context->recv_maxlength, 16u * 1024 * 1024);
  EXPECT_EQ(context->maxlength, 1024 * 1024);
  EXPECT_EQ(context->maxlevel, 64u);
  EXPECT_EQ(context->maxoccurs, 100000u);
  EXPECT_EQ(context->connect_timeout, 10);
  EXPECT_EQ(context->send_timeout, 30);
  EXPECT_EQ(context->recv_timeout, 30);
  EXPECT_EQ(context->transfer_timeout, 60);
  soap_free(context);
}

}  // namespace
