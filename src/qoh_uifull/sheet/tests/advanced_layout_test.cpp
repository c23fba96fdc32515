// The advanced layout dialog over the colour model's description: the settings it opens with and the working
// copy that OK fills (Cancel leaves it to the opener to drop), the combos with their icons, the folding
// helper's hold on rotation, alignment and shift, the shift limits of each unit while typing and on leaving
// an edit, Default, texts and help.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/queue_caps_parser.h"
#include "sheet/advanced_layout.h"
#include "sheet/advanced_layout_ids.h"
#include "dialog_test_support.h"

namespace {

using dialog_test::kGerman;
using dialog_test::TextOf;
using winplat::ui::DialogSession;

// The colour model's lists: alignment 1, 4 (default), 7; rotation 0 (default), 1, 2; mirror 0 (default), 1; each
// after the unset item.
constexpr int kUnsetItem = 0;

class AdvancedLayoutTest : public dialog_test::OptionDialogTest {
 protected:
  void SetUp() override {
    OptionDialogTest::SetUp();
    DriverDevMode& s = *devMode_;
    s.UnitsMM = 1;
    // Alignment 7 is the third model value after the unset item, so the alignment combo opens on
    // index 3; rotation 1 and mirror 1 are each the second value after the unset item, so both
    // combos open on index 2.
    s.Alignment = 7;
    s.Rotation = 1;
    s.Mirror = 1;
    // Both shift flags at 1 make the shift check box open checked, with the edits enabled and the
    // range texts shown.
    s.HShiftAv = s.VShiftAv = 1;
    s.HorizontalShift = 20;
    s.VerticalShift = -30;
    // FoldedAv and SupJFM at 0 keep the folding helper out, so rotation, alignment and shift stay
    // free for the user.
    s.FoldedAv = 0;
    s.SupJFM = 0;
    PrinterDescription& p = d();
    p.MirAv = 1;
    p.SupJFM = 0;
    p.SupJFMAcquired = 0;
    p.ShiftVMinInc = -315;
    p.ShiftVMaxInc = 315;
    // Default puts these two values into the horizontal and vertical edits.
    p.ShiftHDef = 12;
    p.ShiftVDef = -7;
    p.NoDefaultSelect = 0;
  }

  // Text put in as a paste puts it: the whole text at once, one EN_CHANGE.
  static void Paste(DialogSession& session, int edit, const std::u16string& text) {
    // The edit gets the focus first, so leaving it later triggers the edit's correction.
    // SetWindowTextW then replaces the text in one step: "99999" reaches the edit as five
    // characters at once, not one character at a time.
    session.focus(edit);
    SetWindowTextW(session.item(edit), text.c_str());
  }

  // Runs the dialog; the caller's settings come through unchanged whatever it answers.
  INT_PTR RunDialog(const winplat::ui::DialogScript& script) {
    // The snapshot is taken before the run and compared after it, whether the script ends with OK
    // or Cancel.
    const dialog_test::Image before = dialog_test::StoredImage(*devMode_);
    INT_PTR result = Run(*dialog_, script);
    EXPECT_EQ(dialog_test::StoredImage(*devMode_), before) << "the dialog wrote into the caller's settings";
    return result;
  }
  // OK writes the user's choices here. The tests read it after the run returns; the caller's
  // settings stay as they were.
  const DriverDevMode& Working() const { return dialog_->settings(); }

