// What the driver receives for the drawing calls: paths in 28.4 device units after mapping, line
// attributes and the stroke brush, fills with their brushes and fill modes, and clips.

#include <functional>

#include "gdi/dc/tests/dc_test_support.h"

namespace dc_test {
namespace {

using Prepare = std::function<void(HDC)>;

// Every expected coordinate is the device pixel times 16 (28.4 fixed point). In MM_TEXT, (10, 20)
// to (30, 40) comes out as 160,320 and 480,640.
TEST_F(DcTest, LinesArriveInDeviceUnitsAfterMapping) {
  struct Case {
    const char* name;
    Prepare setup;
    POINT from, to;
    const char* path;
  };
  const Case cases[] = {
      {"text", [](HDC) {}, {10, 20}, {30, 40}, "path fl=4 curves=1 [3 160,320 480,640]"},
      {"origins",
       [](HDC dc) {
         // Device = logical - window origin + viewport origin, so (5, 5) gives (100, 0), that is
         // 1600,0, and (15, 25) gives (110, 20), that is 1760,320.
         SetWindowOrgEx(dc, 5, 5, nullptr);
         SetViewportOrgEx(dc, 100, 0, nullptr);
       },
       {5, 5}, {15, 25}, "path fl=4 curves=1 [3 1600,0 1760,320]"},
      {"lometric", [](HDC dc) { SetMapMode(dc, MM_LOMETRIC); }, {0, 0}, {254, -254},
       "path fl=4 curves=1 [3 0,0 9600,9600]"},
      {"lometric fraction", [](HDC dc) { SetMapMode(dc, MM_LOMETRIC); }, {0, 0}, {1, -1},
       "path fl=0 curves=1 [3 0,0 38,38]"},
      {"himetric", [](HDC dc) { SetMapMode(dc, MM_HIMETRIC); }, {2540, -1270}, {0, 0},
       "path fl=4 curves=1 [3 9600,4800 0,0]"},
      {"anisotropic",
       [](HDC dc) {
         // Traced: x 0 goes to 10 and x 100 goes to 10 + 100 * 50 / 100 = 60; y 0 goes to 500 and
         // y 100 goes to 500 - 200 = 300. In 28.4 these are 160, 960, 8000 and 4800.
         SetMapMode(dc, MM_ANISOTROPIC);
         SetWindowExtEx(dc, 100, 100, nullptr);
         SetViewportExtEx(dc, 50, -200, nullptr);
         SetViewportOrgEx(dc, 10, 500, nullptr);
       },
       {0, 0}, {100, 100}, "path fl=4 curves=1 [3 160,8000 960,4800]"},
      // The fixed modes ignore extents.
      {"fixed extents",
       [](HDC dc) {
         // MM_TEXT keeps one logical unit per pixel whatever extent is set, so (1, 1) gives 16,16.
         SetMapMode(dc, MM_TEXT);
         SetViewportExtEx(dc, 7, 7, nullptr);
       },
       {1, 1}, {2, 2}, "path fl=4 curves=1 [3 16,16 32,32]"},
  };
  // The metric cases show a page device of 600 pixels an inch. MM_LOMETRIC maps 254 units to 600
  // pixels (9600) with y flipped, and 1 unit to 2.362 pixels, which is 37.8 in 28.4 and rounds to
  // 38. MM_HIMETRIC maps 2540 to 9600 and -1270 to 4800.
  for (const Case& c : cases) {
    HDC dc = page_dc();
    c.setup(dc);
    MoveToEx(dc, c.from.x, c.from.y, nullptr);
    EXPECT_TRUE(LineTo(dc, c.to.x, c.to.y)) << c.name;
    EXPECT_EQ(gdi_lines("path "), std::vector<std::string>{c.path}) << c.name;
  }
}

// LPtoDP returns whole pixels. Under MM_LOMETRIC, (1, -1) is 2.36 pixels and rounds to 2; (254,
// -508) is exactly 600, 1200; and -127 is -300. A null array fails.
TEST_F(DcTest, LPtoDPRoundsToDevicePixels) {
  HDC dc = create_dc();
  SetMapMode(dc, MM_LOMETRIC);
  POINT points[] = {{1, -1}, {254, -508}, {-127, 0}};
  ASSERT_TRUE(LPtoDP(dc, points, 3));
  EXPECT_EQ(points[0].x, 2);
  EXPECT_EQ(points[0].y, 2);
  EXPECT_EQ(points[1].x, 600);
  EXPECT_EQ(points[1].y, 1200);
  EXPECT_EQ(points[2].x, -300);
  EXPECT_FALSE(LPtoDP(dc, nullptr, 1));
}

// A width of 0 still reaches the driver as 1. A geometric dash scales its 3,1 pattern by the width
// 4 into 12,4, while a user style passes through as given. A dotted pen wider than 1 arrives with
// no style, so it draws solid. Bevel joins give 1 and miter joins 2; square caps give 1 and flat
// caps 2; pens without these flags give 0.
TEST_F(DcTest, PensBecomeLineAttributesAndAStrokeBrush) {
  const LOGBRUSH blue{BS_SOLID, RGB(0, 0, 255), 0};
  // A user style of 5 units on and 3 off, passed with a count of 2.
  const DWORD user[] = {5, 3};
  struct Case {
    const char* name;
    std::function<HPEN()> make;
    const char* attributes;
  };
  const Case cases[] = {
      {"thinnest", [] { return CreatePen(PS_SOLID, 0, RGB(0, 0, 255)); }, "lineattrs fl=0 join=0 cap=0 width=1 style="},
      {"cosmetic dash", [] { return CreatePen(PS_DASH, 1, RGB(0, 0, 255)); },
       "lineattrs fl=8 join=0 cap=0 width=1 style=3,1"},
      {"wide dots draw solid", [] { return CreatePen(PS_DOT, 5, RGB(0, 0, 255)); },
       "lineattrs fl=1 join=0 cap=0 width=5 style= scale=1,1"},
      {"geometric dash",
       [&] { return ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 4, &blue, 0, nullptr); },
       "lineattrs fl=9 join=1 cap=1 width=4 style=12,4 scale=1,1"},
      {"user style",
       [&] { return ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER, 8, &blue, 2, user); },
       "lineattrs fl=9 join=2 cap=2 width=8 style=5,3 scale=1,1"},
      {"alternate", [&] { return ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &blue, 0, nullptr); },
       "lineattrs fl=2 join=0 cap=0 width=1 style="},
      {"cosmetic user style", [&] { return ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &blue, 2, user); },
       "lineattrs fl=8 join=0 cap=0 width=1 style=5,3"},
  };
  for (const Case& c : cases) {
    HDC dc = page_dc();
    HPEN pen = c.make();
    ASSERT_NE(pen, nullptr) << c.name;
    SelectObject(dc, pen);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 10, 0);
    EXPECT_EQ(gdi_lines("lineattrs"), std::vector<std::string>{c.attributes}) << c.name;
    // The brush carries the pen's colour in the device's format (the fixture's palette is PAL_BGR) and as asked.
    EXPECT_EQ(gdi_lines("brush"), std::vector<std::string>{"brush solid=0000ff rgb=ff0000"}) << c.name;
    // The stock pen goes back in before DeleteObject, so the pen is not selected into the DC when
    // it is deleted.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

