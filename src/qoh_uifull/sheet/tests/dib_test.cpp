// The pictures' bitmaps: BMP files written here, loaded, checked against their bytes, given a palette through
// the colour adjustment, drawn through it, and stored and loaded through archives.

#include "sheet/dib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bmp_test_support.h"
#include "sheet/preview_color_adjustment.h"
#include "testing/machine_root_fixture.h"

namespace {

using DibTest = winplat::testing::MachineRootTest;

// Reads as many palette entries as the bitmap has colours and expects GetPaletteEntries to return
// every one of them, so it fails when the bitmap has no palette or a shorter one.
std::vector<PALETTEENTRY> PaletteOf(const CDib& dib) {
  std::vector<PALETTEENTRY> entries(static_cast<std::size_t>(dib.ColorCount()));
  EXPECT_EQ(GetPaletteEntries(dib.Palette(), 0, static_cast<UINT>(entries.size()), entries.data()), entries.size());
  return entries;
}

// The empty state: no size, no header, no bits, no palette and no colours. It is checked on a
// default-constructed CDib and after every refused load.
void ExpectNoPicture(const CDib& dib) {
  EXPECT_EQ(dib.GetDimensions().cx, 0);
  EXPECT_EQ(dib.GetDimensions().cy, 0);
  EXPECT_EQ(dib.Header(), nullptr);
  EXPECT_EQ(dib.Bits(), nullptr);
  EXPECT_EQ(dib.Palette(), nullptr);
  EXPECT_EQ(dib.ColorCount(), 0);
}

// One bitmap to load, with the colour count and image size expected back. The spec's fourth and
// fifth values are the biClrUsed and stated image size that the case names refer to, and its last
// value is the number of table entries written.
struct LoadCase {
  const char* name;
  TestBitmap spec;
  int colors;
  DWORD image_size;
};

TEST_F(DibTest, LoadsBitmapsOfEveryDepthWithTheirColourCountAndImageSize) {
  // Expected image sizes are whole rows rounded up to 4 bytes times the height. For example, 4 x 3
  // at 8 bits is 4 * 3 = 12, 5 x 2 at 24 bits is 15 rounded to 16, times 2 = 32, and width 169
  // rounds to 172. A stated size of 40, larger than the 12 the rows need, is kept.
  const LoadCase cases[] = {
      {"8 bits, biClrUsed 0", {4, 3, 8, 0, 0, 256}, 256, 12},
      {"8 bits, biClrUsed 20", {4, 3, 8, 20, 0, 20}, 20, 12},
      {"24 bits", {5, 2, 24, 0, 0, 0}, 0, 32},
      {"width 169: rows of 172 bytes", {169, 3, 8, 0, 0, 256}, 256, 172 * 3},
      {"a stated image size rounding up", {4, 3, 8, 16, 40, 16}, 16, 40},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<BYTE> file = WriteTestBitmap(c.spec);
    CDib dib;
    ASSERT_TRUE(dib.LoadFromFileImage(file.data(), file.size()));
    EXPECT_EQ(dib.GetDimensions().cx, c.spec.width);
    EXPECT_EQ(dib.GetDimensions().cy, c.spec.height);
    EXPECT_EQ(dib.ColorCount(), c.colors);
    EXPECT_EQ(dib.ImageSize(), c.image_size);
    // The bits start after the 14-byte file header, the 40-byte info header and the colour table.
    // With 256 entries that is 14 + 40 + 1024 = 1078.
    const std::size_t off_bits = 14 + sizeof(BITMAPINFOHEADER) + c.spec.table_entries * sizeof(RGBQUAD);
    // The written file ends where the image ends, so the bitmap's bits must equal the file's tail
    // byte for byte.
    ASSERT_EQ(file.size(), off_bits + dib.ImageSize());
    EXPECT_EQ(std::vector<BYTE>(dib.Bits(), dib.Bits() + dib.ImageSize()),
              std::vector<BYTE>(file.begin() + static_cast<long>(off_bits), file.end()));
    // A bitmap without a colour table gets no palette: MakePalette refuses and leaves none.
    if (c.colors == 0) {
      EXPECT_FALSE(dib.MakePalette());
      EXPECT_EQ(dib.Palette(), nullptr);
      continue;
    }
    // Neutral adjustment: the palette is the colour table.
    const std::vector<PALETTEENTRY> palette = PaletteOf(dib);
    // No MakePalette call comes before this check, so the palette read here is the one built when
    // the bitmap was loaded.
    for (int i = 0; i < c.colors; ++i) {
      const RGBQUAD color = TestColor(i);
      EXPECT_EQ(palette[i].peRed, color.rgbRed) << i;
      EXPECT_EQ(palette[i].peGreen, color.rgbGreen) << i;
      EXPECT_EQ(palette[i].peBlue, color.rgbBlue) << i;
      EXPECT_EQ(palette[i].peFlags, 0) << i;
    }
  }
}

// Gamma 10000 on each channel and reference white 10000, with contrast, brightness and
// colourfulness at 0. Each palette case changes only the fields it names on top of this.
COLORADJUSTMENT Neutral() {
  COLORADJUSTMENT adjustment{};
  adjustment.caSize = sizeof adjustment;
  adjustment.caRedGamma = adjustment.caGreenGamma = adjustment.caBlueGamma = 10000;
  adjustment.caReferenceWhite = 10000;
  return adjustment;
}

// The table colour is in RGBQUAD order (blue, green, red) and the expected entry is in
// PALETTEENTRY order (red, green, blue). So {30, 20, 10} in the table should come out as red 10,
// green 20, blue 30.
struct PaletteCase {
  const char* name;
  COLORADJUSTMENT adjustment;
  RGBQUAD table_color;  // blue, green, red
  PALETTEENTRY expected;  // red, green, blue
};

// Starts from the neutral adjustment, lets `set` change it, and bundles the result with the colour
// and the expected entry.
PaletteCase Adjusted(const char* name, void (*set)(COLORADJUSTMENT&), RGBQUAD color, PALETTEENTRY expected) {
  COLORADJUSTMENT adjustment = Neutral();
  set(adjustment);
  return {name, adjustment, color, expected};
}

TEST_F(DibTest, PaletteFollowsTheColourAdjustment) {
  // The expected values fit brightness 50 moving a channel halfway toward 255 (100 -> 177) and -50
  // moving it halfway toward 0 (100 -> 50). They also fit contrast -50 halving the distance from
  // 128 (200 -> 164).
  const PaletteCase cases[] = {
      Adjusted("neutral", [](COLORADJUSTMENT&) {}, {30, 20, 10, 0}, {10, 20, 30, 0}),
      Adjusted("contrast 50 keeps 128, cuts 200 at 255", [](COLORADJUSTMENT& a) { a.caContrast = 50; },
               {128, 200, 128, 0}, {128, 255, 128, 0}),
      Adjusted("contrast -50 on 200", [](COLORADJUSTMENT& a) { a.caContrast = -50; }, {200, 200, 200, 0},
               {164, 164, 164, 0}),
      Adjusted("brightness 50 on 100", [](COLORADJUSTMENT& a) { a.caBrightness = 50; }, {100, 100, 100, 0},
               {177, 177, 177, 0}),
      Adjusted("brightness -50 on 100", [](COLORADJUSTMENT& a) { a.caBrightness = -50; }, {100, 100, 100, 0},
               {50, 50, 50, 0}),
      Adjusted("red gamma 2500: full red", [](COLORADJUSTMENT& a) { a.caRedGamma = 2500; }, {30, 20, 10, 0},
               {255, 20, 30, 0}),
      Adjusted("red gamma 32500: no red", [](COLORADJUSTMENT& a) { a.caRedGamma = 32500; }, {30, 20, 200, 0},
               {0, 20, 30, 0}),
      Adjusted("saturation leaves grey", [](COLORADJUSTMENT& a) { a.caColorfulness = 50; }, {90, 90, 90, 0},
               {90, 90, 90, 0}),
      // S = 0.2 at L = 0.5 becomes 0.6: 102..153 spreads to 51..204.
      Adjusted("saturation 50 triples", [](COLORADJUSTMENT& a) { a.caColorfulness = 50; }, {102, 102, 153, 0},
               {204, 51, 51, 0}),
      Adjusted("saturation -50 halves", [](COLORADJUSTMENT& a) { a.caColorfulness = -50; }, {102, 102, 153, 0},
               {140, 115, 115, 0}),
      // Contrast before brightness: 100 -> 114 -> 184 (the other order would give 152).
      Adjusted("contrast, then brightness",
               [](COLORADJUSTMENT& a) {
                 a.caContrast = -50;
                 a.caBrightness = 50;
               },
               {100, 100, 100, 0}, {184, 184, 184, 0}),
      // Gamma before contrast: green 100 -> 151 (gamma 7500) -> 185 (contrast 50); the other order gives 123.
      Adjusted("gamma, then contrast",
               [](COLORADJUSTMENT& a) {
                 a.caGreenGamma = 7500;
                 a.caContrast = 50;
               },
               {128, 100, 128, 0}, {128, 185, 128, 0}),
  };
  // Each case builds a fresh two-entry 8-bit bitmap and overwrites entry 1 with its colour, so the
  // adjustment is seen on one known entry.
  for (const PaletteCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> file = WriteTestBitmap({2, 2, 8, 2, 0, 2});
    // Entry 1 lies at 14 + 40 + 4 = 58: after the file header, the info header and entry 0.
    std::memcpy(file.data() + 14 + 40 + sizeof(RGBQUAD), &c.table_color, sizeof c.table_color);
    CDib dib;
    ASSERT_TRUE(dib.LoadFromFileImage(file.data(), file.size()));
    // The adjustment is set through the reference ColorAdjustment returns, before MakePalette,
    // which reads it.
    dib.ColorAdjustment() = c.adjustment;
    ASSERT_TRUE(dib.MakePalette());
    const std::vector<PALETTEENTRY> palette = PaletteOf(dib);
    EXPECT_EQ(palette[1].peRed, c.expected.peRed);
    EXPECT_EQ(palette[1].peGreen, c.expected.peGreen);
    EXPECT_EQ(palette[1].peBlue, c.expected.peBlue);
    EXPECT_EQ(palette[1].peFlags, 0);
    // The colour table itself is left as it was.
    EXPECT_EQ(std::memcmp(&dib.Header()->bmiColors[1], &c.table_color, sizeof c.table_color), 0);
  }
}

TEST_F(DibTest, HalftonePaletteOnlyForABitmapWithoutColourTable) {
  CDC screen;
  ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
  const HPALETTE halftone = CreateHalftonePalette(screen.m_hDC);
  // With no buffer, GetPaletteEntries answers the palette's entry count. Only that count is kept,
  // so the halftone palette is deleted at once.
  const UINT halftone_entries = GetPaletteEntries(halftone, 0, 0, nullptr);
  DeleteObject(halftone);

  const std::vector<BYTE> true_color = WriteTestBitmap({3, 3, 24, 0, 0, 0});
  CDib dib;
  ASSERT_TRUE(dib.LoadFromFileImage(true_color.data(), true_color.size()));
  EXPECT_EQ(dib.Palette(), nullptr) << "loading makes none";
  EXPECT_FALSE(dib.MakePalette());
  EXPECT_EQ(dib.Palette(), nullptr);
  // A 24-bit bitmap, which has no palette of its own, takes a halftone palette with as many
  // entries as the screen's.
  ASSERT_TRUE(dib.SetSystemPalette(&screen));
  ASSERT_NE(dib.Palette(), nullptr);
  EXPECT_GT(halftone_entries, 0u);
  EXPECT_EQ(GetPaletteEntries(dib.Palette(), 0, 0, nullptr), halftone_entries);

  const std::vector<BYTE> indexed = WriteTestBitmap({3, 3, 8, 20, 0, 20});
  CDib with_table;
  ASSERT_TRUE(with_table.LoadFromFileImage(indexed.data(), indexed.size()));
  const HPALETTE own = with_table.Palette();
  // A bitmap with a colour table refuses the halftone palette and keeps its own 20-entry one,
  // handle unchanged.
  EXPECT_FALSE(with_table.SetSystemPalette(&screen));
  EXPECT_EQ(with_table.Palette(), own);
  EXPECT_EQ(GetPaletteEntries(own, 0, 0, nullptr), 20u);
}

TEST_F(DibTest, DrawsThroughTheRealizedPaletteByIdentityIndexes) {
  constexpr int kWidth = 6;
  constexpr int kHeight = 3;
  const std::vector<BYTE> file = WriteTestBitmap({kWidth, kHeight, 8, 0, 0, 256});
  CDib dib;
  ASSERT_TRUE(dib.LoadFromFileImage(file.data(), file.size()));
  // Brightness -50 and blue gamma 2500 make every drawn colour differ from the table, so the check
  // below can only pass if drawing went through the adjusted palette.
  dib.ColorAdjustment().caBrightness = -50;
  dib.ColorAdjustment().caBlueGamma = 2500;
  ASSERT_TRUE(dib.MakePalette());
  const std::vector<BYTE> bits_before(dib.Bits(), dib.Bits() + dib.ImageSize());

  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
  BITMAPINFO target{};
  // A 32-bit section with negative height is top-down, so memory row y is screen row y. Each pixel
  // is a DWORD with red in bits 16..23 and blue in the low byte.
  target.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pixels = nullptr;
  const HBITMAP section = CreateDIBSection(memory.m_hDC, &target, DIB_RGB_COLORS, &pixels, nullptr, 0);
  ASSERT_NE(section, nullptr);
  const HGDIOBJ old_bitmap = SelectObject(memory.m_hDC, section);
  // UsePalette answers a count that must be above 0 once the palette is realized into the memory
  // DC.
  EXPECT_GT(dib.UsePalette(&memory, FALSE), 0u);
  ASSERT_TRUE(dib.DrawWithPalette(&memory, POINT{0, 0}, SIZE{kWidth, kHeight}));

  const TestBitmap spec{kWidth, kHeight, 8, 0, 0, 256};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The file's rows run from the bottom.
      const BYTE index = TestPixelByte(static_cast<std::size_t>(kHeight - 1 - y) * TestStride(spec) + x);
      const RGBQUAD table = TestColor(index);
      // The expected colour is the table colour passed through the same adjustment the palette was
      // made with.
      const PaletteColor expected =
          AdjustPreviewColor(dib.ColorAdjustment(), {table.rgbRed, table.rgbGreen, table.rgbBlue});
      const DWORD pixel = static_cast<const DWORD*>(pixels)[y * kWidth + x];
      EXPECT_EQ((pixel >> 16) & 0xFF, expected.red) << x << "," << y;
      EXPECT_EQ((pixel >> 8) & 0xFF, expected.green) << x << "," << y;
      EXPECT_EQ(pixel & 0xFF, expected.blue) << x << "," << y;
    }
  }
  EXPECT_EQ(std::vector<BYTE>(dib.Bits(), dib.Bits() + dib.ImageSize()), bits_before) << "the bits stay";
  // Drawing leaves COLORONCOLOR as the DC's stretch mode and the bitmap's adjustment set on the
  // DC, with brightness still -50.
  EXPECT_EQ(GetStretchBltMode(memory.m_hDC), static_cast<int>(COLORONCOLOR));
  COLORADJUSTMENT used{};
  ASSERT_TRUE(GetColorAdjustment(memory.m_hDC, &used));
  EXPECT_EQ(used.caBrightness, -50);
  SelectObject(memory.m_hDC, old_bitmap);
  DeleteObject(section);
}

