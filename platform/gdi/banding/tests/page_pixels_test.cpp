// Pixels of a page: drawn by the engine in bands of any height, across or down the page, from either edge,
// hooked by the driver or not, a page comes out as it does unbanded and as the page renderer draws it.

#include <functional>

#include "gdi/banding/page_renderer.h"
#include "gdi/banding/tests/banding_fixture.h"

namespace banding_test {
namespace {

using winplat::gdi::Canvas;
using winplat::gdi::PageRecording;
using winplat::gdi::RenderedPage;

constexpr ROP4 kSourceCopy = 0xCCCC;
constexpr FLONG kDrawingHooks = HOOK_STROKEPATH | HOOK_FILLPATH | HOOK_STROKEANDFILLPATH | HOOK_PAINT | HOOK_BITBLT |
                                HOOK_STRETCHBLT | HOOK_TEXTOUT;

using Scene = std::function<void(Canvas&)>;

// How the fixture draws the page; a band of 0 is an unbanded surface.
struct Layout {
  const char* name;
  LONG band;
  bool across;
  bool reverse;
  FLONG hooks;
};

const Layout kLayouts[] = {
    {"unbanded", 0, false, false, 0},
    {"rows of 1", 1, false, false, 0},
    {"rows of 4", 4, false, false, 0},
    {"rows of 5 hooked", 5, false, false, kDrawingHooks},
    {"columns of 3", 3, true, false, 0},
    {"columns of 5 from the right", 5, true, true, kDrawingHooks},
    {"rows of 4 from the bottom", 4, false, true, 0},
    {"one band larger than the page", 64, false, false, 0},
};

class PagePixelsTest : public BandingTest {
 protected:
  // The page as the fixture driver's device draws it with the layout.
  std::vector<ULONG> through_device(const Layout& layout, LONG width, LONG height, const Scene& scene) {
    set("width", width);
    set("height", height);
    set("banding", layout.band > 0);
    set("band", layout.band);
    set("across", layout.across);
    set("reverse", layout.reverse);
    set("hooks", static_cast<LONG>(layout.hooks));
    Device& device = new_device();
    EXPECT_TRUE(device.start_page());
    scene(device);
    EXPECT_TRUE(device.send_page());
    // What the surface does not hook, the engine draws; what it hooks, the driver gets.
    EXPECT_EQ(device.engine_drawn() == 0, layout.hooks != 0) << layout.name;
    return page(width, height);
  }

  // The page as the renderer draws a recording of it.
  static std::vector<ULONG> rendered(LONG width, LONG height, const Scene& scene) {
    PageRecording recording(SIZEL{width, height});
    scene(recording);
    std::string error;
    auto page = RenderedPage::render(recording, &error);
    EXPECT_NE(page, nullptr) << error;
    std::vector<ULONG> pixels;
    for (LONG y = 0; page && y < height; ++y)
      for (LONG x = 0; x < width; ++x) pixels.push_back(page->pixel(x, y));
    return pixels;
  }
};

// ---- Small pages drawn by hand ------------------------------------------------------------------------------
struct HandCase {
  const char* name;
  Scene scene;
  std::vector<std::string> expected;  // 8 x 6
};

std::vector<HandCase> hand_cases() {
  return {
      {"paint in a clip rectangle",
       [](Canvas& c) {
         auto clip = region({{1, 1, 5, 3}});
         auto black = solid(0x000000);
         c.paint(*clip, *black, nullptr, kCopyPen);
       },
       {"........", ".####...", ".####...", "........", "........", "........"}},
      {"filled rectangle path",
       [](Canvas& c) {
         auto path = polygon({{4, 2}, {7, 2}, {7, 5}, {4, 5}});
         auto clip = trivial(8, 6);
         auto red = solid(0xFF0000);
         c.fill_path(*path, *clip, *red, nullptr, kCopyPen, FP_ALTERNATEMODE);
       },
       {"........", "........", "....RRR.", "....RRR.", "....RRR.", "........"}},
      {"source copy cut by a complex clip",
       [](Canvas& c) {
         HSURF source = bitmap(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x000000});
         SURFOBJ* so = EngLockSurface(source);
         auto clip = region({{0, 0, 6, 4}, {0, 4, 7, 6}});
         RECTL target{5, 3, 7, 5};
         POINTL from{0, 0};
         c.bit_blt(so, nullptr, *clip, nullptr, &target, &from, nullptr, nullptr, nullptr, kSourceCopy);
         EngUnlockSurface(so);
         EngDeleteSurface(source);
       },
       {"........", "........", "........", ".....R..", ".....B#.", "........"}},
      {"pattern aligned to a page-relative brush origin",
       [](Canvas& c) {
         HSURF pattern = bitmap(3, 1, {0xFF0000, 0x0000FF, 0x000000});
         Brush brush;
         brush.obj.iSolidColor = 0xFFFFFFFF;
         brush.pattern = pattern;
         auto clip = region({{0, 1, 8, 2}, {2, 4, 8, 5}});
         POINTL origin{1, 0};
         c.paint(*clip, brush, &origin, kCopyPen);
         EngDeleteSurface(pattern);
       },
       {"........", "#RB#RB#R", "........", "........", "..B#RB#R", "........"}},
  };
}

TEST_F(PagePixelsTest, EveryLayoutDrawsTheHandDrawnPages) {
  for (const HandCase& c : hand_cases()) {
    EXPECT_EQ(picture(rendered(8, 6, c.scene), 8), c.expected) << c.name << " (renderer)";
    for (const Layout& layout : kLayouts)
      EXPECT_EQ(picture(through_device(layout, 8, 6, c.scene), 8), c.expected) << c.name << " (" << layout.name << ")";
  }
}

// ---- A fuller page: every kind of drawing call, compared across layouts ----------------------------------------
void full_page(Canvas& c) {
  auto page = trivial(30, 26);
  auto red = solid(0xFF0000);
  auto blue = solid(0x0000FF);
  auto black = solid(0x000000);

  auto triangle = polygon({{2, 1}, {27, 6}, {9, 22}});
  c.fill_path(*triangle, *page, *red, nullptr, kCopyPen, FP_WINDINGMODE);

  winplat::gdi::PathBuilder builder;
  builder.move_to({1 * 16, 24 * 16});
  builder.bezier_to({10 * 16, 2 * 16}, {20 * 16, 30 * 16}, {29 * 16, 3 * 16});
  auto curve = builder.finish();
  FLOAT_LONG style[] = {{}, {}};
  style[0].l = 2;
  style[1].l = 1;
  LINEATTRS line{};
  line.fl = LA_STYLED;
  line.elWidth.l = 1;
  line.cstyle = 2;
  line.pstyle = style;
  c.stroke_path(*curve, *page, nullptr, *black, nullptr, line, kCopyPen);

  LINEATTRS wide{};
  wide.fl = LA_GEOMETRIC;
  wide.elWidth.e = 3.0f;
  wide.iJoin = JOIN_MITER;
  wide.iEndCap = ENDCAP_SQUARE;
  wide.eMiterLimit = 10.0f;
  auto zigzag = polygon({{4, 4}, {12, 18}, {20, 5}});
  c.stroke_and_fill_path(*zigzag, *page, nullptr, *blue, wide, *red, nullptr, kCopyPen, FP_ALTERNATEMODE);

  HSURF checker = bitmap(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFFFFFF, 0x808080});
  Brush pattern;
  pattern.obj.iSolidColor = 0xFFFFFFFF;
  pattern.pattern = checker;
  auto holes = region({{3, 14, 11, 25}, {14, 20, 28, 24}});
  POINTL brush_origin{2, 1};
  c.paint(*holes, pattern, &brush_origin, 0x0606);  // R2_NOT over the page so far, patterned or not