TEST_F(DcTest, AGeometricPenUnderAMappingCarriesItsWorldWidthAndTheScale) {
  HDC dc = page_dc();
  SetMapMode(dc, MM_LOMETRIC);
  const LOGBRUSH black{BS_SOLID, 0, 0};
  SelectObject(dc, ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 10, &black, 0, nullptr));
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 100, 0);
  EXPECT_EQ(gdi_lines("lineattrs"), std::vector<std::string>{"lineattrs fl=1 join=0 cap=0 width=10 style= scale=2.3622,-2.3622"});
}

TEST_F(DcTest, RasterOperationsAndNullPensReachTheDriverAsTheyShould) {
  HDC dc = page_dc();
  // SetROP2 answers the previous mode, which is the default R2_COPYPEN.
  EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 5, 5);
  EXPECT_EQ(gdi_lines("DrvStrokePath").at(0), "DrvStrokePath mix=1799 width=1");
  // Mode 0 lies outside the R2 range and is refused with 0.
  EXPECT_EQ(SetROP2(dc, 0), 0);
  clear_logs();
  // With the null pen, LineTo still succeeds, but the log stays empty after clear_logs.
  SelectObject(dc, GetStockObject(NULL_PEN));
  EXPECT_TRUE(LineTo(dc, 9, 9));
  EXPECT_EQ(gdi_log(), "");
}

