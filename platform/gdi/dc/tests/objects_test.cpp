// Drawing objects and device context state: creation and its refusals, selection, stock objects, regions
// and their combination, saved states.

#include "gdi/dc/tests/dc_test_support.h"

namespace dc_test {
namespace {

// A new context holds the black pen and the white brush, and each call for a stock object returns
// the same handle. Each SelectObject answers the previous object of the same kind only.
TEST_F(DcTest, SelectObjectAnswersThePreviousObjectOfItsKind) {
  HDC dc = create_dc();
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetStockObject(BLACK_PEN), GetStockObject(BLACK_PEN));
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  HFONT font = CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"DejaVu Sans");
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_NE(SelectObject(dc, font), nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), pen);
  // A bitmap goes into a memory device context only.
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
  SetLastError(0);
  // The context from create_dc is not a memory context, so the bitmap is refused with
  // ERROR_INVALID_PARAMETER.
  EXPECT_EQ(SelectObject(dc, bitmap), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  HDC memory = CreateCompatibleDC(nullptr);
  ASSERT_NE(memory, nullptr);
  // A memory context starts with a bitmap of its own. It comes back here and is selected again
  // before the context is deleted.
  HGDIOBJ initial = SelectObject(memory, bitmap);
  EXPECT_NE(initial, nullptr);
  EXPECT_EQ(GetCurrentObject(memory, OBJ_BITMAP), bitmap);
  EXPECT_EQ(SelectObject(memory, initial), bitmap);
  EXPECT_TRUE(DeleteDC(memory));
  // The stock brush and font replace ours, and the pen was already replaced by NULL_PEN, so none
  // of the four objects is selected when deleted.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(DEVICE_DEFAULT_FONT));
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(font),
                         static_cast<HGDIOBJ>(bitmap)})
    EXPECT_TRUE(DeleteObject(object));
  // The deleted pen's handle no longer selects.
  EXPECT_EQ(SelectObject(dc, pen), nullptr);
}

TEST_F(DcTest, ObjectsWithInvalidParametersAreRefused) {
  const LOGBRUSH solid{BS_SOLID, 0, 0};
  const LOGBRUSH pattern{BS_PATTERN, 0, 0};
  const DWORD style[] = {1, 2};
  struct Case {
    const char* name;
    HGDIOBJ object;
  };
  // Each case breaks one rule: 9 is no pen style, and a cosmetic pen is given width 2. Style
  // entries come without PS_USERSTYLE, and PS_USERSTYLE comes with no entries. A geometric pen
  // gets a pattern brush or no brush. Hatch 6 lies past the hatch styles, and the bitmaps have
  // depth 3, two planes or zero width. The DIB section and polygon get null inputs.
  const Case cases[] = {
      {"pen style", CreatePen(9, 1, 0)},
      {"cosmetic width", ExtCreatePen(PS_COSMETIC | PS_SOLID, 2, &solid, 0, nullptr)},
      {"style without user style", ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 2, &solid, 2, style)},
      {"user style without entries", ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 2, &solid, 0, nullptr)},
      {"pen brush", ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 2, &pattern, 0, nullptr)},
      {"no brush", ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 2, nullptr, 0, nullptr)},
      {"hatch", CreateHatchBrush(6, 0)},
      {"pattern of nothing", CreatePatternBrush(nullptr)},
      {"bitmap depth", CreateBitmap(4, 4, 1, 3, nullptr)},
      {"bitmap planes", CreateBitmap(4, 4, 2, 1, nullptr)},
      {"bitmap size", CreateBitmap(0, 4, 1, 1, nullptr)},
      {"DIB section", CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0)},
      {"region polygon", CreatePolygonRgn(nullptr, 3, ALTERNATE)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.object, nullptr) << c.name;
  // A 24-bit DIB section with BI_RLE8 compression is refused as well.
  BITMAPINFO info{{sizeof(BITMAPINFOHEADER), 4, 4, 1, 24, BI_RLE8, 0, 0, 0, 0, 0}, {}};
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST_F(DcTest, ABitmapKeepsItsRowsAndAnswersGetObject) {
  // Source rows are padded to two bytes and stored rows to four. Row one, 0xF0 0x00, lands at
  // bytes 0 to 3, and row two, 0x0F, at byte 4. With width 4, only each byte's top nibble is in
  // the picture.
  const BYTE rows[] = {0xF0, 0x00, 0x0F, 0x00};
  HBITMAP bitmap = CreateBitmap(4, 2, 1, 1, rows);
  ASSERT_NE(bitmap, nullptr);
  BITMAP answer{};
  ASSERT_EQ(GetObjectW(bitmap, sizeof(answer), &answer), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(answer.bmWidth, 4);
  EXPECT_EQ(answer.bmHeight, 2);
  EXPECT_EQ(answer.bmBitsPixel, 1);
  const auto object = winplat::bitmap_object(bitmap);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->bits, (std::vector<BYTE>{0xF0, 0, 0, 0, 0x0F, 0, 0, 0}));
  DeleteObject(bitmap);
}

