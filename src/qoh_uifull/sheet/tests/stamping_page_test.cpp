// The Stamping page as a user meets it: the definition loaded and its lists selected by value, the stamp
// text's editing with fields inserted by click and Enter and the caret moved by the scroll bar, the stamp
// selection with the job's choice and the full-page warning, the position icons, the font size, the
// enabling rules, Default, texts and help.

#include "sheet/stamping_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/stamping_page_ids.h"
#include "sheet/stamping_page_rules.h"
#include "sheet/stamping_page_text.h"
#include "stamping_page_test_support.h"

namespace {

using stamping_test::DialogSession;
using stamping_test::StoredStamp;

// Tests the Stamping page's own behaviour through RunPage, which opens it in a sheet and hands the
// script both the sheet and the page.
class StampingPage : public stamping_test::StampingPageTest {
 protected:
  // Types at the caret, a character at a time, as a user does.
  static void TypeAtCaret(DialogSession& page, std::u16string_view text) {
    page.focus(IDC_STAMP_TEXT);
    for (const char16_t c : text) SendMessageW(page.item(IDC_STAMP_TEXT), WM_CHAR, c, 0);
  }
  // An empty selection at the given index, which puts the caret there.
  static void PutCaret(DialogSession& page, int at) {
    SendMessageW(page.item(IDC_STAMP_TEXT), EM_SETSEL, static_cast<WPARAM>(at), at);
  }
  // Reads only the selection's start; after PutCaret or an insert the selection is empty, so the
  // start is the caret.
  static int Caret(DialogSession& page) {
    DWORD start = 0;
    SendMessageW(page.item(IDC_STAMP_TEXT), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<int>(start);
  }
  // Inserting needs both steps: the button opens the field list, and choosing a row inserts that
  // row's field at the caret.
  static void InsertByClick(DialogSession& page, int row) {
    page.click(IDC_STAMP_INSERT_FIELD);
    page.choose_list_item(IDC_STAMP_FIELD_LIST, row);
  }
};

// The selection and position lists get values that do not match their item indexes, so the page
// has to look up each stored value among the list's values rather than use it as an item number.
TEST_F(StampingPage, StoredDefinitionIsShownWithListItemsFoundByTheirValue) {
  // Lists that do not run 0, 1, 2 ...: the stored values are the lists' values, not item numbers.
  SetList(d().StDefList, d().StDefSize, {2, 0});
  // Position values 2 and 3: stored 3 is found at item 1, "Bottom left - outside border".
  SetList(d().StampPos, d().StPosSize, {2, 3});
  d().StFontIndex = 3;
  Store({2, 3, 3 + 2, 14, u"Plan %User%"});
  EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
              EXPECT_EQ(SelectedText(page, IDC_STAMP_SELECTION), u"Optional");
              EXPECT_EQ(page.current(IDC_STAMP_SELECTION), 0);
              EXPECT_EQ(SelectedText(page, IDC_STAMP_PAGE_POSITION), u"Bottom left - outside border");
              EXPECT_EQ(SelectedText(page, IDC_STAMP_FONT), u"Arial WGL");
              EXPECT_EQ(page.text(IDC_STAMP_SIZE), u"14");
              EXPECT_EQ(page.text(IDC_STAMP_TEXT), u"Plan %User%");
              EXPECT_EQ(page.text(IDC_STAMP_SIZE_RANGE), u"[10 ... 18]");
              // Item 0 holds the value 2, so choosing it stores position 2, not 0.
              page.choose(IDC_STAMP_PAGE_POSITION, 0);
              sheet.ok();
            }),
            IDOK);
  EXPECT_EQ(Stored(), (StoredStamp{2, 2, 5, 14, u"Plan %User%"})) << "the chosen item's value: the bottom row";
}