// With no picture loaded, drawing and making a palette both fail, realizing reports 0 entries, and
// the bitmap stays empty.
TEST_F(DibTest, NothingToDrawOrRealizeWithoutAPicture) {
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
  CDib dib;
  EXPECT_FALSE(dib.DrawWithPalette(&memory, POINT{0, 0}, SIZE{4, 4}));
  EXPECT_EQ(dib.UsePalette(&memory, FALSE), 0u);
  EXPECT_FALSE(dib.MakePalette());
  ExpectNoPicture(dib);
}

// Writes a value's bytes at any offset of the file, unaligned, so one header field can be broken
// at a time.
template <class T>
void Put(std::vector<BYTE>& file, std::size_t at, T value) {
  std::memcpy(file.data() + at, &value, sizeof value);
}

// One way to break a file. `breakit` changes a copy of the good file, using the offsets of the
// file header (bfOffBits at 10) and of BITMAPINFOHEADER fields past byte 14.
struct BrokenCase {
  const char* name;
  void (*breakit)(std::vector<BYTE>&);
};

// Bitmaps whose lengths do not fit their bytes; each starts from a good 8-bit file of 20 colours, 4 x 3.
const BrokenCase kBroken[] = {
    {"header size 12", [](std::vector<BYTE>& f) { Put<DWORD>(f, 14, 12); }},
    {"header size 124", [](std::vector<BYTE>& f) { Put<DWORD>(f, 14, 124); }},
    {"shorter than a file header", [](std::vector<BYTE>& f) { f.resize(10); }},
    {"shorter than the header", [](std::vector<BYTE>& f) { f.resize(40); }},
    {"bits start past the end", [](std::vector<BYTE>& f) { Put<DWORD>(f, 10, static_cast<DWORD>(f.size() + 1)); }},
    {"bits start inside the header", [](std::vector<BYTE>& f) { Put<DWORD>(f, 10, 30); }},
    {"bits start at 4 GB", [](std::vector<BYTE>& f) { Put<DWORD>(f, 10, 0xFFFFFFF0u); }},
    {"one byte of bits missing", [](std::vector<BYTE>& f) { f.pop_back(); }},
    {"colour table past the bits' start", [](std::vector<BYTE>& f) { Put<DWORD>(f, 14 + 32, 21); }},
    {"more than 256 colours", [](std::vector<BYTE>& f) { Put<DWORD>(f, 14 + 32, 300); }},
    {"image size smaller than the rows", [](std::vector<BYTE>& f) { Put<DWORD>(f, 14 + 20, 8); }},
    {"image size past the end", [](std::vector<BYTE>& f) { Put<DWORD>(f, 14 + 20, 0x7FFFFFF0u); }},
    {"width 0", [](std::vector<BYTE>& f) { Put<LONG>(f, 14 + 4, 0); }},
    {"rows past the end", [](std::vector<BYTE>& f) { Put<LONG>(f, 14 + 8, 0x40000000); }},
    {"compressed rows", [](std::vector<BYTE>& f) { Put<DWORD>(f, 14 + 16, 1); }},
    {"7 bits per pixel", [](std::vector<BYTE>& f) { Put<WORD>(f, 14 + 14, 7); }},
};