TEST_F(DcTest, RegionsCombineByTheirModes) {
  struct Case {
    int mode;
    int kind;
    const char* clip;
  };
  // b's corners are put in order as 5, 5, 15, 15, which overlaps a on 5, 5, 10, 10. The clip line
  // lists the region's rectangles band by band from the top. OR gives a's upper band, the shared
  // band 0 to 15 and b's lower band. DIFF keeps a's part outside b, and COPY takes a alone.
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, "clip dc=1 fc=1 count=1 batch=1 5,5,10,10"},
      {RGN_OR, COMPLEXREGION, "clip dc=3 fc=2 count=3 batch=3 0,0,10,5 0,5,15,10 5,10,15,15"},
      {RGN_XOR, COMPLEXREGION, "clip dc=3 fc=2 count=4 batch=4 0,0,10,5 0,5,5,10 10,5,15,10 5,10,15,15"},
      {RGN_DIFF, COMPLEXREGION, "clip dc=3 fc=2 count=2 batch=2 0,0,10,5 0,5,5,10"},
      {RGN_COPY, SIMPLEREGION, "clip dc=1 fc=1 count=1 batch=1 0,0,10,10"},
  };
  for (const Case& c : cases) {
    HDC dc = page_dc();
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(15, 15, 5, 5);  // corners in any order
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(result, a, b, c.mode), c.kind) << c.mode;
    EXPECT_EQ(SelectClipRgn(dc, result), c.kind) << c.mode;
    SelectObject(dc, GetStockObject(NULL_PEN));
    // Drawing with no pen through the clip writes a clip line listing the selected region's
    // rectangles, and gdi_lines collects it.
    Rectangle(dc, 0, 0, 21, 21);
    EXPECT_EQ(gdi_lines("clip "), std::vector<std::string>{c.clip}) << c.mode;
    for (HRGN region : {a, b, result}) DeleteObject(region);
  }
  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  // Combining empty regions gives NULLREGION. A missing second region under RGN_AND gives ERROR,
  // and so does a mode of 9.
  EXPECT_EQ(CombineRgn(empty, empty, empty, RGN_OR), NULLREGION);
  EXPECT_EQ(CombineRgn(empty, empty, nullptr, RGN_AND), ERROR);
  EXPECT_EQ(CombineRgn(empty, empty, empty, 9), ERROR);
  DeleteObject(empty);
}

TEST_F(DcTest, SaveDcAndRestoreDcKeepTheStateByLevel) {
  HDC dc = create_dc();
  SetTextColor(dc, RGB(1, 1, 1));
  // SaveDC answers the new level. RestoreDC with -1 pops the latest state, while a positive level
  // drops that level and all above it. After restoring level 2 that level is gone, and restoring 1
  // empties the stack, leaving nothing for 0 or -1.
  EXPECT_EQ(SaveDC(dc), 1);
  SetTextColor(dc, RGB(2, 2, 2));
  SetMapMode(dc, MM_HIMETRIC);
  EXPECT_EQ(SaveDC(dc), 2);
  SetTextColor(dc, RGB(3, 3, 3));
  EXPECT_EQ(SaveDC(dc), 3);
  EXPECT_TRUE(RestoreDC(dc, -1));  // back to level 3's state, which held colour 3
  EXPECT_EQ(SetTextColor(dc, RGB(4, 4, 4)), RGB(3, 3, 3));
  EXPECT_TRUE(RestoreDC(dc, 2));
  EXPECT_EQ(SetTextColor(dc, RGB(5, 5, 5)), RGB(2, 2, 2));
  EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_HIMETRIC);
  EXPECT_FALSE(RestoreDC(dc, 2));  // used up
  EXPECT_TRUE(RestoreDC(dc, 1));
  EXPECT_EQ(SetTextColor(dc, 0), RGB(1, 1, 1));
  EXPECT_FALSE(RestoreDC(dc, 0));
  EXPECT_FALSE(RestoreDC(dc, -1));
}

TEST_F(DcTest, AttributeCallsAnswerTheirPreviousValues) {
  HDC dc = create_dc();
  // Each setter answers the old value. A white background, TA_TOP and a brush origin of 0, 0 are a
  // new context's defaults.
  EXPECT_EQ(SetBkColor(dc, RGB(9, 8, 7)), RGB(255, 255, 255));
  EXPECT_EQ(SetBkColor(dc, 0), RGB(9, 8, 7));
  EXPECT_EQ(SetTextAlign(dc, TA_BASELINE), TA_TOP);
  EXPECT_EQ(SetTextAlign(dc, TA_TOP), TA_BASELINE);
  POINT previous{-1, -1};
  EXPECT_TRUE(SetBrushOrgEx(dc, 3, 4, &previous));
  EXPECT_EQ(previous.x, 0);
  EXPECT_TRUE(SetBrushOrgEx(dc, 0, 0, &previous));
  EXPECT_EQ(previous.y, 4);
  // A bad background mode, fill mode or mapping mode answers 0 and changes nothing, so the mapping
  // mode still answers MM_TEXT afterwards.
  EXPECT_EQ(SetBkMode(dc, 3), 0);
  EXPECT_EQ(SetPolyFillMode(dc, 0), 0);
  EXPECT_EQ(SetMapMode(dc, 0), 0);
  EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
  // A zero extent is refused. The extent left from MM_TEXT has a width of 1, which the next call
  // answers.
  EXPECT_FALSE(SetWindowExtEx(dc, 0, 5, nullptr));
  SIZE extent{};
  EXPECT_TRUE(SetWindowExtEx(dc, 10, 10, &extent));
  EXPECT_EQ(extent.cx, 1);
}

}  // namespace
}  // namespace dc_test
