// The answers the client's main road reads (login, queue configuration, queue status), read from
// hand-written envelopes through the generated receive functions: the objects hold what the files hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soapH.h"
#include "testing/message_fixtures.h"
#include "testing/test_context.h"

namespace {

using ulvo::messages::testing::fixture_text;
using ulvo::messages::testing::TestContext;

// Returns the decoded bytes as a string of exactly `__size` bytes, so zero bytes inside the value
// are kept. A null `__ptr` gives the empty string and is never read through.
std::string bytes_of(const xsd__base64Binary& value) {
  return value.__ptr ? std::string(reinterpret_cast<const char*>(value.__ptr), value.__size) : std::string();
}

// Renders each localization as "language/country", in list order. A missing country element (null
// pointer) shows as "-", while a present but empty one shows as nothing after the slash, so "fr/-"
// and "ja/" stay different.
std::vector<std::string> languages_of(const std::vector<datLoc__Localization*>& list) {
  std::vector<std::string> languages;
  for (const datLoc__Localization* entry : list)
    languages.push_back(entry->language + "/" + (entry->country ? *entry->country : "-"));
  return languages;
}

// Reads a full login answer through the generated receive function, then checks every field the
// answer carries, both binary and text.
TEST(MainRoadReading, LoginWithServerKey) {
  TestContext context;
  context.read_from(fixture_text("login_with_server_key.xml"));
  apiLog__LoginResponse answer;
  // On failure the context's error code is streamed with the message, so the code behind a failed
  // read is visible.
  ASSERT_EQ(soap_recv___apiLog__login(context, answer), SOAP_OK) << context->error;

  // The expected bytes are built with an explicit length of 10 because the first byte is zero.
  // Built from the literal alone, the string would stop at that byte and compare as empty.
  EXPECT_EQ(bytes_of(answer.clientSessionId), std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10));
  ASSERT_NE(answer.serverPublicKey, nullptr);
  // This value has a zero byte at index 8, so the explicit length of 12 is again what keeps the
  // full value to compare against.
  EXPECT_EQ(bytes_of(*answer.serverPublicKey), std::string("\x30\x82\x01\x0a\x02\x82\x01\x01\x00\xab\xcf\xfe", 12));
  EXPECT_EQ(answer.serverVersion, "4.2.1");
  EXPECT_EQ(answer.serverType, "PrintServer");
  EXPECT_EQ(answer.clientQueueId, "queue-7");
  // The three entries cover the three cases of languages_of: a country present ("en/GB"), no
  // country element ("fr/-") and an empty country element ("ja/").
  EXPECT_EQ(languages_of(answer.supportedLocalization), (std::vector<std::string>{"en/GB", "fr/-", "ja/"}));
  ASSERT_NE(answer.defaultLocalization, nullptr);
  EXPECT_EQ(answer.defaultLocalization->language, "de");
  ASSERT_NE(answer.defaultLocalization->country, nullptr);
  EXPECT_EQ(*answer.defaultLocalization->country, "AT");
  EXPECT_EQ(answer.defaultUnit, "SI");
}

// Same answer type read from a second fixture. Here the session id arrives as plain readable bytes
// and the optional server key is absent.
TEST(MainRoadReading, LoginWithoutServerKeyInReverseOrderWithLocalizationsInTwoRuns) {
  TestContext context;
  context.read_from(fixture_text("login_without_server_key.unordered.xml"));
  apiLog__LoginResponse answer;
  ASSERT_EQ(soap_recv___apiLog__login(context, answer), SOAP_OK) << context->error;

  EXPECT_EQ(bytes_of(answer.clientSessionId), "session");
  // An absent optional server key must stay a null pointer, not an allocated empty binary value.
  EXPECT_EQ(answer.serverPublicKey, nullptr);
  EXPECT_EQ(answer.serverVersion, "3.0");
  EXPECT_EQ(answer.serverType, "Printer");
  EXPECT_EQ(answer.clientQueueId, "plotter-queue");
  EXPECT_EQ(languages_of(answer.supportedLocalization), (std::vector<std::string>{"en/-", "es/MX"}));
  ASSERT_NE(answer.defaultLocalization, nullptr);
  // The single default localization is wrapped in a one-element list, so it can reuse languages_of
  // and its "-" rule for the country.
  EXPECT_EQ(languages_of({answer.defaultLocalization}), (std::vector<std::string>{"en/US"}));
  EXPECT_EQ(answer.defaultUnit, "US");
}

