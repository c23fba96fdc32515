// The Basic page's page sizes, media sources and media types in the sheet over a printer of the colour model:
// the page size list as it is filled, refilled after the custom sizes changed and after the filter, the
// controls each kind of media source allows, and the delivery reset for media that cannot go there.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "sheet/basic_page_ids.h"
#include "sheet/page_size.h"
#include "sheet_test_support.h"

namespace {

using winplat::ui::DialogSession;

class BasicPageMediaTest : public sheet_test::BasicPageSheetTest {
 protected:
  void WriteSharedSizes(const std::vector<std::u16string>& names) {
    std::vector<CustomSizeEntry> sizes;
    for (const std::u16string& name : names) {
      CustomSizeEntry entry;
      entry.name = name;
      entry.width = 3000;
      entry.length = 4500;
      entry.widthInch = 1181;
      entry.lengthInch = 1772;
      sizes.push_back(entry);
    }
    CRegistryOperations(printer_).WriteSharedCustomSizes(sizes.data(), static_cast<int>(sizes.size()));
  }
};

// The filter item opens a dialog and is never a size: settings that point at it, or past it, as the list is
// filled again after a profile was applied, choose the first size.
TEST_F(BasicPageMediaTest, PageSizesEndWithTheFilterItemWhichIsNeverASize) {
  WithSecondPage();
  ShowBasic(0, [&](DialogSession& sheet, DialogSession& page) {
    std::vector<std::u16string> items = Items(page, IDC_BASIC_PAGE_SIZE);
    ASSERT_GT(items.size(), 3u);
    EXPECT_EQ(items.back(), Text(6401));
    const auto filterItem = static_cast<std::uint16_t>(items.size() - 1);
    for (const std::uint16_t paperList : {std::uint16_t{2}, filterItem, std::uint16_t{500}}) {
      SCOPED_TRACE(paperList);
      sheet.choose_tab(IDC_PROPSHEET_TAB, 1);
      dialogs_.description->PageReloadFlags[0] = 1;
      devMode_->PaperList = paperList;
      sheet.choose_tab(IDC_PROPSHEET_TAB, 0);
      EXPECT_EQ(Items(page, IDC_BASIC_PAGE_SIZE), items);
      EXPECT_EQ(page.current(IDC_BASIC_PAGE_SIZE), paperList == 2 ? 2 : 0);
    }
    sheet.ok();
  });
  EXPECT_EQ(devMode_->PaperList, 0);
}

TEST_F(BasicPageMediaTest, ChangedCustomSizesRefillTheListKeepingTheChosenSizeByName) {
  WriteSharedSizes({u"Banner"});
  dialogs_.reportCustomSizesChanged = true;
  ShowBasic(0, [&](DialogSession& sheet, DialogSession& page) {
    const int banner = static_cast<int>(SendMessageW(page.item(IDC_BASIC_PAGE_SIZE), CB_FINDSTRINGEXACT,
                                                     static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"Banner")));
    ASSERT_GE(banner, 0);
    page.choose(IDC_BASIC_PAGE_SIZE, banner);
    // A size added before it: the list grows, the choice stays on the name.
    dialogs_.changeCustomSizes = [&] { WriteSharedSizes({u"Aaa poster", u"Banner"}); };
    devMode_->dmPublic.dmFields &= ~static_cast<DWORD>(DM_PAPERSIZE);
    page.click(IDC_BASIC_CUSTOM_SIZE);
    EXPECT_EQ(page.text(IDC_BASIC_PAGE_SIZE), u"Banner");
    EXPECT_NE(devMode_->dmPublic.dmFields & DM_PAPERSIZE, 0u);
    const std::vector<std::u16string> items = Items(page, IDC_BASIC_PAGE_SIZE);
    EXPECT_NE(std::find(items.begin(), items.end(), u"Aaa poster"), items.end());

    // The chosen size deleted: the default size, and the user is told.
    dialogs_.changeCustomSizes = [&] { WriteSharedSizes({}); };
    driver().expect_message_box(IDOK);
    page.click(IDC_BASIC_CUSTOM_SIZE);
    EXPECT_EQ(LastMessage(), std::make_pair(Text(3199), Text(3057)));
    EXPECT_EQ(page.current(IDC_BASIC_PAGE_SIZE), (**description_).PaperDef);

    // A dialog that changed nothing leaves the list alone.
    const std::size_t boxes = driver().message_boxes().size();
    dialogs_.reportCustomSizesChanged = false;
    dialogs_.changeCustomSizes = [&] { WriteSharedSizes({u"Unseen"}); };
    page.click(IDC_BASIC_CUSTOM_SIZE);
    const std::vector<std::u16string> after = Items(page, IDC_BASIC_PAGE_SIZE);
    EXPECT_EQ(std::find(after.begin(), after.end(), u"Unseen"), after.end());
    EXPECT_EQ(driver().message_boxes().size(), boxes);
    sheet.cancel();
  });
  EXPECT_EQ(dialogs_.customSizesShown, 3);
}

TEST_F(BasicPageMediaTest, FilterItemOpensTheFilterAndIsNeverTakenAsASize) {
  int filterItem = 0;
  ShowBasic(0, [&](DialogSession& sheet, DialogSession& page) {
    page.choose(IDC_BASIC_PAGE_SIZE, 1);
    filterItem = static_cast<int>(Items(page, IDC_BASIC_PAGE_SIZE).size()) - 1;
    bool filterShown = false;
    driver().expect_dialog([&](DialogSession& filter) {
      filterShown = true;
      filter.cancel();
    });
    page.choose(IDC_BASIC_PAGE_SIZE, filterItem);
    EXPECT_TRUE(filterShown);
    sheet.ok();
  });
  EXPECT_NE(devMode_->PaperList, filterItem);
  EXPECT_NE(devMode_->dmPublic.dmPaperSize, filterItem + 258);
}