// Rectangle and Ellipse leave out their right and bottom edges. Rectangle(10, 10, 20, 30) ends at
// pixels 19 (304) and 29 (464); Ellipse(0, 0, 3, 3) spans pixels 0 to 2, radius 1 around (1, 1),
// which is 16 and 32 in 28.4. Polygons and Béziers keep their points as given, times 16.
TEST_F(DcTest, ShapesAreClosedFiguresWithoutTheirRightAndBottomEdges) {
  struct Case {
    const char* name;
    std::function<BOOL(HDC)> draw;
    const char* path;
  };
  const POINT triangle[] = {{0, 0}, {10, 0}, {0, 10}};
  const POINT two[] = {{0, 0}, {4, 0}, {0, 4}, {20, 20}, {24, 20}, {20, 24}};
  const INT counts[] = {3, 3};
  const POINT bezier[] = {{0, 0}, {10, 0}, {10, 10}, {20, 10}};
  // For the arc, the centre (5, 5) is 80 in 28.4 and 0.5523 x 80 = 44, so the control points sit
  // at 80 - 44 = 36 and 80 + 44 = 124.
  const Case cases[] = {
      {"rectangle", [](HDC dc) { return Rectangle(dc, 10, 10, 20, 30); },
       "path fl=4 curves=4 [b 160,160 304,160 304,464 160,464]"},
      {"polygon", [&](HDC dc) { return Polygon(dc, triangle, 3); }, "path fl=4 curves=3 [b 0,0 160,0 0,160]"},
      {"two polygons", [&](HDC dc) { return PolyPolygon(dc, two, counts, 2); },
       "path fl=4 curves=6 [b 0,0 64,0 0,64] [b 320,320 384,320 320,384]"},
      {"ellipse", [](HDC dc) { return Ellipse(dc, 0, 0, 3, 3); },
       "path fl=1 curves=5 [1b 32,16 32,7 25,0 16,0 7,0 0,7 0,16 0,25 7,32 16,32 25,32 32,25 32,16]"},
      {"bezier", [&](HDC dc) { return PolyBezier(dc, bezier, 4); }, "path fl=5 curves=1 [13 0,0 160,0 160,160 320,160]"},
      // A quarter of the circle of radius 5 around (5, 5), counterclockwise from east to north: one Bézier
      // with its control points 0.5523 radii along the tangents.
      {"arc", [](HDC dc) { return Arc(dc, 0, 0, 11, 11, 20, 5, 5, -20); },
       "path fl=1 curves=1 [13 160,80 160,36 124,0 80,0]"},
  };
  for (const Case& c : cases) {
    HDC dc = page_dc();
    EXPECT_TRUE(c.draw(dc)) << c.name;
    EXPECT_EQ(gdi_lines("path "), std::vector<std::string>{c.path}) << c.name;
  }
}

// PolylineTo starts from the current position (1, 1), so its first point is 16,16. Each To form
// leaves the position at its last point: the Bézier starts from (10, 10), and at the end the
// position is (30, 20).
TEST_F(DcTest, TheToFormsStartAtTheCurrentPositionAndMoveIt) {
  HDC dc = page_dc();
  const POINT line[] = {{10, 0}, {10, 10}};
  const POINT curve[] = {{20, 10}, {20, 20}, {30, 20}};
  MoveToEx(dc, 1, 1, nullptr);
  EXPECT_TRUE(PolylineTo(dc, line, 2));
  EXPECT_TRUE(PolyBezierTo(dc, curve, 3));
  POINT position{};
  MoveToEx(dc, 0, 0, &position);
  EXPECT_EQ(position.x, 30);
  EXPECT_EQ(position.y, 20);
  EXPECT_EQ(gdi_lines("path "), (std::vector<std::string>{"path fl=4 curves=2 [3 16,16 160,0 160,160]",
                                                          "path fl=5 curves=1 [13 160,160 320,160 320,320 480,320]"}));
  // PolyBezier needs 3n + 1 points, so 3 points fail with ERROR_INVALID_PARAMETER; a polyline of
  // one point fails as well.
  SetLastError(0);
  EXPECT_FALSE(PolyBezier(dc, curve, 3));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(Polyline(dc, line, 1));
}

