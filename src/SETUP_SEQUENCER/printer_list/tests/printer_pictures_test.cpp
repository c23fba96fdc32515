// The printer list's tables and resources: pictures by model id, the driver's language codes by setup
// language, the description template's placements and the pictures and icons in the resources.

#include <utility>
#include <vector>

#include "base/resources.h"
#include "printer_list/model_pictures.h"
#include "printer_list/printer_description.h"
#include "printer_list/printer_properties.h"
#include "printer_list_test_support.h"

namespace velnor_test {
namespace {

// Each row lists the model ids that share one picture resource; the last row holds ids expected to
// have no picture (0), among them the out-of-range -1 and 1000.
TEST(PrinterPicturesTest, PicturesByModelId) {
  const std::vector<std::pair<std::vector<std::int32_t>, UINT>> table = {
      {{1, 2, 3, 15, 23, 25, 26, 27}, 262},
      {{4}, 261},
      {{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 22}, 299},
      {{16, 21}, 265},
      {{19, 24}, 263},
      {{-1, 0, 20, 28, 1000}, 0},
  };
  // The message names the model, so a failure shows which id went wrong rather than only the row.
  for (const auto& [models, picture] : table) {
    for (std::int32_t model : models) EXPECT_EQ(ModelPictureId(model), picture) << "model " << model;
  }
}

TEST(PrinterPicturesTest, ListIconsByModelId) {
  // Image 1 is icon 291, image 0 icon 292.
  for (std::int32_t model = -1; model <= 30; ++model) {
    // Image 1 goes to ids 5 through 24 except 15, 20 and 23, and image 0 to every other id; for
    // example, 14 gives 1, 15 gives 0 and 25 gives 0. The loop's range, -1 to 30, also covers ids
    // that no table lists.
    const bool second = model >= 5 && model <= 24 && model != 15 && model != 20 && model != 23;
    EXPECT_EQ(ListImageOfModel(model), second ? 1 : 0) << "model " << model;
  }
}

// Setup languages 1 to 20 each map to a driver code. Both 4 and 18 give 0, as do the out-of-range
// 0, 21 and -4, so a 0 cannot tell a known language from an unknown one.
TEST(PrinterPicturesTest, DriverLanguageCodesBySetupLanguage) {
  const std::vector<std::pair<std::int32_t, std::int32_t>> table = {
      {1, 13},  {2, 7},   {3, 3},   {4, 0},   {5, 9},   {6, 1},   {7, 11}, {8, 14},  {9, 5},  {10, 17}, {11, 20},
      {12, 4},  {13, 10}, {14, 12}, {15, 6},  {16, 19}, {17, 8},  {18, 0}, {19, 15}, {20, 16}, {0, 0},  {21, 0},
      {-4, 0}};
  for (const auto& [setup, driver] : table) EXPECT_EQ(DriverLanguageCode(setup), driver) << "setup language " << setup;
}

using PrinterResourcesTest = PrinterListTest;

TEST_F(PrinterResourcesTest, PicturesAndIconsAreInTheResources) {
  const HMODULE module = GetModuleHandleW(nullptr);
  // Each picture must load from the test executable's own resources and be 48 by 48 pixels. The
  // ASSERT leaves the test at the first missing bitmap, before GetObjectW would be handed a null
  // handle.
  for (UINT picture : {261u, 262u, 263u, 265u, 299u}) {
    const HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(picture));
    ASSERT_NE(bitmap, nullptr) << picture;
    BITMAP size{};
    GetObjectW(bitmap, sizeof size, &size);
    EXPECT_EQ(size.bmWidth, 48) << picture;
    EXPECT_EQ(size.bmHeight, 48) << picture;
    // Bitmaps from LoadBitmapW belong to the caller, so each one is freed before the next is
    // loaded.
    DeleteObject(bitmap);
  }
  for (UINT icon : {291u, 292u}) EXPECT_NE(LoadIconW(module, MAKEINTRESOURCEW(icon)), nullptr) << icon;
}

// The popup is built from its dialog template as a child of the list. The sizes checked below are
// pixels after the template's dialog units are converted.
TEST_F(PrinterResourcesTest, TheDescriptionTemplatePlacesItsControls) {
  CPrinterDescription popup(&host_.m_list);
  ASSERT_TRUE(popup.Create(IDD_PRINTER_DESCRIPTION, &host_.m_list));
  CRect window;
  popup.GetWindowRect(window);
  EXPECT_EQ(window.Width(), 360);
  EXPECT_EQ(window.Height(), 65);
  struct Placement {
    int id;
    RECT rect;  // client pixels
  };
  for (const Placement& p : {Placement{IDC_DESCRIPTION_MODEL_LABEL, {63, 9, 132, 22}},
                             Placement{IDC_DESCRIPTION_HOST_LABEL, {63, 26, 132, 39}},
                             Placement{IDC_DESCRIPTION_ADDRESS_LABEL, {63, 42, 132, 55}},
                             Placement{IDC_DESCRIPTION_MODEL, {135, 9, 351, 22}},
                             Placement{IDC_DESCRIPTION_HOST, {135, 26, 351, 39}},
                             Placement{IDC_DESCRIPTION_ADDRESS, {135, 42, 351, 55}}}) {
    SCOPED_TRACE(p.id);
    CRect placed;
    popup.GetDlgItem(p.id)->GetWindowRect(placed);
    // GetWindowRect gives screen coordinates. Converting them to the popup's client coordinates
    // keeps the expected rectangles independent of where the host window sits.
    popup.ScreenToClient(placed);
    EXPECT_EQ(placed, CRect(p.rect));
  }
  // The popup is destroyed here, while the list it was created under still exists.
  popup.DestroyWindow();
}

}  // namespace
}  // namespace velnor_test