  // STM_GETICON returns the static control's icon handle. LoadIconW hands back the same shared
  // handle for the same module and id, so equal handles mean the same icon resource.
  HICON ShownIcon(DialogSession& session, int control) const {
    return reinterpret_cast<HICON>(SendMessageW(session.item(control), STM_GETICON, 0, 0));
  }
  HICON Icon(int id) const { return LoadIconW(context_.moduleInstance, MAKEINTRESOURCEW(id)); }
  // The buffer is zero-filled, so an empty combo, where CB_GETLBTEXT fails, gives an empty string.
  static std::u16string FirstItem(DialogSession& session, int combo) {
    WCHAR text[200] = {};
    SendMessageW(session.item(combo), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    return text;
  }

  // Built over the fixture's context. Tests that change the settings or the description before a
  // run first build a fresh dialog.
  std::unique_ptr<CAdvancedLayout> dialog_ = std::make_unique<CAdvancedLayout>(nullptr, &context_);
};

// Choices map back through the model's lists: alignment item 1 is value 1, mirror item 1 is value
// 0, and the unset rotation item stores kNotSet.
TEST_F(AdvancedLayoutTest, OkFillsTheWorkingCopyWithTheChoices) {
  EXPECT_EQ(RunDialog([&](DialogSession& s) {
              EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(s.handle(), WM_GETICON, ICON_BIG, 0)),
                        Icon(IDI_ADVANCED_LAYOUT));
              EXPECT_EQ(s.current(IDC_ADVANCED_ALIGNMENT), 3);
              EXPECT_EQ(s.current(IDC_ADVANCED_ROTATION), 2);
              EXPECT_EQ(s.current(IDC_ADVANCED_MIRROR), 2);
              EXPECT_TRUE(s.checked(IDC_ADVANCED_SHIFT));
              EXPECT_EQ(s.text(IDC_ADVANCED_HORIZONTAL), u"20");
              EXPECT_EQ(s.text(IDC_ADVANCED_VERTICAL), u"-30");
              s.choose(IDC_ADVANCED_ALIGNMENT, 1);
              s.choose(IDC_ADVANCED_ROTATION, kUnsetItem);
              s.choose(IDC_ADVANCED_MIRROR, 1);
              // One edit is pasted and the other typed, so both ways of entering a value reach the
              // working copy.
              Paste(s, IDC_ADVANCED_HORIZONTAL, u"-45");
              s.type(IDC_ADVANCED_VERTICAL, u"60");
              s.ok();
            }),
            IDOK);
  EXPECT_EQ(Working().Alignment, 1);
  EXPECT_EQ(Working().Rotation, kNotSet);
  EXPECT_EQ(Working().Mirror, 0);
  EXPECT_EQ(Working().HorizontalShift, -45);
  EXPECT_EQ(Working().VerticalShift, 60);
  EXPECT_EQ(Working().HShiftAv, 1);
  EXPECT_EQ(Working().VShiftAv, 1);
  // Apart from these seven fields, the working copy must hold the same bytes as the caller's
  // settings.
  dialog_test::ExpectChangedOnly(dialog_test::StoredImage(*devMode_), dialog_test::StoredImage(Working()),
                                 {OWNED_FIELD(Alignment), OWNED_FIELD(Rotation), OWNED_FIELD(Mirror),
                                  OWNED_FIELD(HorizontalShift), OWNED_FIELD(VerticalShift), OWNED_FIELD(HShiftAv),
                                  OWNED_FIELD(VShiftAv)});
}

// The first run switches shift off and cancels. The second run uses the same dialog object,
// switches shift off and confirms, so both flags come out 0.
TEST_F(AdvancedLayoutTest, ShiftSwitchedOffAndCancelled) {
  EXPECT_EQ(RunDialog([&](DialogSession& s) {
              // The icon follows the check box. With shift off, the edits are disabled and the
              // range texts hidden.
              EXPECT_EQ(ShownIcon(s, IDC_ADVANCED_SHIFT_ICON), Icon(IDI_SHIFT_ON));
              EXPECT_TRUE(s.visible(IDC_ADVANCED_HORIZONTAL_RANGE));
              s.click(IDC_ADVANCED_SHIFT);
              EXPECT_EQ(ShownIcon(s, IDC_ADVANCED_SHIFT_ICON), Icon(IDI_SHIFT_OFF));
              EXPECT_FALSE(s.enabled(IDC_ADVANCED_HORIZONTAL));
              EXPECT_FALSE(s.enabled(IDC_ADVANCED_VERTICAL));
              EXPECT_FALSE(s.visible(IDC_ADVANCED_HORIZONTAL_RANGE));
              EXPECT_FALSE(s.visible(IDC_ADVANCED_VERTICAL_RANGE));
              s.cancel();
            }),
            IDCANCEL);
  // Both flags are set on in the caller's settings again before the second run.
  devMode_->VShiftAv = devMode_->HShiftAv = 1;
  EXPECT_EQ(RunDialog([&](DialogSession& s) {
              s.click(IDC_ADVANCED_SHIFT);
              s.ok();
            }),
            IDOK);
  EXPECT_EQ(Working().VShiftAv, 0);
  EXPECT_EQ(Working().HShiftAv, 0);
}