TEST_F(DcTest, BrushesReachTheDriverWithTheirPatternsAndColours) {
  // An 8 x 8 one-bit pattern. Each row takes two bytes, the second being padding, and alternates
  // 0xAA and 0x55 into a checkerboard.
  const BYTE checker[] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
  // A packed 2 x 2 one-bit DIB with a two-colour table, red then green (RGBQUAD order is blue,
  // green, red), and rows padded to 4 bytes. It is bottom-up, so the driver's rows read 0x80
  // first, then 0x40.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
    DWORD rows[2];
  } dib{{sizeof(BITMAPINFOHEADER), 2, 2, 1, 1, BI_RGB, 0, 0, 0, 2, 0},
        {{0, 0, 255, 0}, {0, 255, 0, 0}},
        {0x40, 0x80}};
  struct Case {
    const char* name;
    std::function<HBRUSH()> make;
    std::vector<std::string> lines;
  };
  // A solid colour arrives both in the device's format and as the COLORREF: RGB(1, 2, 3) shows as
  // 010203 and 030201. Hatches and patterns are realized through DrvRealizeBrush with a colour for
  // each bit value: white and the brush colour for hatches, black and white for the monochrome
  // bitmap, and the table's red and green for the DIB.
  const Case cases[] = {
      {"solid", [] { return CreateSolidBrush(RGB(1, 2, 3)); }, {"brush solid=010203 rgb=030201"}},
      {"driver hatch", [] { return CreateHatchBrush(HS_HORIZONTAL, RGB(255, 0, 0)); },
       {"DrvRealizeBrush hatch=0 target=1 mask=0 pattern=8x8 fmt=1 rows=000000ff00000000 xlate0=ffffff xlate1=ff0000",
        "brush pattern realized=hatch0"}},
      {"engine hatch", [] { return CreateHatchBrush(HS_BDIAGONAL, RGB(0, 255, 0)); },
       {"DrvRealizeBrush hatch=3 target=1 mask=0 pattern=8x8 fmt=1 rows=0102040810204080 xlate0=ffffff xlate1=00ff00",
        "brush pattern realized=hatch3"}},
      {"monochrome pattern", [&] {
         HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, checker);
         HBRUSH brush = CreatePatternBrush(bitmap);
         DeleteObject(bitmap);  // the brush keeps its own copy
         return brush;
       },
       {"DrvRealizeBrush hatch=6 target=1 mask=0 pattern=8x8 fmt=1 rows=aa55aa55aa55aa55 xlate0=000000 xlate1=ffffff",
        "brush pattern realized=hatch6"}},
      {"DIB pattern", [&] { return CreateDIBPatternBrushPt(&dib, DIB_RGB_COLORS); },
       {"DrvRealizeBrush hatch=6 target=1 mask=0 pattern=2x2 fmt=1 rows=8040 xlate0=ff0000 xlate1=00ff00",
        "brush pattern realized=hatch6"}},
  };
  for (const Case& c : cases) {
    HDC dc = page_dc();
    HBRUSH brush = c.make();
    ASSERT_NE(brush, nullptr) << c.name;
    SelectObject(dc, brush);
    // The null pen adds no stroke brush to the log, so only the fill brush is compared.
    SelectObject(dc, GetStockObject(NULL_PEN));
    EXPECT_TRUE(Rectangle(dc, 0, 0, 9, 9)) << c.name;
    // The realization lines come first and the brush lines follow, in one list compared with the
    // case.
    std::vector<std::string> lines = gdi_lines("DrvRealizeBrush");
    for (const std::string& line : gdi_lines("brush ")) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.name;
    // Another brush is selected before this one is deleted, so it is never deleted while selected.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
  }
}

// Three rectangles make at most one fill each. The first uses the defaults ALTERNATE and OPAQUE,
// the second WINDING and TRANSPARENT, and the third a null brush that sends no fill. Only two
// DrvFillPath calls appear, and options follows the fill mode, 1 then 2.
TEST_F(DcTest, FillModeAndBackgroundModeShapeTheFill) {
  HDC dc = page_dc();
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 0, 0, 5, 5);
  // Both setters answer the previous mode, which is the default.
  EXPECT_EQ(SetPolyFillMode(dc, WINDING), ALTERNATE);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  Rectangle(dc, 0, 0, 5, 5);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 0, 0, 5, 5);
  EXPECT_EQ(gdi_lines("DrvFillPath"), (std::vector<std::string>{"DrvFillPath mix=3341 options=1",
                                                               "DrvFillPath mix=2829 options=2"}));
}

