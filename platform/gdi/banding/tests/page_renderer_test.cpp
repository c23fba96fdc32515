// The page renderer's files and errors: a rendered page written as PPM and BMP byte for byte, and pages
// that cannot be rendered.

#include "gdi/banding/page_renderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "testing/machine_root_fixture.h"

namespace {

using winplat::gdi::PageRecording;
using winplat::gdi::RenderedPage;

class PageRendererTest : public winplat::testing::MachineRootTest {
 protected:
  // A blank 3 x 2 page with two pixels set by hand.
  std::unique_ptr<RenderedPage> small_page() {
    PageRecording recording(SIZEL{3, 2});
    std::string error;
    auto page = RenderedPage::render(recording, &error);
    EXPECT_NE(page, nullptr) << error;
    if (!page) return nullptr;
    SURFOBJ* so = page->surface();
    auto* first = static_cast<BYTE*>(so->pvScan0);
    first[0] = 0x33, first[1] = 0x22, first[2] = 0x11;
    BYTE* last = static_cast<BYTE*>(so->pvScan0) + so->lDelta + 6;
    last[0] = 0xCC, last[1] = 0xBB, last[2] = 0xAA;
    return page;
  }
  std::vector<BYTE> read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(PageRendererTest, ABlankPageIsWhiteAndPixelsReadAsDeviceColours) {
  auto page = small_page();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->pixel(0, 0), 0x112233u);
  EXPECT_EQ(page->pixel(1, 0), 0xFFFFFFu);
  EXPECT_EQ(page->pixel(2, 1), 0xAABBCCu);
  EXPECT_EQ(page->pixel(3, 0), 0u);
  EXPECT_EQ(page->pixel(0, -1), 0u);
}

TEST_F(PageRendererTest, WritesAPpmFileInRedGreenBlueOrder) {
  auto page = small_page();
  ASSERT_NE(page, nullptr);
  std::string error;
  ASSERT_TRUE(page->write_ppm(root() / "page.ppm", &error)) << error;
  const std::string header = "P6\n3 2\n255\n";
  std::vector<BYTE> expected(header.begin(), header.end());
  for (BYTE b : {0x11, 0x22, 0x33, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  //
                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0xBB, 0xCC})
    expected.push_back(b);
  EXPECT_EQ(read(root() / "page.ppm"), expected);
}

TEST_F(PageRendererTest, WritesABottomUpBmpFileWithPaddedRows) {
  auto page = small_page();
  ASSERT_NE(page, nullptr);
  std::string error;
  ASSERT_TRUE(page->write_bmp(root() / "page.bmp", &error)) << error;
  // clang-format off
  const std::vector<BYTE> expected = {
      'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,              // file header: size, reserved, pixel offset
      40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,            // info header: size, width, height, planes, bits
      0, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // no compression, image size
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xCC, 0xBB, 0xAA, 0, 0, 0,  // bottom row first, padded to 12 bytes
      0x33, 0x22, 0x11, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0,
  };
  // clang-format on
  EXPECT_EQ(read(root() / "page.bmp"), expected);
}

TEST_F(PageRendererTest, AFileThatCannotBeWrittenGivesAnError) {
  auto page = small_page();
  ASSERT_NE(page, nullptr);
  std::string error;
  EXPECT_FALSE(page->write_ppm(root() / "missing" / "page.ppm", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(page->write_bmp(root() / "missing" / "page.bmp", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST_F(PageRendererTest, PagesThatNoBitmapCanHoldAreRefused) {
  for (SIZEL size : {SIZEL{0, 10}, SIZEL{10, 0}, SIZEL{-5, 4}, SIZEL{100000, 100000}}) {
    PageRecording recording(size);
    std::string error;
    EXPECT_EQ(RenderedPage::render(recording, &error), nullptr) << size.cx << " x " << size.cy;
    EXPECT_NE(error.find("cannot be held in one engine bitmap"), std::string::npos) << error;
  }
}

}  // namespace
