// The Templates dialog's face: its texts in the sheet's language, its context help, and Escape.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "profiles/tests/profiles_dialog_test_support.h"

namespace {

using winplat::ui::DialogSession;

// Adds nothing: these tests use the shared fixture's helpers as they stand.
class ProfilesDialogFace : public profiles_test::ProfilesDialogTest {};

// With language index 0, the caption and buttons show English texts; with kGerman, they show the
// marked texts.
TEST_F(ProfilesDialogFace, TextsFollowTheSheetsLanguage) {
  const std::pair<std::int32_t, std::vector<std::pair<int, std::u16string>>> cases[] = {
      {0,
       {{0, u"Templates"},
        {IDC_PROFILES_NEW, u"New"},
        {IDOK, u"Apply"},
        {IDC_PROFILES_DELETE, u"Delete"},
        {IDC_PROFILES_IMPORT, u"Import"},
        {IDC_PROFILES_EXPORT, u"Export"},
        {IDC_PROFILES_CLOSE, u"Close"}}},
      // The marked German texts name their ids.
      {dialog_test::kGerman,
       {{0, u"de 6188"},
        {IDC_PROFILES_NEW, u"de 3119"},
        {IDOK, u"de 3120"},
        {IDC_PROFILES_DELETE, u"de 3106"},
        {IDC_PROFILES_IMPORT, u"de 3121"},
        {IDC_PROFILES_EXPORT, u"de 3122"},
        {IDC_PROFILES_CLOSE, u"de 3104"}}},
  };
  for (const auto& c : cases) {
    const std::int32_t language = c.first;
    const auto& texts = c.second;
    SCOPED_TRACE(language);
    // Each case starts with no language module loaded, so the LanguageIndex set next is what
    // chooses the dialog's texts.
    if (context_.languageModule) FreeLibrary(context_.languageModule);
    context_.languageModule = nullptr;
    devMode_->LanguageIndex = language;
    EXPECT_EQ(RunProfiles([&](DialogSession& session) {
                for (const auto& [id, text] : texts)
                  EXPECT_EQ(id == 0 ? session.caption() : session.text(id), text) << id;
                // WM_GETICON answers zero when no large icon is set, so a non-zero answer shows
                // that the dialog has one.
                EXPECT_NE(SendMessageW(session.handle(), WM_GETICON, ICON_BIG, 0), 0);
                session.press_key(VK_ESCAPE);
              }),
              IDCANCEL);
  }
}

// Asking help on each control must show that control's topic; Import and Export share one topic,
// and Close's row is an empty name.
TEST_F(ProfilesDialogFace, HelpOpensEachControlsTopic) {
  const dialog_test::HelpRow rows[] = {
      {IDC_PROFILES_NEW, u"M026310"},    {IDOK, u"M026312"},
      {IDC_PROFILES_DELETE, u"M026311"}, {IDC_PROFILES_IMPORT, u"M026313"},
      {IDC_PROFILES_EXPORT, u"M026313"}, {IDC_PROFILES_LIST, u"M026315"},
      {IDC_PROFILES_CLOSE, u""},
  };
  // Each control is asked in its own run of the dialog, and each run's shown topics are compared
  // right after it ends.
  for (const dialog_test::HelpRow& row : rows) {
    SCOPED_TRACE(row.first);
    EXPECT_EQ(RunProfiles([&](DialogSession& session) {
                AskHelp(session, row.first);
                session.press_key(VK_ESCAPE);
              }),
              IDCANCEL);
    EXPECT_EQ(ShownTopics(), TopicsOf(row.second));
  }
}

}  // namespace
