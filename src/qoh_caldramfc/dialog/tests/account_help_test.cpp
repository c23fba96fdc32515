// The accounting dialog's context help: F1 on a control of the help table, and the context menu over one,
// open the table's topic in the caller's help file through the HTML Help control; a control without a row
// opens nothing.

#include "account_view_test_support.h"

namespace {

using namespace account_view_test;

constexpr char16_t kHelpFile[] = u"C:\\help\\jivfyk_en.chm";
constexpr char16_t kTopic[] = u"C:\\help\\jivfyk_en.chm::/JVFYK_LA-M026341.htm>second";

class AccountHelp : public AccountViewTest {
 protected:
  void SetUp() override {
    AccountViewTest::SetUp();
    entry_test::CopyTo(entry_test::Built("hhctrl.ocx"), u"C:\\windows\\system32\\hhctrl.ocx");
  }
  // The topics HTML Help was asked for, in order.
  static std::vector<std::u16string> Topics() {
    std::vector<std::u16string> topics;
    for (const winplat::ui::ShellCall& call : driver().shell_calls()) {
      if (call.call == "HtmlHelpW") topics.push_back(call.file);
    }
    return topics;
  }
};

TEST_F(AccountHelp, EachRowOpensItsTopicAndOtherControlsNothing) {
  struct Case {
    int control;
    bool listed;
  };
  const Case cases[] = {
      {IDC_ACCOUNT_FIELD_TREE, true},     {IDC_ACCOUNT_STORAGE_FOLDER, true}, {IDC_ACCOUNT_TEXT_EDITOR, true},
      {IDC_ACCOUNT_PASSWORD_EDITOR, true}, {IDC_ACCOUNT_TEXT_AREA, true},     {IDC_ACCOUNT_VALUE_LIST, true},
      {IDC_ACCOUNT_SORTED_LIST, true},    {IDC_ACCOUNT_BROWSE, true},         {IDC_ACCOUNT_REFRESH, true},
      {IDC_ACCOUNT_OK, true},             {IDCANCEL, true},                   {IDC_ACCOUNT_APPLY, true},
      {IDC_ACCOUNT_STATUS_TEXT, false},   {IDC_ACCOUNT_CAPTION, false},       {IDC_ACCOUNT_WIDE_TEXT, false},
  };
  Run([](CAccountView& view) {
        view.definitionText = winplat::from_utf8(Definition(Field("id=\"note\" type=\"text\" required=\"no\"", "Note")));
        view.helpFile = kHelpFile;
      },
      [&](DialogSession& session) {
        for (const Case& c : cases) {
          SCOPED_TRACE(c.control);
          const std::size_t before = Topics().size();
          session.help(c.control);
          SendMessageW(session.handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(session.item(c.control)), 0);
          const std::vector<std::u16string> topics = Topics();
          ASSERT_EQ(topics.size(), before + (c.listed ? 2u : 0u));
          for (std::size_t i = before; i < topics.size(); ++i) EXPECT_EQ(topics[i], kTopic);
        }
        // The context menu over the dialog itself opens nothing.
        const std::size_t before = Topics().size();
        SendMessageW(session.handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(session.handle()), 0);
        EXPECT_EQ(Topics().size(), before);
        session.cancel();
      });
}

TEST_F(AccountHelp, WithoutAHelpFileNothingOpens) {
  Run([](CAccountView& view) {
        view.definitionText = winplat::from_utf8(Definition(Field("id=\"note\" type=\"text\" required=\"no\"", "Note")));
      },
      [&](DialogSession& session) {
        session.help(IDC_ACCOUNT_FIELD_TREE);
        session.cancel();
      });
  EXPECT_TRUE(Topics().empty());
}

}  // namespace
