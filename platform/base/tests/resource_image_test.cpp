// LoadBitmapW, LoadIconW and LoadCursorW, and the GDI object table they hand out handles from.

#include <cstring>

#include "base/gdi_handles.h"
#include "base/resources.h"
#include "module_test_support.h"

using ResourceImages = module_test::FixtureModuleTest;

TEST_F(ResourceImages, ABitmapKeepsItsDib) {
  HBITMAP bitmap = LoadBitmapW(module_, MAKEINTRESOURCEW(IDB_TINY));
  ASSERT_TRUE(bitmap);
  BITMAP info{};
  EXPECT_EQ(GetObjectW(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmHeight, 2);
  EXPECT_EQ(info.bmPlanes, 1);
  EXPECT_EQ(info.bmBitsPixel, 24);
  EXPECT_EQ(info.bmWidthBytes, 6);

  const auto dib = winplat::bitmap_object(bitmap);
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->header.biSize, 40u);
  EXPECT_EQ(dib->stride(), 8u);
  EXPECT_TRUE(dib->colors.empty());
  // Bottom-up rows: blue and green below, red and white above (BGR bytes, rows padded to 4).
  EXPECT_EQ(dib->bits, (std::vector<BYTE>{0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));

  // Each load is an object of its own, deleted by its owner.
  HBITMAP second = LoadBitmapW(module_, MAKEINTRESOURCEW(IDB_TINY));
  EXPECT_NE(second, bitmap);
  EXPECT_TRUE(DeleteObject(second));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(GetObjectW(bitmap, sizeof info, &info), 0);
  EXPECT_FALSE(winplat::bitmap_object(bitmap));
}

TEST_F(ResourceImages, MissingBitmapsAndSystemBitmapsAreNotFound) {
  SetLastError(0);
  EXPECT_EQ(LoadBitmapW(module_, MAKEINTRESOURCEW(999)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(32754)), nullptr);
}

TEST_F(ResourceImages, AnIconHoldsItsImagesAndIsShared) {
  HICON icon = LoadIconW(module_, MAKEINTRESOURCEW(IDI_FIXTURE));
  ASSERT_TRUE(icon);
  EXPECT_EQ(LoadIconW(module_, MAKEINTRESOURCEW(IDI_FIXTURE)), icon);
  const auto object = winplat::icon_object(icon);
  ASSERT_TRUE(object);
  ASSERT_EQ(object->images.size(), 1u);
  const winplat::IconImage& image = object->images[0];
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.bit_count, 32);
  ASSERT_EQ(image.data.size(), 64u);
  BITMAPINFOHEADER header;
  std::memcpy(&header, image.data.data(), sizeof header);
  EXPECT_EQ(header.biHeight, 4) << "image and mask";
  EXPECT_FALSE(object->cursor);

  // Shared icons survive DestroyIcon; icons are no GDI objects.
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_TRUE(winplat::icon_object(icon));
  EXPECT_FALSE(DeleteObject(icon));
  EXPECT_FALSE(GetObjectW(icon, 0, nullptr));
}

TEST_F(ResourceImages, SystemIconsAndCursorsAreSharedObjects) {
  struct Case {
    HICON handle;
    WORD id;
    bool cursor;
  } cases[] = {
      {LoadIconW(nullptr, IDI_APPLICATION), 32512, false},
      {LoadIconW(nullptr, IDI_WARNING), 32515, false},
      {LoadCursorW(nullptr, IDC_ARROW), 32512, true},
      {LoadCursorW(nullptr, IDC_HAND), 32649, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.handle) << c.id;
    const auto object = winplat::icon_object(c.handle);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->system_id, c.id);
    EXPECT_EQ(object->cursor, c.cursor);
    EXPECT_TRUE(object->images.empty());
  }
  EXPECT_NE(cases[0].handle, cases[2].handle) << "IDI_APPLICATION and IDC_ARROW share a number only";
  EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND), cases[3].handle);
  EXPECT_TRUE(DestroyCursor(cases[3].handle));
  EXPECT_TRUE(winplat::icon_object(cases[3].handle));

  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
  EXPECT_EQ(LoadIconW(module_, MAKEINTRESOURCEW(999)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(LoadCursorW(module_, IDC_ARROW), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
}

TEST_F(ResourceImages, MalformedDibsAreRefused) {
  const auto dib = [](LONG width, LONG height, WORD bits, DWORD compression, std::size_t pixel_bytes) {
    std::vector<BYTE> data(sizeof(BITMAPINFOHEADER) + pixel_bytes);
    const BITMAPINFOHEADER header{40, width, height, 1, bits, compression, 0, 0, 0, 0, 0};
    std::memcpy(data.data(), &header, sizeof header);
    return data;
  };
  struct Case {
    const char* what;
    std::vector<BYTE> data;
    bool good;
  } cases[] = {
      {"2x2 24-bit", dib(2, 2, 24, BI_RGB, 16), true},
      {"top-down", dib(2, -2, 24, BI_RGB, 16), true},
      {"bits cut short", dib(2, 2, 24, BI_RGB, 15), false},
      {"no width", dib(0, 2, 24, BI_RGB, 16), false},
      {"3 bits per pixel", dib(2, 2, 3, BI_RGB, 16), false},
      {"palette missing", dib(2, 2, 8, BI_RGB, 8), false},
      {"compressed", dib(2, 2, 8, BI_RLE8, 2000), false},
      {"header only half there", std::vector<BYTE>(20), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<bool>(winplat::BitmapObject::from_packed_dib(c.data.data(), c.data.size())), c.good)
        << c.what;
  }
}