// Walks every part of a queue configuration answer in turn: topology, media, capabilities,
// defaults, constraints and the mixed resource list.
TEST(MainRoadReading, QueueConfigurationWithCapabilitiesConstraintsAndResources) {
  TestContext context;
  context.read_from(fixture_text("queue_configuration.xml"));
  apiCap__GetQueueConfigurationResponse answer;
  ASSERT_EQ(soap_recv___apiCap__getQueueConfiguration(context, answer), SOAP_OK) << context->error;

  ASSERT_NE(answer.topology, nullptr);
  EXPECT_EQ(answer.topology->queueId, "queue-7");
  EXPECT_EQ(answer.topology->printerId, std::vector<std::string>{"printer-1"});
  EXPECT_EQ(answer.topology->finisherId, std::vector<std::string>{"folder-1"});
  ASSERT_NE(answer.media, nullptr);
  EXPECT_EQ(answer.media->rollId, (std::vector<std::string>{"roll-1", "roll-2"}));

  ASSERT_NE(answer.capabilities, nullptr);
  ASSERT_NE(answer.capabilities->queue, nullptr);
  EXPECT_EQ(answer.capabilities->queue->resourceIdentifier, "queue-7");
  const auto& capabilities = answer.capabilities->queue->printCapability;
  ASSERT_EQ(capabilities.size(), 3u);
  EXPECT_EQ(capabilities[0]->settingName, "JobWorkflow");
  // settingRange points to the polymorphic base. Its soap_type() is checked with ASSERT before
  // each static_cast, so a wrong kind ends the test instead of reading through a cast to the wrong
  // type.
  ASSERT_EQ(capabilities[0]->settingRange->soap_type(), SOAP_TYPE_datCap__PrintSettingSupportedConstants);
  EXPECT_EQ(static_cast<datCap__PrintSettingSupportedConstants*>(capabilities[0]->settingRange)->constant,
            (std::vector<std::string>{"Print", "PrintAndStore"}));
  EXPECT_EQ(capabilities[1]->settingName, "FoldPackageWidth");
  ASSERT_EQ(capabilities[1]->settingRange->soap_type(), SOAP_TYPE_datCap__PrintSettingSupportedSizes);
  const auto* sizes = static_cast<datCap__PrintSettingSupportedSizes*>(capabilities[1]->settingRange);
  EXPECT_EQ(sizes->minSize, 150);
  EXPECT_EQ(sizes->maxSize, 2000);
  EXPECT_EQ(capabilities[2]->settingName, "StampSelection");
  ASSERT_EQ(capabilities[2]->settingRange->soap_type(), SOAP_TYPE_datCap__PrintSettingSupportedConstants);
  EXPECT_EQ(static_cast<datCap__PrintSettingSupportedConstants*>(capabilities[2]->settingRange)->constant,
            (std::vector<std::string>{"NoStamp", "CustomStamp"}));
  // An emulator entry without capability children must still be read, with an empty capability
  // vector rather than a missing object.
  ASSERT_EQ(answer.capabilities->emulator.size(), 1u);
  EXPECT_EQ(answer.capabilities->emulator[0]->resourceIdentifier, "emulator-1");
  EXPECT_TRUE(answer.capabilities->emulator[0]->printCapability.empty());

  ASSERT_NE(answer.defaults, nullptr);
  ASSERT_NE(answer.defaults->queue, nullptr);
  ASSERT_EQ(answer.defaults->queue->printDefault.size(), 1u);
  EXPECT_EQ(answer.defaults->queue->printDefault[0]->settingValue, "Print");

  ASSERT_NE(answer.constraints, nullptr);
  ASSERT_NE(answer.constraints->queue, nullptr);
  const auto& constraints = answer.constraints->queue->printConstraint;
  ASSERT_EQ(constraints.size(), 2u);
  EXPECT_EQ(constraints[0]->constraintName, "PrinterHardwareMargins");
  EXPECT_EQ(constraints[0]->constraintValue, "5");
  EXPECT_EQ(constraints[1]->constraintName, "FolderSupportedMediaTypeList");
  // The value keeps its inner space, because a constraint value is read as one string and not
  // split into a list.
  EXPECT_EQ(constraints[1]->constraintValue, "media-plain media-tracing");

  ASSERT_NE(answer.printResources, nullptr);
  const auto& resources = answer.printResources->resource;
  // The five entries are of different kinds in one vector of base pointers, so each is checked by
  // its type id before being cast.
  ASSERT_EQ(resources.size(), 5u);
  ASSERT_EQ(resources[0]->soap_type(), SOAP_TYPE_datRes__Printer);
  const auto* printer = static_cast<datRes__Printer*>(resources[0]);
  EXPECT_EQ(printer->resourceId, "printer-1");
  EXPECT_EQ(printer->shortDescription, "Plotter");
  EXPECT_EQ(printer->longDescription, "Wide-format plotter");
  EXPECT_EQ(printer->model, "WF 9000");
  EXPECT_EQ(printer->firmware, "12.4");
  EXPECT_EQ(printer->location, "Hall 2");
  ASSERT_EQ(resources[1]->soap_type(), SOAP_TYPE_datRes__MediaType);
  const auto* media = static_cast<datRes__MediaType*>(resources[1]);
  EXPECT_EQ(media->material, "Paper");
  EXPECT_EQ(media->weight, 75);
  EXPECT_EQ(media->thickness, 100);
  EXPECT_EQ(media->color, "White");
  ASSERT_EQ(resources[2]->soap_type(), SOAP_TYPE_datRes__RollSize);
  const auto* roll_size = static_cast<datRes__RollSize*>(resources[2]);
  EXPECT_EQ(roll_size->rollWidth, 841);
  EXPECT_EQ(roll_size->mediaSeries, "ISO A");
  EXPECT_EQ(roll_size->portraitSheetSizeId, std::vector<std::string>{"sheet-a0"});
  EXPECT_EQ(roll_size->landscapeSheetSizeId, (std::vector<std::string>{"sheet-a1", "sheet-a2"}));
  ASSERT_EQ(resources[3]->soap_type(), SOAP_TYPE_datRes__Finisher);
  const auto* finisher = static_cast<datRes__Finisher*>(resources[3]);
  EXPECT_EQ(finisher->resourceId, "folder-1");
  EXPECT_EQ(finisher->type, "Folder");
  EXPECT_EQ(finisher->model, "FX 4");
  // The last entry is the base kind itself: longDescription is read through the base pointer
  // without a cast, so EXPECT is enough here.
  EXPECT_EQ(resources[4]->soap_type(), SOAP_TYPE_datRes__Resource);
  EXPECT_EQ(resources[4]->longDescription, "A resource of no kind");
}