  HSURF source =
      bitmap(3, 3, {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x102030, 0x405060, 0x708090, 0xA0B0C0});
  SURFOBJ* so = EngLockSurface(source);
  RECTL blit{20, 8, 23, 11};
  POINTL from{0, 0};
  c.bit_blt(so, nullptr, *page, nullptr, &blit, &from, nullptr, &pattern, &brush_origin, 0xCCCC);
  RECTL stretched{22, 12, 29, 23};
  RECTL whole{0, 0, 3, 3};
  c.stretch_blt(so, nullptr, *page, nullptr, nullptr, nullptr, &stretched, &whole, nullptr, COLORONCOLOR);
  EngUnlockSurface(so);
  EngDeleteSurface(source);
  EngDeleteSurface(checker);

  std::string error;
  auto font = winplat::gdi::open_font({u"DejaVu Sans", 11, 700, false, 600}, &error);
  ASSERT_NE(font, nullptr) << error;
  auto text = winplat::gdi::make_text(*font, u"Ab", POINTL{13, 17});
  c.text_out(*text, *page, nullptr, nullptr, *blue, nullptr, nullptr, kCopyPen);
}

TEST_F(PagePixelsTest, BandedPagesMatchTheUnbandedPageAndTheRenderer) {
  const std::vector<ULONG> reference = rendered(30, 26, full_page);
  ASSERT_EQ(reference.size(), 30u * 26u);
  // Spot checks that the page is drawn at all: the triangle's inside and the blit's first pixel.
  EXPECT_EQ(reference[7 * 30 + 24], 0xFF0000u);
  EXPECT_EQ(reference[8 * 30 + 20], 0x112233u);
  for (const Layout& layout : kLayouts)
    EXPECT_EQ(picture(through_device(layout, 30, 26, full_page), 30), picture(reference, 30)) << layout.name;
}

// A page kept by a banding device (its brushes realized for the device's band surface) renders as it printed.
TEST_F(PagePixelsTest, AKeptPageRendersAsItPrinted) {
  set("width", 30);
  set("height", 26);
  set("band", 7);
  set("hooks", static_cast<LONG>(kDrawingHooks));
  Device& device = new_device();
  device.keep_pages(true);
  ASSERT_TRUE(device.start_page());
  full_page(device);
  ASSERT_TRUE(device.send_page());
  ASSERT_NE(device.last_page(), nullptr);
  std::string error;
  auto kept = RenderedPage::render(*device.last_page(), &error);
  ASSERT_NE(kept, nullptr) << error;
  std::vector<ULONG> pixels;
  for (LONG y = 0; y < 26; ++y)
    for (LONG x = 0; x < 30; ++x) pixels.push_back(kept->pixel(x, y));
  EXPECT_EQ(picture(pixels, 30), picture(page(30, 26), 30));
}

}  // namespace
}  // namespace banding_test
