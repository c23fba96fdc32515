// The queue's names, held flag and status: the status table's exact names, the held word, texts that stay when
// the document does not carry them, and texts cut to their fields.

#include "queue_test_support.h"

namespace {

using namespace parser_test;
using namespace queue_test;

// Adds nothing to ParserTest; the tests load their own documents.
class QueueInfoParse : public ParserTest {};

// Cases with a QueueStatus element answer 6; the others answer 0 and get status 5. The status name
// must match exactly: an unknown name and a lower-case copy of a known one both give 5. Held is 1
// for "FALSE" and "yes" but 0 for "false" and for an empty element. With two Held elements the
// first wins.
TEST_F(QueueInfoParse, StatusAndHeldFlag) {
  const struct {
    std::string elements;
    int answer;
    std::int32_t statusCode;
    std::int32_t held;
  } cases[] = {
      {"<QueueStatus><Status>ID_Status_QueueReady</Status></QueueStatus>", 6, 11, 0},
      {"<QueueStatus><Status>ID_ErrorReason_PaperJam</Status></QueueStatus>", 6, 999, 0},
      {"<QueueStatus><Status>ID_Status_Somewhere</Status></QueueStatus>", 6, 5, 0},
      {"<QueueStatus><Status>id_status_queueready</Status></QueueStatus>", 6, 5, 0},
      {"<QueueStatus><Status>ID_Status_Idle</Status></QueueStatus><Held>false</Held>", 6, 0, 0},
      {"<Status>ID_Status_Idle</Status><Held>FALSE</Held>", 0, 5, 1},
      {"<Held>yes</Held>", 0, 5, 1},
      {"<Held/>", 0, 5, 0},
      {"<Held>false</Held><Held>true</Held>", 0, 5, 0},
  };
  for (const auto& c : cases) {
    LoadedParser parser(QueueDocument(c.elements));
    ASSERT_EQ(parser.loaded(), 1) << c.elements;
    QueueStatusInfo status{};
    // Preset to 7 and 3, values no case expects. This shows that every case writes both fields.
    status.held = 7;
    status.statusCode = 3;
    EXPECT_EQ(parser->ParseQueueInfo(status), c.answer) << c.elements;
    EXPECT_EQ(status.statusCode, c.statusCode) << c.elements;
    EXPECT_EQ(status.held, c.held) << c.elements;
  }
}

TEST_F(QueueInfoParse, TextsComeFromTheDocumentOrStay) {
  QueueStatusInfo status{};
  // Earlier texts are preset so the checks below show the document's texts replacing them.
  CopyIntoField(status.printerModel, u"earlier model");
  CopyIntoField(status.printerLocation, u"earlier place");
  CopyIntoField(status.queueName, u"earlier queue");
  {
    LoadedParser parser(FixtureText(kFullQueue));
    EXPECT_EQ(parser->ParseQueueInfo(status), 6);
  }
  EXPECT_EQ(FieldText(status.queueName), u"Plans A0");
  EXPECT_EQ(FieldText(status.queueDescription), u"Large plans, folded");
  EXPECT_EQ(FieldText(status.printerModel), u"Vantor 9000");
  EXPECT_EQ(FieldText(status.printerName), u"Plotter west");
  EXPECT_EQ(FieldText(status.printerDescription), u"Second floor plotter");
  EXPECT_EQ(FieldText(status.printerLocation), u"Room 2.14");
  EXPECT_EQ(status.statusCode, 11);

  // A 300-character name, longer than the field, built once as text and once inside the document.
  const std::u16string longName(300, u'q');
  LoadedParser parser(QueueDocument("<Queue FriendlyName=\"" + std::string(300, 'q') + "\"/>"));
  // The whole description is filled with 'd' and no terminator. A write running past queueName
  // into this field would change its first character.
  std::fill(std::begin(status.queueDescription), std::end(status.queueDescription), u'd');
  // A document with only a Queue element answers 0, against 6 for the full fixture.
  EXPECT_EQ(parser->ParseQueueInfo(status), 0);
  // 255 characters are kept, so the field ends with a terminator.
  EXPECT_EQ(FieldText(status.queueName), longName.substr(0, 255)) << "cut to the field with its terminator";
  EXPECT_EQ(status.queueDescription[0], u'd') << "the next field is not reached";
  EXPECT_EQ(FieldText(status.printerModel), u"Vantor 9000") << "no printer list: the texts stay";
  EXPECT_EQ(FieldText(status.printerLocation), u"Room 2.14");
}

}  // namespace
