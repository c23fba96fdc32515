// The Eng helpers that do not render: surfaces, palettes, clips, text conversion and MulDiv.

#include <gtest/gtest.h>

#include <cstring>

#include "base/winerror.h"
#include "gdi/engine_objects.h"

namespace {

using winplat::gdi::surface_object;

TEST(EngCreateBitmap, EngineOwnedRowsAreDwordAlignedTopDownOrBottomUp) {
  HBITMAP top = EngCreateBitmap(SIZEL{5, 3}, 0, BMF_24BPP, BMF_TOPDOWN, nullptr);
  HBITMAP bottom = EngCreateBitmap(SIZEL{5, 3}, 0, BMF_24BPP, 0, nullptr);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  SURFOBJ* so = EngLockSurface(reinterpret_cast<HSURF>(top));
  ASSERT_NE(so, nullptr);
  EXPECT_EQ(so->hsurf, reinterpret_cast<HSURF>(top));
  EXPECT_EQ(so->iType, STYPE_BITMAP);
  EXPECT_EQ(so->iBitmapFormat, BMF_24BPP);
  EXPECT_EQ(so->lDelta, 16);  // 15 bytes padded to 16
  EXPECT_EQ(so->cjBits, 48u);
  EXPECT_EQ(so->pvScan0, so->pvBits);
  EXPECT_EQ(so->fjBitmap & BMF_TOPDOWN, BMF_TOPDOWN);
  EngUnlockSurface(so);
  so = EngLockSurface(reinterpret_cast<HSURF>(bottom));
  EXPECT_EQ(so->lDelta, -16);
  EXPECT_EQ(static_cast<BYTE*>(so->pvScan0), static_cast<BYTE*>(so->pvBits) + 32);
  EngUnlockSurface(so);
  EXPECT_TRUE(EngDeleteSurface(reinterpret_cast<HSURF>(top)));
  EXPECT_TRUE(EngDeleteSurface(reinterpret_cast<HSURF>(bottom)));
}

TEST(EngCreateBitmap, OverTheCallersBitsUsesTheCallersRowLength) {
  BYTE bits[8 * 6] = {};
  HBITMAP bitmap = EngCreateBitmap(SIZEL{20, 6}, 8, BMF_1BPP, BMF_TOPDOWN, bits);
  ASSERT_NE(bitmap, nullptr);
  SURFOBJ* so = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
  EXPECT_EQ(so->pvBits, bits);
  EXPECT_EQ(so->lDelta, 8);
  EngUnlockSurface(so);
  EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
}

TEST(EngCreateBitmap, RefusesBadSizesFormatsAndRowLengths) {
  BYTE bits[16] = {};
  struct Case {
    SIZEL size;
    LONG width;
    ULONG format;
    PVOID bits;
  } cases[] = {{{0, 5}, 0, BMF_24BPP, nullptr},       {{5, -1}, 0, BMF_24BPP, nullptr},
               {{5, 5}, 0, 99, nullptr},              {{5, 5}, 0, BMF_JPEG, nullptr},
               {{100, 2}, 4, BMF_24BPP, bits},        {{0x7FFFFFFF, 0x7FFFFFFF}, 0, BMF_32BPP, nullptr}};
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(EngCreateBitmap(c.size, c.width, c.format, 0, c.bits), nullptr) << c.size.cx << "x" << c.size.cy;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST(EngLockSurface, ALockedSurfaceOutlivesItsDeletion) {
  HSURF surface = EngCreateDeviceSurface(reinterpret_cast<DHSURF>(0x1234), SIZEL{100, 50}, BMF_24BPP);
  ASSERT_NE(surface, nullptr);
  SURFOBJ* so = EngLockSurface(surface);
  ASSERT_NE(so, nullptr);
  EXPECT_EQ(so->iType, STYPE_DEVICE);
  EXPECT_EQ(so->dhsurf, reinterpret_cast<DHSURF>(0x1234));
  EXPECT_EQ(so->pvBits, nullptr);
  EXPECT_TRUE(EngMarkBandingSurface(surface));
  EXPECT_TRUE(surface_object(surface)->banding);
  EXPECT_TRUE(EngDeleteSurface(surface));
  EXPECT_FALSE(EngDeleteSurface(surface));
  EXPECT_EQ(EngLockSurface(surface), nullptr);
  EXPECT_EQ(so->sizlBitmap.cx, 100);  // still readable until unlocked
  EXPECT_NE(surface_object(so), nullptr);
  EngUnlockSurface(so);
  EXPECT_FALSE(EngMarkBandingSurface(surface));
}

TEST(EngAssociateSurface, RefusesAnUnknownDevice) {
  HSURF surface = EngCreateDeviceSurface(nullptr, SIZEL{10, 10}, BMF_24BPP);
  EXPECT_FALSE(EngAssociateSurface(surface, reinterpret_cast<HDEV>(0x42), HOOK_BITBLT));
  EXPECT_FALSE(surface_object(surface)->associated);
  EngDeleteSurface(surface);
}

TEST(EngCreatePalette, BgrDeviceColoursPutRedHighAndBlueLow) {
  HPALETTE palette = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  ASSERT_NE(palette, nullptr);
  auto object = winplat::gdi::palette_object(palette);
  const ULONG colorref = 0x00332211;  // red 0x11, green 0x22, blue 0x33
  EXPECT_EQ(winplat::gdi::device_color(*object, colorref), 0x00112233u);
  EXPECT_EQ(winplat::gdi::rgb_color(*object, 0x00112233u), colorref);
  EXPECT_TRUE(EngDeletePalette(palette));
  EXPECT_FALSE(EngDeletePalette(palette));
}

TEST(EngCreatePalette, RefusesIncompleteDefinitions) {
  EXPECT_EQ(EngCreatePalette(PAL_INDEXED, 0, nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(EngCreatePalette(PAL_BITFIELDS, 0, nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(EngCreatePalette(0x100, 0, nullptr, 0, 0, 0), nullptr);
}

TEST(EngCreateClip, StartsEmptyAndIsDeleted) {
  CLIPOBJ* clip = EngCreateClip();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->iDComplexity, DC_RECT);
  EXPECT_EQ(CLIPOBJ_cEnumStart(clip, TRUE, CT_RECTANGLES, CD_ANY, 10), 0u);
  EngDeleteClip(clip);
}

TEST(EngUnicodeToMultiByteN, ConvertsToWindows1252AndTruncates) {
  WCHAR text[] = u"A\u20AC\u00E9\u4E00";
  char out[8] = {};
  ULONG written = 99;
  EngUnicodeToMultiByteN(out, sizeof(out), &written, text, 4 * sizeof(WCHAR));
  EXPECT_EQ(written, 4u);
  EXPECT_EQ(std::string(out, written), std::string("A\x80\xE9?"));
  EngUnicodeToMultiByteN(out, 2, &written, text, 4 * sizeof(WCHAR));
  EXPECT_EQ(written, 2u);
}

TEST(MulDiv, RoundsHalfAwayFromZeroAndAnswersMinusOneOnOverflow) {
  struct Case {
    int number, numerator, denominator, result;
  } cases[] = {{10, 3, 4, 8},         {10, 1, 4, 3},          {-10, 1, 4, -3},      {10, -1, 4, -3},
               {7, 1, -2, -4},        {5, 1, 3, 2},           {1, 1, 0, -1},        {0x7FFFFFFF, 2, 1, -1},
               {0x40000000, 4, 2, -1}, {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
               {-7, -1, 2, 4},        {600, 110, 254, 260}};
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}

}  // namespace
