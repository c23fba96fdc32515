// Colour translation into the device's PAL_BGR colours, and transforms applied to points.

#include <gtest/gtest.h>

#include "gdi/engine_objects.h"

namespace {

using winplat::gdi::make_xlate;
using winplat::gdi::palette_object;

struct Palettes {
  Palettes() {
    ULONG entries[] = {0x000000FF, 0x0000FF00, 0x00FFFFFF};  // red, green, white as palette entries
    indexed = EngCreatePalette(PAL_INDEXED, 3, entries, 0, 0, 0);
    device = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
    rgb = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
    fields = EngCreatePalette(PAL_BITFIELDS, 0, nullptr, 0xF800, 0x07E0, 0x001F);
  }
  ~Palettes() {
    for (HPALETTE p : {indexed, device, rgb, fields}) EngDeletePalette(p);
  }
  HPALETTE indexed, device, rgb, fields;
};

TEST(Xlate, AnIndexedSourceTranslatesByTable) {
  Palettes p;
  auto xlate = make_xlate(palette_object(p.indexed), palette_object(p.device));
  EXPECT_EQ(xlate->obj.flXlate & XO_TABLE, XO_TABLE);
  EXPECT_EQ(xlate->obj.cEntries, 3u);
  EXPECT_EQ(XLATEOBJ_iXlate(&xlate->obj, 0), 0x00FF0000u);
  EXPECT_EQ(XLATEOBJ_iXlate(&xlate->obj, 1), 0x0000FF00u);
  EXPECT_EQ(XLATEOBJ_iXlate(&xlate->obj, 2), 0x00FFFFFFu);
  EXPECT_EQ(XLATEOBJ_iXlate(&xlate->obj, 7), 0u);
  EXPECT_EQ(xlate->obj.pulXlate[0], 0x00FF0000u);
}

TEST(Xlate, ConvertsBetweenColourFormats) {
  Palettes p;
  auto rgb_to_device = make_xlate(palette_object(p.rgb), palette_object(p.device));
  EXPECT_EQ(XLATEOBJ_iXlate(&rgb_to_device->obj, 0x00563412), 0x00123456u);
  auto fields_to_device = make_xlate(palette_object(p.fields), palette_object(p.device));
  EXPECT_EQ(XLATEOBJ_iXlate(&fields_to_device->obj, 0xF800), 0x00FF0000u);
  EXPECT_EQ(XLATEOBJ_iXlate(&fields_to_device->obj, 0x001F), 0x000000FFu);
  auto same = make_xlate(palette_object(p.device), palette_object(p.device));
  EXPECT_EQ(same->obj.flXlate & XO_TRIVIAL, XO_TRIVIAL);
  EXPECT_EQ(XLATEOBJ_iXlate(&same->obj, 0x00ABCDEF), 0x00ABCDEFu);
  auto to_indexed = make_xlate(palette_object(p.device), palette_object(p.indexed));
  EXPECT_EQ(XLATEOBJ_iXlate(&to_indexed->obj, 0x00F00010), 0u);  // nearest: red
}

TEST(Xlate, HandsOutThePalettes) {
  Palettes p;
  auto xlate = make_xlate(palette_object(p.indexed), palette_object(p.fields));
  EXPECT_EQ(XLATEOBJ_cGetPalette(&xlate->obj, XO_SRCPALETTE, 0, nullptr), 3u);
  ULONG entries[2] = {};
  EXPECT_EQ(XLATEOBJ_cGetPalette(&xlate->obj, XO_SRCPALETTE, 2, entries), 2u);
  EXPECT_EQ(entries[1], 0x0000FF00u);
  ULONG masks[3] = {};
  EXPECT_EQ(XLATEOBJ_cGetPalette(&xlate->obj, XO_DESTBITFIELDS, 3, masks), 3u);
  EXPECT_EQ(masks[0], 0xF800u);
  EXPECT_EQ(XLATEOBJ_cGetPalette(&xlate->obj, XO_SRCBITFIELDS, 3, masks), 0u);
}

TEST(Xform, ClassifiesTheMatrix) {
  winplat::gdi::Xform xform;
  struct Case {
    XFORML m;
    ULONG kind;
  } cases[] = {{{1, 0, 0, 1, 0, 0}, GX_IDENTITY},
               {{1, 0, 0, 1, 5, 0}, GX_OFFSET},
               {{2, 0, 0, -2, 0, 0}, GX_SCALE},
               {{0, 1, -1, 0, 0, 0}, GX_GENERAL}};
  for (const Case& c : cases) {
    xform.m = c.m;
    XFORML out{};
    EXPECT_EQ(XFORMOBJ_iGetXform(&xform.obj, &out), c.kind);
    EXPECT_EQ(out.eM21, c.m.eM21);
  }
}

TEST(Xform, AppliesForwardInverseAndToFixedPoint) {
  winplat::gdi::Xform xform;
  xform.m = XFORML{0.5f, 0, 0, 2, 10, -4};
  POINTL points[2] = {{4, 3}, {-3, 1}};
  POINTL out[2] = {};
  ASSERT_TRUE(XFORMOBJ_bApplyXform(&xform.obj, XF_LTOL, 2, points, out));
  EXPECT_EQ(out[0].x, 12);
  EXPECT_EQ(out[0].y, 2);
  EXPECT_EQ(out[1].x, 9);  // 8.5 rounds away from zero
  ASSERT_TRUE(XFORMOBJ_bApplyXform(&xform.obj, XF_LTOFX, 1, points, out));
  EXPECT_EQ(out[0].x, 12 * 16);
  POINTL back[1] = {{12, 2}};
  ASSERT_TRUE(XFORMOBJ_bApplyXform(&xform.obj, XF_INV_LTOL, 1, back, back));
  EXPECT_EQ(back[0].x, 4);
  EXPECT_EQ(back[0].y, 3);
  POINTL fixed[1] = {{12 * 16, 2 * 16}};
  ASSERT_TRUE(XFORMOBJ_bApplyXform(&xform.obj, XF_INV_FXTOL, 1, fixed, out));
  EXPECT_EQ(out[0].x, 4);
  xform.m = XFORML{1, 2, 2, 4, 0, 0};  // singular
  EXPECT_FALSE(XFORMOBJ_bApplyXform(&xform.obj, XF_INV_LTOL, 1, back, out));
  EXPECT_FALSE(XFORMOBJ_bApplyXform(&xform.obj, 9, 1, back, out));
}

}  // namespace
