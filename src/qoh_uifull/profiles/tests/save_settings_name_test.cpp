// The Save settings dialog: its texts, the names it refuses (staying open for a correction) and the names
// it hands back as typed.

#include "profiles/save_settings_name.h"

#include <gtest/gtest.h>

#include <string>

#include "profiles/tests/profiles_dialog_test_support.h"

namespace {

using winplat::ui::DialogSession;

constexpr int kName = IDC_SAVE_SETTINGS_NAME;

class SaveSettingsNameTest : public profiles_test::ProfilesDialogTest {
 protected:
  INT_PTR Ask(winplat::ui::DialogScript script, CString* name = nullptr) {
    SaveSettingsName dialog(nullptr);
    dialog.SetContext(&context_);
    const INT_PTR result = Run(dialog, std::move(script));
    if (name) *name = dialog.name();
    return result;
  }
};

TEST_F(SaveSettingsNameTest, OpensWithItsTextsAndTheFocusInTheName) {
  EXPECT_EQ(Ask([](DialogSession& ask) {
              EXPECT_EQ(ask.caption(), u"New template");
              EXPECT_EQ(ask.text(IDC_SAVE_SETTINGS_LABEL), u"Name");
              EXPECT_EQ(ask.text(IDCANCEL), u"Cancel");
              EXPECT_EQ(GetFocus(), ask.item(kName));
              ask.cancel();
            }),
            IDCANCEL);
}

TEST_F(SaveSettingsNameTest, RefusedNamesKeepTheDialogOpen) {
  struct Case {
    const char* what;
    std::u16string name;
    std::u16string message;  // the message box's text; empty: the error dialog
    int errorDialogs;
  };
  const Case cases[] = {
      {"a backslash", u"plans\\old", u"", 1},
      {"the default's name in capitals", u"JIV CONFIG", u"Cannot overwrite Jiv Config", 0},
      {"21 characters", std::u16string(21, u'n'), u"Please enter no more than 20 characters.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorded_.errors.clear();
    driver().reset();
    if (!c.message.empty()) driver().expect_message_box(IDOK);
    CString name;
    EXPECT_EQ(Ask(
                  [&](DialogSession& ask) {
                    // Set as a paste would: the edit's limit holds only what is typed.
                    SetWindowTextW(ask.item(kName), c.name.c_str());
                    ask.ok();
                    EXPECT_FALSE(ask.ended());
                    EXPECT_EQ(GetFocus(), ask.item(kName));
                    ask.type(kName, u"Tower");
                    ask.ok();
                  },
                  &name),
              IDOK);
    EXPECT_EQ(name, u"Tower");
    ASSERT_EQ(recorded_.errors.size(), static_cast<std::size_t>(c.errorDialogs));
    if (c.errorDialogs) {
      EXPECT_EQ(recorded_.errors[0].errorCode, 1022);
      EXPECT_TRUE(recorded_.errors[0].firstInsert.empty());
    } else {
      ASSERT_EQ(driver().message_boxes().size(), 1u);
      EXPECT_EQ(driver().message_boxes()[0].text, c.message);
    }
    if (c.message == u"Cannot overwrite Jiv Config") {
      EXPECT_EQ(driver().message_boxes()[0].caption, u"Attention");
      EXPECT_EQ(driver().message_boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
  }
}

TEST_F(SaveSettingsNameTest, NameComesBackAsTyped) {
  for (const std::u16string& typed : {std::u16string(u" Site 4 B "), std::u16string(20, u'z'), std::u16string()}) {
    CString name;
    EXPECT_EQ(Ask(
                  [&](DialogSession& ask) {
                    ask.type(kName, typed);
                    ask.ok();
                  },
                  &name),
              IDOK);
    EXPECT_EQ(name, typed.c_str());
  }
}

}  // namespace