// Checks the clip the driver receives with each rectangle, in device pixels, against a 1000 x 800
// surface. Under MM_LOMETRIC, IntersectClipRect(0, 0, 254, -127) is 600 x 300 pixels, and RGN_DIFF
// of 0..990 leaves 990..1000. A clip that misses the shape means the driver is not called at all,
// though Rectangle still returns TRUE.
TEST_F(DcTest, TheClipRegionIsClippedToTheSurface) {
  struct Case {
    const char* name;
    Prepare setup;
    RECT shape;
    const char* clip;  // null: the driver is not called
  };
  const POINT triangle[] = {{0, 0}, {4, 0}, {0, 4}};
  const Case cases[] = {
      {"inside the surface", [](HDC) {}, {10, 10, 20, 20}, "clip dc=0 fc=1 count=1 batch=1 0,0,1000,800"},
      {"across its edge", [](HDC) {}, {990, 10, 1020, 20}, "clip dc=1 fc=1 count=1 batch=1 0,0,1000,800"},
      {"two rectangles",
       [](HDC dc) {
         HRGN a = CreateRectRgn(0, 0, 10, 10);
         HRGN b = CreateRectRgn(20, 0, 30, 10);
         CombineRgn(a, a, b, RGN_OR);
         EXPECT_EQ(SelectClipRgn(dc, a), COMPLEXREGION);
         // The region is deleted right after it is selected, yet the clip still holds both
         // rectangles, so the DC keeps its own copy.
         DeleteObject(a);
         DeleteObject(b);
       },
       {0, 0, 40, 40}, "clip dc=3 fc=2 count=2 batch=2 0,0,10,10 20,0,30,10"},
      {"intersected, in logical units",
       [](HDC dc) {
         SetMapMode(dc, MM_LOMETRIC);
         EXPECT_EQ(IntersectClipRect(dc, 0, 0, 254, -127), SIMPLEREGION);
       },
       {0, 0, 500, -500}, "clip dc=1 fc=1 count=1 batch=1 0,0,600,300"},
      {"difference",
       [](HDC dc) {
         HRGN hole = CreateRectRgn(0, 0, 990, 800);
         EXPECT_EQ(ExtSelectClipRgn(dc, hole, RGN_DIFF), SIMPLEREGION);
         DeleteObject(hole);
       },
       {980, 0, 1000, 10}, "clip dc=1 fc=1 count=1 batch=1 990,0,1000,800"},
      {"polygon region",
       [&](HDC dc) {
         // The triangle's region comes out as three strips one pixel high, 3, 2 and 1 pixels wide.
         HRGN region = CreatePolygonRgn(triangle, 3, ALTERNATE);
         SelectClipRgn(dc, region);
         DeleteObject(region);
       },
       {0, 0, 10, 10}, "clip dc=3 fc=2 count=3 batch=3 0,0,3,1 0,1,2,2 0,2,1,3"},
      {"nothing visible",
       [](HDC dc) { IntersectClipRect(dc, 100, 100, 200, 200); }, {0, 0, 50, 50}, nullptr},
      {"saved and restored",
       [](HDC dc) {
         // RestoreDC back to the saved level undoes the clip, so the drawing sees the whole
         // surface again.
         const int level = SaveDC(dc);
         IntersectClipRect(dc, 100, 100, 200, 200);
         EXPECT_TRUE(RestoreDC(dc, level));
       },
       {10, 10, 20, 20}, "clip dc=0 fc=1 count=1 batch=1 0,0,1000,800"},
  };
  for (const Case& c : cases) {
    HDC dc = page_dc();
    SelectObject(dc, GetStockObject(NULL_PEN));
    c.setup(dc);
    EXPECT_TRUE(Rectangle(dc, c.shape.left, c.shape.top, c.shape.right, c.shape.bottom)) << c.name;
    EXPECT_EQ(gdi_lines("clip "), c.clip ? std::vector<std::string>{c.clip} : std::vector<std::string>{}) << c.name;
  }
}

