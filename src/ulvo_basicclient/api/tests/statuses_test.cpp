// Statuses, reasons and ink as the web-service client fills them and the backchannel reads them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statuses.h"

namespace ulvo::api {
namespace {

// Reads a reason's wide text in two calls: the first, with an empty string, only learns the
// length; the string is resized to it and read again. It releases the reason, so a caller must not
// use it afterwards, and it cuts the result at a zero unit if one is left.
std::u16string TextOf(CReason* reason) {
  std::u16string text;
  int length = 0;
  reason->GetText(text, &length);
  if (length != 0) {
    text.resize(static_cast<std::size_t>(length));
    reason->GetText(text, &length);
  }
  reason->Release();
  return text.substr(0, text.find(u'\0'));
}

CPrinterStatuses* Filled(const std::string& state, const std::vector<std::string>& reasons) {
  CPrinterStatuses* statuses = NewPrinterStatuses();
  ReceiverOf(*statuses).SetState(state);
  for (const std::string& reason : reasons) ReceiverOf(*statuses).AddReason(reason);
  return statuses;
}

TEST(Statuses, StateTextFollowsTheLengthPlusZeroRule) {
  CPrinterStatuses* statuses = Filled("Stopped", {});
  std::u16string state;
  int length = 0;
  EXPECT_EQ(statuses->GetState(state, &length), 0);
  // This is the 7 characters of "Stopped" plus 1 for the zero. The empty receiving string stays
  // empty, and the call still answers 0.
  EXPECT_EQ(length, 8);
  EXPECT_TRUE(state.empty());
  // Eight units hold the 7 of the text, since this rule measures only the current length, so the
  // second call copies it.
  state.resize(8);
  statuses->GetState(state, &length);
  EXPECT_EQ(state, u"Stopped");
  // The last state stored counts; an empty one is copied at once.
  ReceiverOf(*statuses).SetState("");
  std::string narrow;
  length = 0;
  statuses->GetState(narrow, &length);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(narrow, "");
  statuses->Release();
}

TEST(Statuses, ReasonNavigation) {
  CPrinterStatuses* statuses = Filled("Stopped", {"PaperJam", "DoorOpened", "Prüfung"});
  EXPECT_EQ(statuses->GetReasonCount(), 3);
  // Reasons are numbered from 1: with three of them, both 0 and 4 are out of range.
  EXPECT_EQ(statuses->GetReason(0), nullptr);
  EXPECT_EQ(statuses->GetReason(4), nullptr);
  EXPECT_EQ(TextOf(statuses->GetLastReason()), u"Prüfung");
  // GetFirstReason sets the cursor that each GetNextReason advances, until it answers null after
  // the last reason.
  std::vector<std::u16string> visited{TextOf(statuses->GetFirstReason())};
  for (CReason* next = statuses->GetNextReason(); next; next = statuses->GetNextReason())
    visited.push_back(TextOf(next));
  EXPECT_EQ(visited, (std::vector<std::u16string>{u"PaperJam", u"DoorOpened", u"Prüfung"}));
  // GetReason moves the cursor: the next reason follows it.
  TextOf(statuses->GetReason(1));
  EXPECT_EQ(TextOf(statuses->GetNextReason()), u"DoorOpened");
  statuses->Release();

  CQueueStatuses* empty = NewQueueStatuses();
  EXPECT_EQ(empty->GetFirstReason(), nullptr);
  EXPECT_EQ(empty->GetLastReason(), nullptr);
  empty->Release();
}

TEST(Statuses, AReasonOutlivesItsStatuses) {
  CFinisherStatuses* statuses = NewFinisherStatuses();
  ReceiverOf(*statuses).AddReason("SwitchedOff");
  CReason* reason = statuses->GetFirstReason();
  statuses->Release();
  // Eleven bytes, exactly the text's length, are enough for the copy, which is read here after the
  // statuses were released.
  std::string text(11, ' ');
  int length = 0;
  reason->GetText(text, &length);
  EXPECT_EQ(text, "SwitchedOff");
  EXPECT_EQ(TextOf(reason), u"SwitchedOff");
}

TEST(Ink, SetLevelByColourWords) {
  struct Case {
    const char* id;
    int result;
    int black, cyan, magenta, yellow;
  };
  // Each row holds the id, SetLevel's result and the four levels it expects, with -1 for a colour
  // left unset. A lower-case colour word anywhere in the id selects that colour, and several can
  // be selected at once. A capitalised word, an unknown word or an empty id gives -1 and sets
  // nothing.
  const Case cases[] = {
      {"cyan", 0, -1, 30, -1, -1},
      {"Cyan", -1, -1, -1, -1, -1},
      {"ink-magenta-2", 0, -1, -1, 30, -1},
      {"black+yellow", 0, 30, -1, -1, 30},
      {"photo-grey", -1, -1, -1, -1, -1},
      {"", -1, -1, -1, -1, -1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.id);
    CInk* ink = NewInk();
    int level = 30;
    EXPECT_EQ(ReceiverOf(*ink).SetLevel(row.id, &level), row.result);
    EXPECT_EQ(ink->GetBlack(), row.black);
    EXPECT_EQ(ink->GetCyan(), row.cyan);
    EXPECT_EQ(ink->GetMagenta(), row.magenta);
    EXPECT_EQ(ink->GetYellow(), row.yellow);
    ink->Release();
  }
}

}  // namespace
}  // namespace ulvo::api
