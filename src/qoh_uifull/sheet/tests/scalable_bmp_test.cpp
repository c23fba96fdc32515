// The page picture: the resource the colour flag picks, and where it is painted in the frame for the
// system fonts of the machine.

#include "sheet/scalable_bmp.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/modules.h"
#include "gdi/dc/system_font.h"
#include "ui_test_support.h"

namespace {

constexpr WORD kMonochromePicture = 369;
constexpr WORD kColourPicture = 244;
// Both resource pictures have this size, so the paint cases can set a frame's width relative to
// the picture whichever one the colour flag picks.
constexpr int kPictureWidth = 169;
constexpr int kPictureHeight = 306;

class ScalableBmpTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The page is the window Paint draws on and the parent of each frame, so a frame made at (6,
    // 6) lies inside its 400 by 400 client area.
    ASSERT_TRUE(page_.CreateEx(0, AfxRegisterWndClass(0), u"page", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, nullptr,
                               nullptr));
  }
  void TearDown() override {
    page_.DestroyWindow();
    UiTest::TearDown();
  }
  // The frame control 1240 of the given client size.
  HWND MakeFrame(int width, int height) {
    // The frame is a child of the page carrying the frame id; Paint is handed only the page, and
    // the test expects its invalidation to reach this child.
    return CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 6, 6, width, height, page_.m_hWnd,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPictureFrameId)), nullptr, nullptr);
  }
  // Keeps only the StretchDIBits calls of one Paint: the record is cleared first so that earlier
  // paints do not count, and the braces end the recording DC before the calls are read.
  std::vector<winplat::ui::DrawCall> PaintedBlits(CScalableBMP& picture) {
    winplat::ui::clear_drawn_calls();
    {
      winplat::ui::RecordingDC dc(page_.m_hWnd);
      picture.Paint(page_.m_hWnd, CDC::FromHandle(dc.handle()));
    }
    std::vector<winplat::ui::DrawCall> blits;
    for (const auto& call : winplat::ui::drawn_calls()) {
      if (call.operation == "StretchDIBits") blits.push_back(call);
    }
    return blits;
  }
  // The pictures are resources of the test executable itself.
  static HINSTANCE Resources() { return GetModuleHandleW(nullptr); }
  CWnd page_;
};

struct FontCase {
  LONG height;
  BYTE char_set;
  int font_height;
  BOOL large;
};

TEST_F(ScalableBmpTest, MeasuresTheSystemFont) {
  // FontHeight passes the height through; LargeFont is TRUE for 16 and 20 in the ANSI set but
  // FALSE for 15, and FALSE for both Japanese heights.
  const FontCase cases[] = {
      {16, ANSI_CHARSET, 16, TRUE},   {15, ANSI_CHARSET, 15, FALSE},    {20, ANSI_CHARSET, 20, TRUE},
      {20, SHIFTJIS_CHARSET, 20, FALSE}, {24, SHIFTJIS_CHARSET, 24, FALSE},
  };
  for (const FontCase& c : cases) {
    // Packs the height and the character set into one trace number; for example, 20 with
    // SHIFTJIS_CHARSET (128) traces as 20128.
    SCOPED_TRACE(c.height * 1000 + c.char_set);
    winplat::seams::set_system_font({c.height, c.char_set});
    const CScalableBMP picture;
    EXPECT_EQ(picture.FontHeight(), c.font_height);
    EXPECT_EQ(picture.LargeFont(), c.large);
  }
}

TEST_F(ScalableBmpTest, LoadsThePictureTheColourFlagPicks) {
  struct {
    BOOL colour;
    WORD id;
  } const cases[] = {{FALSE, kMonochromePicture}, {TRUE, kColourPicture}};
  for (const auto& c : cases) {
    CScalableBMP picture;
    ASSERT_TRUE(picture.LoadByFlag(c.colour, Resources(), kMonochromePicture, kColourPicture));
    EXPECT_EQ(picture.Dib().GetDimensions().cx, kPictureWidth);
    EXPECT_EQ(picture.Dib().GetDimensions().cy, kPictureHeight);
    EXPECT_EQ(picture.Dib().Header()->bmiHeader.biBitCount, 24);
    // A BMPFILE resource holds a whole bitmap file, so its pixels start 54 bytes in: a 14-byte
    // file header plus a 40-byte BITMAPINFOHEADER, with no colour table at 24 bits.
    const HRSRC resource = FindResourceW(Resources(), MAKEINTRESOURCEW(c.id), u"BMPFILE");
    ASSERT_NE(resource, nullptr);
    const auto* file = static_cast<const BYTE*>(LockResource(LoadResource(Resources(), resource)));
    EXPECT_EQ(std::memcmp(picture.Dib().Bits(), file + 54, picture.Dib().ImageSize()), 0) << "picture " << c.id;
  }
  // The two pictures differ.
  CScalableBMP monochrome;
  CScalableBMP colour;
  ASSERT_TRUE(monochrome.LoadByFlag(FALSE, Resources(), kMonochromePicture, kColourPicture));
  ASSERT_TRUE(colour.LoadByFlag(TRUE, Resources(), kMonochromePicture, kColourPicture));
  // Both pictures share their dimensions and depth, so the monochrome picture's image size covers
  // the colour picture's bits as well.
  EXPECT_NE(std::memcmp(monochrome.Dib().Bits(), colour.Dib().Bits(), monochrome.Dib().ImageSize()), 0);
}

