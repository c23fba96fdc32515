// The Image page in the document property sheet over a printer of the colour model, with the model code and
// the description's offers changed per case: its template and combos by model group, labels, saving, the
// dialogs it opens, and the toner-saving question through the stand-in backchannel component.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "printer_query_test_support.h"
#include "sheet/colour_dialogs_ids.h"
#include "sheet/image_page_ids.h"
#include "sheet/image_page_tables.h"
#include "sheet/image_property_page.h"
#include "settings/queue_caps_parser.h"
#include "sheet_test_support.h"
#include "ui/compstui.h"

namespace {

using winplat::ui::DialogSession;

// This title is what ChooseImageTab looks for among the sheet's tab titles.
constexpr char16_t kImageTitle[] = u"Image";

// A second page, so that the Image page can be left and shown again.
class OtherPage : public CPropertyPage {
 public:
  // The page only reuses the Image template as a second tab, so that switching tabs deactivates
  // the Image page and later reactivates it.
  OtherPage() : CPropertyPage(IDD_IMAGE_PAGE) {}
};

// The item data of the current selection is masked with ~kDefaultOptionFlag. An item marked as the
// printer's default therefore compares equal to its plain value.
std::int32_t SelectedValue(DialogSession& page, int control) {
  const HWND combo = page.item(control);
  const auto selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  return static_cast<std::int32_t>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0) &
                                   ~kDefaultOptionFlag);
}
int Count(DialogSession& page, int control) {
  return static_cast<int>(SendMessageW(page.item(control), CB_GETCOUNT, 0, 0));
}
// The item of the combo that holds the value.
int ItemOf(DialogSession& page, int control, std::int32_t value) {
  // This is a linear search over the item data with the same default-flag mask. It returns -1 when
  // no item holds the value.
  for (int i = 0; i < Count(page, control); ++i) {
    const auto data = SendMessageW(page.item(control), CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
    if (static_cast<std::int32_t>(data & ~kDefaultOptionFlag) == value) return i;
  }
  return -1;
}

class ImagePageTest : public sheet_test::SheetTest {
 protected:
  using Fields = std::vector<std::pair<std::size_t, std::int32_t>>;

  // The sheet over a description with the fields changed; the script plays the user on the Image page and the
  // sheet ends with OK.
  int ShowImage(const Fields& fields, const std::function<void(DialogSession& sheet, DialogSession& page)>& script) {
    // Each (offset, value) pair is written into the stored description before the sheet opens, so
    // the page is built for the changed model.
    StoreDescriptionWith(fields);
    return Show(0, [&](DialogSession& sheet) {
      // A failed ASSERT returns only from this lambda, which skips the script and the OK.
      ASSERT_TRUE(ChooseImageTab(sheet));
      DialogSession page = sheet.current_page();
      script(sheet, page);
      sheet.ok();
    });
  }

  // The tab is looked up by its title rather than a fixed index. The result is false when the
  // sheet has no Image tab.
  static bool ChooseImageTab(DialogSession& sheet) {
    const std::vector<std::u16string> titles = sheet_test::TabTitles(sheet);
    const auto image = std::find(titles.begin(), titles.end(), kImageTitle);
    if (image == titles.end()) return false;
    // The tab index is the title's position in the order that TabTitles returned.
    sheet.choose_tab(IDC_PROPSHEET_TAB, static_cast<int>(image - titles.begin()));
    return true;
  }

  static std::u16string Text(UINT id) { return dialog_test::TextOf(id); }
};

// Which template each group gets, which combo edits which setting, and the labels.
TEST_F(ImagePageTest, ModelGroupsChooseTemplateCombosAndLabels) {
  struct Case {
    const char* what;
    std::int32_t model;
    std::int32_t colourFeel;
    std::int32_t stamps;
    std::int32_t poster;
    bool resolutionCombo;   // 1276: template 256
    bool colourFeelCombo;   // 1311: templates 256 and 1308
    bool stampButton;       // 3333: templates 1308 and 3332
    bool qualityCombo;      // 1024: all but 3332
    UINT contentLabel;      // 1278
    UINT qualityLabel;      // 1279
    std::int32_t qualityValue;  // the setting 1024 shows
    std::int32_t contentValue;  // and 1022
  };
  // Settings: resolution 300, quality 2, print content 1, poster mode 1.
  const Case cases[] = {
      {"A", 1, 1, 1, 1, true, true, false, true, 6205, 6203, 2, 1},
      {"B 8", 8, 1, 0, 0, false, true, true, true, 6204, 6203, 2, 300},
      {"B 26", 26, 1, 0, 0, false, true, true, true, 6204, 6557, 2, 300},
      {"C 22 poster", 22, 1, 0, 1, false, true, true, true, 6204, 3247, 1, 300},
      {"C 22", 22, 1, 0, 0, false, true, true, true, 6204, 6209, 1, 300},
      {"C 7 stamps", 7, 0, 1, 0, false, false, true, false, 6204, 6205, 0, 300},
  };
  // Each case starts from a fresh default DEVMODE with resolution 300, quality 2, print content 1
  // and poster mode 1. Because of that, the previous case's saved values never leak in.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(GetDefaultDevMode(printer_, &devMode_->dmPublic), 1);
    devMode_->Resolution = 300;
    devMode_->Quality = 2;
    devMode_->PrintContent = 1;
    devMode_->PosterMode = 1;
    ShowImage({{offsetof(PrinterDescription, DrVer), c.model},
               {offsetof(PrinterDescription, ColFeelAv), c.colourFeel},
               {offsetof(PrinterDescription, StampAv), c.stamps},
               {offsetof(PrinterDescription, PosterAv), c.poster}},
              [&](DialogSession&, DialogSession& page) {
                EXPECT_EQ(page.visible(IDC_IMAGE_RESOLUTION), c.resolutionCombo);
                EXPECT_EQ(page.visible(IDC_IMAGE_COLOUR_FEEL), c.colourFeelCombo);
                EXPECT_EQ(page.visible(IDC_IMAGE_STAMPING), c.stampButton);
                EXPECT_EQ(page.visible(IDC_IMAGE_QUALITY), c.qualityCombo);
                EXPECT_EQ(page.visible(IDC_IMAGE_QUALITY_LABEL), c.qualityCombo);
                EXPECT_EQ(page.text(IDC_IMAGE_CONTENT_LABEL), Text(c.contentLabel));
                EXPECT_EQ(page.text(IDC_IMAGE_QUALITY_LABEL), Text(c.qualityLabel));
                EXPECT_EQ(page.text(IDC_IMAGE_COLOUR_LABEL), Text(3086));
                // In group A the content combo shows PrintContent (1). In every other case it
                // shows the resolution (300).
                EXPECT_EQ(SelectedValue(page, IDC_IMAGE_CONTENT), c.contentValue);
                if (c.qualityCombo) {
                  EXPECT_EQ(SelectedValue(page, IDC_IMAGE_QUALITY), c.qualityValue);
                }
                if (c.resolutionCombo) {
                  EXPECT_EQ(SelectedValue(page, IDC_IMAGE_RESOLUTION), 300);
                }
                // The quality combo offers the printer's default, except on models 26 and 29 at first.
                if (c.model == 8) {
                  EXPECT_EQ(Count(page, IDC_IMAGE_QUALITY), 4);
                }
                if (c.model == 26) {
                  EXPECT_EQ(Count(page, IDC_IMAGE_QUALITY), 3);
                }
              });
    // Only the "C 7 stamps" case has no quality combo. After OK, Quality, PrintContent and
    // PosterMode are all stored as kUnsetOption.
    if (!c.qualityCombo) {
      EXPECT_EQ(devMode_->Quality, kUnsetOption);
      EXPECT_EQ(devMode_->PrintContent, kUnsetOption);
      EXPECT_EQ(devMode_->PosterMode, kUnsetOption);
    }
  }
}