// Outside a bracket, StrokePath fails with ERROR_CAN_NOT_COMPLETE, and EndPath and CloseFigure
// fail too. Inside one, figures are only recorded until EndPath and a drawing call. The drawn path
// holds the closed triangle's 3 points and the rectangle's 4, 7 in all, with the rectangle ending
// at pixel 30 (480).
TEST_F(DcTest, ThePathBracketCollectsFiguresUntilTheyAreDrawn) {
  HDC dc = page_dc();
  SetLastError(0);
  EXPECT_FALSE(StrokePath(dc));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CAN_NOT_COMPLETE));
  EXPECT_FALSE(EndPath(dc));
  EXPECT_FALSE(CloseFigure(dc));

  ASSERT_TRUE(BeginPath(dc));
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 10, 0);
  LineTo(dc, 10, 10);
  ASSERT_TRUE(CloseFigure(dc));
  Rectangle(dc, 20, 20, 31, 31);
  EXPECT_FALSE(FillPath(dc));  // the bracket is still open
  ASSERT_TRUE(EndPath(dc));
  EXPECT_EQ(gdi_log(), "");
  ASSERT_TRUE(StrokeAndFillPath(dc));
  EXPECT_EQ(gdi_lines("DrvStrokeAndFillPath").size(), 1u);
  EXPECT_EQ(gdi_lines("path "),
            std::vector<std::string>{"path fl=4 curves=7 [b 0,0 160,0 160,160] [b 320,320 480,320 480,480 320,480]"});
  // Drawing the path uses it up.
  EXPECT_FALSE(StrokePath(dc));

  clear_logs();
  ASSERT_TRUE(BeginPath(dc));
  LineTo(dc, 5, 5);
  // AbortPath drops the open bracket, so there is no path to fill and the log stays empty.
  ASSERT_TRUE(AbortPath(dc));
  EXPECT_FALSE(FillPath(dc));
  EXPECT_EQ(gdi_log(), "");
}

// PatBlt and BitBlt arrive as DrvBitBlt with their raster operations. StretchBlt and StretchDIBits
// arrive as DrvStretchBlt with the stretch mode in force: BLACKONWHITE (1) by default, then
// COLORONCOLOR (3).
TEST_F(DcTest, BlitsReachTheDriversBlitEntries) {
  HDC dc = page_dc();
  SelectObject(dc, CreateSolidBrush(RGB(9, 9, 9)));
  EXPECT_TRUE(PatBlt(dc, 5, 6, 10, 10, PATCOPY));
  HDC memory = CreateCompatibleDC(dc);
  ASSERT_NE(memory, nullptr);
  // A 4 x 4 top-down 24-bit section, whose rows take 12 bytes each.
  BITMAPINFO info{{sizeof(BITMAPINFOHEADER), 4, -4, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, {}};
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  ASSERT_NE(bits, nullptr);
  HGDIOBJ initial = SelectObject(memory, section);
  EXPECT_NE(initial, nullptr);  // the 1 x 1 bitmap every memory DC starts with
  BITMAP answer{};
  ASSERT_EQ(GetObjectW(initial, sizeof(answer), &answer), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(answer.bmWidth, 1);
  EXPECT_EQ(answer.bmBitsPixel, 1);
  EXPECT_TRUE(BitBlt(dc, 20, 30, 4, 4, memory, 0, 0, SRCCOPY));
  EXPECT_TRUE(StretchBlt(dc, 0, 0, 8, 8, memory, 0, 0, 4, 4, SRCCOPY));
  EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), static_cast<int>(BLACKONWHITE));
  // 4 rows of 12 bytes, the padded size of a 4-pixel 24-bit row.
  const BYTE pixels[4 * 12] = {};
  // The result is the number of scan lines drawn, all 4 of them.
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 16, 16, 0, 0, 4, 4, pixels,
                          reinterpret_cast<const BITMAPINFO*>(&info.bmiHeader), DIB_RGB_COLORS, SRCCOPY),
            4);
  EXPECT_EQ(gdi_lines("Drv"), (std::vector<std::string>{"DrvBitBlt rop=f0f0 5,6", "DrvBitBlt rop=cccc 20,30",
                                                        "DrvStretchBlt mode=1", "DrvStretchBlt mode=3"}));
  SetLastError(0);
  // A DC blitting onto itself is refused with ERROR_NOT_SUPPORTED.
  EXPECT_FALSE(BitBlt(dc, 0, 0, 4, 4, dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  // Other operations than a copy stretch first and reach the driver as a blit of the target's size.
  EXPECT_TRUE(StretchBlt(dc, 0, 0, 8, 8, memory, 0, 0, 4, 4, SRCAND));
  EXPECT_EQ(gdi_lines("DrvBitBlt").back(), "DrvBitBlt rop=8888 0,0");
  // The memory DC goes first, so the section is no longer selected into it when the section is
  // deleted.
  DeleteDC(memory);
  DeleteObject(section);
}

}  // namespace
}  // namespace dc_test