TEST_F(ScalableBmpTest, PreviewPicturesAreEightBitsWithAColourTable) {
  struct {
    WORD id;
    int width;
    int height;
  } const cases[] = {{162, 472, 113}, {163, 372, 108}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    CScalableBMP picture;
    // With the flag FALSE, only the first id is read, so 0 fills the colour slot.
    ASSERT_TRUE(picture.LoadByFlag(FALSE, Resources(), c.id, 0));
    EXPECT_EQ(picture.Dib().GetDimensions().cx, c.width);
    EXPECT_EQ(picture.Dib().GetDimensions().cy, c.height);
    EXPECT_EQ(picture.Dib().Header()->bmiHeader.biBitCount, 8);
    EXPECT_GT(picture.Dib().ColorCount(), 1);
    EXPECT_NE(picture.Dib().Palette(), nullptr);
  }
}

struct PaintCase {
  const char* name;
  LONG font;
  BYTE char_set;
  int frame_width;
  int frame_height;
  RECT expected;  // where the picture lands
};

TEST_F(ScalableBmpTest, PaintsIntoTheFrameScaledByTheSystemFont) {
  // A worked case, "font 16": the width is 200 - 2 - 3 = 195 with the large-font shift, the height
  // is 330 - 7 = 323, and the Japanese case keeps 198.
  const PaintCase cases[] = {
      // 16 pixels: offsets (9, 14), margin 7; the large-font flag (above 15) moves it 3 right, 3 narrower.
      {"font 16", 16, ANSI_CHARSET, 200, 330, {12, 14, 12 + 195, 14 + 323}},
      {"font 16, Japanese", 16, SHIFTJIS_CHARSET, 200, 330, {9, 14, 9 + 198, 14 + 323}},
      // 20 pixels: offsets (12, 18), margin 10.
      {"font 20", 20, ANSI_CHARSET, 200, 330, {15, 18, 15 + 195, 18 + 320}},
      {"font 20, Japanese", 20, SHIFTJIS_CHARSET, 200, 330, {12, 18, 12 + 198, 18 + 320}},
      // A frame one or two pixels wider than the picture: its own size, no large-font shift.
      {"frame one pixel wider", 20, ANSI_CHARSET, kPictureWidth + 1, 330, {12, 18, 12 + 168, 18 + 320}},
      {"frame two pixels wider", 16, ANSI_CHARSET, kPictureWidth + 2, 330, {9, 14, 9 + 169, 14 + 323}},
      {"frame three pixels wider", 16, ANSI_CHARSET, kPictureWidth + 3, 330, {12, 14, 12 + 167, 14 + 323}},
      {"frame as wide as the picture", 16, ANSI_CHARSET, kPictureWidth, 330, {12, 14, 12 + 164, 14 + 323}},
  };
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(c.name);
    winplat::seams::set_system_font({c.font, c.char_set});
    const HWND frame = MakeFrame(c.frame_width, c.frame_height);
    ASSERT_NE(frame, nullptr);
    CScalableBMP picture;
    ASSERT_TRUE(picture.LoadByFlag(TRUE, Resources(), kMonochromePicture, kColourPicture));
    // The driver is reset so that only the invalidations of this paint are counted.
    driver().reset();
    const std::vector<winplat::ui::DrawCall> blits = PaintedBlits(picture);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].window, page_.m_hWnd);
    EXPECT_EQ(blits[0].rect.left, c.expected.left);
    EXPECT_EQ(blits[0].rect.top, c.expected.top);
    EXPECT_EQ(blits[0].rect.right, c.expected.right);
    EXPECT_EQ(blits[0].rect.bottom, c.expected.bottom);
    EXPECT_EQ(blits[0].rop, static_cast<DWORD>(SRCCOPY));
    // The frame draws itself again over its client area, without erasing.
    const auto invalidations = driver().invalidations();
    ASSERT_EQ(invalidations.size(), 1u);
    EXPECT_EQ(invalidations[0].window, frame);
    EXPECT_FALSE(invalidations[0].whole);
    // The rectangle is in the frame's client coordinates, so its right and bottom equal the
    // frame's size.
    EXPECT_EQ(invalidations[0].rect.right, c.frame_width);
    EXPECT_EQ(invalidations[0].rect.bottom, c.frame_height);
    EXPECT_FALSE(invalidations[0].erase);
    // Each case destroys its frame, so the next MakeFrame leaves only one child with the frame id.
    DestroyWindow(frame);
  }
}

TEST_F(ScalableBmpTest, AMissingPictureDrawsNothing) {
  ASSERT_NE(MakeFrame(200, 330), nullptr);
  CScalableBMP picture;
  // 9999 names no picture; with the flag FALSE, that is the id the load looks up.
  EXPECT_FALSE(picture.LoadByFlag(FALSE, Resources(), 9999, kColourPicture));
  // After a failed load the DIB is empty (zero width) and Paint makes no blit.
  EXPECT_EQ(picture.Dib().GetDimensions().cx, 0);
  EXPECT_TRUE(PaintedBlits(picture).empty());
  // A picture loaded before is gone after a failed load.
  ASSERT_TRUE(picture.LoadByFlag(TRUE, Resources(), 9999, kColourPicture));
  EXPECT_FALSE(picture.LoadByFlag(FALSE, Resources(), 9999, kColourPicture));
  EXPECT_TRUE(PaintedBlits(picture).empty());
}

}  // namespace