// With no definition stored, the description's defaults show: "Optional", top left inside, MS
// Gothic, size 12 and an empty text. A stored size outside the range [10 ... 18] (200 or 9) shows
// as 12, while 18, the upper bound, is kept.
TEST_F(StampingPage, WithoutAStoredSelectionTheDescriptionsDefaultsShow) {
  struct Case {
    const char* what;
    bool stored;
    std::int32_t size;
    std::u16string_view selection, position, font, shownSize, text;
  };
  const Case cases[] = {
      {"nothing stored", false, 0, u"Optional", u"Top left - inside border", u"MS Gothic", u"12", u""},
      {"a size above the range", true, 200, u"Mandatory for all users", u"Bottom left - inside border", u"Arial",
       u"12", u"x"},
      {"a size below the range", true, 9, u"Mandatory for all users", u"Bottom left - inside border", u"Arial",
       u"12", u"x"},
      {"a size in the range", true, 18, u"Mandatory for all users", u"Bottom left - inside border", u"Arial",
       u"18", u"x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Deleted before each case, so the "nothing stored" case does not read a value left by the
    // case before it.
    CRegistryOperations(printer_).DeletePrinterValue(u"STDEF");
    if (c.stored) Store({1, 2, 0, c.size, u"x"});
    EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
                EXPECT_EQ(SelectedText(page, IDC_STAMP_SELECTION), c.selection);
                EXPECT_EQ(SelectedText(page, IDC_STAMP_PAGE_POSITION), c.position);
                EXPECT_EQ(SelectedText(page, IDC_STAMP_FONT), c.font);
                EXPECT_EQ(page.text(IDC_STAMP_SIZE), c.shownSize);
                EXPECT_EQ(page.text(IDC_STAMP_TEXT), c.text);
                sheet.cancel();
              }),
              IDCANCEL);
  }
}

TEST_F(StampingPage, FieldsGoInByClickAndByEnterAtTheCaretWithASpace) {
  EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
              TypeAtCaret(page, u"Plan ");
              // Row 3 puts "%DocFile% " at the caret: 5 characters of "Plan " plus 9 of the field
              // plus one space leaves the caret at 15.
              InsertByClick(page, 3);
              EXPECT_FALSE(page.visible(IDC_STAMP_FIELD_LIST)) << "hidden once a field went in";
              EXPECT_TRUE(page.visible(IDC_STAMP_FONT));
              EXPECT_EQ(page.text(IDC_STAMP_TEXT), u"Plan %DocFile% ");
              EXPECT_EQ(Caret(page), 15);

              // Enter on the list, at a caret in the middle.
              PutCaret(page, 5);
              page.click(IDC_STAMP_INSERT_FIELD);
              EXPECT_TRUE(page.visible(IDC_STAMP_FIELD_LIST));
              EXPECT_FALSE(page.visible(IDC_STAMP_FONT)) << "the list covers the font controls";
              LVITEMW item{};
              item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
              item.state = LVIS_SELECTED | LVIS_FOCUSED;
              // Row 4 is selected and focused through the item state, so that Enter inserts it:
              // "%User% " is 7 characters, which moves the caret from 5 to 12.
              SendMessageW(page.item(IDC_STAMP_FIELD_LIST), LVM_SETITEMSTATE, 4, reinterpret_cast<LPARAM>(&item));
              page.press_key(VK_RETURN);
              EXPECT_EQ(page.text(IDC_STAMP_TEXT), u"Plan %User% %DocFile% ");
              EXPECT_EQ(Caret(page), 12);
              EXPECT_FALSE(page.visible(IDC_STAMP_FIELD_LIST));
              sheet.ok();
            }),
            IDOK);
  EXPECT_EQ(Stored().text, u"Plan %User% %DocFile% ");
}

// The list has five rows and two columns, the field's name and the placeholder taken from
// kStampFields; full-row selection is on, so a click anywhere on a row picks it.
TEST_F(StampingPage, FieldListShowsEachFieldByNameAndPlaceholder) {
  EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
              const HWND list = page.item(IDC_STAMP_FIELD_LIST);
              ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 5);
              const char16_t* names[] = {u"Date", u"Time", u"File full path", u"File name", u"User name"};
              for (int row = 0; row < 5; ++row) {
                for (int column = 0; column < 2; ++column) {
                  WCHAR text[64] = {};
                  LVITEMW item{};
                  item.iSubItem = column;
                  item.pszText = text;
                  item.cchTextMax = 64;
                  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
                  EXPECT_EQ(std::u16string(text),
                            column == 0 ? std::u16string(names[row]) : std::u16string(kStampFields[row].placeholder));
                }
              }
              EXPECT_NE(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT, 0);
              // Any click on the page puts the list away again.
              page.click(IDC_STAMP_INSERT_FIELD);
              // A left click on the page itself, not on a control, closes the open list and shows
              // the font controls again.
              SendMessageW(page.handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
              EXPECT_FALSE(page.visible(IDC_STAMP_FIELD_LIST));
              EXPECT_TRUE(page.visible(IDC_STAMP_SIZE));
              sheet.cancel();
            }),
            IDCANCEL);
}

