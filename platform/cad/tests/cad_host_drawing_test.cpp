// The host program's drawings: what the drawing format refuses, and how its pattern images answer scan-line
// requests (scale, band formats, transparency, the clip polygon).

#include <gtest/gtest.h>

#include <string>

#include "cad/host/cad_drawing.h"
#include "cad/host/pattern_image.h"

namespace {

using winplat::cad_host::CadDrawing;
using winplat::cad_host::Pattern;
using winplat::cad_host::PatternImage;

TEST(CadHostDrawing, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"line 1 2", "line 1: needs pairs of coordinates"},
      {"# comment\nline 1 2 3", "line 2: needs pairs of coordinates"},
      {"clip 0 0 5 5", "line 1: needs pairs of coordinates"},
      {"image 8 purple 0 0 4 4 gradient", "line 1: unknown image kind"},
      {"image 8 truecolor 0 0 0 4 gradient", "line 1: an image needs at least one pixel"},
      {"image 8 truecolor 0 0 4 4 checker 0 0 0 0", "line 1: a checker square needs at least one pixel"},
      {"image 8 truecolor 0 0 4 4 solid 0 0 256", "line 1: a colour is out of 0..255"},
      {"image 8 truecolor 0 0 4 4 stripes", "line 1: unknown pattern \"stripes\""},
      {"image 8 truecolor 0 0 4 4 gradient shiny", "line 1: unknown image option \"shiny\""},
      {"image x truecolor 0 0 4 4 gradient", "line 1: \"x\" is no number"},
      {"circle 5 5 5", "line 1: unknown element \"circle\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(CadDrawing::parse(c.text, &error).has_value()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::string error;
  const auto drawing = CadDrawing::parse(
      "line 0 0 10 10 20 0\nclip 0 0 50 0 50 50\nimage 8 indexed 0 40 8 8 checker 2 255 0 0 transparent\n"
      "clip none\nimage 3 truecolor 0 40 8 8 solid 0 0 255 ole dci\n",
      &error);
  ASSERT_TRUE(drawing.has_value()) << error;
  EXPECT_EQ(drawing->image_count(), 2u);
}

// A request for the whole image at a scale, its rectangle in kit coordinates.
HT_Scan_Line_Request Whole(int bits, double scale) {
  HT_Scan_Line_Request request;
  request.bits_per_pixel = bits;
  request.scale = scale;
  request.rectangle = {10, 49, 17, 42};  // 8 x 8 pixels with the top-left corner at (10, 49)
  return request;
}

TEST(CadHostDrawing, PatternImagesAnswerEveryBandFormatAtTheScale) {
  PatternImage image({Pattern::Kind::kChecker, 2, RGB(255, 0, 0)}, 10, 49, 8, 8, true);
  HT_Scan_Line_Request colour = Whole(24, 2);
  HT_Scan_Line_Answer* answer = PatternImage::Answer(&image, colour);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->width, 4u);
  EXPECT_EQ(answer->height, 4u);
  EXPECT_EQ(answer->row_bytes, 12u);
  // Sample (1, 0) is pixel (2, 0): a red square, in blue-green-red order.
  EXPECT_EQ(answer->rows[3], 0);
  EXPECT_EQ(answer->rows[5], 255);
  EXPECT_EQ(answer->rows[0], 255);  // sample (0, 0): white
  PatternImage::Release(&image, answer);

  std::uint8_t palette[256 * 3] = {};
  palette[3 * 7] = 255;  // entry 7 red; entry 9 white
  palette[3 * 9] = palette[3 * 9 + 1] = palette[3 * 9 + 2] = 255;
  HT_Scan_Line_Request indexed = Whole(8, 1);
  indexed.palette = palette;
  answer = PatternImage::Answer(&image, indexed);
  EXPECT_EQ(answer->rows[2], 7);
  EXPECT_EQ(answer->rows[0], 9);
  PatternImage::Release(&image, answer);
  indexed.mask = kMaskSamples;
  indexed.transparent_index = 200;
  answer = PatternImage::Answer(&image, indexed);
  EXPECT_EQ(answer->rows[0], 200);  // white is transparent
  EXPECT_EQ(answer->rows[2], 7);
  PatternImage::Release(&image, answer);

  HT_Scan_Line_Request bits = Whole(1, 1);
  answer = PatternImage::Answer(&image, bits);
  EXPECT_EQ(answer->rows[0], 0x33);  // pixels 2, 3, 6, 7 of the top row are red
  PatternImage::Release(&image, answer);
}

TEST(CadHostDrawing, MaskSamplesMarkTransparentPixelsAndPixelsOutsideTheClip) {
  PatternImage image({Pattern::Kind::kSolid, 8, RGB(0, 0, 255)}, 10, 49, 8, 8, true);
  const POINT clip[] = {{9, 50}, {14, 50}, {14, 41}, {9, 41}};  // the left half
  HT_Scan_Line_Request mask = Whole(8, 1);
  mask.mask = kMaskOnly;
  mask.clip_points = clip;
  mask.clip_point_count = 4;
  mask.clip_polygon_count = 1;
  HT_Scan_Line_Answer* answer = PatternImage::Answer(&image, mask);
  ASSERT_EQ(answer->row_bytes, 8u);
  EXPECT_EQ(answer->rows[3 * 8 + 1], 0);  // row 3, pixel 1: inside
  EXPECT_EQ(answer->rows[3 * 8 + 6], 4);  // pixel 6: outside the clip
  PatternImage::Release(&image, answer);
}

}  // namespace
