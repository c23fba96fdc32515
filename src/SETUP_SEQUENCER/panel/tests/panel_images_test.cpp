// The title box and the body box, pixel for pixel: each expected image is painted from rectangles of colour
// in the order the boxes are described (a later rectangle over an earlier one), then compared whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "panel/wizard_panel.h"

namespace {

// Rows and columns inclusive.
struct Area {
  int left, top, right, bottom;
  COLORREF colour;
};

class ExpectedImage {
 public:
  ExpectedImage(int width, int height) : width_(width), height_(height), pixels_(width * height, 0xFFFFFFFF) {}
  // Cells beyond the image land on its last row or column, as they do in the panel's images.
  ExpectedImage& Paint(const Area& area) {
    for (int y = area.top; y <= area.bottom; ++y) {
      for (int x = area.left; x <= area.right; ++x) {
        pixels_[std::min(y, height_ - 1) * width_ + std::min(x, width_ - 1)] = area.colour;
      }
    }
    return *this;
  }
  void ExpectMatches(const CBitmapEx& image) const {
    ASSERT_EQ(image.GetWidth(), width_);
    ASSERT_EQ(image.GetHeight(), height_);
    int mismatches = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const COLORREF expected = pixels_[y * width_ + x];
        if (image.GetPixel(x, y) != expected && ++mismatches <= 5) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << "): 0x" << std::hex << image.GetPixel(x, y)
                        << " instead of 0x" << expected;
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }

 private:
  int width_, height_;
  std::vector<COLORREF> pixels_;
};

constexpr COLORREF kFrame = RGB(178, 205, 230);
constexpr COLORREF kBand = RGB(224, 224, 222);
constexpr COLORREF kLine = RGB(198, 207, 209);
constexpr COLORREF kInside = RGB(239, 240, 237);

ExpectedImage BoxedBodyImage() {
  ExpectedImage image(379, 286);
  image.Paint({0, 0, 378, 2, kFrame})
      .Paint({0, 283, 378, 285, kFrame})
      .Paint({0, 0, 2, 285, kFrame})
      .Paint({376, 0, 378, 285, kFrame})
      .Paint({3, 3, 375, 33, kBand})
      .Paint({3, 34, 375, 34, kLine})
      .Paint({3, 35, 375, 282, kInside});
  return image;
}

void AddBand(ExpectedImage& image, int p, int h) {
  image.Paint({3, p, 375, p, kLine}).Paint({3, p + 1, 375, p + h, kBand}).Paint({3, p + h + 1, 375, p + h + 1, kLine});
}

TEST(PanelImages, TitleBoxHasItsEdgesFootAndWhiteInside) {
  CWizardPanel panel;
  panel.RenderTitleBox();
  ExpectedImage expected(379, 44);
  expected.Paint({0, 0, 378, 0, RGB(170, 180, 187)})
      .Paint({0, 43, 378, 43, RGB(166, 166, 91)})
      .Paint({0, 1, 0, 42, RGB(170, 180, 187)})
      .Paint({378, 1, 378, 42, RGB(170, 180, 187)})
      .Paint({1, 1, 377, 42, RGB(255, 254, 252)});
  expected.ExpectMatches(panel.m_titleBox);
}

TEST(PanelImages, UnboxedBodyIsOnePlainSurface) {
  CWizardPanel panel;
  panel.m_bBoxed = 0;
  panel.m_nBandPosition = 120;  // a band means nothing without the frame
  panel.RenderBodyBox();
  ExpectedImage expected(379, 286);
  expected.Paint({0, 0, 378, 285, kBand});
  expected.ExpectMatches(panel.m_bodyBox);
}

struct BandCase {
  const char* name;
  int position;  // -1: no band
};

class BoxedBody : public ::testing::TestWithParam<BandCase> {};

TEST_P(BoxedBody, HasFrameHeadingBandLineInsideAndItsSeparatorBand) {
  CWizardPanel panel;
  panel.m_bBoxed = 1;
  panel.m_nBandPosition = GetParam().position;
  panel.RenderBodyBox();
  ExpectedImage expected = BoxedBodyImage();
  if (GetParam().position > 0) AddBand(expected, GetParam().position, 30);
  expected.ExpectMatches(panel.m_bodyBox);
}

INSTANTIATE_TEST_SUITE_P(Bands, BoxedBody,
                         ::testing::Values(BandCase{"none", -1}, BandCase{"at_zero_not_drawn", 0},
                                           BandCase{"mid_box", 150},
                                           // Rows past the bottom land on the last row (the frame's).
                                           BandCase{"past_the_bottom", 270}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PanelImages, BodyBoxIsRebuiltForEachPage) {
  CWizardPanel panel;
  panel.m_bBoxed = 1;
  panel.m_nBandPosition = 150;
  panel.RenderBodyBox();
  panel.m_nBandPosition = -1;
  panel.RenderBodyBox();
  BoxedBodyImage().ExpectMatches(panel.m_bodyBox);
}

}  // namespace