// The text is limited to 255 characters. Typing past the limit changes nothing, a field inserted
// at the full end does not go in at all, and a field inserted at the start goes in whole, with the
// end of the text giving way.
TEST_F(StampingPage, TextKeepsItsLengthFromTheEnd) {
  const std::u16string full(255, u'a');
  EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
              TypeAtCaret(page, full + u"bc");
              EXPECT_EQ(page.text(IDC_STAMP_TEXT), full) << "typing past the end changes nothing";
              // At the end the space comes first and then the field, and when neither fits the
              // text stays as it was, with the caret at 255.
              InsertByClick(page, 0);
              EXPECT_EQ(page.text(IDC_STAMP_TEXT), full) << "space first, then the whole field";
              EXPECT_EQ(Caret(page), 255);

              PutCaret(page, 0);
              InsertByClick(page, 1);
              EXPECT_EQ(page.text(IDC_STAMP_TEXT), u"%Time% " + std::u16string(253, u'a'))
                  << "in the middle the field stays and the end gives way";
              // The caret lands after the field and its space: 6 characters of "%Time%" plus 1.
              EXPECT_EQ(Caret(page), 7);
              sheet.cancel();
            }),
            IDCANCEL);
}

// "%Tim " plus "%Time% " and two backspaces would leave "%Tim %Time". At the end of the text the
// page removes the broken field whole, leaving "%Tim " with the caret at 5.
TEST_F(StampingPage, AFieldThatLostItsClosingPercentAtTheEndGoesWhole) {
  EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
              TypeAtCaret(page, u"%Tim ");
              InsertByClick(page, 1);
              TypeAtCaret(page, u"\b\b");  // the space, then the closing "%"
              EXPECT_EQ(page.text(IDC_STAMP_TEXT), u"%Tim ");
              EXPECT_EQ(Caret(page), 5) << "at the end of the text";

              // In the middle the remnant stays.
              InsertByClick(page, 0);
              // After "%Date% " went in at 5, position 11 is just after its closing "%"; Backspace
              // removes only that "%", because a space still follows the broken field.
              PutCaret(page, 11);
              TypeAtCaret(page, u"\b");
              EXPECT_EQ(page.text(IDC_STAMP_TEXT), u"%Tim %Date ");
              sheet.cancel();
            }),
            IDCANCEL);
}

// One step of the scroll bar moves the caret by one character and returns the focus to the edit;
// the caret stays between 0 and the text's length, here 3.
TEST_F(StampingPage, ScrollBarMovesTheCaretACharacterAtATime) {
  EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
              TypeAtCaret(page, u"abc");
              const HWND bar = page.item(IDC_STAMP_CARET_BAR);
              const auto scroll = [&](int code) {
                SendMessageW(page.handle(), WM_HSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(bar));
              };
              scroll(SB_LINELEFT);
              EXPECT_EQ(Caret(page), 2);
              for (int i = 0; i < 4; ++i) scroll(SB_LINELEFT);
              EXPECT_EQ(Caret(page), 0) << "not below the start";
              scroll(SB_LINERIGHT);
              EXPECT_EQ(Caret(page), 1);
              EXPECT_EQ(GetFocus(), page.item(IDC_STAMP_TEXT));
              for (int i = 0; i < 5; ++i) scroll(SB_LINERIGHT);
              EXPECT_EQ(Caret(page), 3) << "not past the end";
              sheet.cancel();
            }),
            IDCANCEL);
}