// Renders each note as "name=value", in order. An empty value element gives a trailing "=", as in
// "detail=".
std::vector<std::string> note_values(const std::vector<ns1__StateNote*>& notes) {
  std::vector<std::string> values;
  for (const ns1__StateNote* note : notes) values.push_back(note->name + "=" + note->value);
  return values;
}

TEST(MainRoadReading, QueueStatusWithPrintersFeedersInksAndFinishers) {
  TestContext context;
  context.read_from(fixture_text("queue_status.xml"));
  ns2__GetQueueStatusResponse answer;
  ASSERT_EQ(soap_recv___ns2__getQueueStatus(context, answer), SOAP_OK) << context->error;

  ASSERT_NE(answer.queueStatus, nullptr);
  EXPECT_EQ(answer.queueStatus->queueId, "queue-7");
  EXPECT_EQ(answer.queueStatus->queueState, "Warning");
  EXPECT_EQ(note_values(answer.queueStatus->queueStateNote), (std::vector<std::string>{"reason=QueueFull", "detail="}));
  EXPECT_EQ(answer.queueStatus->jobCountInQueue, 3);

  ASSERT_EQ(answer.printerStatus.size(), 1u);
  const ns1__PrinterStatus& printer = *answer.printerStatus[0];
  EXPECT_EQ(printer.printerId, "printer-1");
  EXPECT_EQ(printer.printerState, "Busy");
  EXPECT_EQ(note_values(printer.printerStateNote), (std::vector<std::string>{"reason=Printing", "reason=InkLow"}));
  // The two feeders check both sides of the optional fields. The roll feeder carries mediaId and
  // mediaLevel, which must be allocated; the sheet feeder carries neither, which must stay null.
  ASSERT_EQ(printer.feederStatus.size(), 2u);
  EXPECT_EQ(printer.feederStatus[0]->feederType, "RollFeeder");
  EXPECT_EQ(printer.feederStatus[0]->feederState, "Loaded");
  ASSERT_NE(printer.feederStatus[0]->mediaId, nullptr);
  EXPECT_EQ(*printer.feederStatus[0]->mediaId, "roll-1");
  ASSERT_NE(printer.feederStatus[0]->mediaLevel, nullptr);
  EXPECT_EQ(*printer.feederStatus[0]->mediaLevel, 80);
  EXPECT_EQ(printer.feederStatus[1]->feederType, "PortraitSheetFeeder");
  EXPECT_EQ(printer.feederStatus[1]->feederState, "Empty");
  EXPECT_EQ(printer.feederStatus[1]->mediaId, nullptr);
  EXPECT_EQ(printer.feederStatus[1]->mediaLevel, nullptr);
  ASSERT_EQ(printer.inkStatus.size(), 2u);
  EXPECT_EQ(printer.inkStatus[0]->inkId, "ink-black");
  EXPECT_EQ(printer.inkStatus[0]->inkLevel, 12);
  EXPECT_EQ(printer.inkStatus[1]->inkId, "ink-cyan");
  EXPECT_EQ(printer.inkStatus[1]->inkLevel, 95);

  ASSERT_EQ(answer.finisherStatus.size(), 1u);
  EXPECT_EQ(answer.finisherStatus[0]->finisherId, "folder-1");
  EXPECT_EQ(answer.finisherStatus[0]->finisherState, "Stopped");
  EXPECT_EQ(note_values(answer.finisherStatus[0]->finisherStateNote), std::vector<std::string>{"reason=DoorOpen"});

  ASSERT_NE(answer.mediaStatus, nullptr);
  EXPECT_EQ(answer.mediaStatus->loadedRollId, std::vector<std::string>{"roll-1"});
  EXPECT_EQ(answer.mediaStatus->unloadedRollId, std::vector<std::string>{"roll-2"});
  ASSERT_NE(answer.linkStatus, nullptr);
  EXPECT_EQ(answer.linkStatus->linkedPrinterId, std::vector<std::string>{"printer-1"});

  ASSERT_NE(answer.printResources, nullptr);
  ASSERT_EQ(answer.printResources->resource.size(), 1u);
  // Here the resource list holds a single Roll. Its type id is checked before the cast that
  // reaches the roll-only fields.
  ASSERT_EQ(answer.printResources->resource[0]->soap_type(), SOAP_TYPE_datRes__Roll);
  const auto* roll = static_cast<datRes__Roll*>(answer.printResources->resource[0]);
  EXPECT_EQ(roll->resourceId, "roll-1");
  EXPECT_EQ(roll->mediaTypeId, "media-plain");
  EXPECT_EQ(roll->rollSizeId, "size-a0");
}

}  // namespace
