// The page size filtering dialog as a user meets it: the boxes from the settings and the printer, the last
// shown series that cannot be hidden, Default from the printer's stored filter or its description, what OK
// and Cancel leave in the sheet's DEVMODE, its texts and help.

#include "sheet/page_size_filtering.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "sheet/page_size_filtering_ids.h"
#include "sheet/tests/dialog_test_support.h"

namespace {

using dialog_test::ExpectChangedOnly;
using dialog_test::FieldOf;
using dialog_test::StoredImage;
using winplat::ui::DialogSession;

// Check box ids in the same order as Flags, SetFlags and FlagsOf, so index i means the same series
// everywhere.
constexpr int kBoxes[] = {IDC_FILTER_ISO_A,         IDC_FILTER_ISO_B, IDC_FILTER_ANSI,
                          IDC_FILTER_ARCHITECTURAL, IDC_FILTER_JIS,   IDC_FILTER_JAPAN};

// The six flags in the order of kBoxes.
using Flags = std::array<std::int32_t, 6>;

class PageSizeFiltering : public dialog_test::OptionDialogTest {
 protected:
  // Writes the sheet's DEVMODE copy that the dialog starts from and writes back on OK.
  void SetFlags(const Flags& f) {
    devMode_->IsoA = f[0];
    devMode_->IsoB = f[1];
    devMode_->Ansi = f[2];
    devMode_->Archi = f[3];
    devMode_->Jis = f[4];
    devMode_->Japan = f[5];
  }
  Flags FlagsOf(const DriverDevMode& m) const { return {m.IsoA, m.IsoB, m.Ansi, m.Archi, m.Jis, m.Japan}; }
  // Reads the live check state of the six boxes from the running dialog.
  static Flags Boxes(DialogSession& session) {
    Flags shown{};
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = session.checked(kBoxes[i]) ? 1 : 0;
    return shown;
  }
  // The six DEVMODE fields the dialog may change. ExpectChangedOnly fails if any other stored byte
  // moved.
  std::vector<dialog_test::Field> OwnedFields() const {
    const DriverDevMode& m = *devMode_;
    return {FieldOf(m, m.IsoA),  FieldOf(m, m.IsoB), FieldOf(m, m.Ansi),
            FieldOf(m, m.Archi), FieldOf(m, m.Jis),  FieldOf(m, m.Japan)};
  }
};

// d().Jis and d().Japan come from the printer's description. Jis 0 disables the JIS box and Japan
// 0 hides the Japan box, while the other four boxes stay enabled and visible. The boxes always
// show the DEVMODE flags.
TEST_F(PageSizeFiltering, BoxesFollowTheSettingsAndThePrinter) {
  struct Case {
    Flags flags;
    std::int32_t describedJis;
    std::int32_t describedJapan;
  };
  const Case cases[] = {
      {{1, 0, 1, 0, 1, 0}, 1, 1},
      {{0, 1, 0, 1, 0, 1}, 1, 1},
      {{1, 1, 1, 1, 1, 1}, 0, 0},  // a disabled or hidden box still shows its flag
      {{0, 0, 1, 0, 0, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.flags) + " " + std::to_string(c.describedJis) +
                 std::to_string(c.describedJapan));
    SetFlags(c.flags);
    d().Jis = c.describedJis;
    d().Japan = c.describedJapan;
    CPageSizeFiltering dialog(&context_, nullptr);
    EXPECT_EQ(
        Run(dialog,
            [&](DialogSession& session) {
              EXPECT_EQ(Boxes(session), c.flags);
              EXPECT_EQ(session.enabled(IDC_FILTER_JIS), c.describedJis != 0);
              EXPECT_EQ(session.visible(IDC_FILTER_JAPAN), c.describedJapan != 0);
              for (const int box : {IDC_FILTER_ISO_A, IDC_FILTER_ISO_B, IDC_FILTER_ANSI, IDC_FILTER_ARCHITECTURAL}) {
                EXPECT_TRUE(session.enabled(box));
                EXPECT_TRUE(session.visible(box));
              }
              session.cancel();
            }),
        IDCANCEL);
  }
}

// Starting from ANSI and Architectural checked: unchecking ANSI leaves Architectural as the last
// one, and clicking it checks it again. Checking Japan then lets Architectural go, and Japan in
// turn cannot be unchecked. OK stores only Japan and marks the dialog changed.
TEST_F(PageSizeFiltering, TheLastShownSeriesStaysShown) {
  SetFlags({0, 0, 1, 1, 0, 0});
  d().Jis = 1;
  d().Japan = 1;
  CPageSizeFiltering dialog(&context_, nullptr);
  EXPECT_EQ(Run(dialog,
                [&](DialogSession& session) {
                  session.click(IDC_FILTER_ANSI);
                  EXPECT_EQ(Boxes(session), (Flags{0, 0, 0, 1, 0, 0}));
                  session.click(IDC_FILTER_ARCHITECTURAL);
                  EXPECT_EQ(Boxes(session), (Flags{0, 0, 0, 1, 0, 0})) << "the last box checks itself again";
                  session.click(IDC_FILTER_JAPAN);
                  session.click(IDC_FILTER_ARCHITECTURAL);
                  EXPECT_EQ(Boxes(session), (Flags{0, 0, 0, 0, 0, 1}));
                  session.click(IDC_FILTER_JAPAN);
                  EXPECT_EQ(Boxes(session), (Flags{0, 0, 0, 0, 0, 1}));
                  session.ok();
                }),
            IDOK);
  EXPECT_EQ(FlagsOf(*devMode_), (Flags{0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(dialog.changed, 1);
}

// Without a stored filter, Default copies the description's flags. Even the disabled JIS box and
// the hidden Japan box take their values, giving {1, 0, 0, 1, 0, 0}.
TEST_F(PageSizeFiltering, DefaultTakesTheStoredFilterElseTheDescription) {
  SetFlags({0, 0, 1, 0, 0, 0});
  d().Jis = 0;    // disabled and
  d().Japan = 0;  // hidden boxes take their default too
  d().IsoA = 1;
  d().IsoB = 0;
  d().Ansi = 0;
  d().Archi = 1;
  CPageSizeFiltering withoutStore(&context_, nullptr);
  // Seven values, matching the stored layout written further down.
  std::int32_t unread[7] = {};
  DWORD size = 0;
  ASSERT_EQ(CRegistryOperations(printer_).ReadPaperFilter(unread, &size), 0) << "no stored filter yet";
  EXPECT_EQ(Run(withoutStore,
                [&](DialogSession& session) {
                  session.click(IDC_FILTER_DEFAULT);
                  EXPECT_EQ(Boxes(session), (Flags{1, 0, 0, 1, 0, 0}));
                  session.ok();
                }),
            IDOK);
  EXPECT_EQ(FlagsOf(*devMode_), (Flags{1, 0, 0, 1, 0, 0}));

  // Stored: Iso, Ansi, Jis, Archi, Japan, IsoA, IsoB.
  const std::int32_t stored[7] = {0, 1, 1, 0, 1, 0, 1};
  // Mapped to box order, the stored array gives IsoA = stored[5] = 0, IsoB = stored[6] = 1, Ansi =
  // stored[1] = 1, Archi = stored[3] = 0, Jis = stored[2] = 1 and Japan = stored[4] = 1, that is
  // {0, 1, 1, 0, 1, 1}. stored[0] reaches no box.
  ASSERT_EQ(CRegistryOperations(printer_).WritePrinterValue(u"Filter", stored, REG_BINARY, sizeof stored), 1);
  CPageSizeFiltering withStore(&context_, nullptr);
  EXPECT_EQ(Run(withStore,
                [&](DialogSession& session) {
                  session.click(IDC_FILTER_DEFAULT);
                  EXPECT_EQ(Boxes(session), (Flags{0, 1, 1, 0, 1, 1}));
                  session.ok();
                }),
            IDOK);
  EXPECT_EQ(FlagsOf(*devMode_), (Flags{0, 1, 1, 0, 1, 1}));
  EXPECT_EQ(withStore.changed, 1);
}

// changed is set only when the flags end up different. Clicking ISO B twice restores them and
// leaves changed at 0. Cancel leaves the whole stored image unchanged, even after Japan and
// Default were clicked.
TEST_F(PageSizeFiltering, OkCopiesExactlyTheSixFlagsAndCancelNothing) {
  struct Case {
    Flags before;
    std::vector<int> clicks;
    bool ok;
    Flags after;
    std::int32_t changed;
  };
  const Case cases[] = {
      {{1, 1, 1, 1, 1, 1}, {}, true, {1, 1, 1, 1, 1, 1}, 0},
      {{1, 0, 1, 0, 0, 0}, {IDC_FILTER_ISO_B, IDC_FILTER_ISO_A}, true, {0, 1, 1, 0, 0, 0}, 1},
      {{1, 0, 1, 0, 0, 0}, {IDC_FILTER_ISO_B, IDC_FILTER_ISO_B}, true, {1, 0, 1, 0, 0, 0}, 0},
      {{1, 0, 1, 0, 0, 0}, {IDC_FILTER_JAPAN, IDC_FILTER_DEFAULT}, false, {1, 0, 1, 0, 0, 0}, 0},
  };
  // Both described as present, so every box can be clicked.
  d().Jis = 1;
  d().Japan = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.before) + " -> " + testing::PrintToString(c.after));
    SetFlags(c.before);
    const auto before = StoredImage(*devMode_);
    CPageSizeFiltering dialog(&context_, nullptr);
    EXPECT_EQ(Run(dialog,
                  [&](DialogSession& session) {
                    for (const int id : c.clicks) session.click(id);
                    c.ok ? session.ok() : session.cancel();
                  }),
              c.ok ? IDOK : IDCANCEL);
    EXPECT_EQ(FlagsOf(*devMode_), c.after);
    EXPECT_EQ(dialog.changed, c.changed);
    if (c.ok) {
      ExpectChangedOnly(before, StoredImage(*devMode_), OwnedFields());
    } else {
      EXPECT_EQ(before, StoredImage(*devMode_));
    }
  }
}

// A null context shows one plain OK message box and DoModal returns IDCANCEL. expect_message_box
// scripts the answer so the box does not block.
TEST_F(PageSizeFiltering, WithoutAContextItSaysSoAndCancels) {
  driver().expect_message_box(IDOK);
  CPageSizeFiltering dialog(nullptr, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  const std::vector<winplat::ui::MessageBoxCall> boxes = driver().message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(utf8(boxes[0].text), "The parameters for PageSizeFiltering dialog don't set");
  EXPECT_EQ(utf8(boxes[0].caption), "Error");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
}

// Id 0 is the dialog caption. Language 0 gives the English texts, and the German rows check only a
// subset of controls.
TEST_F(PageSizeFiltering, TextsComeInTheSettingsLanguage) {
  const dialog_test::LanguageTexts cases[] = {
      {0,
       {{0, "Page size filtering"},
        {IDC_FILTER_GROUP, "Page size list filter"},
        {IDC_FILTER_PROMPT, "Display the following types:"},
        {IDC_FILTER_ISO_A, "ISO A (A0, A1, ...)"},
        {IDC_FILTER_ISO_B, "ISO B (B0, B1, ...)"},
        {IDC_FILTER_ANSI, "ANSI (E, D, ...)"},
        {IDC_FILTER_ARCHITECTURAL, "Architectural (E+, D+, ...)"},
        {IDC_FILTER_JIS, "JIS (JIS B1, JIS B2, ...)"},
        {IDC_FILTER_JAPAN, "Japan (880mm, 800mm, ...)"},
        {IDC_FILTER_DEFAULT, "Default"},
        {IDOK, "OK"},
        {IDCANCEL, "Cancel"}}},
      {dialog_test::kGerman,
       {{0, "de 6487"},
        {IDC_FILTER_GROUP, "de 6233"},
        {IDC_FILTER_PROMPT, "de 3212"},
        {IDC_FILTER_ISO_B, "de 6279"},
        {IDC_FILTER_JAPAN, "de 6319"},
        {IDC_FILTER_DEFAULT, "de 3074"},
        {IDOK, "de 4001"},
        {IDCANCEL, "de 3100"}}},
  };
  ExpectTextsByLanguage(cases, [&](winplat::ui::DialogScript script) {
    CPageSizeFiltering dialog(&context_, nullptr);
    return Run(dialog, std::move(script));
  });
}

TEST_F(PageSizeFiltering, HelpRowsOpenTheirTopics) {
  const dialog_test::HelpRow rows[] = {
      {IDC_FILTER_DEFAULT, u"M028595"},
      {IDC_FILTER_ISO_A, u"M052191"},
      {IDC_FILTER_ISO_B, u"M052191"},
      {IDC_FILTER_ANSI, u"M052191"},
      {IDC_FILTER_ARCHITECTURAL, u"M052191"},
      {IDC_FILTER_JIS, u"M052191"},
      {IDC_FILTER_JAPAN, u"M052191"},
      {IDOK, u""},
      {IDC_FILTER_GROUP, u""},
  };
  // Both described as present, so the JIS box is enabled and the Japan box is shown while their
  // help rows run.
  d().Jis = 1;
  d().Japan = 1;
  ExpectHelpRows(rows, [&](winplat::ui::DialogScript script) {
    CPageSizeFiltering dialog(&context_, nullptr);
    return Run(dialog, std::move(script));
  });
}

}  // namespace