// The Basic page marks the settings applied when it takes new margins from the description; showing the Image
// page afterwards keeps that mark, so Cancel still reports them applied.
TEST_F(ImagePageTest, ShowingThePageKeepsTheSheetsResult) {
  // The description offers new margins with a top margin of 17, while the DEVMODE has margins on
  // and a top margin of 0.
  StoreDescriptionWith({{offsetof(PrinterDescription, NewMarg), 1}, {offsetof(PrinterDescription, TMar), 17}});
  devMode_->UseMargins = 1;
  devMode_->TMar = 0;
  // The sheet is cancelled and still answers kSheetResultApplied, because the Basic page already
  // stored the description's margin: 17 becomes 17000.
  EXPECT_EQ(Show(0,
                 [](DialogSession& sheet) {
                   ASSERT_TRUE(ChooseImageTab(sheet));
                   sheet.cancel();
                 }),
            kSheetResultApplied);
  EXPECT_EQ(devMode_->TMar, 17000);
}

TEST(ImagePageTables, ResolutionShownForAutomaticAndPrinted) {
  struct Case {
    std::int32_t model;
    std::int32_t quality;
    std::optional<std::int32_t> shown;
  };
  // The icon resolution depends on both model and quality. Quality 5 gives 600 on model 18 but 300
  // on model 29, and models 22 and 25 give no icon.
  const Case cases[] = {{1, 2, 600},   {8, 1, 300},   {21, 2, 600},  {18, 5, 600},  {28, 2, 300},
                        {23, 0, 600},  {26, 11, 600}, {29, 12, 600}, {29, 5, 300},  {22, 2, std::nullopt},
                        {25, 5, std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(AutomaticResolutionIcon(c.model, c.quality), c.shown) << c.model << " " << c.quality;
  }
  struct Printed {
    std::int32_t resolution;
    std::int32_t quality;
    std::int16_t printed;
  };
  // With resolution 9999 the result comes from the quality: 12, 2, 5 and 11 give 600, while 1 and
  // 9999 give 300. Any other resolution is returned as it is, so 400 stays 400 even with quality
  // 12.
  const Printed printed[] = {{9999, 12, 600}, {9999, 9999, 300}, {9999, 2, 600}, {9999, 5, 600},
                             {9999, 1, 300},  {9999, 11, 600},   {400, 12, 400}, {300, 2, 300}};
  for (const Printed& p : printed) {
    EXPECT_EQ(PrintedResolution(p.resolution, p.quality), p.printed) << p.resolution << " " << p.quality;
  }
}

TEST(ImagePageTables, HelpTopicsByGroup) {
  struct Case {
    std::int32_t model;
    std::int32_t poster;
    int control;
    std::u16string topic;  // empty: no row
  };
  const Case cases[] = {
      {1, 0, IDC_IMAGE_QUALITY, u"M026387"},   {1, 0, IDC_IMAGE_CONTENT, u"M026384"},
      {1, 0, IDC_IMAGE_RESOLUTION, u"M026383"}, {1, 0, IDC_IMAGE_COLOUR_FEEL, u""},
      {8, 0, IDC_IMAGE_QUALITY, u"M026387"},   {8, 0, IDC_IMAGE_RESOLUTION, u""},
      {8, 0, IDC_IMAGE_COLOUR_FEEL, u"M064193"}, {8, 0, IDC_IMAGE_STAMPING, u""},
      {18, 0, IDC_IMAGE_QUALITY, u"M116511"},  {18, 0, IDC_IMAGE_STAMPING, u"M059531"},
      {18, 0, IDC_IMAGE_ENHANCE, u""},         {22, 0, IDC_IMAGE_QUALITY, u"M026384"},
      {22, 1, IDC_IMAGE_QUALITY, u"M059526"},  {22, 1, IDC_IMAGE_CONTENT, u"M026383"},
      {22, 1, IDC_IMAGE_COLOUR, u"M026381"},   {22, 1, IDC_IMAGE_DATA_MORE, u"M026389"},
  };
  for (const Case& c : cases) {
    // The description is value-initialised, and only DrVer and PosterAv are set, so the rows
    // depend on model and poster alone.
    PrinterDescription description{};
    description.DrVer = c.model;
    description.PosterAv = c.poster;
    std::u16string topic;
    for (const ControlHelpRow& row : ImagePageHelpRows(description)) {
      // The topic is copied up to its first NUL, reading at most 8 characters. When the control
      // has no row, the topic stays empty.
      if (row.controlId == c.control) topic.assign(row.topic, std::find(row.topic, row.topic + 8, u'\0'));
    }
    EXPECT_EQ(topic, c.topic) << c.model << " " << c.control;
  }
}

// What OK writes: the colour into the public colour, the printed resolution from the resolution or the quality.
TEST_F(ImagePageTest, SavingDerivesThePublicColourAndResolution) {
  struct Case {
    std::int32_t color;
    std::uint16_t resolution;
    std::int32_t quality;
    std::int16_t dmColor;
    std::int16_t printed;
  };
  // Model 18 (group B) lists the colours 1 and 3, the resolutions 300 and 600 and the qualities 0 to 2.
  const Case cases[] = {{1, 300, 2, DMCOLOR_MONOCHROME, 300}, {3, 600, 0, DMCOLOR_MONOCHROME, 600},
                        {1, 600, 1, DMCOLOR_MONOCHROME, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resolution);
    ASSERT_EQ(GetDefaultDevMode(printer_, &devMode_->dmPublic), 1);
    devMode_->Color = c.color;
    devMode_->Resolution = c.resolution;
    devMode_->Quality = c.quality;
    // The script is empty, so OK comes straight away. The page still reports kSheetResultApplied
    // and keeps the three stored values.
    EXPECT_EQ(ShowImage({{offsetof(PrinterDescription, DrVer), 18}}, [](DialogSession&, DialogSession&) {}),
              kSheetResultApplied);
    EXPECT_EQ(devMode_->Color, c.color);
    EXPECT_EQ(devMode_->Resolution, c.resolution);
    EXPECT_EQ(devMode_->Quality, c.quality);
    EXPECT_EQ(devMode_->dmPublic.dmColor, c.dmColor);
    EXPECT_EQ(devMode_->dmPublic.dmPrintQuality, c.printed);
    EXPECT_EQ(devMode_->dmPublic.dmYResolution, c.printed);
  }
}

TEST_F(ImagePageTest, DataGenerationWritesBackOnlyWhenChangedAndTicketOffSetsInkedArea) {
  struct Case {
    const char* what;
    bool touch;
    int answer;
    bool written;
  };
  // Only "OK after a change" writes anything. Its click turns the ticket box off (TicketAv 1 to
  // 0), so InkedArea becomes 1 and the quality and stamping controls are disabled.
  const Case cases[] = {{"OK untouched", false, IDOK, false},
                        {"Cancel after a change", true, IDCANCEL, false},
                        {"OK after a change", true, IDOK, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(GetDefaultDevMode(printer_, &devMode_->dmPublic), 1);
    devMode_->TicketAv = 1;
    devMode_->InkedArea = 0;
    ShowImage({{offsetof(PrinterDescription, DrVer), 18}, {offsetof(PrinterDescription, TicDis), 1}},
              [&](DialogSession&, DialogSession& page) {
                EXPECT_TRUE(page.enabled(IDC_IMAGE_QUALITY));
                // The dialog script is registered before the click that opens the modal dialog,
                // and the modal driver plays it when that dialog appears.
                driver().expect_dialog([&](DialogSession& dialog) {
                  if (c.touch) dialog.click(IDC_TICKET_ENABLED);
                  dialog.click(c.answer);
                });
                page.click(IDC_IMAGE_DATA_MORE);
                // The job ticket off takes the controls whose settings travel in it.
                EXPECT_EQ(page.enabled(IDC_IMAGE_QUALITY), !c.written);
                EXPECT_EQ(page.enabled(IDC_IMAGE_STAMPING), !c.written);
              });
    EXPECT_EQ(devMode_->TicketAv, c.written ? 0 : 1);
    EXPECT_EQ(devMode_->InkedArea, c.written ? 1 : 0);
  }
}

TEST_F(ImagePageTest, ColourSettingsTakeTheDialogsCopyOnlyAfterOk) {
  // Cancel runs first and then OK. Each run resets the DEVMODE, so only the OK run may change
  // caBrightness.
  for (const int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    ASSERT_EQ(GetDefaultDevMode(printer_, &devMode_->dmPublic), 1);
    devMode_->Color = 1;
    const COLORADJUSTMENT before = devMode_->ColorAdjustment;
    ShowImage({{offsetof(PrinterDescription, DrVer), 18}}, [&](DialogSession&, DialogSession& page) {
      driver().expect_dialog([&](DialogSession& dialog) {
        EXPECT_NO_THROW(dialog.item(IDC_BRIGHTNESS_SLIDER)) << "the grey dialog for a grey job";
        // The brightness is moved to 20 inside the dialog. The page's copy is expected to change
        // only when OK closes the dialog.
        dialog.slide(IDC_BRIGHTNESS_SLIDER, 20);
        dialog.click(answer);
      });
      page.click(IDC_IMAGE_COLOUR_SETTINGS);
    });
    if (answer == IDOK) {
      EXPECT_NE(devMode_->ColorAdjustment.caBrightness, before.caBrightness);
    } else {
      EXPECT_EQ(devMode_->ColorAdjustment.caBrightness, before.caBrightness);
    }
  }
}

// The page in a sheet of its own (with a second page after it) over a hand-filled description, beside a copy
// of the driver's DLL with the stand-in backchannel component, which answers the toner-saving question.
class ImagePageAloneTest : public query_test::QueryPageTest {
 protected:
  // A printer of model 18 that offers colour (0) and true black-and-white vectors (2), three colour feels,
  // three qualities and the resolutions 300 and 600.
  void DescribeColourPrinter() {
    PrinterDescription& d = *description_;
    d.DrVer = 18;
    d.ColAv = 1;
    d.ColNum = 2;
    d.ColVal[0] = 0;
    d.ColVal[1] = kBlackAndWhiteVector;
    d.ColFeelAv = 1;
    d.AcqPrinterFlag = 1;
    d.ColFeelListSize = 3;
    for (std::int32_t i = 0; i < 3; ++i) d.ColFeelVal[i] = i;
    d.QualListSize = 3;
    for (std::int32_t i = 0; i < 3; ++i) d.QualVal[i] = i;
    d.DefQual = 1;
    d.ResNum = 2;
    d.ResVal[0] = 300;
    d.ResVal[1] = 600;
    d.QueueDef = 3004;
  }

  // Runs the page; the script plays the user, then the sheet ends with OK.
  void Run(const std::function<void(DialogSession& sheet, DialogSession& page)>& script) {
    // The page gets the context and the template chosen from the description before it joins the
    // sheet.
    CImagePropertyPage page;
    page.SetContext(&context_);
    page.UseTemplate(ChooseImagePageTemplate(*description_));
    OtherPage other;
    CPropertySheet sheet(u"Image");
    sheet.AddPage(&page);
    sheet.AddPage(&other);
    // The script is registered before DoModal, so the modal driver plays it once the sheet is up.
    // It always ends the sheet with OK.
    winplat::ui::ModalDriver::instance().expect_dialog([&](DialogSession& session) {
      DialogSession image = session.current_page();
      script(session, image);
      session.ok();
    });
    sheet.DoModal();
  }

  // The page's toner-saving box after it started: visible, enabled, checked.
  struct Shown {
    bool visible = false;
    bool enabled = false;
    bool checked = false;
  };
  Shown RunTonerSaving() {
    // The model is set to kTonerSavingModel before each run. The three states are captured while
    // the page is open, before OK saves.
    description_->DrVer = kTonerSavingModel;
    Shown shown;
    Run([&](DialogSession&, DialogSession& image) {
      shown = {image.visible(IDC_IMAGE_TONER_SAVING), image.enabled(IDC_IMAGE_TONER_SAVING),
               image.checked(IDC_IMAGE_TONER_SAVING)};
    });
    return shown;
  }
};

using TonerSavingTest = ImagePageAloneTest;

TEST_F(TonerSavingTest, AnswerOfOneFollowsTheSettingOtherAnswersHideTheBox) {
  struct Case {
    std::string answer;
    std::int32_t stored;
    bool visible;
    bool checked;
    std::int32_t saved;
  };
  // With the answer "tonersaving=1" the box is checked only for a stored 2. OK then saves 2 when
  // the box is checked and 1 otherwise, so a stored 0 becomes 1. Any other answer hides the box
  // and saves 1.
  const Case cases[] = {{"tonersaving=1", 2, true, true, 2},  {"tonersaving=1", 1, true, false, 1},
                        {"tonersaving=1", 0, true, false, 1}, {"tonersaving=0", 2, false, false, 1},
                        {"tonersaving=5", 2, false, false, 1}};
  // The query setting is configured once. Only the answer and the stored value change from case to
  // case.
  Configure({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer + " " + std::to_string(c.stored));
    Answer(c.answer);
    devMode_->TonerSaving = c.stored;
    const Shown shown = RunTonerSaving();
    EXPECT_EQ(shown.visible, c.visible);
    EXPECT_TRUE(shown.enabled);
    EXPECT_EQ(shown.checked, c.checked);
    EXPECT_EQ(devMode_->TonerSaving, c.saved);
    // Every run sends the query with the QueryPrinterInfo flag set.
    EXPECT_EQ(ReceivedIn().queryFlags & QueryPrinterInfo, static_cast<std::uint32_t>(QueryPrinterInfo));
  }
}

TEST_F(TonerSavingTest, UnreachablePrinterLeavesTheSettingUnchangeable) {
  struct Case {
    const char* what;
    std::u16string host;
    std::int32_t stored;
    bool visible;
  };
  const Case cases[] = {{"no answer, set", query_test::kHost, 2, true},
                        {"no answer, unset", query_test::kHost, 0, false},
                        {"no host, set", u"", 1, true}};
  Answer("status=2\ntonersaving=1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The printer value DF5A4 is removed before each case, so every case starts without it.
    CRegistryOperations(printer_).DeletePrinterValue(u"DF5A4");
    query_test::QuerySetting setting;
    setting.host = c.host;
    Configure(setting);
    devMode_->TonerSaving = c.stored;
    const Shown shown = RunTonerSaving();
    EXPECT_EQ(shown.visible, c.visible);
    // With no reply, or with no host, the box is always disabled. It is shown for stored values 2
    // and 1 and hidden for 0, and the stored value is kept.
    EXPECT_FALSE(shown.enabled);
    EXPECT_EQ(devMode_->TonerSaving, c.stored) << "never rewritten";
  }
}

// Colour feel needs the description's offer and the connected printer's; the enhanced colours need colour
// and the colour feel 2; with the job-ticket dependency, no ticket disables them all.
TEST_F(ImagePageAloneTest, ColourFeelAndEnhancedColoursWithTheTicketDependency) {
  struct Case {
    const char* what;
    std::int32_t printerFeel;  // AcqPrinterFlag
    std::int32_t color;
    std::int32_t feel;
    std::int32_t ticketDependent;
    std::int32_t ticket;
    bool feelEnabled;
    bool enhanceEnabled;
    bool qualityEnabled;
  };
  // For example, feel 1 leaves the colour feel enabled but disables the enhanced colours. A ticket
  // off with TicDis 1 also disables the quality, while the same ticket off without the dependency
  // changes nothing.
  const Case cases[] = {
      {"printer without colour feel", 0, 0, 2, 0, 1, false, false, true},
      {"colour, feel 2", 1, 0, 2, 0, 1, true, true, true},
      {"colour, feel 1", 1, 0, 1, 0, 1, true, false, true},
      {"black-and-white vectors", 1, 2, 2, 0, 1, false, false, true},
      {"ticket off, independent", 1, 0, 2, 0, 0, true, true, true},
      {"ticket off, dependent", 1, 0, 2, 1, 0, false, false, false},
      {"ticket on, dependent", 1, 0, 2, 1, 1, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DescribeColourPrinter();
    description_->AcqPrinterFlag = c.printerFeel;
    description_->TicDis = c.ticketDependent;
    devMode_->Color = c.color;
    devMode_->ColorFeel = c.feel;
    devMode_->TicketAv = c.ticket;
    Run([&](DialogSession&, DialogSession& page) {
      EXPECT_EQ(page.enabled(IDC_IMAGE_COLOUR_FEEL), c.feelEnabled);
      EXPECT_EQ(page.enabled(IDC_IMAGE_ENHANCE), c.enhanceEnabled);
      EXPECT_EQ(page.enabled(IDC_IMAGE_QUALITY), c.qualityEnabled);
      // The colour settings button follows the colour alone: it is disabled only for
      // black-and-white vectors.
      EXPECT_EQ(page.enabled(IDC_IMAGE_COLOUR_SETTINGS), c.color != kBlackAndWhiteVector);
      if (c.color == kBlackAndWhiteVector) {
        EXPECT_EQ(Count(page, IDC_IMAGE_COLOUR_FEEL), 0);
      }
    });
  }
}

TEST_F(ImagePageAloneTest, BlackAndWhiteVectorsEmptyTheColourFeelAndColourBringsItBack) {
  DescribeColourPrinter();
  devMode_->Color = 0;
  devMode_->ColorFeel = 2;
  Run([&](DialogSession&, DialogSession& page) {
    ASSERT_TRUE(page.enabled(IDC_IMAGE_ENHANCE));
    // Choosing black-and-white vectors empties the colour feel list and disables the feel and
    // enhance controls. Choosing colour 0 refills the list with four items.
    page.choose(IDC_IMAGE_COLOUR, ItemOf(page, IDC_IMAGE_COLOUR, kBlackAndWhiteVector));
    EXPECT_FALSE(page.enabled(IDC_IMAGE_COLOUR_SETTINGS));
    EXPECT_FALSE(page.enabled(IDC_IMAGE_COLOUR_FEEL));
    EXPECT_EQ(Count(page, IDC_IMAGE_COLOUR_FEEL), 0);
    EXPECT_FALSE(page.enabled(IDC_IMAGE_ENHANCE));
    page.choose(IDC_IMAGE_COLOUR, ItemOf(page, IDC_IMAGE_COLOUR, 0));
    EXPECT_TRUE(page.enabled(IDC_IMAGE_COLOUR_SETTINGS));
    EXPECT_TRUE(page.enabled(IDC_IMAGE_COLOUR_FEEL));
    EXPECT_EQ(Count(page, IDC_IMAGE_COLOUR_FEEL), 4) << "the unset item and three feels";
    page.choose(IDC_IMAGE_COLOUR_FEEL, ItemOf(page, IDC_IMAGE_COLOUR_FEEL, 1));
    EXPECT_FALSE(page.enabled(IDC_IMAGE_ENHANCE));
    page.choose(IDC_IMAGE_COLOUR_FEEL, ItemOf(page, IDC_IMAGE_COLOUR_FEEL, 2));
    EXPECT_TRUE(page.enabled(IDC_IMAGE_ENHANCE));
  });
  EXPECT_EQ(devMode_->Color, 0);
  // The last feel chosen was 2, and colour 0 is saved with the public colour DMCOLOR_COLOR.
  EXPECT_EQ(devMode_->ColorFeel, 2);
  EXPECT_EQ(devMode_->dmPublic.dmColor, DMCOLOR_COLOR);
}

// Automatic resolution shows the icon of the resolution the quality prints at.
TEST_F(ImagePageAloneTest, AutomaticResolutionShowsTheIconOfTheQualitysResolution) {
  DescribeColourPrinter();
  // The second resolution becomes 9999, and six qualities (0 to 5) are offered, so the quality
  // decides the icon.
  description_->ResVal[1] = 9999;  // automatic
  description_->QualListSize = 6;
  for (std::int32_t i = 0; i < 6; ++i) description_->QualVal[i] = i;
  devMode_->Resolution = 9999;
  const auto icon = [&](std::int32_t resolution) {
    // The parser works on a copy of context_ so that computing the expected icon cannot alter the
    // page's context.
    PropertySheetContext copy = context_;
    CQueueCapsParser parser;
    parser.SetContext(&copy);
    return LoadIconW(context_.moduleInstance,
                     MAKEINTRESOURCEW(parser.GetOptionIcon(IDC_IMAGE_RESOLUTION, resolution)));
  };
  Run([&](DialogSession&, DialogSession& page) {
    // The sequence 5, 1, 5 checks the icon in both directions: 600, then 300, then back to 600.
    for (const std::int32_t quality : {5, 1, 5}) {
      SCOPED_TRACE(quality);
      page.choose(IDC_IMAGE_QUALITY, ItemOf(page, IDC_IMAGE_QUALITY, quality));
      const auto shown =
          reinterpret_cast<HICON>(SendMessageW(page.item(IDC_IMAGE_CONTENT_ICON), STM_GETICON, 0, 0));
      EXPECT_EQ(shown, icon(quality == 5 ? 600 : 300));
    }
  });
  // The last quality chosen was 5. With resolution 9999, PrintedResolution gives 600.
  EXPECT_EQ(devMode_->dmPublic.dmPrintQuality, 600) << "quality 5 prints at 600 dpi";
}

// After a profile was applied the page shows the settings again when it is next shown, and until then Apply
// leaves them alone.
TEST_F(ImagePageAloneTest, ReloadFlagRefillsOnActivationAndKeepsStaleControlsFromApply) {
  DescribeColourPrinter();
  devMode_->Quality = 0;
  Run([&](DialogSession& sheet, DialogSession& page) {
    EXPECT_EQ(SelectedValue(page, IDC_IMAGE_QUALITY), 0);
    sheet.choose_tab(IDC_PROPSHEET_TAB, 1);
    // While the Image page is away, the quality is changed to 2 and reload flag 2 is raised. The
    // page's combo still shows 0.
    devMode_->Quality = 2;
    description_->PageReloadFlags[2] = 1;
    // PSM_CHANGED marks the Image page as changed, so Apply Now reaches it. The page must not
    // write its stale quality 0 back.
    SendMessageW(sheet.handle(), PSM_CHANGED, reinterpret_cast<WPARAM>(page.handle()), 0);
    sheet.click(ID_APPLY_NOW);
    EXPECT_EQ(devMode_->Quality, 2) << "the stale quality was not written";
    // Returning to the Image tab clears reload flag 2 and refills the combo with the stored 2.
    sheet.choose_tab(IDC_PROPSHEET_TAB, 0);
    EXPECT_EQ(description_->PageReloadFlags[2], 0);
    EXPECT_EQ(SelectedValue(page, IDC_IMAGE_QUALITY), 2);
  });
  EXPECT_EQ(devMode_->Quality, 2);
}

// Defaults puts the combos back to the printer's defaults (filling the colour feel when colour returns) and
// leaves the settings of the dialogs alone.
TEST_F(ImagePageAloneTest, DefaultsResetTheCombosOnly) {
  DescribeColourPrinter();
  description_->ColDef = 0;
  description_->DefColFeel = 1;
  devMode_->Color = kBlackAndWhiteVector;
  devMode_->Quality = 2;
  devMode_->OutputMode = 1;
  devMode_->Extra180 = 1;
  Run([&](DialogSession&, DialogSession& page) {
    // Black-and-white vectors start the page with an empty colour feel list. Defaults must refill
    // it when the colour returns to ColDef 0.
    ASSERT_EQ(Count(page, IDC_IMAGE_COLOUR_FEEL), 0);
    page.click(IDC_IMAGE_DEFAULTS);
    EXPECT_EQ(SelectedValue(page, IDC_IMAGE_COLOUR), 0);
    EXPECT_EQ(SelectedValue(page, IDC_IMAGE_QUALITY), 1);
    EXPECT_EQ(SelectedValue(page, IDC_IMAGE_COLOUR_FEEL), 1);
    EXPECT_TRUE(page.enabled(IDC_IMAGE_COLOUR_SETTINGS));
    // The default feel is 1, not 2, so the enhanced colours stay disabled.
    EXPECT_FALSE(page.enabled(IDC_IMAGE_ENHANCE));
  });
  EXPECT_EQ(devMode_->Color, 0);
  EXPECT_EQ(devMode_->Quality, 1);
  EXPECT_EQ(devMode_->ColorFeel, 1);
  // OutputMode and Extra180 belong to the data generation dialog, and Defaults leaves them at 1.
  EXPECT_EQ(devMode_->OutputMode, 1);
  EXPECT_EQ(devMode_->Extra180, 1);
}

}  // namespace
