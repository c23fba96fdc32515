// End to end in the accounting DLL: values entered in the dialog and confirmed are the ones
// GetAcctgValuesFromRegistry hands to the next job, and a field for one job leaves the store at that first
// read.

#include <array>

#include "account_view_test_support.h"
#include "jivfykxml_exports.h"

namespace {

using namespace account_view_test;

class ValuesForJobs : public AccountViewTest {};

TEST_F(ValuesForJobs, ConfirmedValuesAreWhatTheJobGets) {
  const std::string departments =
      "<metadata type=\"enum\">" + Enumeration({{"D-10", "Design"}, {"D-20", "Sales"}}) + "</metadata>";
  // Three kinds of value: an enumeration whose stored value is the entry's id, not its caption, a
  // multi-line text area, and a text field with clear="clear", the kind expected to serve a single
  // job.
  const std::string fields = Field("id=\"dept\" type=\"enum\" required=\"always\"", "Department", departments) +
                             Field("id=\"note\" type=\"textarea\" required=\"no\"", "Note") +
                             Field("id=\"job\" type=\"text\" required=\"no\" clear=\"clear\"", "Job");
  EXPECT_EQ(RunGiven(Definition(fields),
                     [&](DialogSession& session) {
                       session.focus(IDC_ACCOUNT_VALUE_LIST);
                       // Whichever of the two lists is visible is the one that takes the choice.
                       const int list =
                           session.visible(IDC_ACCOUNT_SORTED_LIST) ? IDC_ACCOUNT_SORTED_LIST : IDC_ACCOUNT_VALUE_LIST;
                       SendMessageW(session.item(list), CB_SHOWDROPDOWN, FALSE, 0);
                       session.choose(list, 2);  // Sales
                       session.click(IDC_ACCOUNT_APPLY);
                       session.choose_tree_item(IDC_ACCOUNT_FIELD_TREE, ItemStartingWith(session, u"Note"));
                       // A line break and quotes in the note check that both survive storing and
                       // the handing to the job.
                       SetWindowTextW(session.item(IDC_ACCOUNT_TEXT_AREA), u"two\r\nlines \"quoted\"");
                       session.click(IDC_ACCOUNT_APPLY);
                       session.choose_tree_item(IDC_ACCOUNT_FIELD_TREE, ItemStartingWith(session, u"Job"));
                       SetWindowTextW(session.item(IDC_ACCOUNT_TEXT_EDITOR), u"J-7");
                       session.click(IDC_ACCOUNT_APPLY);
                       session.click(IDC_ACCOUNT_OK);
                     },
                     1),
            IDOK);

  // Zero-filled, and the result is read as a zero-terminated string.
  std::array<WCHAR, 2048> buffer{};
  ASSERT_EQ(GetAcctgValuesFromRegistry(printer_, buffer.data(), static_cast<int>(buffer.size())), 0);
  const std::u16string handed(buffer.data());
  EXPECT_EQ(ItemOf(handed, u"dept"), u"D-20");
  EXPECT_EQ(ItemOf(handed, u"note"), u"two\r\nlines \"quoted\"");
  EXPECT_EQ(ItemOf(handed, u"job"), u"J-7");

  // Zeroed again so nothing left from the first read can show up in the second.
  buffer.fill(0);
  ASSERT_EQ(GetAcctgValuesFromRegistry(printer_, buffer.data(), static_cast<int>(buffer.size())), 0);
  const std::u16string next(buffer.data());
  // The department stays for later jobs, while the job value, removed at the first read, is gone.
  EXPECT_EQ(ItemOf(next, u"dept"), u"D-20");
  EXPECT_FALSE(ItemOf(next, u"job")) << "a value for one job serves one job";
}

}  // namespace