// Mandatory (item 1) turns the job's stamp on, showing the warning only when the job's stamp and
// InkedArea were both off. "No stamp" turns it off, and "Optional" leaves it as it was. Turning it
// on also sets InkedArea to 1.
TEST_F(StampingPage, SelectionSetsTheJobsStampWithTheWarningOnlyWhenMandatoryIsNew) {
  struct Step {
    int item;  // of the selection list: no stamp, mandatory, optional
    std::int32_t inkedArea;
    std::int32_t jobStampBefore;
    bool warned;
    std::int32_t jobStampAfter;
  };
  const Step steps[] = {
      {1, 0, 0, true, 1}, {1, 0, 1, false, 1}, {1, 1, 0, false, 1},
      {0, 0, 1, false, 0}, {2, 0, 1, false, 1}, {2, 0, 0, false, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.item) + " " + std::to_string(s.inkedArea) + " " + std::to_string(s.jobStampBefore));
    // Each step starts from selection 2, so every choice in the steps is a change.
    Store({2, 0, 0, 12, u""});
    devMode_->InkedArea = s.inkedArea;
    devMode_->StampExist = s.jobStampBefore;
    // The count before the run, so only this step's message boxes are checked.
    const std::size_t boxesBefore = driver().message_boxes().size();
    if (s.warned) driver().expect_message_box(IDOK);
    EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
                page.choose(IDC_STAMP_SELECTION, s.item);
                EXPECT_EQ(page.checked(IDC_JOB_STAMP_ALL_PAGES), s.jobStampAfter == 1);
                EXPECT_EQ(page.checked(IDC_JOB_STAMP_NONE), s.jobStampAfter == 0);
                sheet.ok();
              }),
              IDOK);
    const auto boxes = driver().message_boxes();
    ASSERT_EQ(boxes.size() - boxesBefore, s.warned ? 1u : 0u);
    if (s.warned) {
      EXPECT_EQ(boxes.back().caption, u"Warning");
      EXPECT_EQ(boxes.back().text.substr(0, 50), u"Activating a stamp requires that the complete page");
    }
    EXPECT_EQ(devMode_->StampExist, s.jobStampAfter);
    EXPECT_EQ(devMode_->InkedArea, s.jobStampAfter == 1 ? 1 : s.inkedArea) << "a stamp prints the full page";
  }
}

// StampPositionIcon maps positions 0 to 3 to the four position icons when the job has a stamp and
// the selection is not 0. Position 4 gives 0, no icon at all, while a job without a stamp or
// selection 0 gives IDI_STAMP_NONE.
TEST_F(StampingPage, PositionIconShowsWhereTheJobsStampGoes) {
  struct Case {
    std::int32_t jobStamp;
    std::int32_t selection;
    std::int32_t position;
    std::int32_t icon;
  };
  const Case cases[] = {
      {1, 2, 0, IDI_STAMP_TOP_INSIDE},    {1, 1, 1, IDI_STAMP_TOP_OUTSIDE}, {1, 2, 2, IDI_STAMP_BOTTOM_INSIDE},
      {1, 2, 3, IDI_STAMP_BOTTOM_OUTSIDE}, {1, 2, 4, 0},                     {0, 2, 1, IDI_STAMP_NONE},
      {1, 0, 1, IDI_STAMP_NONE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StampPositionIcon(c.jobStamp, c.selection, c.position), c.icon)
        << c.jobStamp << " " << c.selection << " " << c.position;
  }
  // Position 0 with the job's stamp on, so the page opens on the top-inside icon.
  Store({2, 0, 0, 12, u""});
  devMode_->StampExist = 1;
  EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
              EXPECT_EQ(ShownIcon(page), Icon(IDI_STAMP_TOP_INSIDE));
              page.choose(IDC_STAMP_PAGE_POSITION, 3);
              EXPECT_EQ(ShownIcon(page), Icon(IDI_STAMP_BOTTOM_OUTSIDE));
              page.click(IDC_JOB_STAMP_NONE);
              EXPECT_EQ(ShownIcon(page), Icon(IDI_STAMP_NONE));
              sheet.cancel();
            }),
            IDCANCEL);
  // Each icon id must load to a real icon.
  for (const int id : {IDI_STAMP_TOP_INSIDE, IDI_STAMP_TOP_OUTSIDE, IDI_STAMP_BOTTOM_INSIDE, IDI_STAMP_BOTTOM_OUTSIDE,
                       IDI_STAMP_NONE}) {
    EXPECT_NE(Icon(id), nullptr) << id;
  }
}

