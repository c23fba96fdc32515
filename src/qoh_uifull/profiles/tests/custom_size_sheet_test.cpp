// The Basic page's Custom size button opens the Custom size dialog of the DLL: a size saved there appears in
// the page's list of sizes, and the page marks the paper size as set.

#include <algorithm>
#include <string>
#include <vector>

#include "entry/product_dialogs.h"
#include "profiles/custom_full_paper_ids.h"
#include "sheet/basic_page_ids.h"
#include "sheet/tests/sheet_test_support.h"

namespace {

using winplat::ui::DialogSession;

// The sheet's other neighbours keep their stand-ins; the custom sizes are the DLL's own dialog.
class ProductCustomSizes : public DialogRequests {
 public:
  CustomPaperSizesAnswer ShowCustomPaperSizes(HWND parent, PropertySheetContext* context) override {
    return ProductDialogRequests().ShowCustomPaperSizes(parent, context);
  }
};

class CustomSizeSheetTest : public sheet_test::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    previous_ = InstallDialogs(&dialogs_);
  }
  void TearDown() override {
    InstallDialogs(previous_);
    SheetTest::TearDown();
  }
  ProductCustomSizes dialogs_;
  DialogRequests* previous_ = nullptr;
};

TEST_F(CustomSizeSheetTest, SizeSavedInTheDialogAppearsInTheBasicPage) {
  devMode_->dmPublic.dmFields &= ~static_cast<DWORD>(DM_PAPERSIZE);
  Show(0, [&](DialogSession& sheet) {
    DialogSession page = sheet.current_page();
    driver().expect_dialog([](DialogSession& sizes) {
      sizes.type(IDC_CUSTOM_WIDTH_MM, u"500");
      sizes.type(IDC_CUSTOM_LENGTH_MM, u"700");
      sizes.type(IDC_CUSTOM_NAME, u"Site plan");
      sizes.click(IDC_CUSTOM_SAVE_LOCAL);
      sizes.ok();
    });
    page.click(IDC_BASIC_CUSTOM_SIZE);
    const std::vector<std::u16string> items = dialog_test::ComboItems(page, IDC_BASIC_PAGE_SIZE);
    EXPECT_NE(std::find(items.begin(), items.end(), u"Site plan"), items.end());
    EXPECT_NE(devMode_->dmPublic.dmFields & DM_PAPERSIZE, 0u);
    sheet.cancel();
  });
}

}  // namespace
