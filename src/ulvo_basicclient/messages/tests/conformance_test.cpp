// Conformance of the envelopes: every answer fixture (but those out of the schema's order on purpose) and
// every request the client writes validates against the SOAP 1.1 envelope schema joined to the generated
// per-namespace schemas; an envelope with an extra or misplaced child does not.

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/machine_root_fixture.h"
#include "testing/message_fixtures.h"
#include "testing/operations.h"
#include "testing/test_context.h"
#include "testing/xmllint.h"

namespace {

using namespace ulvo::messages::testing;

class Conformance : public winplat::testing::MachineRootTest {};

// Fixtures named so are out of the schema's order on purpose.
bool follows_the_schema(const std::filesystem::path& fixture) {
  // A fixture such as answer.unordered.xml has the stem answer.unordered, whose extension
  // .unordered leaves it out; any file not ending in .xml is skipped too.
  return fixture.extension() == ".xml" && fixture.stem().extension() != ".unordered";
}

TEST_F(Conformance, AnswerFixturesValidate) {
  std::size_t validated = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ULVO_MESSAGE_FIXTURES_DIR)) {
    if (!follows_the_schema(entry.path())) continue;
    SCOPED_TRACE(entry.path().filename().string());
    const XmllintResult result = validate_envelope(root(), fixture_text(entry.path().filename().string()));
    EXPECT_EQ(result.status, 0) << result.output;
    ++validated;
  }
  // Keeps the test from passing when it found no fixture at all, for example with an empty or
  // wrong fixtures folder.
  EXPECT_GT(validated, 0u);
}

TEST_F(Conformance, WrittenRequestsValidate) {
  for (const Operation& operation : bound_operations()) {
    SCOPED_TRACE(operation.name);
    // A fresh context for each operation, so nothing written by the previous operation stays in
    // the text.
    TestContext context;
    context.write_to_text();
    // send only writes the envelope to the string stream, so no endpoint is needed.
    ASSERT_EQ(operation.send(context), SOAP_OK);
    const XmllintResult result = validate_envelope(root(), context.written());
    EXPECT_EQ(result.status, 0) << result.output;
  }
}

TEST_F(Conformance, ExtraOrMisplacedChildrenAreRejected) {
  // Wraps the first operation's request, which the cases below edit as a login request, so that
  // inserting it before the valid body gives two bodies.
  const std::string body = "<SOAP-ENV:Body>" + bound_operations().front().request_body + "</SOAP-ENV:Body>";
  const std::string valid = envelope_around(bound_operations().front().request_body);
  struct Broken {
    const char* name;
    std::string envelope;
  } cases[] = {
      {"body before header",
       [&] {
         std::string text = valid;
         // 16 is the length of "</SOAP-ENV:Body>", so the header lands right after the body
         // closes.
         return text.insert(text.find("</SOAP-ENV:Body>") + 16, "<SOAP-ENV:Header/>");
       }()},
      {"two bodies",
       [&] {
         std::string text = valid;
         return text.insert(text.find("<SOAP-ENV:Body>"), body);
       }()},
      {"an envelope element of its own after the body",
       [&] {
         std::string text = valid;
         return text.insert(text.find("</SOAP-ENV:Envelope>"), "<SOAP-ENV:Trailer/>");
       }()},
      {"a request member out of order",
       [&] {
         std::string text = valid;
         const std::string version = "<apiLog:clientVersion>1.3</apiLog:clientVersion>";
         text.erase(text.find(version), version.size());
         // Moves clientVersion in front of clientName, which breaks the sequence order the schema
         // requires.
         return text.insert(text.find("<apiLog:clientName>"), version);
       }()},
      {"an extra request member",
       [&] {
         std::string text = valid;
         return text.insert(text.find("</apiLog:loginRequest>"), "<apiLog:clientColour>red</apiLog:clientColour>");
       }()},
  };
  // The unbroken envelope must pass first, so that each rejection below comes from its own edit
  // alone.
  ASSERT_EQ(validate_envelope(root(), valid).status, 0);
  for (const Broken& broken : cases) {
    SCOPED_TRACE(broken.name);
    EXPECT_NE(validate_envelope(root(), broken.envelope).status, 0);
  }
}

}  // namespace