// StampingControlStatesFor returns all false without a ticket. The selection follows the write
// right. The definition needs both the write right and a selection of 1 or 2. The job's choice is
// enabled only for selection 2, with or without the write right.
TEST_F(StampingPage, ControlsFollowTheWriteRightTheTicketAndTheSelection) {
  struct Case {
    bool writable;
    bool ticket;
    std::int32_t selection;
    StampingControlStates states;
  };
  const Case cases[] = {
      {true, true, 0, {true, false, false}},   {true, true, 1, {true, true, false}},
      {true, true, 2, {true, true, true}},     {false, true, 2, {false, false, true}},
      {false, true, 1, {false, false, false}}, {true, false, 2, {false, false, false}},
  };
  for (const Case& c : cases) {
    const StampingControlStates states = StampingControlStatesFor(c.writable, c.ticket, c.selection);
    EXPECT_EQ(states.selection, c.states.selection) << c.writable << c.ticket << c.selection;
    EXPECT_EQ(states.definition, c.states.definition) << c.writable << c.ticket << c.selection;
    EXPECT_EQ(states.jobChoice, c.states.jobChoice) << c.writable << c.ticket << c.selection;
  }
  // On the page: the selection drives the rules as it changes; without the ticket nothing is reachable.
  Store({2, 0, 0, 12, u""});
  EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
              // Selection 0 disables the definition controls and both job radios; selection 2
              // enables them again.
              page.choose(IDC_STAMP_SELECTION, 0);
              for (const int id : {IDC_STAMP_PAGE_POSITION, IDC_STAMP_TEXT, IDC_STAMP_INSERT_FIELD, IDC_STAMP_FONT,
                                   IDC_STAMP_SIZE, IDC_STAMP_SIZE_SPIN, IDC_JOB_STAMP_NONE, IDC_JOB_STAMP_ALL_PAGES}) {
                EXPECT_FALSE(page.enabled(id)) << id;
              }
              page.choose(IDC_STAMP_SELECTION, 2);
              for (const int id : {IDC_STAMP_PAGE_POSITION, IDC_STAMP_TEXT, IDC_JOB_STAMP_ALL_PAGES}) {
                EXPECT_TRUE(page.enabled(id)) << id;
              }
              sheet.cancel();
            }),
            IDCANCEL);
  // TicketAv 0 is the page opened without a ticket: even the selection and Default are disabled.
  devMode_->TicketAv = 0;
  EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
              for (const int id :
                   {IDC_STAMP_SELECTION, IDC_STAMPING_PAGE_DEFAULT, IDC_STAMP_TEXT, IDC_JOB_STAMP_NONE}) {
                EXPECT_FALSE(page.enabled(id)) << id;
              }
              sheet.cancel();
            }),
            IDCANCEL);
}

// A size outside 10..18, or left empty, is replaced by the default 12 when the edit loses the
// focus, and the shown value is what gets stored; 15 and the bound 18 are kept.
TEST_F(StampingPage, FontSizeLeftOutsideTheRangeBecomesTheDefault) {
  struct Case {
    std::u16string_view typed;
    std::int32_t stored;
  };
  const Case cases[] = {{u"15", 15}, {u"200", 12}, {u"", 12}, {u"9", 12}, {u"18", 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.typed));
    Store({2, 0, 0, 16, u""});
    EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
                page.type(IDC_STAMP_SIZE, c.typed);
                page.focus(IDC_STAMP_TEXT);
                EXPECT_EQ(page.text(IDC_STAMP_SIZE), winplat::from_utf8(std::to_string(c.stored)));
                sheet.ok();
              }),
              IDOK);
    EXPECT_EQ(Stored().size, c.stored);
  }
}

