// A script played in the test process: a pause serves what another thread sends to the dialog before the
// user's next action, as a user's think time does.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "demo_ids.h"
#include "ui/scripted_run.h"
#include "ui/winuser.h"
#include "ui_test_support.h"

namespace {

constexpr UINT kSenderRequest = WM_USER + 410;

std::mutex played_events_lock;
std::vector<std::string> played_events;
std::thread sender;

void note(const std::string& event) {
  std::lock_guard<std::mutex> guard(played_events_lock);
  played_events.push_back(event);
}

// As the dialog opens, another thread sends it a request (the way a session's thread answers a page).
INT_PTR CALLBACK requesting_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      sender = std::thread([dialog] {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(dialog, kSenderRequest, 0, 0, SMTO_NORMAL, 20000, &answer);
      });
      return TRUE;
    case kSenderRequest:
      note("request served");
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        note("OK");
        EndDialog(dialog, IDOK);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

class ScriptedRunPlayTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    played_events.clear();
  }
};

TEST_F(ScriptedRunPlayTest, APauseServesOtherThreadsBeforeTheNextAction) {
  const auto script = winplat::ui::parse_scripted_run("dialog template 103\n  pause 1000\n  click 1\nend\n");
  winplat::ui::queue_scripted_run(script);
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_CONFIRM), nullptr, requesting_proc, 0), IDOK);
  sender.join();
  EXPECT_EQ(played_events, (std::vector<std::string>{"request served", "OK"}));
}

}  // namespace