// Each combo's chosen item data, with the default flag cleared, goes to the parser for an icon id.
// Rotation item 3 is value 2, mirror item 1 is value 0 and alignment item 1 is value 1.
TEST_F(AdvancedLayoutTest, CombosShowTheIconOfTheirChoice) {
  CQueueCapsParser parser(&context_);
  struct Case {
    int combo;
    int icon;
    int item;
  };
  const Case cases[] = {{IDC_ADVANCED_MIRROR, IDC_ADVANCED_MIRROR_ICON, 1},
                        {IDC_ADVANCED_ROTATION, IDC_ADVANCED_ROTATION_ICON, 3},
                        {IDC_ADVANCED_ALIGNMENT, IDC_ADVANCED_ALIGNMENT_ICON, 1}};
  RunDialog([&](DialogSession& s) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.combo);
      EXPECT_TRUE(s.enabled(c.combo));
      s.choose(c.combo, c.item);
      const auto value = static_cast<std::int32_t>(
          SendMessageW(s.item(c.combo), CB_GETITEMDATA, static_cast<WPARAM>(c.item), 0) & ~kDefaultOptionFlag);
      const std::int32_t icon = parser.GetOptionIcon(c.combo, value);
      // The icon id must be positive before the shown icon is compared with it.
      ASSERT_GT(icon, 0);
      EXPECT_EQ(ShownIcon(s, c.icon), Icon(icon));
    }
    s.cancel();
  });
}

// With MirAv 0 the mirror combo is disabled and empty. Even after Default, OK stores kNotSet for
// Mirror.
TEST_F(AdvancedLayoutTest, WithoutMirrorTheComboIsOffAndOkUnsetsIt) {
  d().MirAv = 0;
  EXPECT_EQ(RunDialog([&](DialogSession& s) {
              EXPECT_FALSE(s.enabled(IDC_ADVANCED_MIRROR));
              EXPECT_EQ(SendMessageW(s.item(IDC_ADVANCED_MIRROR), CB_GETCOUNT, 0, 0), 0);
              s.click(IDC_ADVANCED_DEFAULT);
              s.ok();
            }),
            IDOK);
  EXPECT_EQ(Working().Mirror, kNotSet);
}

// The folding helper places a folded job itself when the printer offers it, the controller supports it and the
// job uses it; a negative alignment is unset in every case.
TEST_F(AdvancedLayoutTest, FoldingHelperKeepsRotationAlignmentAndShift) {
  struct Case {
    std::int32_t offered;
    std::int32_t supported;
    std::int32_t folded;
    std::int32_t used;
    bool helperPlaces;
  };
  // Only the first row has all four at 1. Each other row clears one condition, for example
  // {1,1,1,0}, where the job does not use the helper.
  const Case cases[] = {
      {1, 1, 1, 1, true}, {1, 1, 1, 0, false}, {1, 0, 1, 1, false}, {0, 1, 1, 1, false}, {1, 1, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offered) + std::to_string(c.supported) + std::to_string(c.folded) +
                 std::to_string(c.used));
    d().SupJFM = c.offered;
    d().SupJFMAcquired = c.supported;
    devMode_->FoldedAv = c.folded;
    devMode_->SupJFM = c.used;
    // A negative alignment opens on the unset item, index 0, in every row.
    devMode_->Alignment = -3;
    // Rebuilt because the description and the settings changed for this row.
    dialog_ = std::make_unique<CAdvancedLayout>(nullptr, &context_);
    EXPECT_EQ(RunDialog([&](DialogSession& s) {
                for (const int combo : {IDC_ADVANCED_ROTATION, IDC_ADVANCED_ALIGNMENT}) {
                  EXPECT_EQ(s.enabled(combo), !c.helperPlaces) << combo;
                  // The helper's one entry, or the unset item and the model's three.
                  EXPECT_EQ(SendMessageW(s.item(combo), CB_GETCOUNT, 0, 0), c.helperPlaces ? 1 : 4) << combo;
                }
                EXPECT_EQ(s.current(IDC_ADVANCED_ALIGNMENT), 0);
                // Without the helper, the caller's rotation 1 is index 2. With the helper, the
                // combo's single entry is index 0.
                EXPECT_EQ(s.current(IDC_ADVANCED_ROTATION), c.helperPlaces ? 0 : 2);
                if (c.helperPlaces) {
                  EXPECT_EQ(FirstItem(s, IDC_ADVANCED_ALIGNMENT), TextOf(7487));
                }
                EXPECT_TRUE(s.enabled(IDC_ADVANCED_MIRROR));
                // The shift check box and both edits follow the combos: they are disabled exactly
                // when the helper places the job.
                EXPECT_EQ(s.enabled(IDC_ADVANCED_SHIFT), !c.helperPlaces);
                EXPECT_EQ(s.enabled(IDC_ADVANCED_HORIZONTAL), !c.helperPlaces);
                EXPECT_EQ(s.enabled(IDC_ADVANCED_VERTICAL), !c.helperPlaces);
                s.click(IDC_ADVANCED_DEFAULT);
                s.ok();
              }),
              IDOK);
    // With the helper, Default leaves alignment unset and rotation at the caller's 1. Without it,
    // Default gives the model defaults 4 and 0.
    EXPECT_EQ(Working().Alignment, c.helperPlaces ? kNotSet : 4);
    EXPECT_EQ(Working().Rotation, c.helperPlaces ? 1 : 0);
  }
}