// Default loads the description's definition, turns the job's stamp off and marks the page
// changed, which enables Apply. OK then stores that definition, with font 1, and StampExist 0.
TEST_F(StampingPage, DefaultTakesTheDescriptionsDefinitionAndTurnsTheJobsStampOff) {
  Store({1, 3, 0, 17, u"old"});
  devMode_->StampExist = 1;
  EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
              page.click(IDC_STAMPING_PAGE_DEFAULT);
              EXPECT_EQ(SelectedText(page, IDC_STAMP_SELECTION), u"Optional");
              EXPECT_EQ(SelectedText(page, IDC_STAMP_PAGE_POSITION), u"Top left - inside border");
              EXPECT_EQ(SelectedText(page, IDC_STAMP_FONT), u"MS Gothic");
              EXPECT_EQ(page.text(IDC_STAMP_SIZE), u"12");
              EXPECT_EQ(page.text(IDC_STAMP_TEXT), u"");
              EXPECT_TRUE(page.checked(IDC_JOB_STAMP_NONE));
              EXPECT_FALSE(page.checked(IDC_JOB_STAMP_ALL_PAGES));
              EXPECT_TRUE(sheet.enabled(ID_APPLY_NOW)) << "marked changed";
              sheet.ok();
            }),
            IDOK);
  EXPECT_EQ(Stored(), (StoredStamp{2, 0, 1, 12, u""}));
  EXPECT_EQ(devMode_->StampExist, 0);
}

TEST_F(StampingPage, TextsFollowALanguageChangedWhileThePageWasHidden) {
  Store({2, 3, 0, 12, u"stored"});
  EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
              page.type(IDC_STAMP_TEXT, u"pending");
              ChooseTab(sheet, 1);
              // What the sheet does when the user picks another language.
              devMode_->LanguageIndex = dialog_test::kGerman;
              FreeLibrary(context_.languageModule);
              context_.languageModule = nullptr;
              ChooseTab(sheet, 0);
              DialogSession shown = sheet.current_page();
              EXPECT_EQ(shown.text(IDC_STAMP_SELECTION_LABEL), u"de 6317");
              EXPECT_EQ(SelectedText(shown, IDC_STAMP_SELECTION), u"de 6304");
              EXPECT_EQ(SelectedText(shown, IDC_STAMP_PAGE_POSITION), u"de 6308");
              EXPECT_EQ(SelectedText(shown, IDC_STAMP_FONT), u"de 6309");
              EXPECT_EQ(shown.text(IDC_STAMP_TEXT), u"pending") << "the page keeps what the user changed";
              sheet.ok();
            }),
            IDOK);
  EXPECT_EQ(Stored().text, u"pending");
}

// Labels and per-control help topics: an empty topic means help on that control opens nothing, and
// the Help button opens the page's topic inside the help file.
TEST_F(StampingPage, LabelsAndHelp) {
  EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
              const std::pair<int, std::u16string_view> labels[] = {
                  {IDC_STAMP_SELECTION_LABEL, u"Stamp selection"}, {IDC_STAMP_POINTS_LABEL, u"pts"},
                  {IDC_STAMP_FONT_NAME_LABEL, u"Font name"},       {IDC_STAMP_INSERT_FIELD, u"Insert a field ..."},
                  {IDC_JOB_STAMP_ALL_PAGES, u"On all pages"},      {IDC_STAMP_DEFINITION_GROUP, u"Stamp definition"},
                  {IDC_STAMP_TEXT_LABEL, u"Stamp text"},           {IDC_STAMPING_PAGE_DEFAULT, u"Default"},
              };
              for (const auto& [id, text] : labels) EXPECT_EQ(page.text(id), text) << id;
              const std::pair<int, std::u16string_view> topics[] = {
                  {IDC_STAMP_TEXT, u"M071141"}, {IDC_STAMP_SELECTION, u"M071141"}, {IDC_STAMP_SIZE, u"M071141"},
                  {IDC_STAMPING_PAGE_DEFAULT, u"M028595"}, {IDC_STAMP_SIZE_RANGE, u""},
              };
              for (const auto& [id, topic] : topics) {
                page.help(id);
                // ShownTopics is expected to hold only the topic of the latest help request each
                // time it is read.
                EXPECT_EQ(ShownTopics(), topic.empty() ? std::vector<std::u16string>{}
                                                       : std::vector<std::u16string>{dialog_test::TopicPage(topic)})
                    << id;
              }
              sheet.click(IDHELP);
              // The Help button opens the page's topic in the help file's own window.
              const std::u16string pageTopic = std::u16string(dialog_test::kHelpFile) + u"::/JVFYK_LA-M071141.htm";
              EXPECT_EQ(ShownTopics(), std::vector<std::u16string>{pageTopic});
              sheet.cancel();
            }),
            IDCANCEL);
}

}  // namespace
