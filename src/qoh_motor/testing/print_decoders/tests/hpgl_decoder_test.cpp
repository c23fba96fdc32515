// The HP-GL/2 decoder against hand-encoded command strings.

#include <gtest/gtest.h>

#include <string>

#include "print_decoders/hpgl_decoder.h"
#include "print_decoders/tests/byte_strings.h"

namespace motor_testing {
namespace {

using decoder_testing::Bytes;

// Decoding must return the expected value and consume every byte of the case.
TEST(EncodedNumberDecoding, DecodesSignedAndUnsignedForms) {
  struct Case {
    std::string bytes;
    bool is_signed;
    std::int64_t value;
  };
  // The same bytes appear with both sign flags and must give different values.
  const Case cases[] = {
      {Bytes({191}), true, 0},       {Bytes({193}), true, 1},        {Bytes({194}), true, -1},
      {Bytes({253}), true, 31},      {Bytes({63, 192}), true, 32},   {Bytes({63, 192}), false, 64},
      {Bytes({254}), false, 63},     {Bytes({71, 194}), true, 100},  {Bytes({72, 194}), true, -100},
      {Bytes({63, 32, 192}), true, 32},  // blanks inside parameter data mean nothing
  };
  for (const Case& c : cases) {
    std::size_t position = 0;
    EXPECT_EQ(DecodeEncodedNumber(c.bytes, &position, c.is_signed), c.value) << c.value;
    EXPECT_EQ(position, c.bytes.size()) << c.value;
  }
}

// Each string must throw a DecodeError instead of returning a value.
TEST(EncodedNumberDecoding, MalformedNumbersFail) {
  for (const std::string& bytes : {Bytes({63}), Bytes({150}), Bytes({63, 63, 63, 63, 63, 63, 63, 191})}) {
    std::size_t position = 0;
    EXPECT_THROW(DecodeEncodedNumber(bytes, &position), DecodeError);
  }
}

TEST(HpglDecoder, SplitsCommandsAndParameters) {
  // Separators and semicolons leave no items, and "PW0.35" keeps its fraction among the numbers.
  // Only one polyline results: it starts at (0, 0) with pen 1 from SP1, and the final PU ends it.
  const PrintData data = DecodePrintData("IN;SP1PA;PU0,0PD100,0 100,100;PC1,255,0,-5WU0PW0.35LA;\nPUPG;\n");
  const std::vector<std::string> expected = {"IN", "SP1", "PA", "PU0,0", "PD100,0 100,100", "PC1,255,0,-5",
                                             "WU0", "PW0.35", "LA", "PU", "PG"};
  EXPECT_EQ(data.Sequence(), expected);
  const auto pc = data.Commands("PC");
  ASSERT_EQ(pc.size(), 1u);
  EXPECT_EQ(pc[0]->numbers, (std::vector<double>{1, 255, 0, -5}));
  EXPECT_DOUBLE_EQ(data.Commands("PW")[0]->numbers[0], 0.35);
  ASSERT_EQ(data.polylines.size(), 1u);
  EXPECT_EQ(data.polylines[0].pen, 1);
  EXPECT_EQ(data.polylines[0].points, (std::vector<HpglPoint>{{0, 0}, {100, 0}, {100, 100}}));
}

TEST(HpglDecoder, QuotedTextsAndLabels) {
  // The first label ends at the default terminator byte. DT then makes "*" the terminator, so the
  // second label ends there.
  const std::string stream = "INBP5,1CO\"Jiv Fyk - version 1.22\"LBfirst" + Bytes({3}) + "DT*,1;LBsecond*SM+;";
  const PrintData data = DecodePrintData(stream);
  EXPECT_EQ(data.Commands("BP")[0]->numbers, (std::vector<double>{5, 1}));
  EXPECT_EQ(data.Commands("CO")[0]->texts, (std::vector<std::string>{"Jiv Fyk - version 1.22"}));
  const auto labels = data.Commands("LB");
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->texts[0], "first");
  EXPECT_EQ(labels[1]->texts[0], "second");
  EXPECT_EQ(data.Commands("SM")[0]->texts[0], "+");
}

TEST(HpglDecoder, RelativePlottingFollowsThePen) {
  // PU10,10 is absolute because of PA. After PR, the first draw adds (10, 0) and then (0, 10).
  // PU5,5 moves the pen to (25, 25) and breaks the line, so PD1,1 starts a second polyline.
  const PrintData data = DecodePrintData("PA;PU10,10PR;PD10,0,0,10PU5,5PD1,1;");
  ASSERT_EQ(data.polylines.size(), 2u);
  EXPECT_EQ(data.polylines[0].points, (std::vector<HpglPoint>{{10, 10}, {20, 10}, {20, 20}}));
  EXPECT_EQ(data.polylines[1].points, (std::vector<HpglPoint>{{25, 25}, {26, 26}}));
}

TEST(HpglDecoder, EncodedPolylineMovesAndDraws) {
  // "<" and (10, 20) a pen-up move; (5, 0) a relative draw; "=" (100, 100) an absolute draw; then a move
  // by (-1, 0) and a draw by (0, -1).
  const std::string stream = "SP2PE<" + Bytes({211, 231, 201, 191}) + "=" + Bytes({71, 194, 71, 194}) + "<" +
                             Bytes({194, 191, 191, 194}) + ";";
  const PrintData data = DecodePrintData(stream);
  const auto pe = data.Commands("PE");
  ASSERT_EQ(pe.size(), 1u);
  // The pen-up move by (-1, 0) ends the first polyline, giving two in all. Each point's resolved
  // position is written back into the command.
  ASSERT_EQ(pe[0]->points.size(), 5u);
  EXPECT_TRUE(pe[0]->points[0].pen_up);
  EXPECT_FALSE(pe[0]->points[1].pen_up);
  EXPECT_TRUE(pe[0]->points[2].absolute);
  EXPECT_EQ(pe[0]->points[2].position, (HpglPoint{100, 100}));
  ASSERT_EQ(data.polylines.size(), 2u);
  EXPECT_EQ(data.polylines[0].pen, 2);
  EXPECT_EQ(data.polylines[0].points, (std::vector<HpglPoint>{{10, 20}, {15, 20}, {100, 100}}));
  EXPECT_EQ(data.polylines[1].points, (std::vector<HpglPoint>{{99, 100}, {99, 99}}));
}

TEST(HpglDecoder, PenSelectInsideEncodedPolyline) {
  // A pen selected inside PE also becomes the pen of the polyline that PE draws.
  const PrintData data = DecodePrintData("PE:" + Bytes({197}) + Bytes({193, 191}) + ";");
  EXPECT_EQ(data.Commands("PE")[0]->pen, 3);
  ASSERT_EQ(data.polylines.size(), 1u);
  EXPECT_EQ(data.polylines[0].pen, 3);
}

TEST(HpglDecoder, UnsupportedOrBrokenEncodedPolylinesFail) {
  const std::string cases[] = {
      "PE" + Bytes({211}) + ";",               // x without y
      "PE7" + Bytes({100, 100}) + ";",         // seven-bit mode
      "PE>" + Bytes({193}) + Bytes({191, 191}) + ";",  // fractional coordinates
      "PE" + Bytes({191, 191}),                // no terminating ";"
      "PE" + Bytes({191, 191}) + "\x1b%0A",    // an escape before the ";"
      "PE" + Bytes({191, 191, 40}) + ";",      // a byte that is neither flag nor digit
  };
  // The stream goes into the failure message to show which case passed.
  for (const std::string& stream : cases) EXPECT_THROW(DecodePrintData(stream), DecodeError) << stream;
}

TEST(HpglDecoder, RelativeBezierSegments) {
  // PD lowers the pen first, so both curves are recorded. The second curve counts from the first
  // one's end (15, 10), and its end brings it back to (10, 10).
  const PrintData data = DecodePrintData("PU10,10PDBR0,5,5,5,5,0,0,-5,-5,-5,-5,0;");
  ASSERT_EQ(data.curves.size(), 2u);
  EXPECT_EQ(data.curves[0].start, (HpglPoint{10, 10}));
  EXPECT_EQ(data.curves[0].controls[0], (HpglPoint{10, 15}));
  EXPECT_EQ(data.curves[0].end, (HpglPoint{15, 10}));
  EXPECT_EQ(data.curves[1].end, (HpglPoint{10, 10}));
}

TEST(PrintDataDecoder, HandsEscapesToThePclDecoderAndKeepsOtherBytesAsText) {
  const std::string stream = "\x1b%-12345X@PJL JOB\r\n\x1b%0BINSP1PU10,10PD20,10;\x1b%1A\x1b*r16S\x1b*r1A"
                             "\x1b*b2W\xAA\xBB\x1b*rC\x1b%0BPUPG;\n\n*JivJobEnd\n";
  // Job text stops at the next escape. %0B switches to HP-GL/2, and %1A switches to PCL with a new
  // origin, so the raster row has origin 1. At width 16 and method 0, the two data bytes are the
  // whole row, and PG ends the page before the trailing text.
  const PrintData data = DecodePrintData(stream);
  const std::vector<std::string> expected = {
      "ESC%-12345X", "TEXT:@PJL JOB\r\n", "ESC%0B", "IN",     "SP1",     "PU10,10", "PD20,10", "ESC%1A",
      "ESC*r16S",    "ESC*r1A",           "ESC*b2W", "ESC*rC", "ESC%0B", "PU",      "PG",      "TEXT:*JivJobEnd\n"};
  EXPECT_EQ(data.Sequence(), expected);
  ASSERT_EQ(data.raster.rows().size(), 1u);
  EXPECT_EQ(data.raster.rows()[0].planes[0], "\xAA\xBB");
  EXPECT_EQ(data.raster.rows()[0].origin, 1);
  EXPECT_EQ(data.PclCommands("*bW")[0]->data, "\xAA\xBB");
  ASSERT_EQ(data.polylines.size(), 1u);
}

TEST(PrintDataDecoder, LeadingJobHeaderIsText) {
  const std::string stream = "BEGMF \"family\";\r\nMFVERSION 1;\x1b%0BIN;";
  // With leading_text, the header stays text up to the first escape, even though its bytes begin
  // with letters.
  const PrintData data = DecodePrintData(stream, true);
  EXPECT_EQ(data.Sequence(),
            (std::vector<std::string>{"TEXT:BEGMF \"family\";\r\nMFVERSION 1;", "ESC%0B", "IN"}));
}

}  // namespace
}  // namespace motor_testing
