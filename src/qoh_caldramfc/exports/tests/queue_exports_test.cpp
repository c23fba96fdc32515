// The queue exports through the stand-in URL provider and the loopback HTTP server: the queue document fetched
// from the provider's URL and parsed into the caller's record, with the boxes only where errors are shown; the
// status refresh; single values taken out of XML answers.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/memory.h"
#include "base/modules.h"
#include "jivfykxml_exports.h"
#include "provider_test_support.h"
#include "settings/field_text.h"
#include "store_test_support.h"
#include "testing/loopback_http_server.h"

namespace {

using provider_test::Provider;
using provider_test::kServiceFailedCaption;
using provider_test::kServiceFailedMessage;
using winplat::testing::HttpReply;
namespace script = scripted_provider;

// The loopback server answers under this host name, so URLs naming queues.test reach it. kFirst
// and kSecond only need to reach the provider unchanged.
constexpr char kQueueHost[] = "queues.test";
constexpr INT_PTR kFirst = 0x1234;
constexpr INT_PTR kSecond = 0x5678;

std::string QueueFixture(const std::string& name) {
  return store_test::FileBytes(std::string(PARSER_FIXTURES) + "/" + name);
}

// The status defaults to 200, so only failing replies have to name one.
HttpReply Reply(std::string body, int status = 200) {
  HttpReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

class QueueExports : public provider_test::ProviderTest {
 protected:
  // The base setup runs first, then the host is exposed, then the scripted provider is installed
  // as the default for every test.
  void SetUp() override {
    ProviderTest::SetUp();
    server_.expose_as(kQueueHost);
    Install(Provider::kScripted);
  }
  // GetQueueCaps may fill media and sizes with LocalAlloc'd arrays. Freeing them is left to the
  // test, once at the end.
  void TearDown() override {
    if (caps_.media) LocalFree(caps_.media);
    if (caps_.sizes) LocalFree(caps_.sizes);
    ProviderTest::TearDown();
  }

  // This names the loopback address and port directly instead of the exposed host. It checks that
  // an explicit port is followed.
  std::u16string PortUrl(const std::string& target) const {
    return winplat::from_utf8("http://127.0.0.1:" + std::to_string(server_.port()) + target);
  }
  // The boxes shown since `before`, as captions.
  std::vector<std::u16string> CaptionsSince(std::size_t before) const {
    std::vector<std::u16string> captions;
    const auto boxes = driver().message_boxes();
    for (std::size_t i = before; i < boxes.size(); ++i) captions.push_back(boxes[i].caption);
    return captions;
  }

  winplat::testing::LoopbackHttpServer server_;
  QueueCapsInfo caps_{};
};

// The cases share caps_ and run in order, so the version carries over. "a queue with status"
// stores the fixture's version and returns 6, and the same version again returns -1. The port case
// stores version 13 and returns 0. The checks after the loop rely on this order.
TEST_F(QueueExports, GetQueueCapsResults) {
  const std::u16string exposed = u"http://queues.test/queues/plans?view=caps";
  const struct {
    const char* name;
    Provider provider;
    std::int32_t providerResult;
    std::u16string url;
    std::optional<HttpReply> reply;  // for /queues/plans
    int showErrors;
    int result;
    std::vector<std::u16string> boxes;
  } cases[] = {
      {"provider fails", Provider::kScripted, 1, exposed, std::nullopt, 1, 1, {kServiceFailedCaption}},
      {"provider fails quietly", Provider::kScripted, 1, exposed, std::nullopt, 0, 1, {}},
      {"provider without functions", Provider::kWithoutFunctions, 0, exposed, std::nullopt, 1, 1,
       {kServiceFailedCaption}},
      {"no provider", Provider::kNone, 0, exposed, std::nullopt, 1, 1, {kServiceFailedCaption}},
      {"not http", Provider::kScripted, 0, u"https://queues.test/queues/plans", std::nullopt, 1, 1,
       {kServiceFailedCaption}},
      {"no host", Provider::kScripted, 0, u"http://:80/queues/plans", std::nullopt, 0, 1, {}},
      {"download fails", Provider::kScripted, 0, exposed, Reply("gone", 404), 1, 1, {kServiceFailedCaption}},
      {"download fails quietly", Provider::kScripted, 0, exposed, Reply("gone", 404), 0, 1, {}},
      {"a queue with status", Provider::kScripted, 0, exposed, Reply(QueueFixture("queue_full.xml")), 1, 6, {}},
      {"the same version again", Provider::kScripted, 0, exposed, Reply(QueueFixture("queue_full.xml")), 1, -1, {}},
      {"a queue without status, by port", Provider::kScripted, 0, PortUrl("/queues/plans?view=caps"),
       Reply(R"(<Q><Queue QueueVersion="13"/></Q>)"), 1, 0, {}},
      {"no version", Provider::kScripted, 0, exposed, Reply(QueueFixture("queue_without_version.xml")), 1, 1, {}},
      {"not a document", Provider::kScripted, 0, exposed, Reply("<Q><Queue QueueVersion=\"14\"></Q>"), 1, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The provider DLL is deleted before each Install, so no DLL from an earlier case stays behind
    // for "no provider" or "provider without functions".
    std::filesystem::remove(*winplat::map_path(driverFolder_ + u"jivfyksoap.dll"));
    Install(c.provider);
    Script(script::kQueueResult, c.providerResult);
    provider_test::ScriptProviderText(script::kQueueUrl, c.url);
    // Only cases with a reply serve /queues/plans. In the others, the request count must not grow.
    if (c.reply) server_.serve("/queues/plans", *c.reply);
    const std::size_t requestsBefore = server_.requests().size();
    const std::size_t boxesBefore = driver().message_boxes().size();
    // One OK answer is queued for each box the case expects, so shown boxes do not wait for input.
    for (std::size_t i = 0; i < c.boxes.size(); ++i) driver().expect_message_box(IDOK);
    const std::int32_t versionBefore = caps_.version;

    EXPECT_EQ(GetQueueCaps(printer_, kFirst, kSecond, &caps_, c.showErrors, frame_test::kEnglish), c.result);
    EXPECT_EQ(CaptionsSince(boxesBefore), c.boxes);
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), requestsBefore + (c.reply ? 1 : 0));
    if (c.reply) {
      EXPECT_EQ(requests.back().target, "/queues/plans?view=caps");
    }
    // Only the scripted provider records the two values it was given.
    if (c.provider == Provider::kScripted) {
      EXPECT_EQ(Recorded(script::kFirstGiven), kFirst);
      EXPECT_EQ(Recorded(script::kSecondGiven), kSecond);
    }
    // A failing call, and a reply that does not parse as a document, both leave the stored version
    // as it was.
    if (c.result == 1 || std::string(c.name) == "not a document") {
      EXPECT_EQ(caps_.version, versionBefore);
    }
  }
  EXPECT_EQ(caps_.version, 13);
  EXPECT_EQ(FieldText(caps_.status.queueName), u"Unversioned") << "the status came with the last document";
  EXPECT_EQ(caps_.mediaCount, 2) << "the settings of the versioned queue stay";
}

// A null record returns 1 before the provider is called at all, and no box appears even though
// showErrors is 1.
TEST_F(QueueExports, GetQueueCapsWithoutRecord) {
  EXPECT_EQ(GetQueueCaps(printer_, kFirst, kSecond, nullptr, 1, frame_test::kEnglish), 1);
  EXPECT_FALSE(Recorded(script::kCalls).has_value());
  EXPECT_TRUE(driver().message_boxes().empty());
}

// The result is -1 when neither held nor status changed, 0 when either changed, and 1 when the
// provider returns 1. A provider result of 2 still counts as an answer. Status names match by
// exact case, so the lowercase name stays unknown and the status code keeps its old value.
TEST_F(QueueExports, GetQueueStatusUpdateResults) {
  const struct {
    const char* name;
    std::int32_t providerResult;
    std::int32_t held;
    std::u16string statusName;
    std::int32_t heldBefore;
    std::int32_t statusBefore;
    int result;
    std::int32_t heldAfter;
    std::int32_t statusAfter;
  } cases[] = {
      {"same held, unknown name", 0, 1, u"ID_Status_Elsewhere", 1, 11, -1, 1, 11},
      {"same held, same status", 0, 0, u"ID_Status_QueueReady", 0, 11, -1, 0, 11},
      {"new held, unknown name", 0, 1, u"ID_Status_Elsewhere", 0, 11, 0, 1, 11},
      {"new held, new status", 0, 0, u"ID_ErrorReason_PaperJam", 1, 11, 0, 0, 999},
      {"same held, new status", 2, 1, u"ID_Status_QueueHeld", 1, 11, 0, 1, 6},
      {"a name in other letters", 0, 1, u"id_status_queueheld", 1, 11, -1, 1, 11},
      {"provider fails", 1, 0, u"ID_Status_QueueHeld", 1, 11, 1, 1, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Script(script::kQueueResult, c.providerResult);
    Script(script::kHeld, c.held);
    provider_test::ScriptProviderText(script::kStatusName, c.statusName);
    // The record starts zeroed, so only the before-values set next can show whether the call
    // changed held or statusCode.
    QueueStatusInfo status{};
    status.held = c.heldBefore;
    status.statusCode = c.statusBefore;
    EXPECT_EQ(GetQueueStatusUpdate(printer_, nullptr, kFirst, kSecond, &status, 0), c.result);
    EXPECT_EQ(status.held, c.heldAfter);
    EXPECT_EQ(status.statusCode, c.statusAfter);
    EXPECT_EQ(Recorded(script::kFirstGiven), kFirst);
    EXPECT_EQ(Recorded(script::kSecondGiven), kSecond);
  }
  EXPECT_TRUE(driver().message_boxes().empty()) << "no box without showErrors";
  EXPECT_EQ(GetQueueStatusUpdate(printer_, nullptr, kFirst, kSecond, nullptr, 1), 1);
}

// The language DLL loaded here is passed as the module for the texts. The box must show the
// expected caption and message with MB_OK and MB_ICONERROR. It is freed only after the call has
// read them.
TEST_F(QueueExports, AFailedStatusUpdateShowsTheLanguageDllsTexts) {
  const HMODULE english = LoadLibraryW(entry_test::Built("jivfyklen.dll").c_str());
  ASSERT_NE(english, nullptr);
  std::filesystem::remove(*winplat::map_path(driverFolder_ + u"jivfyksoap.dll"));
  Install(Provider::kWithoutFunctions);
  driver().expect_message_box(IDOK);
  QueueStatusInfo status{};
  EXPECT_EQ(GetQueueStatusUpdate(printer_, english, kFirst, kSecond, &status, 1), 1);
  FreeLibrary(english);
  const auto boxes = driver().message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, kServiceFailedCaption);
  EXPECT_EQ(boxes[0].text, kServiceFailedMessage);
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

// A token of up to 299 characters is copied and 300 fails. A response of up to 999 is copied and
// 1000 fails. The first element in document order wins, even when it is nested.
TEST_F(QueueExports, ValuesTakenOutOfAnswersFitTheirBuffers) {
  // The result wraps `length` copies of 'v' in the named element inside an answer element.
  const auto answer = [](const char* element, std::size_t length) {
    return u"<answer><" + winplat::from_utf8(element) + u">" + std::u16string(length, u'v') + u"</" +
           winplat::from_utf8(element) + u"></answer>";
  };
  const struct {
    const char* name;
    int (*call)(LPCWSTR, LPWSTR);
    std::optional<std::u16string> xml;
    int result;
    std::size_t copied;  // characters written with the terminator, when found
  } cases[] = {
      {"token of 299", GetTokenFromXML, answer("token", 299), 0, 299},
      {"token of 300", GetTokenFromXML, answer("token", 300), 1, 0},
      {"response of 999", GetResponseFromXML, answer("doRequestResult", 999), 0, 999},
      {"response of 1000", GetResponseFromXML, answer("doRequestResult", 1000), 1, 0},
      {"no such element", GetTokenFromXML, answer("doRequestResult", 5), 1, 0},
      {"first of two", GetTokenFromXML, u"<a><b><token>one</token></b><token>two</token></a>", 0, 3},
      {"not XML", GetResponseFromXML, u"<a><doRequestResult>x</a>", 1, 0},
      {"no text", GetTokenFromXML, std::nullopt, 1, 0},
  };
  for (const auto& c : cases) {
    // 1100 '#' units are more than the longest copy plus its terminator, so any write past the
    // copy shows as a changed '#'.
    std::u16string buffer(1100, u'#');
    EXPECT_EQ(c.call(c.xml ? c.xml->c_str() : nullptr, buffer.data()), c.result) << c.name;
    if (c.result == 0) {
      // For "first of two", "one" fills three units, so the terminator sits at index 3 and index 4
      // must still be '#'.
      EXPECT_EQ(buffer.find(u'\0'), c.copied) << c.name;
      EXPECT_EQ(buffer[c.copied + 1], u'#') << c.name << ": nothing past the terminator";
    } else {
      EXPECT_EQ(buffer, std::u16string(1100, u'#')) << c.name << ": the buffer stays";
    }
  }
}

}  // namespace