// The limits: horizontal -500..500 mm or -197..197 tenths of an inch, vertical -800..800 mm or -315..315. While
// typing, a value is clamped once it is longer than 4 characters (5 for the vertical edit in millimetres).
TEST_F(AdvancedLayoutTest, ShiftLimitsFollowTheUnit) {
  struct Case {
    std::int32_t unitsMm;
    int edit;
    std::u16string typed;
    std::u16string whileTyping;
    std::u16string afterLeaving;
  };
  // Worked rows: "9999" has 4 characters, so it stays while typing and becomes 500 on leaving;
  // "99999" has 5 and becomes 500 at once. In the vertical edit in mm, "99999" stays and "999999"
  // becomes 800. In tenths of an inch, "-99999" becomes -315 at once. In "12a" the letter never
  // shows.
  const Case cases[] = {
      {1, IDC_ADVANCED_HORIZONTAL, u"9999", u"9999", u"500"},   {1, IDC_ADVANCED_HORIZONTAL, u"99999", u"500", u"500"},
      {1, IDC_ADVANCED_HORIZONTAL, u"-900", u"-900", u"-500"},  {1, IDC_ADVANCED_HORIZONTAL, u"480", u"480", u"480"},
      {1, IDC_ADVANCED_VERTICAL, u"99999", u"99999", u"800"},   {1, IDC_ADVANCED_VERTICAL, u"999999", u"800", u"800"},
      {0, IDC_ADVANCED_HORIZONTAL, u"300", u"300", u"197"},     {0, IDC_ADVANCED_HORIZONTAL, u"99999", u"197", u"197"},
      {0, IDC_ADVANCED_VERTICAL, u"-99999", u"-315", u"-315"},  {0, IDC_ADVANCED_VERTICAL, u"400", u"400", u"315"},
      {1, IDC_ADVANCED_VERTICAL, u"12a", u"12", u"12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.unitsMm) + " " + std::to_string(c.edit) + " " + utf8(c.typed));
    devMode_->UnitsMM = c.unitsMm;
    dialog_ = std::make_unique<CAdvancedLayout>(nullptr, &context_);
    RunDialog([&](DialogSession& s) {
      const bool mm = c.unitsMm != 0;
      EXPECT_EQ(s.text(IDC_ADVANCED_HORIZONTAL_RANGE), mm ? u"[ -500  ...  500 ]" : u"[ -197  ...  197 ]");
      EXPECT_EQ(s.text(IDC_ADVANCED_VERTICAL_RANGE), mm ? u"[ -800  ...  800 ]" : u"[ -315  ...  315 ]");
      // The unit label uses string 3058 for millimetres and 3059 otherwise.
      EXPECT_EQ(s.text(IDC_ADVANCED_HORIZONTAL_UNIT), TextOf(mm ? 3058 : 3059));
      Paste(s, c.edit, c.typed);
      EXPECT_EQ(s.text(c.edit), c.whileTyping);
      // Moving the focus to the check box leaves the edit, which applies the full limit to a short
      // value as well.
      s.focus(IDC_ADVANCED_SHIFT);
      EXPECT_EQ(s.text(c.edit), c.afterLeaving);
      s.cancel();
    });
  }
}

// OK pressed with the focus still in an edit corrects it first.
TEST_F(AdvancedLayoutTest, OkCorrectsTheFocusedShift) {
  EXPECT_EQ(RunDialog([&](DialogSession& s) {
              Paste(s, IDC_ADVANCED_VERTICAL, u"950");
              // IDOK is sent directly while the focus is still in the vertical edit, with no focus
              // change first. The dialog itself must still clamp 950 to 800 before it fills the
              // working copy.
              SendMessageW(s.handle(), WM_COMMAND, IDOK, 0);
            }),
            IDOK);
  EXPECT_EQ(Working().VerticalShift, 800);
}

// Default takes the description's choices: alignment index 2 (value 4), rotation index 1 (value
// 0), mirror index 1 (value 0), shift off, and the edits 12 and -7 from ShiftHDef and ShiftVDef.
TEST_F(AdvancedLayoutTest, DefaultTakesTheDescriptionsChoices) {
  EXPECT_EQ(RunDialog([&](DialogSession& s) {
              s.click(IDC_ADVANCED_DEFAULT);
              EXPECT_EQ(s.current(IDC_ADVANCED_ALIGNMENT), 2);
              EXPECT_EQ(s.current(IDC_ADVANCED_ROTATION), 1);
              EXPECT_EQ(s.current(IDC_ADVANCED_MIRROR), 1);
              EXPECT_FALSE(s.checked(IDC_ADVANCED_SHIFT));
              EXPECT_EQ(s.text(IDC_ADVANCED_HORIZONTAL), u"12");
              EXPECT_EQ(s.text(IDC_ADVANCED_VERTICAL), u"-7");
              s.ok();
            }),
            IDOK);
  // The shift values are stored even though shift ends up switched off.
  EXPECT_EQ(Working().Alignment, 4);
  EXPECT_EQ(Working().Rotation, 0);
  EXPECT_EQ(Working().Mirror, 0);
  EXPECT_EQ(Working().VShiftAv, 0);
  EXPECT_EQ(Working().HorizontalShift, 12);
  EXPECT_EQ(Working().VerticalShift, -7);
}

// The German rows expect "de " followed by a string id. This also shows which string each
// control's text comes from, for example 3058 for the vertical unit.
TEST_F(AdvancedLayoutTest, TextsInTheSettingsLanguage) {
  const dialog_test::LanguageTexts cases[] = {
      {0,
       {{0, "Advanced layout"},
        {IDC_ADVANCED_MIRROR_LABEL, "Mirror"},
        {IDC_ADVANCED_ROTATION_LABEL, "Rotation"},
        {IDC_ADVANCED_ALIGNMENT_LABEL, "Alignment"},
        {IDC_ADVANCED_SHIFT, "Shift"},
        {IDC_ADVANCED_HORIZONTAL_LABEL, "Horizontal"},
        {IDC_ADVANCED_VERTICAL_LABEL, "Vertical"},
        {IDC_ADVANCED_HORIZONTAL_UNIT, "mm"},
        {IDC_ADVANCED_VERTICAL_UNIT, "mm"},
        {IDOK, "OK"},
        {IDC_ADVANCED_DEFAULT, "Default"},
        {IDCANCEL, "Cancel"}}},
      {kGerman,
       {{0, "de 3092"},
        {IDC_ADVANCED_MIRROR_LABEL, "de 3081"},
        {IDC_ADVANCED_SHIFT, "de 3110"},
        {IDC_ADVANCED_VERTICAL_LABEL, "de 3109"},
        {IDC_ADVANCED_VERTICAL_UNIT, "de 3058"},
        {IDCANCEL, "de 3100"}}},
  };
  ExpectTextsByLanguage(std::span(cases), [&](winplat::ui::DialogScript script) {
    dialog_ = std::make_unique<CAdvancedLayout>(nullptr, &context_);
    return RunDialog(script);
  });
}

// The horizontal and vertical edits share the shift check box's topic.
TEST_F(AdvancedLayoutTest, HelpOfEachControl) {
  const dialog_test::HelpRow rows[] = {
      {IDC_ADVANCED_MIRROR, u"M052192"},     {IDC_ADVANCED_ROTATION, u"M022784"},
      {IDC_ADVANCED_ALIGNMENT, u"M022786"},  {IDC_ADVANCED_SHIFT, u"M022787"},
      {IDC_ADVANCED_HORIZONTAL, u"M022787"}, {IDC_ADVANCED_VERTICAL, u"M022787"},
      {IDC_ADVANCED_DEFAULT, u"M028595"},    {IDC_ADVANCED_MIRROR_LABEL, u""},
  };
  ExpectHelpRows(std::span(rows), [&](winplat::ui::DialogScript script) {
    dialog_ = std::make_unique<CAdvancedLayout>(nullptr, &context_);
    return RunDialog(script);
  });
}

}  // namespace