// Each source's kind by its name: "Automatic" (3), rolls (1), trays (0), the manual feed (2).
TEST_F(BasicPageMediaTest, MediaSourceKindsDecideCutSizeAndMediaType) {
  struct Kind {
    std::u16string prefix;
    std::int32_t kind;
    bool cutSize;
    bool mediaType;
  };
  const Kind kinds[] = {{u"Roll", 1, true, false}, {u"Tray", 0, false, false}, {u"Manual", 2, false, true},
                        {u"Automatic", 3, true, true}};
  ShowBasic(0, [&](DialogSession& sheet, DialogSession& page) {
    const std::vector<std::u16string> items = Items(page, IDC_BASIC_MEDIA_SOURCE);
    int seen = 0;
    for (const Kind& k : kinds) {
      for (std::size_t item = 0; item < items.size(); ++item) {
        if (items[item].rfind(k.prefix, 0) != 0) continue;
        SCOPED_TRACE(winplat::to_utf8(items[item]));
        ++seen;
        devMode_->MediaType = 5;
        page.choose(IDC_BASIC_MEDIA_SOURCE, static_cast<int>(item));
        EXPECT_EQ(devMode_->CurMediaKind, k.kind);
        EXPECT_EQ(devMode_->CurPaperSource != 0, k.kind != 3);
        EXPECT_EQ(page.enabled(IDC_BASIC_CUT_SIZE), k.cutSize);
        EXPECT_EQ(page.enabled(IDC_BASIC_MEDIA_TYPE), k.mediaType);
        EXPECT_EQ(devMode_->MediaType, k.mediaType ? 5 : 9999) << "the media type reset";
        if (!k.mediaType) {
          EXPECT_EQ(page.current(IDC_BASIC_MEDIA_TYPE), 0);
        }
      }
    }
    EXPECT_GE(seen, 3) << "a roll, the manual feed and \"Automatic\" at least";
    sheet.cancel();
  });
}

TEST_F(BasicPageMediaTest, MediaSourceNotForTheFolderResetsTheDeliveryOnTheFolderModels) {
  struct Case {
    std::int32_t model;
    std::int32_t folded;
    bool reset;
  };
  const Case cases[] = {{28, 0, true}, {30, 0, false}, {18, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + " " + std::to_string(c.folded));
    StoreDescriptionWith({{offsetof(PrinterDescription, DrVer), c.model}});
    ShowBasic(0, [&](DialogSession& sheet, DialogSession& page) {
      const std::size_t boxes = driver().message_boxes().size();
      devMode_->FoldedAv = c.folded;
      if (c.reset) driver().expect_message_box(IDOK);
      page.choose(IDC_BASIC_MEDIA_SOURCE, 2);
      ASSERT_EQ(driver().message_boxes().size(), boxes + (c.reset ? 1 : 0));
      if (c.reset) {
        EXPECT_EQ(LastMessage(), std::make_pair(Text(6674) + u"\n" + Text(6445), Text(11000)));
        EXPECT_EQ(devMode_->FoldedAv, 0);
      }
      sheet.cancel();
    });
  }
}

TEST_F(BasicPageMediaTest, MediaTypeThatCannotGoToTheChosenDeliveryResetsIt) {
  // The colour model's media types 1, 5 and 12 follow the leading item; 1 and 12 may be folded, 5 not, and
  // none of them goes to the top delivery tray; "no type" goes anywhere.
  struct Case {
    const char* what;
    std::int32_t finishing;
    std::int32_t folded;
    std::int32_t topTray;
    std::int32_t current;
    int item;
    std::int32_t message;  // 0: none
  };
  const Case cases[] = {
      {"top tray chosen, a type not for it", 7, 0, 0, 9999, 1, 6443},
      {"folder chosen, a type not to fold", 10, 0, 0, 1, 2, 6444},
      {"folding flagged, a type not to fold", 0, 1, 0, 9999, 2, 6444},
      {"top tray flagged, a type not for it", 0, 0, 1, 9999, 1, 6443},
      {"folding flagged, a type to fold", 0, 1, 0, 9999, 3, 0},
      {"nothing chosen", 0, 0, 0, 9999, 2, 0},
      {"the same type again", 7, 0, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShowBasic(0, [&](DialogSession& sheet, DialogSession& page) {
      page.choose(IDC_BASIC_MEDIA_SOURCE, 0);  // "Automatic" takes any media type
      page.choose(IDC_BASIC_MEDIA_TYPE, c.current == 1 ? 1 : 0);
      devMode_->FinVal = c.finishing;
      devMode_->FoldedAv = c.folded;
      devMode_->Tdt = c.topTray;
      devMode_->MediaType = c.current;
      const std::size_t boxes = driver().message_boxes().size();
      if (c.message != 0) driver().expect_message_box(IDOK);
      page.choose(IDC_BASIC_MEDIA_TYPE, c.item);
      ASSERT_EQ(driver().message_boxes().size(), boxes + (c.message != 0 ? 1 : 0));
      if (c.message != 0) {
        EXPECT_EQ(LastMessage(), std::make_pair(Text(static_cast<UINT>(c.message)) + u"\n" + Text(6445), Text(11000)));
        EXPECT_EQ(devMode_->FoldedAv, 0);
        EXPECT_EQ(devMode_->Tdt, 0);
      }
      EXPECT_EQ(devMode_->MediaType, (std::vector<std::int32_t>{9999, 1, 5, 12})[static_cast<std::size_t>(c.item)]);
      sheet.cancel();
    });
  }
}

}  // namespace
