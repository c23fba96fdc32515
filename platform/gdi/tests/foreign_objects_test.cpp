// A driver that hands back null or foreign objects and handles gets a refusal, never a crash.

#include <gtest/gtest.h>

#include "gdi/engine_objects.h"

namespace {

TEST(ForeignObjects, NullObjectsAreRefused) {
  PATHDATA data{};
  RECTFX bounds{1, 2, 3, 4};
  ULONG buffer[16] = {};
  PATHOBJ_vEnumStart(nullptr);
  EXPECT_FALSE(PATHOBJ_bEnum(nullptr, &data));
  PATHOBJ_vGetBounds(nullptr, &bounds);
  EXPECT_EQ(bounds.xRight, 0);
  PATHOBJ_vEnumStartClipLines(nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(PATHOBJ_bEnumClipLines(nullptr, sizeof(buffer), reinterpret_cast<CLIPLINE*>(buffer)));
  EXPECT_EQ(CLIPOBJ_cEnumStart(nullptr, TRUE, CT_RECTANGLES, CD_ANY, 10), 0u);
  EXPECT_FALSE(CLIPOBJ_bEnum(nullptr, sizeof(buffer), buffer));
  EXPECT_EQ(CLIPOBJ_ppoGetPath(nullptr), nullptr);
  EXPECT_EQ(BRUSHOBJ_pvGetRbrush(nullptr), nullptr);
  EXPECT_EQ(BRUSHOBJ_pvAllocRbrush(nullptr, 16), nullptr);
  EXPECT_EQ(BRUSHOBJ_ulGetBrushColor(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(XLATEOBJ_iXlate(nullptr, 0x123456), 0x123456u);  // no translation: colours pass as they are
  EXPECT_EQ(XLATEOBJ_cGetPalette(nullptr, XO_SRCPALETTE, 16, buffer), 0u);
  EXPECT_EQ(XFORMOBJ_iGetXform(nullptr, nullptr), GX_IDENTITY);
  EXPECT_FALSE(XFORMOBJ_bApplyXform(nullptr, XF_LTOL, 1, buffer, buffer));
  EXPECT_EQ(FONTOBJ_pifi(nullptr), nullptr);
  EXPECT_EQ(FONTOBJ_pxoGetXform(nullptr), nullptr);
  HGLYPH glyph = 1;
  PVOID out = nullptr;
  EXPECT_EQ(FONTOBJ_cGetGlyphs(nullptr, FO_GLYPHBITS, 1, &glyph, &out), 0u);
  STROBJ_vEnumStart(nullptr);
  ULONG count = 0;
  GLYPHPOS* positions = nullptr;
  EXPECT_FALSE(STROBJ_bEnum(nullptr, &count, &positions));
  EXPECT_EQ(EngLockSurface(nullptr), nullptr);
  EngUnlockSurface(nullptr);
  EXPECT_FALSE(EngDeleteSurface(nullptr));
  EXPECT_FALSE(EngAssociateSurface(nullptr, nullptr, 0));
  EXPECT_FALSE(EngCheckAbort(nullptr));
  EngDeletePath(nullptr);
  EngDeleteClip(nullptr);
  ULONG written = 7;
  EngUnicodeToMultiByteN(nullptr, 10, &written, nullptr, 10);
  EXPECT_EQ(written, 0u);
}

TEST(ForeignObjects, AnObjectOfAnotherKindIsRefused) {
  winplat::gdi::Clip clip;
  winplat::gdi::set_region(clip, {{0, 0, 8, 8}});
  PATHDATA data{};
  EXPECT_FALSE(PATHOBJ_bEnum(reinterpret_cast<PATHOBJ*>(&clip.obj), &data));
  winplat::gdi::Xform xform;
  EXPECT_EQ(CLIPOBJ_cEnumStart(reinterpret_cast<CLIPOBJ*>(&xform.obj), TRUE, CT_RECTANGLES, CD_ANY, 10), 0u);
  auto path = winplat::gdi::PathBuilder().finish();
  EXPECT_EQ(BRUSHOBJ_pvAllocRbrush(reinterpret_cast<BRUSHOBJ*>(&path->obj), 8), nullptr);
}

TEST(ForeignObjects, AHandleOfAnotherKindIsRefused) {
  HPALETTE palette = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  HSURF surface = EngCreateDeviceSurface(nullptr, SIZEL{4, 4}, BMF_24BPP);
  EXPECT_FALSE(EngDeleteSurface(reinterpret_cast<HSURF>(palette)));
  EXPECT_EQ(EngLockSurface(reinterpret_cast<HSURF>(palette)), nullptr);
  EXPECT_FALSE(EngDeletePalette(reinterpret_cast<HPALETTE>(surface)));
  EXPECT_TRUE(EngDeletePalette(palette));
  EXPECT_TRUE(EngDeleteSurface(surface));
}

TEST(ForeignObjects, BuffersTooSmallForOneEntryAreRefused) {
  winplat::gdi::Clip clip;
  winplat::gdi::set_region(clip, {{0, 0, 8, 8}});
  ASSERT_EQ(CLIPOBJ_cEnumStart(&clip.obj, TRUE, CT_RECTANGLES, CD_ANY, 10), 1u);
  ULONG small[2] = {};
  EXPECT_FALSE(CLIPOBJ_bEnum(&clip.obj, sizeof(small), small));
  winplat::gdi::PathBuilder builder;
  builder.move_to({0, 0});
  builder.line_to({64, 0});
  auto path = builder.finish();
  PATHOBJ_vEnumStartClipLines(&path->obj, nullptr, nullptr, nullptr);
  CLIPLINE line{};
  EXPECT_FALSE(PATHOBJ_bEnumClipLines(&path->obj, offsetof(CLIPLINE, arun), &line));
  EXPECT_FALSE(PATHOBJ_bEnumClipLines(&path->obj, sizeof(line), &line));  // the only line, whole
  EXPECT_EQ(line.c, 1u);
  EXPECT_FALSE(PATHOBJ_bEnum(&path->obj, nullptr));
}

}  // namespace