TEST_F(DibTest, RefusesEveryLengthThatDoesNotFitItsBytes) {
  const std::vector<BYTE> good = WriteTestBitmap({4, 3, 8, 20, 0, 20});
  for (const BrokenCase& c : kBroken) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> file = good;
    c.breakit(file);
    CDib dib;
    // The good file is loaded first, so each refusal must also clear a picture that was already
    // held, not merely fail to add one.
    ASSERT_TRUE(dib.LoadFromFileImage(good.data(), good.size()));
    EXPECT_FALSE(dib.LoadFromFileImage(file.data(), file.size()));
    ExpectNoPicture(dib);
  }
  CDib dib;
  // A null image of length 0 is refused too.
  EXPECT_FALSE(dib.LoadFromFileImage(nullptr, 0));
  ExpectNoPicture(dib);
}

// Store and Load go through CArchive on C:\picture.bmp under the machine root. Path is where that
// file lies on the host, so Stored and Write can read and write it directly.
class DibArchiveTest : public DibTest {
 protected:
  std::filesystem::path Path() const { return root() / "c" / "picture.bmp"; }
  void Store(CDib& dib) {
    CFile file(u"C:\\picture.bmp", CFile::modeCreate | CFile::modeWrite);
    CArchive archive(&file, CArchive::store);
    dib.Serialize(archive);
    // The archive is closed before the file, so its buffered bytes are in the file when Stored
    // reads it.
    archive.Close();
  }
  void Load(CDib& dib) {
    CFile file(u"C:\\picture.bmp", CFile::modeRead);
    CArchive archive(&file, CArchive::load);
    dib.Serialize(archive);
  }
  std::vector<BYTE> Stored() const {
    std::ifstream in(Path(), std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Write(const std::vector<BYTE>& bytes) const {
    std::filesystem::create_directories(Path().parent_path());
    std::ofstream(Path(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(DibArchiveTest, StoreAndLoadRoundTripByteForByte) {
  const TestBitmap specs[] = {{169, 5, 8, 0, 0, 256}, {7, 4, 8, 20, 0, 20}, {5, 3, 24, 0, 0, 0}};
  for (const TestBitmap& spec : specs) {
    // The trace names the spec by depth and table size; for example, 8 bits with 20 entries shows
    // as 8020.
    SCOPED_TRACE(spec.bit_count * 1000 + spec.table_entries);
    std::vector<BYTE> file = WriteTestBitmap(spec);
    CDib dib;
    ASSERT_TRUE(dib.LoadFromFileImage(file.data(), file.size()));
    std::filesystem::create_directories(Path().parent_path());
    Store(dib);
    // The stored file matches the written one except bfSize, at offset 2, which Store leaves 0.
    Put<DWORD>(file, 2, 0);  // stored files leave bfSize 0
    EXPECT_EQ(Stored(), file);

    CDib loaded;
    Load(loaded);
    EXPECT_EQ(loaded.GetDimensions().cx, spec.width);
    EXPECT_EQ(loaded.ColorCount(), dib.ColorCount());
    // A loaded bitmap has a palette exactly when it has colours.
    EXPECT_EQ(loaded.Palette() != nullptr, dib.ColorCount() != 0);
    // Storing the reloaded bitmap gives the same bytes again, so a load and store round trip loses
    // nothing.
    Store(loaded);
    EXPECT_EQ(Stored(), file);
  }
}

TEST_F(DibArchiveTest, LoadingABrokenFileLeavesNoPicture) {
  const std::vector<BYTE> good = WriteTestBitmap({4, 3, 8, 20, 0, 20});
  for (const BrokenCase& c : kBroken) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> file = good;
    c.breakit(file);
    // Each broken file is written to disk and loaded through the archive into a bitmap that
    // already held a good picture, which must end up empty.
    Write(file);
    CDib dib;
    ASSERT_TRUE(dib.LoadFromFileImage(good.data(), good.size()));
    Load(dib);
    ExpectNoPicture(dib);
  }
  std::vector<BYTE> not_bm = good;
  // Changing the first byte breaks the "BM" signature while the rest of the file stays valid.
  not_bm[0] = 'M';
  Write(not_bm);
  CDib dib;
  Load(dib);
  ExpectNoPicture(dib);
}

TEST_F(DibTest, CreatedByItsRunTimeClass) {
  // The class is created by name through its run-time class, and the new object starts with no
  // picture.
  CObject* object = CRuntimeClass::CreateObject("CDib");
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CDib)));
  EXPECT_EQ(static_cast<CDib*>(object)->GetDimensions().cx, 0);
  delete object;
}

}  // namespace
